// The processor time of the thread that runs the scripts: its own, so that
// no other thread of the game (sound, video, a busy helper) counts against
// its scripts. The watch of it counts ticks: a timer the kernel keeps on
// that time (timer_create on the thread's processor clock), armed once for
// the thread, signals it every kThreadWatchTick of the time it uses, and the
// signal's handler counts the tick and, once the ticks since a watch
// started cover its time, sets the watch's alarm (ScriptWork), which the
// run's next step reads. So starting and stopping a watch only reads and
// writes the thread's own counters, no clock is read while scripts run, and
// a statement whose command takes long is stopped after it however few
// statements ran; there is no watcher thread. Tests give a thread a clock of
// their own and step it: the alarm then stands set, so that every step
// looks at that clock.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace tge {

// Nanoseconds of processor time, as a test steps them.
using ProcessorClock = std::atomic<std::int64_t>;
// Set by the watch once its time is spent; read at every step.
using WatchAlarm = std::atomic<bool>;
static_assert(WatchAlarm::is_always_lock_free, "a signal handler sets it");

// What the watch has left while nothing watches the thread.
inline constexpr std::int64_t kUnwatchedTime = std::numeric_limits<std::int64_t>::max();

// The watch's tick, in the thread's own time: the kernel looks at a
// thread's processor timers at its own scheduling tick (4 ms here), so a
// finer one would ring no sooner. A watch rings after its time, never
// before, and at most four ticks after it: the tick under way when it
// starts, and one the kernel has yet to deliver, count for nothing.
inline constexpr std::chrono::milliseconds kThreadWatchTick{4};

// Gives this thread the watch of its own processor time. Until a thread
// asks, its clock stands still at 0 and its watch never rings: the game's
// shell asks for the thread that runs the game, in every build, so code
// that does not (a test) sees its scripts held by the work bound alone, the
// same on every machine.
void WatchThreadProcessorTime();
// Makes the watched clock of this thread run this many times as fast as the
// thread's processor time, as on a machine that many times slower (the
// shell's -slowclock); 1 as given.
void SetThreadProcessorClockScale(int scale);
// This thread's processor time in nanoseconds: the test's clock when one
// was given, the watched time, or 0 when neither.
std::int64_t ReadThreadProcessorClock();
// Makes this thread read the clock given instead (null: its own again), so
// that a test steps the time scripts see.
void SetThreadProcessorClock(const ProcessorClock* clock);

// Starts this thread's watch afresh (replacing the one under way): once the
// thread's clock has run `allowed` further, alarm is set. The alarm is
// cleared, or on a test's clock left set.
void StartThreadWatch(std::int64_t allowed, WatchAlarm& alarm);
// Stops the watch: nothing rings until it starts again, and alarm is
// cleared.
void StopThreadWatch(WatchAlarm& alarm);
// Whether the watch has run out, asked once its alarm is set.
bool ThreadWatchRanOut();

// The watch under way, set aside while another one runs (a load's scripts')
// and taken up again after it, with the time that one took counted against
// it.
struct ThreadWatchMark {
  bool running = false;
  bool onTicks = false;
  std::int64_t deadline = 0;  // in ticks, or on the test's clock
};
ThreadWatchMark MarkThreadWatch();
void ResumeThreadWatch(const ThreadWatchMark& mark, WatchAlarm& alarm);

}  // namespace tge
