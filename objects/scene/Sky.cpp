// Sky's command table, box and cloud geometry, draw and file record.
#include "objects/scene/Sky.h"

#include <cstdio>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "platform/gfx/States.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// A scale of 0 or less becomes this value, because BuildLayer divides texture coordinates by the
// scale.
constexpr float kMinCloudScale = 0.001f;
// A side-0 name of base + four digits + "Mat" names the other sides.
constexpr std::size_t kSideSuffixLength = 7;
// Fifteen strip vertices make 13 triangles. Each side's four vertices make 2.
constexpr std::uint32_t kCloudPrimitives = 13;
constexpr std::uint32_t kSidePrimitives = 2;

// Coordinates stop 0.002 short of each edge, so sampling stays just inside the texture.
constexpr std::array<std::array<float, 2>, 4> kSideUv{{{0.002f, 0.002f}, {0.998f, 0.002f}, {0.002f, 0.998f},
                                                       {0.998f, 0.998f}}};
// Corners of each side in units of (half dimension, height, half dimension).
constexpr std::array<std::array<std::array<float, 3>, 4>, Sky::kSides> kSideCorners{{
    {{{-1, 1, 1}, {1, 1, 1}, {-1, 0, 1}, {1, 0, 1}}},
    {{{1, 1, 1}, {1, 1, -1}, {1, 0, 1}, {1, 0, -1}}},
    {{{1, 1, -1}, {-1, 1, -1}, {1, 0, -1}, {-1, 0, -1}}},
    {{{-1, 1, -1}, {-1, 1, 1}, {-1, 0, -1}, {-1, 0, 1}}},
    {{{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
    {{{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}}},
}};
// The cloud strip: a rim that fades out at the edge, then the inner square.
// The step from the rim to the square goes through the inner corner
// (0.2, 0.2) twice, so its three triangles have no area: through (0.8, 0.2)
// they would draw one rim triangle and half the square a second time, a
// brighter wedge with hard edges in the sky.
constexpr std::array<std::array<float, 2>, 15> kCloudUv{{{0.2f, 0.2f}, {0, 0}, {0.8f, 0.2f}, {1, 0}, {0.8f, 0.8f},
                                                         {1, 1}, {0.2f, 0.8f}, {0, 1}, {0.2f, 0.2f}, {0, 0},
                                                         {0.2f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.2f},
                                                         {0.8f, 0.8f}}};
// Alpha is 0 on the outer rim vertices (coordinate 0 or 1) and 1 on the inner ones, so the rim
// fades out towards the edge.
constexpr std::array<float, 15> kCloudAlpha{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1};

float CloudScale(float value) { return value <= 0 ? kMinCloudScale : value; }

}  // namespace

// clang-format off
constexpr CommandEntry<Sky> Sky::kCommands[] = {
    {kSetSkyLockedToCamera, "SkyLockedToCamera", P, 0, {kValueBool}, Member<&Sky::SetLockedCommand>, Member<&Sky::GetLockedCommand>},
    {kSetSkyHeight, "SkyHeight", P, 0, {kValueFloat}, Member<&Sky::SetBoxField<&Sky::height_>>, FieldGetter<&Sky::height_>},
    {kSetSkyDimension, "SkyDimension", P, 0, {kValueFloat}, Member<&Sky::SetBoxField<&Sky::dimension_>>, FieldGetter<&Sky::dimension_>},
    {kSetSkyCurrentData, "SkyCurrentData", P, 0, {kValueDword}, FieldSetter<&Sky::currentSide_>, FieldGetter<&Sky::currentSide_>},
    {kSetSkyMaterial, "SkyMaterial", P, 0, {kValueString}, Member<&Sky::SetMaterialCommand>, Member<&Sky::GetMaterialCommand>},
    {kSetSkyTopColor, "SkyTopColor", P, 0, {kValueColor}, Member<&Sky::SetColourField<&Sky::topColour_>>, FieldGetter<&Sky::topColour_>},
    {kSetSkyBottomColor, "SkyBottomColor", P, 0, {kValueColor}, Member<&Sky::SetColourField<&Sky::bottomColour_>>, FieldGetter<&Sky::bottomColour_>},
    {kClearSkySide, "ClearSkySide", C, 0, {}, Member<&Sky::ClearSideCommand>},
    {kSetSkyCloudLayer, "SkyCloudLayer", P, 0, {kValueDword}, FieldSetter<&Sky::currentLayer_>, FieldGetter<&Sky::currentLayer_>},
    {kSetSkyCloudMaterial, "SkyCloudMaterial", P, 0, {kValueString}, Member<&Sky::SetCloudMaterialCommand>, Member<&Sky::GetCloudMaterialCommand>},
    {kSetSkyCloudHeight, "SkyCloudHeight", P, 0, {kValueFloat}, Member<&Sky::SetCloudHeightCommand>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::height>>},
    {kSetSkyCloudDeltaU, "SkyCloudDeltaU", P, 0, {kValueFloat}, Member<&Sky::SetLayerField<&SkyCloudLayerRecord::deltaU>>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::deltaU>>},
    {kSetSkyCloudDeltaV, "SkyCloudDeltaV", P, 0, {kValueFloat}, Member<&Sky::SetLayerField<&SkyCloudLayerRecord::deltaV>>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::deltaV>>},
    {kSetSkyCloudScaleU, "SkyCloudScaleU", P, 0, {kValueFloat}, Member<&Sky::SetCloudScaleCommand<&SkyCloudLayerRecord::scaleU>>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::scaleU>>},
    {kSetSkyCloudScaleV, "SkyCloudScaleV", P, 0, {kValueFloat}, Member<&Sky::SetCloudScaleCommand<&SkyCloudLayerRecord::scaleV>>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::scaleV>>},
    {kSetSkyCloudColor, "SkyCloudColor", P, 0, {kValueColor}, Member<&Sky::SetCloudColourCommand>, Member<&Sky::GetLayerField<&SkyCloudLayerRecord::colour>>},
    {kClearSkyCloudLayer, "ClearSkyCloudLayer", C, 0, {}, Member<&Sky::ClearCloudLayerCommand>},
};

std::span<const CommandEntry<Sky>> Sky::Commands() { return kCommands; }
// clang-format on

Sky::Sky() : Object(kClassSky) {
  // Geometry is built from the defaults at once, so a sky has vertices before its first
  // Precalculate.
  BuildSides();
  for (SkyCloudLayerRecord& layer : layers_) BuildLayer(layer);
}

int Sky::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Sky> handlers(kClassSky, {kCommands});
  // Table ids return here; other ids go on to the resource check and Object.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(*static_cast<ResourceSet*>(args));
  }
  return Object::ExecuteCommand(id, args);
}

