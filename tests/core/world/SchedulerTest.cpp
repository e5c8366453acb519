#include <gtest/gtest.h>

#include <algorithm>

#include "core/registry/BaseCommandIds.h"
#include "core/world/CommandScheduler.h"
#include "core/world/File.h"
#include "core/world/ScheduleLinkPool.h"
#include "core/world/World.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/WorldTestUtil.h"

namespace tge::test {
namespace {

std::vector<int> TicksThatFired(const std::vector<int>& callCountAfterTick) {
  std::vector<int> ticks;
  int seen = 0;
  for (std::size_t i = 0; i < callCountAfterTick.size(); ++i) {
    if (callCountAfterTick[i] > seen) ticks.push_back(static_cast<int>(i) + 1);
    seen = callCountAfterTick[i];
  }
  return ticks;
}

TEST_F(WorldTest, FrameTimeIsClampedToATenthAndScaledByTheTimeFactor) {
  Tick(0.5);
  EXPECT_FLOAT_EQ(world->GetFrameTime(), 0.1f);
  EXPECT_FLOAT_EQ(world->GetFrameRate(), 10.0f);
  float timeMul = 2.0f;
  world->ExecuteCommand(World::kSetWorldTimeMul, &timeMul);
  Tick(0.05);
  EXPECT_FLOAT_EQ(world->GetFrameTime(), 0.1f);
  EXPECT_FLOAT_EQ(world->GetFrameRate(), 20.0f);
  Tick(0);
  EXPECT_EQ(world->GetFrameTime(), 0.0f);
  EXPECT_FLOAT_EQ(world->GetFrameRate(), 20.0f) << "a zero frame keeps the last rate";
}

TEST_F(WorldTest, ARepeatingCallKeepsItsRemainderAndFiresOncePerTick) {
  Probe& probe = AddProbe();
  world->RepeatCommand(probe, kProbeNone, nullptr, 0.25f);
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {
    Tick(0.1);
    counts.push_back(probe.CountCalls(kProbeNone));
  }
  EXPECT_EQ(TicksThatFired(counts), (std::vector<int>{3, 6, 8}));

  // A backlog is worked off one period per tick.
  Probe& late = AddProbe("late");
  world->RepeatCommand(late, kProbeNone, nullptr, 0.2f, 0, 1.0f);
  Tick(0);
  Tick(0);
  EXPECT_EQ(late.CountCalls(kProbeNone), 2);
}

TEST_F(WorldTest, PeriodsUpToAThousandthRunEveryFrame) {
  Probe& everyFrame = AddProbe("a");
  Probe& repeating = AddProbe("b");
  world->RepeatCommand(everyFrame, kProbeNone, nullptr, 0.001f);
  world->RepeatCommand(repeating, kProbeNone, nullptr, 0.0011f);
  Tick(0);
  Tick(0);
  EXPECT_EQ(everyFrame.CountCalls(kProbeNone), 2);
  EXPECT_EQ(repeating.CountCalls(kProbeNone), 0);
}

TEST_F(WorldTest, ADelayedCallFiresOnceAfterItsDelayStrictly) {
  Probe& probe = AddProbe();
  world->DelayCommand(probe, kProbeNone, nullptr, 0.125f, kScheduleGeneral);
  Tick(0.0625);
  Tick(0.0625);
  EXPECT_EQ(probe.CountCalls(kProbeNone), 0) << "elapsed equal to the delay is not past it";
  Tick(0.0625);
  Tick(0.0625);
  EXPECT_EQ(probe.CountCalls(kProbeNone), 1);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 0);
}

TEST_F(WorldTest, AnInterpolationOverwritesOnlyTheFirstFloatAndEndsExactlyOnItsTarget) {
  Probe& probe = AddProbe();
  ArgumentBlock block;
  block.Push(0.0f).Push(Vector3{7, 8, 9});
  world->InterpolateCommand(probe, kProbeVector, block.Data(), 0.15f, 10.0f, 20.0f, kScheduleGeneral);
  for (int i = 0; i < 4; ++i) Tick(0.0625);
  ASSERT_EQ(probe.calls.size(), 3u);
  EXPECT_FLOAT_EQ(probe.calls[0].value, 10.0f + 10.0f * (0.0625f / 0.15f));
  EXPECT_FLOAT_EQ(probe.calls[1].value, 10.0f + 10.0f * (0.125f / 0.15f));
  EXPECT_EQ(probe.calls[2].value, 20.0f) << "the overshooting tick carries exactly the target";
  EXPECT_EQ(probe.lastVector.x, 7.0f);
  EXPECT_EQ(probe.lastVector.z, 9.0f);
}

TEST_F(WorldTest, AnInterpolationWithoutArgumentsOrDurationGetsALoneFloat) {
  Probe& probe = AddProbe();
  world->InterpolateCommand(probe, kProbeFloat, nullptr, 1.0f, 0.0f, 4.0f, kScheduleGeneral);
  world->InterpolateCommand(probe, kProbeNone, nullptr, 0.0f, 1.0f, 3.0f, kScheduleGeneral);
  world->InterpolateCommand(probe, kProbeNone, nullptr, -1.0f, 1.0f, 5.0f, kScheduleGeneral);
  Tick(0);
  ASSERT_EQ(probe.calls.size(), 3u);
  // Newest first: the lists are walked from the front.
  EXPECT_EQ(probe.calls[0].value, 5.0f) << "a negative duration is final at once";
  EXPECT_EQ(probe.calls[1].value, 3.0f) << "a zero duration is final at once";
  EXPECT_EQ(probe.calls[2].value, 0.0f);
  Tick(0.0625);
  EXPECT_EQ(probe.calls.back().value, 0.25f);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 1);
}

