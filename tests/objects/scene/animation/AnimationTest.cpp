// Animation: the six play styles with their times and events, the queue,
// alternatives picked at random, names with a prefix, pausing, deleting
// entries (also from an end event's script), the targets it poses and
// makes, copies and the file record.
#include <algorithm>
#include <set>

#include "core/registry/BaseCommandIds.h"
#include "core/math/Random.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/animation/Animation.h"
#include "tests/objects/scene/animation/MotionFixture.h"
#include "objects/scene/Camera.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// AnimationEvents keeps every id from kQueueEmpty through kReverse, so these four are taken as one
// range with no other event id between them.
constexpr int kQueueEmpty = Animation::kOnAnimationQueueEmpty, kEnd = Animation::kOnAnimationEnd,
              kLoop = Animation::kOnAnimationLoop, kReverse = Animation::kOnAnimationReverse;
// Frames of a sixteenth of a second on animations a quarter second long:
// four frames from end to end, every sum exact.
constexpr double kAnimationStep = 0.0625;
// 0.25 is four steps of 0.0625, so an entry ends exactly on a frame.
constexpr float kLength = 0.25f;

// Two tracks: "Hip" moves along x four units a second, "Knee" along y.
std::vector<AnimationTrack> Tracks() {
  AnimationTrack hip{"Hip", -1, 0, -1, 0, {{0, {0, 0, 0}}, {1, {4, 0, 0}}}, {}, {{0, {0, 0, 0, 1}}, {1, {0, 1, 0, 0}}}};
  AnimationTrack knee{"Knee", 0, 0, -1, 0, {{0, {0, 0, 0}}, {1, {0, 4, 0}}}, {{0, {2, 2, 2}}}, {}};
  return {hip, knee};
}

class AnimationTest : public MotionFixture {
 protected:
  // Registers only names missing from Resources, so later players reuse them, adds the entries in
  // order, then builds Hip under the player and Knee under Hip; hip and knee always point at the
  // newest player's pair.
  Logged<Animation>& AddPlayer(const std::vector<std::string>& entries) {
    for (const std::string& name : entries) {
      if (Resources().LookupResource(name, kAnimationResource) == nullptr) AddAnimationResource(name, Tracks(), kLength);
    }
    auto& player = AddOwn<Logged<Animation>>(*engine, "Player");
    for (const std::string& name : entries) player.AddAnimation(name);
    hip = &Add<Object>(player, kClassObject, "Hip");
    knee = &Add<Object>(*hip, kClassObject, "Knee");
    return player;
  }
  // Picks the entry that later per-entry sends and commands act on.
  void Select(Animation& player, int index) { Send(player, Animation::kSetAnimationList, index); }
  void Frames(Animation& player, int count) { MotionFixture::Frames(player, count, kAnimationStep); }

  // The animation events raised, in order.
  static std::vector<int> AnimationEvents(const Logged<Animation>& player) {
    std::vector<int> out;
    std::copy_if(player.events.begin(), player.events.end(), std::back_inserter(out),
                 [](int id) { return id >= kQueueEmpty && id <= kReverse; });
    return out;
  }

  Object* hip = nullptr;
  Object* knee = nullptr;
};

