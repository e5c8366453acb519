// SkinMesh with a fixed frame time on the recording device: the pose from
// sampled keys, cross-fade weights, the wrap, next animations, alternatives,
// root motion, Bone overrides, entry deletion, bones and the file record.
#include "objects/scene/animation/SkinMesh.h"

#include <cmath>
#include <map>

#include "core/math/Random.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/scene/animation/Bone.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/SkinMeshResource.h"
#include "tests/objects/scene/animation/MotionFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// With the one-second animations below, each step covers a tenth of the keys: an arm running from
// 0 to 10 is at x = 1 after one Frame.
constexpr float kSkinStep = 0.1f;
// The Arm's id is shared by the skeleton bone and the animation track, and GetBoneObject(5)
// returns the Arm Bone.
constexpr int kArmId = 5;

// Records the entry indices each animation-started command brings.
class Listener : public Object {
 public:
  int ExecuteCommand(std::uint32_t id, void* args) override {
    // Only the animation-started command is recorded, and its argument is read as a 32-bit entry
    // index; every command, that one included, still goes on to Object.
    if (id == kCommandSkinMeshAnimationStarted) told.push_back(*static_cast<std::int32_t*>(args));
    return Object::ExecuteCommand(id, args);
  }
  std::vector<std::int32_t> told;
};

class SkinMeshTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    // Every test uses this skeleton: a Root and an Arm resting at x = 1 with id 5.
    AddSkinMesh("FigureSkin", {{"Root"}, {"Arm", {1, 0, 0}, {1, 1, 1}, {}, {}, kArmId}});
  }

  // An animation of two tracks (root, arm) whose arm runs from armFrom at
  // 0 to armTo at length and whose root moves rootZ forward over it.
  void AddAnimation(const std::string& name, float length, Vector3 armFrom, Vector3 armTo, float rootZ = 0) {
    std::vector<AnimationTrack> tracks(2);
    tracks[0].name = "Root";
    tracks[0].boneId = 0;
    // The root holds y = 1 throughout while its z runs from 0 to rootZ, and that forward part is
    // what the skin hands out as root motion.
    tracks[0].positionKeys = {{0, {0, 1, 0}}, {length, {0, 1, rootZ}}};
    tracks[1].name = "Arm";
    tracks[1].boneId = kArmId;
    tracks[1].positionKeys = {{0, armFrom}, {length, armTo}};
    // The keys go to a file in the data folder, and the resource is registered under the name that
    // SetSkinMeshAnimation and kAddSkinMeshAnimation look up.
    folder.Write("Data/" + name + ".kfa", EncodeAnimationFile(tracks));
    auto animation = std::make_unique<AnimationResource>();
    animation->SetName(name);
    animation->SetFileName(name + ".kfa");
    animation->length = length;
    Resources().RegisterResource(std::move(animation));
  }

  SkinMesh& NewSkin(std::initializer_list<const char*> animations, bool withArm = true) {
    SkinMesh& skin = Add<SkinMesh>(kClassSkinMesh, "Skin");
    // The Bone is added before the skin resource is set so the skin maps it by name; with withArm
    // false, arm keeps whatever it held before.
    if (withArm) arm = &Add<Bone>(skin, kClassBone, "Arm");
    std::string name = "FigureSkin";
    skin.ExecuteCommand(SkinMesh::kSetSkinMesh, &name);
    for (const char* a : animations) {
      std::string n = a;
      skin.ExecuteCommand(SkinMesh::kAddSkinMeshAnimation, &n);
    }
    std::int32_t on = 1;
    // The animate flag is sent as a 32-bit value before Precalculate.
    skin.ExecuteCommand(SkinMesh::kSetSkinMeshAnimate, &on);
    skin.Precalculate();
    return skin;
  }

  // Selecting an entry also plays it, and an index outside the list plays nothing.
  void Select(SkinMesh& skin, std::int32_t index) { Send(skin, SkinMesh::kSetSkinMeshAnimationList, index); }
  // One frame step of the World, in which a started skin animates.
  void Tick(float dt = kSkinStep) {
    Now() += dt;
    engine->GetEngineWorld().WorldTick();
  }
  // A step in which a character advances the skin and a view draws it.
  void Frame(SkinMesh& skin, float dt = kSkinStep) {
    Tick(dt);
    // The pose advances once per step, so UpdateAnimation and Draw after the tick change nothing
    // more for a started skin; the queue is reset so draw commands do not pile up from frame to
    // frame.
    skin.UpdateAnimation(dt);
    skin.Draw();
    Queue().Reset();
  }

  Bone* arm = nullptr;
};