// The links, and the memory of their texts, are used again for calls with
// and without a text.
TEST_F(WorldTest, APostedTextCommandKeepsItsOwnCopyOfTheText) {
  Probe& probe = AddProbe();
  {
    std::string text = "a text longer than any small-string buffer holds";
    world->DelayCommand(probe, kProbeText, &text, 0, kScheduleGeneral);
    text.assign(100, 'x');
  }
  Tick(0.1);
  float value = 2;
  std::string second = "second";
  world->DelayCommand(probe, kProbeFloat, &value, 0, kScheduleGeneral);
  world->DelayCommand(probe, kProbeText, &second, 0, kScheduleGeneral);
  Tick(0.1);
  std::vector<std::string> texts;
  for (const ProbeCall& call : probe.calls) {
    if (call.id == kProbeText) texts.push_back(call.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a text longer than any small-string buffer holds", "second"}));
  EXPECT_EQ(probe.CountCalls(kProbeFloat), 1);
}

TEST_F(WorldTest, CancellingByGroupLeavesOtherGroupsAndTheUpdate) {
  Probe& probe = AddProbe();
  world->RepeatCommand(probe, kProbeNone, nullptr, 0);
  world->DelayCommand(probe, kProbeFloat, nullptr, 0, kScheduleGeneral);
  world->DelayCommand(probe, kProbeText, nullptr, 0, kScheduleAction);
  probe.EnableUpdate();
  World::CancelCommands(probe, -1, kScheduleGeneral | kScheduleUpdate);
  Tick(0.1);
  ASSERT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(probe.calls[0].id, kProbeText);
  EXPECT_EQ(probe.updates, 1);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 1) << "cancelled links go back at once";
}

// The first cancel of one command finds the calls posted before it, and
// a later one those posted since.
TEST_F(WorldTest, CancellingOneCommandIdLeavesTheOthers) {
  Probe& probe = AddProbe();
  world->DelayCommand(probe, kProbeFloat, nullptr, 0, kScheduleGeneral);
  world->DelayCommand(probe, kProbeNone, nullptr, 0, kScheduleGeneral);
  World::CancelCommands(probe, kProbeFloat, kScheduleGeneral);
  world->DelayCommand(probe, kProbeFloat, nullptr, 0, kScheduleGeneral);
  world->DelayCommand(probe, kProbeNone, nullptr, 0, kScheduleGeneral);
  World::CancelCommands(probe, kProbeFloat, kScheduleGeneral);
  Tick(0.1);
  EXPECT_EQ(probe.calls.size(), 2u);
  EXPECT_EQ(probe.CountCalls(kProbeNone), 2);
}

TEST_F(WorldTest, ACallPostedFromACallOfTheSameListFiresInTheNextTick) {
  Probe& probe = AddProbe();
  probe.onCall = [this](Probe& self, const ProbeCall& call) {
    if (call.id == kProbeNone) world->DelayCommand(self, kProbeFloat, nullptr, 0, kScheduleGeneral);
  };
  world->DelayCommand(probe, kProbeNone, nullptr, 0, kScheduleGeneral);
  Tick(0.1);
  EXPECT_EQ(probe.calls.size(), 1u);
  Tick(0.1);
  EXPECT_EQ(probe.calls.size(), 2u);
}

TEST_F(WorldTest, ACallCancelledByAnEarlierCallOfTheSameWalkDoesNotFire) {
  Probe& first = AddProbe("first");
  Probe& second = AddProbe("second");
  world->RepeatCommand(second, kProbeFloat, nullptr, 0);
  world->RepeatCommand(first, kProbeNone, nullptr, 0);
  first.onCall = [&second](Probe&, const ProbeCall&) { World::CancelCommands(second, -1, kScheduleGeneral); };
  Tick(0.1);
  Tick(0.1);
  EXPECT_EQ(first.CountCalls(kProbeNone), 2);
  EXPECT_EQ(second.calls.size(), 0u);
  EXPECT_EQ(second.GetScheduleLinkCount(), 0);
}

// The call the walk goes to next is cancelled, and its link taken at once
// by a call posted in its place, at the front of the list: the walk passes
// over it, the new call waits for the next tick, and nothing fires twice.
TEST_F(WorldTest, ALinkCancelledAndTakenAgainInTheSameWalkIsPassedOver) {
  Probe& first = AddProbe("first");
  Probe& second = AddProbe("second");
  world->RepeatCommand(second, kProbeFloat, nullptr, 0);
  world->RepeatCommand(first, kProbeNone, nullptr, 0);
  first.onCall = [this, &second](Probe&, const ProbeCall&) {
    World::CancelCommands(second, -1, kScheduleGeneral);
    world->RepeatCommand(second, kProbeText, nullptr, 0);
  };
  Tick(0.1);
  EXPECT_EQ(first.CountCalls(kProbeNone), 1);
  EXPECT_EQ(second.calls.size(), 0u);
  Tick(0.1);
  EXPECT_EQ(first.CountCalls(kProbeNone), 2);
  EXPECT_EQ(second.CountCalls(kProbeText), 1);
  EXPECT_EQ(second.GetScheduleLinkCount(), 1);
}

TEST_F(WorldTest, AnObjectDeletedFromItsOwnCallLivesUntilTheWalkIsOver) {
  Probe& doomed = AddProbe("doomed");
  world->RepeatCommand(doomed, kProbeFloat, nullptr, 0);
  world->RepeatCommand(doomed, kProbeNone, nullptr, 0);
  world->DelayCommand(doomed, kProbeText, nullptr, 0, kScheduleGeneral);
  doomed.onCall = [](Probe& self, const ProbeCall& call) {
    if (call.id == kProbeNone) self.Delete(false);
  };
  const int before = Object::GetLiveObjectCount();
  Tick(0.1);
  EXPECT_EQ(Object::GetLiveObjectCount(), before - 1);
  EXPECT_EQ(world->GetChildCount(), 0);
  Tick(0.1);
}

TEST_F(WorldTest, UpdatesRunOnceEachInRegistrationOrder) {
  Probe& a = AddProbe("a");
  Probe& b = AddProbe("b");
  std::vector<std::string> order;
  a.onUpdate = b.onUpdate = [&order](Probe& self) { order.push_back(self.GetName()); };
  b.EnableUpdate();
  a.EnableUpdate();
  world->AddUpdateObject(b);
  Tick(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
  // Leaving and joining again within one frame keeps the object registered.
  b.DisableUpdate();
  b.EnableUpdate();
  Tick(0.1);
  EXPECT_EQ(b.updates, 2);
}

TEST_F(WorldTest, AStoppedWorldFiresNothingAndSeesThePauseClamped) {
  Probe& probe = AddProbe();
  world->RepeatCommand(probe, kProbeNone, nullptr, 0);
  world->ExecuteCommand(World::kStopWorld, nullptr);
  EXPECT_EQ(probe.events, (std::vector<int>{kEventOnStopWorld})) << "raised while the World is still Active";
  EXPECT_EQ(probe.senders[0], world.get());
  Tick(3);
  EXPECT_EQ(probe.calls.size(), 0u);
  world->ExecuteCommand(World::kStartWorld, nullptr);
  EXPECT_EQ(probe.events.back(), kEventOnStartWorld);
  Tick(0.01);
  EXPECT_EQ(probe.calls.size(), 1u);
  EXPECT_FLOAT_EQ(world->GetFrameTime(), 0.1f);
}

TEST_F(WorldTest, ObjectsOutlivingTheirWorldDropTheirCallsSafely) {
  auto outsider = std::make_unique<Probe>();
  world->DelayCommand(*outsider, kProbeNone, nullptr, 1, kScheduleGeneral);
  world->RepeatCommand(*outsider, kProbeNone, nullptr, 1);
  world.reset();
  EXPECT_EQ(outsider->GetScheduleLinkCount(), 2);
  outsider.reset();
}

TEST_F(WorldTest, AnObjectOutlivingItsWorldSeesNoWorldAndPostsNothing) {
  auto outsider = std::make_unique<Probe>();
  outsider->SetWorld(world.get());
  outsider->SetUseAction(true);
  world.reset();
  EXPECT_EQ(outsider->GetWorld(), nullptr);
  EXPECT_EQ(outsider->GetFrameTime(), 0.0f);
  outsider->EnableUpdate();
  outsider->Start();
  EXPECT_EQ(outsider->GetScheduleLinkCount(), 0);
}

TEST_F(WorldTest, AWorldUnloadedByACallOfItsOwnTickIsNotTouchedAfterwards) {
  auto& scene = static_cast<File&>(*world->AddChild(std::make_unique<File>()));
  auto& level = static_cast<World&>(*scene.AddChild(std::make_unique<World>()));
  level.RepeatCommand(scene, File::kFileUnLoad, nullptr, 0);
  const std::size_t worlds = World::GetWorldList().size();
  level.WorldTick();
  EXPECT_EQ(scene.GetChildCount(), 0);
  EXPECT_EQ(World::GetWorldList().size(), worlds - 1);
}

// The object's own event script unloads the File holding it: the object
// must outlive the rest of the raise, or the broadcast, that ran the script.
TEST_F(WorldTest, AnObjectUnloadedByItsOwnEventScriptOutlivesThePass) {
  for (const bool broadcast : {false, true}) {
    auto& scene = static_cast<File&>(*world->AddChild(std::make_unique<File>()));
    Probe& inside = AddProbe(scene, "inside");
    AddProbe(inside, "child");
    inside.SetUseScript(true);
    inside.GetScripts()->push_back({"OnStartWorld", "parent.FileUnLoad();", kEventOnStartWorld, 0});
    ArgumentBlock raise;
    raise.Push<std::int32_t>(kEventOnStartWorld).PushPointer(nullptr);
    if (broadcast) BroadcastCommand(inside, kCommandRaiseEvent, raise.Data());
    else inside.ExecuteCommand(kCommandRaiseEvent, raise.Data());
    EXPECT_EQ(scene.GetChildCount(), 0);
    world->DetachChild(scene);
  }
}

TEST_F(WorldTest, AWorldUnloadedByItsOwnStartOrStopEventFinishesTheCommand) {
  for (const std::uint32_t command : {World::kStartWorld, World::kStopWorld}) {
    auto& scene = static_cast<File&>(*world->AddChild(std::make_unique<File>()));
    auto& level = static_cast<World&>(*scene.AddChild(std::make_unique<World>()));
    level.SetUseScript(true);
    level.GetScripts()->push_back({"OnStartWorld", "parent.FileUnLoad();", kEventOnStartWorld, 0});
    level.GetScripts()->push_back({"OnStopWorld", "parent.FileUnLoad();", kEventOnStopWorld, 0});
    level.ExecuteCommand(command, nullptr);
    EXPECT_EQ(scene.GetChildCount(), 0);
    world->DetachChild(scene);
  }
}

// Many calls on one object, fired and cancelled in another order than they
// were posted in: each call not cancelled fires once at its time, none that
// is cancelled fires, and the object's links are all handed back and reused.
TEST_F(WorldTest, ManyCallsOnOneObjectFireOnceEachAndCancelledOnesNever) {
  Probe& probe = AddProbe();
  constexpr int kCalls = 600;
  auto post = [&](int i) {
    float value = static_cast<float>(i);
    const int group = i % 2 == 0 ? kScheduleGeneral : kScheduleAction;
    world->DelayCommand(probe, kProbeFloat, &value, 0.05f * static_cast<float>(i % 3), group);
  };
  for (int i = 0; i < kCalls; ++i) post(i);
  Tick(0.04);  // the calls of no delay
  World::CancelCommands(probe, -1, kScheduleAction);
  Tick(0.04);
  Tick(0.04);
  std::vector<float> fired;
  std::vector<float> expected;
  for (const ProbeCall& call : probe.calls) fired.push_back(call.value);
  for (int i = 0; i < kCalls; ++i) {
    if (i % 3 == 0 || i % 2 == 0) expected.push_back(static_cast<float>(i));
  }
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 0);
  probe.calls.clear();
  for (int i = 0; i < kCalls; i += 3) post(i);
  Tick(0.04);
  EXPECT_EQ(probe.calls.size(), static_cast<std::size_t>(kCalls / 3));
}

// A lerp run again and again, each cancelling the last, beside calls of
// another command: the cancelled links go back at once and the next lerp
// takes the same one (the object keeps 101 links, no spares), the other
// command's calls are untouched, and the tick fires the last lerp and every
// other call. The budget holds the link pool's slabs whole, and the
// object's list of its links (room for 128).
TEST_F(WorldTest, ACancelledLinkGoesBackAtOnceForTheNextCall) {
  Probe& probe = AddProbe();
  const std::size_t charged = GetMemoryBudget().Used();
  const std::size_t held = ScheduleLinkPool::HeldBytes();
  ScheduleLink* lerp = nullptr;
  for (int i = 0; i < 100; ++i) {
    world->DelayCommand(probe, kProbeNone, nullptr, 0, kScheduleGeneral);
    World::CancelCommands(probe, kProbeFloat, kScheduleGeneral);
    world->InterpolateCommand(probe, kProbeFloat, nullptr, 0, 0, static_cast<float>(i), kScheduleGeneral);
    ScheduleLink* taken = probe.FirstLiveCall(kProbeFloat);
    if (i > 0) {
      EXPECT_EQ(taken, lerp) << i;
    }
    lerp = taken;
  }
  EXPECT_EQ(probe.GetLiveScheduleLinkCount(), 101);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 101);
  EXPECT_EQ(GetMemoryBudget().Used() - charged,
            ScheduleLinkPool::HeldBytes() - held + 128 * sizeof(ScheduleLinkPtr));
  Tick(0.01);
  EXPECT_EQ(probe.CountCalls(kProbeNone), 100);
  ASSERT_EQ(probe.CountCalls(kProbeFloat), 1);
  EXPECT_EQ(probe.calls.back().value, 99.0f);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 0);
}