TEST_F(AnimationTest, StylesGiveTheirTimesAndEvents) {
  const struct {
    std::uint32_t style;
    float time;
    bool playing;
    std::vector<int> events;
  } cases[] = {
      {kStyleOnce, kLength, false, {kEnd}},
      {kStyleOnceBackwards, 0, false, {kEnd}},
      {kStylePingPong, 0, false, {kReverse, kEnd}},
      {kStyleLoop, 0.125f, true, {kLoop, kLoop}},
      {kStyleLoopBackwards, kLength, true, {kLoop, kLoop}},
      {kStylePingPongLoop, 0.0625f, true, {kReverse, kLoop}},
  };
  for (const auto& c : cases) {
    Logged<Animation>& player = AddPlayer({"Walk"});
    Select(player, 0);
    Send(player, Animation::kSetAnimationStyle, c.style);
    player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
    Frames(player, 10);
    EXPECT_NEAR(player.GetTime(), c.time, 1e-6f) << c.style;
    EXPECT_EQ(player.IsPlaying(), c.playing) << c.style;
    EXPECT_EQ(AnimationEvents(player), c.events) << c.style;
    // The targets take the sampled keys.
    Resource* walk = Resources().LookupResource("Walk", kAnimationResource);
    Vector3 position, scale;
    Quaternion rotation;
    SampleAnimationPosition(walk, 0, player.GetTime(), &position, nullptr);
    SampleAnimationRotation(walk, 0, player.GetTime(), &rotation, nullptr);
    SampleAnimationScale(walk, 1, player.GetTime(), &scale, nullptr);
    EXPECT_FLOAT_EQ(hip->GetPosition().x, position.x) << c.style;
    EXPECT_FLOAT_EQ(hip->GetRotation().y, rotation.y) << c.style;
    // Knee's only scale key is 2, so its scale is 2 at any time.
    EXPECT_FLOAT_EQ(knee->GetScale().x, 2.0f) << c.style;
    // Each case deletes its player, so the next case starts with a fresh player and fresh targets.
    player.Delete(false);
  }
}

TEST_F(AnimationTest, QueuedEntriesStartTheFrameTheLastEnds) {
  Logged<Animation>& player = AddPlayer({"Walk", "Run", "Jump"});
  // Run pushed to the back and Jump to the front give indices [2, 1]; the unknown name adds
  // nothing.
  Send(player, Animation::kAnimationQueuePushBack, "Run");
  Send(player, Animation::kAnimationQueuePushFront, "Jump");
  Send(player, Animation::kAnimationQueuePushBack, "Missing");
  EXPECT_EQ(player.GetQueue(), (std::deque<int>{2, 1}));
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  // Four steps end Walk, and Jump starts on that same frame at time 0.
  Frames(player, 4);
  EXPECT_EQ(player.GetPlayingEntry(), 2);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.GetTime(), 0.0f);
  Frames(player, 4);
  EXPECT_EQ(player.GetPlayingEntry(), 1);
  // Jump's end starts Run and empties the queue, which raises QueueEmpty after the two End events.
  EXPECT_EQ(AnimationEvents(player), (std::vector<int>{kEnd, kEnd, kQueueEmpty}));
  Frames(player, 8);
  EXPECT_EQ(AnimationEvents(player), (std::vector<int>{kEnd, kEnd, kQueueEmpty, kEnd}));
  // ForceNext plays the front at once; the queue it empties says so once.
  Send(player, Animation::kAnimationQueuePushBack, "Walk");
  // ForceNext starts Walk at once and empties the queue, raising QueueEmpty a second time; the
  // next ForceNext finds nothing and raises no third.
  player.ExecuteCommand(Animation::kAnimationQueueForceNext, nullptr);
  EXPECT_EQ(player.GetPlayingEntry(), 0);
  player.ExecuteCommand(Animation::kAnimationQueueForceNext, nullptr);
  EXPECT_EQ(player.Count(kQueueEmpty), 2);
}

TEST_F(AnimationTest, RandomQueuePushesNeedEntries) {
  // Random pushes on a player with no entries leave its queue empty; with two entries, one index
  // below 2 is pushed.
  Logged<Animation>& empty = AddPlayer({});
  empty.ExecuteCommand(Animation::kAnimationQueuePushRandomBack, nullptr);
  empty.ExecuteCommand(Animation::kAnimationQueuePushRandomFront, nullptr);
  EXPECT_TRUE(empty.GetQueue().empty());
  Logged<Animation>& player = AddPlayer({"Walk", "Run"});
  player.ExecuteCommand(Animation::kAnimationQueuePushRandomBack, nullptr);
  ASSERT_EQ(player.GetQueue().size(), 1u);
  EXPECT_LT(player.GetQueue()[0], 2);
}

TEST_F(AnimationTest, SeededStartsReachEveryAlternative) {
  Logged<Animation>& player = AddPlayer({"Idle", "Idle_01", "Idle_02", "Idle_04"});
  // Precalculate lists only Idle_01 and Idle_02 as Idle's alternatives, leaving out Idle_04 at
  // index 3.
  player.Precalculate();
  EXPECT_EQ(player.GetEntries()[0].alternatives, (std::vector<int>{1, 2}));
  // The fixed seed makes the 40 plays repeatable, and together they must reach Idle and both of
  // its alternatives.
  SeedRand(7);
  std::set<int> played;
  for (int i = 0; i < 40; ++i) {
    player.PlayIndex(0);
    played.insert(player.GetPlayingEntry());
    Select(player, 0);
  }
  EXPECT_EQ(played, (std::set<int>{0, 1, 2}));
}

