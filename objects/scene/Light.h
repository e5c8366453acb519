// Light (class 3): a scene light. Every frame it is drawn it hands one light
// to the render queue, which lights the frame's geometry with it. Its
// brightness follows the Action value, so Action start and stop fade it.
//
// The attenuation a point or spot light is queued with is derived from the
// three falloff values: a constant term, a strength, and the share of that
// strength that is linear against quadratic in the distance, both measured
// in units of the radius.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/math/Color.h"

namespace tge {

enum LightType : std::uint32_t { kLightDirectional = 0, kLightPoint = 1, kLightSpot = 2 };

struct LightReach;

class Light : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetLightType = 750,
    kGetLightType = 751,
    kSetLightColor = 752,
    kGetLightColor = 753,
    kSetLightAmbient = 754,
    kGetLightAmbient = 755,
    kSetLightColorMul = 756,
    kGetLightColorMul = 757,
    kSetLightRadius = 758,
    kGetLightRadius = 759,
    kSetLightSpotFalloff = 760,
    kGetLightSpotFalloff = 761,
    kSetLightSpotTheta = 762,
    kGetLightSpotTheta = 763,
    kSetLightSpotPhi = 764,
    kGetLightSpotPhi = 765,
    kSetLightFalloff0 = 766,
    kGetLightFalloff0 = 767,
    kSetLightFalloff1 = 768,
    kGetLightFalloff1 = 769,
    kSetLightFalloff2 = 770,
    kGetLightFalloff2 = 771,
  };

  static std::span<const CommandEntry<Light>> Commands();
  static const CommandEntry<Light> kCommands[];

  Light();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  std::uint32_t GetType() const { return type_; }
  float GetRadius() const { return radius_; }
  const std::array<float, 3>& GetAttenuation() const { return attenuation_; }

 protected:
  friend class ObjectFactory;
  Light(const Light&) = default;

 private:
  template <auto Field>
  int SetFalloffCommand(CommandArgs args);
  int SetRadiusCommand(CommandArgs args);
  // Nothing for a directional light.
  void ComputeAttenuation();
  // Where the light shines from in the world, how far and how it fades.
  LightReach Reach();

  std::uint32_t reserved_ = 0;
  std::uint32_t type_ = kLightDirectional;
  Color colour_{1, 1, 1, 1};
  Color ambient_{0, 0, 0, 0};
  float radius_ = 10.0f;
  std::array<float, 3> attenuation_{0, 0, 0};
  float spotFalloff_ = 1.0f;
  float spotTheta_ = 0.5f;
  float spotPhi_ = 1.0f;
  float colourMul_ = 1.0f;
  float falloff0_ = 0;
  float falloff1_ = 3.0f;
  float falloff2_ = 0;
};

// Hands the type's reference text (LightDocs.cpp) to the registry.
void DescribeLight();

}  // namespace tge
