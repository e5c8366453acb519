// The watch of the thread's own processor time, on the ticks of the
// kernel's timer. The thread spins on its own processor time, so no answer
// depends on how fast or how busy the machine is.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/script/ProcessorClock.h"

namespace tge {
namespace {

constexpr std::int64_t kMillisecond = 1'000'000;

class ThreadWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { WatchThreadProcessorTime(); }
  void TearDown() override {
    StopThreadWatch(alarm);
    SetThreadProcessorClockScale(1);
  }
  // Spins until the alarm rings or the thread has used `most` of its
  // watched time; what it used.
  std::int64_t SpinUntilRung(std::int64_t most) const {
    const std::int64_t start = ReadThreadProcessorClock();
    while (!alarm.load() && ReadThreadProcessorClock() - start < most) {
    }
    return ReadThreadProcessorClock() - start;
  }

  WatchAlarm alarm{false};
};

// Rung once the thread has used what the watch allows, never before, on
// the thread's time made N times as fast (-slowclock=N) as on its own.
TEST_F(ThreadWatchTest, RingsOnceTheThreadHasUsedItsTime) {
  for (const int scale : {1, 10}) {
    SetThreadProcessorClockScale(scale);
    StartThreadWatch(100 * kMillisecond, alarm);
    EXPECT_FALSE(alarm.load());
    EXPECT_FALSE(ThreadWatchRanOut());
    const std::int64_t used = SpinUntilRung(10'000 * kMillisecond);
    EXPECT_TRUE(alarm.load()) << scale;
    EXPECT_GE(used, 100 * kMillisecond) << scale;
    EXPECT_TRUE(ThreadWatchRanOut());
  }
}

// A watch set aside and taken up again counts the time between against
// itself: it rings as it would have, had it run all along.
TEST_F(ThreadWatchTest, AWatchTakenUpAgainCountsTheTimeBetween) {
  StartThreadWatch(100 * kMillisecond, alarm);
  const ThreadWatchMark mark = MarkThreadWatch();
  StopThreadWatch(alarm);
  SpinUntilRung(150 * kMillisecond);
  EXPECT_FALSE(alarm.load());
  ResumeThreadWatch(mark, alarm);
  EXPECT_TRUE(alarm.load());
  EXPECT_TRUE(ThreadWatchRanOut());

  StopThreadWatch(alarm);
  ResumeThreadWatch(MarkThreadWatch(), alarm);
  EXPECT_FALSE(ThreadWatchRanOut());
}

// Stopped, or started afresh, the watch before rings nothing.
TEST_F(ThreadWatchTest, AWatchStoppedOrStartedAfreshRingsNothingOfTheOneBefore) {
  StartThreadWatch(5 * kMillisecond, alarm);
  StopThreadWatch(alarm);
  EXPECT_FALSE(ThreadWatchRanOut());
  SpinUntilRung(40 * kMillisecond);
  EXPECT_FALSE(alarm.load());

  StartThreadWatch(5 * kMillisecond, alarm);
  SpinUntilRung(10'000 * kMillisecond);
  ASSERT_TRUE(alarm.load());
  StartThreadWatch(10'000 * kMillisecond, alarm);
  EXPECT_FALSE(alarm.load());
  SpinUntilRung(40 * kMillisecond);
  EXPECT_FALSE(alarm.load());
}

// A watch with nothing left has run out at once.
TEST_F(ThreadWatchTest, AWatchWithNothingLeftHasRunOut) {
  StartThreadWatch(0, alarm);
  EXPECT_TRUE(alarm.load());
  EXPECT_TRUE(ThreadWatchRanOut());
}

// On a clock a test steps, the alarm stands set: every step looks.
TEST_F(ThreadWatchTest, OnATestsClockTheAlarmStandsSet) {
  ProcessorClock clock{7};
  SetThreadProcessorClock(&clock);
  StartThreadWatch(10, alarm);
  EXPECT_TRUE(alarm.load());
  EXPECT_FALSE(ThreadWatchRanOut());
  clock += 9;
  EXPECT_FALSE(ThreadWatchRanOut());
  clock += 1;
  EXPECT_TRUE(ThreadWatchRanOut());
  SetThreadProcessorClock(nullptr);
}

}  // namespace
}  // namespace tge
