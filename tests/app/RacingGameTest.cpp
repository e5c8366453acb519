// The racing example of docs/MAKING_A_GAME.md, made, packed and started by
// the very commands the guide gives against the installed engine, then
// played (GuideGameFixture.h): a lap driven by the arrow keys, checkpoints
// that count only in order, the Finished window's Restart and its way back
// to the title.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/script/Data.h"
#include "objects/ui/widgets/Text.h"
#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kRacingMark = "<!-- The racing example's test runs the commands below. -->";
constexpr const char* kTrack = "/Level/Circuit/Track";
constexpr Rgb kRacingTitlePanel{26, 77, 128};

class RacingGameTest : public GuideGameTest<RacingGameTest> {
 public:
  static constexpr const char* kMark = kRacingMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=20 -shotstep=0.05";

 protected:
  // A whole-number value of the race's Data, as a script reads it.
  std::uint32_t RaceValue(const char* name) {
    std::array<char, 132> block{};
    std::strcpy(block.data(), name);
    Find(std::string(kTrack) + "/Race").ExecuteCommand(Data::kGetDataUInt, block.data());
    std::uint32_t value = 0;
    std::memcpy(&value, block.data() + 128, sizeof value);
    return value;
  }
  std::string Shown(const char* text) {
    std::string shown;
    Find(std::string("/Game/Hud/") + text).ExecuteCommand(Text::kGetTextText, &shown);
    return shown;
  }
  bool Loaded() { return ResolveScriptPath(*engine_, kTrack, nullptr) != nullptr; }
  // The HUD's race time within its first tenth of a second.
  bool ClockJustStarted() { return Shown("Time").starts_with("0:00:0"); }
  bool Showing(const char* window) { return Find(window).HasFlag(kFlagActionStarted); }
  Vector3 CarAt() { return Find(std::string(kTrack) + "/Car").GetPositionWS(); }
  // Runs checkpoints' own scripts, as the car's wheels entering them would.
  void Pass(std::initializer_list<int> checkpoints) {
    for (const int number : checkpoints) {
      RunScriptText(Find(std::string(kTrack) + "/Checkpoint" + std::to_string(number)),
                    "this.RunScript(OnTriggerEnter);", nullptr);
    }
    Frames(1);
  }
};

TEST_F(RacingGameTest, GuideCommandsBuildPackAndStartTheTitle) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), kRacingTitlePanel, 8)) << "the title's panel";
}

// Start, pressed after a while on the title, loads the race, whose clock
// starts from 0, as it does again at Restart. Up and Right held drive the car round the post
// through the checkpoints in order, and the start line counts the lap.
// A lap that skips a checkpoint counts nothing; the full second lap ends
// the race. Restart loads the race afresh and the keys drive again; after
// the next finish, Title unloads the race and shows the title, whose
// Start begins a new race; Escape leaves it for the title again.
TEST_F(RacingGameTest, ALapCountsOnlyInOrderAndRestartAndTitleBeginAgain) {
  Open();
  ASSERT_FALSE(HasFailure());
  Frames(60 * 4);  // a while on the title, as a player takes
  EXPECT_FALSE(Loaded()) << "the title shows with no race";
  HoldKey(SDL_SCANCODE_RETURN, 1);
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(ClockJustStarted()) << Shown("Time");
  EXPECT_FALSE(Showing("/Game/Title"));
  EXPECT_EQ(Shown("Laps"), "0");
  EXPECT_EQ(RaceValue("Next"), 1u);

  platform::PushKey(SDL_SCANCODE_UP, true);
  platform::PushKey(SDL_SCANCODE_RIGHT, true);
  std::string order;
  EXPECT_TRUE(FramesUntil(60 * 90, [&] {
    const char next = static_cast<char>('0' + RaceValue("Next"));
    if (order.empty() || order.back() != next) order += next;
    return RaceValue("Laps") == 1;
  })) << "a lap by the keys";
  platform::PushKey(SDL_SCANCODE_UP, false);
  platform::PushKey(SDL_SCANCODE_RIGHT, false);
  Frames(1);
  EXPECT_EQ(order, "12301") << "the checkpoints in turn";
  EXPECT_EQ(Shown("Laps"), "1");
  EXPECT_NE(Shown("Time"), "0:00:00");
  EXPECT_FALSE(Showing("/Game/Finished"));

  Pass({1, 3, 0});
  EXPECT_EQ(RaceValue("Laps"), 1u) << "the second checkpoint was skipped";
  EXPECT_EQ(RaceValue("Next"), 2u);
  Pass({2, 3, 0});
  EXPECT_EQ(RaceValue("Laps"), 2u);
  EXPECT_EQ(Shown("Laps"), "2");
  EXPECT_TRUE(Showing("/Game/Finished")) << "two laps win";

  HoldKey(SDL_SCANCODE_RETURN, 1);
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(ClockJustStarted()) << "Restart starts the clock afresh: " << Shown("Time");
  EXPECT_FALSE(Showing("/Game/Finished"));
  EXPECT_EQ(RaceValue("Laps"), 0u);
  EXPECT_EQ(RaceValue("Next"), 1u);
  EXPECT_EQ(Shown("Laps"), "0");
  const Vector3 start = CarAt();
  EXPECT_NEAR(start.x, -4.4f, 0.3f) << "the car back at the start";
  HoldKey(SDL_SCANCODE_UP, 60);
  EXPECT_GT(std::hypot(CarAt().x - start.x, CarAt().z - start.z), 0.3f) << "the restarted car drives";

  Pass({1, 2, 3, 0, 1, 2, 3, 0});
  ASSERT_TRUE(Showing("/Game/Finished"));
  HoldKey(SDL_SCANCODE_DOWN, 1);
  HoldKey(SDL_SCANCODE_RETURN, 1);
  Frames(1);
  EXPECT_FALSE(Loaded()) << "Title unloads the race";
  EXPECT_FALSE(Showing("/Game/Finished"));
  EXPECT_TRUE(Showing("/Game/Title"));
  HoldKey(SDL_SCANCODE_RETURN, 1);
  ASSERT_TRUE(Loaded()) << "the title's Start begins a race";
  EXPECT_EQ(RaceValue("Laps"), 0u);
  EXPECT_FALSE(Showing("/Game/Title"));
  HoldKey(SDL_SCANCODE_ESCAPE, 1);
  EXPECT_FALSE(Loaded()) << "Escape unloads the race";
  EXPECT_TRUE(Showing("/Game/Title"));
  EXPECT_FALSE(Showing("/Game/Hud"));
}

// The laps and the time, at their widest, stay readable, inside the screen
// and clear of each other and of the Finished window at every screen size,
// and scale with the screen as the window does.
TEST_F(RacingGameTest, TheHudHoldsItsPlaceAtEveryScreenSize) {
  ExpectHudHoldsAtEverySize({{"/Game/Hud/LapLabel", "/Game/Hud/Laps", "/Game/Hud/Time"}, {"/Game/Finished"}}, [&] {
    Frames(2);
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Loaded());
    // The follow camera closes a part of its lag each frame, also while
    // the race's time stands: a fixed camera stands still (over the sky).
    Script("/Level/Circuit.SetWorldTimeMul(0); /Level/Circuit/Track/Clock.TimerStop(); "
           "/Level/Circuit/Track/Car/VehicleCamera.SetCameraType(0); "
           "/Game/Hud/Laps.SetTextByUInt(2); /Game/Hud/Time.SetTextByTimeMinSecHun(5999.99);");
  });
}

}  // namespace
}  // namespace tge::test
