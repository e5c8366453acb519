// LightFlare's command table, sight test, fading, sprite and file record.
#include "objects/scene/LightFlare.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/RenderDevice.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The sight test looks through the level's own geometry only.
constexpr unsigned kLevelOnlyMask = 1;
constexpr float kFlickerRate = 10.0f;
constexpr float kFlickerDepth = 0.03f;
// Projected depth 1 is the far plane.
constexpr float kFarDepth = 1.0f;
// A run-time mark that Precalculate clears.
constexpr std::uint32_t kDrawnMark = 0x80;
// Flags are stored from version 1, the main material name and the settings from version 10, and
// the cone material name from version 63.
constexpr int kFirstVersionWithFlags = 1;
constexpr int kFirstVersionWithSettings = 10;
constexpr int kFirstVersionWithConeMaterial = 63;

}  // namespace

// clang-format off
using L = LightFlare;
// Flag rows set or read single bits of flareFlags_. Material rows store the name and acquire the
// material at once. The other rows map straight to fields.
constexpr CommandEntry<LightFlare> LightFlare::kCommands[] = {
    {kSetLightFlareTypeTriangle, "LightFlareTypeTriangle", P, 0, {kValueBool}, LowBitFlagSetter<&L::flareFlags_, kLightFlareTypeTriangle>, FlagGetter<&L::flareFlags_, kLightFlareTypeTriangle>},
    {kSetLightFlareMaterial, "LightFlareMaterial", P, 0, {kValueString}, Member<&L::SetMaterialCommand<&L::materialName_, &L::material_>>, FieldGetter<&L::materialName_>},
    {kSetLightFlareConeMaterial, "LightFlareConeMaterial", P, 0, {kValueString}, Member<&L::SetMaterialCommand<&L::coneMaterialName_, &L::coneMaterial_>>, FieldGetter<&L::coneMaterialName_>},
    {kSetLightFlareFadeStartDistance, "LightFlareFadeStartDistance", P, 0, {kValueFloat}, FieldSetter<&L::fadeStartDistance_>, FieldGetter<&L::fadeStartDistance_>},
    {kSetLightFlareFadeDistance, "LightFlareFadeDistance", P, 0, {kValueFloat}, FieldSetter<&L::fadeDistance_>, FieldGetter<&L::fadeDistance_>},
    {kSetLightFlareHideFadeTime, "LightFlareHideFadeTime", P, 0, {kValueFloat}, FieldSetter<&L::hideFadeTime_>, FieldGetter<&L::hideFadeTime_>},
    {kSetLightFlareSize, "LightFlareSize", P, 0, {kValueFloat}, FieldSetter<&L::size_>, FieldGetter<&L::size_>},
    {kSetLightFlareEnableDirection, "LightFlareEnableDirection", P, 0, {kValueBool}, LowBitFlagSetter<&L::flareFlags_, kLightFlareEnableDirection>, FlagGetter<&L::flareFlags_, kLightFlareEnableDirection>},
    // Kept by no field: both ends do nothing.
    {kSetLightFlareConeAngle, "LightFlareConeAngle", P, 0, {kValueFloat}, Member<&L::IgnoreCommand>, Member<&L::IgnoreCommand>},
};

std::span<const CommandEntry<LightFlare>> LightFlare::Commands() { return kCommands; }
// clang-format on

LightFlare::LightFlare() : Object(kClassLightFlare) {}

int LightFlare::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<LightFlare> handlers(kClassLightFlare, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A collection request is served here and then, like the end-of-drawing event, still passed on
  // to Object.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(*static_cast<ResourceSet*>(args));
  } else if (id == std::uint32_t(kEventOnStopDraw)) {
    fade_ = 0;  // seen again, it fades in anew
  }
  return Object::ExecuteCommand(id, args);
}

template <auto Name, auto Material>
int LightFlare::SetMaterialCommand(CommandArgs args) {
  this->*Name = args.AsString();
  (this->*Material).Reset();
  // The old reference was reset just before, so the acquisition always starts from the new name.
  this->*Material = AcquireServiceResource(this->*Name, kMaterialResource);
  return 1;
}

void LightFlare::CollectResources(ResourceSet& set) {
  // Acquires both materials if needed and adds each to the set; the cone material is collected
  // here but not drawn.
  set.AddToResourceSet(AcquiredServiceResource(material_, materialName_, kMaterialResource));
  set.AddToResourceSet(AcquiredServiceResource(coneMaterial_, coneMaterialName_, kMaterialResource));
}

void LightFlare::Precalculate() {
  // Only the run-time mark is cleared; the stored flag bits stay.
  flareFlags_ &= ~kDrawnMark;
  Object::Precalculate();
}

float LightFlare::DistanceFactor(float distance) const {
  // For example, fade start 50, fade distance 100 and distance 75 give 1 - 25 / 50 = 0.5.
  if (distance <= fadeStartDistance_) return 1.0f;
  // Only called nearer than the fade distance, so the span is not 0 here.
  return 1.0f - (distance - fadeStartDistance_) / (fadeDistance_ - fadeStartDistance_);
}

