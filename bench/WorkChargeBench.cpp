// What a unit of the work count stands for, family by family: each case
// runs the costliest form of a family's command under one outermost count
// (the bound raised out of the way) and gives ns_per_unit, the thread's
// processor time of the command over the units it was charged. The charges
// (core/script/ScriptInterpreter.h, docs/SCRIPTS.md) are set so that no
// family's unit costs far more than a statement's: what a runaway may do
// before the count stops it is then a fixed time, whatever it does.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/QuietStandardError.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "core/object/ObjectRecording.h"
#include "core/object/ObjectRecords.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "core/world/File.h"
#include "core/world/World.h"
#include "objects/ui/widgets/TextFormat.h"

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

// A World "Level" under a root, with the object services and a data folder
// of its own, the bound raised out of the way.
class ChargeScene {
 public:
  ChargeScene() : bound_(SetScriptWorkBound(kMaxScriptWork * 1'000'000)) {
    RegisterBaseCommands();
    RegisterWorldCommands();
    RegisterDataCommands();
    RegisterFileCommands();
    char folder[] = "/tmp/charge-XXXXXX";
    if (::mkdtemp(folder) != nullptr) folder_ = folder;
    services_.SetDataPath(folder_ + "/");
    SetObjectHooks(&services_);
    root_ = std::make_unique<Object>();
    level_ = root_->AddChild(std::make_unique<World>());
    level_->SetName("Level");
    level_->SetActive(true);
  }
  ~ChargeScene() {
    root_.reset();
    SetObjectHooks(nullptr);
    SetScriptWorkBound(bound_);
    if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  ChargeScene(const ChargeScene&) = delete;
  ChargeScene& operator=(const ChargeScene&) = delete;

  Object& Level() { return *level_; }
  const std::string& Folder() const { return folder_; }
  ObjectServices& Services() { return services_; }
  static Object& Add(Object& parent, int classId, const std::string& name) {
    return *CreateObject(classId, nullptr, parent, name.c_str());
  }
  // Empties parent at once, as a deletion from code does.
  void Empty(Object& parent) {
    while (parent.GetChildCount() > 0) services_.DeleteObject(*parent.GetChild(0), false);
  }

 private:
  long long bound_;
  ObjectServices services_;
  std::string folder_;
  std::unique_ptr<Object> root_;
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

// Runs "Go" on the level: count statements of text.
void Statements(benchmark::State& state, const std::string& text, int count,
                const std::function<void(ChargeScene&)>& set = [](ChargeScene&) {},
                const std::function<void(ChargeScene&)>& ready = [](ChargeScene&) {}) {
  ChargeScene scene;
  set(scene);
  std::string script;
  for (int i = 0; i < count; ++i) script += text;
  AddScript(scene.Level(), "Go", script);
  Charge(state, [&] { scene.Level().RunScript("Go", nullptr); }, [&] { ready(scene); });
}

void BM_Statements(benchmark::State& state) { Statements(state, "this.SetPositionX(1); ", 1000); }
BENCHMARK(BM_Statements);

// A tree of 10,000 objects, each given StartGame as the walk passes.
void BM_ObjectsWalked(benchmark::State& state) {
  Statements(state, "/Level/Tree.StartGame();", 1, [](ChargeScene& scene) {
    Object& tree = ChargeScene::Add(scene.Level(), kClassObject, "Tree");
    for (int i = 0; i < 100; ++i) {
      Object& branch = ChargeScene::Add(tree, kClassObject, "B" + std::to_string(i));
      for (int j = 0; j < 99; ++j) ChargeScene::Add(branch, kClassObject, "L" + std::to_string(j));
    }
  });
}
BENCHMARK(BM_ObjectsWalked)->Unit(benchmark::kMillisecond);

// A group of 1,000 objects copied by a script, and deleted by code.
void Group(ChargeScene& scene) {
  Object& group = ChargeScene::Add(scene.Level(), kClassObject, "Group");
  for (int i = 0; i < 1000; ++i) ChargeScene::Add(group, kClassObject, "G" + std::to_string(i));
  ChargeScene::Add(scene.Level(), kClassObject, "Bin");
}

void BM_ObjectsCopied(benchmark::State& state) {
  Statements(state, "/Level/Group.Copy(/Level/Bin);", 1, Group,
             [](ChargeScene& scene) { scene.Empty(*scene.Level().FindChildByName("Bin")); });
}
BENCHMARK(BM_ObjectsCopied)->Unit(benchmark::kMillisecond);

void BM_ObjectsDeleted(benchmark::State& state) {
  ChargeScene scene;
  Group(scene);
  Object& group = *scene.Level().FindChildByName("Group");
  Object& bin = *scene.Level().FindChildByName("Bin");
  Charge(state, [&] { scene.Empty(bin); }, [&] { scene.Services().CloneObject(group, bin, false, false, false); });
}
BENCHMARK(BM_ObjectsDeleted)->Unit(benchmark::kMillisecond);

// A Data of 200,000 values copied: the bytes of its values, into memory the
// process has not touched yet (the copies are kept), the dearest case.
void BM_StorageCopied(benchmark::State& state) {
  Statements(state, "/Level/Big.Copy(/Level/Bin);", 1, [](ChargeScene& scene) {
    Object& big = ChargeScene::Add(scene.Level(), kClassData, "Big");
    for (int i = 0; i < 200'000; ++i) big.ExecuteCommand(Data::kAddData, nullptr);
    ChargeScene::Add(scene.Level(), kClassObject, "Bin");
  });
}
BENCHMARK(BM_StorageCopied)->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000 values added to a Data, and its storage grown.
void BM_StorageGrown(benchmark::State& state) {
  Statements(
      state, "/Level/Table.AddData();", 1000,
      [](ChargeScene& scene) { ChargeScene::Add(scene.Level(), kClassData, "Table"); },
      [](ChargeScene& scene) {
        scene.Empty(scene.Level());
        ChargeScene::Add(scene.Level(), kClassData, "Table");
      });
}
BENCHMARK(BM_StorageGrown);

// 100 values deleted from the front of a Data of 200,000: the values after
// each moved along, and the entries of their name in the index.
void BM_ElementsShifted(benchmark::State& state) {
  Statements(state, "/Level/Table.DeleteData();", 100, [](ChargeScene& scene) {
    Object& table = ChargeScene::Add(scene.Level(), kClassData, "Table");
    for (int i = 0; i < 200'000; ++i) table.ExecuteCommand(Data::kAddData, nullptr);
    std::int32_t first = 0;
    table.ExecuteCommand(Data::kSetDataList, &first);
  });
}
BENCHMARK(BM_ElementsShifted)->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000 lerps, each cancelling the last: calls posted.
void BM_CallsPosted(benchmark::State& state) { Statements(state, "this.LerpToPosition(1,2,3,5); ", 1000); }
BENCHMARK(BM_CallsPosted);

// A level of 1,000 objects, each with a script of its own, loaded in a File
// "Room": written by the File's save, and read again in its place (objects
// made, bytes read, texts compiled, the scripts run) by its open.
void Level(benchmark::State& state, const char* statement) {
  Statements(state, statement, 1, [](ChargeScene& scene) {
    Object& made = ChargeScene::Add(scene.Level(), kClassObject, "Made");
    for (int i = 0; i < 1000; ++i) {
      AddScript(ChargeScene::Add(made, kClassObject, "R" + std::to_string(i)), "OnFileLoaded",
                "this.SetPositionX(1); this.SetPositionY(2); this.SetPositionZ(3);");
    }
    scene.Services().SaveObjectFile(made, "room.sac");
    scene.Services().DeleteObject(made, false);
    RunScriptText(ChargeScene::Add(scene.Level(), kClassFile, "Room"), "this.FileOpen(room.sac);", nullptr);
  });
}

void BM_LevelRead(benchmark::State& state) { Level(state, "/Level/Room.FileOpen(room.sac);"); }
BENCHMARK(BM_LevelRead)->Unit(benchmark::kMillisecond);

void BM_LevelWritten(benchmark::State& state) { Level(state, "/Level/Room.FileSaveAs(again.sac);"); }
BENCHMARK(BM_LevelWritten)->Unit(benchmark::kMillisecond);

// A file of 100 bytes opened and read whole through a stream, 1,000 times:
// the file layer's open and its bytes.
void BM_SmallFileOpened(benchmark::State& state) {
  ChargeScene scene;
  const std::string path = scene.Folder() + "/small.bin";
  std::system(("head -c 100 /dev/zero > '" + path + "'").c_str());
  Charge(state, [&path] {
    for (int i = 0; i < 1000; ++i) {
      SerializeStream stream;
      benchmark::DoNotOptimize(stream.OpenAndLoad(path));
    }
  });
}
BENCHMARK(BM_SmallFileOpened)->Unit(benchmark::kMillisecond);

// A folder of 1,000 files listed to find a name written in another letter
// case, the last of its entries, 100 times.
void BM_FolderListed(benchmark::State& state) {
  ChargeScene scene;
  std::system(("cd '" + scene.Folder() + "' && for i in $(seq 1000); do : > f$i.bin; done").c_str());
  std::string last;
  for (const auto& entry : std::filesystem::directory_iterator(scene.Folder())) last = entry.path().filename().string();
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::string name = scene.Folder() + "/" + last;
  Charge(state, [&name] {
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(ResolveDiskPath(name, false));
  });
}
BENCHMARK(BM_FolderListed)->Unit(benchmark::kMillisecond);

// A recording of 1,000 keys (44 KB) or 24,000 (1 MB) read by its play,
// and saved (a safe write: its temporary file, the bytes, the sync and the
// rename), 20 times.
void Recording(benchmark::State& state, const char* statement) {
  const auto keys = static_cast<std::size_t>(state.range(0));
  Statements(state, statement, 20, [keys](ChargeScene& scene) {
    Object& mover = ChargeScene::Add(scene.Level(), kClassObject, "Mover");
    RunScriptText(mover, "this.StartObjectRecording(walk); this.StopObjectRecording();", nullptr);
    mover.GetRecording()->keys.resize(keys);
    RunScriptText(mover, "this.SaveObjectRecording(walk);", nullptr);
  });
}

void BM_RecordingRead(benchmark::State& state) {
  Recording(state, "/Level/Mover.PlayObjectRecording(walk); /Level/Mover.StopObjectRecording();");
}
BENCHMARK(BM_RecordingRead)->Arg(1000)->Arg(24000)->Unit(benchmark::kMillisecond);

void BM_RecordingSaved(benchmark::State& state) { Recording(state, "/Level/Mover.SaveObjectRecording(walk);"); }
BENCHMARK(BM_RecordingSaved)->Arg(1000)->Arg(24000)->Unit(benchmark::kMillisecond);

// What Text does at each append with word wrap on, per unit it charges: 900
// characters laid out, 1,000 times.
void BM_TextLaidOut(benchmark::State& state) {
  std::string words;
  while (words.size() < 900) words += "word ";
  words.resize(900);
  std::int64_t ns = 0;
  for (auto _ : state) {
    std::string text;
    text.reserve(1000 * words.size());
    TextLayout layout;
    const std::int64_t start = ThreadNs();
    for (int i = 0; i < 1000; ++i) {
      text += words;
      layout.Extend(text, 25, true, false);
    }
    ns += ThreadNs() - start;
    benchmark::DoNotOptimize(layout.Newlines());
  }
  const double units = 1000.0 * static_cast<double>(words.size() / kBytesLaidOutPerWorkUnit);
  state.counters["ns_per_unit"] = static_cast<double>(ns) / static_cast<double>(state.iterations()) / units;
}
BENCHMARK(BM_TextLaidOut)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