template <auto Field>
int Sky::SetBoxField(CommandArgs args) {
  // A new height or dimension moves every corner, so the sides are rebuilt. Cloud layers keep
  // their old extent until their own setter or Precalculate rebuilds them.
  FieldSetter<Field>(*this, args);
  BuildSides();
  return 1;
}

template <auto Field>
int Sky::SetColourField(CommandArgs args) {
  // Positions are unchanged; only the vertex colours are rewritten.
  FieldSetter<Field>(*this, args);
  ColourSides();
  return 1;
}

template <auto Field>
int Sky::SetLayerField(CommandArgs args) {
  // The value is read with the field's own type. With no valid layer selected, the command is
  // ignored and still answers 1. The scroll deltas need no rebuild, because Draw reads them each
  // frame.
  if (SkyCloudLayerRecord* layer = SelectedLayer()) layer->*Field = args.Get<std::remove_reference_t<decltype(layer->*Field)>>();
  return 1;
}

template <auto Field>
int Sky::GetLayerField(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) args.Set(layer->*Field);
  return 1;
}

int Sky::SetLockedCommand(CommandArgs args) {
  // Only bit 0 of the value counts.
  flags_ = (args.Get<std::uint32_t>() & 1) != 0 ? (flags_ | kSkyLockedToCamera) : (flags_ & ~kSkyLockedToCamera);
  return 1;
}

int Sky::GetLockedCommand(CommandArgs args) {
  args.Set<std::int32_t>((flags_ & kSkyLockedToCamera) != 0 ? 1 : 0);
  return 1;
}

SkySide* Sky::SelectedSide() {
  // The selection is set without checks, so it is checked here: an index outside 0 to 5 gives
  // null, and the side commands do nothing.
  return currentSide_ >= 0 && currentSide_ < kSides ? &sides_[std::size_t(currentSide_)] : nullptr;
}

SkyCloudLayerRecord* Sky::SelectedLayer() {
  return currentLayer_ >= 0 && currentLayer_ < kCloudLayers ? &layers_[std::size_t(currentLayer_)] : nullptr;
}

int Sky::SetMaterialCommand(CommandArgs args) {
  SkySide* side = SelectedSide();
  if (!side) return 1;
  side->name = args.AsString();
  // The old handle is given back before the new one is acquired.
  side->material.Reset();
  side->material = AcquireServiceResource(side->name, kMaterialResource);
  // Naming side 0 also names the other sides that have no name yet.
  if (currentSide_ == 0) FillSidesFromFirst(side->name);
  return 1;
}

