// The demo's riding, loaded from the files the demo writer makes over a
// recording render device (the skins need one to load), with keys and
// mouse buttons reaching player 0's input: neither runs until T; the rider
// walks up to the horse, E mounts it, W carries both forward on the horse's
// root motion, S stops the horse and the right button gets the rider off
// beside it, on its own feet again, ready to mount once more. E mounts
// only within the horse's reach, and says nothing while riding. The horse
// starts with open ground ahead to gallop in. Space jumps the horse only
// from a canter or gallop, and not far, and rears it at a slower pace: both
// plain to see in the horse's own pose.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/ClassIds.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/SkinMesh.h"
#include "tests/app/DemoFixture.h"
#include "tests/platform/window/SdlTestEvents.h"

namespace tge::test {
namespace {

class DemoRidingTest : public DemoTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteDemoFiles(folder.Path("Data"), DemoOptions{}, error)) << error;
    Start(true, true);
    OpenDemo();
    PressStart();
  }
  void Seconds(double seconds) {
    for (long frame = std::lround(seconds * 60); frame > 0; --frame) Frame();
  }
  // Frames until done holds, at most seconds long.
  template <class Done>
  bool WithinSeconds(double seconds, Done done) {
    for (long frame = std::lround(seconds * 60); frame > 0 && !done(); --frame) Frame();
    return done();
  }
  // Holds W for the rider to walk up to the horse, which stands ahead.
  void WalkUpToTheHorse() {
    platform::PushKey(SDL_SCANCODE_W, true);
    Seconds(1.5);
    platform::PushKey(SDL_SCANCODE_W, false);
    Seconds(0.5);
  }
  // E, and the rider sits on the horse, which stands.
  bool Mount(PlayerTP& rider, Horse& horse) {
    TapKey(SDL_SCANCODE_E);
    return WithinSeconds(4, [&] { return rider.GetState() == PlayerTPState::kRiding && horse.GetState() == kHorseIdle; });
  }
  // The highest the object stands during the next frames.
  float HighestOver(Object& object, int frames) {
    float highest = object.GetPositionWS().y;
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      highest = std::max(highest, object.GetPositionWS().y);
    }
    return highest;
  }
  static std::string PlayingOn(Object& character) {
    const auto& skin = static_cast<const SkinMesh&>(*character.FindChildByClass(kClassSkinMesh));
    return skin.GetAnimationName(skin.GetCurrentEntryIndex());
  }
  static float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  void ClickRight() {
    platform::PushButton(SDL_BUTTON_RIGHT, true);
    Frame();
    platform::PushButton(SDL_BUTTON_RIGHT, false);
  }
  // The horse's head: the world height of its neck's bone.
  static float NeckHeight(Horse& horse) { return horse.FindChildByName("Neck 1")->GetPositionWS().y; }
  // T, the rider walks up and E mounts; the horse stands.
  void MountedAtTheStart(PlayerTP*& rider, Horse*& horse) {
    TapKey(SDL_SCANCODE_T);
    horse = &Find<Horse>("/DemoWorld/Stage/Horse");
    rider = &Find<PlayerTP>("/DemoWorld/Stage/Rider");
    Seconds(0.5);
    WalkUpToTheHorse();
    ASSERT_TRUE(Mount(*rider, *horse));
  }
};

