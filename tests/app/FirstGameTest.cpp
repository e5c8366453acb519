// The example game of docs/MAKING_A_GAME.md, made and started by the very
// commands the guide gives, against this build of the engine: a guide whose
// commands stop working fails here. Then played (GuideGameFixture.h): the
// board of nine switches is walked and switched by keys alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "objects/ui/widgets/Window.h"
#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kFirstGameMark = "<!-- The example game's test runs the commands below. -->";

class FirstGameTest : public GuideGameTest<FirstGameTest> {
 public:
  static constexpr const char* kMark = kFirstGameMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=4";

 protected:
  // A value of the board's Data, as a script reads it.
  std::uint32_t Grid(const std::string& name) { return DataUInt("/Game/Board/Grid", name); }
  std::string Focused() {
    const Window* focused = Find<Window>("/Game/Board").GetFocusedWidget();
    return focused != nullptr ? focused->GetName() : "";
  }
};

TEST_F(FirstGameTest, GuideCommandsBuildPackAndStartTheExampleGame) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  ASSERT_EQ(shot.height, 480u);
  // The fog colour the stage clears to, the title window's green panel
  // beside its buttons, and the turning crate under the orange lamp.
  EXPECT_TRUE(Near(PixelAt(shot, 2, 2), Rgb{51, 77, 128}, 8));
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), Rgb{26, 128, 51}, 8));
  const Rgb crate = PixelAt(shot, 320, 320);
  EXPECT_GT(crate[0], 200);
  EXPECT_GT(crate[0], crate[1] + 60);
  EXPECT_GT(crate[1], crate[2] + 40);
}

// Start gives the board the focus on its first cell. The arrows walk it as
// a grid: Left and Right along a row, Up, Down and Tab to the same column
// of the next row, nothing past an edge. Return switches each cell on once
// it is reached, and a second press switches it off again.
TEST_F(FirstGameTest, TheBoardIsWalkedAndSwitchedByKeys) {
  Open();
  ASSERT_FALSE(HasFailure());
  WaitOnTitle();
  HoldKey(SDL_SCANCODE_RETURN, 1);
  ASSERT_EQ(Focused(), "Cell0") << "Start focuses the board";
  HoldKey(SDL_SCANCODE_RETURN, 1);
  const struct {
    SDL_Scancode key;
    const char* cell;
    bool press;
  } kWalk[] = {
      {SDL_SCANCODE_LEFT, "Cell0", false},  {SDL_SCANCODE_UP, "Cell0", false},
      {SDL_SCANCODE_RIGHT, "Cell1", true},  {SDL_SCANCODE_RIGHT, "Cell2", true},
      {SDL_SCANCODE_RIGHT, "Cell2", false}, {SDL_SCANCODE_DOWN, "Cell5", true},
      {SDL_SCANCODE_LEFT, "Cell4", true},   {SDL_SCANCODE_LEFT, "Cell3", true},
      {SDL_SCANCODE_DOWN, "Cell6", true},   {SDL_SCANCODE_RIGHT, "Cell7", true},
      {SDL_SCANCODE_DOWN, "Cell7", false},  {SDL_SCANCODE_UP, "Cell4", false},
      {SDL_SCANCODE_UP, "Cell1", false},    {SDL_SCANCODE_TAB, "Cell4", false},
      {SDL_SCANCODE_TAB, "Cell7", false},   {SDL_SCANCODE_RIGHT, "Cell8", true},
  };
  for (const auto& step : kWalk) {
    HoldKey(step.key, 2);
    ASSERT_EQ(Focused(), step.cell) << "after " << SDL_GetScancodeName(step.key);
    EXPECT_EQ(Grid("At"), std::uint32_t(step.cell[4] - '0'));
    if (step.press) HoldKey(SDL_SCANCODE_RETURN, 1);
  }
  for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(Grid("Lit" + std::to_string(cell)), 1u) << "Cell" << cell;
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_EQ(Grid("Lit8"), 0u) << "a second press switches the cell off";
}

// The board, which shows with the title over the stage, stays inside the
// screen and clear of the title at every screen size, and scales with the
// screen as the title does.
TEST_F(FirstGameTest, TheBoardHoldsItsPlaceAtEveryScreenSize) {
  ExpectHudHoldsAtEverySize({{"/Game/Board"}, {"/Game/Title"}}, [&] {
    Frames(2);
    Script("/Game.SetWorldTimeMul(0);");
  });
}

}  // namespace
}  // namespace tge::test
