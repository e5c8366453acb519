// What hostile scripts cost the frame they run in, each case one a level
// might hold: the count of work must end each firing within half a second
// of the thread's processor time and say so, with the time watch off (it is
// the last resort, seconds away). worst_ms is the dearest firing or frame
// of the case in the thread's processor time, the goal the counter goal_ms;
// said is 1 when the stop was said (once a run: a line said before is not
// said again).
//
// Firings (one outermost script each, then the frame after it, which hands
// back what the firing left), each by a script that runs itself twice:
// - a lerp run again, each cancelling the last ("this.LerpToPosition(1,2,3,5);"),
//   alone and with a TimerCommand posted at every step;
// - a Data given an entry and asked for a name it lacks at every step;
// - a Data of 200,000 values copied at every step;
// - a File opening a level of 100 objects at every step;
// - a File holding 10,000 objects opening a missing file at every step;
// - a recording of a megabyte played at every step;
// - a File whose level loads itself again into two Files, once.
// Frames (40, the World ticks of each as the engine runs them):
// - an OnStartGame posting StartGame twice for the next frame, raised once
//   as an event;
// - two Worlds whose objects post StartGame twice to each other.
// And the layout of a Text with word wrap grown by appends of 900
// characters, 20 a firing, 2,000 firings: worst_ms is the dearest firing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/FiringFigures.h"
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
#include "core/world/File.h"
#include "core/world/World.h"
#include "engine/Engine.h"
#include "objects/ui/widgets/TextFormat.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceType.h"
#include "tests/support/UsesResources.h"

