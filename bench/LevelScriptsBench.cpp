// What a level's worth of scripts costs when a button starts them: a
// button's OnInputUp script "/Crowd.StartGame();" over 100,000 objects with
// an OnStartGame script each, and "/Level.FileOpen(level.sac);" opening a
// level of 100,000 objects with an OnFileLoaded script each (the load, the
// World joined, the events). Every script adds one to a tally; the counter
// scripts_run says how many ran in one press, which must be every one.
// A second thread is alive throughout, as in a game (bench/SecondThread.h).
//
// BM_LevelOpenedAndStarted/objects/statements/distinct: a button's script
// "/Level.FileOpen(start.sac);/Level.StartGame();" opening a level of that
// many objects whose OnStartGame scripts set their position in that many
// statements, of one text in every object or (distinct 1) of a text of each
// object's own; statements 0 is the level with no scripts. The sizes run
// from 1,000 to 400,000 objects, so that a term growing faster than the
// level shows as a rising time an object. The counters: scripts_run (every
// object must start), and from a child process of its own, the heap the
// press left in use (heap_rise_mb, which memory freed before it cannot hide
// as the resident set's rise would) and the memory budget charged after
// it. Only the press is recorded by perf (bench/PerfWindow.h).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ForkedCase.h"
#include "bench/PerfWindow.h"
#include "bench/SecondThread.h"
#include "bench/QuietStandardError.h"
#include "core/MemoryBudget.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/world/File.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "engine/Engine.h"
#include "objects/ui/widgets/Button.h"
#include "core/script/Data.h"
#include "core/script/ProcessorClock.h"

namespace tge {
namespace {

constexpr int kObjects = 100'000;
constexpr const char* kCountMe = "/Tally.AddDataFloat(Float, 1);";

void AddScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

// An engine with its data in a folder of its own, a tally and a button; the
// thread's processor time is watched, as the game's shell watches it.
class LevelBench {
 public:
  LevelBench() {
    WatchThreadProcessorTime();
    std::string pattern = (std::filesystem::temp_directory_path() / "tge-level-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::filesystem::temp_directory_path().string();
    CreateEngine();
    engine_ = ::tge::GetEngine();
    engine_->SetDataPath(folder_ + "/");
    tally_ = CreateObject(kClassData, nullptr, *engine_, "Tally");
    tally_->ExecuteCommand(Data::kAddData, nullptr);
    button_ = CreateObject(kClassButton, nullptr, *engine_, "Go");
  }
  ~LevelBench() {
    ShutdownEngine();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LevelBench(const LevelBench&) = delete;
  LevelBench& operator=(const LevelBench&) = delete;

  Engine& GetEngine() { return *engine_; }
  // Objects named M0, M1 ... under parent, each running text on event
  // (counting itself once).
  static void AddCrowd(Object& parent, const std::string& event, int count = kObjects,
                       const std::string& text = kCountMe) {
    for (int i = 0; i < count; ++i) {
      std::string name(1, 'M');
      name += std::to_string(i);
      AddScript(*CreateObject(kClassObject, nullptr, parent, name.c_str()), event, text);
    }
  }
  void SetButtonScript(const std::string& text) { AddScript(*button_, "OnInputUp", text); }
  void Press() { button_->FireEvent(kEventOnInputUp, nullptr); }
  void SetTally(float value) { SendTally(Data::kSetDataFloat, value); }
  float GetTally() { return SendTally(Data::kGetDataFloat, 0); }
  // One press, timed, and the scripts it ran; the File it loaded is
  // unloaded outside the timing.
  float PressAndUnload(benchmark::State& state, Object& level) {
    SetTally(0);
    Press();
    const float ran = GetTally();
    state.PauseTiming();
    Unload(level);
    state.ResumeTiming();
    return ran;
  }
  void Unload(Object& level) {
    level.ExecuteCommand(File::kFileUnLoad, nullptr);
    engine_->GetServices().DeletePendingObjects();
  }

 private:
  float SendTally(std::uint32_t command, float value) {
    ArgumentBlock block;
    block.PushText128("Float").Push(value);
    tally_->ExecuteCommand(command, block.Data());
    return CommandArgs(block.Data()).Get<float>(128);
  }

  std::string folder_;
  Engine* engine_ = nullptr;
  Object* tally_ = nullptr;
  Object* button_ = nullptr;
};

void BM_StartGameFanOut(benchmark::State& state) {
  LevelBench bench;
  LevelBench::AddCrowd(*CreateObject(kClassObject, nullptr, bench.GetEngine(), "Crowd"), "OnStartGame");
  bench.SetButtonScript("/Crowd.StartGame();");
  bench.Press();  // each script is read into steps at its first run
  float ran = 0;
  for (auto _ : state) {
    bench.SetTally(0);
    bench.Press();
    ran = bench.GetTally();
  }
  state.counters["scripts_run"] = ran;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ran));
}
BENCHMARK(BM_StartGameFanOut)->Unit(benchmark::kMillisecond);

void BM_LevelOpenedFromAButton(benchmark::State& state) {
  LevelBench bench;
  Engine& engine = bench.GetEngine();
  Object* made = CreateObject(kClassObject, nullptr, engine, "Made");
  LevelBench::AddCrowd(*made, "OnFileLoaded");
  engine.GetServices().SaveObjectFile(*made, "level.sac");
  DestroyObjectTree(engine.DetachChild(*made));
  Object* level = CreateObject(kClassFile, nullptr, engine, "Level");
  bench.SetButtonScript("/Level.FileOpen(level.sac);");
  float ran = 0;
  for (auto _ : state) ran = bench.PressAndUnload(state, *level);
  state.counters["scripts_run"] = ran;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ran));
}
BENCHMARK(BM_LevelOpenedFromAButton)->Unit(benchmark::kMillisecond);

