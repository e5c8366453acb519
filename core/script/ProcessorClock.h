// The processor time of the process, cheap enough to read at every script
// step. Reading the clock is a system call, dearer than a statement; so a
// watcher thread reads it each kProcessorClockTick and publishes it where a
// step reads it with one load, and a thread running scripts reads it itself
// now and then (ScriptWork), so that a busy machine holding the watcher back
// does not hold the net back. The process's time, not the thread's: it is
// what a frame costs, the memory work the kernel does for the thread
// included, and the engine's other threads (sound, video) can only make the
// net stop scripts sooner. Tests give a thread a clock of their own and step
// it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tge {

inline constexpr std::chrono::milliseconds kProcessorClockTick{1};

// Nanoseconds of processor time, as last published (or the clock a test
// gave the thread).
using ProcessorClock = std::atomic<std::int64_t>;

// Gives this thread the watched clock. Until a thread asks, its clock
// stands still at 0: the game's shell asks for the thread that runs the
// game, so code that does not (a test) sees its scripts held by the work
// bound alone, the same on every machine.
void WatchThreadProcessorTime();
// This thread's clock.
const ProcessorClock& ThreadProcessorClock();
// Reads the clock and publishes it, when this thread reads the watched one.
void RefreshThreadProcessorClock();
// One less than the steps a script takes between looks at this thread's
// clock (ScriptWork): 15 on the watched clock, 0 on one a test steps.
unsigned ThreadClockLookMask();
// Makes this thread read the clock given instead (null: its own again), so
// that a test steps the time scripts see.
void SetThreadProcessorClock(const ProcessorClock* clock);

}  // namespace tge
