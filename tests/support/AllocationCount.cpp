#include "tests/support/AllocationCount.h"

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

}  // namespace

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (countingBytes.load(std::memory_order_relaxed)) allocatedBytes.fetch_add(long(size), std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tge {

long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
long AllocatedBytes() {
  countingBytes.store(true, std::memory_order_relaxed);
  return allocatedBytes.load(std::memory_order_relaxed);
}

}  // namespace tge
