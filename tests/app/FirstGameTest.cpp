// The example game of docs/MAKING_A_GAME.md, made and started by the very
// commands the guide gives, against this build of the engine: a guide whose
// commands stop working fails here.
#include <gtest/gtest.h>

#include "tests/app/GuideCommands.h"
#include "tests/app/ProgramRun.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kFirstGameMark = "<!-- The example game's test runs the commands below. -->";

TEST(FirstGameTest, GuideCommandsBuildPackAndStartTheExampleGame) {
  ::tge::testing::TempFolder folder;
  RunGuideCommands(folder, kFirstGameMark, "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=4");
  if (HasFailure()) return;

  const image::Image shot = ReadShot(folder, "game/play/shot.bmp");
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

}  // namespace
}  // namespace tge::test
