// WeatherDetail's command table, part set-up, rain, detail layers, ground
// detail and file record.
#include "objects/scene/effects/WeatherDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "objects/scene/effects/Collector.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/render/RenderQueue.h"
#include "services/render/ViewState.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The primitive type DrawGroundDetail passes when it queues the decal quads.
constexpr std::uint32_t kQuadList = 8;
// Draw does nothing of its own at a graphics detail level of 0.1 or below.
constexpr float kMinDetailLevel = 0.1f;
// Drops start far below any box, so the first frame gives them their place.
constexpr float kBelowEverything = -1e30f;
// PrepareGroundDetail tries the mesh names det_gro_00 to det_gro_99 and keeps those that load.
constexpr int kDetailMeshNames = 100;
// The interval, in seconds of frame time, between rebuilds of the detail layers.
constexpr float kLayerStep = 0.033f;
// Four blades of three vertices each for every triangle chosen.
constexpr std::uint32_t kBladeVertices = 12;
// Every drop is white with alpha 0.2.
const std::uint32_t kDropColour = ColorToDword({1, 1, 1, 0.2f});

// 0 to 2 in steps of 0.0002.
float RainRandom() { return static_cast<float>(Rand() % 10000) * 0.0002f; }

float Diagonal(const AABox& box) {
  Vector3 d;
  return Vector3Length(Vector3Subtract(d, box.max, box.min));
}

Vector3 Centre(const AABox& box) {
  return {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
}

// A point of the triangle: from corner 0 towards corner 1 by s, then towards
// corner 2 by t.
Vector3 PointOn(const Vector3* corners, float s, float t) {
  Vector3 p;
  Vector3Lerp(p, corners[0], corners[1], s);
  return Vector3Lerp(p, p, corners[2], t);
}

// 3 bits from the bytes of a record: h = 0xEE, h += (byte - 0x1F) ^ 0x5A.
std::uint32_t ByteHash(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint8_t h = 0xEE;
  for (std::size_t i = 0; i < size; ++i) h = static_cast<std::uint8_t>(h + ((bytes[i] - 0x1F) ^ 0x5A));
  return h & 7u;
}

// Brightness of ground by the triangle's category byte.
float Shade(const CollectedTriangle& record) {
  // A byte of 0 gives 0.2; any byte of 204 or more reaches the cap of 1.
  return std::min(static_cast<float>(record.triangleByte & 0xFF) / 255.0f + 0.2f, 1.0f);
}

ColourVertex At(const Vector3& p, std::uint32_t colour, float u, float v) { return {p.x, p.y, p.z, colour, u, v}; }

// A batch of count shapes (triangles by default) of colour vertices, from
// the caller's array (copied) or from room the queue handed out.
template <class Vertices>
void QueueTriangles(const Vertices& vertices, std::size_t count, Resource* material, std::uint32_t type = 4) {
  if (count == 0) return;
  GetEngineServices()->GetRenderQueue().QueuePrimitives(
      vertices,
      {.format = kColourVertexFormat, .type = type, .count = static_cast<std::uint32_t>(count), .material = material});
}

// Room in the queue for count triangles of colour vertices.
VertexRoom TakeTriangleRoom(std::size_t count) {
  // Three vertices per triangle.
  return GetEngineServices()->GetRenderQueue().TakeVertexRoom(count * 3u * sizeof(ColourVertex));
}

ColourVertex* Vertices(const VertexRoom& room) { return reinterpret_cast<ColourVertex*>(room.Data()); }

}  // namespace

// clang-format off
constexpr CommandEntry<WeatherDetail> WeatherDetail::kCommands[] = {
    {kSetUseAllDetails, "UseAllDetails", P, 0, {kValueBool}, LowBitFlagSetter<&WeatherDetail::flags_, kWeatherUseAllDetails>, FlagGetter<&WeatherDetail::flags_, kWeatherUseAllDetails>},
};

// Only UseAllDetails is registered; the table below is answered through ExecuteCommand alone.
std::span<const CommandEntry<WeatherDetail>> WeatherDetail::Commands() { return kCommands; }

