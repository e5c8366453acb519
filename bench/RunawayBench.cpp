// What hostile scripts cost the frame they run in, each case one a level
// might hold; no firing and no frame may take more than a tenth of a second
// of processor time. worst_ms is the dearest firing or frame of the case in
// processor time, the goal the counter goal_ms.
//
// Firings (one outermost script each, then the frame after it, which hands
// back what the firing left):
// - a lerp run again by a script that runs itself twice, each lerp
//   cancelling the last ("this.LerpToPosition(1,2,3,5);"), alone and with a
//   TimerCommand posted at every step;
// - a Data given an entry and asked for a name it lacks at every step;
// - a Text with word wrap and pages appended 20 texts of 900 characters a
//   run.
// Frames (40, the World ticks of each under one ScriptFrame as the engine
// runs them, the thread's processor time watched as the game's shell has
// it):
// - an OnStartGame posting StartGame twice for the next frame, raised once
//   as an event;
// - two Worlds whose objects post StartGame twice to each other.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bench/QuietStandardError.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/world/World.h"
#include "engine/Engine.h"

namespace tge {
namespace {

constexpr double kGoalMs = 100;

double ProcessMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double& Now() {
  static double now = 0;
  return now;
}

double ReadClock() { return Now(); }

void AddScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

// An engine whose Worlds tick on the bench's clock, one frame at a time.
class RunawayScene {
 public:
  RunawayScene() {
    WatchThreadProcessorTime();
    CreateEngine();
    engine_ = GetEngine();
    World::SetClock(&ReadClock);
  }
  ~RunawayScene() {
    World::SetClock(nullptr);
    ShutdownEngine();
  }
  RunawayScene(const RunawayScene&) = delete;
  RunawayScene& operator=(const RunawayScene&) = delete;

  World& AddWorld(const char* name) {
    auto& world = static_cast<World&>(*CreateObject(kClassWorld, nullptr, *engine_, name));
    world.SetActive(true);
    return world;
  }
  static Object& Add(int classId, Object& parent, const char* name) {
    Object& object = *CreateObject(classId, nullptr, parent, name);
    object.SetWorld(parent.GetWorld());
    return object;
  }
  // A frame's script work: every World's tick under one ScriptFrame.
  static void Frame() {
    Now() += 1.0 / 60.0;
    const ScriptFrame scripts;
    const std::vector<World*> worlds = World::GetWorldList();
    for (World* world : worlds) world->WorldTick();
  }

 private:
  Engine* engine_ = nullptr;
};

// Times each firing and the frame after it; what was said goes unseen.
void TimeFirings(benchmark::State& state, const std::function<void()>& fire) {
  double worst = 0;
  const QuietStandardError quiet;
  for (auto _ : state) {
    for (const auto& step : {fire, std::function<void()>(&RunawayScene::Frame)}) {
      const double start = ProcessMs();
      step();
      worst = std::max(worst, ProcessMs() - start);
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kGoalMs;
}

void TimeFrames(benchmark::State& state, const std::function<void()>& start) {
  double worst = 0;
  const QuietStandardError quiet;
  for (auto _ : state) {
    start();
    for (int frame = 0; frame < 40; ++frame) {
      const double begin = ProcessMs();
      RunawayScene::Frame();
      worst = std::max(worst, ProcessMs() - begin);
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kGoalMs;
}

constexpr const char* kTwice = "this.RunScript(OnStartGame); this.RunScript(OnStartGame); ";

void LerpReRun(benchmark::State& state, const std::string& more) {
  RunawayScene scene;
  Object& mover = RunawayScene::Add(kClassObject, scene.AddWorld("Level"), "Mover");
  AddScript(mover, "OnStartGame", kTwice + std::string("this.LerpToPosition(1,2,3,5); ") + more);
  TimeFirings(state, [&] { mover.FireEvent(kEventOnStartGame, nullptr); });
}

void BM_LerpRunAgainCancellingTheLast(benchmark::State& state) { LerpReRun(state, ""); }
BENCHMARK(BM_LerpRunAgainCancellingTheLast)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LerpRunAgainWithATimerCommandPerStep(benchmark::State& state) {
  LerpReRun(state, "this.TimerCommand(StopGame, 100);");
}
BENCHMARK(BM_LerpRunAgainWithATimerCommandPerStep)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataEntryAddedAndAMissingNameLookedUp(benchmark::State& state) {
  RunawayScene scene;
  Object& data = RunawayScene::Add(kClassData, scene.AddWorld("Level"), "Stats");
  AddScript(data, "Go", "this.RunScript(Go); this.RunScript(Go); this.AddData(); this.SetDataFloat(Missing, 1);");
  TimeFirings(state, [&] { data.RunScript("Go", nullptr); });
}
BENCHMARK(BM_DataEntryAddedAndAMissingNameLookedUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextAppendedTwentyTimesARun(benchmark::State& state) {
  RunawayScene scene;
  Object& text = RunawayScene::Add(kClassText, scene.AddWorld("Level"), "Log");
  std::string words;
  while (words.size() < 900) words += "word ";
  words.resize(900);
  std::string script = "this.RunScript(Go); this.RunScript(Go);";
  for (int i = 0; i < 20; ++i) script += " this.AddTextText(" + words + ");";
  AddScript(text, "Go", script);
  RunScriptText(text, "this.SetTextEnableWordWrap(1); this.SetTextPageLineCount(4); this.SetTextEnablePages(1);",
                nullptr);
  TimeFirings(state, [&] { text.RunScript("Go", nullptr); });
}
BENCHMARK(BM_TextAppendedTwentyTimesARun)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kPostTwice = "TimerCommand(StartGame,0); ";

void BM_StartGamePostedTwiceFromAnEvent(benchmark::State& state) {
  RunawayScene scene;
  Object& echo = RunawayScene::Add(kClassObject, scene.AddWorld("Level"), "Echo");
  AddScript(echo, "OnStartGame", std::string("this.") + kPostTwice + "this." + kPostTwice);
  TimeFrames(state, [&] { echo.FireEvent(kEventOnStartGame, nullptr); });
}
BENCHMARK(BM_StartGamePostedTwiceFromAnEvent)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartGamePostedTwiceBetweenTwoWorlds(benchmark::State& state) {
  RunawayScene scene;
  Object& east = RunawayScene::Add(kClassObject, scene.AddWorld("East"), "Echo");
  Object& west = RunawayScene::Add(kClassObject, scene.AddWorld("West"), "Echo");
  AddScript(east, "OnStartGame", std::string("/West/Echo.") + kPostTwice + "/West/Echo." + kPostTwice);
  AddScript(west, "OnStartGame", std::string("/East/Echo.") + kPostTwice + "/East/Echo." + kPostTwice);
  TimeFrames(state, [&] { east.FireEvent(kEventOnStartGame, nullptr); });
}
BENCHMARK(BM_StartGamePostedTwiceBetweenTwoWorlds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
