// The processor time of the thread that runs the scripts: its own, so that
// no other thread of the game (sound, video, a busy helper) counts against
// its scripts. Reading it is a system call, dearer than a statement, so the
// thread reads it itself once every kStepsPerClockLook steps of its scripts
// (ScriptWork); there is no watcher thread. Tests give a thread a clock of
// their own and step it.
#pragma once
#include <atomic>
#include <cstdint>

namespace tge {

// A script thread reads its clock once every this many steps or units of
// work: a few microseconds of script work, a read's cost spread so thin it
// does not show in a statement.
inline constexpr unsigned kStepsPerClockLook = 4096;

// Nanoseconds of processor time, as a test steps them.
using ProcessorClock = std::atomic<std::int64_t>;

// Gives this thread the watch of its own processor time. Until a thread
// asks, its clock stands still at 0: the game's shell asks for the thread
// that runs the game, in every build, so code that does not (a test) sees
// its scripts held by the work bound alone, the same on every machine.
void WatchThreadProcessorTime();
// Makes the watched clock of this thread run this many times as fast as the
// thread's processor time, as on a machine that many times slower (the
// shell's -slowclock); 1 as given.
void SetThreadProcessorClockScale(int scale);
// This thread's processor time in nanoseconds: the test's clock when one
// was given, the watched time, or 0 when neither.
std::int64_t ReadThreadProcessorClock();
// Steps between reads of this thread's clock: 1 on a clock a test steps (a
// look, then, every step), kStepsPerClockLook otherwise. Read at the start
// of every outermost script run, so it is kept at hand.
inline thread_local unsigned threadClockLookSteps = kStepsPerClockLook;
inline unsigned ThreadClockLookSteps() { return threadClockLookSteps; }
// Makes this thread read the clock given instead (null: its own again), so
// that a test steps the time scripts see.
void SetThreadProcessorClock(const ProcessorClock* clock);

}  // namespace tge