// The other switches and the layer settings: answered, never registered.
using W = WeatherDetail;
// The layer name, value and word entries all act on the layer chosen by the layer index setter, so
// scripts set the index first.
constexpr CommandEntry<WeatherDetail> WeatherDetail::kHiddenCommands[] = {
    {kSetWeatherRain, "", P, 0, {kValueBool}, LowBitFlagSetter<&W::flags_, kWeatherRain>, FlagGetter<&W::flags_, kWeatherRain>},
    {kSetWeatherNameB, "", P, 0, {kValueString}, Member<&W::SetTextCommand<&W::nameB_>>, Member<&W::GetTextCommand<&W::nameB_>>},
    {kSetWeatherNameC, "", P, 0, {kValueString}, Member<&W::SetTextCommand<&W::nameC_>>, Member<&W::GetTextCommand<&W::nameC_>>},
    {kSetWeatherGroundDetail, "", P, 0, {kValueBool}, LowBitFlagSetter<&W::flags_, kWeatherGroundDetail>, FlagGetter<&W::flags_, kWeatherGroundDetail>},
    {kSetWeatherDecals, "", P, 0, {kValueBool}, LowBitFlagSetter<&W::flags_, kWeatherDecals>, FlagGetter<&W::flags_, kWeatherDecals>},
    {kSetWeatherLayers, "", P, 0, {kValueBool}, LowBitFlagSetter<&W::flags_, kWeatherLayers>, FlagGetter<&W::flags_, kWeatherLayers>},
    {kSetWeatherLayerIndex, "", P, 0, {kValueDword}, Member<&W::SetLayerIndexCommand>, Member<&W::GetLayerIndexCommand>},
    {kSetWeatherLayerName, "", P, 0, {kValueString}, Member<&W::SetLayerNameCommand>, Member<&W::GetLayerNameCommand>},
    {kSetWeatherLayerValue, "", P, 0, {kValueColor}, Member<&W::SetLayerValueCommand>, Member<&W::GetLayerValueCommand>},
    {kSetWeatherLayerFirstWord, "", P, 0, {kValueDword}, Member<&W::SetLayerWordCommand<0>>, Member<&W::GetLayerWordCommand<0>>},
    {kSetWeatherLayerSecondWord, "", P, 0, {kValueDword}, Member<&W::SetLayerWordCommand<1>>, Member<&W::GetLayerWordCommand<1>>},
};

std::span<const CommandEntry<WeatherDetail>> WeatherDetail::HiddenCommands() { return kHiddenCommands; }
// clang-format on

WeatherDetail::WeatherDetail() : Object(kClassWeatherDetail) {}

int WeatherDetail::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<WeatherDetail> handlers(kClassWeatherDetail, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Besides acquiring whatever materials are still missing, the resource collection falls through
  // to Object::ExecuteCommand like every other id.
  if (id == kCommandCollectResources && args != nullptr) CollectResources(args);
  return Object::ExecuteCommand(id, args);
}

template <std::string WeatherDetail::*Field>
int WeatherDetail::SetTextCommand(CommandArgs args) {
  this->*Field = args.AsString();
  return 1;
}

template <std::string WeatherDetail::*Field>
int WeatherDetail::GetTextCommand(CommandArgs args) {
  args.AsString() = this->*Field;
  return 1;
}

int WeatherDetail::SetLayerIndexCommand(CommandArgs args) {
  const std::uint32_t index = args.Get<std::uint32_t>();
  // An index of kLayerCount or more is ignored, and the current layer stays as it was.
  if (index < kLayerCount) currentLayer_ = index;
  return 1;
}

int WeatherDetail::GetLayerIndexCommand(CommandArgs args) {
  args.Set(currentLayer_);
  return 1;
}

int WeatherDetail::SetLayerNameCommand(CommandArgs args) {
  layers_[currentLayer_].name = args.AsString();
  // Resetting the material makes the next CollectResources or PrepareLayers acquire it under the
  // new name.
  layers_[currentLayer_].material.Reset();
  return 1;
}

int WeatherDetail::GetLayerNameCommand(CommandArgs args) {
  args.AsString() = layers_[currentLayer_].name;
  return 1;
}

int WeatherDetail::SetLayerValueCommand(CommandArgs args) {
  // The value is copied as raw bytes, exactly sizeof(DetailLayer::value) of them, in both
  // directions.
  std::memcpy(layers_[currentLayer_].value, args.Data(), sizeof(DetailLayer::value));
  return 1;
}

int WeatherDetail::GetLayerValueCommand(CommandArgs args) {
  std::memcpy(args.Data(), layers_[currentLayer_].value, sizeof(DetailLayer::value));
  return 1;
}

template <int Word>
int WeatherDetail::SetLayerWordCommand(CommandArgs args) {
  layers_[currentLayer_].words[Word] = args.Get<std::uint32_t>();
  return 1;
}

