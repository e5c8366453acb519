// What the scripts under one outermost run may still do: the units of work
// left to them (the deterministic bound) and the processor time they may
// reach (the net under it, for what the count does not see). Every run under
// the outermost one shares it.
#pragma once
#include <cstdint>
#include <limits>

#include "core/script/ProcessorClock.h"

namespace tge {

struct ScriptWork {
  // A step looks at the clock once every lookMask + 1 steps (16 on the
  // watched clock, whose reading lags by a tick anyway: a look at every step
  // would cost a statement a sixth more; every step on a clock a test
  // steps), and the thread reads the clock itself once every
  // kStepsPerRefresh (a read costs what some thousands of looks do), so
  // that the net holds when a busy machine holds the watcher back.
  static constexpr unsigned kStepsPerRefresh = 16384;

  long long left = 0;
  // The scripts stop once the clock reads this.
  std::int64_t deadline = std::numeric_limits<std::int64_t>::max();
  const ProcessorClock* clock = nullptr;
  // The time ran out: the scripts stop as when the work is spent (left is
  // 0), the units that were left held back for what a load hands back
  // (LoadedScripts).
  bool timeUp = false;
  long long heldBack = 0;
  unsigned steps = 0;
  unsigned lookMask = 0;

  // True once the work is spent or the time is up.
  bool Spent() {
    if (!timeUp && clock->load(std::memory_order_relaxed) >= deadline) {
      timeUp = true;
      heldBack = left;
      left = 0;
    }
    return left == 0;
  }
  // Takes the unit of a step; false when it cannot be had.
  bool TakeStep() {
    if ((++steps & lookMask) == 0) {
      if (steps % kStepsPerRefresh == 0) RefreshThreadProcessorClock();
      if (Spent()) return false;
    } else if (left == 0) {
      return false;
    }
    --left;
    return true;
  }
};

}  // namespace tge
