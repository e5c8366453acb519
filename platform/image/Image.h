// Decoding of texture images from memory: BMP, TGA and DDS by our own
// readers, PNG through libpng and JPEG through libjpeg. Every reader checks
// the sizes and counts it reads against the bytes it has and against the
// image limits before it allocates, and reports bad input as an error text;
// none ends the process.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tge::image {

// Larger images are refused: a side beyond kMaxSide or more than kMaxPixels
// pixels over all faces.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 1ull << 26;

// A compressed image whose file is too short for its size is refused before
// its pixels are made: beyond kFreePixels (2048 x 2048, 16 MB of pixels),
// each byte of its coded data may stand for at most kMaxPixelsPerByte
// pixels, half a kilobyte of decoded pixels, so 64 KB of file make at most
// 32 MB. That is what run-length data can fill (at most 255 pixels for two
// bytes), and a JPEG may spend no less than four bits on each 8 x 8 block of
// each component, as a sequential file with the standard code tables does
// even on a blank picture (two bits for its mean and two or four to end it).
// Only a nearly blank picture larger than kFreePixels goes past it: a PNG
// (deflate expands up to 1032 times) or a JPEG with tables made to fit it.
constexpr std::uint64_t kMaxPixelsPerByte = 128;
constexpr std::uint64_t kFreePixels = 1ull << 22;

// Pixels are 4 bytes each in the order blue, green, red, alpha (a 32-bit
// 0xAARRGGBB value read little-endian), rows top first, faces one after the
// other (+X, -X, +Y, -Y, +Z, -Z for a cube map). Only the top mip level of
// a file is kept.
struct Image {
  std::uint32_t width = 0, height = 0;
  std::uint32_t faces = 1;
  std::vector<std::uint8_t> pixels;

  std::size_t FaceBytes() const { return std::size_t(width) * height * 4; }
};

// The size a file's header gives, read without decoding its pixels.
struct ImageSize {
  std::uint32_t width = 0, height = 0;
  std::uint32_t faces = 1;
};

enum class ImageFormat { kUnknown, kBmp, kTga, kDds, kPng, kJpeg };

// By the file's first bytes; TGA, which has no signature, when nothing else
// matches and the header is plausible.
ImageFormat DetectFormat(std::span<const std::uint8_t> data);

// On failure returns false, leaves image empty and sets error.
bool DecodeImage(std::span<const std::uint8_t> data, Image& image, std::string& error);

bool DecodeBmp(std::span<const std::uint8_t> data, Image& image, std::string& error);
bool DecodeTga(std::span<const std::uint8_t> data, Image& image, std::string& error);
bool DecodeDds(std::span<const std::uint8_t> data, Image& image, std::string& error);
bool DecodePng(std::span<const std::uint8_t> data, Image& image, std::string& error);
bool DecodeJpeg(std::span<const std::uint8_t> data, Image& image, std::string& error);

// The size DecodeImage would give, from the header alone: cheap, so a caller
// can refuse a picture it could not use before paying for its pixels. False
// with an error text when the header is unreadable. The decoders may still
// refuse the file for what follows its header.
bool ReadImageSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);

bool ReadBmpSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);
bool ReadTgaSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);
bool ReadDdsSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);
bool ReadPngSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);
bool ReadJpegSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error);

// Checks the size against the limits; false with an error text when the
// image is too large or empty. Readers call it before they weigh the header's
// sizes against the bytes they have, so that arithmetic cannot overflow.
bool CheckImageSize(std::uint32_t width, std::uint32_t height, std::uint32_t faces, std::string& error);

// False with an error text when samples (pixels, or for a JPEG the samples of
// all its components) are more than kFreePixels and more than codedBytes
// can hold by kMaxPixelsPerByte.
bool CheckCodedBytes(std::uint64_t samples, std::uint64_t codedBytes, std::string& error);

// CheckImageSize, then sizes the pixel buffer.
bool AllocateImage(Image& image, std::uint32_t width, std::uint32_t height, std::uint32_t faces,
                   std::string& error);

}  // namespace tge::image
