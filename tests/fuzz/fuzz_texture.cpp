// Fuzzes the texture path as the engine runs it: a texture resource reads
// its file through the file system (ReadTextureFile), the image decoder
// tells the format by the first bytes, and the texture is made on a
// recording device that binds two textures at once, where compressed
// storage asks for half the library's size, so images are scaled, cube
// files split into faces and mip chains built. The first eight bytes are
// the library's record of the texture (kind, storage mode, bit depth, mip
// levels, width, height); the rest is the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/RecordingDevice.h"
#include "services/RenderDevice.h"
#include "services/resources/TextureResource.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

using namespace tge;

constexpr std::size_t kRecordBytes = 8;
// Library sizes stay below this so that one input scales at most a few
// megabytes; the device itself refuses what passes its limits.
constexpr std::uint32_t kMaxRecordSide = 1024;

RenderDevice& Device() {
  static RenderDevice* device = [] {
    RenderDeviceBackend backend;
    backend.createDevice = [](const StartupSettings&, const gfx::PresentParameters& parameters, std::string&) {
      gfx::DeviceCaps caps;
      caps.maxSimultaneousTextures = 2;
      return std::make_unique<gfx::RecordingDevice>(parameters, caps);
    };
    backend.listModes = [] { return std::vector<gfx::DisplayMode>{}; };
    backend.desktopMode = [](gfx::DisplayMode& mode) {
      mode = {640, 480, 60, gfx::kFormatX8R8G8B8};
      return true;
    };
    auto* opened = new RenderDevice(std::move(backend));
    StartupSettings settings;
    settings.fullScreen = 0;
    settings.width = 64;
    settings.height = 32;
    if (opened->InitRenderDevice(settings) != 1) __builtin_trap();
    return opened;
  }();
  return *device;
}

std::uint16_t Word(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kRecordBytes) return 0;
  Device();
  TextureResource texture;
  texture.kind = data[0] % 2 == 1 ? TextureResource::kCubeMap : 0;
  texture.storageMode = data[1] % 5;
  texture.bitDepth = data[2] % 2 == 1 ? 32 : 16;
  texture.mipLevels = data[3] % 16;
  texture.width = std::uint16_t(Word(data + 4) % kMaxRecordSide);
  texture.height = std::uint16_t(Word(data + 6) % kMaxRecordSide);
  fuzz::BytesFileSystem file({data + kRecordBytes, data + size});
  FileSystem* previous = GetFileSystem();
  SetFileSystem(&file);
  if (texture.ReadTextureFile("fuzz.tex") == 1) {
    gfx::Texture* made = texture.GetTexture();
    if (made == nullptr || made->FaceCount() != (texture.kind == TextureResource::kCubeMap ? 6u : 1u)) __builtin_trap();
  }
  SetFileSystem(previous);
  return 0;
}
