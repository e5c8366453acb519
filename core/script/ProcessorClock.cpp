#include "core/script/ProcessorClock.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace tge {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t ReadThreadNanoseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// The watch of one thread, made with the thread and never destroyed, so
// that reaching it costs no more than reaching any of the thread's own
// variables. The handler of its timer's signal runs on the thread itself,
// between any two of its instructions: what the two share is atomic, and
// ordered against the handler by signal fences alone.
struct ThreadWatch {
  bool watched = false;
  bool made = false;  // the kernel's timer
  timer_t timer{};
  int scale = 1;
  const ProcessorClock* given = nullptr;
  // The watch under way rings by the kernel's timer, or at this time of the
  // clock, looked at every step.
  bool onTimer = false;
  std::int64_t deadline = 0;
  // A watch is under way: the handler rings only then, and notes a ring
  // that came while it was not (missed), which may be the start's own.
  std::atomic<bool> running{false};
  std::atomic<bool> missed{false};
  std::atomic<WatchAlarm*> alarm{nullptr};
};

thread_local constinit ThreadWatch watch;

// Deletes the thread's timer as the thread ends.
struct TimerOwner {
  ~TimerOwner() {
    if (watch.made) timer_delete(watch.timer);
  }
};
thread_local TimerOwner timerOwner;

// A real-time signal, queued rather than merged, that none of the libraries
// the engine uses sends.
int WatchSignal() { return SIGRTMIN + 4; }

void Ring(int, siginfo_t* info, void*) {
  if (info->si_code != SI_TIMER) return;
  ThreadWatch& rung = *static_cast<ThreadWatch*>(info->si_value.sival_ptr);
  if (!rung.running.load(std::memory_order_relaxed)) {
    rung.missed.store(true, std::memory_order_relaxed);
    return;
  }
  if (WatchAlarm* alarm = rung.alarm.load(std::memory_order_relaxed)) alarm->store(true, std::memory_order_relaxed);
}

// Interrupted system calls go on (SA_RESTART): the game's code and its
// libraries see nothing of a ring.
bool InstallRing() {
  struct sigaction action {};
  action.sa_sigaction = Ring;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  return sigaction(WatchSignal(), &action, nullptr) == 0;
}

bool MakeTimer() {
  static const bool installed = InstallRing();
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = WatchSignal();
  event.sigev_value.sival_ptr = &watch;
  event._sigev_un._tid = gettid();
  if (!installed || timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &watch.timer) != 0) return false;
  static_cast<void>(&timerOwner);
  sigset_t signal;
  sigemptyset(&signal);
  sigaddset(&signal, WatchSignal());
  pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
  return true;
}

// Sets the timer to ring after this many nanoseconds of the thread's own
// time (0 disarms it).
void SetTimer(std::int64_t nanoseconds) {
  itimerspec value{};
  value.it_value.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  value.it_value.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  timer_settime(watch.timer, 0, &value, nullptr);
}

std::int64_t TimerLeft() {
  itimerspec value{};
  if (timer_gettime(watch.timer, &value) != 0) return 0;
  return static_cast<std::int64_t>(value.it_value.tv_sec) * kNanosecondsPerSecond + value.it_value.tv_nsec;
}

void SetRunning(bool running) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  watch.running.store(running, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The kernel's timer, armed for what the watch allows in the thread's own
// time. The handler ignores the rings of the watch before (a ring is
// delivered when the thread leaves the kernel, so at the latest as
// timer_settime returns); a ring of this watch that came meanwhile is told
// by the timer having run out.
void ArmTimer(std::int64_t allowed, WatchAlarm& alarm) {
  SetRunning(false);
  watch.missed.store(false, std::memory_order_relaxed);
  SetTimer((allowed - 1) / watch.scale + 1);
  alarm.store(false, std::memory_order_relaxed);
  watch.alarm.store(&alarm, std::memory_order_relaxed);
  SetRunning(true);
  if (watch.missed.load(std::memory_order_relaxed) && TimerLeft() == 0) alarm.store(true, std::memory_order_relaxed);
}

}  // namespace

void WatchThreadProcessorTime() {
  if (watch.watched) return;
  watch.watched = true;
  watch.made = MakeTimer();
  if (!watch.made) {
    std::fputs("Script time watch: this thread cannot have a timer of its processor time; its scripts are held by "
               "the work bound alone\n",
               stderr);
  }
}

void SetThreadProcessorClockScale(int times) { watch.scale = times < 1 ? 1 : times; }

std::int64_t ReadThreadProcessorClock() {
  if (watch.given != nullptr) return watch.given->load(std::memory_order_relaxed);
  return watch.watched ? ReadThreadNanoseconds() * watch.scale : 0;
}

void SetThreadProcessorClock(const ProcessorClock* clock) { watch.given = clock; }

// Nothing watched: no alarm. On a test's clock, or with nothing left, the
// alarm stands set and every step looks at the clock; else the kernel's
// timer rings it.
void StartThreadWatch(std::int64_t allowed, WatchAlarm& alarm) {
  if (watch.given == nullptr && !watch.made) {
    alarm.store(false, std::memory_order_relaxed);
    return;
  }
  watch.onTimer = watch.given == nullptr && allowed > 0;
  if (watch.onTimer) {
    ArmTimer(allowed, alarm);
    return;
  }
  const std::int64_t now = ReadThreadProcessorClock();
  watch.deadline = allowed > kUnwatchedTime - now ? kUnwatchedTime : now + allowed;
  watch.alarm.store(&alarm, std::memory_order_relaxed);
  SetRunning(true);
  alarm.store(true, std::memory_order_relaxed);
}

void StopThreadWatch(WatchAlarm& alarm) {
  if (watch.running.load(std::memory_order_relaxed)) {
    SetRunning(false);
    if (watch.onTimer) SetTimer(0);
  }
  alarm.store(false, std::memory_order_relaxed);
}

std::int64_t ThreadWatchLeft() {
  if (!watch.running.load(std::memory_order_relaxed)) return kUnwatchedTime;
  if (watch.onTimer) return TimerLeft() * watch.scale;
  const std::int64_t left = watch.deadline - ReadThreadProcessorClock();
  return left > 0 ? left : 0;
}

bool ThreadWatchRanOut() {
  if (!watch.running.load(std::memory_order_relaxed)) return false;
  return watch.onTimer || ReadThreadProcessorClock() >= watch.deadline;
}

}  // namespace tge
