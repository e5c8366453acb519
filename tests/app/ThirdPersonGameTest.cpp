// The third-person example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives against the installed
// engine, then played (GuideGameFixture.h): the player walks into the gem
// and on to the door, and the chaser comes round the hedge to it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "objects/gameplay/props/Door.h"
#include "objects/ui/sound/Sound.h"
#include "tests/app/GuideGameFixture.h"
#include "objects/ui/widgets/Text.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kThirdPersonMark = "<!-- The third-person example's test runs the commands below. -->";

// The sky the yard clears to, and the title's panel.
bool IsYardSky(const Rgb& p) { return Near(p, {128, 179, 242}, 12); }
constexpr Rgb kTitlePanel{26, 77, 128};

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ThirdPersonGameTest : public GuideGameTest<ThirdPersonGameTest> {
 public:
  static constexpr const char* kMark = kThirdPersonMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=20 -shotstep=0.05";

 protected:
  // The Data value Gems, as a script reads it.
  std::uint32_t Gems() { return DataUInt("/Game/Score", "Gems"); }
  std::string CountShown() {
    std::string text;
    Find("/Game/Hud/GemCount").ExecuteCommand(Text::kGetTextText, &text);
    return text;
  }
};

// The guide's start: the title over the yard under its sky.
TEST_F(ThirdPersonGameTest, GuideCommandsBuildPackAndStartTheTitleOverTheYard) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(IsYardSky(PixelAt(shot, 20, 100)));
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), kTitlePanel, 8)) << "the title's panel";
}

// Under the title W moves nobody, and the HUD shows no gems. Return presses
// Start and W walks the figure forward: into the gem, which chimes and
// counts one into Gems, then to the door's step, which opens the door.
// Standing there, the chaser comes round the hedge (the straight way is
// walled) and reaches the player.
TEST_F(ThirdPersonGameTest, ThePlayerTakesTheGemOpensTheDoorAndIsCaught) {
  Open();
  ASSERT_FALSE(HasFailure());
  WaitOnTitle();
  Object& player = Find("/Game/Yard/Player");
  Object& chaser = Find("/Game/Yard/Chaser");
  const Vector3 start = player.GetPositionWS();
  HoldKey(SDL_SCANCODE_W, 30);
  EXPECT_LT(FlatDistance(player.GetPositionWS(), start), 0.05f) << "the title holds the player";
  EXPECT_EQ(CountShown(), "0");
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_FALSE(Find("/Game/Title").HasFlag(kFlagActionStarted));

  const SoundEntry& chime = *Find<Sound>("/Game/Yard/Chimes").GetEntry(0);
  EXPECT_EQ(chime.playing.startedVariant, -1);
  auto& door = Find<Door>("/Game/Yard/Door");
  platform::PushKey(SDL_SCANCODE_W, true);
  EXPECT_TRUE(FramesUntil(600, [&] { return Gems() == 1; })) << "the gem is reached";
  EXPECT_EQ(chime.playing.startedVariant, 0) << "the chime";
  Frames(1);
  EXPECT_EQ(ResolveScriptPath(*engine_, "/Game/Yard/GemPickUp", nullptr), nullptr) << "the gem is gone";
  EXPECT_TRUE(FramesUntil(600, [&] { return door.GetState() != DoorState::kClosed; })) << "the door's step";
  platform::PushKey(SDL_SCANCODE_W, false);
  Frames(90);
  EXPECT_EQ(door.GetState(), DoorState::kOpen);
  EXPECT_EQ(Gems(), 1u);

  // The chaser started at x 9 beyond the hedge (x 4.2); the player stands
  // before the door at x 0.
  float nearestToHedgeEnd = 100;
  EXPECT_TRUE(FramesUntil(1200, [&] {
    const Vector3 at = chaser.GetPositionWS();
    nearestToHedgeEnd = std::min(nearestToHedgeEnd, FlatDistance(at, {4.2f, 0, -4.9f}));
    return FlatDistance(at, player.GetPositionWS()) < 1.8f;
  })) << "the chaser reaches the player";
  EXPECT_LT(nearestToHedgeEnd, 2.5f) << "round the hedge's open end";
}

// Running straight back from the start, the player meets the fence at the
// yard's edge and stays on the ground.
TEST_F(ThirdPersonGameTest, RunningToTheYardsEdgeKeepsThePlayerInTheWorld) {
  Open();
  ASSERT_FALSE(HasFailure());
  WaitOnTitle();
  HoldKey(SDL_SCANCODE_RETURN, 1);
  Object& player = Find("/Game/Yard/Player");
  platform::PushKey(SDL_SCANCODE_LSHIFT, true);
  HoldKey(SDL_SCANCODE_S, 420);
  platform::PushKey(SDL_SCANCODE_LSHIFT, false);
  const Vector3 at = player.GetPositionWS();
  EXPECT_LT(at.z, -12.0f) << "out to the edge";
  EXPECT_GT(at.z, -15.0f) << "and no further";
  EXPECT_NEAR(at.y, 0.1f, 0.3f) << "on the ground";
}

// The gem count, which shows with the title over the yard, stays readable,
// inside the screen and clear of the title at every screen size, and scales
// with the screen as the title does.
TEST_F(ThirdPersonGameTest, TheHudHoldsItsPlaceAtEveryScreenSize) {
  ExpectHudHoldsAtEverySize({{"/Game/Hud/GemLabel", "/Game/Hud/GemCount"}, {"/Game/Title"}}, [&] {
    Frames(2);
    Script("/Game.SetWorldTimeMul(0); /Game/Hud/GemCount.SetTextByUInt(9);");
  });
}

}  // namespace
}  // namespace tge::test
