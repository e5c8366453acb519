/*
 * Opens the graphics device through the backend's callbacks, choosing a display mode and present
 * parameters from the start-up settings. It then settles the fresh device, builds the built-in
 * meshes and material types, and publishes itself through a file-level pointer. State setters skip
 * calls whose value matches a per-state cache; InvalidateCaches marks every entry unknown after
 * creation and after each reset. HandleDeviceLost releases the pools and the registered
 * default-pool users before a reset, then sets filters, caches and kept transforms again and
 * restores the users. InitRenderDevice must succeed before any setter, since they all dereference
 * device_.
 */
#include "services/RenderDevice.h"

#include <algorithm>
#include <bit>

#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/render/PrimitivePools.h"
#include "services/render/ShadowTexture.h"
#include "services/resources/MeshResource.h"

namespace tge {
namespace {

// Set by InitRenderDevice on success; ReleaseRenderDevice clears it only while it still points at
// the device being released.
RenderDevice* gRenderDevice = nullptr;

// The desktop's refresh when the backend gives no desktop mode, and the rate asked of every
// full-screen mode.
constexpr std::uint32_t kDefaultRefresh = 60;
// Devices with shaders older than this run full screen at the default size.
constexpr std::uint32_t kMinShaderVersion = 2;
constexpr std::uint32_t kDefaultWidth = 800, kDefaultHeight = 600;
// Clears and empty scenes that settle a new device before the first frame.
constexpr int kWarmUpFrames = 4;
// 268435456 bytes of texture memory, for example, become 256.0 megabytes.
constexpr float kBytesToMegabytes = 1.0f / 1048576.0f;

// Copies every element of matrix.m in order, with no transpose.
gfx::Matrix ToDevice(const Matrix4& matrix) {
  gfx::Matrix out;
  std::copy(std::begin(matrix.m), std::end(matrix.m), out.m);
  return out;
}

// The three 8-bit-per-channel formats count as 32 bits and every other format as 16, so a 24-bit
// R8G8B8 mode still matches a request for 32.
std::uint32_t ModeBits(const gfx::DisplayMode& mode) {
  const bool wide = mode.format == gfx::kFormatR8G8B8 || mode.format == gfx::kFormatA8R8G8B8 ||
                    mode.format == gfx::kFormatX8R8G8B8;
  return wide ? 32 : 16;
}

}  // namespace

RenderDevice* GetRenderDevice() { return gRenderDevice; }

// With modes of the size at 75 and then 60 Hz and the desktop at 60, a refresh of 0 becomes 60;
// the 75 Hz mode is kept as the fallback and the 60 Hz mode matches exactly and is returned with
// 1. With only 75 and 120 Hz listed, 75 is chosen. With only 120 Hz, out is the desktop mode and
// the result is 0.
int ChooseDisplayMode(const std::vector<gfx::DisplayMode>& modes, const gfx::DisplayMode& desktop,
                      gfx::DisplayMode& out, std::uint32_t width, std::uint32_t height,
                      std::uint32_t bits, std::uint32_t refresh) {
  if (bits == 0) bits = 32;
  if (refresh == 0) refresh = desktop.refreshRate;
  const gfx::DisplayMode* fallback = nullptr;
  for (const gfx::DisplayMode& mode : modes) {
    // Only X8R8G8B8 modes pass the format test, so a mode matches only when bits is 32.
    if (mode.format != gfx::kFormatX8R8G8B8 || mode.width != width || mode.height != height ||
        ModeBits(mode) != bits) {
      continue;
    }
    if (mode.refreshRate == refresh) {
      out = mode;
      return 1;
    }
    // Both limits are excluded, and only the first listed mode in range is kept.
    if (!fallback && mode.refreshRate > 50 && mode.refreshRate < 100) fallback = &mode;
  }
  // ChoosePresentParameters ignores this result, so a full-screen start with no match runs at the
  // desktop's size and refresh.
  out = fallback ? *fallback : desktop;
  return fallback ? 1 : 0;
}

// The pools and shadow targets exist before any device, so their getters work even while no device
// is open.
RenderDevice::RenderDevice(RenderDeviceBackend backend)
    : backend_(std::move(backend)),
      pools_(std::make_unique<PrimitivePools>()),
      shadowTargets_(std::make_unique<ShadowTargets>()) {}

RenderDevice::~RenderDevice() { ReleaseRenderDevice(); }

// Works on a copy of the settings; InitRenderDevice may rewrite their width and height, and those
// values become the screen size.
bool RenderDevice::Start(EngineServices& services) {
  StartupSettings settings = services.GetSettings();
  if (!InitRenderDevice(settings)) return false;
  services.SetScreenSize(settings.width, settings.height);
  return true;
}

// The desktop mode starts as the settings' size at the default refresh; a backend desktopMode
// callback may overwrite it, and its bool result is ignored. Windowed, the desktop's refresh is
// kept but never used, since the windowed refresh rate is 0.
bool RenderDevice::ChoosePresentParameters(StartupSettings& settings, gfx::PresentParameters& parameters) {
  gfx::DisplayMode desktop{std::uint32_t(settings.width), std::uint32_t(settings.height), kDefaultRefresh,
                           gfx::kFormatX8R8G8B8};
  if (backend_.desktopMode) backend_.desktopMode(desktop);
  gfx::DisplayMode mode = desktop;
  if (settings.fullScreen) {
    const std::vector<gfx::DisplayMode> modes = backend_.listModes ? backend_.listModes() : std::vector<gfx::DisplayMode>{};
    ChooseDisplayMode(modes, desktop, mode, std::uint32_t(settings.width), std::uint32_t(settings.height),
                      std::uint32_t(settings.colorDepth), kDefaultRefresh);
  } else {
    // The shell made the window's client area the size the settings ask for.
    mode.width = std::uint32_t(settings.width);
    mode.height = std::uint32_t(settings.height);
  }
  // A zero size, from the settings or from the desktop mode chosen, fails here, and
  // InitRenderDevice reports it as having no window size.
  if (mode.width == 0 || mode.height == 0) return false;
  settings.width = int(mode.width);
  settings.height = int(mode.height);
  parameters = gfx::PresentParameters{};
  parameters.backBufferWidth = mode.width;
  parameters.backBufferHeight = mode.height;
  parameters.backBufferFormat = gfx::kFormatX8R8G8B8;
  parameters.windowed = !settings.fullScreen;
  parameters.autoDepthStencil = true;
  parameters.depthStencilFormat = gfx::kFormatD24S8;
  // Windowed parameters ask for refresh 0 and leave the rate to the device.
  parameters.refreshRate = settings.fullScreen ? mode.refreshRate : 0;
  return true;
}

// Only the device tells its shader versions, so a device too old for the
// asked full-screen size is made first and then reset to the default size.
void RenderDevice::FitOldShadersToDefaultSize(StartupSettings& settings) {
  const gfx::DeviceCaps& caps = device_->GetCaps();
  if (!settings.fullScreen ||
      (caps.vertexShaderVersionMajor >= kMinShaderVersion && caps.pixelShaderVersionMajor >= kMinShaderVersion)) {
    return;
  }
  StartupSettings smaller = settings;
  smaller.width = kDefaultWidth;
  smaller.height = kDefaultHeight;
  gfx::PresentParameters parameters;
  // If the default size cannot be turned into parameters, the device keeps its asked size.
  if (!ChoosePresentParameters(smaller, parameters)) return;
  // A device already at the default size is not reset.
  if (parameters.backBufferWidth == device_->GetPresentParameters().backBufferWidth &&
      parameters.backBufferHeight == device_->GetPresentParameters().backBufferHeight) {
    return;
  }
  // If the reset fails, the settings keep the asked size, which matches the device as it stands.
  if (gfx::Succeeded(device_->Reset(parameters))) settings = smaller;
}

// An open device returns 1 at once and leaves the settings untouched. gRenderDevice is set only as
// the last step, so every failure path leaves it as it was.
int RenderDevice::InitRenderDevice(StartupSettings& settings) {
  if (device_) return 1;
  gfx::PresentParameters parameters;
  if (!backend_.createDevice || !ChoosePresentParameters(settings, parameters)) {
    // FormatErrorMessage returns 0, which becomes this method's failure result.
    return FormatErrorMessage("Error - Invalid OpenGL Device: no window size to draw at");
  }
  std::string error;
  device_ = backend_.createDevice(settings, parameters, error);
  if (!device_) return FormatErrorMessage("Error - Creating OpenGL Device: %s", error.c_str());
  FitOldShadersToDefaultSize(settings);
  // These queries follow the possible reset, so they describe the device at the size it finally
  // runs at.
  dxt1_ = device_->CheckTextureFormat(gfx::kFormatDxt1);
  dxt3_ = device_->CheckTextureFormat(gfx::kFormatDxt3);
  dxt5_ = device_->CheckTextureFormat(gfx::kFormatDxt5);
  textureMemoryMegabytes_ = float(device_->GetCaps().availableTextureMemory) * kBytesToMegabytes;
  PrepareFreshDevice();
  sphere_ = CreateSphereMesh(*device_, kBuiltInMeshSize, 8, 8);
  box_ = CreateBoxMesh(*device_, kBuiltInMeshSize, kBuiltInMeshSize, kBuiltInMeshSize);
  // The kept matrices start as Matrix4{}, the identity that ProjectToScreen also uses for the
  // world. They reach the device only through later setters or RestoreTransforms.
  world_ = view_ = projection_ = Matrix4{};
  materialTypes_ = BuildMaterialTypes();
  material_ = MaterialState{};
  gRenderDevice = this;
  return 1;
}

// Each warm-up frame clears colour to 0, depth to 1 and stencil to 0 around an empty scene;
// nothing is presented. The viewport then covers the whole back buffer with depths 0 to 1.
void RenderDevice::PrepareFreshDevice() {
  for (int i = 0; i < kWarmUpFrames; ++i) {
    device_->Clear(gfx::kClearTarget | gfx::kClearZBuffer | gfx::kClearStencil, 0, 1.0f, 0);
    device_->BeginScene();
    device_->EndScene();
  }
  // Filters are set straight on the device, and the caches are invalidated afterwards so that the
  // next cached setter sends its value again.
  SetLinearFilters();
  InvalidateCaches();
  const gfx::PresentParameters& parameters = device_->GetPresentParameters();
  viewport_ = gfx::Viewport{0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0.0f, 1.0f};
}

void RenderDevice::SetLinearFilters() {
  for (std::uint32_t sampler = 0; sampler < kCachedStages; ++sampler) {
    for (std::uint32_t filter : {gfx::kSampMinFilter, gfx::kSampMagFilter, gfx::kSampMipFilter}) {
      device_->SetSamplerState(sampler, filter, gfx::kFilterLinear);
    }
  }
}

// Returns 1 whether or not a device was open. Users are dropped from the list after their release,
// so a later device does not reach them again.
int RenderDevice::ReleaseRenderDevice() {
  if (!device_) return 1;
  materialTypes_.clear();
  material_ = MaterialState{};
  sphere_.reset();
  box_.reset();
  ReleaseDefaultPool();
  defaultPoolUsers_.clear();
  device_.reset();
  if (gRenderDevice == this) gRenderDevice = nullptr;
  return 1;
}

// Pools and shadow targets go first, then the users in the order they were added.
void RenderDevice::ReleaseDefaultPool() {
  pools_->Release();
  shadowTargets_->Release();
  for (DefaultPoolUser* user : defaultPoolUsers_) user->ReleaseDefaultPool();
}

void RenderDevice::RestoreDefaultPool() {
  // A copy: a user may leave the list while it restores (post effects switch
  // off when their targets cannot be made again).
  const std::vector<DefaultPoolUser*> users = defaultPoolUsers_;
  for (DefaultPoolUser* user : users) user->RestoreDefaultPool(*device_);
}

// kDeviceLost means the device cannot be reset yet, so the call returns 0 and the caller tries
// again later; any result other than kDeviceNotReset needs no work and returns 1. The reset reuses
// the device's current parameters, and a failed reset also returns 0.
int RenderDevice::HandleDeviceLost() {
  if (!device_) return 0;
  switch (device_->TestCooperativeLevel()) {
    case gfx::Result::kDeviceLost:
      return 0;
    case gfx::Result::kDeviceNotReset:
      break;
    default:
      return 1;
  }
  ReleaseDefaultPool();
  if (!gfx::Succeeded(device_->Reset(device_->GetPresentParameters()))) return 0;
  SetLinearFilters();
  InvalidateCaches();
  // A reset restores the device's identity transforms; the frame may not set
  // every one of them again before it draws.
  RestoreTransforms();
  RestoreDefaultPool();
  return 1;
}

// kUnknown differs from any value cached before, so the next cached call for each entry reaches
// the device.
void RenderDevice::InvalidateCaches() {
  renderStates_.fill(kUnknown);
  for (auto& stage : stageStates_) stage.fill(kUnknown);
  for (auto& sampler : samplerStates_) sampler.fill(kUnknown);
  textures_.fill(nullptr);
  material_.Forget();
  material_.stageOneBorrowed = false;
}

// States beyond the cache array go to the device on every call.
void RenderDevice::SetRenderStateCached(std::uint32_t state, std::uint32_t value) {
  if (state < renderStates_.size()) {
    if (renderStates_[state] == value) return;
    renderStates_[state] = value;
  }
  device_->SetRenderState(state, value);
}

// The float's bits are stored unchanged: 1.0f, for example, is cached and sent as 0x3F800000.
void RenderDevice::SetRenderStateFloat(std::uint32_t state, float value) {
  SetRenderStateCached(state, std::bit_cast<std::uint32_t>(value));
}

void RenderDevice::SetTextureStageStateCached(std::uint32_t stage, std::uint32_t type, std::uint32_t value) {
  if (stage < kCachedStages && type < gfx::kStageStateCount) {
    if (stageStates_[stage][type] == value) return;
    stageStates_[stage][type] = value;
  }
  device_->SetTextureStageState(stage, type, value);
}

void RenderDevice::SetSamplerStateCached(std::uint32_t sampler, std::uint32_t type, std::uint32_t value) {
  if (sampler < kCachedStages && type < gfx::kSamplerStateCount) {
    if (samplerStates_[sampler][type] == value) return;
    samplerStates_[sampler][type] = value;
  }
  device_->SetSamplerState(sampler, type, value);
}

void RenderDevice::SetTextureCached(std::uint32_t stage, gfx::Texture* texture) {
  if (stage < kCachedStages) {
    // A released texture leaves its stage on the device and not in the cache;
    // a new texture made at its address must still be bound.
    if (textures_[stage] == texture && device_->GetTexture(stage) == texture) return;
    textures_[stage] = texture;
  }
  device_->SetTexture(stage, texture);
}

// The kept world, view and projection copies are left unchanged, so RestoreTransforms returns to
// them.
void RenderDevice::ApplyTransforms(const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
  device_->SetTransform(gfx::kTransformWorld, ToDevice(world));
  device_->SetTransform(gfx::kTransformView, ToDevice(view));
  device_->SetTransform(gfx::kTransformProjection, ToDevice(projection));
}

void RenderDevice::SetWorldMatrix(const Matrix4& matrix) {
  world_ = matrix;
  device_->SetTransform(gfx::kTransformWorld, ToDevice(matrix));
}

void RenderDevice::SetViewMatrix(const Matrix4& matrix) {
  view_ = matrix;
  device_->SetTransform(gfx::kTransformView, ToDevice(matrix));
}

void RenderDevice::SetProjectionMatrix(const Matrix4& matrix) {
  projection_ = matrix;
  device_->SetTransform(gfx::kTransformProjection, ToDevice(matrix));
}

Vector3& RenderDevice::ProjectToScreen(Vector3& out, const Vector3& point) const {
  const Viewport viewport{viewport_.x, viewport_.y, viewport_.width, viewport_.height, viewport_.minZ,
                          viewport_.maxZ};
  return Vector3Project(out, point, viewport, projection_, view_, Matrix4{});
}

// With multiply 1 and add 0, entry 255 is 65280; with add 1 it would be 65536 and clamps to 65535.
// Negative results clamp to 0. Returns 0 only when no device is open.
int RenderDevice::SetGamma(const GammaCurve& red, const GammaCurve& green, const GammaCurve& blue) {
  if (!device_) return 0;
  auto fill = [](std::array<std::uint16_t, 256>& channel, const GammaCurve& curve) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      const float value = (float(i) * curve.multiply + curve.add) * 256.0f;
      channel[i] = std::uint16_t(std::clamp(value, 0.0f, 65535.0f));
    }
  };
  gfx::GammaRamp ramp;
  fill(ramp.red, red);
  fill(ramp.green, green);
  fill(ramp.blue, blue);
  device_->SetGammaRamp(ramp);
  return 1;
}

// A user already listed is not added twice. The list does not own its users.
void RenderDevice::AddDefaultPoolUser(DefaultPoolUser* user) {
  if (std::find(defaultPoolUsers_.begin(), defaultPoolUsers_.end(), user) == defaultPoolUsers_.end()) {
    defaultPoolUsers_.push_back(user);
  }
}

// Removes every equal entry; a user not in the list leaves it unchanged.
void RenderDevice::RemoveDefaultPoolUser(DefaultPoolUser* user) {
  std::erase(defaultPoolUsers_, user);
}

}  // namespace tge