// Past the most calls a World holds (lowered here), posts are refused and
// said once in one line; what was posted fires, and once calls are done the
// World takes new ones.
TEST_F(WorldTest, PostsPastThePendingBoundAreRefusedInOneLine) {
  Probe& probe = AddProbe();
  const std::int64_t most = CommandScheduler::SetMaxPendingCalls(4);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) world->DelayCommand(probe, kProbeNone, nullptr, 0, kScheduleGeneral);
  world->RepeatCommand(probe, kProbeFloat, nullptr, 0);
  world->InterpolateCommand(probe, kProbeFloat, nullptr, 1, 0, 1, kScheduleGeneral);
  world->RepeatCommand(probe, kProbeText, nullptr, 0.5f);
  world->DelayCommand(probe, kProbeText, nullptr, 0, kScheduleGeneral);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "World \"\": holds 4 pending calls, the most a World holds: further calls are refused until "
                  "some are done\n");
  EXPECT_EQ(probe.GetScheduleLinkCount(), 4);
  Tick(0.1);
  EXPECT_EQ(probe.CountCalls(kProbeNone), 3);
  EXPECT_EQ(probe.CountCalls(kProbeFloat), 1);
  world->DelayCommand(probe, kProbeText, nullptr, 0, kScheduleGeneral);
  Tick(0.1);
  EXPECT_EQ(probe.CountCalls(kProbeText), 1);
  CommandScheduler::SetMaxPendingCalls(most);
}

