// libpng reports errors by a long jump back into EncodeInto, whose frame
// owns no C++ objects; the output and the row pointers belong to its caller.
#include "platform/image/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace tge::image {
namespace {

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) {}

bool EncodeInto(png_structp png, png_infop info, const Image& image, bool alpha, std::vector<png_bytep>& rows,
                std::vector<std::uint8_t>& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows hold blue, green, red, alpha: swap to red first and, for RGB,
  // drop the fourth.
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

std::vector<std::uint8_t> Encode(const Image& image, bool alpha) {
  if (image.FaceBytes() == 0 || image.pixels.size() < image.FaceBytes()) return {};
  std::vector<png_bytep> rows(image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    rows[y] = const_cast<png_bytep>(image.pixels.data() + std::size_t(y) * image.width * 4);
  }
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool encoded = info != nullptr && EncodeInto(png, info, image, alpha, rows, out);
  png_destroy_write_struct(&png, &info);
  if (!encoded) out.clear();
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) { return Encode(image, false); }

std::vector<std::uint8_t> EncodePngWithAlpha(const Image& image) { return Encode(image, true); }

}  // namespace tge::image
