/*
 * Makes blank textures and render targets that belong to the engine itself. CreateEmptyTexture
 * checks the size, builds the one-level texture through Create, and registers render targets as
 * default-pool users, so a device reset releases them and Create makes them again. LoadData makes
 * the texture again after an unload.
 */
#include "services/render/EmptyTexture.h"

#include <limits>

#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"

namespace tge {

EmptyTexture::EmptyTexture(std::uint32_t format, bool renderTarget) : format_(format), renderTarget_(renderTarget) {
  // One level, to match the single level Create asks the device for.
  mipLevels = 1;
}

EmptyTexture::~EmptyTexture() {
  // Unregisters from the device's default-pool users, so a later reset cannot reach this object.
  // There is nothing to unregister when there is no device.
  if (RenderDevice* device = GetRenderDevice()) device->RemoveDefaultPoolUser(this);
}

int EmptyTexture::Create(gfx::Device& device) {
  texture_.reset();
  const std::uint32_t usage = renderTarget_ ? std::uint32_t{gfx::kUsageRenderTarget} : 0;
  // Render targets take render-target usage and the default pool. Other textures take no usage
  // flags and the managed pool.
  const std::uint32_t pool = renderTarget_ ? gfx::kPoolDefault : gfx::kPoolManaged;
  if (!gfx::Succeeded(device.CreateTexture(width, height, 1, usage, format_, pool, &texture_))) {
    return FormatErrorMessage("D3DXCreateTexture");
  }
  return 1;
}

int EmptyTexture::LoadData() {
  RenderDevice* device = GetRenderDevice();
  // An existing texture is reported as made (1). With no device there is nothing to build on, so
  // the result is 0.
  if (texture_ || !device) return texture_ ? 1 : 0;
  return Create(device->Device());
}

ResourceRef CreateEmptyTexture(ResourceDatabase& database, RenderDevice& device, std::uint32_t width,
                               std::uint32_t height, std::uint32_t format, bool renderTarget) {
  // Width and height are kept in 16-bit fields, so 65535 is the largest side. A side of 70000
  // fails here with the same error text a refused texture gets.
  constexpr std::uint32_t kMaxSide = std::numeric_limits<std::uint16_t>::max();
  // A disallowed render target returns a null ref without setting any error text.
  if (renderTarget && !device.AllowsRenderTargets()) return {};
  if (width > kMaxSide || height > kMaxSide) {
    FormatErrorMessage("D3DXCreateTexture");
    return {};
  }
  auto texture = std::make_unique<EmptyTexture>(format, renderTarget);
  texture->width = std::uint16_t(width);
  texture->height = std::uint16_t(height);
  if (!texture->Create(device.Device())) return {};
  // Only render targets are registered for reset handling, and only after Create has succeeded.
  if (renderTarget) device.AddDefaultPoolUser(texture.get());
  return database.AdoptResource(std::move(texture));
}

}  // namespace tge
