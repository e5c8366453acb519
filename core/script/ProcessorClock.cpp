#include "core/script/ProcessorClock.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace tge {
namespace {

std::int64_t ReadNanoseconds(clockid_t id) {
  timespec now{};
  if (clock_gettime(id, &now) != 0) return 0;
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct WatchedThread {
  clockid_t id{};
  ProcessorClock published{0};
};

// Started by the first thread that asks, and never stopped: the watcher
// and its thread live as long as the process. A fork waits for the watcher's
// list to be free, so that the child (which has no watcher thread) finds it
// free too.
class ClockWatcher {
 public:
  static ClockWatcher& Get() {
    static ClockWatcher& watcher = *new ClockWatcher();
    return watcher;
  }

  void Add(WatchedThread& watched) {
    const std::lock_guard lock(mutex_);
    watched_.push_back(&watched);
    if (started_) return;
    started_ = true;
    std::thread([this] { Watch(); }).detach();
  }

  void Remove(WatchedThread& watched) {
    const std::lock_guard lock(mutex_);
    std::erase(watched_, &watched);
  }

 private:
  ClockWatcher() {
    pthread_atfork([] { Get().mutex_.lock(); }, [] { Get().mutex_.unlock(); }, [] { Get().mutex_.unlock(); });
  }

  [[noreturn]] void Watch() {
    for (;;) {
      std::this_thread::sleep_for(kProcessorClockTick);
      const std::lock_guard lock(mutex_);
      for (WatchedThread* watched : watched_) {
        watched->published.store(ReadNanoseconds(watched->id), std::memory_order_relaxed);
      }
    }
  }

  std::mutex mutex_;
  std::vector<WatchedThread*> watched_;
  bool started_ = false;
};

// A thread's own clock, watched from its first read to its end.
class OwnClock {
 public:
  OwnClock() {
    if (pthread_getcpuclockid(pthread_self(), &watched_.id) != 0) {
      watched_.id = CLOCK_THREAD_CPUTIME_ID;
      return;
    }
    watched_.published.store(ReadNanoseconds(watched_.id), std::memory_order_relaxed);
    ClockWatcher::Get().Add(watched_);
    added_ = true;
  }
  ~OwnClock() {
    if (added_) ClockWatcher::Get().Remove(watched_);
  }
  OwnClock(const OwnClock&) = delete;
  OwnClock& operator=(const OwnClock&) = delete;

  const ProcessorClock& Published() const { return watched_.published; }

 private:
  WatchedThread watched_;
  bool added_ = false;
};

thread_local const ProcessorClock* given = nullptr;
thread_local const ProcessorClock* watched = nullptr;

}  // namespace

void WatchThreadProcessorTime() {
  thread_local const OwnClock own;
  watched = &own.Published();
}

const ProcessorClock& ThreadProcessorClock() {
  static const ProcessorClock stopped{0};
  if (given != nullptr) return *given;
  return watched != nullptr ? *watched : stopped;
}

void SetThreadProcessorClock(const ProcessorClock* clock) { given = clock; }

}  // namespace tge