template <int Word>
int WeatherDetail::GetLayerWordCommand(CommandArgs args) {
  args.Set(layers_[currentLayer_].words[Word]);
  return 1;
}

ResourceRef WeatherDetail::AcquireMaterial(const std::string& name) const {
  EngineServices* services = GetEngineServices();
  // With no services or no name, the result is an empty reference and nothing is asked of the
  // resource service.
  if (services == nullptr || name.empty()) return {};
  return services->GetResources().AcquireResource(name, kMaterialResource);
}

void WeatherDetail::CollectResources(void* set) {
  auto* resources = static_cast<ResourceSet*>(set);
  // The rain materials are acquired here even when rain is off, and only if not yet held.
  if (!rainMaterial_) rainMaterial_ = AcquireMaterial("ParticleRainMat");
  if (!splashMaterial_) splashMaterial_ = AcquireMaterial("ParticleRainHitMat");
  resources->AddToResourceSet(rainMaterial_.Get());
  resources->AddToResourceSet(splashMaterial_.Get());
  for (DetailLayer& layer : layers_) {
    // Layers whose material is empty, including those whose name was just changed, are acquired by
    // name here.
    if (!layer.material) layer.material = AcquireMaterial(layer.name);
    resources->AddToResourceSet(layer.material.Get());
  }
}

Collector* WeatherDetail::GetCollector() const { return collector_.Get(); }

void WeatherDetail::Precalculate() {
  Object::Precalculate();
  // A Collector among the children is used first; otherwise the global one is used.
  Object* child = FindChildByClass(kClassCollector);
  collector_.Set(child != nullptr ? static_cast<Collector*>(child) : Collector::GetGlobal());
  // The drop and splash counts are set to the class constants here, whatever the file record held.
  dropCount_ = kDropCount;
  splashCount_ = kSplashCount;
  // This flag makes Draw retry the three preparations each frame, so parts whose flags or
  // collector arrive later still get set up.
  run_.precalculated = true;
  // Without a collector nothing is prepared until Draw finds one.
  if (!collector_) return;
  PrepareRain();
  PrepareLayers();
  PrepareGroundDetail();
}

void WeatherDetail::PrepareRain() {
  WeatherBuffers& b = *run_.buffers;
  // Runs once: a non-empty drop buffer means rain is already set up.
  if ((flags_ & kWeatherRain) == 0 || !b.drops.empty()) return;
  const Vector3 below{0, kBelowEverything, 0};
  // Every drop corner starts at kBelowEverything, so the first FallDrops call respawns every drop
  // around the camera.
  b.drops.assign(dropCount_, RainDrop{{below, below, below}});
  b.splashes.assign(splashCount_, RainSplash{});
  rainMaterial_ = AcquireMaterial("ParticleRainMat");
  splashMaterial_ = AcquireMaterial("ParticleRainHitMat");
}

void WeatherDetail::PrepareLayers() {
  WeatherBuffers& b = *run_.buffers;
  // Layer 0's buffer being non-empty marks the layers as prepared.
  if ((flags_ & kWeatherLayers) == 0 || !b.layers[0].empty()) return;
  for (std::uint32_t i = 0; i < kLayerCount; ++i) {
    // Buffers start at the smaller of layerVertexCount_ and kFirstLayerVertices; BuildLayers grows
    // them up to layerVertexCount_.
    b.layers[i].assign(std::min(layerVertexCount_, kFirstLayerVertices), ColourVertex{});
    if (!layers_[i].material) layers_[i].material = AcquireMaterial(layers_[i].name);
  }
}

