// What the scripts under one outermost run may still do: the units of work
// left to them (the bound, the same on every machine) and the watch of the
// thread's processor time over them (the last resort, for what the count
// does not see). Every run under the outermost one shares it.
#pragma once
#include <cstdint>
#include <limits>

#include "core/script/ProcessorClock.h"

namespace tge {

struct ScriptWork {
  // deadline while nothing is watched (a load reading its file), and while
  // the watch has yet to read its first time: the watch starts at its first
  // look, so that a short run reads no clock at all.
  static constexpr std::int64_t kUnwatched = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t kNotStarted = std::numeric_limits<std::int64_t>::max() - 1;

  long long left = 0;
  // The scripts stop once the clock reads this.
  std::int64_t deadline = kUnwatched;
  // The clock when the watch started, and what the watch allows.
  std::int64_t start = 0;
  std::int64_t allowed = 0;
  // The time ran out: the scripts stop as when the work is spent (left is
  // 0), the units that were left held back for what a load hands back
  // (LoadedScripts).
  bool timeUp = false;
  long long heldBack = 0;
  unsigned untilLook = 1;
  unsigned lookSteps = 1;

  // Reads the clock; true once the work is spent or the time is up.
  bool Look() {
    untilLook = lookSteps;
    if (timeUp || deadline == kUnwatched) return left == 0;
    const std::int64_t now = ReadThreadProcessorClock();
    if (deadline == kNotStarted) {
      start = now;
      deadline = now + allowed;
    }
    if (now >= deadline) {
      timeUp = true;
      heldBack = left;
      left = 0;
    }
    return left == 0;
  }
  bool Spent() const { return left == 0; }
  // Takes the unit of a step; false when it cannot be had.
  bool TakeStep() {
    if (--untilLook == 0) {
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
  // clock once every lookSteps units.
  void Take(long long units) {
    left = units < left ? left - units : 0;
    if (units >= static_cast<long long>(untilLook)) {
      Look();
    } else {
      untilLook -= static_cast<unsigned>(units);
    }
  }
};

}  // namespace tge