TEST_F(DemoRidingTest, TheRiderWalksUpMountsRidesForwardAndGetsOffBesideTheHorse) {
  Frame();
  EXPECT_EQ(GetActiveCameraTable().Get(0), &Find("/DemoWorld/Stage/Eye"));
  TapKey(SDL_SCANCODE_T);
  auto& horse = Find<Horse>("/DemoWorld/Stage/Horse");
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  Seconds(0.5);
  EXPECT_EQ(GetActiveCameraTable().Get(0), &Find("/DemoWorld/Stage/Rider/Camera"));
  EXPECT_EQ(horse.GetState(), kHorseIdle);

  const float apart = FlatDistance(rider.GetPositionWS(), horse.GetPositionWS());
  WalkUpToTheHorse();
  EXPECT_LT(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), apart - 0.5f) << "the rider walks";

  ASSERT_TRUE(Mount(rider, horse));
  EXPECT_EQ(horse.GetRider(), &rider);

  const Vector3 from = horse.GetPositionWS();
  TapKey(SDL_SCANCODE_W);
  TapKey(SDL_SCANCODE_W);
  Seconds(3);
  EXPECT_EQ(horse.GetState(), kHorseTrot);
  EXPECT_EQ(PlayingOn(rider), "HorseTrot") << "the horse passes its gait to the rider";
  Vector3 moved;
  Vector3Subtract(moved, horse.GetPositionWS(), from);
  EXPECT_GT(Vector3Dot(moved, horse.GetAxisZWS()), 4.0f);
  EXPECT_LT(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), 0.5f) << "the horse carries the rider";
  EXPECT_GT(horse.GetAxisYWS().y, 0.99f);

  TapKey(SDL_SCANCODE_S);
  TapKey(SDL_SCANCODE_S);
  ASSERT_TRUE(WithinSeconds(3, [&] { return horse.GetState() == kHorseIdle; }));
  ClickRight();
  ASSERT_TRUE(WithinSeconds(4, [&] { return rider.GetTransport() == nullptr; }));
  Seconds(1);
  EXPECT_EQ(horse.GetRider(), nullptr);
  EXPECT_NE(rider.GetBody(), nullptr);
  EXPECT_LT(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), 3.0f);
  EXPECT_LT(std::fabs(rider.GetPositionWS().y - horse.GetPositionWS().y), 0.5f) << "back on the ground";
  TapKey(SDL_SCANCODE_E);
  EXPECT_TRUE(WithinSeconds(4, [&] { return rider.GetState() == PlayerTPState::kRiding; })) << "and E mounts again";
}

// W held before T and through it: the rider brought out walks at once,
// as one whose W came a frame later does.
TEST_F(DemoRidingTest, WHeldThroughTWalksTheRiderBroughtOut) {
  Frame();
  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  TapKey(SDL_SCANCODE_T);
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  const Vector3 from = rider.GetPositionWS();
  Seconds(1.5);
  platform::PushKey(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_GT(FlatDistance(rider.GetPositionWS(), from), 0.5f) << "the rider walks";
}

// E from where the rider starts is out of the horse's reach; walked up to
// it, E mounts, and E again while riding changes nothing and says nothing.
TEST_F(DemoRidingTest, EMountsOnlyWithinReachAndSaysNothingWhileRiding) {
  TapKey(SDL_SCANCODE_T);
  auto& horse = Find<Horse>("/DemoWorld/Stage/Horse");
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  Seconds(0.5);
  TapKey(SDL_SCANCODE_E);
  Seconds(1);
  EXPECT_EQ(horse.GetRider(), nullptr) << "out of reach";
  EXPECT_EQ(rider.GetState(), PlayerTPState::kFree);
  WalkUpToTheHorse();
  ::testing::internal::CaptureStderr();
  const bool mounted = Mount(rider, horse);
  TapKey(SDL_SCANCODE_E);
  Seconds(1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(mounted);
  EXPECT_EQ(errors.find("Script: "), std::string::npos) << errors;
  EXPECT_EQ(rider.GetState(), PlayerTPState::kRiding);
  EXPECT_EQ(horse.GetRider(), &rider);
}

// Five steps of W from the start: the horse gallops on for three seconds
// without a wall or a crate to rear at.
TEST_F(DemoRidingTest, TheHorseStartsWithOpenGroundAheadToGallopIn) {
  PlayerTP* rider = nullptr;
  Horse* horse = nullptr;
  ASSERT_NO_FATAL_FAILURE(MountedAtTheStart(rider, horse));
  const Vector3 from = horse->GetPositionWS();
  for (int i = 0; i < 5; ++i) TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(3, [&] { return horse->GetState() == kHorseGallop; }));
  bool reared = false;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Frame();
    reared = reared || horse->GetState() == kHorseRearing;
  }
  EXPECT_FALSE(reared);
  EXPECT_EQ(horse->GetState(), kHorseGallop);
  EXPECT_GT(horse->GetPositionWS().x - from.x, 15.0f) << "along the open ground";
}

