// Tells a program that hangs from one a busy machine slows down. A hung
// program waits on what never comes and uses next to no processor time; a
// starved one is runnable and gets some, however little, in any few
// minutes. So the guard ends a program whose process tree used less than
// leastProcessorSeconds in the last quietSeconds, and, far beyond, one that
// still runs after wallSeconds (a loop that never ends does use the
// processor). The caller samples the times; the guard only judges them, so
// it runs on any clock.
#pragma once
#include <deque>

namespace tge::test {

struct HangLimits {
  double quietSeconds = 300;
  double leastProcessorSeconds = 1;
  double wallSeconds = 0;  // none
};

class HangGuard {
 public:
  enum class Verdict { kRunning, kQuiet, kPastWall };

  explicit HangGuard(const HangLimits& limits) : limits_(limits) {}

  // Takes a sample of the wall time since the start and the processor time
  // the tree has used, both in seconds; says whether to end the program.
  Verdict Observe(double wallSeconds, double processorSeconds);

  // The processor time used over the last quietSeconds, as a kQuiet verdict
  // weighed it.
  double RecentProcessorSeconds() const;

 private:
  struct Sample {
    double wall;
    double progress;  // processor time used since the start, never falling
  };

  HangLimits limits_;
  std::deque<Sample> samples_{{0, 0}};  // the start, before any time was used
  double lastProcessor_ = 0;
};

}  // namespace tge::test