void WeatherDetail::PrepareGroundDetail() {
  WeatherBuffers& b = *run_.buffers;
  EngineServices* services = GetEngineServices();
  if ((flags_ & kWeatherGroundDetail) == 0 || !b.instances.empty() || services == nullptr) return;
  // The decal flag is cleared and set again only if the decal material loads, so decals never draw
  // without it.
  flags_ &= ~kWeatherDecals;
  char name[32];
  // The decal material is number 02 when UseAllDetails is set and 01 otherwise.
  std::snprintf(name, sizeof(name), "detail_decal_%02dMat", (flags_ & kWeatherUseAllDetails) != 0 ? 2 : 1);
  decalMaterial_ = AcquireMaterial(name);
  if (decalMaterial_) {
    flags_ |= kWeatherDecals;
    b.decals.assign(kDecalCapacity * 4u, ColourVertex{});
    b.decalCount = 0;
  }
  detailMeshes_.clear();
  for (int i = 0; i < kDetailMeshNames; ++i) {
    std::snprintf(name, sizeof(name), "det_gro_%02d", i);
    ResourceRef mesh = services->GetResources().AcquireResource(name, kMeshResource);
    if (mesh) detailMeshes_.push_back(std::move(mesh));
  }
  // With no mesh loaded, ground detail switches itself off, and Draw skips it from then on.
  if (detailMeshes_.empty()) {
    flags_ &= ~kWeatherGroundDetail;
    return;
  }
  b.instances.assign(kInstanceCount, DetailInstance{});
  b.colours.assign(kInstanceCount, gfx::Material{});
  const std::size_t meshes = detailMeshes_.size();
  for (std::uint32_t i = 0; i < kInstanceCount; ++i) {
    DetailInstance& instance = b.instances[i];
    instance.mesh = detailMeshes_[meshes >= 2 ? static_cast<std::size_t>(Rand()) % (meshes - 1) : 0].Get();
    // Each instance starts at a uniform scale of 0.2; PlaceInstances replaces this matrix when it
    // places the instance.
    Matrix4Scaling(instance.world, 0.2f, 0.2f, 0.2f);
    // All instances are chained as the free list 0, 1, …, -1, and none are placed yet.
    instance.next = i + 1 < kInstanceCount ? static_cast<std::int32_t>(i + 1) : -1;
    b.colours[i].diffuse = b.colours[i].ambient = {1, 1, 1, 1};
  }
  run_.used = -1;
  run_.free = 0;
}

std::uint32_t WeatherDetail::GetPlacedCount() const {
  std::uint32_t count = 0;
  // Counts the placed instances by walking the used list to its -1 end.
  for (std::int32_t i = run_.used; i >= 0; i = run_.buffers->instances[static_cast<std::size_t>(i)].next) ++count;
  return count;
}

void WeatherDetail::Draw() {
  if (!GetActive()) return;
  Collector* collector = collector_.Get();
  EngineServices* services = GetEngineServices();
  if (collector != nullptr && services != nullptr && services->GetGraphicsDetailLevel() > kMinDetailLevel) {
    // Each preparation returns at once when already done or not wanted, so repeating them every
    // frame only fills in what is missing.
    if (run_.precalculated) {
      PrepareRain();
      PrepareLayers();
      PrepareGroundDetail();
    }
    const auto count = static_cast<std::int64_t>(collector->GetCollectCount());
    // A change in the collector's collect count marks a new gathering of triangles.
    // collectorChanged_ is set for this frame only and cleared after all three parts have drawn.
    if (count != run_.stamp) {
      collectorChanged_ = true;
      run_.stamp = count;
    }
    if ((flags_ & kWeatherRain) != 0) DrawRain(*collector);
    if ((flags_ & kWeatherLayers) != 0) DrawLayers(*collector);
    if ((flags_ & kWeatherGroundDetail) != 0) DrawGroundDetail(*collector);
    collectorChanged_ = false;
  }
  Object::Draw();
}

void WeatherDetail::DrawRain(const Collector& collector) {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  // Rain is drawn only when the object has no space or the physics hooks report that space as
  // exterior.
  if (GetSpace() != nullptr && (hooks == nullptr || !hooks->IsExterior(*GetSpace()))) return;
  if (run_.buffers->drops.empty()) return;
  const ViewState& view = GetEngineServices()->GetView();
  const Vector3 right = view.GetCameraRight();
  Vector3 centre;
  // Rain is centred 8 units ahead of the camera along its forward direction.
  Vector3AddScaled(centre, view.GetCameraPosition(), view.GetCameraForward(), 8.0f);
  const float dt = GetFrameTime();
  const VertexRoom drops = TakeTriangleRoom(run_.buffers->drops.size());
  FallDrops(centre, right, dt, Vertices(drops));
  QueueTriangles(drops, run_.buffers->drops.size(), rainMaterial_.Get());
  // Splashes pick random collector triangles with Rand() % n, so they are skipped when there are
  // none.
  if (collector.GetTriangleCount() == 0) return;
  const VertexRoom splashes = TakeTriangleRoom(run_.buffers->splashes.size());
  UpdateSplashes(collector, right, dt, Vertices(splashes));
  QueueTriangles(splashes, run_.buffers->splashes.size(), splashMaterial_.Get());
}