// S from a standstill backs the horse up, plainly moving, and the right
// button does not get the rider off a horse on the move; W stops it, and
// standing, the right button gets the rider off.
TEST_F(DemoRidingTest, SFromAStandstillBacksTheHorseUpAndOnceItStandsTheRiderGetsOff) {
  PlayerTP* rider = nullptr;
  Horse* horse = nullptr;
  ASSERT_NO_FATAL_FAILURE(MountedAtTheStart(rider, horse));
  Seconds(0.5);
  const Vector3 from = horse->GetPositionWS();
  TapKey(SDL_SCANCODE_S);
  Seconds(1.5);
  EXPECT_EQ(horse->GetState(), kHorseReverse);
  Vector3 moved;
  Vector3Subtract(moved, horse->GetPositionWS(), from);
  EXPECT_LT(Vector3Dot(moved, horse->GetAxisZWS()), -1.5f) << "the horse backs up";
  ClickRight();
  Seconds(1);
  EXPECT_EQ(rider->GetState(), PlayerTPState::kRiding);
  TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(2, [&] { return horse->GetState() == kHorseIdle; }));
  ClickRight();
  EXPECT_TRUE(WithinSeconds(4, [&] { return rider->GetTransport() == nullptr; }));
}

// Space from a walk makes the horse rear where it stands, its head high
// over its resting height; from a gallop it jumps, once, off the ground
// and back onto it, its legs and body lifted well above the body's own
// rise.
TEST_F(DemoRidingTest, TheHorseJumpsOnlyFromACanterOrGallopAndNotFar) {
  PlayerTP* rider = nullptr;
  Horse* horse = nullptr;
  ASSERT_NO_FATAL_FAILURE(MountedAtTheStart(rider, horse));
  const float ground = horse->GetPositionWS().y;
  const float head = NeckHeight(*horse);
  TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(2, [&] { return horse->GetState() == kHorseWalk; }));
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(horse->GetState(), kHorseRearing);
  float headHighest = head;
  float highest = ground;
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    headHighest = std::max(headHighest, NeckHeight(*horse));
    highest = std::max(highest, horse->GetPositionWS().y);
  }
  EXPECT_LT(highest - ground, 0.1f) << "rearing stays on the ground";
  EXPECT_GT(headHighest - head, 0.8f) << "and lifts the head high";
  for (int i = 0; i < 4; ++i) TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(3, [&] { return horse->GetState() == kHorseCanter || horse->GetState() == kHorseGallop; }));
  const float skinRest = horse->FindChildByClass(kClassSkinMesh)->GetPositionWS().y - ground;
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(horse->GetState(), kHorseJump);
  highest = ground;
  float skinHighest = 0;
  for (int frame = 0; frame < 150; ++frame) {
    Frame();
    highest = std::max(highest, horse->GetPositionWS().y);
    skinHighest = std::max(skinHighest, horse->FindChildByClass(kClassSkinMesh)->GetPositionWS().y - ground);
  }
  EXPECT_GT(highest - ground, 0.3f);
  EXPECT_LT(highest - ground, 1.2f) << "a jump, not a throw";
  EXPECT_GT(skinHighest - skinRest, 1.4f) << "the horse seen in the air";
  EXPECT_LT(std::fabs(horse->GetPositionWS().y - ground), 0.1f) << "back on the ground";
}

// At eight frames a second the leap shows as plainly: the horse is seen
// well off the ground in one frame or more, and lands again.
TEST_F(DemoRidingTest, AtEightFramesASecondTheLeapStillShows) {
  PlayerTP* rider = nullptr;
  Horse* horse = nullptr;
  ASSERT_NO_FATAL_FAILURE(MountedAtTheStart(rider, horse));
  const float ground = horse->GetPositionWS().y;
  for (int i = 0; i < 4; ++i) TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(3, [&] { return horse->GetState() == kHorseCanter || horse->GetState() == kHorseGallop; }));
  Object& skin = *horse->FindChildByClass(kClassSkinMesh);
  const float rest = skin.GetPositionWS().y - ground;
  constexpr double kSlowFrame = 1.0 / 8;
  platform::PushKey(SDL_SCANCODE_SPACE, true);
  Frame(kSlowFrame);
  platform::PushKey(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(horse->GetState(), kHorseJump);
  float highest = 0;
  for (int frame = 0; frame < 16; ++frame) {
    Frame(kSlowFrame);
    highest = std::max(highest, skin.GetPositionWS().y - ground);
  }
  EXPECT_GT(highest - rest, 1.3f);
  EXPECT_LT(std::fabs(horse->GetPositionWS().y - ground), 0.1f) << "back on the ground";
}

