/*
 * Loads texture resources. The stored fields and the device's capabilities decide the requested
 * format and size, and the file is read whole and decoded into a device texture. Missing or
 * invalid files are kept as file failures. Device-side failures are only reported, so they are
 * tried again on the next Load. After a successful decode, script work is charged in proportion to
 * the texels decoded.
 */
#include "services/resources/TextureResource.h"

#include <span>

#include "core/files/SerializeStream.h"
#include "core/script/ScriptInterpreter.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"

namespace tge {
namespace {

constexpr std::uint8_t kFullColourBits = 32;
constexpr std::uint32_t kSmallDeviceStages = 2;
// Decoding a file's image, converting it to the device's format and making
// its smaller levels takes about a statement's time for this many texels
// of the largest level (bench/WorkChargeBench).
constexpr std::uint64_t kTexelsDecodedPerWorkUnit = 8;

// The texels of the largest level, every face.
std::uint64_t TexelsDecoded(const gfx::Texture& texture) {
  gfx::TextureDesc desc;
  // A texture whose top level cannot be described charges nothing.
  if (!gfx::Succeeded(texture.GetLevelDesc(0, &desc))) return 0;
  return std::uint64_t{desc.width} * desc.height * texture.FaceCount();
}

std::uint32_t ChooseFormat(const TextureResource& texture, const RenderDevice& device) {
  // Keeping the file's format always uses 32-bit A8R8G8B8. Otherwise 32-bit textures get DXT3 or
  // A4R4G4B4, and the rest get DXT1 or R5G6B5.
  if (texture.storageMode == kTextureKeepFileFormat) return gfx::kFormatA8R8G8B8;
  if (texture.bitDepth == kFullColourBits) return device.SupportsDxt3() ? gfx::kFormatDxt3 : gfx::kFormatA4R4G4B4;
  return device.SupportsDxt1() ? gfx::kFormatDxt1 : gfx::kFormatR5G6B5;
}

}  // namespace

gfx::TextureRequest ChooseTextureRequest(const TextureResource& texture, const RenderDevice& device) {
  gfx::TextureRequest request;
  request.format = ChooseFormat(texture, device);
  request.levels = texture.mipLevels;
  const bool compressed =
      texture.storageMode != kTextureKeepFileFormat && texture.storageMode != kTextureCompressFullSize;
  // Devices with two or fewer texture stages get compressed textures at half size. For example,
  // 512x256 is requested as 256x128.
  if (compressed && device.GetCaps().maxSimultaneousTextures <= kSmallDeviceStages) {
    request.width = texture.width / 2u;
    request.height = texture.height / 2u;
  }
  return request;
}

int TextureResource::LoadData() {
  // A texture with no file name loads as success with no texture.
  if (texture_ || GetFileName().empty()) return 1;
  return ReadTextureFile(GetDataPath());
}

int TextureResource::UnloadData() {
  texture_.reset();
  return 1;
}

int TextureResource::ReadTextureFile(const std::string& path) {
  RenderDevice* device = GetRenderDevice();
  // No device is not a file failure, so this is not kept and the next Load tries again.
  if (!device) return FormatErrorMessage("Texture %s: no render device is open", path.c_str());
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) return KeepFileFailure(FormatErrorMessage("Error Opening File: %s", path.c_str()));
  const std::span<const std::uint8_t> file(stream.GetBuffer(), std::size_t(stream.GetSize()));
  const gfx::TextureRequest request = ChooseTextureRequest(*this, *device);
  std::string error;
  const gfx::Result result =
      kind == kCubeMap ? gfx::LoadCubeTextureFromMemory(device->Device(), file, request, &texture_, error)
                       : gfx::LoadTextureFromMemory(device->Device(), file, request, &texture_, error);
  // Only undecodable data counts as a file failure; other device results are returned without
  // being kept.
  if (result == gfx::Result::kInvalidData) {
    return KeepFileFailure(FormatErrorMessage("Texture %s: %s", path.c_str(), error.c_str()));
  }
  if (!gfx::Succeeded(result)) return FormatErrorMessage("Texture %s: %s", path.c_str(), error.c_str());
  // For example, one 256x256 face is 65536 texels, which charges 65536 / 8 = 8192 units.
  ChargeScriptWork(static_cast<long long>(TexelsDecoded(*texture_) / kTexelsDecodedPerWorkUnit));
  return 1;
}

bool TextureResource::SerializeFields(SerializeStream& stream, const ResourceDatabase&) {
  // Record layout: width and height as one word each, then bit depth, kind, mip levels and storage
  // mode as one byte each.
  stream.SerializeWords(&width, 1);
  stream.SerializeWords(&height, 1);
  stream.SerializeBytes(&bitDepth, 1);
  stream.SerializeBytes(&kind, 1);
  stream.SerializeBytes(&mipLevels, 1);
  stream.SerializeBytes(&storageMode, 1);
  return true;
}

TextureInfo GetTextureInfo(Resource* texture) {
  const auto* t = ResourceCast<TextureResource>(texture);
  // Any other type, or null, gives a value-initialized TextureInfo.
  if (!t) return {};
  return {.width = t->width, .height = t->height, .bitDepth = t->bitDepth, .kind = t->kind};
}

}  // namespace tge
