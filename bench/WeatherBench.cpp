// Rain and ground detail: one frame of a WeatherDetail with rain, splashes
// and 3,600 ground-detail instances over the triangles of a tiled yard
// collected around it, while the camera and the weather cross the yard over
// 1,000 frames; meshes are built on the recording device. Time is per frame
// of the draw (the collector's update and the weather's drawing into the
// render queue); the counters give the triangles collected, the instances
// placed and the meshes queued per frame.
// A second thread is alive throughout, as in a game (bench/SecondThread.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/SecondThread.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/effects/Collector.h"
#include "objects/scene/effects/WeatherDetail.h"
#include "platform/gfx/RecordingDevice.h"
#include "services/EngineServices.h"
#include "services/render/RenderQueue.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "tests/support/Send.h"

namespace tge {
namespace {

// The yard is 70 × 70 = 4,900 tiles of size kTile, at x and z of (i − 35) × 1, so from −35 to 34;
// at y −0.05 with height 0.1, their tops sit at 0.
constexpr int kTiles = 70;
constexpr float kTile = 1.0f;
constexpr int kFrames = 1000;
// The camera and the weather move along x from −15 to just under 15. At frame 999, x = −15 + 30 ×
// 999 / 1000 ≈ 14.97; frame 1000 wraps back to −15.
constexpr float kCrossing = 30.0f;

using test::Send;

// Builds a box mesh of width × height × width on the recording device, with its first part's
// radius equal to the width and its box centred on the origin, and registers it under name.
void RegisterMesh(ResourceDatabase& resources, gfx::Device& device, const std::string& name, float width,
                  float height, bool collectable) {
  std::unique_ptr<MeshResource> mesh = CreateBoxMesh(device, width, height, width);
  // Assigning replaces the part's flags, and only the tile mesh gets kMeshPartCollectable; the two
  // ground-detail meshes keep the flags CreateBoxMesh gave them.
  if (collectable) mesh->parts[0].flags = kMeshPartCollectable;
  mesh->parts[0].radius = width;
  mesh->parts[0].box = {{-width / 2, -height / 2, -width / 2}, {width / 2, height / 2, width / 2}};
  mesh->SetName(name);
  resources.RegisterResource(std::move(mesh));
}

void RegisterMaterial(ResourceDatabase& resources, const std::string& name) {
  auto material = std::make_unique<MaterialResource>();
  material->SetName(name);
  resources.RegisterResource(std::move(material));
}

// Creates a child of the given class under parent; each object added this way is set not to
// inherit orientation.
Object& Add(Object& parent, int classId, const std::string& name) {
  Object& object = *CreateObject(classId, nullptr, parent, name.c_str());
  object.SetInheritOrientation(false);
  return object;
}

void BM_RainAndGroundDetail(benchmark::State& state) {
  CreateEngineServices();
  EngineServices& services = *GetEngineServices();
  CreateEngine();
  Engine& engine = *GetEngine();
  engine.GetEngineWorld().SetActive(true);
  gfx::RecordingDevice device;
  ResourceDatabase& resources = services.GetResources();
  RegisterMesh(resources, device, "Tile", kTile, 0.1f, true);
  RegisterMesh(resources, device, "det_gro_00", 0.3f, 0.3f, false);
  RegisterMesh(resources, device, "det_gro_01", 0.2f, 0.5f, false);
  for (const char* name : {"ParticleRainMat", "ParticleRainHitMat", "detail_decal_01Mat"}) {
    RegisterMaterial(resources, name);
  }

  auto& yard = static_cast<Space&>(Add(engine, kClassSpace, "Yard"));
  // The ±60 box encloses every tile, whose x and z stay within −35 to 35.
  yard.SetLocalBox({{-60, -60, -60}, {60, 60, 60}});
  Send<std::int32_t>(yard, Space::kSetSpaceExterior, 1);
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      Object& tile = Add(yard, kClassMesh, "Tile");
      tile.SetPosition({(static_cast<float>(i) - kTiles / 2.0f) * kTile, -0.05f,
                        (static_cast<float>(j) - kTiles / 2.0f) * kTile},
                       false);
      static_cast<Mesh&>(tile).AddMesh("Tile");
      // Each tile is also marked collectable through its command, on top of its mesh part's flag.
      Send<std::int32_t>(tile, Mesh::kSetMeshCollectable, 1);
    }
  }
  Object& weather = Add(yard, kClassWeatherDetail, "Weather");
  for (std::uint32_t id :
       {WeatherDetail::kSetUseAllDetails, WeatherDetail::kSetWeatherRain, WeatherDetail::kSetWeatherGroundDetail}) {
    Send<std::int32_t>(weather, id, 1);
  }
  // The collector is a child of the weather rather than of the yard.
  auto& collector = static_cast<Collector&>(Add(weather, kClassCollector, "Collector"));
  collector.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  Send<std::int32_t>(collector, Collector::kSetCollectorTriangle, 1);
  Send(collector, Collector::kSetCollectorTriangleRadius, 24.0f);
  Send(collector, Collector::kSetCollectorHotRadius, 6.0f);
  // Room for up to 60,000 collected triangles.
  Send(collector, Collector::kSetCollectorCapacity, 60000u);
  // Runs once, after all 4,900 tiles and the weather exist.
  yard.Precalculate();
  auto& detail = static_cast<WeatherDetail&>(weather);

  RenderQueue& queue = services.GetRenderQueue();
  ViewState& view = services.GetView();
  int frame = 0;
  double placed = 0, queuedMeshes = 0, collected = 0;
  for (auto _ : state) {
    // The position comes from the frame index, not the iteration count. For example, frame 500
    // gives x = −15 + 30 × 500 / 1000 = 0.
    const float x = -kCrossing / 2 + kCrossing * static_cast<float>(frame % kFrames) / kFrames;
    ++frame;
    view.SetCameraLookAt({x, 1.7f, -2}, {x + 1, 1.2f, 6});
    weather.SetPosition({x, 0, 0}, false);
    // The position is set and the transform invalidated before the collector's update and the draw
    // that follow.
    weather.InvalidateTransform();
    collector.Update();
    weather.Draw();
    // The counting below is left out of the timing. The queue is emptied each frame so that every
    // frame counts only its own commands.
    state.PauseTiming();
    placed += detail.GetPlacedCount();
    collected += collector.GetTriangleCount();
    // Walks the linked commands of each list below kListCallbacks and counts those of kind
    // kMeshPart.
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const RenderCommand* c = queue.GetList(list); c != nullptr; c = c->next) {
        queuedMeshes += c->kind == RenderCommandKind::kMeshPart ? 1 : 0;
      }
    }
    queue.Reset();
    state.ResumeTiming();
  }
  // The per-frame averages divide by the iteration count, which Iterations(kFrames) fixes at
  // 1,000, one full crossing.
  const auto frames = static_cast<double>(state.iterations());
  state.counters["triangles_collected"] = collected / frames;
  state.counters["instances_placed"] = placed / frames;
  state.counters["meshes_queued"] = queuedMeshes / frames;
  // The engine is shut down before the services it was created after.
  ShutdownEngine();
  DestroyEngineServices();
}

BENCHMARK(BM_RainAndGroundDetail)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
