#include "core/script/ProcessorClock.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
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

// Started by the first thread that asks; stopped and joined at exit.
class ClockWatcher {
 public:
  static ClockWatcher& Get() {
    static ClockWatcher watcher;
    return watcher;
  }

  void Add(WatchedThread& watched) {
    const std::lock_guard lock(mutex_);
    watched_.push_back(&watched);
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
  }

  void Remove(WatchedThread& watched) {
    const std::lock_guard lock(mutex_);
    std::erase(watched_, &watched);
  }

 private:
  ClockWatcher() = default;
  ~ClockWatcher() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
  }

  void Watch(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait_for(lock, stop, kProcessorClockTick, [] { return false; });
      if (stop.stop_requested()) return;
      for (WatchedThread* watched : watched_) {
        watched->published.store(ReadNanoseconds(watched->id), std::memory_order_relaxed);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<WatchedThread*> watched_;
  std::jthread thread_;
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

}  // namespace

const ProcessorClock& ThreadProcessorClock() {
  if (given != nullptr) return *given;
  thread_local const OwnClock own;
  return own.Published();
}

void SetThreadProcessorClock(const ProcessorClock* clock) { given = clock; }

}  // namespace tge
