/*
 * Plays a movie file into a material's first texture entry. LoadData checks the material, opens
 * and size-checks the file, makes an A8R8G8B8 texture of the picture's size, starts a player on
 * the database's video clock, swaps the texture into the entry and adds the video to the
 * database's playing list. UnloadData undoes those steps in the opposite order. A non-null player_
 * marks the loaded state, so both methods return 1 at once when already in the wanted state. While
 * loaded, UploadFrame moves each new decoded frame into the texture through UploadVideoFrame.
 */
#include "services/video/VideoResource.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "platform/video/VideoPlayer.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/ResourceDatabase.h"
#include "services/render/EmptyTexture.h"
#include "services/resources/MaterialResource.h"

namespace tge {
namespace {

// Width and height are stored as std::uint16_t when the texture is made, so sides above 65535
// would wrap, for instance 70000 would become 4464.
constexpr int kMaxSide = std::numeric_limits<std::uint16_t>::max();

}  // namespace

VideoResource::VideoResource() : Resource(kType) {}

// Running Unload on destruction gives the material entry back and takes the video off the playing
// list before its texture and player are freed.
VideoResource::~VideoResource() { Unload(); }

// Two videos in one entry would each give the other's texture back, so an
// entry another video plays into is refused too.
int VideoResource::CheckMaterial(const VideoTextures& playing) const {
  // A material that fails the cast or has an empty texture list is refused.
  auto* target = ResourceCast<MaterialResource>(material);
  if (!target || target->textures.empty()) {
    return FormatErrorMessage("Video %s: its material has no texture entry", GetName().c_str());
  }
  // A null entry cannot be held by another video, so the lookup is skipped.
  const VideoResource* other = target->textures[0] ? playing.FindPlayingInto(target->textures[0]) : nullptr;
  if (other) {
    return FormatErrorMessage("Video %s: its material shows video %s already", GetName().c_str(),
                              other->GetName().c_str());
  }
  // A failure returns whatever FormatErrorMessage gives, and LoadData treats it as 0.
  return 1;
}

// A picture without a size would have no texture to go to.
std::unique_ptr<video::MediaFile> VideoResource::OpenFile() const {
  std::string error;
  const std::string path = ResolveFileToOpen(GetDataPath());
  std::unique_ptr<video::MediaFile> file = video::MediaFile::Open(path, false, error);
  if (!file) {
    FormatErrorMessage("Render File");
    const std::string named = path + ": ";
    // Open's error may repeat the path, for example "a.mp4: No such file"; only "No such file" is
    // passed on, so the path is not reported twice.
    SayMissingFile(path, error.starts_with(named) ? error.substr(named.size()) : error);
    return nullptr;
  }
  const video::MediaInfo& info = file->Info();
  if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide) {
    FormatErrorMessage("Video %s: unusable picture size %d x %d", GetName().c_str(), info.width, info.height);
    return nullptr;
  }
  return file;
}

int VideoResource::LoadData() {
  // Loading again while playing changes nothing.
  if (player_) return 1;
  RenderDevice* device = GetRenderDevice();
  if (!device) return FormatErrorMessage("Video %s: no render device is open", GetName().c_str());
  if (!GetDatabase()) return FormatErrorMessage("Video %s: not in a resource database", GetName().c_str());
  VideoTextures& playing = GetDatabase()->GetVideoTextures();
  // The material is checked before the file is opened, so a refused material costs no decoder or
  // texture.
  if (!CheckMaterial(playing)) return 0;
  std::unique_ptr<video::MediaFile> file = OpenFile();
  if (!file) return 0;
  auto texture = std::make_unique<EmptyTexture>(gfx::kFormatA8R8G8B8, false);
  texture->width = std::uint16_t(file->Info().width);
  texture->height = std::uint16_t(file->Info().height);
  // Up to this point nothing outside this method has changed, so returning leaves the material as
  // it was and frees the file and texture.
  if (!texture->Create(device->Device())) return 0;
  // A file that gives no duration keeps the library's figure.
  if (file->Info().duration > 0) length = float(file->Info().duration);
  player_ = std::make_unique<video::VideoPlayer>(std::move(file), playing.GetClock(), true);
  texture_ = std::move(texture);
  // The static_cast relies on CheckMaterial having already passed the cast and found a first
  // entry.
  auto* target = static_cast<MaterialResource*>(material);
  // The old entry is kept so that UnloadData can put it back.
  replacedEntry_ = std::exchange(target->textures[0], texture_.get());
  playing.Add(this);
  return 1;
}

int VideoResource::UnloadData() {
  if (!player_) return 1;
  // Leaving the list first stops others from finding this video through it while it is torn down.
  GetDatabase()->GetVideoTextures().Remove(this);
  player_.reset();
  auto* target = ResourceCast<MaterialResource>(material);
  // The entry is restored only if it still holds this texture; anything written there since is
  // left alone.
  if (target && !target->textures.empty() && target->textures[0] == texture_.get()) {
    target->textures[0] = replacedEntry_;
  }
  replacedEntry_ = nullptr;
  texture_.reset();
  frame_ = {};
  return 1;
}

void VideoResource::UploadFrame() {
  gfx::Texture* texture = texture_ ? texture_->GetTexture() : nullptr;
  // texture_ and player_ are set and cleared together, so a non-null texture means player_ exists;
  // TakeFrame returning false means no new frame, and the texture keeps the last one.
  if (texture && player_->TakeFrame(frame_)) UploadVideoFrame(frame_, *texture);
}

Resource* VideoResource::GetVideoTexture() const { return texture_.get(); }

bool VideoResource::SerializeFields(SerializeStream& stream, const ResourceDatabase& database) {
  // The fields are written and read in this fixed order: length first, then the material name.
  stream.SerializeDword(&length);
  SerializeResourceName(stream, database, material, kMaterialResource);
  return true;
}

bool UploadVideoFrame(const video::VideoFrame& frame, gfx::Texture& texture) {
  gfx::TextureDesc desc;
  gfx::LockedRect locked;
  if (!gfx::Succeeded(texture.GetLevelDesc(0, &desc)) ||
      !gfx::Succeeded(texture.LockRect(0, gfx::kLockDiscard | gfx::kLockNoDirtyUpdate, &locked))) {
    return false;
  }
  // A8R8G8B8 uses 4 bytes per pixel; a 1920-wide frame into a 1024-wide texture copies 4096 bytes
  // per row and drops the rest.
  const std::size_t rowBytes = std::min<std::size_t>(std::size_t(frame.width), desc.width) * 4;
  const int rows = std::min<int>(frame.height, int(desc.height));
  for (int y = 0; y < rows; ++y) {
    // Destination rows step by the lock's pitch, which can be wider than the copied bytes.
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + std::size_t(y) * locked.pitch, frame.Row(y), rowBytes);
  }
  texture.UnlockRect(0);
  return true;
}

}  // namespace tge