void WeatherDetail::FallDrops(const Vector3& centre, const Vector3& right, float dt, ColourVertex* out) {
  // Drops fall 20 units per second.
  const float fall = dt * 20.0f;
  for (RainDrop& drop : run_.buffers->drops) {
    Vector3* c = drop.corners;
    for (int i = 0; i < 3; ++i) c[i].y -= fall;
    // A drop whose top corner is more than 1 below the centre respawns. Its x and z land within 6
    // of the centre, since 6 * RainRandom() ranges from 0 to 12, and its y lands 3 to 5 above the
    // centre.
    if (c[0].y < centre.y - 1.0f) {
      c[0] = {centre.x - 6.0f + 6.0f * RainRandom(), centre.y + 3.0f + RainRandom(),
              centre.z - 6.0f + 6.0f * RainRandom()};
      // The two lower corners sit 0.02 to either side along the camera's right, then drop 1.2 and
      // 1.6, giving a thin streak that faces the camera.
      Vector3AddScaled(c[1], c[0], right, 0.02f);
      Vector3AddScaled(c[2], c[0], right, -0.02f);
      c[1].y -= 1.2f;
      c[2].y -= 1.6f;
    }
    *out++ = At(c[0], kDropColour, 0.5f, 0);
    *out++ = At(c[1], kDropColour, 1, 1);
    *out++ = At(c[2], kDropColour, 0, 1);
  }
}

void WeatherDetail::UpdateSplashes(const Collector& collector, const Vector3& right, float dt, ColourVertex* out) {
  // Life falls 6 per second, so a fresh splash at 1.2 lasts 0.2 seconds.
  const float fade = dt * 6.0f;
  const std::uint32_t n = collector.GetTriangleCount();
  const auto corners = collector.GetTriangleVertices();
  const auto boxes = collector.GetTriangleBoxes();
  const auto normals = collector.GetTriangleNormals();
  const std::uint32_t lit = ColorToDword({1, 1, 1, 1});
  for (RainSplash& splash : run_.buffers->splashes) {
    splash.life -= fade;
    std::uint32_t colour = ColorToDword({1, 1, 1, splash.life});
    if (splash.life < 0) {
      std::uint32_t k = static_cast<std::uint32_t>(Rand()) % n;
      // Up to 100 retries look for a triangle whose box diagonal is at least 0.1, so slivers are
      // seldom chosen.
      for (int pick = 0; pick < 100 && Diagonal(boxes[k]) < 0.1f; ++pick) k = static_cast<std::uint32_t>(Rand()) % n;
      // Only triangles with a normal y above 0.6, those facing mostly upwards, get a splash.
      // Otherwise the splash stays expired and tries again next frame.
      if (normals[k].y > 0.6f) {
        // |RainRandom() - 1| ranges from 0 to 1, so the point lies on the triangle.
        const float a = std::fabs(RainRandom() - 1.0f);
        const float c = std::fabs(RainRandom() - 1.0f);
        Vector3* v = splash.corners;
        v[0] = PointOn(&corners[k * 3u], a, c);
        Vector3AddScaled(v[1], v[0], right, -0.07f);
        Vector3AddScaled(v[2], v[0], right, 0.07f);
        v[1].y += 0.07f;
        v[2].y += 0.07f;
        splash.life = 1.2f;
        colour = lit;
      }
    }
    *out++ = At(splash.corners[0], colour, 0.7f, 1.0f);
    *out++ = At(splash.corners[1], colour, 0, 0);
    *out++ = At(splash.corners[2], colour, 1, 0);
  }
}

void WeatherDetail::DrawLayers(const Collector& collector) {
  if (run_.buffers->layers[0].empty()) return;
  const float dt = GetFrameTime();
  for (DetailLayer& layer : layers_) {
    // The phases advance every frame, but the sway they give takes effect only when BuildLayers
    // runs.
    layer.phase[0] += dt;
    layer.phase[1] += dt * 0.5f;
  }
  layerTimer_ += dt;
  // Blades are rebuilt every kLayerStep seconds, or at once when the collector gathered anew this
  // frame.
  if (layerTimer_ >= kLayerStep || collectorChanged_) {
    layerTimer_ = 0;
    BuildLayers(collector);
  }
  for (std::uint32_t i = 0; i < kLayerCount; ++i) {
    // Each layer queues its vertex count / 3 triangles; an empty layer queues nothing.
    QueueTriangles(run_.buffers->layers[i].data(), run_.buffers->layerCounts[i] / 3, layers_[i].material.Get());
  }
}

