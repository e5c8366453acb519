/*
 * Drives action steps on probes in a World with a fake clock. Start, Stop and Kill each raise a
 * pre step, the step itself and a post step as events, and the probe logs them in order. The cases
 * cover no action record, fades and delays on the World's scheduler, parent–child block flags, a
 * kill ending in deletion, start–stop cycles chained through post steps, and objects without a
 * World, where every step runs at once.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "tests/core/WorldTestUtil.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

using ActionTest = WorldTest;

// Names the nine step ids in order from kCommandActionStartPre; the static_assert checks that the
// last one still lands on kCommandActionKillPost.
enum : int { kStartPre = kCommandActionStartPre, kStopPre, kKillPre, kStart, kStop, kKill, kStartPost, kStopPost, kKillPost };
static_assert(kKillPost == kCommandActionKillPost);

TEST_F(ActionTest, WithoutARecordStartRunsAtOnceAndRaisesTheInnermostStepFirst) {
  Probe& probe = AddProbe();
  probe.SetFlag(kFlagActionStarted, false);
  probe.Start();
  // Start's steps arrive post first and pre last, while Stop's below arrive pre first.
  EXPECT_EQ(probe.events, (std::vector<int>{kStartPost, kStart, kStartPre}));
  EXPECT_TRUE(probe.HasFlag(kFlagActionStarted));
  EXPECT_EQ(probe.GetActionValue(), 1.0f);
  probe.events.clear();
  probe.Stop();
  EXPECT_EQ(probe.events, (std::vector<int>{kStopPre, kStop, kStopPost}));
  EXPECT_EQ(probe.GetActionValue(), 0.0f);
}

TEST_F(ActionTest, AStartFadeRisesFromZeroAndItsPostStepComesAMomentAfter) {
  Probe& probe = AddProbe();
  Send(probe, kCommandSetUseAction, 1);
  Send(probe, kCommandSetActionStartTime, 2.0f);
  probe.Start();
  EXPECT_EQ(probe.GetActionValue(), 0.0f) << "a fresh value of 1 starts again from 0";
  // Ten ticks of 0.1 s are 1 s of a 2 s fade, so the value is 1 / 2 = 0.5.
  for (int i = 0; i < 10; ++i) Tick(0.1);
  EXPECT_NEAR(probe.GetActionValue(), 0.5f, 1e-5f);
  for (int i = 0; i < 10; ++i) Tick(0.1);
  // At 2 s the value is full, but the post step has not come yet; it arrives on the next tick, at
  // 2.1 s.
  EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), kStartPost), 0);
  Tick(0.1);
  EXPECT_EQ(probe.events.back(), kStartPost);
  EXPECT_EQ(probe.GetActionValue(), 1.0f);
  EXPECT_EQ(probe.GetAction()->phase, kStartPost);
}

// Without a World every step runs at once: the phase must end on the post
// step, and a post step that drops the record must not be written through.
TEST_F(ActionTest, WithoutAWorldDelaysAndFadesEndOnThePostStep) {
  // Drops its action record when it raises the chosen event. After that drop, every later call
  // must leave the record gone.
  class Dropper : public Probe {
   public:
    int FireEvent(int eventId, Object* sender) override {
      if (eventId == dropAt) SetUseAction(false);
      return Probe::FireEvent(eventId, sender);
    }
    int dropAt = 0;
  };
  const float ActionRecord::*fields[] = {&ActionRecord::startDelay, &ActionRecord::startTime,
                                         &ActionRecord::stopDelay, &ActionRecord::stopTime,
                                         &ActionRecord::killDelay, &ActionRecord::killTime};
  for (const float ActionRecord::*field : fields) {
    Dropper object;
    object.SetUseAction(true);
    // GetAction returns a const record, so the field is set through const_cast. Each pass sets one
    // of the six delays or times to 0.5 s.
    const_cast<float&>(object.GetAction()->*field) = 0.5f;
    object.Start();
    EXPECT_EQ(object.GetAction()->phase, kStartPost);
    EXPECT_EQ(object.GetActionValue(), 1.0f);
    object.Stop();
    EXPECT_EQ(object.GetAction()->phase, kStopPost);
    EXPECT_EQ(object.GetActionValue(), 0.0f);
    object.Kill();
    EXPECT_EQ(object.GetAction()->phase, kKillPost);
    // Drops the record at each post step in turn; the later calls are guarded because the record
    // may already be gone.
    for (int dropAt : {kStartPost, kStopPost, kKillPost}) {
      Dropper dropping;
      dropping.SetUseAction(true);
      const_cast<float&>(dropping.GetAction()->*field) = 0.5f;
      dropping.dropAt = dropAt;
      dropping.Start();
      if (dropping.GetAction() != nullptr) dropping.Stop();
      if (dropping.GetAction() != nullptr) dropping.Kill();
      EXPECT_EQ(dropping.GetAction(), nullptr);
    }
  }
}

TEST_F(ActionTest, DelaysHoldTheirPhaseOnTheScheduler) {
  Probe& probe = AddProbe();
  Send(probe, kCommandSetUseAction, 1);
  Send(probe, kCommandSetActionStartDelay, 0.15f);
  Send(probe, kCommandSetActionStopDelay, 0.15f);
  probe.Start();
  // A 0.15 s start delay lets only the pre step run now. The start step runs once the clock passes
  // 0.15 s, on the second 0.1 s tick.
  EXPECT_EQ(probe.events, (std::vector<int>{kStartPre}));
  Tick(0.1);
  Tick(0.1);
  EXPECT_EQ(probe.events.back(), kStart);
  probe.Stop();
  // Cancelling the general group leaves the queued stop delay alone, so the stop still ends in its
  // post step.
  World::CancelCommands(probe, -1, kScheduleGeneral);
  Tick(0.1);
  Tick(0.1);
  EXPECT_EQ(probe.events.back(), kStopPost) << "general cancels leave the action group";
}

TEST_F(ActionTest, BlockFlagsKeepAPhaseFromPassingDownTheTree) {
  Probe& parent = AddProbe("parent");
  Probe& blockedChild = AddProbe(parent, "child");
  Send(blockedChild, kCommandSetActionBlockStartFromParent, 1);
  Probe& other = AddProbe(parent, "other");
  parent.Start();
  EXPECT_TRUE(blockedChild.events.empty());
  EXPECT_EQ(other.events.back(), kStartPre);

  other.events.clear();
  // Blocking stops to the children keeps the parent's Stop from reaching other.
  Send(parent, kCommandSetActionBlockStopToChildren, 1);
  parent.Stop();
  EXPECT_TRUE(other.events.empty());
}

TEST_F(ActionTest, AKillHappensOnceAndEndsInDeletion) {
  Probe& lonely = AddProbe("lonely");
  lonely.Kill();
  lonely.Kill();
  EXPECT_EQ(std::count(lonely.events.begin(), lonely.events.end(), kKillPre), 1);
  EXPECT_TRUE(lonely.HasFlag(kFlagKilled | kFlagDeleting));
  EXPECT_FALSE(lonely.HasFlag(kFlagActionStarted));

  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe(parent, "child");
  // The child refuses the parent's kill, so the parent waits for it. The child's own Delete then
  // lets the parent go, one DeletePendingObjects pass later.
  Send(child, kCommandSetActionBlockKillFromParent, 1);
  parent.Kill();
  EXPECT_FALSE(parent.HasFlag(kFlagDeleting)) << "it waits for its last child";
  child.Delete(true);
  services.DeletePendingObjects();
  EXPECT_EQ(world->GetChildCount(), 1) << "lonely went; the parent is queued now";
  services.DeletePendingObjects();
  EXPECT_EQ(world->GetChildCount(), 0);
}

TEST_F(ActionTest, AStartStopCycleWithoutDelaysRestartsOnTheNextTick) {
  Probe& probe = AddProbe();
  Send(probe, kCommandSetActionStopPreOnStartPost, 1);
  Send(probe, kCommandSetActionStartPreOnStopPost, 1);
  probe.Start();
  EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), kStartPre), 1);
  EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), kStopPost), 1);
  // Without delays, the restart that StartPreOnStopPost asks for waits for the next tick instead
  // of running inside Start.
  Tick(0.1);
  EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), kStartPre), 2);
}

// A quarter-second start and stop, each followed by its post step 0.05 s
// later, take five sixteenth-of-a-second frames apiece: the restart comes
// in the frame the stop ends, so a cycle takes ten.
TEST_F(ActionTest, ATimedStartStopCycleRestartsInTheFrameItsStopEnds) {
  Probe& probe = AddProbe();
  Send(probe, kCommandSetUseAction, 1);
  Send(probe, kCommandSetActionStartTime, 0.25f);
  Send(probe, kCommandSetActionStopTime, 0.25f);
  Send(probe, kCommandSetActionStopPreOnStartPost, 1);
  Send(probe, kCommandSetActionStartPreOnStopPost, 1);
  probe.Start();
  std::vector<int> startPostFrames;
  // Each start or stop takes 0.25 s plus 0.05 s to its post step. Since 0.3 / 0.0625 = 4.8, the
  // start post lands in frame 5 and the stop post in frame 10 (0.6 s). The restart begins in frame
  // 10, which puts the next start post in frame 15.
  for (int frame = 1; frame <= 40; ++frame) {
    probe.events.clear();
    Tick(0.0625);
    if (std::count(probe.events.begin(), probe.events.end(), kStartPost) > 0) startPostFrames.push_back(frame);
    if (std::count(probe.events.begin(), probe.events.end(), kStopPost) > 0) {
      // A frame holding a stop post also holds exactly one start pre: the restart.
      EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), kStartPre), 1) << "frame " << frame;
    }
  }
  EXPECT_EQ(startPostFrames, (std::vector<int>{5, 15, 25, 35}));

  // Without a World nothing waits: the cycle runs once and stops.
  Probe alone;
  Send(alone, kCommandSetUseAction, 1);
  Send(alone, kCommandSetActionStartTime, 0.25f);
  Send(alone, kCommandSetActionStopPreOnStartPost, 1);
  Send(alone, kCommandSetActionStartPreOnStopPost, 1);
  alone.Start();
  EXPECT_EQ(std::count(alone.events.begin(), alone.events.end(), kStartPre), 1);
  EXPECT_EQ(std::count(alone.events.begin(), alone.events.end(), kStopPost), 1);
}

TEST_F(ActionTest, TheActionValueReachesTheWholeSubtree) {
  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe(parent, "child");
  Send(child, kCommandSetUseAction, 1);
  // ResetAction leaves the record at 0. SetActionValueRecursive on the parent then sets the
  // child's value and marks the child started.
  child.ResetAction();
  EXPECT_EQ(child.GetActionValue(), 0.0f);
  parent.SetActionValueRecursive(0.25f);
  EXPECT_EQ(child.GetActionValue(), 0.25f);
  EXPECT_TRUE(child.HasFlag(kFlagActionStarted));
  float value = -1;
  child.ExecuteCommand(kCommandGetActionStartDelay, &value);
  EXPECT_EQ(value, 0.0f) << "ActionStartDelay of a fresh record";
}

}  // namespace
}  // namespace tge::test
