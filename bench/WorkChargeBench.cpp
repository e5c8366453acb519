// What a unit of the work count stands for, family by family: each case
// runs the costliest form of a family's command under one outermost count
// (the bound raised out of the way) and gives ns_per_unit, the thread's
// processor time of the command over the units it was charged. The charges
// (core/script/ScriptInterpreter.h, docs/SCRIPTS.md) are set so that no
// family's unit costs far more than a statement's: what a runaway may do
// before the count stops it is then a fixed time, whatever it does.
#include <benchmark/benchmark.h>

#include <time.h>

#include <functional>
#include <string>

#include "bench/QuietStandardError.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/world/Space.h"
#include "objects/ui/widgets/Text.h"
#include "tests/support/NullScene.h"

namespace tge {
namespace {

std::int64_t ThreadNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void AddScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

// The null scene with a level "Level" under the engine, for one case.
class ChargeScene {
 public:
  ChargeScene() : bound_(SetScriptWorkBound(kMaxScriptWork * 1'000'000)) {
    started_ = StartNullScene(scene_, 1.0f);
    level_ = CreateObject(kClassObject, nullptr, *scene_.engine, "Level");
  }
  ~ChargeScene() {
    ShutdownNullScene();
    SetScriptWorkBound(bound_);
  }
  ChargeScene(const ChargeScene&) = delete;
  ChargeScene& operator=(const ChargeScene&) = delete;

  bool Started() const { return started_ && level_ != nullptr; }
  Object& Level() { return *level_; }
  Engine& GetEngine() { return *scene_.engine; }
  NullScene& Scene() { return scene_; }
  Object& Add(Object& parent, int classId, const std::string& name) {
    return *CreateObject(classId, nullptr, parent, name.c_str());
  }

 private:
  NullScene scene_;
  long long bound_;
  bool started_ = false;
  Object* level_ = nullptr;
};

// Times work under one count and publishes its time per unit charged;
// ready (untimed) sets each run up.
void Charge(benchmark::State& state, const std::function<void()>& work, const std::function<void()>& ready = [] {}) {
  std::int64_t ns = 0;
  long long units = 0;
  const QuietStandardError quiet;
  for (auto _ : state) {
    state.PauseTiming();
    ready();
    state.ResumeTiming();
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    const std::int64_t start = ThreadNs();
    work();
    ns += ThreadNs() - start;
    units += before - ScriptWorkLeft();
  }
  state.counters["units"] = static_cast<double>(units) / static_cast<double>(state.iterations());
  state.counters["ns_per_unit"] = units > 0 ? static_cast<double>(ns) / static_cast<double>(units) : 0;
}

// A stored script of 1,000 statements setting a position.
void BM_Statements(benchmark::State& state) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "this.SetPositionX(1); ";
  Object& busy = scene.Add(scene.Level(), kClassObject, "Busy");
  AddScript(busy, "Go", text);
  Charge(state, [&] { busy.RunScript("Go", nullptr); });
}
BENCHMARK(BM_Statements);

// A tree of 10,000 objects, each given StartGame as the walk passes.
void BM_ObjectsWalked(benchmark::State& state) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  Object& tree = scene.Add(scene.Level(), kClassObject, "Tree");
  for (int i = 0; i < 100; ++i) {
    Object& branch = scene.Add(tree, kClassObject, "B" + std::to_string(i));
    for (int j = 0; j < 99; ++j) scene.Add(branch, kClassObject, "L" + std::to_string(j));
  }
  AddScript(scene.Level(), "Go", "/Level/Tree.StartGame();");
  Charge(state, [&] { scene.Level().RunScript("Go", nullptr); });
}
BENCHMARK(BM_ObjectsWalked)->Unit(benchmark::kMillisecond);

// A group of 1,000 objects copied by a script, and deleted by code.
void CopyAndDelete(benchmark::State& state, bool deleting) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  Object& group = scene.Add(scene.Level(), kClassObject, "Group");
  for (int i = 0; i < 1000; ++i) scene.Add(group, kClassObject, "G" + std::to_string(i));
  Object& bin = scene.Add(scene.Level(), kClassObject, "Bin");
  AddScript(scene.Level(), "Go", "/Level/Group.Copy(/Level/Bin);");
  auto copy = [&] { scene.Level().RunScript("Go", nullptr); };
  auto empty = [&] {
    while (bin.GetChildCount() > 0) scene.GetEngine().GetServices().DeleteObject(*bin.GetChild(0), false);
  };
  if (deleting) {
    Charge(state, empty, copy);
  } else {
    Charge(state, copy, empty);
  }
}

