// The demo's riding, loaded from the files the demo writer makes over a
// recording render device (the skins need one to load), with keys and
// mouse buttons reaching player 0's input: neither runs until T; the rider
// walks up to the horse, E mounts it, W carries both forward on the horse's
// root motion, S stops the horse and the right button gets the rider off
// beside it, on its own feet again, ready to mount once more. Space jumps
// the horse only from a canter or gallop, and not far.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/ActiveCameraTable.h"
#include "core/ClassIds.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/characters/PlayerTP.h"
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
  EXPECT_LT(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), apart - 0.5f) << "the rider walks up";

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
  platform::PushButton(SDL_BUTTON_RIGHT, true);
  Frame();
  platform::PushButton(SDL_BUTTON_RIGHT, false);
  ASSERT_TRUE(WithinSeconds(4, [&] { return rider.GetTransport() == nullptr; }));
  Seconds(1);
  EXPECT_EQ(horse.GetRider(), nullptr);
  EXPECT_NE(rider.GetBody(), nullptr);
  EXPECT_LT(FlatDistance(rider.GetPositionWS(), horse.GetPositionWS()), 3.0f);
  EXPECT_LT(std::fabs(rider.GetPositionWS().y - horse.GetPositionWS().y), 0.5f) << "back on the ground";
  TapKey(SDL_SCANCODE_E);
  EXPECT_TRUE(WithinSeconds(4, [&] { return rider.GetState() == PlayerTPState::kRiding; })) << "and E mounts again";
}

// Space from a walk makes the horse rear where it stands; from a gallop it
// jumps, once, off the ground and back onto it.
TEST_F(DemoRidingTest, TheHorseJumpsOnlyFromACanterOrGallopAndNotFar) {
  TapKey(SDL_SCANCODE_T);
  auto& horse = Find<Horse>("/DemoWorld/Stage/Horse");
  auto& rider = Find<PlayerTP>("/DemoWorld/Stage/Rider");
  Seconds(0.5);
  WalkUpToTheHorse();
  ASSERT_TRUE(Mount(rider, horse));
  const float ground = horse.GetPositionWS().y;
  TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(2, [&] { return horse.GetState() == kHorseWalk; }));
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(horse.GetState(), kHorseRearing);
  EXPECT_LT(HighestOver(horse, 120) - ground, 0.1f) << "rearing stays on the ground";
  for (int i = 0; i < 4; ++i) TapKey(SDL_SCANCODE_W);
  ASSERT_TRUE(WithinSeconds(3, [&] { return horse.GetState() == kHorseCanter || horse.GetState() == kHorseGallop; }));
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(horse.GetState(), kHorseJump);
  const float highest = HighestOver(horse, 150);
  EXPECT_GT(highest - ground, 0.3f);
  EXPECT_LT(highest - ground, 1.2f) << "a jump, not a throw";
  EXPECT_LT(std::fabs(horse.GetPositionWS().y - ground), 0.1f) << "back on the ground";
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

}  // namespace
}  // namespace tge::test
