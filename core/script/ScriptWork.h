// What the scripts under one outermost run may still do: the units of work
// left to them (the bound, the same on every machine) and the alarm of the
// watch of the thread's processor time over them (the last resort, for what
// the count does not see; ProcessorClock.h). Every run under the outermost
// one shares it.
#pragma once
#include "core/script/ProcessorClock.h"

namespace tge {

struct ScriptWork {
  long long left = 0;
  // Set by the watch once its time is spent (and on a test's clock, for
  // every step to look): a step reads it and the clock is looked at only
  // then.
  WatchAlarm alarm{false};
  // The time ran out: the scripts stop as when the work is spent (left is
  // 0), the units that were left held back for what a load hands back
  // (LoadedScripts).
  bool timeUp = false;
  long long heldBack = 0;

  // Looks at the watch; true once the work is spent or the time is up.
  bool Look() {
    if (!timeUp && ThreadWatchRanOut()) {
      timeUp = true;
      heldBack = left;
      left = 0;
    }
    return left == 0;
  }
  bool Rung() const { return alarm.load(std::memory_order_relaxed); }
  bool Spent() const { return left == 0; }
  // Takes the unit of a step; false when it cannot be had.
  bool TakeStep() {
    if (Rung()) [[unlikely]] {
      if (Look()) return false;
    } else if (left == 0) {
      return false;
    }
    --left;
    return true;
  }
  // Takes units of work; false when the bound is spent, the watch met, or
  // less than that is left (the rest is then taken, and every script under
  // the work stops at its next step). Charge(0) tells whether the work is
  // spent.
  bool Charge(long long units) {
    const bool enough = left >= units && left != 0;
    Take(units);
    return enough && !timeUp;
  }
  // Takes units of work (all that is left when less is), looking at the
  // watch once it rang.
  void Take(long long units) {
    left = units < left ? left - units : 0;
    if (Rung()) [[unlikely]] Look();
  }
};

}  // namespace tge
