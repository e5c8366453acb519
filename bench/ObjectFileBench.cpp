// Loading generated scenes: rooms of a hundred objects with transforms
// (the room and 99 props), written once by the writer. The scene of 100
// rooms (10,000 objects) is read from memory into a fresh parent each
// iteration, in objects and bytes per second. The level of 1,000 rooms
// (100,000 objects) is opened from the disk as a game opens a level (read,
// join the World, precalculate, start), in objects per second, with the
// heap it holds once open per object (heap_per_object, bytes in use after
// the open less those before it, mapped blocks included). A hostile file of
// 310 particle systems, each with the largest pool, is read from memory: a
// pool size read from a file must cost nothing until the system runs
// (heap_per_64KB is what the read holds per 64 KB of file; run the filter
// Hostile under /usr/bin/time -v for the peak of the whole process).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "bench/ObjectFileBytes.h"
#include "engine/Engine.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace {

using namespace tge;

constexpr int kObjectsPerRoom = 99;
constexpr int kSceneRooms = 100, kLevelRooms = 1000;

int ObjectCount(int rooms) { return rooms * (kObjectsPerRoom + 1); }

// The bytes the heap has handed out and not taken back.
double HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void BuildScene(Object& root, int rooms) {
  for (int room = 0; room < rooms; ++room) {
    Object* parent = CreateObject(kClassObject, nullptr, root, ("Room" + std::to_string(room)).c_str());
    for (int i = 0; i < kObjectsPerRoom; ++i) {
      Object* object = CreateObject(kClassObject, nullptr, *parent, ("Prop" + std::to_string(i)).c_str());
      object->SetInheritOrientation(false);
      object->SetPosition({static_cast<float>(i), 0, static_cast<float>(room)}, false);
    }
  }
}


void BM_LoadObjectFileFromMemory(benchmark::State& state) {
  CreateEngine();
  Engine& engine = *GetEngine();
  Object* scene = CreateObject(kClassObject, nullptr, engine, "Scene");
  BuildScene(*scene, kSceneRooms);
  std::vector<std::uint8_t> bytes = SaveToMemory(engine, *scene, 8 << 20);

  for (auto _ : state) {
    Object parent;
    SerializeStream in;
    in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
    if (!engine.GetServices().GetObjectFile().Load(parent, in, "scene")) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(parent.GetChildCount());
  }
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(ObjectCount(kSceneRooms)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
  ShutdownEngine();
}
BENCHMARK(BM_LoadObjectFileFromMemory)->Unit(benchmark::kMillisecond);

void BM_OpenLevelOf100000Objects(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tge_object_file_bench";
  std::filesystem::create_directories(folder);
  CreateEngine();
  Engine& engine = *GetEngine();
  engine.SetDataPath(folder.string() + "/");
  Object* scene = CreateObject(kClassObject, nullptr, engine, "Scene");
  BuildScene(*scene, kLevelRooms);
  const bool saved = engine.GetServices().SaveObjectFile(*scene, "level.sac");
  DestroyObjectTree(engine.DetachChild(*scene));
  if (!saved) state.SkipWithError("save failed");
  double heapPerObject = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Object* level = CreateObject(kClassObject, nullptr, engine, "Level");
    const double before = HeapInUse();
    state.ResumeTiming();
    const bool opened =
        engine.GetServices().OpenObjectFile(*level, "level.sac", {}) && level->GetChildCount() == kLevelRooms;
    state.PauseTiming();
    heapPerObject = (HeapInUse() - before) / ObjectCount(kLevelRooms);
    DestroyObjectTree(engine.DetachChild(*level));
    engine.GetServices().DeletePendingObjects();
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("open failed");
      break;
    }
  }
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(ObjectCount(kLevelRooms)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["heap_per_object"] = heapPerObject;
  ShutdownEngine();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenLevelOf100000Objects)->Unit(benchmark::kMillisecond);

constexpr int kHostileSystems = 310;

void BM_LoadHostileParticleFile(benchmark::State& state) {
  CreateEngine();
  Engine& engine = *GetEngine();
  Object* scene = CreateObject(kClassObject, nullptr, engine, "Scene");
  for (int i = 0; i < kHostileSystems; ++i) {
    Object* system = CreateObject(kClassParticleSystem, nullptr, *scene, std::string("P").append(std::to_string(i)).c_str());
    std::uint32_t pool = ParticleSystem::kMaxPoolSize;
    system->ExecuteCommand(ParticleSystem::kSetMaxParticles, &pool);
  }
  std::vector<std::uint8_t> bytes = SaveToMemory(engine, *scene, 1 << 20);
  double heldPer64K = 0;
  for (auto _ : state) {
    Object parent;
    SerializeStream in;
    in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
    const double before = HeapInUse();
    if (!engine.GetServices().GetObjectFile().Load(parent, in, "hostile")) state.SkipWithError("load failed");
    heldPer64K = (HeapInUse() - before) * 65536.0 / static_cast<double>(bytes.size());
    benchmark::DoNotOptimize(parent.GetChildCount());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["heap_per_64KB"] = heldPer64K;
  ShutdownEngine();
}
BENCHMARK(BM_LoadHostileParticleFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
