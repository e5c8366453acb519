/*
 * Builds the fixed-function key of a draw from the device states and the draw context, hashes it,
 * and writes its fields out as GLSL constants. KeyOf fills the key in four passes that must run in
 * order, since the lighting pass reads the pretransformed flag set by the vertex pass. Each pass
 * leaves a choice at zero when that choice cannot change the output. Declarations turns each field
 * into one constant line with a u_ prefix, and VertexConstants and FragmentConstants pick out the
 * fields that each shader stage reads.
 */
#include "platform/gfx/FixedFunctionKey.h"

#include <span>
#include <string_view>

namespace tge::gfx {
namespace {

void FillVertexInputs(FixedFunctionKey& key, const DrawContext& context) {
  const VertexLayout layout = DecodeVertexFormat(context.fvf);
  key.pretransformed = layout.pretransformed;
  // A negative layout offset means the vertex lacks that input.
  key.hasNormal = layout.normal >= 0;
  key.hasDiffuse = layout.diffuse >= 0;
  key.hasSpecular = layout.specular >= 0;
  key.hasPointSize = layout.pointSize >= 0;
  // Only sets that the layout has and the key can hold are filled; the rest stay at zero.
  for (std::uint32_t i = 0; i < layout.texCoordSets && i < kMaxTexCoordSets; ++i) {
    key.setFloats[i] = std::int32_t(layout.texCoordFloats[i]);
  }
}

void FillLighting(FixedFunctionKey& key, const DeviceStates& states) {
  const auto& rs = states.render;
  // Set even for pretransformed vertices, before the early return, because the fragment stage
  // reads it too.
  key.specularEnable = rs[kRsSpecularEnable] != 0;
  // Pretransformed vertices skip lighting and normalising, so those choices stay at zero.
  if (key.pretransformed) return;
  key.normalize = rs[kRsNormalizeNormals] != 0;
  key.lighting = rs[kRsLighting] != 0;
  if (!key.lighting) return;
  key.colorVertex = rs[kRsColorVertex] != 0;
  key.diffuseSource = std::int32_t(rs[kRsDiffuseMaterialSource]);
  key.ambientSource = std::int32_t(rs[kRsAmbientMaterialSource]);
  key.specularSource = std::int32_t(rs[kRsSpecularMaterialSource]);
  key.emissiveSource = std::int32_t(rs[kRsEmissiveMaterialSource]);
  for (std::uint32_t i = 0; i < kMaxLights; ++i) {
    // A disabled light gets type 0, so two draws that differ only in a disabled light's type share
    // a key.
    key.lightType[i] = states.lightEnabled[i] ? std::int32_t(states.lights[i].type) : 0;
  }
}

// Stages from the first disabled one on are all alike: disabled.
void FillStages(FixedFunctionKey& key, const DeviceStates& states, const DrawContext& context) {
  bool disabled = false;
  for (std::uint32_t i = 0; i < kShadedStages; ++i) {
    const auto& stage = states.stage[i];
    // Once a stage is disabled, the flag stays set for every later stage. If stage 1 is disabled,
    // stages 1 onward get kTopDisable, and all their other fields stay at zero.
    disabled = disabled || stage[kTssColorOp] == kTopDisable;
    if (disabled) {
      key.colorOp[i] = kTopDisable;
      continue;
    }
    key.colorOp[i] = std::int32_t(stage[kTssColorOp]);
    key.colorArg1[i] = std::int32_t(stage[kTssColorArg1]);
    key.colorArg2[i] = std::int32_t(stage[kTssColorArg2]);
    key.alphaOp[i] = std::int32_t(stage[kTssAlphaOp]);
    key.alphaArg1[i] = std::int32_t(stage[kTssAlphaArg1]);
    key.alphaArg2[i] = std::int32_t(stage[kTssAlphaArg2]);
    const std::uint32_t flags = stage[kTssTextureTransformFlags];
    key.texSource[i] = std::int32_t(stage[kTssTexCoordIndex]);
    // The low byte of the transform flags is the coordinate count; the projected bit is kept
    // separately.
    key.texCount[i] = std::int32_t(flags & 0xFF);
    key.texProjected[i] = (flags & kTtfProjected) != 0;
    key.texKind[i] = context.textureKinds[i];
  }
}

void FillPixelTests(FixedFunctionKey& key, const DeviceStates& states, const DrawContext& context) {
  const auto& rs = states.render;
  const bool linearFog = rs[kRsFogVertexMode] == kFogLinear || rs[kRsFogTableMode] == kFogLinear;
  // Fog is on only when enabled and linear in the vertex or table mode; any other mode leaves it
  // off.
  key.fogEnable = rs[kRsFogEnable] != 0 && linearFog;
  key.rangeFog = key.fogEnable && rs[kRsRangeFogEnable] != 0;
  key.pointScale = rs[kRsPointScaleEnable] != 0;
  // Sprites count only for point draws.
  key.pointSprite = rs[kRsPointSpriteEnable] != 0 && context.points;
  key.alphaTest = rs[kRsAlphaTestEnable] != 0;
  key.alphaFunc = key.alphaTest ? std::int32_t(rs[kRsAlphaFunc]) : 0;
}

// One constant per line: "const bool u_name = true;" or, for an array,
// "const int u_name[4] = int[4](1, 2, 3, 4);". Arrays hold ints only: a
// shader loop reads them at an index its compiler may not fold, and Mesa
// 22.3's GL over Vulkan turns a bool array read so into code its Vulkan
// driver refuses (the pipeline fails and the draw crashes).
class Declarations {
 public:
  // The bool is passed as a one-element int span, and Declare prints it as true or false.
  Declarations& Bool(std::string_view name, std::int32_t value) { return Declare("bool", name, {&value, 1}, false); }
  Declarations& Int(std::string_view name, std::int32_t value) { return Declare("int", name, {&value, 1}, false); }
  Declarations& Ints(std::string_view name, std::span<const std::int32_t> values) {
    return Declare("int", name, values, true);
  }
  // Moves the text out, so a builder gives its text once.
  std::string Text() { return std::move(text_); }

