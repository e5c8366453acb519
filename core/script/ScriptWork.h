// What the scripts under one outermost run may still do: the units of work
// left to them (the deterministic bound) and the processor time they may
// reach (the net under it, for what the count does not see). Every run under
// the outermost one shares it; a step reads the clock with one load.
#pragma once
#include <cstdint>
#include <limits>

#include "core/script/ProcessorClock.h"

namespace tge {

struct ScriptWork {
  // The thread reads its clock itself once every so many checks (a read
  // costs what some thousands of checks do), so that the net holds when a
  // busy machine holds the watcher back.
  static constexpr int kChecksPerRefresh = 16384;

  long long left = 0;
  // The scripts stop once the clock reads this.
  std::int64_t deadline = std::numeric_limits<std::int64_t>::max();
  const ProcessorClock* clock = nullptr;
  // The time ran out: the scripts stop as when the work is spent, the units
  // left kept for what a load hands back (LoadedScripts).
  bool timeUp = false;

  // Checks until this thread reads its clock itself.
  int untilRefresh = kChecksPerRefresh;

  // True once the work is spent or the time is up.
  bool Spent() {
    if (--untilRefresh == 0) {
      untilRefresh = kChecksPerRefresh;
      RefreshThreadProcessorClock();
    }
    if (!timeUp && clock->load(std::memory_order_relaxed) >= deadline) timeUp = true;
    return left == 0 || timeUp;
  }
  // Takes the unit of a step; false when it cannot be had.
  bool TakeStep() {
    if (Spent()) return false;
    --left;
    return true;
  }
};

}  // namespace tge
