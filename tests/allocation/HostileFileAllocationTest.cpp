// A hostile file costs no more memory than a small multiple of its size: its
// loader weighs every size and count it reads against the bytes it has
// before it allocates, and refuses the file.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AllocationCount.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/image/Image.h"
#include "tests/platform/image/HostileImages.h"
#include "tests/platform/image/ImageFixtures.h"

namespace tge::test {
namespace {

using Loader = std::function<bool(std::span<const std::uint8_t>)>;

// name is shown in the trace, and load returns whether the loader accepted the bytes.
struct HostileFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  Loader load;
};

// Two hex digits make one byte, so "0aff" gives {0x0a, 0xff}; an odd trailing digit is dropped.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// a is taken by value, so the caller's vectors are left unchanged.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each call gets a fresh image and error text, and both are thrown away, so only the decoder's
// verdict counts.
Loader Decoder(bool (*decode)(std::span<const std::uint8_t>, image::Image&, std::string&)) {
  return [decode](std::span<const std::uint8_t> data) {
    image::Image image;
    std::string error;
    return decode(data, image, error);
  };
}

// Error texts and the loaders' small fixed state come on top of the file.
constexpr long kSlackBytes = 8192;
// A 32-byte file may cost at most 8192 + 16 × 32 = 8704 bytes.
constexpr long kBytesPerFileByte = 16;

// count must not be greater than the vector's size.
std::vector<std::uint8_t> WithoutLastBytes(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

// Each name gives the size its header claims, which is far more memory than the file's own bytes
// could fill.
std::vector<HostileFile> HostileFiles() {
  using image::test::BlankPng;
  using image::test::DdsHeader;
  using image::test::EmptyProgressiveJpeg;
  using image::test::EmptyRunLengthBmp;
  constexpr std::uint32_t kFourCc = 0x4, kRgb = 0x40;
  return {
      {"BMP core header 16384 x 4096 at one bit, no pixels",
       FromHex("424d0000000000000000200000000c0000000040001001000100000000ffffff"), Decoder(image::DecodeBmp)},
      {"BMP run-length 8192 x 8192 that ends at once", EmptyRunLengthBmp(8192, 8192), Decoder(image::DecodeBmp)},
      {"BMP run-length 12036 x 4099, a delta, then the end", EmptyRunLengthBmp(12036, 4099, 255, 255),
       Decoder(image::DecodeBmp)},
      {"BMP run-length 2048 x 2048 without an end", WithoutLastBytes(EmptyRunLengthBmp(2048, 2048, 9, 9), 2),
       Decoder(image::DecodeBmp)},
      {"TGA true colour 16384 x 4096, no pixels", FromHex("000002000000000000000000004000102008"),
       Decoder(image::DecodeTga)},
      {"TGA run-length 16384 x 4096, one packet", FromHex("00000a000000000000000000004000102008") +
       FromHex("ff01020304"), Decoder(image::DecodeTga)},
      {"PNG 16384 x 4096 RGBA, 12 bytes of image data",
       FromHex("89504e470d0a1a0a0000000d49484452000040000000100008060000008a1df9330000000c49444154789c6360a00c00"
               "0000400001b7347cef0000000049454e44ae426082"),
       Decoder(image::DecodePng)},
      {"PNG 16384 x 4096 at 1 bit, blank", BlankPng(16384, 4096, 1), Decoder(image::DecodePng)},
      {"PNG 16384 x 4096 at 1 bit, junk data", BlankPng(16384, 4096, 1, 0, 8192), Decoder(image::DecodePng)},
      {"JPEG 8192 x 8192 grey, one empty scan", EmptyProgressiveJpeg(8192, 8192, 1, 1), Decoder(image::DecodeJpeg)},
      {"JPEG 8192 x 8192 in three components", EmptyProgressiveJpeg(8192, 8192, 3, 1), Decoder(image::DecodeJpeg)},
      {"JPEG 1024 x 1024 grey, 5,000 scans", EmptyProgressiveJpeg(1024, 1024, 1, 5000), Decoder(image::DecodeJpeg)},
      {"DDS 8192 x 8192 DXT1, no blocks", DdsHeader(8192, 8192, 1, kFourCc, "DXT1", 0, {0, 0, 0, 0}).data,
       Decoder(image::DecodeDds)},
      {"DDS 4096 x 4096 at 32 bits, one row", DdsHeader(4096, 4096, 1, kRgb, nullptr, 32,
       {0xFF0000, 0xFF00, 0xFF, 0}).Zeros(4096 * 4).data, Decoder(image::DecodeDds)},
  };
}

// The bound is measured as the change in AllocatedBytes across each load.
TEST(HostileFileAllocation, EachLoaderRefusesWithoutAllocatingBeyondTheFile) {
  for (const HostileFile& file : HostileFiles()) {
    SCOPED_TRACE(file.name);
    const long before = AllocatedBytes();
    // With no allocations counted, the bound below would pass with nothing measured.
    ASSERT_GT(AllocationCount(), 0) << "the counting operator new is not in effect";
    EXPECT_FALSE(file.load(file.bytes));
    // The bound grows with the file, so a loader may cost a fixed slack plus a multiple of the
    // file, but not what the header claims.
    EXPECT_LE(AllocatedBytes() - before, kSlackBytes + kBytesPerFileByte * long(file.bytes.size()));
  }
}

// The texture path reads the picture's size from its header and refuses what
// the device cannot take before decoding: this blank PNG would decode to
// 16 MB, within what its bytes allow.
TEST(HostileFileAllocation, TexturePathRefusesAPictureTooLargeForTheDevice) {
  const std::vector<std::uint8_t> file = image::test::BlankPng(8192, 512, 1);
  gfx::RecordingDevice device;
  std::unique_ptr<gfx::Texture> texture;
  std::string error;
  const long before = AllocatedBytes();
  // The size must be refused before decoding; a full decode would use far more than the bound
  // below allows.
  EXPECT_EQ(gfx::LoadTextureFromMemory(device, file, {}, &texture, error), gfx::Result::kFailed);
  EXPECT_LE(AllocatedBytes() - before, kSlackBytes + kBytesPerFileByte * long(file.size()));
}

}  // namespace
}  // namespace tge::test
