// A hostile movie or streamed sound costs what its bytes allow, not what
// its headers claim: a movie whose pictures are far larger than its file
// is refused with the library's fixed state allocated, and nothing sized
// by its pictures (a bare H.264 stream declares them only in its data), and
// a streamed WAVE header is read without the chunks it steps over.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AllocationCount.h"
#include "core/files/FileSystem.h"
#include "core/files/SerializeStream.h"
#include "platform/video/MediaFile.h"
#include "services/sound/SoundStream.h"
#include "tests/allocation/HeapPeak.h"
#include "tests/support/SparseH264.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

// The library's own state (format and decoder contexts, their tables and
// I/O buffers) comes on top of the bytes a file may cost.
constexpr long kMovieFixedBytes = 1l << 20;
constexpr long kMovieBytesPerFileByte = 16;

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(HostileMediaAllocation, MovieWithPicturesBeyondItsFileIsRefusedAtTheCostOfItsHeaders) {
  if (!HeapPeak::Available()) GTEST_SKIP() << "the C heap is counted only under the address sanitizer";
  struct Case {
    int width, height;
  };
  const testing::TempFolder folder;
  for (const Case& c : {Case{16384, 8192}, Case{16384, 16000}, Case{8192, 8192}, Case{4096, 2160}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string path = folder / "large.h264";
    const std::vector<std::uint8_t> bytes = tools::SparseH264(c.width, c.height, 9);
    WriteFile(path, bytes);
    HeapPeak::Reset();
    std::string error;
    EXPECT_EQ(video::MediaFile::Open(path, true, error), nullptr);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_LE(HeapPeak::Peak(), kMovieFixedBytes + kMovieBytesPerFileByte * long(bytes.size()));
  }
}

// A sparse file of 200 MB: a chunk of that size before the format and the
// data, or no RIFF header at all.
TEST(HostileMediaAllocation, StreamedWaveHeaderReadsOnlyTheHeadersOfItsChunks) {
  constexpr std::uint32_t kJunkBytes = 200u << 20;
  const std::vector<std::uint8_t> head = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                          'J', 'U', 'N', 'K', 0, 0, 0, 0x0C};
  const std::vector<std::uint8_t> tail = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0,
                                          0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0};
  const testing::TempFolder folder;
  const std::string path = folder / "long.wav";
  WriteFile(path, head);
  std::filesystem::resize_file(path, head.size() + kJunkBytes);
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(tail.data()), std::streamsize(tail.size()));
    out.write("\x80\x80\x80\x80", 4);
  }
  for (bool riff : {true, false}) {
    SCOPED_TRACE(riff ? "RIFF" : "not RIFF");
    if (!riff) {
      std::fstream patch(path, std::ios::binary | std::ios::in | std::ios::out);
      patch.write("XIFF", 4);
    }
    SerializeStream file;
    file.SetFileSystem(GetDiskFileSystem());
    ASSERT_TRUE(file.Open(path, "rb"));
    audio::WaveFile wave;
    const long before = AllocatedBytes();
    EXPECT_EQ(SoundStream::ReadHeader(file, path, wave), riff) << wave.Error();
    EXPECT_LE(AllocatedBytes() - before, 8192);
    if (riff) {
      EXPECT_EQ(wave.DataOffset(), head.size() + kJunkBytes + tail.size());
    }
  }
}

}  // namespace
}  // namespace tge::test