// The prefix is measured on the first name and skipped only as far as each
// name goes.
TEST_F(AnimationTest, NamePrefixIsSkippedWhenMatching) {
  // The prefix measured on hero_walk is 5 long. x is shorter, so skipping leaves an empty name,
  // which FindEntry("") matches; a name given with its prefix no longer matches, and the list
  // still returns full names.
  Logged<Animation>& player = AddPlayer({"hero_walk", "x", "hero_run"});
  Send(player, Animation::kSetAnimationHasNamePrefix, 1);
  player.Precalculate();
  EXPECT_EQ(player.GetPrefixLength(), 5u);
  EXPECT_EQ(player.FindEntry("run"), 2);
  EXPECT_EQ(player.FindEntry(""), 1);
  EXPECT_EQ(player.FindEntry("hero_run"), -1);
  player.AnimationPlay("run");
  EXPECT_EQ(player.GetPlayingEntry(), 2);
  std::vector<std::string> names;
  player.ExecuteCommand(Animation::kGetAnimationList, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"hero_walk", "x", "hero_run"}));
}

TEST_F(AnimationTest, PauseAndPauseOnStopResumeWhereTheyWere) {
  Logged<Animation>& player = AddPlayer({"Walk", "Run"});
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  // Two steps reach 0.125; two more while paused leave it there, and one step after resuming gives
  // 0.1875.
  Frames(player, 2);
  player.ExecuteCommand(Animation::kPauseAnimation, nullptr);
  Frames(player, 2);
  EXPECT_FLOAT_EQ(player.GetTime(), 0.125f);
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  Frames(player, 1);
  EXPECT_FLOAT_EQ(player.GetTime(), 0.1875f);
  // Without PauseOnStop a stop restarts; with it, it resumes.
  player.ExecuteCommand(Animation::kStopAnimation, nullptr);
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  EXPECT_EQ(player.GetTime(), 0.0f);
  Frames(player, 1);
  Send(player, Animation::kSetAnimationPauseOnStop, 1);
  // With PauseOnStop set, the generic stop step pauses instead, and the next play resumes at
  // 0.0625.
  player.ExecuteCommand(kCommandActionStopStep, nullptr);
  EXPECT_TRUE(player.IsPaused());
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  EXPECT_FLOAT_EQ(player.GetTime(), 0.0625f);
  EXPECT_FALSE(player.IsPaused());
  // A zero Action value freezes it.
  player.SetUseAction(true);
  // An Action value of 0 lets no time pass over the three frames.
  player.GetAction()->value = 0;
  Frames(player, 3);
  EXPECT_FLOAT_EQ(player.GetTime(), 0.0625f);
  // Reset poses the start and stops.
  player.ExecuteCommand(Animation::kResetAnimation, nullptr);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(hip->GetPosition().x, 0.0f);
}

// However long it stands at the turn (here at speed 0), a ping-pong entry
// reverses once there.
TEST_F(AnimationTest, PingPongStandingAtItsEndReversesOnce) {
  for (const std::uint32_t style : {kStylePingPong, kStylePingPongLoop}) {
    Logged<Animation>& player = AddPlayer({"Walk"});
    Select(player, 0);
    Send(player, Animation::kSetAnimationStyle, style);
    player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
    // Four steps reach the turn and raise Reverse; five more at speed 0 hold it there and must
    // raise no second Reverse.
    Frames(player, 4);
    Send(player, Animation::kSetAnimationSpeed, 0.0f);
    Frames(player, 5);
    EXPECT_EQ(AnimationEvents(player), std::vector<int>{kReverse}) << style;
    player.Delete(false);
  }
}