// Without a camera in the first viewport, or one in no Space, nothing can
// stand between: the flare counts as seen. The flare asks as itself, and
// its own geometry does not hide it.
bool LightFlare::IsInSight(const Vector3& camera, const Vector3& position) {
  // The camera of the first viewport is the one whose Space is tested.
  const ViewCamera* viewer = GetActiveCameraTable().Get(0);
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (viewer == nullptr || viewer->GetSpace() == nullptr || hooks == nullptr) return true;
  WorldRayHit hit;
  // A hit on level geometry between camera and flare means the flare is hidden.
  return !hooks->PickRay(*viewer->GetSpace(), this, camera, position, kLevelOnlyMask, hit, 0, true);
}

void LightFlare::UpdateFade(const Vector3& camera, const Vector3& position, float dt) {
  testTimer_ += dt;
  // The ray test runs only once per kTestInterval; between tests the last answer stands.
  if (testTimer_ > kTestInterval) {
    testTimer_ = 0;
    visible_ = IsInSight(camera, position) ? 1 : 0;
  }
  const float longest = std::max(hideFadeTime_, 0.0f);
  // fade_ counts seconds of being seen: it rises by dt while visible, falls by dt while hidden,
  // and stays between 0 and the hide time. With a hide time of 0.5 s, a flare goes from hidden to
  // full in half a second.
  fade_ = std::clamp(visible_ != 0 ? fade_ + dt : fade_ - dt, 0.0f, longest);
}

// A hide time of 0 or less shows and hides the flare at once.
float LightFlare::Strength(float distanceFactor, float dt) {
  // For example, a fade of 0.25 with a 0.5 hide time and a distance factor of 0.8 gives 0.4 before
  // the flicker.
  const float shown = hideFadeTime_ > 0 ? fade_ / hideFadeTime_ : float(visible_);
  float strength = shown * distanceFactor;
  // The flicker phase advances only while some strength shows, and the result is kept within 0 to
  // 1.
  if (strength > 0) {
    flickerPhase_ += dt * kFlickerRate;
    strength = std::clamp(strength + std::sin(flickerPhase_) * kFlickerDepth, 0.0f, 1.0f);
  }
  return strength;
}

void LightFlare::QueueSprite(const Vector3& position, float strength) {
  EngineServices* services = GetEngineServices();
  const RenderDevice* device = GetRenderDevice();
  if (services == nullptr || device == nullptr || !device->IsOpen()) return;
  Vector3 screen;
  device->ProjectToScreen(screen, position);
  // A point that projects at or past the far plane draws nothing.
  if (screen.z >= kFarDepth) return;
  float value = strength * GetActionValue();
  if ((flareFlags_ & kLightFlareEnableDirection) != 0) {
    const Vector3 forward = services->GetView().GetCameraForward();
    // The facing value is positive when the flare's +z axis points against the camera's forward
    // direction. A flare turned away draws nothing; otherwise the brightness is scaled by this
    // value.
    const float facing = -Vector3Dot(GetAxisZWS(), forward);
    if (facing < 0) return;
    value *= facing;
  }
  // The edge is size times kSpriteSize, scaled separately on each axis by the screen scale and
  // centred on the projected point.
  const float edge = size_ * kSpriteSize;
  services->GetRenderQueue().QueueSprite(material_.Get(), screen,
                                         {.width = services->GetScreenScaleX() * edge,
                                          .height = services->GetScreenScaleY() * edge,
                                          .colour = Color{value, value, value, value},
                                          .flags = kAlignCentreX | kAlignCentreY});
}

void LightFlare::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  // The material is acquired before any test, so a flare without a material skips fading and
  // drawing altogether.
  const Resource* material = AcquiredServiceResource(material_, materialName_, kMaterialResource);
  if (material != nullptr && HasFlag(kFlagActionStarted) && services != nullptr) {
    const Vector3 position = GetPositionWS();
    const Vector3 camera = services->GetView().GetCameraPosition();
    Vector3 offset;
    const float distance = Vector3Length(Vector3Subtract(offset, camera, position));
    // Beyond the fade distance, fade_, the sight timer and the flicker phase all keep their
    // values.
    if (distance < fadeDistance_) {
      const float dt = GetFrameTime();
      UpdateFade(camera, position, dt);
      QueueSprite(position, Strength(DistanceFactor(distance), dt));
    }
  }
  Object::Draw();
}

bool LightFlare::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= kFirstVersionWithFlags) stream.Serialize(flareFlags_);
  if (version >= kFirstVersionWithSettings) stream.SerializeString(materialName_);
  if (version >= kFirstVersionWithConeMaterial) stream.SerializeString(coneMaterialName_);
  // The settings come after the cone name in the stream, even though they are present from version
  // 10.
  if (version >= kFirstVersionWithSettings) {
    stream.Serialize(fadeDistance_);
    stream.Serialize(size_);
    stream.Serialize(hideFadeTime_);
    stream.Serialize(fadeStartDistance_);
    std::uint32_t spare = 0;
    // A spare word, written as 0 and dropped on reading.
    stream.Serialize(spare);
  }
  return !stream.Failed();
}

}  // namespace tge
