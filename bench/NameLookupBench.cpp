// What finding a thing by its name costs scripts once there are many of the
// things, in the thread's processor time, under the bound a game runs with:
// - BM_ObjectsMadeAndSetUpByPath: a level script making 2,000 objects under
//   one parent, each made by CreateObject and set up by nine statements
//   naming it by path; made counts the objects the script got to make
//   before the count stopped it (2,000 when it ran to its end);
// - BM_GlobalAccessGiven: 100,000 objects given global access one after
//   the other, then one of them named as "global/<name>" 1,000 times;
// - BM_MissingScriptRun: RunScript of a name an object of 100,000 script
//   records lacks, and an event it has no script for, 1,000 times each;
// - BM_DataRunaway: a Data of 100,000 or 300,000 values whose script runs
//   itself twice, then deletes its first value, adds one and sets it by
//   name, until the count stops it; the goal (goal_ms) is 500 ms;
// - BM_DataBuiltByScript: one run adding 100,000 named values to a Data
//   (AddData, SetDataName and SetDataFloat each), its text compiled by a
//   run before; made counts the values the run got to add before the count
//   stopped it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>

#include "bench/QuietStandardError.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "core/world/World.h"

namespace tge {
namespace {

constexpr double kGoalMs = 500;

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// prefix and number, built without the temporary a '+' makes.
std::string Numbered(const char* prefix, int number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

void AddScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

// A World "Level" under a root, with the object services installed.
class NameScene {
 public:
  NameScene() {
    RegisterBaseCommands();
    RegisterWorldCommands();
    RegisterDataCommands();
    SetObjectHooks(&services_);
    root_ = std::make_unique<Object>();
    level_ = root_->AddChild(std::make_unique<World>());
    level_->SetName("Level");
    level_->SetActive(true);
  }
  ~NameScene() {
    root_.reset();
    SetObjectHooks(nullptr);
  }
  NameScene(const NameScene&) = delete;
  NameScene& operator=(const NameScene&) = delete;

  Object& Level() { return *level_; }
  ObjectServices& Services() { return services_; }
  Object& Add(Object& parent, int classId, const std::string& name) {
    return *CreateObject(classId, nullptr, parent, name.c_str());
  }

 private:
  ObjectServices services_;
  std::unique_ptr<Object> root_;
  Object* level_ = nullptr;
};

// Times one run of work, quietly, and publishes its milliseconds.
template <class Work>
double TimeOnce(const Work& work) {
  const QuietStandardError quiet;
  const double start = ThreadMs();
  work();
  return ThreadMs() - start;
}

void BM_ObjectsMadeAndSetUpByPath(benchmark::State& state) {
  constexpr int kObjects = 2000;
  std::string script;
  for (int i = 0; i < kObjects; ++i) {
    const std::string path = Numbered("/Level/Crowd/O", i);
    script += Numbered("/Level/Crowd.CreateObject(FX_CLSID_SA_BASE,O", i) + ");";
    for (const char* setUp : {".SetPositionX(1);", ".SetPositionY(2);", ".SetPositionZ(3);", ".SetScaleX(2);",
                              ".SetScaleY(2);", ".SetScaleZ(2);", ".SetActive(1);", ".SetRotationX(1);",
                              ".SetRotationY(1);"}) {
      script += path + setUp;
    }
  }
  double ms = 0;
  int made = 0;
  for (auto _ : state) {
    NameScene scene;
    Object& crowd = scene.Add(scene.Level(), kClassObject, "Crowd");
    AddScript(scene.Level(), "Go", script);
    ms = TimeOnce([&] { scene.Level().RunScript("Go", nullptr); });
    made = crowd.GetChildCount();
  }
  state.counters["ms"] = ms;
  state.counters["made"] = made;
}
BENCHMARK(BM_ObjectsMadeAndSetUpByPath)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GlobalAccessGiven(benchmark::State& state) {
  constexpr int kObjects = 100'000;
  double givenMs = 0;
  double foundNs = 0;
  for (auto _ : state) {
    NameScene scene;
    Object& crowd = scene.Add(scene.Level(), kClassObject, "Crowd");
    for (int i = 0; i < kObjects; ++i) scene.Add(crowd, kClassObject, Numbered("G", i));
    std::int32_t on = 1;
    givenMs = TimeOnce([&] {
      for (int i = 0; i < kObjects; ++i) crowd.GetChild(i)->ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
    });
    AddScript(scene.Level(), "Find", "global/G99999.SetPositionX(1);");
    foundNs = TimeOnce([&] {
      for (int i = 0; i < 1000; ++i) scene.Level().RunScript("Find", nullptr);
    }) * 1e3;
  }
  state.counters["given_ms"] = givenMs;
  state.counters["found_ns"] = foundNs;
}
BENCHMARK(BM_GlobalAccessGiven)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MissingScriptRun(benchmark::State& state) {
  constexpr int kRecords = 100'000;
  double byNameNs = 0;
  double byEventNs = 0;
  for (auto _ : state) {
    NameScene scene;
    Object& object = scene.Add(scene.Level(), kClassObject, "Scripted");
    for (int i = 0; i < kRecords; ++i) AddScript(object, Numbered("S", i), "");
    object.RunScript("Missing", nullptr);  // the first look-up builds the index
    byNameNs = TimeOnce([&] {
      for (int i = 0; i < 1000; ++i) object.RunScript("Missing", nullptr);
    }) * 1e3;
    byEventNs = TimeOnce([&] {
      for (int i = 0; i < 1000; ++i) object.FireEvent(kEventOnStartGame, nullptr);
    }) * 1e3;
  }
  state.counters["by_name_ns"] = byNameNs;
  state.counters["by_event_ns"] = byEventNs;
}
BENCHMARK(BM_MissingScriptRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DataRunaway(benchmark::State& state) {
  const auto values = static_cast<int>(state.range(0));
  double ms = 0;
  for (auto _ : state) {
    NameScene scene;
    Object& data = scene.Add(scene.Level(), kClassData, "Stats");
    for (int i = 0; i < values; ++i) {
      data.ExecuteCommand(Data::kAddData, nullptr);
      std::string name = Numbered("V", i);
      data.ExecuteCommand(Data::kSetDataName, &name);
    }
    AddScript(data, "Go",
              "this.RunScript(Go); this.RunScript(Go); this.SetDataList(0); this.DeleteData(); this.AddData(); "
              "this.SetDataFloat(Float, 1);");
    ms = TimeOnce([&] { data.RunScript("Go", nullptr); });
  }
  state.counters["ms"] = ms;
  state.counters["goal_ms"] = kGoalMs;
}
BENCHMARK(BM_DataRunaway)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DataBuiltByScript(benchmark::State& state) {
  constexpr int kValues = 100'000;
  std::string script;
  for (int i = 0; i < kValues; ++i) {
    const std::string name = Numbered("V", i);
    script += "/Level/Table.AddData(); /Level/Table.SetDataName(" + name + "); /Level/Table.SetDataFloat(" + name +
              ", 1);";
  }
  double ms = 0;
  std::size_t made = 0;
  for (auto _ : state) {
    NameScene scene;
    AddScript(scene.Level(), "Go", script);
    for (int run = 0; run < 2; ++run) {  // the first run compiles the text
      Object& table = scene.Add(scene.Level(), kClassData, "Table");
      ms = TimeOnce([&] { scene.Level().RunScript("Go", nullptr); });
      made = static_cast<Data&>(table).GetEntries().size();
      DestroyObjectTree(scene.Level().DetachChild(table));
    }
  }
  state.counters["ms"] = ms;
  state.counters["made"] = static_cast<double>(made);
}
BENCHMARK(BM_DataBuiltByScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
