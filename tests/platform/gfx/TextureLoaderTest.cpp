/*
 * Tests that the texture loader turns an image file in memory into a texture on a recording
 * device. It covers a mip chain built by averaging 2 x 2 blocks, scaling and packing to a
 * requested size and format, loading a cube from six faces, and refusing bad or oversized files.
 * Inputs come from Bmp, which writes a 32-bit top-down BMP. Texels are read back with Word and
 * compared as 0xAARRGGBB values. A refusal must leave the texture pointer null.
 */
#include "platform/gfx/TextureLoader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/RecordingDevice.h"
#include "tests/platform/image/ImageFixtures.h"

namespace tge::gfx {
namespace {

using image::test::Bytes;

// A 32-bit top-down BMP (opaque) of the given 0x00RRGGBB pixels.
std::vector<std::uint8_t> Bmp(std::uint32_t width, std::uint32_t height,
                              std::initializer_list<std::uint32_t> pixels) {
  Bytes b;
  // 54 is the 14-byte file header plus the 40-byte info header, so the pixels follow at once. The
  // height is stored negated, which marks the rows top-down, so the first pixel given is the top
  // left.
  b.Text("BM").U32(0).U32(0).U32(54).U32(40).U32(width).U32(std::uint32_t(-std::int32_t(height)))
      .U16(1).U16(32).U32(0).Zeros(12).U32(0).U32(0);
  // Each 0x00RRGGBB value lands as bytes BB GG RR 00; the zero fourth byte still decodes as
  // opaque, as the 0xFF alpha the tests expect shows.
  for (std::uint32_t p : pixels) b.U32(p);
  return b.data;
}

// Reads the index-th 32-bit word in the host's byte order; memcpy avoids an unaligned read. The
// buffer must hold at least (index + 1) * 4 bytes.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  std::uint32_t value;
  std::memcpy(&value, &bytes[index * 4], 4);
  return value;
}

TEST(GfxTextureLoader, BuildsTheMipChainByHalving) {
  RecordingDevice device;
  std::unique_ptr<Texture> texture;
  std::string error;
  const auto file = Bmp(4, 2, {0x000000, 0x0000FF, 0x00FF00, 0x00FF00,
                               0x000000, 0x0000FF, 0x00FF00, 0x00FF00});
  ASSERT_EQ(LoadTextureFromMemory(device, file, {}, &texture, error), Result::kOk) << error;
  // 4 x 2 halves to 2 x 1 and then to 1 x 1, so there are three levels.
  ASSERT_EQ(texture->LevelCount(), 3u);
  EXPECT_EQ(Word(texture->ReadImage(0), 1), 0xFF0000FFu);
  const auto level1 = texture->ReadImage(1);
  ASSERT_EQ(level1.size(), 2u * 1 * 4);
  // The 2 x 2 block of black, blue, black and blue averages to 255 / 2 = 127.5 in blue, which
  // gives 0x80, so halves round up.
  EXPECT_EQ(Word(level1, 0), 0xFF000080u);
  EXPECT_EQ(Word(level1, 1), 0xFF00FF00u);
  // Level 1 holds blue 0x80 and green 0xFF; halving gives blue 0x40, and green 127.5 rounds to
  // 0x80.
  EXPECT_EQ(Word(texture->ReadImage(2), 0), 0xFF008040u);
}

TEST(GfxTextureLoader, ScalesAndPacksIntoTheAskedFormat) {
  RecordingDevice device;
  std::unique_ptr<Texture> texture;
  std::string error;
  const auto file = Bmp(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
  TextureRequest request;
  request.width = request.height = 1;
  request.levels = 1;
  request.format = kFormatR5G6B5;
  ASSERT_EQ(LoadTextureFromMemory(device, file, request, &texture, error), Result::kOk) << error;
  const auto image = texture->ReadImage(0);
  ASSERT_EQ(image.size(), 2u);
  // The two bytes read little-endian; full red fills the top five bits, giving 0xF800.
  EXPECT_EQ(image[0] | image[1] << 8, 0xF800);

  request.format = kFormatDxt5;  // kept decompressed
  ASSERT_EQ(LoadTextureFromMemory(device, file, request, &texture, error), Result::kOk) << error;
  TextureDesc desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.format, kFormatA8R8G8B8);
}

TEST(GfxTextureLoader, CubeTexturesNeedSixFaces) {
  RecordingDevice device;
  std::unique_ptr<Texture> texture;
  std::string error;
  Bytes cube = image::test::DdsHeader(1, 1, 1, 0x40, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 0xFE00);
  // Six 1 x 1 faces follow, face f holding f * 40 in blue, so the sixth face holds 200 = 0xC8.
  for (std::uint32_t face = 0; face < 6; ++face) cube.U32(face * 40);
  TextureRequest request;
  request.height = 2;
  ASSERT_EQ(LoadCubeTextureFromMemory(device, cube.data, request, &texture, error), Result::kOk) << error;
  EXPECT_EQ(texture->Kind(), TextureKind::kCube);
  EXPECT_EQ(Word(texture->ReadImage(0, kFaceNegativeZ), 3), 0xFF0000C8u);

  // A one-picture BMP has no six faces, so it is refused as invalid data and the output is reset
  // to null.
  EXPECT_EQ(LoadCubeTextureFromMemory(device, Bmp(1, 1, {0}), request, &texture, error), Result::kInvalidData);
  EXPECT_EQ(texture, nullptr);
  EXPECT_FALSE(error.empty());
  const std::vector<std::uint8_t> junk = {'B', 'M', 1, 2};
  EXPECT_EQ(LoadTextureFromMemory(device, junk, {}, &texture, error), Result::kInvalidData);
  EXPECT_EQ(texture, nullptr);
}

// The header says the picture is too large for the device: refused before
// its pixels are read (there are none here), with both sizes in the text.
TEST(GfxTextureLoader, RefusesAPictureLargerThanTheDeviceTakesFromItsHeader) {
  RecordingDevice device;
  std::unique_ptr<Texture> texture;
  std::string error;
  const std::vector<std::uint8_t> wide(Bmp(4097, 1, {}));
  EXPECT_EQ(LoadTextureFromMemory(device, wide, {}, &texture, error), Result::kFailed);
  EXPECT_EQ(error, "TEXTURE: a picture of 4097 x 1 is larger than the device takes (4096 x 4096)");
  TextureRequest small;
  small.width = small.height = 16;
  // The limit applies to the file's own size, so even a 16 x 16 request cannot take a picture 4097
  // rows tall.
  EXPECT_EQ(LoadTextureFromMemory(device, Bmp(1, 4097, {}), small, &texture, error), Result::kFailed);
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(device.CountCalls(CallType::kCreateTexture), 0u);
}

}  // namespace
}  // namespace tge::gfx
