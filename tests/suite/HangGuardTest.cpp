// The hang guard's judgement on samples of a clock the test steps: a
// program starved by a busy machine runs on, however long it takes; one
// that stops using the processor is ended once a window has passed without
// it; one that never stops is ended at the wall bound.
#include "tests/support/HangGuard.h"

#include <gtest/gtest.h>

#include <functional>

namespace tge::test {
namespace {

struct GuardCase {
  const char* name;
  HangLimits limits;
  double step;                                 // seconds of wall time between samples
  std::function<double(double)> processorAt;  // processor seconds used by a wall time
  HangGuard::Verdict verdict;                  // the first verdict other than kRunning, if any
  double endedAt;                              // the wall time of that verdict
};

constexpr double kSampledFor = 4 * 3600;

TEST(HangGuardTest, TellsAHangFromAStarvedProgram) {
  using Verdict = HangGuard::Verdict;
  const HangLimits quiet{300, 1, 0};
  const GuardCase cases[] = {
      // 23 s of processor time in 501 s, as a sanitized program had on a
      // machine at a load of 40 on 8 cores: far more than a hang uses.
      {"starved", quiet, 2, [](double wall) { return wall * 23 / 501; }, Verdict::kRunning, 0},
      // A share of a third of a percent of one core still runs.
      {"barely running", quiet, 2, [](double wall) { return wall / 290; }, Verdict::kRunning, 0},
      {"hangs after a minute", quiet, 2, [](double wall) { return std::min(wall, 60.0); }, Verdict::kQuiet, 360},
      {"waits from the start", quiet, 2, [](double) { return 0.0; }, Verdict::kQuiet, 300},
      // Its processes' time rises in lumps, as a tick of the kernel's clock
      // is charged: one tick in 200 s is too little.
      {"ticks rarely", quiet, 2, [](double wall) { return 0.01 * static_cast<int>(wall / 200); }, Verdict::kQuiet, 300},
      // The guard itself starved between samples: the time used in between counts.
      {"sampled seldom", quiet, 450, [](double wall) { return wall / 100; }, Verdict::kRunning, 0},
      {"loops for good", {300, 1, 7200}, 2, [](double wall) { return wall; }, Verdict::kPastWall, 7200},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    HangGuard guard(c.limits);
    Verdict verdict = Verdict::kRunning;
    double wall = 0;
    while (verdict == Verdict::kRunning && wall < kSampledFor) {
      wall += c.step;
      verdict = guard.Observe(wall, c.processorAt(wall));
    }
    EXPECT_EQ(verdict, c.verdict);
    if (c.verdict != Verdict::kRunning) EXPECT_DOUBLE_EQ(wall, c.endedAt);
  }
}

// A process that ends takes its time out of the tree's sum until its parent
// collects it: the fall is no progress, and what the tree uses after it is.
TEST(HangGuardTest, ATreeWhoseSumFallsIsJudgedByWhatItUsesAfter) {
  HangGuard guard({300, 1, 0});
  EXPECT_EQ(guard.Observe(100, 50), HangGuard::Verdict::kRunning);
  EXPECT_EQ(guard.Observe(200, 10), HangGuard::Verdict::kRunning);
  EXPECT_EQ(guard.Observe(390, 10.5), HangGuard::Verdict::kRunning);
  EXPECT_EQ(guard.Observe(500, 10.8), HangGuard::Verdict::kQuiet);
  EXPECT_NEAR(guard.RecentProcessorSeconds(), 0.8, 1e-9);

  HangGuard rising({300, 1, 0});
  EXPECT_EQ(rising.Observe(100, 50), HangGuard::Verdict::kRunning);
  EXPECT_EQ(rising.Observe(200, 10), HangGuard::Verdict::kRunning);
  EXPECT_EQ(rising.Observe(500, 12), HangGuard::Verdict::kRunning);
}

}  // namespace
}  // namespace tge::test