TEST_F(SkinMeshTest, PoseEqualsTheSampledKeysAndTheRootPlacesTheObject) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {10, 0, 0}, 4);
  SkinMesh& skin = NewSkin({"Idle"});
  ASSERT_EQ(skin.SetSkinMeshAnimation("Idle", 0), 1);
  Frame(skin);
  // Traced: after 0.1 s the arm is at 0 + 10 × 0.1 = 1, and the root's z of 4 × 0.1 = 0.4 becomes
  // root motion while y = 1 stays in the position.
  EXPECT_NEAR(arm->GetPosition().x, 1.0f, 1e-5f);
  EXPECT_EQ(skin.GetPosition().y, 1.0f);
  EXPECT_EQ(skin.GetPosition().z, 0.0f);  // the root's forward motion is taken out
  EXPECT_NEAR(skin.GetRootMotion().z, 0.4f, 1e-5f);
  EXPECT_EQ(skin.GetRecordedRootHeight(), 1.0f);
  Frame(skin);
  EXPECT_NEAR(arm->GetPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(skin.GetRootMotion().z, 0.4f, 1e-5f);  // this frame's share only
  // The arm's matrix carries the arm's place into the skin's own space.
  EXPECT_NEAR(skin.GetBoneMatrices()[1].m[12], 2.0f, 1e-5f);
  EXPECT_GT(skin.GetBoundingSphere().radius, 0.0f);
  // An unknown name returns 0 and changes nothing.
  EXPECT_EQ(skin.SetSkinMeshAnimation("Missing", 0), 0);
}

// A started skin animates in every tick of its World, drawn or not; a step
// that asks for it again (a character reading the root motion, the draws
// of several views) leaves the pose and the root motion as they are.
TEST_F(SkinMeshTest, ASkinAnimatesOnceEveryFrameStepWhetherDrawnOrNot) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {10, 0, 0}, 4);
  SkinMesh& skin = NewSkin({"Idle"});
  skin.Start();
  ASSERT_EQ(skin.SetSkinMeshAnimation("Idle", 0), 1);
  for (int step = 1; step <= 3; ++step) {
    Tick();
    // Step n leaves the arm at x = n, with 0.4 of root motion each time.
    EXPECT_NEAR(arm->GetPosition().x, step * 1.0f, 1e-4f);
    EXPECT_NEAR(skin.GetRootMotion().z, 0.4f, 1e-5f);
  }
  skin.UpdateAnimation(kSkinStep);
  skin.Draw();
  skin.Draw();
  EXPECT_NEAR(arm->GetPosition().x, 3.0f, 1e-4f);
  EXPECT_NEAR(skin.GetRootMotion().z, 0.4f, 1e-5f);
  Frame(skin);
  EXPECT_NEAR(arm->GetPosition().x, 4.0f, 1e-4f);
}

TEST_F(SkinMeshTest, WithFlag8TheRootPosePlacesTheParent) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {0, 0, 0});
  SkinMesh& skin = NewSkin({"Idle"});
  Object& stand = Add<Object>(kClassObject, "Stand");
  ASSERT_TRUE(stand.AddChild(skin));
  Send(skin, SkinMesh::kSetSkinMeshPoseParent, std::int32_t{1});
  // The skin is placed at 7, 7, 7; after the frame it keeps x = 7 while the root's y of 1 goes to
  // the Stand.
  skin.SetPosition({7, 7, 7}, false);
  skin.SetSkinMeshAnimation("Idle", 0);
  Frame(skin);
  EXPECT_EQ(skin.GetPosition().x, 7.0f);
  EXPECT_EQ(stand.GetPosition().y, 1.0f);
}

TEST_F(SkinMeshTest, FarFromTheCameraAnEntryWithNoAITurningReusesTheLastSkinning) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {0, 0, 0});
  SkinMesh& skin = NewSkin({"Idle"});
  skin.SetFarSkinCache(true);
  Select(skin, 0);
  Send(skin, SkinMesh::kSetSkinMeshAnimationNoAITurning, std::int32_t{1});  // SkinMeshAnimationNoAITurning
  // The camera 30 units back along -z puts the skin far away.
  View().SetCameraLookAt({0, 0, -30}, {0, 0, 0});
  std::vector<RenderCommandKind> kinds;
  for (int frame = 0; frame < 2; ++frame) {
    Tick();
    skin.UpdateAnimation(kSkinStep);
    skin.Draw();
    for (const RenderCommand* c : Queued<RenderCommand>(kListOpaque)) kinds.push_back(c->kind);
    Queue().Reset();
  }
  // The first frame skins the mesh; the second draws the reused result as a plain mesh part.
  EXPECT_EQ(kinds, (std::vector<RenderCommandKind>{RenderCommandKind::kSkinMeshPart, RenderCommandKind::kMeshPart}));
}