void Sky::FillSidesFromFirst(const std::string& first) {
  EngineServices* services = GetEngineServices();
  // The name needs at least one character before the seven-character suffix, and services are
  // needed for the lookup.
  if (first.size() < kSideSuffixLength + 1 || services == nullptr) return;
  // For example "Dusk0000Mat" gives "Dusk", and side 3 is tried as "Dusk0003Mat".
  const std::string base = first.substr(0, first.size() - kSideSuffixLength);
  for (int index = 1; index < kSides; ++index) {
    SkySide& side = sides_[std::size_t(index)];
    // Sides that already have a name keep it.
    if (!side.name.empty()) continue;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%04dMat", index);
    const std::string name = base + suffix;
    // A name with no resource is skipped and not acquired, so that side stays empty.
    if (!services->GetResources().LookupResource(name, kMaterialResource)) continue;
    side.name = name;
    side.material = AcquireServiceResource(name, kMaterialResource);
  }
}

int Sky::GetMaterialCommand(CommandArgs args) {
  if (SkySide* side = SelectedSide()) args.AsString() = side->name;
  return 1;
}

int Sky::ClearSideCommand(CommandArgs) {
  if (SkySide* side = SelectedSide()) {
    // Clearing side 0 does not clear the sides that were filled from it.
    side->name.clear();
    side->material.Reset();
  }
  return 1;
}

int Sky::SetCloudMaterialCommand(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) {
    layer->name = args.AsString();
    layer->material.Reset();
    layer->material = AcquireServiceResource(layer->name, kMaterialResource);
  }
  return 1;
}

int Sky::GetCloudMaterialCommand(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) args.AsString() = layer->name;
  return 1;
}

int Sky::SetCloudHeightCommand(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) {
    layer->height = args.Get<float>();
    // The height is part of each vertex, so the layer is rebuilt.
    BuildLayer(*layer);
  }
  return 1;
}

template <auto Field>
int Sky::SetCloudScaleCommand(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) {
    layer->*Field = CloudScale(args.Get<float>());
    // Texture coordinates are divided by the scale, so the layer is rebuilt. This also restarts
    // any scrolling.
    BuildLayer(*layer);
  }
  return 1;
}

int Sky::SetCloudColourCommand(CommandArgs args) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) {
    layer->colour = args.Get<Color>();
    // Only the colours change, so any scrolling so far is kept.
    ColourLayer(*layer);
  }
  return 1;
}

int Sky::ClearCloudLayerCommand(CommandArgs) {
  if (SkyCloudLayerRecord* layer = SelectedLayer()) {
    layer->name.clear();
    layer->material.Reset();
  }
  return 1;
}

void Sky::CollectResources(ResourceSet& set) {
  const auto collect = [&set](ResourceRef& material, const std::string& name) {
    // Handles are acquired only for entries that have a name but no handle yet.
    if (!material && !name.empty()) material = AcquireServiceResource(name, kMaterialResource);
    set.AddToResourceSet(material.Get());
  };
  for (SkySide& side : sides_) collect(side.material, side.name);
  for (SkyCloudLayerRecord& layer : layers_) collect(layer.material, layer.name);
}

void Sky::BuildSides() {
  // With dimension 100 and height 50, b is 50, and side 0's first corner is (-50, 50, 50).
  const float b = dimension_ / 2;
  for (int s = 0; s < kSides; ++s) {
    for (std::size_t v = 0; v < 4; ++v) {
      const auto& corner = kSideCorners[std::size_t(s)][v];
      sides_[std::size_t(s)].vertices[v] = {corner[0] * b, corner[1] * height_, corner[2] * b, 0, kSideUv[v][0],
                                            kSideUv[v][1]};
    }
  }
  // Each vertex is rewritten whole above, so colours are applied again.
  ColourSides();
}

void Sky::ColourSides() {
  const std::uint32_t top = ColorToDword(topColour_), bottom = ColorToDword(bottomColour_);
  for (int s = 0; s < kSides; ++s) {
    for (std::size_t v = 0; v < 4; ++v) {
      // The roof takes the top colour throughout and the floor the bottom colour; each wall is top
      // above and bottom below, which shades it from one to the other.
      const bool upper = s == 4 || (s < 4 && v < 2);
      sides_[std::size_t(s)].vertices[v].colour = upper ? top : bottom;
    }
  }
}