// A reset straight after a pause starts over rather than resuming.
TEST_F(AnimationTest, ResetAfterPausePosesTheStart) {
  Logged<Animation>& player = AddPlayer({"Walk"});
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  Frames(player, 2);
  player.ExecuteCommand(Animation::kPauseAnimation, nullptr);
  // Hip moves 4 units a second, so 0.125 s puts it at 0.5.
  ASSERT_FLOAT_EQ(hip->GetPosition().x, 0.5f);
  // A reset right after the pause goes to time 0 and poses the start rather than keeping the
  // paused pose.
  player.ExecuteCommand(Animation::kResetAnimation, nullptr);
  EXPECT_EQ(player.GetTime(), 0.0f);
  EXPECT_EQ(hip->GetPosition().x, 0.0f);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationTest, DeletingAnEntryRenumbersTheQueueAndAlternatives) {
  // The entries are A 0, B 1, B_01 2, C 3 and D 4, so the pushes of D, B_01, C and B_01 queue [4,
  // 2, 3, 2].
  Logged<Animation>& player = AddPlayer({"A", "B", "B_01", "C", "D"});
  player.Precalculate();
  for (const char* name : {"D", "B_01", "C", "B_01"}) Send(player, Animation::kAnimationQueuePushBack, name);
  player.AnimationPlay("C");
  Select(player, 2);
  // Deleting B_01 drops its queued copies and shifts higher indices down, so [4, 2, 3, 2] becomes
  // [3, 2]; B loses its alternative, the playing C moves from 3 to 2, and the current index
  // becomes 0.
  player.ExecuteCommand(Animation::kDeleteAnimation, nullptr);
  EXPECT_EQ(player.GetEntries().size(), 4u);
  EXPECT_EQ(player.GetQueue(), (std::deque<int>{3, 2}));
  EXPECT_TRUE(player.GetEntries()[1].alternatives.empty());
  EXPECT_EQ(player.GetPlayingEntry(), 2);
  EXPECT_EQ(player.GetEntries()[2].name, "C");
  EXPECT_EQ(player.GetCurrentIndex(), 0);
  // Deleting the entry played stops it.
  Select(player, 2);
  // Deleting the entry being played leaves nothing playing, and the frames that follow run with no
  // entry.
  player.ExecuteCommand(Animation::kDeleteAnimation, nullptr);
  EXPECT_EQ(player.GetPlayingEntry(), -1);
  Frames(player, 2);
  float speed = 0;
  // For index 9, past the end, the speed multiplier reads as 1.
  Select(player, 9);
  player.ExecuteCommand(Animation::kGetAnimationSpeedMul, &speed);
  EXPECT_EQ(speed, 1.0f);
}

// Run under the sanitizers: a script that deletes the entry played, or the
// Animation itself, from its end event leaves nothing dangling.
TEST_F(AnimationTest, EndEventScriptsMayDeleteTheEntryOrTheObject) {
  Logged<Animation>& player = AddPlayer({"Walk", "Run"});
  Send(player, Animation::kAnimationQueuePushBack, "Run");
  // Each End runs a script that deletes entry 0; within 12 steps both entries are gone, and the
  // queue that held Run is empty.
  AddEventScript(player, "OnAnimationEnd", "this.SetAnimationList(0); this.DeleteAnimation();");
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  Frames(player, 12);
  EXPECT_EQ(player.GetEntries().size(), 0u);
  EXPECT_TRUE(player.GetQueue().empty());

  Logged<Animation>& doomed = AddPlayer({"Walk"});
  AddEventScript(doomed, "OnAnimationEnd", "this.Delete();");
  doomed.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  // watch tracks the object, which must be gone once a full engine frame has run after the
  // deleting event.
  ObjectRef<Object> watch(&doomed);
  Frames(doomed, 4);
  engine->SetRunning(true);
  engine->RunFrame();
  EXPECT_FALSE(watch);
}

TEST_F(AnimationTest, LengthZeroEndsOnce) {
  // An entry of length 0 raises End once over three frames rather than once per frame.
  AddAnimationResource("Blink", Tracks(), 0);
  Logged<Animation>& player = AddPlayer({"Blink"});
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  Frames(player, 3);
  EXPECT_EQ(AnimationEvents(player), (std::vector<int>{kEnd}));
}

