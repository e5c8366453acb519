/*
 * Motion blur and bloom over the rendered scene. They run only when vertex and pixel shader
 * version 2 are supported, the back buffer is at least kWidth by kHeight, and both render targets
 * could be made. device_ being non-null marks them as running, and every per-frame method does
 * nothing without it. Each frame BeginFrame sends scene drawing into the mipmapped scene_ target.
 * Compose then blends scene_ into history_, draws history_ to the screen, optionally adds bloom
 * from scene_, and restores states. As a default-pool user, the targets are released on reset and
 * made again afterwards; failing that, the effects stop.
 */
#include "services/render/PostEffects.h"

#include <algorithm>
#include <array>

#include "core/math/Color.h"
#include "services/RenderCommand.h"
#include "services/render/MaterialType.h"
#include "services/render/ShadowTexture.h"

namespace tge {
namespace {

constexpr std::uint32_t kMinShaderVersion = 2;
constexpr std::uint32_t kBloomFirstMip = 6, kBloomSecondMip = 7;
constexpr std::uint32_t kStages = 4;

// One step when either action was pressed, the first one winning.
float Step(float amount, bool first, float firstSign, bool second) {
  // The first action wins when both are pressed. With neither pressed the amount stays as it is,
  // only clamped to 0..1. For example, blur 0.5 with blurLess pressed (firstSign -1) becomes 0.5 -
  // kAmountStep.
  const float sign = first ? firstSign : second ? -firstSign : 0.0f;
  return std::clamp(amount + sign * PostEffects::kAmountStep, 0.0f, 1.0f);
}

}  // namespace

void PostEffects::Start(RenderDevice& device) {
  // Any earlier registration is dropped and the targets are released before the checks. A failed
  // check therefore leaves the effects off, and frames render straight to the device's own target.
  Stop();
  const gfx::DeviceCaps& caps = device.GetCaps();
  const gfx::PresentParameters& parameters = device.Device().GetPresentParameters();
  if (caps.vertexShaderVersionMajor < kMinShaderVersion || caps.pixelShaderVersionMajor < kMinShaderVersion ||
      parameters.backBufferWidth < kWidth || parameters.backBufferHeight < kHeight ||
      !CreateTargets(device.Device())) {
    return;
  }
  device_ = &device;
  // Only a successful start registers for reset handling.
  device.AddDefaultPoolUser(this);
}

void PostEffects::Stop() {
  // Stop can be called when not running: a null device_ skips the unregister.
  if (device_) device_->RemoveDefaultPoolUser(this);
  device_ = nullptr;
  ReleaseDefaultPool();
}

bool PostEffects::CreateTargets(gfx::Device& device) {
  // scene_ gets a full mip chain (0 levels) with automatic mip generation, which Bloom samples.
  // history_ has one level. The && means history_ is not attempted when scene_ fails.
  const bool made =
      gfx::Succeeded(device.CreateTexture(kWidth, kHeight, 0, gfx::kUsageRenderTarget | gfx::kUsageAutoGenMipMap,
                                          gfx::kFormatX8R8G8B8, gfx::kPoolDefault, &scene_)) &&
      gfx::Succeeded(device.CreateTexture(kWidth, kHeight, 1, gfx::kUsageRenderTarget, gfx::kFormatX8R8G8B8,
                                          gfx::kPoolDefault, &history_));
  if (!made) {
    // Neither target is kept when either fails.
    ReleaseDefaultPool();
    return false;
  }
  // A new history holds no frame yet: black, not whatever the memory held.
  gfx::Texture* previous = device.GetRenderTarget();
  device.SetRenderTarget(history_.get());
  device.Clear(gfx::kClearTarget, 0xFF000000, 1.0f, 0);
  device.SetRenderTarget(previous);
  return true;
}

void PostEffects::ReleaseDefaultPool() {
  scene_.reset();
  history_.reset();
}

void PostEffects::RestoreDefaultPool(gfx::Device& device) {
  // Nothing is remade when not running. When remaking fails, Stop turns the effects off for good.
  if (!device_ || CreateTargets(device)) return;
  Stop();
}

void PostEffects::BeginFrame() {
  if (!device_) return;
  device_->Device().SetRenderTarget(scene_.get());
}

void PostEffects::DrawQuad(std::uint32_t width, std::uint32_t height, float alpha) {
  // The quad's colour is white with the given alpha.
  const std::uint32_t colour = ColorToDword(Color{1, 1, 1, alpha});
  const float left = -kPixelEdgeShift, top = -kPixelEdgeShift;
  const float right = float(width) - kPixelEdgeShift, bottom = float(height) - kPixelEdgeShift;
  // Corners are in strip order: top-left, top-right, bottom-left, bottom-right. Both
  // texture-coordinate pairs span 0..1, so stages 0 and 1 sample the whole texture. Every corner
  // is shifted by kPixelEdgeShift.
  const std::array<BlurVertex, 4> quad = {{{left, top, 1, 1, colour, 0, 0, 0, 0},
                                           {right, top, 1, 1, colour, 1, 0, 1, 0},
                                           {left, bottom, 1, 1, colour, 0, 1, 0, 1},
                                           {right, bottom, 1, 1, colour, 1, 1, 1, 1}}};
  device_->SetRenderStateCached(gfx::kRsLighting, 0);
  device_->Device().SetFVF(kBlurVertexFormat);
  // The vertices come straight from memory, without PrimitivePools.
  device_->Device().DrawPrimitiveUP(gfx::kPrimTriangleStrip, 2, quad.data(), sizeof(BlurVertex));
}

void PostEffects::BlurIntoHistory(float alpha) {
  RenderDevice& rd = *device_;
  // history_ is cleared only when it is made, so each frame's quad is drawn over the frames before
  // it.
  rd.Device().SetRenderTarget(history_.get());
  ApplyMaterialTypeStates(rd, kMaterialTextureAlpha);
  rd.SetRenderStateCached(gfx::kRsZEnable, 0);
  rd.SetRenderStateCached(gfx::kRsFogEnable, 0);
  // Clamped addressing keeps samples at the edges from wrapping round to the opposite side.
  rd.SetSamplerStateCached(0, gfx::kSampAddressU, gfx::kAddressClamp);
  rd.SetSamplerStateCached(0, gfx::kSampAddressV, gfx::kAddressClamp);
  for (std::uint32_t s = 0; s < 3; ++s) rd.SetSamplerStateCached(s, gfx::kSampMagFilter, gfx::kFilterLinear);
  rd.SetTextureCached(0, scene_.get());
  rd.SetTextureCached(1, nullptr);
  // The alpha is 1 - blur. At blur 0 the quad's alpha is 1; at blur 0.75 it is 0.25.
  DrawQuad(kWidth, kHeight, alpha);
}

void PostEffects::ShowHistory() {
  RenderDevice& rd = *device_;
  // Leaves history_ as the target and restores the device's viewport. The kWidth by kHeight
  // history is then stretched over the full viewport at alpha 1.
  rd.Device().SetRenderTarget(nullptr);
  rd.Device().SetViewport(rd.GetViewport());
  rd.SetTextureCached(0, history_.get());
  DrawQuad(rd.GetViewport().width, rd.GetViewport().height, 1.0f);
}

void PostEffects::Bloom(float alpha) {
  RenderDevice& rd = *device_;
  // Both stages read scene_, which has just had its mips regenerated.
  rd.SetTextureCached(0, scene_.get());
  rd.SetTextureCached(1, scene_.get());
  ApplyMaterialTypeStates(rd, kMaterialTextureAlpha);
  rd.SetRenderStateCached(gfx::kRsZEnable, 0);
  for (std::uint32_t s = 0; s < 2; ++s) {
    rd.SetSamplerStateCached(s, gfx::kSampAddressU, gfx::kAddressClamp);
    rd.SetSamplerStateCached(s, gfx::kSampAddressV, gfx::kAddressClamp);
  }
  // Stage 0 is limited to mip level kBloomFirstMip (6) and stage 1 to kBloomSecondMip (7).
  rd.SetSamplerStateCached(0, gfx::kSampMaxMipLevel, kBloomFirstMip);
  rd.SetSamplerStateCached(1, gfx::kSampMaxMipLevel, kBloomSecondMip);
  // Stage 0 modulates the texture by the diffuse colour at 2x; stage 1 modulates its texture by
  // that result at 2x.
  rd.SetTextureStageStateCached(0, gfx::kTssColorOp, gfx::kTopModulate2x);
  rd.SetTextureStageStateCached(0, gfx::kTssColorArg1, gfx::kTaTexture);
  rd.SetTextureStageStateCached(0, gfx::kTssColorArg2, gfx::kTaDiffuse);
  rd.SetTextureStageStateCached(1, gfx::kTssColorOp, gfx::kTopModulate2x);
  rd.SetTextureStageStateCached(1, gfx::kTssColorArg1, gfx::kTaTexture);
  rd.SetTextureStageStateCached(1, gfx::kTssColorArg2, gfx::kTaCurrent);
  // Alpha operations are off for stages 0 to 2. The quad's alpha is the bloom amount.
  for (std::uint32_t s = 0; s < 3; ++s) rd.SetTextureStageStateCached(s, gfx::kTssAlphaOp, gfx::kTopDisable);
  DrawQuad(rd.GetViewport().width, rd.GetViewport().height, alpha);
}

void PostEffects::RestoreStates() {
  RenderDevice& rd = *device_;
  // Undoes the post-effect states: depth test back on, mip limits reset to 0 and textures unbound
  // on all four stages, linear magnification on stages 0 to 2, and colour operations off on stages
  // 1 to 3.
  rd.SetRenderStateCached(gfx::kRsZEnable, 1);
  for (std::uint32_t s = 0; s < kStages; ++s) {
    rd.SetSamplerStateCached(s, gfx::kSampMaxMipLevel, 0);
    rd.SetTextureCached(s, nullptr);
  }
  for (std::uint32_t s = 0; s < 3; ++s) rd.SetSamplerStateCached(s, gfx::kSampMagFilter, gfx::kFilterLinear);
  for (std::uint32_t s = 1; s < kStages; ++s) rd.SetTextureStageStateCached(s, gfx::kTssColorOp, gfx::kTopDisable);
  // The states above are not those of any material type.
  rd.Material().Forget();
}

void PostEffects::Compose(const PostEffectActions& actions) {
  if (!device_) return;
  // The mips are rebuilt from this frame's scene before anything samples them.
  scene_->GenerateMipSubLevels();
  // blurLess comes first with sign -1, so it lowers blur and blurMore raises it. Both pressed
  // lowers it.
  blur_ = Step(blur_, actions.blurLess, -1.0f, actions.blurMore);
  BlurIntoHistory(1.0f - blur_);
  ShowHistory();
  // bloomMore comes first with sign +1, so it raises bloom, and it wins when both are pressed.
  bloom_ = Step(bloom_, actions.bloomMore, 1.0f, actions.bloomLess);
  // At 0 the bloom quad would blend nothing in.
  if (bloom_ > 0) Bloom(bloom_);
  RestoreStates();
}

}  // namespace tge

