// What a runaway costs that grows a list through an object's Add command:
// a script that runs itself twice, then the command, fired once a frame for
// 30 frames on an object in a Space in view. Each case runs in a child
// process of its own (a fork), so that one case's peak is not the next
// one's floor.
//
// firing_ms and frame_ms are the dearest firing and frame in the thread's
// processor time (goal: goal_ms, half a second); rise_mb is how far the
// resident set rose, charged_mb what the memory budget was charged for it
// (goal: the rise within the charge, besides the engine's own few MB).
//
// Then the frames of a list at its largest, made by the engine's own code:
// a ListBox of 300,000 items, a MotionLayers of its most layers, each with
// every term on, and an Input of its most events and axes; frame_ms is the
// dearest of 30 frames.
//
// And the compiled scripts of a level: 100 objects, each with a script of
// 16,384 empty statements, each run once; rise_mb against charged_mb shows
// what compiled steps hold outside the budget.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ForkedCase.h"
#include "core/MemoryBudget.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/MotionLayers.h"
#include "objects/ui/Input.h"
#include "objects/ui/widgets/ListBox.h"
#include "tests/support/NullScene.h"

namespace tge {
namespace {

constexpr int kFrames = 30;
constexpr double kGoalMs = 500;

struct Report {
  double firingMs = 0;
  double frameMs = 0;
  double riseMb = 0;
  double chargedMb = 0;
};

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string wanted = field;
  while (std::getline(status, line)) {
    if (line.compare(0, wanted.size(), wanted) == 0) return std::stod(line.substr(wanted.size() + 1)) / 1024.0;
  }
  return 0;
}

void RunGrowth(int classId, const std::string& command, Report& report) {
  NullScene scene;
  if (!StartNullScene(scene, 1.0f)) _exit(1);
  PrepareNullSceneFrames(scene);
  Object& grower = *CreateObject(classId, nullptr, *scene.space, "Grower");
  grower.SetUseScript(true);
  grower.GetScripts()->push_back({"Grow", "this.RunScript(Grow); this.RunScript(Grow); " + command, -1, 0});
  scene.space->Precalculate();
  grower.ExecuteCommand(kCommandStartGame, nullptr);
  scene.engine->RunFrame();
  const std::size_t charged = GetMemoryBudget().Used();
  std::ofstream("/proc/self/clear_refs") << "5";
  const double resident = StatusMb("VmRSS:");
  for (int frame = 0; frame < kFrames; ++frame) {
    double start = ThreadMs();
    grower.RunScript("Grow", nullptr);
    report.firingMs = std::max(report.firingMs, ThreadMs() - start);
    start = ThreadMs();
    scene.engine->RunFrame();
    report.frameMs = std::max(report.frameMs, ThreadMs() - start);
  }
  report.riseMb = StatusMb("VmHWM:") - resident;
  const std::size_t used = GetMemoryBudget().Used();
  report.chargedMb = static_cast<double>(used > charged ? used - charged : 0) / (1 << 20);
}

void BM_Growth(benchmark::State& state, int classId, const std::string& command) {
  const Report report = RunForked<Report>([&](Report& out) { RunGrowth(classId, command, out); });
  for (auto _ : state) {
  }
  state.counters["firing_ms"] = report.firingMs;
  state.counters["frame_ms"] = report.frameMs;
  state.counters["goal_ms"] = kGoalMs;
  state.counters["rise_mb"] = report.riseMb;
  state.counters["charged_mb"] = report.chargedMb;
}

struct Case {
  const char* name;
  int classId;
  const char* command;
};

constexpr Case kCases[] = {
    {"AddGeometry", kClassObject, "this.AddGeometry();"},
    {"AddListBoxItem", kClassListBox, "this.AddListBoxItem();"},
    {"AddLayer", kClassMotionLayers, "this.AddLayer();"},
    {"AddInputEvent", kClassInput, "this.AddInputEvent(x);"},
    {"AddInputAxis", kClassInput, "this.AddInputAxis(x);"},
    {"AddSpaceSubBox", kClassSpace, "this.AddSpaceSubBox();"},
    {"AddSpawnPointObject", kClassSpawnPoint, "this.AddSpawnPointObject();"},
    {"AddFilmGrainLineMaterial", kClassFilmGrain, "this.AddFilmGrainLineMaterial(x);"},
    {"AnimationQueuePushRandomBack", kClassAnimation, "this.AnimationQueuePushRandomBack();"},
    {"AddPlayerRadarObject", kClassPlayerRadar, "this.AddPlayerRadarObject(/Room);"},
    {"AIPlayerInsertTaskLast", kClassAIPlayer, "this.AIPlayerBeginTaskIdle(); this.AIPlayerInsertTaskLast();"},
    {"AddMesh", kClassMesh, "this.AddMesh(Box);"},
};

const bool kRegistered = [] {
  for (const Case& each : kCases) {
    benchmark::RegisterBenchmark(each.name, [each](benchmark::State& state) {
      BM_Growth(state, each.classId, each.command);
    })->Iterations(1);
  }
  return true;
}();

// fill grows the object untimed; the frames after it are timed.
void BM_FramesOfAFullList(benchmark::State& state, int classId, void (*fill)(Object&)) {
  const Report report = RunForked<Report>([&](Report& out) {
    NullScene scene;
    if (!StartNullScene(scene, 1.0f)) _exit(1);
    PrepareNullSceneFrames(scene);
    Object& list = *CreateObject(classId, nullptr, *scene.space, "Full");
    fill(list);
    scene.space->Precalculate();
    list.ExecuteCommand(kCommandStartGame, nullptr);
    for (int frame = 0; frame < kFrames; ++frame) {
      const double start = ThreadMs();
      scene.engine->RunFrame();
      out.frameMs = std::max(out.frameMs, ThreadMs() - start);
    }
  });
  for (auto _ : state) {
  }
  state.counters["frame_ms"] = report.frameMs;
  state.counters["goal_ms"] = kGoalMs;
}

void FillListBox(Object& list) {
  for (int i = 0; i < 300000; ++i) list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
}

void FillMotionLayers(Object& layers) {
  Vector3 wave{1, 1, 1};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(MotionLayers::kMaxLayers); ++i) {
    layers.ExecuteCommand(MotionLayers::kAddLayer, nullptr);
    layers.ExecuteCommand(MotionLayers::kSetLayerList, &i);
    for (std::uint32_t id : {MotionLayers::kSetPosSinMul, MotionLayers::kSetPosRndMul, MotionLayers::kSetRotSinMul,
                             MotionLayers::kSetRotRndMul}) {
      layers.ExecuteCommand(id, &wave);
    }
  }
}