// Escape brings the title over the ride: the rider on foot stands, the
// ridden horse takes neither W nor Space; Start gives both their keys back.
TEST_F(DemoRidingTest, UnderTheTitleNeitherTheRiderNorTheHorseMoves) {
  TapKey(SDL_SCANCODE_T);
  auto& horse = Find<Horse>("/DemoWorld/Stage/Horse");
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  Seconds(0.5);
  TapKey(SDL_SCANCODE_ESCAPE);
  const float apart = FlatDistance(rider.GetPositionWS(), horse.GetPositionWS());
  WalkUpToTheHorse();
  EXPECT_NEAR(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), apart, 0.05f) << "the rider stands";
  PressStart();
  WalkUpToTheHorse();
  ASSERT_TRUE(Mount(rider, horse));

  TapKey(SDL_SCANCODE_ESCAPE);
  const Vector3 from = horse.GetPositionWS();
  for (int i = 0; i < 2; ++i) TapKey(SDL_SCANCODE_W);
  Seconds(2);
  EXPECT_EQ(horse.GetState(), kHorseIdle);
  EXPECT_LT(FlatDistance(horse.GetPositionWS(), from), 0.05f) << "the horse stands";
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(horse.GetState(), kHorseIdle) << "and does not rear";
  PressStart();
  TapKey(SDL_SCANCODE_W);
  EXPECT_TRUE(WithinSeconds(2, [&] { return horse.GetState() == kHorseWalk; })) << "Start gives the ride back";
}

// F and T each take the view for their player, as often as pressed: the
// one with the view walks and shows, the other stands, before the title and
// after it.
TEST_F(DemoRidingTest, FAndTHandTheViewBetweenTheWalkAndTheRide) {
  TapKey(SDL_SCANCODE_F);
  Seconds(0.5);
  auto& walker = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  auto& hud = Find("/DemoWorld/Stage/Mission/Walk/Inventory");
  TapKey(SDL_SCANCODE_T);
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  auto& riderCamera = Find("/DemoWorld/Stage/Rider/Camera");
  const struct {
    SDL_Scancode key;
    bool walk;  // the walk has the view, else the ride
  } steps[] = {{SDL_SCANCODE_T, false}, {SDL_SCANCODE_F, true}, {SDL_SCANCODE_T, false}, {SDL_SCANCODE_F, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(SDL_GetScancodeName(step.key));
    TapKey(step.key);
    Seconds(0.5);
    for (const bool afterTheTitle : {false, true}) {
      SCOPED_TRACE(afterTheTitle ? "after the title" : "");
      if (afterTheTitle) {
        TapKey(SDL_SCANCODE_ESCAPE);
        PressStart();
      }
      EXPECT_EQ(GetActiveCameraTable().Get(0), step.walk ? static_cast<Object*>(walker.GetCamera()) : &riderCamera);
      EXPECT_EQ(hud.GetActive(), step.walk);
      const Vector3 riderFrom = rider.GetPositionWS(), walkerFrom = walker.GetPositionWS();
      HoldKey(SDL_SCANCODE_W, 60);
      HoldKey(SDL_SCANCODE_UP, 30);
      EXPECT_EQ(FlatDistance(rider.GetPositionWS(), riderFrom) > 0.3f, !step.walk) << "the rider walks";
      EXPECT_EQ(FlatDistance(walker.GetPositionWS(), walkerFrom) > 0.3f, step.walk) << "the walker walks";
    }
  }
}

// Beside the horse, E does not mount while the walk has the view.
TEST_F(DemoRidingTest, EMountsOnlyWhileTheRideHasTheView) {
  TapKey(SDL_SCANCODE_T);
  auto& horse = Find<Horse>("/DemoWorld/Stage/Horse");
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  Seconds(0.5);
  WalkUpToTheHorse();
  TapKey(SDL_SCANCODE_F);
  TapKey(SDL_SCANCODE_E);
  Seconds(1);
  EXPECT_EQ(horse.GetRider(), nullptr);
  TapKey(SDL_SCANCODE_T);
  EXPECT_TRUE(Mount(rider, horse));
}

}  // namespace
}  // namespace tge::test
