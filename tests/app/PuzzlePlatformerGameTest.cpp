// The puzzle-platformer example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives against the installed
// engine, then played by keys and the mouse (GuideGameFixture.h): a whole
// run through the three levels (the crate on the plate holding the gate
// open and off it closing it, R putting the level back, the key and the
// exit loading the next level, the lift carried up by its lever and sent
// back by a second pull, spikes, the pit) with its fewest restarts kept
// across runs; the level-select and pause menus by keys and by the mouse;
// the HUD and the menus at every screen size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kPuzzlePlatformerMark = "<!-- The puzzle-platformer example's test runs the commands below. -->";
constexpr Rgb kPuzzleTitlePanel{128, 89, 51};
constexpr const char* kPuzzleCourse = "/Level/Run/Course";

class PuzzlePlatformerGameTest : public GuideGameTest<PuzzlePlatformerGameTest> {
 public:
  static constexpr const char* kMark = kPuzzlePlatformerMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=10";

 protected:
  Vector3 At(const std::string& name) { return Find(std::string(kPuzzleCourse) + "/" + name).GetPositionWS(); }
  Vector3 PlayerAt() { return At("Player"); }
  // How far a door's leaf has slid up.
  float Raised(const std::string& door) { return Find(std::string(kPuzzleCourse) + "/" + door + "/Door1").GetPosition().y; }
  std::uint32_t Restarts() { return DataUInt("/Game/Tally", "Restarts"); }
  std::uint32_t Fewest() { return DataUInt("/Game/Records/Fewest", "Restarts"); }
  bool Shows(const std::string& window) { return Showing("/Game/" + window); }
  bool HasKey() { return DataUInt(std::string(kPuzzleCourse) + "/State", "Key") == 1; }
  bool Has(const std::string& name) {
    return ResolveScriptPath(*engine_, std::string(kPuzzleCourse) + "/" + name, nullptr) != nullptr;
  }
  // The level loaded, by what tells them apart: level 2 has the lift,
  // level 3 a pit and no lift.
  int LevelLoaded() {
    if (!Has("State")) return 0;
    if (Has("Lift")) return 2;
    return Has("Pit") ? 3 : 1;
  }
  // Keys held until done() holds, at most limit frames; then let go.
  template <class Done>
  bool HoldUntil(std::initializer_list<SDL_Scancode> keys, int limit, Done done) {
    for (SDL_Scancode key : keys) platform::PushKey(key, true);
    const bool held = FramesUntil(limit, done);
    for (SDL_Scancode key : keys) platform::PushKey(key, false);
    Frames(1);
    return held;
  }
  // A running jump to the right: running from where the player is to
  // from, jumping there, until it has landed beyond x.
  bool JumpRightBeyond(float from, float x) {
    platform::PushKey(SDL_SCANCODE_LSHIFT, true);
    platform::PushKey(SDL_SCANCODE_D, true);
    bool over = FramesUntil(300, [&] { return PlayerAt().x > from; });
    platform::PushKey(SDL_SCANCODE_SPACE, true);
    over = over && FramesUntil(240, [&] { return PlayerAt().x > x && PlayerAt().y < 0.3f; });
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_D, SDL_SCANCODE_LSHIFT}) platform::PushKey(key, false);
    Frames(1);
    return over;
  }
  // The crate pushed right until it is at x; the player then stands.
  bool PushCrateTo(float x) {
    return HoldUntil({SDL_SCANCODE_D}, 900, [&] { return At("Crate").x >= x; });
  }
  // Past the crate on the plate: up the strip (W walks away from the
  // camera), then right until beyond x.
  bool WalkRoundCrateBeyond(float x) {
    return HoldUntil({SDL_SCANCODE_W}, 300, [&] { return PlayerAt().z > 1.4f; }) &&
           HoldUntil({SDL_SCANCODE_D}, 900, [&] { return PlayerAt().x > x; });
  }
  void OpenOnTitle() {
    Open();
    ASSERT_FALSE(HasFailure());
    WaitOnTitle();
  }
  // Start, then the level chosen by keys from the level-select window.
  void PlayLevelByKeys(int level) {
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Shows("Levels")) << "Start opens the level select";
    for (int down = 1; down < level; ++down) HoldKey(SDL_SCANCODE_DOWN, 1);
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_EQ(LevelLoaded(), level);
    EXPECT_FALSE(Shows("Levels"));
  }
};

