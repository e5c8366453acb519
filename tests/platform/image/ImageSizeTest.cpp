/*
 * Tests that ReadImageSize takes width, height and face count from the header alone, for BMP, TGA,
 * DDS cube, PNG and JPEG. When DecodeImage accepts the same file, the decoded image must have that
 * size. A BMP claiming 8192 x 8192 from a few bytes still reports its size, though decoding may
 * refuse it. An oversized header and an unknown format fail with fixed messages.
 */
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "tests/platform/image/HostileImages.h"
#include "tests/platform/image/ImageFixtures.h"

namespace tge::image {
namespace {

// The size from the header alone is the size the decoder gives; files the
// decoders refuse for their bytes still show the size they claim.
TEST(ImageSize, ReadFromTheHeaderOfEachFormat) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    ImageSize size;
  };
  test::Bytes tga;
  // An 18-byte TGA header of type 3, 3 x 2 at 8 bits, then six pixel bytes.
  tga.Raw({0, 0, 3}).Zeros(9).U16(3).U16(2).Raw({8, 0}).Zeros(6);
  const test::Bytes cube = test::DdsHeader(4, 4, 1, 0x40, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 0xFE00)
                               .Zeros(6 * 4 * 4 * 4);
  const Case cases[] = {
      {"BMP", test::EmptyRunLengthBmp(5, 3), {5, 3, 1}},
      {"TGA", tga.data, {3, 2, 1}},
      {"DDS cube", cube.data, {4, 4, 6}},
      {"PNG", test::BlankPng(7, 9, 8, 6), {7, 9, 1}},
      {"JPEG", test::EmptyProgressiveJpeg(24, 16, 3, 2), {24, 16, 1}},
      {"BMP claiming more than its bytes hold", test::EmptyRunLengthBmp(8192, 8192), {8192, 8192, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageSize size;
    std::string error;
    ASSERT_TRUE(ReadImageSize(c.file, size, error)) << error;
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
    EXPECT_EQ(size.faces, c.size.faces);
    Image image;
    // Files the decoder refuses only skip the size comparison.
    if (!DecodeImage(c.file, image, error)) continue;
    EXPECT_EQ(image.width, c.size.width);
    EXPECT_EQ(image.height, c.size.height);
    EXPECT_EQ(image.faces, c.size.faces);
  }
  ImageSize size;
  std::string error;
  EXPECT_FALSE(ReadImageSize(test::EmptyRunLengthBmp(20000, 1), size, error));
  EXPECT_EQ(error, "IMAGE: image of 20000 x 1 is too large");
  EXPECT_FALSE(ReadImageSize(std::vector<std::uint8_t>{1, 2, 3}, size, error));
  EXPECT_EQ(error, "IMAGE: unknown image format");
}

}  // namespace
}  // namespace tge::image