// A script posting its own event twice for the next frame doubles its calls
// every frame. The whole chain is dropped, and said once, after the frame in
// which it doubled the third time running to 8,192 calls, or before that in
// the frame whose calls spend the work bound (lowered here to 5,000, with
// no share for the tree's objects: 32 units a call, for the call, its
// script, two statements and the two calls they post, 8 each, one of them
// taking a new link, 8 more and 4 for its 128 bytes, and now and then the
// growth of the object's list of links). The World's
// other calls fire, and nothing of the chain is left.
TEST_F(WorldTest, CallsThatMultiplyFromFrameToFrameAreStopped) {
  struct Case {
    long long workBound;
    std::vector<long> runs;  // OnStartGame runs, frame by frame
    const char* said;
  };
  std::vector<long> doubling;
  for (long runs = 1; runs <= kMultiplyingCalls; runs *= 2) doubling.push_back(runs);
  doubling.insert(doubling.end(), {0, 0});
  const Case cases[] = {
      {5'000, {1, 2, 4, 8, 16, 32, 64, 128, 155, 0, 0},
       "World \"\": the calls of one frame reached the work bound of one outermost script"},
      {kMaxScriptWork, doubling, "World \"\": calls that post more of themselves doubled from frame to frame, to 8192"},
  };
  for (const Case& c : cases) {
    Probe& echo = AddProbe("Echo");
    Probe& bystander = AddProbe("Bystander");
    echo.SetUseScript(true);
    echo.GetScripts()->push_back(
        {"OnStartGame", "this.TimerCommand(StartGame,0); this.TimerCommand(StartGame,0);", kEventOnStartGame, 0});
    const long long bound = SetScriptWorkBound(c.workBound);
    world->DelayCommand(echo, kCommandStartGame, nullptr, 0, kScheduleGeneral);
    ::testing::internal::CaptureStderr();
    std::vector<long> runs;
    for (std::size_t frame = 0; frame < c.runs.size(); ++frame) {
      if (frame + 3 == c.runs.size()) world->DelayCommand(bystander, kProbeNone, nullptr, 0, kScheduleGeneral);
      const auto before = std::count(echo.events.begin(), echo.events.end(), kEventOnStartGame);
      Tick(0.01);
      runs.push_back(std::count(echo.events.begin(), echo.events.end(), kEventOnStartGame) - before);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    SetScriptWorkBound(bound);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(echo.GetScheduleLinkCount(), 0);
    EXPECT_EQ(bystander.CountCalls(kProbeNone), 1) << "a call due in the stopping frame fires then or next";
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find(c.said), said.rfind(c.said)) << said;
    echo.Delete(false);
    bystander.Delete(false);
  }
}