TEST_F(SkinMeshTest, SwitchWeightsFollowTheFadeOutElseTheFadeInElseNoBlend) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {0, 0, 0});
  AddAnimation("Walk", 1.0f, {10, 0, 0}, {10, 0, 0});
  struct Case {
    const char* what;
    float fadeOut, fadeIn;
    bool blends;
    float weightAfterOneStep;
  };
  const Case cases[] = {
      {"fade-out", 0.5f, 0.25f, true, 0.8f},
      {"fade-in only", 0, 0.25f, true, 0.6f},
      {"neither", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkinMesh& skin = NewSkin({"Idle", "Walk"});
    Select(skin, 0);
    Send(skin, SkinMesh::kSetSkinMeshAnimationFadeOut, c.fadeOut);
    Select(skin, 1);
    Send(skin, SkinMesh::kSetSkinMeshAnimationFadeIn, c.fadeIn);
    skin.SetSkinMeshAnimation("Idle", 0);
    Frame(skin);
    skin.SetSkinMeshAnimation("Walk", 0);
    const SkinMeshChannelState& fading = skin.GetChannelState(1);
    EXPECT_EQ(fading.animation != nullptr, c.blends);
    Frame(skin);
    if (!c.blends) {
      // With no blend Walk takes over at once and the arm is at its 10.
      EXPECT_NEAR(arm->GetPosition().x, 10.0f, 1e-4f);
      continue;
    }
    EXPECT_NEAR(fading.weight, c.weightAfterOneStep, 1e-5f);
    // The old pose weighs the fading state's weight against the new one.
    EXPECT_NEAR(arm->GetPosition().x, 10.0f * (1 - c.weightAfterOneStep), 1e-4f);
    // After another second the fading state is cleared and only Walk counts.
    for (int i = 0; i < 10; ++i) Frame(skin);
    EXPECT_EQ(skin.GetChannelState(1).animation, nullptr);
    EXPECT_NEAR(arm->GetPosition().x, 10.0f, 1e-4f);
  }
}

TEST_F(SkinMeshTest, NextAnimationStartsAtTheEndAndASwitchThereContinuesTheOldTail) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {1, 0, 0});
  AddAnimation("Walk", 1.0f, {10, 0, 0}, {10, 0, 0});
  SkinMesh& skin = NewSkin({"Idle", "Walk"});
  Select(skin, 0);
  Send(skin, SkinMesh::kSetSkinMeshAnimationFadeOut, 0.3f);
  skin.SetSkinMeshAnimation("Walk", 0);
  skin.SetSkinMeshAnimation("Idle", 0);  // Idle again, now 0.7 s long before its tail
  skin.SetSkinMeshNextAnimation("Walk");
  for (int i = 0; i < 6; ++i) Frame(skin);
  // Walk starts when Idle's time reaches its length less the fade-out, 1.0 − 0.3 = 0.7, which is
  // the seventh frame; the eighth is checked here.
  EXPECT_EQ(skin.GetCurrentAnimationName(), "Idle");  // 0.6 s: before the length less the fade-out
  Frame(skin);
  Frame(skin);
  EXPECT_EQ(skin.GetCurrentAnimationName(), "Walk");
  EXPECT_EQ(skin.GetNextAnimationName(), "");
  const SkinMeshChannelState& tail = skin.GetChannelState(1);
  ASSERT_NE(tail.animation, nullptr);
  // The old entry moves to state 1 and keeps its own clock, so after the eighth frame it is at 0.8
  // of its 1 s length.
  EXPECT_NEAR(tail.time, 0.8f, 1e-4f);  // Idle plays on past 0.7 into its tail
  EXPECT_NEAR(tail.length, 1.0f, 1e-5f);
  EXPECT_NEAR(skin.GetChannelState(0).time, 0.2f, 1e-4f);  // Walk started at the wrap, a frame ago
}

