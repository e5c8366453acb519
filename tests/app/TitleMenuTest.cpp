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

}  // namespace
}  // namespace tge::test
