/*
 * Tests the BMP and PNG writers by decoding what they write. DetectFormat must find each writer's
 * own format, and rows and colours must come back. Alpha comes back as 255 except through
 * EncodePngWithAlpha, which keeps it. Every writer must write nothing for an empty image or for
 * pixels shorter than width x height x 4.
 */
#include <gtest/gtest.h>

#include "platform/image/BmpWriter.h"
#include "platform/image/Image.h"
#include "platform/image/PngWriter.h"

namespace tge::image {
namespace {

// Pairs an encoder with the format its output must be detected as.
struct ImageWriter {
  const char* name;
  std::vector<std::uint8_t> (*encode)(const Image&);
  ImageFormat format;
};

constexpr ImageWriter kImageWriters[] = {{"bmp", EncodeBmp, ImageFormat::kBmp}, {"png", EncodePng, ImageFormat::kPng}};
constexpr ImageWriter kAllWriters[] = {{"bmp", EncodeBmp, ImageFormat::kBmp},
                                       {"png", EncodePng, ImageFormat::kPng},
                                       {"png with alpha", EncodePngWithAlpha, ImageFormat::kPng}};

// A picture of the screen reads back opaque whatever alpha the back buffer
// held.
TEST(ImageWriters, WrittenPicturesReadBackWithTheSameRowsAndColoursOpaque) {
  Image image;
  image.width = 3;
  image.height = 2;
  // 3 x 2 pixels of 4 bytes make 24 bytes: 0, 10, ..., 230.
  for (std::uint8_t i = 0; i < 24; ++i) image.pixels.push_back(std::uint8_t(i * 10));
  Image opaque = image;
  // Alpha is the fourth byte of each pixel, at indices 3, 7 and so on.
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  for (const ImageWriter& writer : kImageWriters) {
    const std::vector<std::uint8_t> bytes = writer.encode(image);
    EXPECT_EQ(DetectFormat(bytes), writer.format) << writer.name;
    Image read;
    std::string error;
    ASSERT_TRUE(DecodeImage(bytes, read, error)) << writer.name << ": " << error;
    EXPECT_EQ(read.width, 3u) << writer.name;
    EXPECT_EQ(read.height, 2u) << writer.name;
    EXPECT_EQ(read.pixels, opaque.pixels) << writer.name;
  }
}

// A texture keeps what shows through it.
TEST(ImageWriters, PngWithAlphaReadsBackWithItsAlpha) {
  Image image;
  image.width = 2;
  image.height = 2;
  image.pixels = {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255, 255, 255, 255, 7};
  Image read;
  std::string error;
  ASSERT_TRUE(DecodeImage(EncodePngWithAlpha(image), read, error)) << error;
  EXPECT_EQ(read.width, 2u);
  EXPECT_EQ(read.height, 2u);
  EXPECT_EQ(read.pixels, image.pixels);
}

TEST(ImageWriters, ImageWithoutEnoughPixelsWritesNothing) {
  Image image;
  Image shortImage;
  shortImage.width = shortImage.height = 2;
  // 12 bytes fall short of the 2 x 2 x 4 = 16 the size needs.
  shortImage.pixels.resize(12);
  for (const ImageWriter& writer : kAllWriters) {
    EXPECT_TRUE(writer.encode(image).empty()) << writer.name;
    EXPECT_TRUE(writer.encode(shortImage).empty()) << writer.name;
  }
}

}  // namespace
}  // namespace tge::image
