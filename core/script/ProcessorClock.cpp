#include "core/script/ProcessorClock.h"

#include <time.h>

#include <thread>

namespace tge {
namespace {

std::int64_t ReadProcessNanoseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The process's processor time, published by a thread started by the first
// thread that asks, and never stopped: the watcher lives as long as the
// process. A forked child has no watcher; its clock stands still there.
class ClockWatcher {
 public:
  static ClockWatcher& Get() {
    static ClockWatcher& watcher = *new ClockWatcher();
    return watcher;
  }

  const ProcessorClock& Published() const { return published_; }
  void Refresh() { published_.store(ReadProcessNanoseconds(), std::memory_order_relaxed); }

 private:
  ClockWatcher() {
    Refresh();
    std::thread([this] { Watch(); }).detach();
  }

  [[noreturn]] void Watch() {
    for (;;) {
      std::this_thread::sleep_for(kProcessorClockTick);
      Refresh();
    }
  }

  ProcessorClock published_{0};
};

thread_local const ProcessorClock* given = nullptr;
thread_local bool watched = false;

}  // namespace

void WatchThreadProcessorTime() {
  ClockWatcher::Get();
  watched = true;
}

const ProcessorClock& ThreadProcessorClock() {
  static const ProcessorClock stopped{0};
  if (given != nullptr) return *given;
  return watched ? ClockWatcher::Get().Published() : stopped;
}

void RefreshThreadProcessorClock() {
  if (given == nullptr && watched) ClockWatcher::Get().Refresh();
}

unsigned ThreadClockLookMask() { return given == nullptr && watched ? 15 : 0; }

void SetThreadProcessorClock(const ProcessorClock* clock) { given = clock; }

}  // namespace tge
