// One watch over the scheduled calls of every World on a thread, for calls
// that post more of themselves from frame to frame.
//
// Calls are of lineages. A call posted while another fires is of the firing
// call's lineage, whichever World either is in; one posted by the scripts
// under one outermost script run (an event's script, say) is of that run's
// lineage, one lineage for all it posts; a call posted by code outside both
// starts a lineage of its own.
//
// A round is a frame: it ends when a World that ticked in it ticks again.
// A lineage multiplies when the calls of it fired at least doubled from
// round to round three times running. Once the multiplying lineages fired
// kMultiplyingCalls or more in a round between them, each is dropped from
// every World, whether it is one chain or many, in one World or several.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tge {

class CommandScheduler;

// The calls, in one round, of the lineages that multiply, at which they
// are dropped.
inline constexpr std::int64_t kMultiplyingCalls = 8192;

class RunawayWatch {
 public:
  // This thread's watch.
  static RunawayWatch& OfThread();

  void Add(CommandScheduler& scheduler);
  void Remove(CommandScheduler& scheduler);

  // The lineage of a call being posted now.
  std::uint32_t LineageOfPost();
  // While a call fires, what it posts is of its lineage; 0 ends it.
  void SetFiring(std::uint32_t lineage) { firing_ = lineage; }
  std::uint32_t GetFiring() const { return firing_; }
  void CountFired(std::uint32_t lineage) { ++fired_[lineage]; }

  // A World's tick begins: the round ends first when that World ticked in
  // it, and what multiplied is dropped from every World.
  void TickStarts(CommandScheduler& scheduler);
  // Drops a lineage's calls from every World.
  void DropEverywhere(std::uint32_t lineage);

 private:
  RunawayWatch() = default;
  std::uint32_t NewLineage();
  void EndRound();

  std::vector<CommandScheduler*> schedulers_;
  std::vector<const CommandScheduler*> ticked_;
  std::uint32_t lineages_ = 0;
  std::uint32_t firing_ = 0;
  // The outermost script run whose posts share postedLineage_.
  std::uint64_t postingRun_ = 0;
  std::uint32_t postedLineage_ = 0;
  // Calls fired by lineage in this round, and for each lineage fired in the
  // last round the run of rounds in which its calls doubled.
  std::unordered_map<std::uint32_t, std::int64_t> fired_;
  struct Growth {
    std::int64_t calls = 0;
    int doublings = 0;
  };
  std::unordered_map<std::uint32_t, Growth> growth_;
};

}  // namespace tge
