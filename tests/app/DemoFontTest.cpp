// The demo's fonts as written: every printable ASCII character has a glyph
// of its own with ink in the texture, and the space has none.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "demo/DemoData.h"
#include "platform/image/Image.h"
#include "services/resources/FontResource.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

// Scales the glyph's texture coordinates by the image size into a pixel box, left and top
// inclusive, right and bottom exclusive and clamped to the image, and reports true at the first
// pixel whose first of four bytes is nonzero; for example, uLeft 0.25 on a 256-wide texture starts
// at column 64.
bool InkIn(const image::Image& texture, const Glyph& glyph) {
  const auto left = std::uint32_t(glyph.uLeft * float(texture.width));
  const auto right = std::uint32_t(glyph.uRight * float(texture.width));
  const auto top = std::uint32_t(glyph.vTop * float(texture.height));
  const auto bottom = std::uint32_t(glyph.vBottom * float(texture.height));
  for (std::uint32_t y = top; y < bottom && y < texture.height; ++y) {
    for (std::uint32_t x = left; x < right && x < texture.width; ++x) {
      // The row offset is widened to size_t before multiplying, so large textures don't overflow
      // 32 bits.
      if (texture.pixels[(std::size_t(y) * texture.width + x) * 4] != 0) return true;
    }
  }
  return false;
}

TEST(DemoFontTest, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  ::tge::testing::TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteDemoFiles(folder.Path() / "Data", DemoOptions{}, error)) << error;
  for (const char* name : {"MenuFont", "HudFont"}) {
    SCOPED_TRACE(name);
    const std::string file = folder.ReadFile(std::string("Data/") + name + ".fnt");
    FontData font;
    ASSERT_TRUE(FontResource::Parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), font, error))
        << error;
    const std::string bitmap = folder.ReadFile(std::string("Data/") + name + "Tex.png");
    image::Image texture;
    ASSERT_TRUE(image::DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bitmap.data()), bitmap.size()),
                                   texture, error))
        << error;
    // The map must hold an entry for '~' (126) for the loop's lookups to stay in range.
    ASSERT_GT(font.characterMap.size(), std::size_t('~'));
    std::set<std::uint16_t> seen;
    for (char c = '!'; c <= '~'; ++c) {
      SCOPED_TRACE(c);
      const std::uint16_t glyph = font.characterMap[std::size_t(c)];
      // insert returns false on a repeat, so two characters on one glyph fail here.
      EXPECT_TRUE(seen.insert(glyph).second) << "shares a glyph";
      // ASSERT stops this font before glyphs[glyph] is read out of range.
      ASSERT_LT(glyph, font.glyphs.size());
      EXPECT_TRUE(InkIn(texture, font.glyphs[glyph]));
    }
    EXPECT_FALSE(InkIn(texture, font.glyphs[font.characterMap[std::size_t(' ')]]));
  }
}

}  // namespace
}  // namespace tge::test
