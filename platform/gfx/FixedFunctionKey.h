// The choices of the fixed-function formulas that a draw's states and
// vertex layout make: which inputs the vertices have, lighting, fog, texture
// coordinates, the stages' operations and the alpha test. Each set of
// choices gets a program of its own in which they are constants, so the
// shader compiler drops every branch the draw does not take and no pixel
// pays for choosing. What varies continuously (matrices, colours, fog
// distances, the alpha reference) stays in uniforms.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/DeviceBase.h"

namespace tge::gfx {

// What a draw adds to the states: the vertex layout, whether it draws
// points, and the kind of texture bound to each shaded stage (0 none, 1 2D,
// 2 cube).
struct DrawContext {
  std::uint32_t fvf = 0;
  bool points = false;
  std::array<int, kShadedStages> textureKinds{};
  bool operator==(const DrawContext&) const = default;
};

// Every field holds the value the shaders read under the same name with a
// u_ in front; all are 32-bit, so the key has no padding and hashes by bytes.
struct FixedFunctionKey {
  using Stages = std::array<std::int32_t, kShadedStages>;
  std::int32_t pretransformed = 0, hasNormal = 0, hasDiffuse = 0, hasSpecular = 0, hasPointSize = 0;
  std::array<std::int32_t, kMaxTexCoordSets> setFloats{};
  std::int32_t lighting = 0, normalize = 0, specularEnable = 0, colorVertex = 0;
  std::int32_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
  std::array<std::int32_t, kMaxLights> lightType{};
  std::int32_t fogEnable = 0, rangeFog = 0, pointScale = 0, pointSprite = 0;
  Stages texSource{}, texCount{}, texProjected{}, texKind{};
  Stages colorOp{}, colorArg1{}, colorArg2{}, alphaOp{}, alphaArg1{}, alphaArg2{};
  std::int32_t alphaTest = 0, alphaFunc = 0;

  bool operator==(const FixedFunctionKey&) const = default;
};

struct FixedFunctionKeyHash {
  std::size_t operator()(const FixedFunctionKey& key) const;
};

// The key of a draw; choices that cannot show (a stage after the first
// disabled one, lights without lighting, the alpha function without the
// test) are left at zero so that draws that look alike share a program.
FixedFunctionKey KeyOf(const DeviceStates& states, const DrawContext& context);

// GLSL constant declarations of the key's values for each shader stage.
std::string VertexConstants(const FixedFunctionKey& key);
std::string FragmentConstants(const FixedFunctionKey& key);

}  // namespace tge::gfx
