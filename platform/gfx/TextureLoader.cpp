/*
 * Builds device textures from encoded images in memory. Load reads only the picture's size, checks
 * it against the device's limits, then decodes it and creates a plain or cube texture of the asked
 * size and format. For each face it scales the decoded pixels to that size with ResizeImage.
 * FillFace then walks the mip chain, resampling each level from the one above it. Store writes
 * each level through a lock, copying 4-byte formats and packing others into 16 bits. A failed fill
 * drops the texture again.
 */
#include "platform/gfx/TextureLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tge::gfx {
namespace {

// Packs one blue, green, red, alpha pixel into 16 bits by keeping each channel's top bits, with
// blue lowest. For 5-6-5, red 0xFF, green 0x80 and blue 0 give 31 << 11 | 32 << 5 = 0xFC00.
std::uint16_t Pack(const std::uint8_t* p, int rBits, int gBits, int bBits, int aBits) {
  auto channel = [](std::uint8_t value, int bits) { return std::uint32_t(value) >> (8 - bits); };
  std::uint32_t packed = channel(p[0], bBits);
  packed |= channel(p[1], gBits) << bBits;
  packed |= channel(p[2], rBits) << (bBits + gBits);
  // Alpha goes above red only when the format has alpha bits; with none, the bits above the
  // colours stay 0 here.
  if (aBits > 0) packed |= channel(p[3], aBits) << (bBits + gBits + rBits);
  return std::uint16_t(packed);
}

// One level's pixels into the storage format at bits (pitch = width x size).
void Store(const std::vector<std::uint8_t>& pixels, std::uint32_t storageFormat, void* bits) {
  const std::size_t count = pixels.size() / 4;
  // Four-byte storage formats take the decoded bytes as they are, with no per-pixel conversion.
  if (BytesPerPixel(storageFormat) == 4) {
    std::memcpy(bits, pixels.data(), pixels.size());
    return;
  }
  auto* out = static_cast<std::uint16_t*>(bits);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &pixels[i * 4];
    switch (storageFormat) {
      case kFormatR5G6B5: out[i] = Pack(p, 5, 6, 5, 0); break;
      case kFormatA4R4G4B4: out[i] = Pack(p, 4, 4, 4, 4); break;
      case kFormatA1R5G5B5: out[i] = Pack(p, 5, 5, 5, 1); break;
      // Any other 16-bit format gets 5 bits per colour with the top bit set to 1.
      default: out[i] = std::uint16_t(Pack(p, 5, 5, 5, 0) | 0x8000); break;
    }
  }
}

// Fills every level of one face, halving the scaled image for each next one.
Result FillFace(Texture& texture, std::uint32_t face, std::vector<std::uint8_t> level0,
                std::string& error) {
  // previous starts as level 0's size, so the first pass needs no resize: Load already scaled
  // level0 to it.
  TextureDesc desc, previous;
  texture.GetLevelDesc(0, &previous);
  std::vector<std::uint8_t> pixels = std::move(level0);
  for (std::uint32_t level = 0; level < texture.LevelCount(); ++level) {
    texture.GetLevelDesc(level, &desc);
    if (level > 0) {
      // Each level is resampled from the one just stored, for example 256 x 128 to 128 x 64, not
      // from the full image.
      pixels = ResizeImage(pixels.data(), previous.width, previous.height, desc.width, desc.height);
    }
    LockedRect rect;
    // A failed lock leaves the texture partly filled; Load then drops it.
    if (texture.LockRect(level, 0, &rect, face) != Result::kOk) {
      error = "TEXTURE: cannot lock a level";
      return Result::kFailed;
    }
    Store(pixels, desc.format, rect.bits);
    texture.UnlockRect(level, face);
    previous = desc;
  }
  return Result::kOk;
}

// A picture larger than the device takes is refused from its header, before
// its pixels cost anything.
bool DeviceTakes(const Device& device, const image::ImageSize& size, std::string& error) {
  // Both sides must fit the caps, so 4096 x 4097 is refused under the caps' default limits.
  const DeviceCaps& caps = device.GetCaps();
  if (size.width <= caps.maxTextureWidth && size.height <= caps.maxTextureHeight) return true;
  error = "TEXTURE: a picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
          " is larger than the device takes (" + std::to_string(caps.maxTextureWidth) + " x " +
          std::to_string(caps.maxTextureHeight) + ")";
  return false;
}

