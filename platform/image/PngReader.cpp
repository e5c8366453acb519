// PNG through libpng, read from memory. libpng reports errors by a long jump
// back into DecodeInto, whose frame owns no C++ objects; the caller's
// objects (the image, the row pointers) live outside it and are freed by
// their owners either way. Warnings are dropped.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/image/Image.h"

namespace tge::image {
namespace {

struct PngSource {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
  char message[128] = {};
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->data.size() - source->position) png_error(png, "truncated data");
  std::memcpy(out, source->data.data() + source->position, length);
  source->position += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Every format becomes 8-bit blue, green, red, alpha.
void RequestBgra(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFraming = 12;  // length, type, CRC

// The bytes of all IDAT chunks, as far as the file holds them.
std::uint64_t ImageDataBytes(std::span<const std::uint8_t> data) {
  std::uint64_t total = 0;
  for (std::uint64_t at = kSignatureBytes; at + 8 <= data.size();) {
    const std::uint64_t length = BigEndian32(&data[at]);
    const std::uint8_t* type = &data[at + 4];
    if (std::memcmp(type, "IDAT", 4) == 0) total += std::min<std::uint64_t>(length, data.size() - at - 8);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += kChunkFraming + length;
  }
  return total;
}

// Deflate expands its input at most 1032 times, so the image data bounds the
// stored bytes it can hold; and, as for every format, the decoded pixels.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

bool ImageDataCanHold(png_structp png, png_infop info, std::uint64_t dataBytes, PngSource& source,
                      std::string& error) {
  const std::uint64_t pixels = std::uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info);
  const std::uint64_t storedBits = pixels * png_get_channels(png, info) * png_get_bit_depth(png, info);
  if (storedBits / 8 > kMaxDeflateRatio * dataBytes) {
    std::snprintf(source.message, sizeof source.message, "%s", "image data shorter than the image size");
    return false;
  }
  return CheckCodedBytes(pixels, dataBytes, error);
}

// Returns false with source.message set on any libpng error.
bool DecodeInto(png_structp png, png_infop info, PngSource& source, Image& image,
                std::vector<png_bytep>& rows, std::string& error) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  if (!ImageDataCanHold(png, info, ImageDataBytes(source.data), source, error)) return false;
  RequestBgra(png, info);
  if (!AllocateImage(image, png_get_image_width(png, info), png_get_image_height(png, info), 1,
                     error) ||
      png_get_rowbytes(png, info) != std::size_t(image.width) * 4) {
    std::snprintf(source.message, sizeof source.message, "%s", "unsupported layout");
    return false;
  }
  rows.resize(image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) rows[y] = image.pixels.data() + std::size_t(y) * image.width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool ReadPngSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error) {
  constexpr std::size_t kHeaderEnd = kSignatureBytes + 8 + 8;  // IHDR length, type, width, height
  if (data.size() < kHeaderEnd || std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", kSignatureBytes) != 0 ||
      BigEndian32(&data[kSignatureBytes]) != 13 ||
      std::memcmp(&data[kSignatureBytes + 4], "IHDR", 4) != 0) {
    error = "PNG: no image header";
    return false;
  }
  size = ImageSize{BigEndian32(&data[kSignatureBytes + 8]), BigEndian32(&data[kSignatureBytes + 12]), 1};
  return CheckImageSize(size.width, size.height, 1, error);
}

bool DecodePng(std::span<const std::uint8_t> data, Image& image, std::string& error) {
  PngSource source{data, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "PNG: out of memory";
    return false;
  }
  std::vector<png_bytep> rows;
  std::string sizeError;
  const bool ok = DecodeInto(png, info, source, image, rows, sizeError);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) error = sizeError.empty() ? "PNG: " + std::string(source.message) : sizeError;
  return ok;
}

}  // namespace tge::image