// Small upright blades on the categorised triangles ahead of the camera,
// their tops swayed by the layer's two phases.
void WeatherDetail::BuildLayers(const Collector& collector) {
  WeatherBuffers& b = *run_.buffers;
  for (DetailLayer& layer : layers_) {
    // swing ranges from -2 to 2, so the tips move up to 0.1 in x and 0.16 in z.
    const float swing = std::sin(2 * layer.phase[0]) + std::sin(2 * layer.phase[1]);
    layer.sway = {0.05f * swing, 0, 0.08f * swing};
  }
  b.layerCounts.fill(0);
  const ViewState& view = GetEngineServices()->GetView();
  const Vector3 eye = view.GetCameraPosition();
  const Vector3 forward = view.GetCameraForward();
  Vector3 back;
  Vector3AddScaled(back, eye, forward, -2.0f);
  const Vector3 own = GetPositionWS();
  const auto corners = collector.GetTriangleVertices();
  const auto boxes = collector.GetTriangleBoxes();
  const auto records = collector.GetTriangleRecords();
  for (std::size_t t = 0; t < records.size(); ++t) {
    // The low four bits of the first material value select the layer by their lowest set bit. For
    // example, 0b0110 gives layer 1, and a triangle with none of these bits set gets no blades.
    const std::uint32_t bits = records[t].materialValues[0] & 0xF;
    if (bits == 0) continue;
    const std::uint32_t layer = static_cast<std::uint32_t>(__builtin_ctz(bits));
    const Vector3 centre = Centre(boxes[t]);
    Vector3 toCentre, fromBack;
    Vector3Subtract(toCentre, centre, eye);
    Vector3Subtract(fromBack, centre, back);
    // The triangle's centre must be no more than 4 behind the eye along the view direction, and
    // within 25 of the object.
    if (Vector3Dot(toCentre, forward) < -4.0f || !IsWithinRadius(own, 25.0f, centre)) continue;
    // Seen from a point 2 behind the eye, the centre must lie within about 53 degrees of forward,
    // since the cosine of that angle is 0.6.
    if (Vector3Dot(Vector3Normalize(fromBack, fromBack), forward) < 0.6f) continue;
    std::uint32_t& count = b.layerCounts[layer];
    // A triangle whose blades would take the layer past layerVertexCount_ is skipped whole.
    if (count + kBladeVertices > layerVertexCount_) continue;
    if (count + kBladeVertices > b.layers[layer].size()) {
      // Growth doubles the buffer plus room for one triangle's blades, capped at
      // layerVertexCount_.
      b.layers[layer].resize(std::min<std::size_t>(b.layers[layer].size() * 2 + kBladeVertices, layerVertexCount_));
    }
    const Vector3* c = &corners[t * 3u];
    const Vector3 centroid{(c[0].x + c[1].x + c[2].x) / 3, (c[0].y + c[1].y + c[2].y) / 3,
                           (c[0].z + c[1].z + c[2].z) / 3};
    // Heights range from 0.2 to 0.55, taken from a hash of the centroid, so each triangle keeps
    // the same height across rebuilds.
    const float height = 0.2f + 0.05f * static_cast<float>(ByteHash(&centroid, sizeof(centroid)));
    const std::uint32_t colour = ColorToDword({1, 1, 1, 1});
    for (int blade = 0; blade < 4; ++blade) {
      // The four feet sit at s = 0.2, 0.4, 0.6 and 0.8 with t = 0.3. Each blade is 0.1 wide at its
      // foot.
      const Vector3 foot = PointOn(c, 0.2f + 0.2f * static_cast<float>(blade), 0.3f);
      const Vector3 tip{foot.x + layers_[layer].sway.x, foot.y + height, foot.z + layers_[layer].sway.z};
      ColourVertex* v = &b.layers[layer][count];
      v[0] = At({foot.x - 0.05f, foot.y, foot.z}, colour, 0, 1);
      v[1] = At(tip, colour, 0.5f, 0);
      v[2] = At({foot.x + 0.05f, foot.y, foot.z}, colour, 1, 1);
      count += 3;
    }
  }
}