// A room of 5,000 objects whose OnFileLoaded counts 200 times: loaded by a
// button, every one must run (scripts_run 5,000) however much more than the
// bound on one firing's work the room's scripts take.
void BM_RoomOpenedFromAButton(benchmark::State& state) {
  constexpr int kRoom = 5000;
  constexpr int kCounts = 200;
  LevelBench bench;
  Engine& engine = bench.GetEngine();
  Object* made = CreateObject(kClassObject, nullptr, engine, "Made");
  std::string counts;
  for (int i = 0; i < kCounts; ++i) counts += kCountMe;
  LevelBench::AddCrowd(*made, "OnFileLoaded", kRoom, counts);
  engine.GetServices().SaveObjectFile(*made, "room.sac");
  DestroyObjectTree(engine.DetachChild(*made));
  Object* level = CreateObject(kClassFile, nullptr, engine, "Level");
  bench.SetButtonScript("/Level.FileOpen(room.sac);");
  float ran = 0;
  for (auto _ : state) ran = bench.PressAndUnload(state, *level) / kCounts;
  state.counters["scripts_run"] = ran;
}
BENCHMARK(BM_RoomOpenedFromAButton)->Unit(benchmark::kMillisecond);

// A runaway through loads: a button loads a room whose one object, once
// loaded, loads the room into two Files outside it, and so on. One press
// is one firing; its processor time is what the frame loses.
void BM_RunawayThroughLoads(benchmark::State& state) {
  LevelBench bench;
  Engine& engine = bench.GetEngine();
  Object* made = CreateObject(kClassObject, nullptr, engine, "Made");
  AddScript(*CreateObject(kClassObject, nullptr, *made, "Loop"), "OnFileLoaded",
            std::string(kCountMe) + "/Inner.FileOpen(loop.sac); /Outer.FileOpen(loop.sac);");
  engine.GetServices().SaveObjectFile(*made, "loop.sac");
  DestroyObjectTree(engine.DetachChild(*made));
  for (const char* name : {"Level", "Inner", "Outer"}) CreateObject(kClassFile, nullptr, engine, name);
  bench.SetButtonScript("/Level.FileOpen(loop.sac);");
  float ran = 0;
  {
    const QuietStandardError quiet;
    for (auto _ : state) {
      bench.SetTally(0);
      bench.Press();
      ran = bench.GetTally();
    }
  }
  state.counters["scripts_run"] = ran;
}
BENCHMARK(BM_RunawayThroughLoads)->Unit(benchmark::kMillisecond);

// The start script of object index: statements settings of its x position,
// to 1 or (distinct) to a number of its own.
std::string StartText(int statements, int index, bool distinct) {
  const std::string statement = "this.SetPositionX(" + std::to_string(distinct ? index + 1 : 1) + ");";
  std::string text;
  for (int i = 0; i < statements; ++i) text += statement;
  return text;
}

// Saves the level as start.sac; the objects have a transform of their own.
void SaveStartLevel(Engine& engine, int objects, int statements, bool distinct) {
  Object* made = CreateObject(kClassObject, nullptr, engine, "Made");
  for (int i = 0; i < objects; ++i) {
    const std::string name = "M" + std::to_string(i);
    Object* object = CreateObject(kClassObject, nullptr, *made, name.c_str());
    object->SetInheritOrientation(false);
    if (statements > 0) AddScript(*object, "OnStartGame", StartText(statements, i, distinct));
  }
  engine.GetServices().SaveObjectFile(*made, "start.sac");
  DestroyObjectTree(engine.DetachChild(*made));
}

// The objects of root's subtree whose x position was set.
int CountStarted(const Object& root) {
  int started = root.GetPosition().x != 0 ? 1 : 0;
  for (int i = 0; i < root.GetChildCount(); ++i) started += CountStarted(*root.GetChild(i));
  return started;
}

double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

struct StartMemory {
  double heapRiseMb = 0;
  double budgetMb = 0;
};

void BM_LevelOpenedAndStarted(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int statements = static_cast<int>(state.range(1));
  const bool distinct = state.range(2) != 0;
  const auto prepare = [&](LevelBench& bench) -> Object& {
    SaveStartLevel(bench.GetEngine(), objects, statements, distinct);
    bench.SetButtonScript("/Level.FileOpen(start.sac);/Level.StartGame();");
    return *CreateObject(kClassFile, nullptr, bench.GetEngine(), "Level");
  };
  const StartMemory memory = RunForked<StartMemory>([&](StartMemory& report) {
    LevelBench bench;
    prepare(bench);
    const double before = HeapInUseMb();
    bench.Press();
    report.heapRiseMb = HeapInUseMb() - before;
    report.budgetMb = static_cast<double>(GetMemoryBudget().Used()) / (1 << 20);
  });
  LevelBench bench;
  Object& level = prepare(bench);
  int started = 0;
  for (auto _ : state) {
    {
      const PerfWindow profiled;
      bench.Press();
    }
    state.PauseTiming();
    started = statements > 0 ? CountStarted(level) : objects;
    bench.Unload(level);
    state.ResumeTiming();
  }
  state.counters["scripts_run"] = started;
  state.counters["heap_rise_mb"] = memory.heapRiseMb;
  state.counters["budget_used_mb"] = memory.budgetMb;
}
BENCHMARK(BM_LevelOpenedAndStarted)
    ->ArgsProduct({{100'000}, {1, 5}, {0, 1}})
    ->ArgsProduct({{1'000, 10'000, 50'000, 100'000, 200'000, 400'000}, {0, 20}, {0}})
    ->ArgsProduct({{1'000, 10'000, 50'000, 100'000, 200'000, 400'000}, {20}, {1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