Result Load(Device& device, std::span<const std::uint8_t> file, const TextureRequest& request,
            bool cube, std::unique_ptr<Texture>* out, std::string& error) {
  if (out == nullptr) return Result::kInvalidCall;
  // Cleared first, so each early return before the texture is made leaves out empty, whatever it
  // held before.
  out->reset();
  image::Image image;
  image::ImageSize size;
  // Only the header is read here, so an oversized picture is refused before DecodeImage spends
  // memory on its pixels.
  if (!image::ReadImageSize(file, size, error)) return Result::kInvalidData;
  if (!DeviceTakes(device, size, error)) return Result::kFailed;
  if (!image::DecodeImage(file, image, error)) return Result::kInvalidData;
  if (cube && image.faces != 6) {
    error = "TEXTURE: a cube texture needs an image with six faces";
    return Result::kInvalidData;
  }
  // Zero fields fall back: the format to A8R8G8B8 and each side to the image's. A cube takes the
  // height as its edge and ignores request.width, so a 512-high cube file with height 0 makes a
  // 512 x 512 cube.
  const std::uint32_t format = request.format == 0 ? kFormatA8R8G8B8 : request.format;
  const std::uint32_t height = request.height != 0 ? request.height : image.height;
  const std::uint32_t width = cube ? height : request.width != 0 ? request.width : image.width;
  const Result created =
      cube ? device.CreateCubeTexture(height, request.levels, request.usage, format, request.pool, out)
           : device.CreateTexture(width, height, request.levels, request.usage, format, request.pool, out);
  if (created != Result::kOk) {
    error = "TEXTURE: the device refused a texture of " + std::to_string(width) + " x " +
            std::to_string(height);
    return created;
  }
  for (std::uint32_t face = 0; face < (*out)->FaceCount(); ++face) {
    // Face i starts i face sizes into the decoded pixels. Each face is scaled to the texture's
    // size once, then resampled per level in FillFace.
    const std::uint8_t* source = image.pixels.data() + face * image.FaceBytes();
    if (FillFace(**out, face, ResizeImage(source, image.width, image.height, width, height), error) !=
        Result::kOk) {
      // Drop the half-filled texture so that a failure returns nothing usable.
      out->reset();
      return Result::kFailed;
    }
  }
  return Result::kOk;
}

}  // namespace

std::vector<std::uint8_t> ResizeImage(const std::uint8_t* pixels, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t newWidth,
                                      std::uint32_t newHeight) {
  // At the same size the result is a plain copy of width x height x 4 bytes.
  if (newWidth == width && newHeight == height) {
    return std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4);
  }
  std::vector<std::uint8_t> out(std::size_t(newWidth) * newHeight * 4);
  // Destination pixel centres map back to source coordinates. Shrinking width 4 to 2 gives sx 2,
  // so x 0 samples at 0.5 (the mean of source pixels 0 and 1) and x 1 samples at 2.5 (pixels 2 and
  // 3).
  const float sx = float(width) / float(newWidth), sy = float(height) / float(newHeight);
  for (std::uint32_t y = 0; y < newHeight; ++y) {
    // Clamping keeps enlarged edges inside the image: growing a width of 2 to 4 puts x 0 at -0.25,
    // which is read as 0.
    const float fy = std::clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(height - 1));
    const auto y0 = std::uint32_t(fy);
    // The neighbour is clamped to the last row, so the bottom edge repeats itself.
    const std::uint32_t y1 = std::min(y0 + 1, height - 1);
    const float ty = fy - float(y0);
    for (std::uint32_t x = 0; x < newWidth; ++x) {
      const float fx = std::clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(width - 1));
      const auto x0 = std::uint32_t(fx);
      const std::uint32_t x1 = std::min(x0 + 1, width - 1);
      const float tx = fx - float(x0);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](std::uint32_t px, std::uint32_t py) {
          return float(pixels[(std::size_t(py) * width + px) * 4 + c]);
        };
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        // Blends the two horizontal blends vertically and rounds to the nearest byte. The result
        // stays between the input bytes, so it fits in uint8_t.
        out[(std::size_t(y) * newWidth + x) * 4 + c] = std::uint8_t(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  return out;
}

Result LoadTextureFromMemory(Device& device, std::span<const std::uint8_t> file,
                             const TextureRequest& request, std::unique_ptr<Texture>* out,
                             std::string& error) {
  // Plain and cube loads share Load and differ only in the cube flag.
  return Load(device, file, request, false, out, error);
}

Result LoadCubeTextureFromMemory(Device& device, std::span<const std::uint8_t> file,
                                 const TextureRequest& request, std::unique_ptr<Texture>* out,
                                 std::string& error) {
  return Load(device, file, request, true, out, error);
}

}  // namespace tge::gfx
