#include "core/script/ProcessorClock.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace tge {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kTickNanoseconds = std::chrono::nanoseconds(kThreadWatchTick).count();
// Ticks a watch waits beyond those its time covers (ProcessorClock.h).
constexpr std::int64_t kUncountedTicks = 2;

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
  bool made = false;  // the kernel's timer, ticking
  timer_t timer{};
  int scale = 1;
  const ProcessorClock* given = nullptr;
  // The ticks of the thread's time so far, counted by the handler.
  std::atomic<std::int64_t> ticks{0};
  // The watch under way rings once the ticks reach its deadline, or, on a
  // test's clock, once the clock does (looked at every step).
  bool onTicks = false;
  std::atomic<std::int64_t> deadline{0};
  // A watch is under way: the handler rings only then.
  std::atomic<bool> running{false};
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

// A real-time signal that none of the libraries the engine uses sends.
int WatchSignal() { return SIGRTMIN + 4; }

// The ticks the kernel could not deliver apart come as overruns of one.
void Tick(int, siginfo_t* info, void*) {
  if (info->si_code != SI_TIMER) return;
  ThreadWatch& ticked = *static_cast<ThreadWatch*>(info->si_value.sival_ptr);
  const std::int64_t ticks =
      ticked.ticks.load(std::memory_order_relaxed) + 1 + (info->si_overrun > 0 ? info->si_overrun : 0);
  ticked.ticks.store(ticks, std::memory_order_relaxed);
  if (!ticked.running.load(std::memory_order_relaxed)) return;
  if (ticks < ticked.deadline.load(std::memory_order_relaxed)) return;
  if (WatchAlarm* alarm = ticked.alarm.load(std::memory_order_relaxed)) alarm->store(true, std::memory_order_relaxed);
}

// Interrupted system calls go on (SA_RESTART): the game's code and its
// libraries see nothing of a tick.
bool InstallTick() {
  struct sigaction action {};
  action.sa_sigaction = Tick;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  return sigaction(WatchSignal(), &action, nullptr) == 0;
}

// The thread's timer, ticking from now on.
bool MakeTimer() {
  static const bool installed = InstallTick();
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
  itimerspec period{};
  period.it_value.tv_nsec = period.it_interval.tv_nsec = kTickNanoseconds;
  return timer_settime(watch.timer, 0, &period, nullptr) == 0;
}

void SetRunning(bool running) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  watch.running.store(running, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

std::int64_t Ticks() { return watch.ticks.load(std::memory_order_relaxed); }

// The ticks that cover this much of the watched time, and those that count
// for nothing; none when nothing is allowed.
std::int64_t TicksFor(std::int64_t allowed) {
  if (allowed <= 0) return 0;
  const std::int64_t tick = kTickNanoseconds * watch.scale;
  return allowed / tick + 1 + kUncountedTicks;
}

// Runs the watch to the deadline given. A tick that comes before it runs
// rings nothing, so its alarm is set here once the deadline is met; on a
// test's clock the alarm stands set.
void Run(bool onTicks, std::int64_t deadline, WatchAlarm& alarm) {
  SetRunning(false);
  watch.onTicks = onTicks;
  watch.deadline.store(deadline, std::memory_order_relaxed);
  alarm.store(!onTicks, std::memory_order_relaxed);
  watch.alarm.store(&alarm, std::memory_order_relaxed);
  SetRunning(true);
  if (onTicks && Ticks() >= deadline) alarm.store(true, std::memory_order_relaxed);
}

std::int64_t Deadline(std::int64_t now, std::int64_t span) {
  return span > kUnwatchedTime - now ? kUnwatchedTime : now + span;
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

// Nothing watched: no alarm.
void StartThreadWatch(std::int64_t allowed, WatchAlarm& alarm) {
  if (watch.given != nullptr) {
    Run(false, Deadline(ReadThreadProcessorClock(), allowed), alarm);
  } else if (watch.made) {
    Run(true, Deadline(Ticks(), TicksFor(allowed)), alarm);
  } else {
    alarm.store(false, std::memory_order_relaxed);
  }
}

void StopThreadWatch(WatchAlarm& alarm) {
  SetRunning(false);
  alarm.store(false, std::memory_order_relaxed);
}

bool ThreadWatchRanOut() {
  if (!watch.running.load(std::memory_order_relaxed)) return false;
  const std::int64_t deadline = watch.deadline.load(std::memory_order_relaxed);
  return watch.onTicks ? Ticks() >= deadline : ReadThreadProcessorClock() >= deadline;
}

ThreadWatchMark MarkThreadWatch() {
  return {watch.running.load(std::memory_order_relaxed), watch.onTicks,
          watch.deadline.load(std::memory_order_relaxed)};
}

void ResumeThreadWatch(const ThreadWatchMark& mark, WatchAlarm& alarm) {
  if (mark.running) Run(mark.onTicks, mark.deadline, alarm);
  else StopThreadWatch(alarm);
}

}  // namespace tge