TEST_F(PuzzlePlatformerGameTest, GuideCommandsBuildPackAndStartTheTitle) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), kPuzzleTitlePanel, 8)) << "the title's panel";
}

// A whole run from the first level, by keys. Level 1: the crate on the
// plate raises the gate, pushed off it the gate comes down; R puts the
// crate, the gate and the player back and counts a restart; the crate on
// the plate again, the player walks round it, takes the key and the exit
// loads level 2. There the player jumps the spikes, the lever on the lift
// takes it up, a second pull on the way sends it back and a third up
// again; the key on the ledge and the exit load level 3, where the spikes
// and the pit are jumped and the crate, plate and gate of level 1 play as
// they did there, loaded now by another level's exit. Its exit shows
// Finished and keeps the run's one restart as the fewest, which the next
// start of the game reads back.
TEST_F(PuzzlePlatformerGameTest, AWholeRunIsPlayedAndItsFewestRestartsAreKeptAcrossRuns) {
  OpenOnTitle();
  PlayLevelByKeys(1);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Fewest(), 99u) << "no record yet";
  ASSERT_TRUE(PushCrateTo(6.8f)) << "the crate onto the plate";
  EXPECT_TRUE(FramesUntil(60, [&] { return Raised("Gate") > 2.5f; })) << "the plate holds the gate open";
  ASSERT_TRUE(PushCrateTo(8.9f)) << "the crate off the plate, the player too";
  EXPECT_TRUE(FramesUntil(60, [&] { return Raised("Gate") < 0.5f; })) << "the gate comes down";

  HoldKey(SDL_SCANCODE_R, 1);
  EXPECT_EQ(Restarts(), 1u);
  EXPECT_NEAR(At("Crate").x, 3, 0.05f) << "R puts the crate back";
  EXPECT_NEAR(PlayerAt().x, 0, 0.1f);
  EXPECT_LT(Raised("Gate"), 0.5f);

  ASSERT_TRUE(PushCrateTo(6.8f));
  EXPECT_TRUE(FramesUntil(60, [&] { return Raised("Gate") > 2.5f; }));
  EXPECT_TRUE(WalkRoundCrateBeyond(13)) << "round the crate and through the gate";
  EXPECT_TRUE(HasKey());
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 600, [&] { return LevelLoaded() == 2; })) << "the exit";

  EXPECT_TRUE(JumpRightBeyond(4.2f, 7)) << "over the spikes";
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 300, [&] { return PlayerAt().x > 9.8f; })) << "onto the lift";
  EXPECT_EQ(Restarts(), 1u);
  HoldKey(SDL_SCANCODE_E, 1);
  EXPECT_TRUE(FramesUntil(120, [&] { return Raised("Lift") > 1.5f; }));
  EXPECT_GT(PlayerAt().y, 1.2f) << "the lift carries the player";
  HoldKey(SDL_SCANCODE_E, 1);
  const float turned = Raised("Lift");
  Frames(30);
  EXPECT_LT(Raised("Lift"), turned) << "a second pull sends it back";
  HoldKey(SDL_SCANCODE_E, 1);
  EXPECT_TRUE(FramesUntil(400, [&] { return Raised("Lift") > 3.5f; })) << "a third takes it up";
  EXPECT_GT(PlayerAt().y, 3.3f);
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 600, [&] { return LevelLoaded() == 3; })) << "the key and the exit";

  EXPECT_TRUE(JumpRightBeyond(2.2f, 5.2f)) << "over the spikes";
  EXPECT_TRUE(JumpRightBeyond(8.4f, 11.5f)) << "over the pit";
  EXPECT_EQ(Restarts(), 1u);
  ASSERT_TRUE(PushCrateTo(18.8f));
  EXPECT_TRUE(FramesUntil(60, [&] { return Raised("Gate") > 2.5f; })) << "the plate plays in a loaded level";
  EXPECT_TRUE(WalkRoundCrateBeyond(24));
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 600, [&] { return Shows("Finished"); })) << "the last exit";
  EXPECT_EQ(Fewest(), 1u);
  EXPECT_TRUE(std::filesystem::exists(made_->Path() / "game" / "staging" / "Records.sac")) << "saved beside init.txt";

  TearDown();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Fewest(), 1u) << "the next start reads the fewest restarts back";
}