void BM_ObjectsCopied(benchmark::State& state) { CopyAndDelete(state, false); }
BENCHMARK(BM_ObjectsCopied)->Unit(benchmark::kMillisecond);

void BM_ObjectsDeleted(benchmark::State& state) { CopyAndDelete(state, true); }
BENCHMARK(BM_ObjectsDeleted)->Unit(benchmark::kMillisecond);

// A Data of 200,000 values copied: the bytes of its values.
void BM_BytesCopied(benchmark::State& state) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  Object& big = scene.Add(scene.Level(), kClassData, "Big");
  for (int i = 0; i < 200'000; ++i) big.ExecuteCommand(Data::kAddData, nullptr);
  Object& bin = scene.Add(scene.Level(), kClassObject, "Bin");
  AddScript(scene.Level(), "Go", "/Level/Big.Copy(/Level/Bin);");
  Charge(state, [&] { scene.Level().RunScript("Go", nullptr); },
         [&] {
           while (bin.GetChildCount() > 0) scene.GetEngine().GetServices().DeleteObject(*bin.GetChild(0), false);
         });
}
BENCHMARK(BM_BytesCopied)->Unit(benchmark::kMillisecond);

// A level of 1,000 objects, each with a script of its own: written by a
// File's save, and read (objects made, bytes read, texts compiled, the
// scripts run) by its open.
void Level(benchmark::State& state, bool reading) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  Object& room = scene.Add(scene.Level(), kClassFile, "Room");
  for (int i = 0; i < 1000; ++i) {
    AddScript(scene.Add(room, kClassObject, "R" + std::to_string(i)), "OnFileLoaded",
              "this.SetPositionX(1); this.SetPositionY(2); this.SetPositionZ(3);");
  }
  AddScript(scene.Level(), "Save", "/Level/Room.FileSaveAs(room.sac);");
  AddScript(scene.Level(), "Open", "/Level/Room.FileOpen(room.sac);");
  scene.Level().RunScript("Save", nullptr);
  Charge(state, [&] { scene.Level().RunScript(reading ? "Open" : "Save", nullptr); });
}

void BM_LevelRead(benchmark::State& state) { Level(state, true); }
BENCHMARK(BM_LevelRead)->Unit(benchmark::kMillisecond);

void BM_LevelWritten(benchmark::State& state) { Level(state, false); }
BENCHMARK(BM_LevelWritten)->Unit(benchmark::kMillisecond);

// 900 characters appended to a Text with word wrap, 1,000 times.
void BM_TextLaidOut(benchmark::State& state) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  auto& text = static_cast<Text&>(scene.Add(scene.Level(), kClassText, "Log"));
  std::string words;
  while (words.size() < 900) words += "word ";
  words.resize(900);
  Charge(state, [&] {
    for (int i = 0; i < 1000; ++i) text.AddText(words, true);
  }, [&] { text.SetText("", true); });
}
BENCHMARK(BM_TextLaidOut)->Unit(benchmark::kMillisecond);

// Vision over 100 points among 100 boxes of the level: 10,000 rays.
void BM_RaysCast(benchmark::State& state) {
  ChargeScene scene;
  if (!scene.Started()) return state.SkipWithError("no scene");
  for (int i = 0; i < 100; ++i) {
    AddBoxMesh(scene.Scene(), {static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3});
  }
  auto& graph = static_cast<VisionGraph&>(scene.Add(*scene.Scene().space, kClassVisionGraph, "Graph"));
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += "this.Vision Create(); this.SetPosition(" + std::to_string(i % 10 * 3 + 1) + ", 0, " +
            std::to_string(i / 10 * 3 + 1) + ");";
  }
  AddScript(graph, "Points", text);
  AddScript(graph, "Go", "this.Calculate Vision();");
  graph.RunScript("Points", nullptr);
  Charge(state, [&] { graph.RunScript("Go", nullptr); });
}
BENCHMARK(BM_RaysCast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
