// The side-scrolling example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives against the installed
// engine, then played to its end by keys (GuideGameFixture.h): coins from
// the pool, the pit and the checkpoint, the pause menu, a jump over the pit,
// the goal and its best time kept across runs, Restart, Game Over and the
// title again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/script/Timer.h"
#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kSideScrollerMark = "<!-- The side-scroller example's test runs the commands below. -->";
constexpr Rgb kTitlePanel{51, 102, 51};

class SideScrollerGameTest : public GuideGameTest<SideScrollerGameTest> {
 public:
  static constexpr const char* kMark = kSideScrollerMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=10";

 protected:
  // A value of the run's Data "Score", as a script reads it.
  std::uint32_t Score(const std::string& name) { return DataUInt("/Level/Run/Course/Score", name); }
  float Best() {
    float seconds = 0;
    Find("/Game/Records/Best").ExecuteCommand(Timer::kGetTimerLength, &seconds);
    return seconds;
  }
  bool Shows(const std::string& window) { return Showing("/Game/" + window); }
  bool Loaded() { return ResolveScriptPath(*engine_, "/Level/Run", nullptr) != nullptr; }
  Vector3 PlayerAt() { return Find("/Level/Run/Course/Player").GetPositionWS(); }
  // Running right (Shift and D held) until done() holds, at most limit frames.
  // Then, still running, whatever then() does.
  template <class Done, class Then = bool (*)()>
  bool RunRightUntil(int limit, Done done, Then then = [] { return true; }) {
    platform::PushKey(SDL_SCANCODE_LSHIFT, true);
    platform::PushKey(SDL_SCANCODE_D, true);
    const bool held = FramesUntil(limit, done) && then();
    platform::PushKey(SDL_SCANCODE_D, false);
    platform::PushKey(SDL_SCANCODE_LSHIFT, false);
    Frames(1);
    return held;
  }
  void StartRun() {
    Open();
    ASSERT_FALSE(HasFailure());
    WaitOnTitle();
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Loaded()) << "Start loads the run";
    EXPECT_FALSE(Shows("Title"));
  }
};

TEST_F(SideScrollerGameTest, GuideCommandsBuildPackAndStartTheTitle) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), kTitlePanel, 8)) << "the title's panel";
}

// Coins spark out of the pool and count; the pit takes a life and puts the
// player back at the flag; P pauses (D then moves nobody) and Resume goes
// on; a running jump clears the pit and the goal shows Finished with the
// time kept as the best, which the next start of the game reads back;
// Restart runs afresh.
TEST_F(SideScrollerGameTest, ARunIsPlayedToTheGoalAndItsBestTimeIsKeptAcrossRuns) {
  StartRun();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Score("Lives"), 3u);
  EXPECT_FLOAT_EQ(Best(), 5999.0f) << "no best time yet";
  EXPECT_TRUE(RunRightUntil(600, [&] { return Score("Coins") == 3; }));
  EXPECT_NE(Find("/Level/Run/Course").FindChildByClass(kClassHitEffect), nullptr) << "a sparkle from the pool";
  EXPECT_TRUE(RunRightUntil(600, [&] { return Score("Lives") == 2; })) << "into the pit";
  Frames(2);
  EXPECT_NEAR(PlayerAt().x, 7, 0.3f) << "back at the flag";
  EXPECT_GT(PlayerAt().y, -0.2f);

  HoldKey(SDL_SCANCODE_P, 1);
  EXPECT_TRUE(Shows("Paused"));
  const float pausedAt = PlayerAt().x;
  HoldKey(SDL_SCANCODE_D, 60);
  EXPECT_FLOAT_EQ(PlayerAt().x, pausedAt) << "the pause holds the player";
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_FALSE(Shows("Paused")) << "Resume";

  EXPECT_TRUE(RunRightUntil(300, [&] { return PlayerAt().x > 8.8f; }, [&] {
    platform::PushKey(SDL_SCANCODE_SPACE, true);
    float top = 0;
    const bool over = FramesUntil(300, [&] {
      top = std::max(top, PlayerAt().y);
      return PlayerAt().x > 13 || Score("Lives") < 2;
    });
    platform::PushKey(SDL_SCANCODE_SPACE, false);
    EXPECT_NEAR(top, 1.1f, 0.3f) << "the jump's height";
    return over;
  }));
  EXPECT_EQ(Score("Lives"), 2u) << "over the pit";
  EXPECT_TRUE(RunRightUntil(900, [&] { return Shows("Finished"); })) << "the goal";
  EXPECT_EQ(Score("Coins"), 5u);
  const float best = Best();
  EXPECT_LT(best, 60.0f);
  EXPECT_TRUE(std::filesystem::exists(made_->Path() / "game" / "staging" / "Records.sac")) << "saved beside init.txt";

  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_FALSE(Shows("Finished")) << "Restart";
  EXPECT_EQ(Score("Lives"), 3u);
  EXPECT_EQ(Score("Coins"), 0u);
  EXPECT_NEAR(PlayerAt().x, 0, 0.3f);

  TearDown();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FLOAT_EQ(Best(), best) << "the next start reads the best time back";
}

// Three falls end the run: Game Over shows, and its Title unloads the run
// and brings the title back.
TEST_F(SideScrollerGameTest, TheLastLifeLostShowsGameOverAndTitleGoesBack) {
  StartRun();
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(RunRightUntil(1500, [&] { return Shows("Over"); }));
  EXPECT_EQ(Score("Lives"), 0u);
  HoldKey(SDL_SCANCODE_DOWN, 1);
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_TRUE(Shows("Title"));
  EXPECT_FALSE(Shows("Over"));
  EXPECT_FALSE(Loaded());
}

// The coins, the lives, the time and the best time, at their widest, stay
// readable, inside the screen and clear of each other and of the Paused,
// Game Over and Finished windows at every screen size, and scale with the
// screen as the windows do.
TEST_F(SideScrollerGameTest, TheHudHoldsItsPlaceAtEveryScreenSize) {
  Hud hud{.windows = {"/Game/Paused", "/Game/Over", "/Game/Finished"}};
  for (const char* item : {"CoinLabel", "Coins", "LifeLabel", "Lives", "TimeLabel", "Time", "BestLabel", "Best"}) {
    hud.items.push_back(std::string("/Game/Hud/") + item);
  }
  ExpectHudHoldsAtEverySize(hud, [&] {
    Frames(2);
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Loaded());
    Script("/Level/Run.SetWorldTimeMul(0); /Level/Run/Course/Clock.TimerStop(); /Game/Hud/Coins.SetTextByUInt(5); "
           "/Game/Hud/Lives.SetTextByUInt(3); /Game/Hud/Time.SetTextByTimeMinSecHun(5999.99); "
           "/Game/Hud/Best.SetTextByTimeMinSecHun(5999.99);");
  });
}

}  // namespace
}  // namespace tge::test
