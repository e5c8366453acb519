#include "core/world/RunawayWatch.h"

#include <algorithm>
#include <utility>

#include "core/script/ScriptInterpreter.h"
#include "core/world/CommandScheduler.h"

namespace tge {
namespace {

// Doublings running at which a lineage multiplies.
constexpr int kMultiplyingDoublings = 3;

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
  if (++lineages_ == 0) ++lineages_;
  return lineages_;
}

RunawayWatch::Firing RunawayWatch::SwapFiring(Firing firing) { return std::exchange(firing_, firing); }

std::uint32_t RunawayWatch::LineageOfPost() {
  if (firing_.lineage != 0) {
    if (!firing_.posted) ++fired_[firing_.lineage];
    firing_.posted = true;
    return firing_.lineage;
  }
  const std::uint64_t run = TopScriptRun();
  if (run == 0) return NewLineage();
  if (run != postingRun_) {
    postingRun_ = run;
    postedLineage_ = NewLineage();
  }
  return postedLineage_;
}

void RunawayWatch::TickStarts(CommandScheduler& scheduler) {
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
  std::unordered_map<std::uint32_t, Growth> growth;
  std::vector<std::uint32_t> multiplying;
  std::int64_t multiplyingCalls = 0;
  for (const auto& [lineage, calls] : fired_) {
    const auto last = growth_.find(lineage);
    const bool doubled = last != growth_.end() && calls >= 2 * last->second.calls;
    const int doublings = doubled ? last->second.doublings + 1 : 0;
    growth.emplace(lineage, Growth{calls, doublings});
    if (doublings < kMultiplyingDoublings) continue;
    multiplying.push_back(lineage);
    multiplyingCalls += calls;
  }
  fired_.clear();
  growth_ = std::move(growth);
  if (multiplyingCalls < kMultiplyingCalls) return;
  std::sort(multiplying.begin(), multiplying.end());
  for (CommandScheduler* scheduler : schedulers_) {
    if (scheduler->DropLineages(multiplying)) scheduler->SayMultiplied();
  }
  for (std::uint32_t lineage : multiplying) growth_.erase(lineage);
}

}  // namespace tge
