// What hostile scripts cost the frame they run in, each case one a level
// might hold; no firing and no frame may take more than a tenth of a second
// of processor time. worst_ms is the dearest firing or frame of the case in
// processor time, the goal the counter goal_ms. The thread's processor time
// is watched, as the game's shell has it.
//
// Firings (one outermost script each, then the frame after it, which hands
// back what the firing left):
// - a lerp run again by a script that runs itself twice, each lerp
//   cancelling the last ("this.LerpToPosition(1,2,3,5);"), alone and with a
//   TimerCommand posted at every step;
// - a Data given an entry and asked for a name it lacks at every step.
// Frames (40, the World ticks of each under one ScriptFrame as the engine
// runs them):
// - an OnStartGame posting StartGame twice for the next frame, raised once
//   as an event;
// - two Worlds whose objects post StartGame twice to each other.
// And the layout of a Text with word wrap grown by appends of 900
// characters, 20 a firing, 2,000 firings (what the work bound lets a
// runaway that runs itself twice do): worst_ms is the dearest firing.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/QuietStandardError.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/script/Data.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptWork.h"
#include "core/trees/ObjectServices.h"
#include "core/world/World.h"
#include "objects/ui/widgets/TextFormat.h"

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

// Worlds under one root that tick on the bench's clock, one frame at a time.
class RunawayScene {
 public:
  RunawayScene() {
    WatchThreadProcessorTime();
    RegisterBaseCommands();
    RegisterWorldCommands();
    RegisterDataCommands();
    SetObjectHooks(&services_);
    World::SetClock(&ReadClock);
    root_ = std::make_unique<Object>();
  }
  ~RunawayScene() {
    root_.reset();
    World::SetClock(nullptr);
    SetObjectHooks(nullptr);
  }
  RunawayScene(const RunawayScene&) = delete;
  RunawayScene& operator=(const RunawayScene&) = delete;

  World& AddWorld(const char* name) {
    auto& world = static_cast<World&>(*root_->AddChild(std::make_unique<World>()));
    world.SetName(name);
    world.SetActive(true);
    return world;
  }
  static Object& Add(int classId, Object& parent, const char* name) {
    Object& object = *CreateObject(classId, nullptr, parent, name);
    object.SetWorld(parent.GetWorld());
    object.SetInheritOrientation(false);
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
  ObjectServices services_;
  std::unique_ptr<Object> root_;
};

// Times each firing and the frame after it; what was said goes unseen.
void TimeFirings(benchmark::State& state, const std::function<void()>& fire) {
  double worst[2] = {};
  const QuietStandardError quiet;
  for (auto _ : state) {
    int index = 0;
    for (const auto& step : {fire, std::function<void()>(&RunawayScene::Frame)}) {
      const double start = ProcessMs();
      step();
      worst[index] = std::max(worst[index], ProcessMs() - start);
      ++index;
    }
  }
  state.counters["worst_ms"] = std::max(worst[0], worst[1]);
  state.counters["firing_ms"] = worst[0];
  state.counters["frame_after_ms"] = worst[1];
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

// What Text does at each append with word wrap on, 18,000 bytes a firing:
// the text grows, the layout scans what the append can change. The pieces:
// words (0); words whose lines the next scan breaks again (1); one letter
// of a word with no blank (2).
void BM_TextLaidOutAtEachAppend(benchmark::State& state) {
  const auto repeated = [](const std::string& unit) {
    std::string words;
    while (words.size() < 900) words += unit;
    words.resize(900);
    return words;
  };
  const std::string pieces[] = {repeated("word "), repeated("aaaaaaaaaaaaaaaaaaaaaaaa b "), "x"};
  const std::string& piece = pieces[state.range(0)];
  const std::size_t appends = 18000 / piece.size();
  double worst = 0;
  for (auto _ : state) {
    // The room is made first: what a growing text costs in memory is the
    // memory budget's, the layout's cost is what is timed.
    std::string text;
    text.reserve(2000 * 18000);
    TextLayout layout;
    for (int firing = 0; firing < 2000; ++firing) {
      const double start = ProcessMs();
      for (std::size_t append = 0; append < appends; ++append) {
        text += piece;
        layout.Extend(text, 25, true, false);
      }
      worst = std::max(worst, ProcessMs() - start);
    }
    benchmark::DoNotOptimize(layout.Newlines());
  }
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kGoalMs;
}
BENCHMARK(BM_TextLaidOutAtEachAppend)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The net's cost on statements: a stored script of 1,000 statements
// "this.SetPositionX(1);" run under the watched clock (ns_per_statement),
// and one step's check of the work and the time beside a check of the work
// alone (ns_per_check).
void BM_StatementsUnderTheNet(benchmark::State& state) {
  RunawayScene scene;
  Object& object = RunawayScene::Add(kClassObject, scene.AddWorld("Level"), "Busy");
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "this.SetPositionX(1); ";
  AddScript(object, "Go", text);
  object.RunScript("Go", nullptr);
  for (auto _ : state) object.RunScript("Go", nullptr);
  state.counters["ns_per_statement"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatementsUnderTheNet);

void CheckSteps(benchmark::State& state, bool withTime) {
  WatchThreadProcessorTime();
  ScriptWork work{std::numeric_limits<long long>::max(), std::numeric_limits<std::int64_t>::max(),
                  &ThreadProcessorClock()};
  long long left = std::numeric_limits<long long>::max();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      if (withTime) {
        benchmark::DoNotOptimize(work.TakeStep());
      } else {
        benchmark::DoNotOptimize(left != 0 && --left != 0);
      }
    }
  }
  state.counters["ns_per_check"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StepCheckOfWorkAndTime(benchmark::State& state) { CheckSteps(state, true); }
BENCHMARK(BM_StepCheckOfWorkAndTime);

void BM_StepCheckOfWorkAlone(benchmark::State& state) { CheckSteps(state, false); }
BENCHMARK(BM_StepCheckOfWorkAlone);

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