void Sky::BuildLayer(SkyCloudLayerRecord& layer) const {
  const float b = dimension_ / 2;
  for (std::size_t i = 0; i < kCloudUv.size(); ++i) {
    const float u = kCloudUv[i][0], v = kCloudUv[i][1];
    // A coordinate of 0 to 1 maps to -b to b in x and z. Dividing by the scale tiles the texture:
    // with scaleU 0.5, u 0.8 becomes 1.6. Rebuilding resets any offset that Draw has added.
    layer.vertices[i] = {(2 * u - 1) * b, layer.height, (2 * v - 1) * b, 0, u / layer.scaleU, v / layer.scaleV};
  }
  ColourLayer(layer);
}

void Sky::ColourLayer(SkyCloudLayerRecord& layer) const {
  for (std::size_t i = 0; i < kCloudUv.size(); ++i) {
    Color colour = layer.colour;
    // The layer colour's alpha is multiplied by each vertex's rim factor, so the outer vertices
    // become transparent.
    colour.a *= kCloudAlpha[i];
    layer.vertices[i].colour = ColorToDword(colour);
  }
}

void Sky::Precalculate() {
  // Every side and layer acquires by its name again, which replaces any handle held before.
  for (SkySide& side : sides_) side.material = AcquireServiceResource(side.name, kMaterialResource);
  for (SkyCloudLayerRecord& layer : layers_) layer.material = AcquireServiceResource(layer.name, kMaterialResource);
  // A loaded file holds only the fields, so the vertices are built here.
  BuildSides();
  for (SkyCloudLayerRecord& layer : layers_) BuildLayer(layer);
  Object::Precalculate();
}

// The camera's place is in the world; the position is the parent's.
void Sky::FollowCamera(const Vector3& camera) {
  Vector3 local = camera;
  if (Object* parent = GetParent()) {
    Matrix4 toParent;
    parent->GetInverseWorldMatrix(toParent);
    // SetPosition works in the parent's space, so the camera is moved into it first.
    Vector3TransformCoord(local, camera, toParent);
  }
  // Only x and z follow the camera; the sky keeps its own height.
  SetPosition({local.x, GetPosition().y, local.z}, true);
}

void Sky::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  if (services != nullptr) {
    if ((flags_ & kSkyLockedToCamera) != 0) FollowCamera(services->GetView().GetCameraPosition());
    // A local copy of the world matrix; its address goes with each batch queued below.
    const Matrix4 world = GetWorldMatrix();
    // A sky without size scrolls nothing.
    const float step = dimension_ != 0 ? GetFrameTime() / dimension_ : 0.0f;
    RenderQueue& queue = services->GetRenderQueue();
    // Layers are queued before the sides.
    for (SkyCloudLayerRecord& layer : layers_) {
      // A layer without a material does not scroll either.
      if (!layer.material) continue;
      for (SkyVertex& vertex : layer.vertices) {
        // The offset builds up in the vertices themselves. With dimension 100, a 0.02 s frame and
        // deltaU 5, u grows by 0.001 per draw.
        vertex.u += step * layer.deltaU;
        vertex.v += step * layer.deltaV;
      }
      queue.QueuePrimitives(layer.vertices.data(), {.format = kVertexFormat,
                                                    .type = gfx::kPrimTriangleStrip,
                                                    .count = kCloudPrimitives,
                                                    .material = layer.material.Get(),
                                                    .world = &world});
    }
    for (const SkySide& side : sides_) {
      if (!side.material) continue;
      queue.QueuePrimitives(side.vertices.data(), {.format = kVertexFormat,
                                                   .type = gfx::kPrimTriangleStrip,
                                                   .count = kSidePrimitives,
                                                   .material = side.material.Get(),
                                                   .world = &world});
    }
  }
  Object::Draw();
}

bool Sky::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records below version 1 hold nothing past the base object.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(flags_);
  stream.Serialize(height_);
  stream.Serialize(dimension_);
  stream.Serialize(topColour_);
  stream.Serialize(bottomColour_);
  // Only names are stored; Precalculate acquires the materials and rebuilds the geometry.
  for (SkySide& side : sides_) stream.SerializeString(side.name);
  for (SkyCloudLayerRecord& layer : layers_) {
    stream.SerializeString(layer.name);
    stream.Serialize(layer.deltaU);
    stream.Serialize(layer.deltaV);
    // Files before version 44 hold no scales, so the layers keep the scales they already have.
    if (stream.GetVersion() >= 44) {
      stream.Serialize(layer.scaleU);
      stream.Serialize(layer.scaleV);
      // A stored scale of 0 or less is raised to the minimum, as the setter does.
      layer.scaleU = CloudScale(layer.scaleU);
      layer.scaleV = CloudScale(layer.scaleV);
    }
    stream.Serialize(layer.height);
    stream.Serialize(layer.colour);
  }
  return !stream.Failed();
}

}  // namespace tge
