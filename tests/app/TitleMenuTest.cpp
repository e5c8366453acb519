// The title-menu helper a game's writer calls, in a World named as the
// game likes: the title, its panel and its caption show at start.
#include <gtest/gtest.h>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "tests/app/ProbeStage.h"
#include "tools/TitleMenuWriter.h"

namespace tge::test {
namespace {

TEST(TitleMenuTest, ShowsInAWorldOfAnyName) {
  SceneDescription scene;
  scene.addResources = AddMenuSkin;
  scene.buildObjects = [](Object& root) {
    AddTitleMenu(*CreateObject(kClassWorld, nullptr, root, "Harbour"), {"HARBOUR", "1, 0, 0, 1", "", ""});
  };
  const image::Image shot = ShootProbe(scene, "Title menu test", {kShotWidth, kShotHeight}, 3);
  ASSERT_EQ(shot.width, std::uint32_t(kShotWidth));
  // The panel (300 x 180 of the 800 x 600 screen, centred, 20 from the top)
  // beside the buttons, and the caption's glyphs over its top.
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), {255, 0, 0}, 8));
  int inked = 0;
  for (std::uint32_t y = 20; y < 60; ++y) {
    for (std::uint32_t x = 200; x < 440; ++x) inked += PixelAt(shot, x, y)[1] > 128 ? 1 : 0;
  }
  EXPECT_GT(inked, 40);
}

// A menu's buttons are as wide as their text, and the focused one wears a
// rim scaled with the screen. At 1600 x 1200 (twice 800 x 600) the menu is
// 600 wide and centred, 40 from the top; "Restart level", focused, is 201 x
// 36 doubled, centred at x 800 from y 180: its text stays inside it, and
// the white rim round it is 4 pixels wide.
TEST(TitleMenuTest, ButtonsFitTheirTextAndTheFocusRimScalesWithTheScreen) {
  SceneDescription scene;
  scene.addResources = AddMenuSkin;
  scene.buildObjects = [](Object& root) {
    Object& world = *CreateObject(kClassWorld, nullptr, root, "Harbour");
    AddMenuWindow(world, "Menu", "1, 0, 0, 1", {{"Restart level", ""}, {"Resume", ""}});
    AddTitleMenu(world, {"HARBOUR", "1, 0, 0, 1", "this/Title.Stop(); this/Menu.SetWindowFocus();", ""});
  };
  const image::Image shot = ShootProbe(scene, "Menu width test", {1600, 1200}, 3);
  ASSERT_EQ(shot.width, 1600u);
  EXPECT_TRUE(Near(PixelAt(shot, 590, 216), {255, 0, 0}, 8)) << "the panel beside the button";
  EXPECT_TRUE(Near(PixelAt(shot, 596, 216), {255, 255, 255}, 8)) << "the rim";
  EXPECT_TRUE(Near(PixelAt(shot, 606, 216), {77, 102, 204}, 8)) << "the button's left end, clear of its text";
  EXPECT_TRUE(Near(PixelAt(shot, 994, 216), {77, 102, 204}, 8)) << "its right end";
  int inked = 0;
  for (std::uint32_t y = 182; y < 250; ++y) {
    for (std::uint32_t x = 620; x < 980; ++x) inked += PixelAt(shot, x, y)[0] > 200 && PixelAt(shot, x, y)[1] > 200;
  }
  EXPECT_GT(inked, 100) << "the text between them";
}

}  // namespace
}  // namespace tge::test
