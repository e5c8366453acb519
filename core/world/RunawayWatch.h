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
// A lineage multiplies when its fired calls that posted calls at least
// doubled from round to round three times running (calls that post nothing
// are not counted, so that many calls falling due cost the watch nothing). Once the multiplying lineages fired
// kMultiplyingCalls or more in a round between them, each is dropped from
// every World, whether it is one chain or many, in one World or several.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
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
  // The call firing (lineage 0 for none), and whether it has posted.
  struct Firing {
    std::uint32_t lineage = 0;
    bool posted = false;
  };
  // While a call fires, what it posts is of its lineage; gives the call that
  // fired before, to be given back when this one is done.
  Firing SwapFiring(Firing firing) { return std::exchange(firing_, firing); }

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
  Firing firing_;
  // The outermost script run whose posts share postedLineage_.
  std::uint64_t postingRun_ = 0;
  std::uint32_t postedLineage_ = 0;
  // By lineage: its fired calls that posted in this round and the last, and
  // the run of rounds in which they doubled. A lineage stays while it posts,
  // so that calls which post the same every frame allocate nothing.
  struct Growth {
    std::int64_t now = 0;
    std::int64_t last = 0;
    int doublings = 0;
  };
  std::unordered_map<std::uint32_t, Growth> growth_;
  std::vector<std::uint32_t> multiplying_;
};

}  // namespace tge
