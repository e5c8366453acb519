// The first-person example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives against the installed
// engine, then played (GuideGameFixture.h), and the pictures are probed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "objects/gameplay/props/Door.h"
#include "objects/ui/sound/Sound.h"
#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kFirstPersonMark = "<!-- The first-person example's test runs the commands below. -->";

// The sky the room clears to, seen above the walls and through the open door.
bool IsSky(const Rgb& p) { return Near(p, {115, 166, 242}, 12); }
// The door's lit wooden leaf: strongly red over blue.
bool IsLeaf(const Rgb& p) { return p[0] > 150 && p[0] > p[2] + 90; }

// The rows of column x from y0 down to the bottom that pass.
template <class Test>
int CountInColumn(const image::Image& shot, std::uint32_t x, std::uint32_t y0, Test test) {
  int count = 0;
  for (std::uint32_t y = y0; y < shot.height; ++y) count += test(PixelAt(shot, x, y)) ? 1 : 0;
  return count;
}

class FirstPersonGameTest : public GuideGameTest<FirstPersonGameTest> {
 public:
  static constexpr const char* kMark = kFirstPersonMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=40 -shotstep=0.05";
};

// The guide's start: the title over the room seen by the player, the door
// closed in the far wall, and the crate come to rest on the floor by the
// fortieth frame (two seconds).
TEST_F(FirstPersonGameTest, GuideCommandsBuildPackAndStartTheTitleOverTheRoom) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(IsSky(PixelAt(shot, 20, 20)));
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), Rgb{128, 51, 26}, 8)) << "the title's panel";
  EXPECT_GT(CountInColumn(shot, 320, 200, IsLeaf), 40) << "the closed door";
  EXPECT_EQ(CountInColumn(shot, 320, 200, IsSky), 0);
  const Rgb crate = MedianAround(shot, 485, 360, 3);
  EXPECT_GT(crate[0], crate[2] + 50) << "the crate on the floor";
}

// Under the title S (the player's step back) moves nobody; Return presses
// Start, and Up (its step forward) then walks the player onto the pad, whose
// trigger opens the door with its creak: through the doorway, where the
// leaf stood, the sky shows. The crate has come to rest on the floor, and S
// now steps the player back.
TEST_F(FirstPersonGameTest, WalkingOntoThePadOpensTheDoorWithACreak) {
  Open();
  ASSERT_FALSE(HasFailure());
  WaitOnTitle();
  auto& player = Find("/Game/Room/Player");
  const float start = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_S, 30);
  EXPECT_NEAR(player.GetPositionWS().z, start, 0.05f) << "the title holds the player";
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_FALSE(Find("/Game/Title").HasFlag(kFlagActionStarted));
  const image::Image before = Shoot();
  EXPECT_GT(CountInColumn(before, 320, 240, IsLeaf), 20);
  EXPECT_EQ(CountInColumn(before, 320, 240, IsSky), 0);

  // The speaker's entry records the variant it started, which stays after
  // the sound (played in real time) has ended.
  auto& door = Find<Door>("/Game/Room/Door");
  const SoundEntry& creak = *door.GetSpeaker()->GetEntry(0);
  EXPECT_EQ(creak.playing.startedVariant, -1);
  platform::PushKey(SDL_SCANCODE_UP, true);
  for (int frame = 0; frame < 120 && door.GetState() == DoorState::kClosed; ++frame) Frames(1);
  platform::PushKey(SDL_SCANCODE_UP, false);
  EXPECT_EQ(door.GetState(), DoorState::kOpening);
  EXPECT_GT(player.GetPositionWS().z, -1.5f) << "at the pad's edge";
  EXPECT_EQ(creak.playing.startedVariant, 0) << "the creak";
  Frames(90);
  EXPECT_EQ(door.GetState(), DoorState::kOpen);
  const image::Image after = Shoot();
  EXPECT_GT(CountInColumn(after, 320, 240, IsSky), 20) << "through the doorway";
  EXPECT_NEAR(Find("/Game/Room/Crate").GetPositionWS().y, 0.5f, 0.1f);
  const float onPad = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_S, 30);
  EXPECT_LT(player.GetPositionWS().z, onPad - 1);
}

// Walking on through the open doorway, the player meets the fence outside
// it and stays on the floor: the room is the whole world.
TEST_F(FirstPersonGameTest, WalkingOnThroughTheDoorwayKeepsThePlayerInTheWorld) {
  Open();
  ASSERT_FALSE(HasFailure());
  WaitOnTitle();
  HoldKey(SDL_SCANCODE_RETURN, 1);
  Object& player = Find("/Game/Room/Player");
  HoldKey(SDL_SCANCODE_UP, 600);
  const Vector3 at = player.GetPositionWS();
  EXPECT_GT(at.z, 5.0f) << "up to the doorway";
  EXPECT_LT(at.z, 6.5f) << "and no further";
  EXPECT_NEAR(at.y, 0, 0.3f) << "on the floor";
}

}  // namespace
}  // namespace tge::test
