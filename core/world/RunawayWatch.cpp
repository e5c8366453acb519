/*
 * Keeps one watch per thread over the schedulers registered with it. LineageOfPost gives each new
 * call a lineage and counts, once per fired call, those that post. TickStarts ends a round when a
 * scheduler ticks a second time, and EndRound then looks at each lineage's growth and drops the
 * ones that keep multiplying.
 */
#include "core/world/RunawayWatch.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/script/ScriptInterpreter.h"
#include "core/world/CommandScheduler.h"

namespace tge {
namespace {

// Doublings running at which a lineage multiplies.
constexpr int kMultiplyingDoublings = 3;
// Lineages that posted nothing in a round are kept while there are no more
// than this many, so that calls posting now and then allocate nothing.
constexpr std::size_t kKeptIdleLineages = 1024;

}  // namespace

RunawayWatch& RunawayWatch::OfThread() {
  thread_local RunawayWatch watch;
  return watch;
}

void RunawayWatch::Add(CommandScheduler& scheduler) { schedulers_.push_back(&scheduler); }

void RunawayWatch::Remove(CommandScheduler& scheduler) {
  std::erase(schedulers_, &scheduler);
  std::erase(ticked_, &scheduler);
}

std::uint32_t RunawayWatch::NewLineage() {
  // Zero means "no lineage", so it is skipped when the counter wraps.
  if (++lineages_ == 0) ++lineages_;
  return lineages_;
}

std::uint32_t RunawayWatch::LineageOfPost() {
  if (firing_.lineage != 0) {
    // Only the first post of a firing call counts, so a call that posts five times still adds 1.
    if (!firing_.posted) ++growth_[firing_.lineage].now;
    firing_.posted = true;
    return firing_.lineage;
  }
  const std::uint64_t run = TopScriptRun();
  // Code outside any script run starts a fresh lineage with every post.
  if (run == 0) return NewLineage();
  if (run != postingRun_) {
    postingRun_ = run;
    postedLineage_ = NewLineage();
  }
  return postedLineage_;
}

void RunawayWatch::TickStarts(CommandScheduler& scheduler) {
  // With Worlds A and B, the ticks A, B, A end the round at the second A.
  if (std::find(ticked_.begin(), ticked_.end(), &scheduler) != ticked_.end()) {
    ticked_.clear();
    EndRound();
  }
  ticked_.push_back(&scheduler);
}

void RunawayWatch::DropEverywhere(std::uint32_t lineage) {
  for (CommandScheduler* scheduler : schedulers_) scheduler->DropLineages({&lineage, 1});
}

void RunawayWatch::EndRound() {
  multiplying_.clear();
  std::int64_t multiplyingCalls = 0;
  for (auto it = growth_.begin(); it != growth_.end();) {
    Growth& growth = it->second;
    if (growth.now == 0) {
      growth.last = 0;
      growth.doublings = 0;
      it = growth_.size() > kKeptIdleLineages ? growth_.erase(it) : std::next(it);
      continue;
    }
    // A lineage that posts 10, 20, 40, 80 reaches three doublings at 80; any round short of double
    // resets the run to 0.
    growth.doublings = growth.last > 0 && growth.now >= 2 * growth.last ? growth.doublings + 1 : 0;
    growth.last = std::exchange(growth.now, 0);
    if (growth.doublings >= kMultiplyingDoublings) {
      multiplying_.push_back(it->first);
      multiplyingCalls += growth.last;
    }
    ++it;
  }
  // Below the threshold nothing is dropped, and the doublings carry on into the next round.
  if (multiplyingCalls < kMultiplyingCalls) return;
  // DropLineages expects its lineages sorted.
  std::sort(multiplying_.begin(), multiplying_.end());
  for (CommandScheduler* scheduler : schedulers_) {
    if (scheduler->DropLineages(multiplying_)) scheduler->SayMultiplied();
  }
  for (std::uint32_t lineage : multiplying_) growth_.erase(lineage);
}

}  // namespace tge
