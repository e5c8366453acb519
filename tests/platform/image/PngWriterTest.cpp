/*
 * Round-trips a 3 x 2 image through EncodePng, DetectFormat and DecodeImage, and checks that an
 * image short of pixel bytes encodes to nothing.
 */
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "platform/image/PngWriter.h"

namespace tge::image {
namespace {

// A picture of the screen is opaque whatever alpha the back buffer held.
TEST(ImagePngWriter, WrittenPngReadsBackWithTheSameRowsAndColoursOpaque) {
  Image image;
  image.width = 3;
  image.height = 2;
  for (std::uint8_t i = 0; i < 24; ++i) image.pixels.push_back(std::uint8_t(i * 10));
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  ASSERT_EQ(DetectFormat(bytes), ImageFormat::kPng);
  Image read;
  std::string error;
  ASSERT_TRUE(DecodeImage(bytes, read, error)) << error;
  EXPECT_EQ(read.width, 3u);
  EXPECT_EQ(read.height, 2u);
  // Indices 3, 7 ... 23 are each pixel's fourth byte, and the decoded picture holds them at 255,
  // so the expectation is made opaque only after encoding.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  EXPECT_EQ(read.pixels, image.pixels);
}

TEST(ImagePngWriter, ImageWithoutEnoughPixelsWritesNothing) {
  Image image;
  EXPECT_TRUE(EncodePng(image).empty());
  image.width = image.height = 2;
  image.pixels.resize(12);
  EXPECT_TRUE(EncodePng(image).empty());
}

}  // namespace
}  // namespace tge::image