 private:
  Declarations& Declare(std::string_view type, std::string_view name, std::span<const std::int32_t> values,
                        bool array) {
    std::string size;
    // For an array, e.g. Ints("texCount", {2, 0}), the output is "const int u_texCount[2] =
    // int[2](2, 0);\n".
    if (array) size.append("[").append(std::to_string(values.size())).append("]");
    text_.append("const ").append(type).append(" u_").append(name).append(size).append(" = ");
    if (array) text_.append(type).append(size).append("(");
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text_.append(", ");
      // Only scalars are declared as bool, since Bool never asks for an array.
      if (type == "bool") {
        text_.append(values[i] != 0 ? "true" : "false");
      } else {
        text_.append(std::to_string(values[i]));
      }
    }
    text_.append(array ? ");\n" : ";\n");
    return *this;
  }

  std::string text_;
};

}  // namespace

std::size_t FixedFunctionKeyHash::operator()(const FixedFunctionKey& key) const {
  // The key is read as whole 32-bit words, so its size must be a multiple of four.
  static_assert(sizeof(FixedFunctionKey) % sizeof(std::int32_t) == 0);
  const auto* words = reinterpret_cast<const std::int32_t*>(&key);
  std::uint64_t hash = 14695981039346656037ull;
  // Xor-then-multiply over each word. Since the key has no padding, equal keys under the defaulted
  // == always hash alike.
  for (std::size_t i = 0; i < sizeof key / sizeof(std::int32_t); ++i) {
    hash = (hash ^ std::uint32_t(words[i])) * 1099511628211ull;
  }
  return std::size_t(hash);
}

FixedFunctionKey KeyOf(const DeviceStates& states, const DrawContext& context) {
  FixedFunctionKey key;
  // Must come first: FillLighting reads key.pretransformed.
  FillVertexInputs(key, context);
  FillLighting(key, states);
  FillStages(key, states, context);
  FillPixelTests(key, states, context);
  return key;
}

// Each name must match a u_ constant read by the vertex shader body. texCount, specularEnable and
// fogEnable are declared in both stages.
std::string VertexConstants(const FixedFunctionKey& key) {
  return Declarations()
      .Bool("pretransformed", key.pretransformed)
      .Bool("hasNormal", key.hasNormal)
      .Bool("hasDiffuse", key.hasDiffuse)
      .Bool("hasSpecular", key.hasSpecular)
      .Bool("hasPointSize", key.hasPointSize)
      .Ints("setFloats", key.setFloats)
      .Bool("lighting", key.lighting)
      .Bool("normalize", key.normalize)
      .Bool("specularEnable", key.specularEnable)
      .Bool("colorVertex", key.colorVertex)
      .Int("diffuseSource", key.diffuseSource)
      .Int("ambientSource", key.ambientSource)
      .Int("specularSource", key.specularSource)
      .Int("emissiveSource", key.emissiveSource)
      .Ints("lightType", key.lightType)
      .Bool("fogEnable", key.fogEnable)
      .Bool("rangeFog", key.rangeFog)
      .Ints("texSource", key.texSource)
      .Ints("texCount", key.texCount)
      .Bool("pointScale", key.pointScale)
      .Text();
}

std::string FragmentConstants(const FixedFunctionKey& key) {
  return Declarations()
      .Ints("colorOp", key.colorOp)
      .Ints("colorArg1", key.colorArg1)
      .Ints("colorArg2", key.colorArg2)
      .Ints("alphaOp", key.alphaOp)
      .Ints("alphaArg1", key.alphaArg1)
      .Ints("alphaArg2", key.alphaArg2)
      .Ints("texKind", key.texKind)
      .Ints("texCount", key.texCount)
      .Ints("texProjected", key.texProjected)
      .Bool("pointSprite", key.pointSprite)
      .Bool("specularEnable", key.specularEnable)
      .Bool("fogEnable", key.fogEnable)
      .Bool("alphaTest", key.alphaTest)
      .Int("alphaFunc", key.alphaFunc)
      .Text();
}

}  // namespace tge::gfx
