// Feeds arbitrary bytes to the BMP, TGA, DDS, PNG and JPEG readers (the
// first byte picks one) and checks that an accepted image has the pixels its
// size says, and the size its header alone gives.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Reader = bool (*)(std::span<const std::uint8_t>, tge::image::Image&, std::string&);
  using SizeReader = bool (*)(std::span<const std::uint8_t>, tge::image::ImageSize&, std::string&);
  constexpr Reader kReaders[] = {tge::image::DecodeBmp, tge::image::DecodeTga, tge::image::DecodeDds,
                                 tge::image::DecodePng, tge::image::DecodeJpeg};
  constexpr SizeReader kSizeReaders[] = {tge::image::ReadBmpSize, tge::image::ReadTgaSize, tge::image::ReadDdsSize,
                                         tge::image::ReadPngSize, tge::image::ReadJpegSize};
  const std::size_t format = data[0] % std::size(kReaders);
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  tge::image::Image image;
  std::string error;
  if (!kReaders[format](file, image, error)) return 0;
  if (image.width == 0 || image.height == 0 || image.pixels.size() != image.FaceBytes() * image.faces) {
    __builtin_trap();
  }
  tge::image::ImageSize claimed;
  if (!kSizeReaders[format](file, claimed, error) || claimed.width != image.width ||
      claimed.height != image.height || claimed.faces != image.faces) {
    __builtin_trap();
  }
  return 0;
}