// However the doubling calls were first posted, the one watch over every
// World stops them after the frame in which they reach 8,192 (three
// doublings running): an event's script posting its own event twice, whose
// two posts are of one lineage, and two Worlds posting to each other, each
// post from the other World going on its lineage. Nothing of them is left.
TEST_F(WorldTest, CallsThatMultiplyAreStoppedHoweverTheyWereFirstPosted) {
  World& second = static_cast<World&>(*world->AddChild(std::make_unique<World>()));
  second.SetName("Second");
  second.SetActive(true);
  Probe& echo = AddProbe("Echo");
  Probe& far = AddProbe(second, "Far");
  const std::string twice = "TimerCommand(StartGame,0); ";
  struct Case {
    const char* name;
    std::string echoScript;
    std::string farScript;
    bool fromEvent;  // else a call posted by code starts it
  };
  const Case cases[] = {
      {"an event's script", "this." + twice + "this." + twice, "", true},
      {"two Worlds", "/Second/Far." + twice + "/Second/Far." + twice, "/Echo." + twice + "/Echo." + twice, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->SetName(c.name);  // a line of its own for each case
    for (Probe* probe : {&echo, &far}) {
      probe->SetUseScript(false);
      probe->events.clear();
    }
    echo.SetUseScript(true);
    echo.GetScripts()->push_back({"OnStartGame", c.echoScript, kEventOnStartGame, 0});
    if (!c.farScript.empty()) {
      far.SetUseScript(true);
      far.GetScripts()->push_back({"OnStartGame", c.farScript, kEventOnStartGame, 0});
    }
    if (c.fromEvent) {
      echo.FireEvent(kEventOnStartGame, nullptr);
    } else {
      world->DelayCommand(echo, kCommandStartGame, nullptr, 0, kScheduleGeneral);
    }
    ::testing::internal::CaptureStderr();
    std::size_t most = 0;
    for (int frame = 0; frame < 20; ++frame) {
      const std::size_t before = echo.events.size() + far.events.size();
      Tick(0.01);
      second.WorldTick();
      most = std::max(most, echo.events.size() + far.events.size() - before);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(most, static_cast<std::size_t>(kMultiplyingCalls));
    EXPECT_LT(most, static_cast<std::size_t>(4 * kMultiplyingCalls));
    EXPECT_EQ(echo.GetScheduleLinkCount() + far.GetScheduleLinkCount(), 0);
    EXPECT_NE(said.find("calls that post more of themselves doubled from frame to frame"), std::string::npos) << said;
  }
}

// Calls whose commands take processor time the work bound does not see
// (0.6 s each): the tick stops at the watch, the call that met it dropping
// its lineage (its own alone here), and the calls still due fire in the
// next tick.
TEST_F(WorldTest, ATickStopsAtTheProcessorTimeWatch) {
  ProcessorClock clock{0};
  SetThreadProcessorClock(&clock);
  Probe& slow = AddProbe();
  slow.onCall = [&clock](Probe&, const ProbeCall&) { clock += 600'000'000; };
  for (int i = 0; i < 100; ++i) world->DelayCommand(slow, kProbeNone, nullptr, 0, kScheduleGeneral);
  ::testing::internal::CaptureStderr();
  Tick(0.01);
  const int first = slow.CountCalls(kProbeNone);
  Tick(0.01);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetThreadProcessorClock(nullptr);
  EXPECT_EQ(first, 50);
  EXPECT_EQ(slow.CountCalls(kProbeNone), 100);
  EXPECT_EQ(said, "World \"\": the calls of one frame used 30 s of processor time: the calls that led to it, and all "
                  "they posted, are dropped; the other calls still due wait for the next frame\n");
}

TEST_F(WorldTest, WorldsJoinTheWorldListInCreationOrder) {
  const auto& worlds = World::GetWorldList();
  ASSERT_FALSE(worlds.empty());
  EXPECT_EQ(worlds.back(), world.get());
  {
    World second;
    EXPECT_EQ(worlds.back(), &second);
  }
  EXPECT_EQ(worlds.back(), world.get());
}

}  // namespace
}  // namespace tge::test
