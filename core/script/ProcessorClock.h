// The processor time a thread has used, cheap enough to read at every script
// step. Reading a thread's processor-time clock is a system call, dearer than
// a statement; so a watcher thread reads the clock of every thread that asked
// for one, each kProcessorClockTick, and publishes it where the thread reads
// it with one load. What a thread reads is at most a tick (and the watcher's
// own delay) behind. Tests give a thread a clock of their own and step it.
//
// A process forked from one whose watcher runs has none: its clocks stand
// still there, and only the work bound holds its scripts.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tge {

inline constexpr std::chrono::milliseconds kProcessorClockTick{1};

// Nanoseconds of processor time, as last published for this thread (or the
// clock a test gave it).
using ProcessorClock = std::atomic<std::int64_t>;

// Starts watching this thread's processor time. Until a thread asks, its
// clock stands still at 0: the game's shell asks for the thread that runs
// the game, so code that does not (a test) sees its scripts held by the
// work bound alone, the same on every machine.
void WatchThreadProcessorTime();
// This thread's clock.
const ProcessorClock& ThreadProcessorClock();
// Makes this thread read the clock given instead (null: its own again), so
// that a test steps the time scripts see.
void SetThreadProcessorClock(const ProcessorClock* clock);

}  // namespace tge
