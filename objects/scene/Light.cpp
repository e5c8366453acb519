// Light's command table, attenuation, drawing and file record.
#include "objects/scene/Light.h"

#include <type_traits>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Files from version 33 carry the spot values and from version 69 the colour multiplier. Older
// files leave those fields at their current values.
constexpr int kFirstVersionWithSpot = 33;
constexpr int kFirstVersionWithColourMul = 69;

// All four channels are scaled, alpha included.
Color Scaled(const Color& colour, float scale) {
  return {colour.r * scale, colour.g * scale, colour.b * scale, colour.a * scale};
}

}  // namespace

// clang-format off
constexpr CommandEntry<Light> Light::kCommands[] = {
    {kSetLightType, "LightType", P, 0, {kValueDword}, FieldSetter<&Light::type_>, FieldGetter<&Light::type_>},
    {kSetLightColor, "LightColor", P, 0, {kValueColor}, FieldSetter<&Light::colour_>, FieldGetter<&Light::colour_>},
    {kSetLightAmbient, "LightAmbient", P, 0, {kValueColor}, FieldSetter<&Light::ambient_>, FieldGetter<&Light::ambient_>},
    {kSetLightColorMul, "LightColorMul", P, 0, {kValueFloat}, FieldSetter<&Light::colourMul_>, FieldGetter<&Light::colourMul_>},
    {kSetLightRadius, "LightRadius", P, 0, {kValueFloat}, Member<&Light::SetRadiusCommand>, FieldGetter<&Light::radius_>},
    {kSetLightSpotFalloff, "LightSpotFalloff", P, 0, {kValueFloat}, FieldSetter<&Light::spotFalloff_>, FieldGetter<&Light::spotFalloff_>},
    {kSetLightSpotTheta, "LightSpotTheta", P, 0, {kValueFloat}, FieldSetter<&Light::spotTheta_>, FieldGetter<&Light::spotTheta_>},
    {kSetLightSpotPhi, "LightSpotPhi", P, 0, {kValueFloat}, FieldSetter<&Light::spotPhi_>, FieldGetter<&Light::spotPhi_>},
    {kSetLightFalloff0, "LightFalloff0", P, 0, {kValueFloat}, Member<&Light::SetFalloffCommand<&Light::falloff0_>>, FieldGetter<&Light::falloff0_>},
    {kSetLightFalloff1, "LightFalloff1", P, 0, {kValueFloat}, Member<&Light::SetFalloffCommand<&Light::falloff1_>>, FieldGetter<&Light::falloff1_>},
    {kSetLightFalloff2, "LightFalloff2", P, 0, {kValueFloat}, Member<&Light::SetFalloffCommand<&Light::falloff2_>>, FieldGetter<&Light::falloff2_>},
};

std::span<const CommandEntry<Light>> Light::Commands() { return kCommands; }
// clang-format on

Light::Light() : Object(kClassLight) {}

int Light::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Light> handlers(kClassLight, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

template <auto Field>
int Light::SetFalloffCommand(CommandArgs args) {
  // The field is written first, so the attenuation is recomputed from the new value.
  FieldSetter<Field>(*this, args);
  ComputeAttenuation();
  return 1;
}

// A spot light keeps its attenuation until a falloff setter or Precalculate.
int Light::SetRadiusCommand(CommandArgs args) {
  const float radius = args.Get<float>();
  // Negative radii are stored as 0, and a radius of 0 leaves the attenuation terms unscaled by
  // distance.
  radius_ = radius > 0 ? radius : 0;
  if (type_ == kLightPoint) ComputeAttenuation();
  return 1;
}

void Light::ComputeAttenuation() {
  // A directional light keeps whatever terms it had before.
  if (type_ == kLightDirectional) return;
  // With the defaults (falloff0 0, falloff1 3, falloff2 0) and radius 10, the terms come out as 0,
  // 0 and 3 / 100 = 0.03. With falloff2 set to 1 they are 0, 0.3 and 0.
  attenuation_ = {falloff0_, falloff1_ * falloff2_, falloff1_ * (1 - falloff2_)};
  if (radius_ > 0) {
    attenuation_[1] /= radius_;
    attenuation_[2] /= radius_ * radius_;
  }
}

LightReach Light::Reach() {
  return {GetPositionWS(), radius_, {attenuation_[0], attenuation_[1], attenuation_[2]}};
}

void Light::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  if (HasFlag(kFlagActionStarted) && services != nullptr) {
    const float value = GetActionValue();
    // The diffuse colour takes both the multiplier and the action value; the ambient takes only
    // the action value.
    const Color diffuse = Scaled(colour_, colourMul_ * value);
    const Color ambient = Scaled(ambient_, value);
    RenderQueue& queue = services->GetRenderQueue();
    // A type outside 0 to 2 queues no light, but Object::Draw still runs.
    switch (type_) {
      case kLightDirectional:
        queue.QueueDirectionalLight(GetAxisZWS(), diffuse, ambient);
        break;
      case kLightPoint:
        queue.QueuePointLight(Reach(), diffuse, ambient);
        break;
      case kLightSpot:
        queue.QueueSpotLight(Reach(), {GetAxisZWS(), spotFalloff_, spotTheta_, spotPhi_}, diffuse, ambient);
        break;
      default:
        break;
    }
  }
  Object::Draw();
}

void Light::Precalculate() {
  // The attenuation is rebuilt from the current falloffs and radius before the base pass.
  ComputeAttenuation();
  Object::Precalculate();
}

// The attenuation is not stored: Precalculate derives it.
bool Light::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    // Reading uses the same field order as writing, so this order is the stored layout.
    stream.Serialize(reserved_);
    stream.Serialize(type_);
    stream.Serialize(colour_);
    stream.Serialize(ambient_);
    stream.Serialize(radius_);
    stream.Serialize(falloff0_);
    stream.Serialize(falloff1_);
    stream.Serialize(falloff2_);
  }
  if (version >= kFirstVersionWithSpot) {
    stream.Serialize(spotFalloff_);
    stream.Serialize(spotTheta_);
    stream.Serialize(spotPhi_);
  }
  if (version >= kFirstVersionWithColourMul) stream.Serialize(colourMul_);
  return !stream.Failed();
}

}  // namespace tge
