#include "tests/support/AllocationCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocationCount{0};
// Bytes are counted only once someone has asked for them (the allocation
// tests): a second locked add in every allocation would weigh on the
// benchmarks, which ask for the count alone.
std::atomic<bool> countingBytes{false};
std::atomic<long> allocatedBytes{0};
// What the allocator holds for what new gave and delete has not taken back,
// counted with the bytes.
std::atomic<long> liveBytes{0};

void CountLive(void* memory, long sign) {
  if (memory != nullptr && countingBytes.load(std::memory_order_relaxed)) {
    liveBytes.fetch_add(sign * long(malloc_usable_size(memory)), std::memory_order_relaxed);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (countingBytes.load(std::memory_order_relaxed)) allocatedBytes.fetch_add(long(size), std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    CountLive(memory, 1);
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  CountLive(memory, -1);
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace tge {

long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
long AllocatedBytes() {
  countingBytes.store(true, std::memory_order_relaxed);
  return allocatedBytes.load(std::memory_order_relaxed);
}
long LiveBytes() {
  countingBytes.store(true, std::memory_order_relaxed);
  return liveBytes.load(std::memory_order_relaxed);
}

}  // namespace tge
