#include "tests/support/HangGuard.h"

#include <algorithm>

namespace tge::test {

HangGuard::Verdict HangGuard::Observe(double wallSeconds, double processorSeconds) {
  // A process that ends takes its time out of the sum until its parent
  // collects it: only rises count, so no fall is ever taken for rest.
  const double progress = samples_.back().progress + std::max(0.0, processorSeconds - lastProcessor_);
  lastProcessor_ = processorSeconds;
  samples_.push_back({wallSeconds, progress});
  // The oldest sample kept is the last one at or before the window's start.
  const double windowStart = wallSeconds - limits_.quietSeconds;
  while (samples_.size() > 1 && samples_[1].wall <= windowStart) samples_.pop_front();

  if (limits_.wallSeconds > 0 && wallSeconds >= limits_.wallSeconds) return Verdict::kPastWall;
  if (samples_.front().wall <= windowStart && RecentProcessorSeconds() < limits_.leastProcessorSeconds) {
    return Verdict::kQuiet;
  }
  return Verdict::kRunning;
}

double HangGuard::RecentProcessorSeconds() const {
  return samples_.back().progress - samples_.front().progress;
}

}  // namespace tge::test
