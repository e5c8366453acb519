// What a level's size costs where it is made and where it ends, in the
// thread's processor time, with the watch on and the bound a game runs
// with; per_object_us stays flat from the smallest size to the largest
// when no work grows with the siblings an object stands among:
// - BM_MadeAndSetUpByScript: an event's script making N objects under one
//   parent, each made by CreateObject and set up by nine statements naming
//   it by path; made counts the objects the script got to make (N when it
//   ran whole). Sizes whose ten statements an object would pass the bound
//   on one firing (past about 90,000) run under a bound raised to fit, for
//   the cost alone.
// - BM_FlatLevelKilled: a level of N objects under one parent killed as
//   a script's Kill does it, and the frame's deletion step that destroys
//   them; frame_ms holds the kill and the step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/FiringFigures.h"
#include "bench/QuietStandardError.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "core/world/World.h"

namespace tge {
namespace {

// The units one made-and-set-up object takes at most: ten statements, the
// object made and its bytes.
constexpr long long kUnitsPerObjectMade = 40;

// prefix and number, built without the temporary a '+' makes.
std::string Numbered(const char* prefix, int number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

// An active World "Game" under a root, with the object services installed.
class LevelScene {
 public:
  LevelScene() {
    RegisterBaseCommands();
    RegisterWorldCommands();
    SetObjectHooks(&services_);
    root_ = std::make_unique<Object>();
    game_ = root_->AddChild(std::make_unique<World>());
    game_->SetName("Game");
    game_->SetActive(true);
  }
  ~LevelScene() {
    root_.reset();
    SetObjectHooks(nullptr);
  }
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  Object& Game() { return *game_; }
  ObjectServices& Services() { return services_; }
  Object& Add(Object& parent, const std::string& name) {
    return *CreateObject(kClassObject, nullptr, parent, name.c_str());
  }

 private:
  ObjectServices services_;
  std::unique_ptr<Object> root_;
  Object* game_ = nullptr;
};

std::string MadeAndSetUpScript(int objects) {
  std::string script;
  for (int i = 0; i < objects; ++i) {
    const std::string name = Numbered("M", i);
    script += "/Game/Made.CreateObject(FX_CLSID_SA_BASE," + name + ");";
    for (const char* setUp : {".SetPositionX(1);", ".SetPositionY(2);", ".SetPositionZ(3);", ".SetScaleX(2);",
                              ".SetScaleY(2);", ".SetScaleZ(2);", ".SetActive(1);", ".SetRotationX(1);",
                              ".SetRotationY(1);"}) {
      script += "/Game/Made/" + name + setUp;
    }
  }
  return script;
}

void BM_MadeAndSetUpByScript(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  LevelScene scene;
  Object& starter = scene.Add(scene.Game(), "Go");
  starter.SetUseScript(true);
  starter.GetScripts()->push_back({"Go", MadeAndSetUpScript(objects), FindCommandId(&starter, "Go"), 0});
  const long long bound = SetScriptWorkBound(std::max(kMaxScriptWork, kUnitsPerObjectMade * objects));
  double ms = 0;
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Object& parent = scene.Add(scene.Game(), "Made");
    state.ResumeTiming();
    {
      const QuietStandardError quiet;
      const double start = ThreadMs();
      starter.RunScript("Go", nullptr);
      ms = ThreadMs() - start;
    }
    state.PauseTiming();
    made = parent.GetChildCount();
    DestroyObjectTree(scene.Game().DetachChild(parent));
    state.ResumeTiming();
  }
  SetScriptWorkBound(bound);
  state.counters["ms"] = ms;
  state.counters["made"] = made;
  state.counters["per_object_us"] = ms * 1e3 / objects;
}
BENCHMARK(BM_MadeAndSetUpByScript)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FlatLevelKilled(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  LevelScene scene;
  double ms = 0;
  int left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Object& level = scene.Add(scene.Game(), "Level");
    for (int i = 0; i < objects; ++i) scene.Add(level, Numbered("O", i));
    state.ResumeTiming();
    const double start = ThreadMs();
    level.Kill();
    scene.Services().DeletePendingObjects();
    ms = ThreadMs() - start;
    state.PauseTiming();
    Object* still = scene.Game().FindDirectChild("Level");
    left = still != nullptr ? still->GetChildCount() : 0;
    if (still != nullptr) DestroyObjectTree(scene.Game().DetachChild(*still));
    state.ResumeTiming();
  }
  state.counters["frame_ms"] = ms;
  state.counters["per_object_us"] = ms * 1e3 / objects;
  state.counters["children_left"] = left;
}
BENCHMARK(BM_FlatLevelKilled)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