void FillInput(Object& input) {
  std::string any = "x";
  for (std::size_t i = 0; i < Input::kMaxEntries; ++i) {
    input.ExecuteCommand(Input::kAddInputEvent, &any);
    std::int32_t action = static_cast<std::int32_t>(i % 256);
    input.ExecuteCommand(Input::kSetInputEventID, &action);
    input.ExecuteCommand(Input::kAddInputAxis, &any);
  }
}

void BM_CompiledScriptsOfALevel(benchmark::State& state) {
  const Report report = RunForked<Report>([](Report& out) {
    NullScene scene;
    if (!StartNullScene(scene, 1.0f)) _exit(1);
    const std::string text(16384, ';');
    std::vector<Object*> objects;
    for (int i = 0; i < 100; ++i) {
      Object& object = *CreateObject(kClassObject, nullptr, *scene.space, ("S" + std::to_string(i)).c_str());
      object.SetUseScript(true);
      object.GetScripts()->push_back({"Run", text, -1, 0});
      objects.push_back(&object);
    }
    const std::size_t charged = GetMemoryBudget().Used();
    std::ofstream("/proc/self/clear_refs") << "5";
    const double resident = StatusMb("VmRSS:");
    const double start = ThreadMs();
    for (Object* object : objects) object->RunScript("Run", nullptr);
    out.firingMs = ThreadMs() - start;
    out.riseMb = StatusMb("VmHWM:") - resident;
    out.chargedMb = static_cast<double>(GetMemoryBudget().Used() - charged) / (1 << 20);
  });
  for (auto _ : state) {
  }
  state.counters["run_ms"] = report.firingMs;
  state.counters["rise_mb"] = report.riseMb;
  state.counters["charged_mb"] = report.chargedMb;
}
BENCHMARK(BM_CompiledScriptsOfALevel)->Iterations(1);

BENCHMARK_CAPTURE(BM_FramesOfAFullList, ListBoxOf300000Items, kClassListBox, &FillListBox)->Iterations(1);
BENCHMARK_CAPTURE(BM_FramesOfAFullList, MotionLayersAtItsMost, kClassMotionLayers, &FillMotionLayers)->Iterations(1);
BENCHMARK_CAPTURE(BM_FramesOfAFullList, InputAtItsMost, kClassInput, &FillInput)->Iterations(1);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