namespace tge {
namespace {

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
    RegisterBaseCommands();
    RegisterWorldCommands();
    RegisterDataCommands();
    RegisterFileCommands();
    char folder[] = "/tmp/runaway-XXXXXX";
    if (::mkdtemp(folder) != nullptr) folder_ = folder;
    services_.SetDataPath(folder_ + "/");
    SetObjectHooks(&services_);
    World::SetClock(&ReadClock);
    root_ = std::make_unique<Object>();
  }
  ~RunawayScene() {
    root_.reset();
    World::SetClock(nullptr);
    SetObjectHooks(nullptr);
    if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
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
  // Saves parent's subtree as a level file in the scene's data folder.
  void Save(Object& parent, const std::string& name) { services_.SaveObjectFile(parent, name); }
  const std::string& Folder() const { return folder_; }
  // A frame's script work: every World's tick.
  static void Frame() {
    Now() += 1.0 / 60.0;
    const std::vector<World*> worlds = World::GetWorldList();
    for (World* world : worlds) world->WorldTick();
  }

 private:
  ObjectServices services_;
  std::string folder_;
  std::unique_ptr<Object> root_;
};

// A stop the count said: a script's, a walk's or a World's.
bool SaidAStop(const std::string& said) {
  return said.find(" stopped ") != std::string::npos || said.find(" dropped") != std::string::npos ||
         said.find("refused") != std::string::npos;
}

// Times each firing and the frame after it, and reads whether the firing
// said its stop; tidy (untimed) puts the scene back after each.
void TimeFirings(benchmark::State& state, const std::function<void()>& fire,
                 const std::function<void()>& tidy = [] {}) {
  double worst[2] = {};
  bool said = false;
  for (auto _ : state) {
    int index = 0;
    const QuietStandardError quiet;
    for (const auto& step : {fire, std::function<void()>(&RunawayScene::Frame)}) {
      const double start = ThreadMs();
      step();
      worst[index] = std::max(worst[index], ThreadMs() - start);
      ++index;
    }
    said = said || SaidAStop(quiet.Said());
    state.PauseTiming();
    tidy();
    state.ResumeTiming();
  }
  PublishFirings(state, worst[0], worst[1], said);
}

void TimeFrames(benchmark::State& state, const std::function<void()>& start) {
  double worst = 0;
  bool said = false;
  for (auto _ : state) {
    const QuietStandardError quiet;
    start();
    for (int frame = 0; frame < 40; ++frame) {
      const double begin = ThreadMs();
      RunawayScene::Frame();
      worst = std::max(worst, ThreadMs() - begin);
    }
    said = said || SaidAStop(quiet.Said());
  }
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kFiringGoalMs;
  state.counters["said"] = said ? 1 : 0;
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

// Runs "Go" on a mover under the World "Level", a runaway running itself
// twice with the statement given at every step.
void FireTwice(benchmark::State& state, World& level, const std::string& statement,
               const std::function<void()>& tidy = [] {}) {
  Object& mover = RunawayScene::Add(kClassObject, level, "Mover");
  AddScript(mover, "Go", "this.RunScript(Go); this.RunScript(Go); " + statement);
  TimeFirings(state, [&] { mover.RunScript("Go", nullptr); }, tidy);
}

void BM_DataOfManyValuesCopiedAtEveryStep(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  Object& big = RunawayScene::Add(kClassData, level, "Big");
  for (int i = 0; i < 200'000; ++i) big.ExecuteCommand(Data::kAddData, nullptr);
  Object& bin = RunawayScene::Add(kClassObject, level, "Bin");
  FireTwice(state, level, "/Level/Big.Copy(/Level/Bin);", [&] {
    while (bin.GetChildCount() > 0) DestroyObjectTree(bin.DetachChild(*bin.GetChild(0)));
  });
}
BENCHMARK(BM_DataOfManyValuesCopiedAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelOpenedAtEveryStep(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  Object& made = RunawayScene::Add(kClassObject, level, "Made");
  for (int i = 0; i < 100; ++i) RunawayScene::Add(kClassObject, made, ("M" + std::to_string(i)).c_str());
  scene.Save(made, "small.sac");
  RunawayScene::Add(kClassFile, level, "Room");
  FireTwice(state, level, "/Level/Room.FileOpen(small.sac);");
}
BENCHMARK(BM_LevelOpenedAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A File holding 10,000 objects of its own is asked at every step to open a
// file that is not there: the load reads nothing, and what it added to the
// File's tree is counted at each.
void BM_FileBesideTenThousandObjectsOpenedAtEveryStep(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  Object& room = RunawayScene::Add(kClassFile, level, "Room");
  for (int i = 0; i < 10'000; ++i) RunawayScene::Add(kClassObject, room, ("M" + std::to_string(i)).c_str());
  FireTwice(state, level, "/Level/Room.FileOpen(missing.sac);");
}
BENCHMARK(BM_FileBesideTenThousandObjectsOpenedAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A megabyte of keys in the recording file's layout.
void WriteRecording(const std::string& path) {
  constexpr std::int32_t kKeys = (1 << 20) / 44;
  std::ofstream out(path, std::ios::binary);
  const std::int32_t header[4] = {0, 0, 0, kKeys};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  const float key[11] = {0, 1, 2, 3, 1, 1, 1, 0, 0, 0, 1};
  for (std::int32_t i = 0; i < kKeys; ++i) out.write(reinterpret_cast<const char*>(key), sizeof key);
}

void BM_RecordingReadAtEveryStep(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  WriteRecording(scene.Folder() + "/big.oan");
  FireTwice(state, level, "this.PlayObjectRecording(big);");
}
BENCHMARK(BM_RecordingReadAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A recording of a megabyte saved at every step, written whole each time.
void BM_RecordingSavedAtEveryStep(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  WriteRecording(scene.Folder() + "/big.oan");
  Object& mover = RunawayScene::Add(kClassObject, level, "Mover");
  RunScriptText(mover, "this.PlayObjectRecording(big); this.StopObjectRecording();", nullptr);
  AddScript(mover, "Go", "this.RunScript(Go); this.RunScript(Go); this.SaveObjectRecording(big);");
  TimeFirings(state, [&] { mover.RunScript("Go", nullptr); });
}
BENCHMARK(BM_RecordingSavedAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// Beside a tree of 10,000 objects under the World, a File "Room" holding a
// small level of ten objects, a "Thing" and a "Bin"; the statement runs at
// every step.
void BesideALargeTree(benchmark::State& state, const std::string& statement) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  Object& tree = RunawayScene::Add(kClassObject, level, "Tree");
  for (int i = 0; i < 100; ++i) {
    Object& branch = RunawayScene::Add(kClassObject, tree, ("B" + std::to_string(i)).c_str());
    for (int j = 0; j < 99; ++j) RunawayScene::Add(kClassObject, branch, ("L" + std::to_string(j)).c_str());
  }
  Object& made = RunawayScene::Add(kClassObject, level, "Made");
  for (int i = 0; i < 10; ++i) RunawayScene::Add(kClassObject, made, ("M" + std::to_string(i)).c_str());
  scene.Save(made, "small.sac");
  DestroyObjectTree(level.DetachChild(made));
  RunScriptText(RunawayScene::Add(kClassFile, level, "Room"), "this.FileOpen(small.sac);", nullptr);
  RunawayScene::Add(kClassObject, level, "Thing");
  RunawayScene::Add(kClassObject, level, "Bin");
  FireTwice(state, level, statement);
}

void BM_FileOpenedBesideALargeTree(benchmark::State& state) {
  BesideALargeTree(state, "/Level/Room.FileOpen(small.sac);");
}
BENCHMARK(BM_FileOpenedBesideALargeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FileSavedAsBesideALargeTree(benchmark::State& state) {
  BesideALargeTree(state, "/Level/Room.FileSaveAs(again.sac);");
}
BENCHMARK(BM_FileSavedAsBesideALargeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopiedAndDeletedBesideALargeTree(benchmark::State& state) {
  BesideALargeTree(state, "/Level/Thing.Copy(/Level/Bin); /Level/Bin/Thing.Delete();");
}
BENCHMARK(BM_CopiedAndDeletedBesideALargeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreatedAndDeletedBesideALargeTree(benchmark::State& state) {
  BesideALargeTree(state, "/Level/Bin.CreateObject(FX_CLSID_SA_BASE,Made); /Level/Bin/Made.Delete();");
}
BENCHMARK(BM_CreatedAndDeletedBesideALargeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

// A small world under the engine, 20 objects each using a file of 16 KB of
// its own; a script of the engine unloads its resources and loads them again
// at every step.
void BM_ResourcesUnloadedAndLoadedAtEveryStep(benchmark::State& state) {
  char folder[] = "/tmp/runaway-resources-XXXXXX";
  if (::mkdtemp(folder) == nullptr || !CreateEngineServices() || !CreateEngine()) return;
  std::system(("mkdir -p '" + std::string(folder) + "/Data'").c_str());
  Engine& engine = *GetEngine();
  ResourceDatabase& database = GetEngineServices()->GetResources();
  database.SetDataFolder(std::string(folder) + "/");
  engine.SetDataPath(std::string(folder) + "/");
  Object& world = *engine.AddChild(std::make_unique<World>());
  world.SetName("Small");
  for (int i = 0; i < 20; ++i) {
    const std::string name = "file" + std::to_string(i) + ".bin";
    std::ofstream(std::string(folder) + "/Data/" + name, std::ios::binary) << std::string(16384, 'x');
    std::unique_ptr<Resource> resource = database.CreateResource(kRawFileResource);
    resource->SetName(name);
    resource->SetFileName(name);
    auto user = std::make_unique<testing::UsesResources>();
    user->resources.push_back(database.GetResourceBySlot(database.RegisterResource(std::move(resource))));
    world.AddChild(std::move(user));
  }
  AddScript(engine, "Go", "this.RunScript(Go); this.RunScript(Go); this.UnloadResources(/Small); this.LoadResources(/Small);");
  TimeFirings(state, [&engine] { engine.RunScript("Go", nullptr); });
  ShutdownEngine();
  DestroyEngineServices();
  std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}
BENCHMARK(BM_ResourcesUnloadedAndLoadedAtEveryStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// The level's one object loads the level again into two Files outside it.
void BM_LevelThatLoadsItself(benchmark::State& state) {
  RunawayScene scene;
  World& level = scene.AddWorld("Level");
  Object& made = RunawayScene::Add(kClassObject, level, "Made");
  AddScript(RunawayScene::Add(kClassObject, made, "Loop"), "OnFileLoaded",
            "/Level/Inner.FileOpen(loop.sac); /Level/Outer.FileOpen(loop.sac);");
  scene.Save(made, "loop.sac");
  DestroyObjectTree(level.DetachChild(made));
  for (const char* name : {"Start", "Inner", "Outer"}) RunawayScene::Add(kClassFile, level, name);
  Object& starter = RunawayScene::Add(kClassObject, level, "Starter");
  AddScript(starter, "Go", "/Level/Start.FileOpen(loop.sac);");
  TimeFirings(state, [&] { starter.RunScript("Go", nullptr); });
}
BENCHMARK(BM_LevelThatLoadsItself)->Unit(benchmark::kMillisecond)->Iterations(3);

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
      const double start = ThreadMs();
      for (std::size_t append = 0; append < appends; ++append) {
        text += piece;
        layout.Extend(text, 25, true, false);
      }
      worst = std::max(worst, ThreadMs() - start);
    }
    benchmark::DoNotOptimize(layout.Newlines());
  }
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kFiringGoalMs;
}
BENCHMARK(BM_TextLaidOutAtEachAppend)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The watch's cost on statements: a stored script of 1,000 statements
// "this.SetPositionX(1);" run under the watched clock (ns_per_statement),
// and one step's check of the work and the time beside a check of the work
// alone (ns_per_check).
void BM_StatementsUnderTheWatch(benchmark::State& state) {
  RunawayScene scene;
  WatchThreadProcessorTime();
  Object& object = RunawayScene::Add(kClassObject, scene.AddWorld("Level"), "Busy");
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "this.SetPositionX(1); ";
  AddScript(object, "Go", text);
  object.RunScript("Go", nullptr);
  for (auto _ : state) object.RunScript("Go", nullptr);
  state.counters["ns_per_statement"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatementsUnderTheWatch);

// What the watch costs an outermost run that is short, as most of a game's
// are: an event whose script is the one statement "this.SetPositionX(1);",
// raised under the watched clock.
void BM_ShortEventUnderTheWatch(benchmark::State& state) {
  RunawayScene scene;
  WatchThreadProcessorTime();
  Object& object = RunawayScene::Add(kClassObject, scene.AddWorld("Level"), "Busy");
  AddScript(object, "OnStartGame", "this.SetPositionX(1);");
  for (auto _ : state) object.FireEvent(kEventOnStartGame, nullptr);
}
BENCHMARK(BM_ShortEventUnderTheWatch);

void CheckSteps(benchmark::State& state, bool withTime) {
  WatchThreadProcessorTime();
  ScriptWork work{std::numeric_limits<long long>::max()};
  StartThreadWatch(kUnwatchedTime / 2, work.alarm);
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
  StopThreadWatch(work.alarm);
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