void WeatherDetail::DrawGroundDetail(const Collector& collector) {
  WeatherBuffers& b = *run_.buffers;
  if (b.instances.empty()) return;
  // Decals and instances are placed only on frames when the collector gathered anew; other frames
  // reuse the last placement.
  if (collectorChanged_) {
    if ((flags_ & kWeatherDecals) != 0) PlaceDecals(collector);
    PlaceInstances(collector);
  }
  EngineServices* services = GetEngineServices();
  const Vector3 eye = services->GetView().GetCameraPosition();
  for (std::int32_t i = run_.used; i >= 0; i = b.instances[static_cast<std::size_t>(i)].next) {
    DetailInstance& instance = b.instances[static_cast<std::size_t>(i)];
    gfx::Material& colour = b.colours[static_cast<std::size_t>(i)];
    // The instance's position is read from the translation row, m[12] to m[14], where
    // PlaceInstances writes it.
    Vector3 offset{instance.world.m[12] - eye.x, instance.world.m[13] - eye.y, instance.world.m[14] - eye.z};
    const float d = Vector3Length(offset);
    // Instances are opaque up to 15 away and fade linearly to nothing at 30. For example, 22.5
    // away gives alpha 0.5.
    colour.diffuse.a = d <= 15.0f ? 1.0f : std::max(0.0f, 1.0f - (d - 15.0f) * 0.06666667f);
    if (d > 30.0f) continue;
    services->GetRenderQueue().QueueMesh(instance.mesh, instance.world, {.colour = &colour});
  }
  if ((flags_ & kWeatherDecals) != 0) QueueTriangles(b.decals.data(), b.decalCount, decalMaterial_.Get(), kQuadList);
}

