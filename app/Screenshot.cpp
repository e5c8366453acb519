/*
 * Reads back what the OpenGL device last drew and saves it in the format that the file name's
 * extension picks. WriteScreenshot checks first for an OpenGL device and then for a known
 * extension, before it reads any pixels. It then encodes through the chosen writer and hands the
 * bytes to WriteFileSafely; each failure leaves a reason in error.
 */
#include "app/Screenshot.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "core/files/SafeFileWriter.h"
#include "platform/gfx/GlDevice.h"
#include "platform/image/BmpWriter.h"
#include "platform/image/PngWriter.h"
#include "services/RenderDevice.h"

namespace tge {
namespace {

// The device keeps its back buffer with the top row first, as the image does.
image::Image ToImage(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height) {
  image::Image picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(picture.FaceBytes());
  // Copies only as many bytes as both sides hold: if the device returns fewer pixels than the
  // picture needs, the rest stays zero from resize; any extra pixels are dropped.
  std::memcpy(picture.pixels.data(), pixels.data(), std::min(picture.pixels.size(), pixels.size() * 4));
  return picture;
}

using Encoder = std::vector<std::uint8_t> (*)(const image::Image&);

struct PictureFormat {
  const char* extension;
  Encoder encode;
};

constexpr PictureFormat kPictureFormats[] = {{".bmp", image::EncodeBmp}, {".png", image::EncodePng}};

// By the file name's extension, in any letter case; null for any other.
Encoder EncoderFor(const std::string& path) {
  // "Shot.PNG" gives ".png" and so EncodePng; a name with no extension gives an empty one, which
  // matches no entry.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const PictureFormat& format : kPictureFormats) {
    if (extension == format.extension) return format.encode;
  }
  return nullptr;
}

}  // namespace

bool WriteScreenshot(const std::string& path, std::string& error) {
  RenderDevice* device = GetRenderDevice();
  auto* gl = device != nullptr ? dynamic_cast<gfx::GlDevice*>(&device->Device()) : nullptr;
  if (gl == nullptr) {
    error = "no OpenGL device to read";
    return false;
  }
  const Encoder encode = EncoderFor(path);
  if (encode == nullptr) {
    error = "cannot write " + path + ": a picture is written as .bmp or .png";
    return false;
  }
  const gfx::PresentParameters& parameters = gl->GetPresentParameters();
  const std::vector<std::uint8_t> bytes =
      encode(ToImage(gl->ReadPixels(), parameters.backBufferWidth, parameters.backBufferHeight));
  // An encoder that returns no bytes counts as a failure, so no empty file is written.
  if (bytes.empty()) {
    error = "cannot write " + path + ": the picture could not be encoded";
    return false;
  }
  std::string reason;
  const bool written = WriteFileSafely(path, bytes, &reason) == SafeWrite::kWritten;
  if (!written) error = "cannot write " + path + ": " + reason;
  return written;
}

}  // namespace tge