// On a skin playing nothing, a script that queues the next animation and
// then plays the first sees the first to its end and the queued one after
// it; the characters' own queue starts its animation at once there.
TEST_F(SkinMeshTest, AQueuedNextWaitsOnASkinPlayingNothingForTheOnePlayedAfterIt) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {1, 0, 0});
  AddAnimation("Wave", 0.5f, {10, 0, 0}, {10, 0, 0});
  SkinMesh& skin = NewSkin({"Idle", "Wave"});
  // The script queues Idle first and then plays Wave on a skin that was playing nothing.
  RunScriptText(skin, "this.SetSkinMeshNextAnimation(Idle); this.SetSkinMeshAnimation(Wave);", nullptr);
  EXPECT_EQ(skin.GetCurrentAnimationName(), "Wave");
  // Wave is 0.5 s long, so four frames (0.4 s) are still inside it and six have passed its end.
  for (int i = 0; i < 4; ++i) Frame(skin);
  EXPECT_EQ(skin.GetCurrentAnimationName(), "Wave") << "Wave plays to its end";
  Frame(skin);
  Frame(skin);
  EXPECT_EQ(skin.GetCurrentAnimationName(), "Idle") << "and Idle follows";

  // This skin has no arm Bone; QueueOrStartAnimation starts the animation at once when nothing
  // plays and only queues once something does.
  SkinMesh& character = NewSkin({"Idle", "Wave"}, false);
  character.QueueOrStartAnimation("Wave");
  EXPECT_EQ(character.GetCurrentAnimationName(), "Wave");
  EXPECT_EQ(character.GetNextAnimationName(), "");
  character.QueueOrStartAnimation("Idle");
  EXPECT_EQ(character.GetCurrentAnimationName(), "Wave") << "once playing, it only queues";
  EXPECT_EQ(character.GetNextAnimationName(), "Idle");
}

TEST_F(SkinMeshTest, SeededRandomSpreadsStartsOverAnEntryAndItsAlternatives) {
  for (const char* name : {"Idle", "Idle_01", "Idle_02"}) AddAnimation(name, 1.0f, {0, 0, 0}, {0, 0, 0});
  AddAnimation("Walk", 1.0f, {0, 0, 0}, {0, 0, 0});
  SkinMesh& skin = NewSkin({"Idle", "Idle_01", "Idle_02", "Walk"});
  // A fixed seed keeps the 300 picks the same on every run.
  SeedRand(7);
  std::map<int, int> picks;
  for (int i = 0; i < 300; ++i) {
    // Playing Walk between picks makes each Idle request a fresh start, since asking for the
    // animation already playing does not restart it.
    skin.SetSkinMeshAnimation("Walk", 0);
    skin.SetSkinMeshAnimation("Idle", 0);
    ++picks[skin.GetCurrentEntryIndex()];
  }
  ASSERT_EQ(picks.size(), 3u);
  // The three picks are entries 0–2 (Idle, Idle_01, Idle_02), each expected near a third of the
  // 300.
  for (int entry = 0; entry < 3; ++entry) EXPECT_NEAR(picks[entry], 100, 25) << entry;
  // Entry 2 (Idle_02) reports Idle as its name, and Walk reports its own.
  EXPECT_EQ(skin.GetAlternativeAnimationName(2), "Idle");
  EXPECT_EQ(skin.GetAlternativeAnimationName(3), "Walk");
}

TEST_F(SkinMeshTest, TheEndOfAnEntryOutsideAGroupTellsTheListenerAndLoops) {
  AddAnimation("Wave", 0.25f, {0, 0, 0}, {1, 0, 0});
  SkinMesh& skin = NewSkin({"Wave"});
  auto& listener = static_cast<Listener&>(*engine->AddChild(std::make_unique<Listener>()));
  skin.SetAnimationListener(&listener);
  Select(skin, 5);  // outside the list: nothing plays
  EXPECT_EQ(skin.GetChannelState(0).animation, nullptr);
  skin.SetSkinMeshAnimation("Wave", 0);
  EXPECT_EQ(listener.told, (std::vector<std::int32_t>{0}));
  // The name matches without regard to case.
  skin.SetSkinMeshAnimation("wave", 0);  // already playing: told again, not restarted
  EXPECT_EQ(listener.told.size(), 2u);
  for (int i = 0; i < 3; ++i) Frame(skin);
  // Three frames are 0.3 s, past the 0.25 s end, so the wrap tells the listener a third time and
  // leaves the time at 0.3 − 0.25 = 0.05.
  EXPECT_EQ(listener.told.size(), 3u);
  EXPECT_NEAR(skin.GetChannelState(0).time, 0.05f, 1e-4f);
}

