// Pictures at every width the converter treats differently: each row is read
// by the frame's pitch, and the buffer the converter writes has the room its
// wide stores need (a fault here corrupts the heap under glibc's checks, or
// faults under ASan). Movies from other encoders at small sizes, and the
// picture limit a file's size sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/video/MediaFile.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/SparseH264.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMovieFile.h"

namespace tge::video {
namespace {

std::uint32_t PixelAt(const VideoFrame& frame, int x, int y) {
  const std::uint8_t* at = frame.Row(y) + std::size_t(x) * 4;
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// Decodes every picture, checking its layout; the count of pictures.
int DecodeAll(MediaFile& file, const std::function<void(const VideoFrame&)>& check) {
  VideoFrame frame;
  std::vector<std::uint8_t> sound;
  int pictures = 0;
  while (file.NextFrame(frame)) {
    EXPECT_EQ(frame.width, file.Info().width);
    EXPECT_EQ(frame.height, file.Info().height);
    EXPECT_GE(frame.pitch, frame.width * 4);
    check(frame);
    file.TakeAudio(sound);
    ++pictures;
  }
  return pictures;
}

TEST(MediaFilePictureTest, EveryWidthDecodesWithItsRowsInPlace) {
  constexpr int kHeight = 16;
  std::vector<int> widths;
  for (int width = 1; width <= 64; ++width) widths.push_back(width);
  widths.insert(widths.end(), {426, 854});
  const testing::TempFolder folder;
  for (int width : widths) {
    SCOPED_TRACE(width);
    const std::string path = folder / ("w" + std::to_string(width) + ".mpg");
    std::string error;
    ASSERT_TRUE(tools::WriteTestMovie(path, {width, kHeight, 25, 0.12, false}, error)) << error;
    auto file = MediaFile::Open(path, false, error);
    ASSERT_NE(file, nullptr) << error;
    const int pictures = DecodeAll(*file, [&](const VideoFrame& frame) {
      if (frame.time > 0.05) return;  // the colours swap at half time
      for (int x : {0, width - 1}) {
        EXPECT_TRUE(test::NearArgb(PixelAt(frame, x, 0), test::kMovieRed, test::kMovieTolerance)) << "x " << x;
        EXPECT_TRUE(test::NearArgb(PixelAt(frame, x, kHeight - 1), test::kMovieBlue, test::kMovieTolerance))
            << "x " << x;
      }
    });
    EXPECT_EQ(pictures, 3);
  }
}

TEST(MediaFilePictureTest, SmallMoviesFromOtherEncodersPlayEveryPicture) {
  struct Case {
    const char* file;
    int width, height;
  };
  for (const Case& c : {Case{"h264_24x24.mp4", 24, 24}, Case{"theora_40x10.ogv", 40, 10}, Case{"mpeg1_2x2.mpg", 2, 2}}) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto file = MediaFile::Open(std::string(TGE_TEST_DATA) + "/video/" + c.file, true, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->Info().width, c.width);
    EXPECT_EQ(file->Info().height, c.height);
    EXPECT_GT(DecodeAll(*file, [](const VideoFrame& frame) { EXPECT_EQ(PixelAt(frame, 0, 0) >> 24, 0xFFu); }), 1);
  }
}

// The times of every picture to the end, read twice with a rewind between:
// the second pass must give the same pictures from the first.
TEST(MediaFilePictureTest, EveryContainerRewindsToItsFirstPicture) {
  const testing::TempFolder folder;
  std::vector<std::string> paths;
  for (const char* file : {"h264_24x24.mp4", "theora_40x10.ogv", "mpeg1_2x2.mpg"}) {
    paths.push_back(std::string(TGE_TEST_DATA) + "/video/" + file);
  }
  struct Written {
    const char* name;
    tools::TestMovie movie;
  };
  for (const Written& w : {Written{"tone.mpg", {64, 48, 25, 0.6, true}},
                           Written{"mpeg1.mpg", {64, 48, 25, 0.6, false}},
                           Written{"mpeg2.mpg", {64, 48, 25, 0.6, false, tools::MovieCodec::Mpeg2}},
                           Written{"theora.ogv", {64, 48, 25, 0.6, false, tools::MovieCodec::Theora}}}) {
    std::string error;
    paths.push_back(folder / w.name);
    ASSERT_TRUE(tools::WriteTestMovie(paths.back(), w.movie, error)) << w.name << ": " << error;
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::string error;
    auto file = MediaFile::Open(path, true, error);
    ASSERT_NE(file, nullptr) << error;
    std::vector<double> times[2];
    for (std::vector<double>& pass : times) {
      DecodeAll(*file, [&pass](const VideoFrame& frame) { pass.push_back(frame.time); });
      ASSERT_TRUE(file->Rewind());
    }
    EXPECT_GT(times[0].size(), 1u);
    EXPECT_EQ(times[1], times[0]);
  }
}

// Theora pictures whose size is not a whole number of 16 x 16 blocks lie
// offset inside a larger frame, which the system's decoder refuses: the
// refusal names the decoder and the picture, not a missing decoder.
TEST(MediaFilePictureTest, PictureTheDecoderCannotOpenIsRefusedSayingSo) {
  const testing::TempFolder folder;
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{17, 9}}) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    SCOPED_TRACE(size);
    const std::string path = folder / "odd.ogv";
    std::string error;
    ASSERT_TRUE(tools::WriteTestMovie(path, {width, height, 25, 0.12, false, tools::MovieCodec::Theora}, error))
        << error;
    auto file = MediaFile::Open(path, false, error);
    if (file) {  // a decoder that opens these is as good
      EXPECT_EQ(DecodeAll(*file, [](const VideoFrame&) {}), 3);
      continue;
    }
    EXPECT_NE(error.find("theora decoder could not open a picture of " + size + " in yuv420p"), std::string::npos)
        << error;
  }
}

// Pictures declared by a few dozen bytes: full HD is taken from any file,
// a larger one only from a file large enough for it.
TEST(MediaFilePictureTest, PictureLargerThanItsFileAllowsIsRefusedBeforeDecoding) {
  struct Case {
    int width, height;
    bool accepted;
  };
  const testing::TempFolder folder;
  for (const Case& c : {Case{1920, 1088, true}, Case{2048, 1088, false}, Case{16384, 8192, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string path = folder / "sparse.h264";
    const std::vector<std::uint8_t> bytes = tools::SparseH264(c.width, c.height, 2);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(MediaFile::MaxPicturePixels(bytes.size()), 1920 * 1088);
    std::string error;
    auto file = MediaFile::Open(path, false, error);
    if (!c.accepted) {
      EXPECT_EQ(file, nullptr);
      EXPECT_NE(error.find("too large"), std::string::npos) << error;
      continue;
    }
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->Info().width, c.width);
    EXPECT_EQ(DecodeAll(*file, [](const VideoFrame&) {}), 2);
  }
}

}  // namespace
}  // namespace tge::video