// Every 16th triangle gets one small decal quad, its place and atlas cell
// from hashes of the triangle, so the same ground gets the same decals.
void WeatherDetail::PlaceDecals(const Collector& collector) {
  WeatherBuffers& b = *run_.buffers;
  b.decalCount = 0;
  const std::uint32_t n = collector.GetTriangleCount();
  if (n <= 16) return;
  const auto corners = collector.GetTriangleVertices();
  const auto boxes = collector.GetTriangleBoxes();
  const auto normals = collector.GetTriangleNormals();
  const auto records = collector.GetTriangleRecords();
  // Triangles 0, 16, 32 and so on, until the decal capacity is reached.
  for (std::uint32_t t = 0; t < n && b.decalCount < kDecalCapacity; t += 16) {
    const Vector3* c = &corners[t * 3u];
    const Vector3 boxCentre = Centre(boxes[t]);
    const std::uint32_t a = ByteHash(&c[0], sizeof(Vector3));
    const std::uint32_t h = ByteHash(&boxCentre, sizeof(Vector3));
    // a and h range from 0 to 7, so both triangle parameters fall between 0.1 and 0.884, keeping
    // the decal inside the triangle.
    Vector3 point = PointOn(c, static_cast<float>(a) * 0.14f * 0.8f + 0.1f, static_cast<float>(h) * 0.14f * 0.8f + 0.1f);
    const Vector3& normal = normals[t];
    // Lifting the decal 0.01 along the normal sets it just above the ground.
    Vector3AddScaled(point, point, normal, 0.01f);
    Vector3 side, along;
    Vector3Subtract(side, c[1], c[0]);
    Vector3Normalize(side, side);
    Vector3Cross(along, normal, side);
    const float v = Shade(records[t]);
    const std::uint32_t colour = ColorToDword({v, v, v, 1});
    // a and h also pick the decal's texture cell, whose origin steps in quarters.
    const float u0 = static_cast<float>(a) * 0.25f, v0 = static_cast<float>(h) * 0.25f;
    const float steps[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    ColourVertex* out = &b.decals[b.decalCount * 4u];
    for (int k = 0; k < 4; ++k) {
      Vector3 corner;
      // The quad is 0.25 across, 0.125 each way along the triangle's first edge and the direction
      // across it.
      Vector3AddScaled(corner, point, side, steps[k][0] * 0.125f);
      Vector3AddScaled(corner, corner, along, steps[k][1] * 0.125f);
      out[k] = At(corner, colour, u0 + (steps[k][0] + 1) * 0.125f, v0 + (steps[k][1] + 1) * 0.125f);
    }
    ++b.decalCount;
  }
}

// Instances on ground the collector left go back; newly reached ground takes
// free ones. The triangles are walked once.
void WeatherDetail::PlaceInstances(const Collector& collector) {
  WeatherBuffers& b = *run_.buffers;
  const Vector3 own = GetPositionWS();
  const float radius = collector.GetTriangleRadius();
  std::int32_t* link = &run_.used;
  // link points at whichever next field leads to the current instance, so an instance can be
  // unlinked without keeping a separate previous index.
  while (*link >= 0) {
    DetailInstance& instance = b.instances[static_cast<std::size_t>(*link)];
    // Instances whose ground is still within the collector's radius stay placed.
    if (IsWithinRadius(own, radius, instance.centre)) {
      link = &instance.next;
      continue;
    }
    const std::int32_t index = *link;
    *link = instance.next;
    instance.next = run_.free;
    run_.free = index;
  }
  const bool inUse = run_.used >= 0;
  const Vector3 previous = collector.GetPreviousPoint();
  const auto corners = collector.GetTriangleVertices();
  const auto boxes = collector.GetTriangleBoxes();
  const auto normals = collector.GetTriangleNormals();
  const auto records = collector.GetTriangleRecords();
  const float scale = (flags_ & kWeatherUseAllDetails) != 0 ? 2.0f : 0.4f;
  // Without UseAllDetails only every second triangle is considered, and instances are scaled by
  // 0.4 instead of 2.
  const std::uint32_t stride = (flags_ & kWeatherUseAllDetails) != 0 ? 1 : 2;
  for (std::uint32_t t = 0; t < collector.GetTriangleCount() && run_.free >= 0; t += stride) {
    // Only triangles facing mostly upwards, with a normal y above 0.7, and with a box diagonal
    // over 1 get an instance.
    if (normals[t].y <= 0.7f || Diagonal(boxes[t]) <= 1.0f) continue;
    const Vector3 centre = Centre(boxes[t]);
    // While some instances remain, ground also within the radius of the collector's previous point
    // is taken to be covered already and is skipped.
    if (!IsWithinRadius(own, radius, centre) || (inUse && IsWithinRadius(previous, radius, centre))) continue;
    const std::int32_t index = run_.free;
    DetailInstance& instance = b.instances[static_cast<std::size_t>(index)];
    run_.free = instance.next;
    // Both triangle parameters range from 0.1 to 0.892, so the instance sits inside the triangle.
    const float s = static_cast<float>(Rand() % 100) * 0.01f * 0.8f + 0.1f;
    const float u = static_cast<float>(Rand() % 100) * 0.01f * 0.8f + 0.1f;
    const Vector3 position = PointOn(&corners[t * 3u], s, u);
    Matrix4 turn, size;
    // The turn about y ranges from 0 to 0.29 radians.
    Matrix4RotationY(turn, static_cast<float>(Rand() % 30) * 0.01f);
    Matrix4Scaling(size, scale, scale, scale);
    // The world matrix is turn times scale, with the position then written into the translation
    // row.
    Matrix4Multiply(instance.world, turn, size);
    instance.world.m[12] = position.x;
    instance.world.m[13] = position.y;
    instance.world.m[14] = position.z;
    const float v = Shade(records[t]);
    b.colours[static_cast<std::size_t>(index)].diffuse = b.colours[static_cast<std::size_t>(index)].ambient = {v, v, v, 1};
    instance.centre = centre;
    instance.next = run_.used;
    run_.used = index;
  }
}

bool WeatherDetail::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version < 1) return !stream.Failed();
  stream.Serialize(flags_);
  // Records after version 56 add the extra counts and names and the layer vertex limit.
  if (version > 56) {
    stream.Serialize(auxCount_);
    stream.SerializeString(auxName_);
    stream.Serialize(dropCount_);
    stream.SerializeString(nameB_);
    stream.SerializeString(nameC_);
    stream.Serialize(layerVertexCount_);
    // On read, a layer vertex count above kMaxLayerVertices ends the load with the error message
    // as its result.
    if (!stream.IsWriting() && !stream.Failed() && layerVertexCount_ > kMaxLayerVertices) {
      return FormatErrorMessage("WeatherDetail %s: %u layer vertices is above %u", GetName().c_str(),
                                layerVertexCount_, kMaxLayerVertices);
    }
  }
  // Records from version 78 on hold every layer; older ones hold only layer 0. The name, value and
  // words each appear only from their own version onwards.
  const std::uint32_t layers = version >= 78 ? kLayerCount : 1;
  for (std::uint32_t i = 0; i < layers; ++i) {
    if (version > 56) stream.SerializeString(layers_[i].name);
    if (version > 60) stream.Serialize(layers_[i].value);
    if (version > 63) stream.Serialize(layers_[i].words);
  }
  return !stream.Failed();
}

}  // namespace tge
