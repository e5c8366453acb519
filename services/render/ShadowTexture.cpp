/*
 * Draws a mesh's silhouette in one flat ambient colour into a render-target texture and can soften
 * it by drawing first into an intermediate blur target, whose mip levels two texture stages sample
 * and add back into the shadow. RenderShadowTexture and PrepareShadowBlur both resolve the texture
 * through RenderableShadow, get the blur target through BlurTarget and
 * ShadowTargets::GetShadowTarget, then run DrawShadowPass. DrawShadowPass saves the device's
 * render target and viewport and restores them when done. ShadowTargets keeps one target per size
 * class, made on first need and dropped by Release. Blurring happens only where the device
 * generates mip levels itself.
 */
#include "services/render/ShadowTexture.h"

#include "core/math/Color.h"
#include "services/RenderCommand.h"
#include "services/RenderDevice.h"
#include "services/render/MaterialType.h"
#include "services/render/MeshDrawing.h"
#include "services/resources/MeshResource.h"
#include "services/resources/TextureResource.h"

namespace tge {
namespace {

using namespace gfx;

// Mip levels of a blur target when the device builds mips itself; otherwise the target gets a
// single level.
constexpr std::uint32_t kBlurMipLevels = 4;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr Color kShadowAmbient{0.1f, 0.1f, 0.1f, 1.0f};

// Slot in ShadowTargets' array; every side other than 64, 128 or 256 (for example 32 or 512) falls
// into slot 0, so those sizes share one target.
int SizeClass(std::uint32_t size) {
  switch (size) {
    case 64: return 1;
    case 128: return 2;
    case 256: return 3;
    default: return 0;
  }
}

// Corners in strip order; the second set reaches a little past the edges so
// the blurred shadow spreads beyond the sharp one.
std::array<BlurVertex, 4> BlurQuad(float size) {
  // Both corners move by kPixelEdgeShift; with size 0, low equals high and the quad covers no
  // pixel, which is the empty pass PrepareShadowBlur relies on.
  const float low = -kPixelEdgeShift, high = size - kPixelEdgeShift;
  // Fields are x, y, z, rhw, colour, then two coordinate pairs: stage 0 reads 0..1, stage 1 reads
  // the wider -0.05..1.1 and -0.05..1.05 set.
  return {{{low, low, 0, 1, kWhite, 0, 0, -0.05f, -0.05f},
           {high, low, 0, 1, kWhite, 1, 0, 1.1f, -0.05f},
           {low, high, 0, 1, kWhite, 0, 1, -0.05f, 1.05f},
           {high, high, 0, 1, kWhite, 1, 1, 1.1f, 1.05f}}};
}

void DrawSolidMesh(RenderDevice& rd, MeshResource* mesh) {
  // The target is cleared to black even when the mesh is null, so an empty pass still leaves a
  // defined image.
  rd.Device().Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
  ApplyMaterialTypeStates(rd, kMaterialSolidColor);
  // With both texture slots unbound and stage 0 selecting diffuse, the lit mesh colour driven by
  // this ambient is all that is written; alpha is disabled.
  rd.SetRenderStateCached(kRsAmbient, ColorToDword(kShadowAmbient));
  rd.SetTextureCached(0, nullptr);
  rd.SetTextureCached(1, nullptr);
  rd.SetTextureStageStateCached(0, kTssColorOp, kTopSelectArg1);
  rd.SetTextureStageStateCached(0, kTssColorArg1, kTaDiffuse);
  rd.SetTextureStageStateCached(0, kTssAlphaOp, kTopDisable);
  // Set after ApplyMaterialTypeStates so it overrides whatever that call chose; every part then
  // draws regardless of depth.
  rd.SetRenderStateCached(kRsZEnable, 0);
  if (mesh == nullptr) return;
  for (std::uint32_t part = 0; part < mesh->parts.size(); ++part) DrawMeshPart(rd, mesh, part);
}

void BlurInto(RenderDevice& rd, Texture& blur, Texture& shadow, const std::array<BlurVertex, 4>& quad) {
  // Must follow the solid pass: the smaller levels are built from what DrawSolidMesh just wrote
  // into this texture.
  blur.GenerateMipSubLevels();
  rd.SetRenderStateCached(kRsFogEnable, 0);
  rd.SetRenderStateCached(kRsZEnable, 0);
  rd.SetRenderStateCached(kRsAlphaBlendEnable, 0);
  // Stage 0 may not use level 0, so it reads a smaller, softer level; stage 1 may use every level.
  rd.SetSamplerStateCached(0, kSampMaxMipLevel, 1);
  rd.SetSamplerStateCached(1, kSampMaxMipLevel, 0);
  rd.SetTextureCached(0, &blur);
  rd.SetTextureCached(1, &blur);
  // Stage 0 multiplies the texture by the white vertex colour, leaving it as sampled; stage 1 then
  // add-smooths the second sample onto it.
  rd.SetTextureStageStateCached(0, kTssColorOp, kTopModulate);
  rd.SetTextureStageStateCached(0, kTssColorArg1, kTaTexture);
  rd.SetTextureStageStateCached(0, kTssColorArg2, kTaDiffuse);
  rd.SetTextureStageStateCached(0, kTssTexCoordIndex, 0);
  rd.SetTextureStageStateCached(1, kTssColorOp, kTopAddSmooth);
  rd.SetTextureStageStateCached(1, kTssColorArg1, kTaTexture);
  rd.SetTextureStageStateCached(1, kTssColorArg2, kTaCurrent);
  rd.SetTextureStageStateCached(1, kTssTexCoordIndex, 1);
  rd.Device().SetRenderTarget(&shadow);
  // BeginScene can fail when a scene is already open; EndScene is called only for a scene this
  // function opened.
  const bool opened = Succeeded(rd.Device().BeginScene());
  // Cleared to white with blending off, so pixels outside the quad stay white; with the zero-size
  // quad the whole shadow ends white.
  rd.Device().Clear(kClearTarget, kWhite, 1.0f, 0);
  rd.Device().SetFVF(kBlurVertexFormat);
  rd.Device().DrawPrimitiveUP(kPrimTriangleStrip, 2, quad.data(), sizeof(BlurVertex));
  if (opened) rd.Device().EndScene();
  // Unbinding and resetting the mip limits keeps later draws from sampling the blur target or
  // inheriting the level restriction.
  rd.SetTextureCached(0, nullptr);
  rd.SetTextureCached(1, nullptr);
  rd.SetSamplerStateCached(0, kSampMaxMipLevel, 0);
  rd.SetSamplerStateCached(1, kSampMaxMipLevel, 0);
}

// Null unless the device allows render targets, the resource is a texture resource that has a
// texture, and that texture is a render target.
Texture* RenderableShadow(const RenderDevice& rd, tge::Resource* shadowTexture) {
  auto* resource = ResourceCast<TextureResource>(shadowTexture);
  Texture* shadow = resource ? resource->GetTexture() : nullptr;
  return rd.AllowsRenderTargets() && shadow && shadow->IsRenderTarget() ? shadow : nullptr;
}

// The blur target of the shadow's size class, made when missing; null when
// the device refuses it.
const ShadowTargets::Target* BlurTarget(RenderDevice& rd, Texture& shadow) {
  TextureDesc desc;
  shadow.GetLevelDesc(0, &desc);
  // Only the width of level 0 picks the size class.
  const int index = rd.GetShadowTargets().GetShadowTarget(rd, desc.width);
  return index < 0 ? nullptr : &rd.GetShadowTargets().Get(index);
}

// The mesh in solid colour into the blur target, or into the shadow itself
// when there is none, then the blur; the device's render target and
// viewport are restored. Without a mesh the pass only prepares the device:
// it draws nothing and its blur quad covers no pixel.
void DrawShadowPass(RenderDevice& rd, Texture& shadow, const ShadowTargets::Target* blurTarget, MeshResource* mesh) {
  Device& device = rd.Device();
  Texture* previousTarget = device.GetRenderTarget();
  const gfx::Viewport previousViewport = device.GetViewport();
  // Without a blur target the solid pass goes straight into the shadow and no blur follows.
  device.SetRenderTarget(blurTarget ? blurTarget->texture.get() : &shadow);
  // The frame's scene may already be open; then the shadow is drawn inside it.
  const bool opened = Succeeded(device.BeginScene());
  DrawSolidMesh(rd, mesh);
  if (opened) device.EndScene();
  // With no mesh the zero-size quad is used, so the blur states are set up but nothing is drawn.
  if (blurTarget) BlurInto(rd, *blurTarget->texture, shadow, mesh ? blurTarget->quad : BlurQuad(0));
  device.SetRenderTarget(previousTarget);
  device.SetViewport(previousViewport);
}

}  // namespace

int ShadowTargets::GetShadowTarget(RenderDevice& rd, std::uint32_t size) {
  const int index = SizeClass(size);
  Target& target = targets_[std::size_t(index)];
  // An existing texture in the slot is returned as is, even if it was made for a different size in
  // the shared slot 0.
  if (target.texture) return index;
  const bool automatic = rd.GetCaps().canAutoGenerateMipMaps;
  const std::uint32_t levels = automatic ? kBlurMipLevels : 1;
  // For example, on a mip-generating device this gives four levels with automatic generation;
  // otherwise a single-level plain render target.
  const std::uint32_t usage = kUsageRenderTarget | (automatic ? std::uint32_t{kUsageAutoGenMipMap} : 0);
  if (!Succeeded(rd.Device().CreateTexture(size, size, levels, usage, kFormatX8R8G8B8, kPoolDefault,
                                           &target.texture))) {
    // The slot stays empty, so a later call tries the creation again.
    return -1;
  }
  // The quad is sized from the requested side, so it matches the texture just made.
  target.quad = BlurQuad(float(size));
  return index;
}

bool ShadowTargets::HasShadowTarget(std::uint32_t size) const {
  return static_cast<bool>(targets_[std::size_t(SizeClass(size))].texture);
}

void ShadowTargets::Release() {
  // Only textures are dropped; quads stay and are rebuilt when GetShadowTarget recreates the
  // texture.
  for (Target& target : targets_) target.texture.reset();
}

int GetShadowQuality(const RenderDevice& rd) { return rd.IsOpen() && rd.GetCaps().canAutoGenerateMipMaps ? 2 : 1; }

int RenderShadowTexture(RenderDevice& rd, tge::Resource* shadowTexture, const ShadowTransforms& transforms,
                        MeshResource* mesh, bool blur) {
  // Validation order matters: a null mesh or unusable texture returns 0 before any target is made
  // or a transform touched.
  Texture* shadow = RenderableShadow(rd, shadowTexture);
  if (!mesh || !shadow) return 0;
  // Blurring is silently turned off on devices that cannot build mips; a blur target that the
  // device refuses then returns 0 without drawing.
  blur = blur && rd.GetCaps().canAutoGenerateMipMaps;
  const ShadowTargets::Target* blurTarget = blur ? BlurTarget(rd, *shadow) : nullptr;
  if (blur && !blurTarget) return 0;
  // Transforms are applied only around the pass and restored right after it.
  rd.ApplyTransforms(transforms.world, transforms.view, transforms.projection);
  DrawShadowPass(rd, *shadow, blurTarget, mesh);
  rd.RestoreTransforms();
  return 1;
}

void PrepareShadowBlur(RenderDevice& rd, tge::Resource* shadowTexture) {
  Texture* shadow = RenderableShadow(rd, shadowTexture);
  if (!shadow || !rd.GetCaps().canAutoGenerateMipMaps) return;
  TextureDesc desc;
  shadow->GetLevelDesc(0, &desc);
  // An existing target means its warm-up already ran, so the empty pass runs once per size class
  // until Release.
  if (rd.GetShadowTargets().HasShadowTarget(desc.width)) return;
  if (const ShadowTargets::Target* blurTarget = BlurTarget(rd, *shadow)) DrawShadowPass(rd, *shadow, blurTarget, nullptr);
}

}  // namespace tge
