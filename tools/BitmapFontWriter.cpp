/*
 * Builds a bitmap font from the glyph table below and registers it. MakeFontImage draws each
 * glyph, scaled by two, into its own cell of an RGBA texture. MakeFontFile writes the binary
 * description: its character map and per-glyph texture rectangles point into that same cell grid,
 * so the two must agree on kCell, kCellsPerRow and the glyph order. Bytes serializes that file
 * field by field. AddBitmapFont writes the .fnt, then the texture, and ties them together through
 * an additive material on the registered font.
 */
#include "tools/BitmapFontWriter.h"

#include <array>
#include <cstdint>
#include <vector>

#include "services/ErrorMessage.h"
#include "services/render/MaterialType.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/TextureResource.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

// Inked indexes glyph[row][column] within these bounds, so every string in the table must hold
// exactly five characters and every glyph exactly seven strings.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
// One string per row, '#' for an inked pixel.
using GlyphRows = std::array<const char*, kGlyphRows>;

// Glyph i draws the character kFirstCharacter + i.
constexpr char kFirstCharacter = ' ';
// Ordered by character code with no gaps. An entry's index is both its texture cell and the glyph
// number the .fnt map gives its character; the static_assert below checks there is one entry for
// each code from space to tilde, 95 in all.
constexpr GlyphRows kGlyphs[] = {
    {".....", ".....", ".....", ".....", ".....", ".....", "....."},  // space
    {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."},  // !
    {".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."},  // "
    {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."},  // #
    {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."},  // $
    {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"},  // %
    {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"},  // &
    {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."},  // '
    {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."},  // (
    {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."},  // )
    {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."},  // *
    {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."},  // +
    {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."},  // ,
    {".....", ".....", ".....", "#####", ".....", ".....", "....."},  // -
    {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."},  // .
    {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."},  // /
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},  // 9
    {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."},  // :
    {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."},  // ;
    {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."},  // <
    {".....", ".....", "#####", ".....", "#####", ".....", "....."},  // =
    {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."},  // >
    {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."},  // ?
    {".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."},  // @
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."},  // [
    {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."},  // backslash
    {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."},  // ]
    {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."},  // ^
    {".....", ".....", ".....", ".....", ".....", ".....", "#####"},  // _
    {".#...", "..#..", "...#.", ".....", ".....", ".....", "....."},  // `
    {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"},  // a
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."},  // b
    {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."},  // c
    {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"},  // d
    {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."},  // e
    {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."},  // f
    {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."},  // g
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"},  // h
    {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."},  // i
    {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."},  // j
    {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."},  // k
    {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // l
    {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"},  // m
    {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"},  // n
    {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."},  // o
    {".....", ".....", "####.", "#...#", "####.", "#....", "#...."},  // p
    {".....", ".....", ".##.#", "#..##", ".####", "....#", "....#"},  // q
    {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."},  // r
    {".....", ".....", ".###.", "#....", ".###.", "....#", "####."},  // s
    {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."},  // t
    {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"},  // u
    {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // v
    {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."},  // w
    {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"},  // x
    {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."},  // y
    {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"},  // z
    {"...#.", "..#..", "..#..", ".#...", "..#..", "..#..", "...#."},  // {
    {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // |
    {".#...", "..#..", "..#..", "...#.", "..#..", "..#..", ".#..."},  // }
    {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."},  // ~
};
static_assert(std::size(kGlyphs) == '~' - ' ' + 1);

// Each glyph pixel is 2 x 2 texels in a 16 x 16 cell of a 256 x 128 texture.
constexpr std::uint32_t kTextureWidth = 256;
constexpr std::uint32_t kTextureHeight = 128;
// A 16-texel cell holds a glyph of 5 x 2 = 10 by 7 x 2 = 14 texels, placed at kGlyphLeft and
// kGlyphTop. That leaves cell columns 0-2 and 13-15 blank across, and rows 0 and 15 blank down.
constexpr std::uint32_t kCell = 16;
constexpr std::uint32_t kCellsPerRow = kTextureWidth / kCell;
// 16 cells per row by 8 rows gives 128 cells; the 95 glyphs fill rows 0 to 5, and the assert fails
// the build if the table outgrows the texture.
static_assert(std::size(kGlyphs) <= kCellsPerRow * (kTextureHeight / kCell));
constexpr std::uint32_t kPixel = 2;
constexpr std::uint32_t kGlyphLeft = 3;
constexpr std::uint32_t kGlyphTop = 1;
// The ten inked texels plus one blank texel on each side: MakeFontFile's rectangle for a glyph
// spans cell columns 2 to 13.
constexpr std::int16_t kGlyphWidth = 12;
// Taken from the header, so callers that size a line as n times kBitmapFontAdvance match the
// advance written into the font file.
constexpr std::int16_t kGlyphAdvance = kBitmapFontAdvance;
constexpr float kLineHeight = 16;
constexpr float kBaseline = 0;

// Appends each value's bytes exactly as they lie in memory, so the file takes the host's byte
// order and each type's own size, with nothing between fields. Put returns the same object so that
// writes chain in file order.
class Bytes {
 public:
  template <class T>
  Bytes& Put(T value) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
    data.insert(data.end(), raw, raw + sizeof(T));
    return *this;
  }
  std::vector<std::uint8_t> data;
};

// Maps a texel of a cell to a pixel of the glyph. Texels left of kGlyphLeft or above kGlyphTop are
// blank, which also keeps the unsigned subtractions below from wrapping. Example: x = 5, y = 4
// gives column (5 - 3) / 2 = 1 and row (4 - 1) / 2 = 1, so the texel is inked when glyph[1][1] is
// '#'. x = 13 gives column 5, past the glyph, so it stays blank.
bool Inked(const GlyphRows& glyph, std::uint32_t x, std::uint32_t y) {
  if (x < kGlyphLeft || y < kGlyphTop) return false;
  const std::uint32_t column = (x - kGlyphLeft) / kPixel;
  const std::uint32_t row = (y - kGlyphTop) / kPixel;
  return column < kGlyphColumns && row < kGlyphRows && glyph[row][column] == '#';
}

image::Image MakeFontImage() {
  image::Image image;
  image.width = kTextureWidth;
  image.height = kTextureHeight;
  // Every byte starts at zero, so texels outside the ink are black with zero alpha; under the
  // additive material, black adds nothing.
  image.pixels.assign(image.FaceBytes(), 0);
  for (std::size_t glyph = 0; glyph < std::size(kGlyphs); ++glyph) {
    // Glyph n sits in cell column n % 16 and cell row n / 16: glyph 33 ('A') gets left = 1 * 16 =
    // 16 and top = 2 * 16 = 32.
    const std::uint32_t left = std::uint32_t(glyph % kCellsPerRow) * kCell;
    const std::uint32_t top = std::uint32_t(glyph / kCellsPerRow) * kCell;
    for (std::uint32_t y = 0; y < kCell; ++y) {
      for (std::uint32_t x = 0; x < kCell; ++x) {
        if (!Inked(kGlyphs[glyph], x, y)) continue;
        // Four bytes per texel, with rows of kTextureWidth texels one after another; setting all
        // four channels makes the ink opaque white.
        std::uint8_t* p = &image.pixels[(std::size_t(top + y) * kTextureWidth + left + x) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    }
  }
  return image;
}

// Codes below the first character draw as a blank (glyph 0, the space).
std::vector<std::uint8_t> MakeFontFile() {
  // last = 32 + 95 - 1 = 126, the code of '~', and it bounds the character map written next.
  const auto glyphCount = static_cast<std::uint16_t>(std::size(kGlyphs));
  const std::uint16_t last = kFirstCharacter + glyphCount - 1;
  Bytes file;
  // The header in file order: a uint32 1, the line height, the baseline, the line height again, a
  // zero float, then last as a uint16.
  file.Put<std::uint32_t>(1).Put(kLineHeight).Put(kBaseline).Put(kLineHeight).Put(0.0f).Put(last);
  // One uint16 glyph number for each code from 0 to last, so the map has 127 entries and code c
  // sits at entry c: 'A' (65) maps to 65 - 32 = 33.
  for (std::uint16_t code = 0; code <= last; ++code) {
    file.Put<std::uint16_t>(code < kFirstCharacter ? 0 : static_cast<std::uint16_t>(code - kFirstCharacter));
  }
  file.Put<std::uint32_t>(glyphCount);
  for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
    // The rectangle is stored as fractions of the texture. For glyph 33, left is 16 + 2 = 18 and
    // top is 32, giving u from 18 / 256 to 30 / 256 and v from 32 / 128 = 0.25 to 48 / 128 =
    // 0.375.
    const float left = float(std::uint32_t(glyph % kCellsPerRow) * kCell + 2);
    const float top = float(std::uint32_t(glyph / kCellsPerRow) * kCell);
    const float width = kTextureWidth;
    const float height = kTextureHeight;
    file.Put(left / width).Put(top / height).Put((left + kGlyphWidth) / width).Put((top + kCell) / height);
    // Four int16 values follow: zero, the width 12, the advance 13 and zero.
    file.Put<std::int16_t>(0).Put(kGlyphWidth).Put(kGlyphAdvance).Put<std::int16_t>(0);
  }
  return file.data;
}

}  // namespace

// The .fnt is written before the texture is made, so if the texture step fails the .fnt stays on
// disk. The material needs the texture pointer and the font needs the material, so the three are
// registered in that order.
bool AddBitmapFont(ResourceDatabase& resources, const std::filesystem::path& dataFolder, const std::string& name) {
  if (!WriteDataFile(dataFolder / (name + ".fnt"), MakeFontFile())) return false;
  TextureResource* texture = AddTexture(resources, dataFolder, name + "Tex", MakeFontImage());
  if (texture == nullptr) return false;
  auto& material = AddMaterialOfType(resources, name + "Mat", kMaterialAdd, texture);
  RegisterResource<FontResource>(resources, name, name + ".fnt").material = &material;
  return true;
}

}  // namespace tge