// The spikes and the pit restart the level, the key not kept; the menus
// answer keys and the mouse at once: a click presses the button under the
// pointer, never the focused one, and Return the focused one wherever the
// pointer is.
TEST_F(PuzzlePlatformerGameTest, HazardsRestartAndTheMenusAnswerKeysAndTheMouse) {
  OpenOnTitle();
  HoldKey(SDL_SCANCODE_RETURN, 1);
  ASSERT_TRUE(Shows("Levels"));
  ClickMenuButton(2);
  ASSERT_EQ(LevelLoaded(), 3) << "a click chooses level 3";
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 300, [&] { return Restarts() == 1; })) << "the spikes";
  EXPECT_NEAR(PlayerAt().x, 0, 0.1f);
  ASSERT_TRUE(JumpRightBeyond(2.2f, 5.2f));
  EXPECT_TRUE(HoldUntil({SDL_SCANCODE_D}, 300, [&] { return Restarts() == 2; })) << "the pit";

  HoldKey(SDL_SCANCODE_P, 1);
  ASSERT_TRUE(Shows("Paused"));
  const float pausedAt = PlayerAt().x;
  HoldKey(SDL_SCANCODE_D, 30);
  EXPECT_FLOAT_EQ(PlayerAt().x, pausedAt) << "the pause holds the player";
  HoldKey(SDL_SCANCODE_DOWN, 1);
  ClickMenuButton(0);
  EXPECT_FALSE(Shows("Paused")) << "the click pressed Resume";
  EXPECT_EQ(Restarts(), 2u) << "not the focused Restart";

  HoldKey(SDL_SCANCODE_P, 1);
  PointAt(400, 20 + 88);
  HoldKey(SDL_SCANCODE_DOWN, 1);
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_EQ(Restarts(), 3u) << "Return pressed the focused Restart under a pointer on Resume";
  EXPECT_FALSE(Shows("Paused"));

  HoldKey(SDL_SCANCODE_P, 1);
  ClickMenuButton(2);
  EXPECT_TRUE(Shows("Title")) << "Title by the mouse";
  EXPECT_EQ(LevelLoaded(), 0);
}

// The level, the key, the restarts and the fewest, at their widest, stay
// readable, inside the screen and clear of each other and of the
// level-select, Paused and Finished windows at every screen size, and
// scale with the screen as the windows do.
TEST_F(PuzzlePlatformerGameTest, TheHudAndMenusHoldTheirPlaceAtEverySize) {
  Hud hud{.windows = {"/Game/Levels", "/Game/Paused", "/Game/Finished"}};
  for (const char* item : {"LevelLabel", "Level", "KeyLabel", "Key", "RestartLabel", "Restarts", "FewestLabel", "Fewest"}) {
    hud.items.push_back(std::string("/Game/Hud/") + item);
  }
  ExpectHudHoldsAtEverySize(hud, [&] {
    Frames(2);
    PlayLevelByKeys(1);
    Script("/Level/Run.SetWorldTimeMul(0); /Game/Hud/Restarts.SetTextByUInt(99); /Game/Hud/Fewest.SetTextByUInt(99);");
  });
}

}  // namespace
}  // namespace tge::test