TEST_F(SkinMeshTest, DeletingAnEntryIdlesItsStatesAndRenumbersTheRest) {
  AddAnimation("Idle", 1.0f, {0, 0, 0}, {0, 0, 0});
  AddAnimation("Walk", 1.0f, {0, 0, 0}, {0, 0, 0});
  SkinMesh& skin = NewSkin({"Idle", "Walk"});
  Select(skin, 0);  // selects Idle and plays it
  skin.SetSkinMeshAnimation("Walk", 0);  // Idle fades out in state 1
  // The selected entry, Idle at index 0, is deleted; its fading state is emptied and Walk moves
  // from index 1 to 0.
  skin.ExecuteCommand(SkinMesh::kDeleteSkinMeshAnimation, nullptr);
  EXPECT_EQ(skin.GetChannelState(1).animation, nullptr);
  EXPECT_EQ(skin.GetChannelState(0).entry, 0);
  EXPECT_EQ(skin.GetCurrentEntryIndex(), 0);
  Frame(skin);
  // Asking for channel 3 makes the state count 8.
  EXPECT_EQ(skin.SetSkinMeshAnimation("Walk", 3), 1);  // channel 3 grows the states
  EXPECT_EQ(skin.GetChannelStateCount(), 8u);
}

TEST_F(SkinMeshTest, BoneOverridesCombineWithTheAnimatedPose) {
  AddAnimation("Idle", 1.0f, {2, 0, 0}, {2, 0, 0});
  Quaternion quarter;
  // A quarter turn about y has a quaternion y of sin(π/4), and half of it has sin(π/8).
  QuaternionFromAxisAngle(quarter, {0, 1, 0}, 3.14159265f / 2);
  struct Case {
    const char* what;
    std::int32_t rotationType, positionType;
    float blend;
    float x;        // the arm's x
    float rotationY;  // the arm's rotation y
  };
  const Case cases[] = {
      {"none", 0, 0, 0.5f, 2, 0},
      {"added", 1, 1, 0.5f, 6, quarter.y},
      {"after", 2, 1, 0.5f, 6, quarter.y},
      {"blended", 3, 3, 0.5f, 3, std::sin(3.14159265f / 8)},
      {"blend 0 keeps the animation", 3, 3, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkinMesh& skin = NewSkin({"Idle"});
    Send(*arm, Bone::kSetBoneRotationType, c.rotationType);
    Send(*arm, Bone::kSetBoneRotation, quarter);
    Send(*arm, Bone::kSetBoneRotationBlend, c.blend);
    Send(*arm, Bone::kSetBonePositionType, c.positionType);
    Send(*arm, Bone::kSetBonePosition, Vector3{4, 0, 0});
    Send(*arm, Bone::kSetBonePositionBlend, c.blend);
    skin.SetSkinMeshAnimation("Idle", 0);
    Frame(skin);
    EXPECT_NEAR(arm->GetPosition().x, c.x, 1e-4f);
    EXPECT_NEAR(arm->GetRotation().y, c.rotationY, 1e-4f);
  }
}

TEST_F(SkinMeshTest, BonesMapByNameAndAMissingBoneKeepsTheBindPose) {
  AddAnimation("Idle", 1.0f, {2, 0, 0}, {2, 0, 0});
  SkinMesh& bare = NewSkin({"Idle"}, false);
  bare.SetSkinMeshAnimation("Idle", 0);
  Frame(bare);
  // Without an Arm Bone the arm's matrix holds no offset from its bind pose, even though the track
  // moves the arm to 2.
  EXPECT_EQ(bare.GetBoneMatrices()[1].m[12], 0.0f);
  EXPECT_EQ(bare.GetBoneObject(kArmId), nullptr);

  SkinMesh& skin = NewSkin({"Idle"});
  EXPECT_EQ(skin.GetBoneObject(kArmId), arm);
  EXPECT_EQ(arm->GetBoneIndex(), kArmId);
  // Only mapped Bone children are returned: the root (0), an unused id (6) and a negative id all
  // give null.
  EXPECT_EQ(skin.GetBoneObject(0), nullptr);  // the root
  EXPECT_EQ(skin.GetBoneObject(6), nullptr);
  EXPECT_EQ(skin.GetBoneObject(-1), nullptr);
  EXPECT_EQ(skin.FindNearestBone({0, 0, 0}, false, false), arm);
  EXPECT_EQ(skin.FindNearestBone({0, 0, 0}, false, true), nullptr);
  std::int32_t on = 1;
  skin.ExecuteCommand(SkinMesh::kSetExposeBones, &on);
  // Exposing bones renames the skin after the root and puts the arm back at its rest x of 1.
  EXPECT_EQ(skin.GetName(), "Root");
  EXPECT_EQ(arm->GetPosition().x, 1.0f);  // the rest pose
  std::int32_t off = 0;
  skin.ExecuteCommand(SkinMesh::kSetExposeBones, &off);
  EXPECT_EQ(skin.GetBoneObject(kArmId), nullptr);
}

TEST_F(SkinMeshTest, RecordSavesLoadsAndSavesTheSameBytes) {
  AddAnimation("Idle", 1.0f, {2, 0, 0}, {2, 0, 0});
  // The Walk entry is listed although no Walk resource is registered; the record keeps it anyway.
  SkinMesh& skin = NewSkin({"Idle", "Walk"});
  Select(skin, 1);
  Send(skin, SkinMesh::kSetSkinMeshAnimationFadeOut, 0.75f);
  std::unique_ptr<SkinMesh> loaded = RoundTrip(skin);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetAnimationCount(), 2);
  EXPECT_EQ(loaded->GetAnimationEntry(1)->fadeOut, 0.75f);
  EXPECT_EQ(Save(*loaded), Save(skin));
  // A record read as version 28 leaves fadeOut at its default of 0.
  std::unique_ptr<SkinMesh> old = RoundTrip(skin, 28);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetAnimationEntry(1)->fadeOut, 0.0f);
}

