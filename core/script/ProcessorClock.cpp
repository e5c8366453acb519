#include "core/script/ProcessorClock.h"

#include <time.h>

namespace tge {
namespace {

std::int64_t ReadThreadNanoseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

thread_local const ProcessorClock* given = nullptr;
thread_local bool watched = false;
thread_local int scale = 1;

}  // namespace

void WatchThreadProcessorTime() { watched = true; }

void SetThreadProcessorClockScale(int times) { scale = times < 1 ? 1 : times; }

std::int64_t ReadThreadProcessorClock() {
  if (given != nullptr) return given->load(std::memory_order_relaxed);
  return watched ? ReadThreadNanoseconds() * scale : 0;
}

void SetThreadProcessorClock(const ProcessorClock* clock) {
  given = clock;
  threadClockLookSteps = clock != nullptr ? 1 : kStepsPerClockLook;
}

}  // namespace tge