TEST_F(AnimationTest, CreateAnimationObjectsMakesMeshesAndCameras) {
  AnimationTrack body{"Body", -1, 0, -1, 0, {}, {}, {}};
  AnimationTrack eye{"Camera01", 0, 0, -1, 0, {}, {}, {}};
  AnimationTrack wheel{"Wheel_01", 0, 0, -1, 0, {}, {}, {}};
  // Three tracks with no keys, Body, Camera01 and Wheel_01, and a cube mesh named Wheel is
  // registered.
  AddAnimationResource("Drive", {body, eye, wheel}, 1);
  AddCubeMesh("Wheel");
  auto& player = AddOwn<Animation>(*engine, "Player");
  player.AddAnimation("Drive");
  player.ExecuteCommand(Animation::kCreateAnimationObjects, nullptr);
  ASSERT_EQ(player.GetTargetCount(), 3u);
  // Body becomes a Mesh under the player whose entry is named Body, and Camera01 becomes a Camera
  // under that mesh.
  Object* made = player.GetTarget(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetClassId(), kClassMesh);
  EXPECT_EQ(made->GetParent(), &player);
  EXPECT_EQ(static_cast<Mesh*>(made)->GetEntries()[0].name, "Body");
  EXPECT_EQ(player.GetTarget(1)->GetClassId(), kClassCamera);
  EXPECT_EQ(player.GetTarget(1)->GetParent(), made);
  // 9 is preset so the check can tell that the read wrote the type, 0.
  std::uint32_t cameraType = 9;
  player.GetTarget(1)->ExecuteCommand(Camera::kGetCameraType, &cameraType);
  EXPECT_EQ(cameraType, 0u);
  // Wheel_01 gives a mesh that uses the registered Wheel and has a transform.
  EXPECT_EQ(static_cast<Mesh*>(player.GetTarget(2))->GetEntries()[0].name, "Wheel");
  EXPECT_NE(player.GetTarget(2)->GetTransform(), nullptr);
  // A second call finds the children it made.
  player.ExecuteCommand(Animation::kCreateAnimationObjects, nullptr);
  EXPECT_EQ(player.GetChildCount(), 1);
}

TEST_F(AnimationTest, CopiesStartStoppedAndRecordsRoundTrip) {
  Logged<Animation>& player = AddPlayer({"Walk", "Run"});
  Select(player, 1);
  Send(player, Animation::kSetAnimationStyle, std::uint32_t{kStylePingPongLoop});
  Send(player, Animation::kSetAnimationPauseOnStop, 1);
  Send(player, Animation::kSetAnimationHasNamePrefix, 1);
  player.ExecuteCommand(Animation::kPlayAnimation, nullptr);
  // Five steps of a ping-pong loop pass the turn at 0.25, so entry 1 is reversed when the record
  // is saved.
  Frames(player, 5);
  // The copy keeps the entries but starts stopped at time 0 with no targets.
  Object* copy = CreateObject(kClassAnimation, &player, *engine, "Copy");
  ASSERT_NE(copy, nullptr);
  auto& copied = static_cast<Animation&>(*copy);
  EXPECT_FALSE(copied.IsPlaying());
  EXPECT_EQ(copied.GetTime(), 0.0f);
  EXPECT_EQ(copied.GetTargetCount(), 0u);
  EXPECT_EQ(copied.GetEntries().size(), 2u);
  // The time is set to 0.5, past the 0.25 length, before the record is taken.
  Send(player, Animation::kSetAnimationTime, 0.5f);

  ExpectStableRecord(player);
  // The loaded entry keeps its style, PauseOnStop and reversed direction.
  std::unique_ptr<Animation> loaded = RoundTrip<Animation>(player);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetEntries().size(), 2u);
  EXPECT_EQ(loaded->GetEntries()[1].name, "Run");
  EXPECT_EQ(loaded->GetEntries()[1].style, kStylePingPongLoop);
  EXPECT_TRUE(loaded->GetEntries()[1].pauseOnStop);
  EXPECT_TRUE(loaded->GetEntries()[1].reversed);
  std::vector<std::uint8_t> bytes = Save(player);
  // Cutting 10 bytes off the end makes the load fail and return nullptr.
  bytes.resize(bytes.size() - 10);
  EXPECT_EQ(Load<Animation>(kClassAnimation, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