TEST_F(SkinMeshTest, ACopyKeepsItsEntriesAndResourcesButNotTheSkeletonOrListener) {
  AddAnimation("Idle", 1.0f, {2, 0, 0}, {2, 0, 0});
  SkinMesh& skin = NewSkin({"Idle"});
  skin.SetSkinMeshAnimation("Idle", 0);
  Frame(skin);
  Resource* idle = skin.GetAnimationEntry(0)->animation.Get();
  const int held = idle->GetReferenceCount();
  {
    // The copy is made from the skin with no parent, and it lives only inside this block.
    std::unique_ptr<Object> object = CreateObject(kClassSkinMesh, &skin, nullptr);
    auto& copy = static_cast<SkinMesh&>(*object);
    EXPECT_EQ(copy.GetSkinMeshResource(), skin.GetSkinMeshResource());
    EXPECT_EQ(copy.GetAnimationCount(), 1);
    EXPECT_EQ(copy.GetChannelState(0).animation, nullptr);
    EXPECT_EQ(copy.GetBoneObject(kArmId), nullptr);  // its own children: none
    // The copy holds its own reference to the animation resource, one more while it lives, which
    // it gives back when it is destroyed at the end of the block.
    EXPECT_EQ(idle->GetReferenceCount(), held + 1);
  }
  EXPECT_EQ(idle->GetReferenceCount(), held);
}

TEST_F(SkinMeshTest, BoneRecordSavesLoadsAndSavesTheSameBytesAndOldVersionsKeepDefaults) {
  NewSkin({});
  Send(*arm, Bone::kSetBoneEnableJoint, std::int32_t{1});            // BoneEnableJoint
  Send(*arm, Bone::kSetBoneJointType, std::uint32_t{1});           // BoneJointType
  Send(*arm, Bone::kSetBoneJointLoStop, Vector3{-1, -2, 0});         // BoneJointLoStop
  Send(*arm, Bone::kSetBoneDamageMul, 3.0f);                       // BoneDamageMul
  std::unique_ptr<Bone> loaded = RoundTrip(*arm);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetJointType(), kBoneJointUniversal);
  EXPECT_EQ(loaded->GetDamageMul(), 3.0f);
  EXPECT_EQ(Save(*loaded), Save(*arm));
  // Read as version 17, the record keeps the joint type but leaves the low stop's y at 0 and the
  // damage multiplier at 1.
  std::unique_ptr<Bone> old = RoundTrip(*arm, 17);
  ASSERT_NE(old, nullptr);
  Vector3 low{9, 9, 9};
  old->ExecuteCommand(Bone::kGetBoneJointLoStop, &low);
  EXPECT_EQ(low.y, 0.0f);
  EXPECT_EQ(old->GetDamageMul(), 1.0f);
  EXPECT_EQ(old->GetJointType(), kBoneJointUniversal);
}

}  // namespace
}  // namespace tge::test
