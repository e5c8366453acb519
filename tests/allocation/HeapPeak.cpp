/*
 * Measures the high-water mark of C heap bytes through the address sanitizer's malloc and free
 * hooks. held is the running total, peak its highest value, and base the level at the last Reset;
 * Peak reports peak minus base. Without the sanitizer the hooks are not installed, so the counters
 * stay at zero.
 */
#include "tests/allocation/HeapPeak.h"

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, and GCC defines __SANITIZE_ADDRESS__; either
// one turns the hooks on.
#define TGE_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TGE_HEAP_HOOKS 1
#endif

#ifdef TGE_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace tge::test {
namespace {

std::atomic<long> held{0};
std::atomic<long> peak{0};
std::atomic<long> base{0};

#ifdef TGE_HEAP_HOOKS
void OnMalloc(const volatile void*, std::size_t size) {
  const long now = held.fetch_add(long(size), std::memory_order_relaxed) + long(size);
  long seen = peak.load(std::memory_order_relaxed);
  // The peak is raised only while now is higher; a failed exchange reloads seen, so a higher peak
  // set by another thread ends the loop.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

void OnFree(const volatile void* block) {
  // The free hook gets no size, so the sanitizer is asked how large the block was.
  held.fetch_sub(long(__sanitizer_get_allocated_size(const_cast<const void*>(block))), std::memory_order_relaxed);
}

// The hooks are installed during static initialisation, before any test runs.
const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
#else
const bool installed = false;
#endif

}  // namespace

bool HeapPeak::Available() { return installed; }

// Example: with 5000 bytes held at Reset and a later high of 8000, Peak returns 3000.
void HeapPeak::Reset() {
  const long now = held.load(std::memory_order_relaxed);
  base.store(now, std::memory_order_relaxed);
  peak.store(now, std::memory_order_relaxed);
}

long HeapPeak::Peak() { return peak.load(std::memory_order_relaxed) - base.load(std::memory_order_relaxed); }

}  // namespace tge::test
