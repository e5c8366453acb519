// What one firing of a runaway script costs the frame it runs in: each case
// is a script "Go" on object A that a hostile level might hold, fired once
// per iteration. The bound on work under one outermost script stops every
// one of them; the processor time of an iteration is the time a frame
// loses to it, and must stay within a tenth of a second.
//
// The tree "Tree" holds 100 objects of 100 children each (10,101 objects),
// so a command that walks it does ten thousand times a statement's work.
// Every iteration stores its scripts afresh (outside the timing), so what a
// first firing says about its statements is timed too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/QuietStandardError.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/object/ObjectRecords.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

class RunawayNode : public Object {};

Object* AddNode(Object& parent, const std::string& name) {
  auto node = std::make_unique<RunawayNode>();
  node->SetName(name);
  node->SetInheritOrientation(false);
  return parent.AddChild(std::move(node));
}

struct ScriptOn {
  const char* object;  // "A", "B" or "Tree"
  const char* name;
  std::string text;
};

void Store(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->clear();
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
  CompileStoredScript(object.GetScripts()->back());
}

void FireRunaway(benchmark::State& state, const std::vector<ScriptOn>& scripts) {
  FreeCommandRegistry();
  RegisterBaseCommands();
  auto root = std::make_unique<RunawayNode>();
  root->SetName("root");
  Object* tree = AddNode(*root, "Tree");
  for (int i = 0; i < 100; ++i) {
    Object* branch = AddNode(*tree, std::string("T").append(std::to_string(i)));
    for (int j = 0; j < 100; ++j) AddNode(*branch, std::string("L").append(std::to_string(j)));
  }
  Object* a = AddNode(*root, "A");
  AddNode(*root, "B");
  {
    const QuietStandardError quiet;
    for (auto _ : state) {
      state.PauseTiming();
      for (const ScriptOn& script : scripts) {
        Store(*root->FindChildByName(script.object), script.name, script.text);
      }
      state.ResumeTiming();
      a->RunScript("Go", nullptr);
    }
  }
  FreeCommandRegistry();
}

constexpr const char* kTwice = "this.RunScript(Go); this.RunScript(Go); ";

void BM_RunawayFindObject(benchmark::State& state) {
  FireRunaway(state, {{"A", "Go", std::string(kTwice) + "/Tree.FindObject(Nowhere);"}});
}
BENCHMARK(BM_RunawayFindObject)->Unit(benchmark::kMillisecond);

void BM_RunawayFindObjectCondition(benchmark::State& state) {
  FireRunaway(state, {{"A", "Go", std::string(kTwice) + "if ( /Tree.FindObject(Nowhere) ) { this.SetActive(1); }"}});
}
BENCHMARK(BM_RunawayFindObjectCondition)->Unit(benchmark::kMillisecond);

void BM_RunawaySendRecursiveCommand(benchmark::State& state) {
  FireRunaway(state, {{"A", "Go", std::string(kTwice) + "/Tree.SendRecursiveCommand(PauseGame);"}});
}
BENCHMARK(BM_RunawaySendRecursiveCommand)->Unit(benchmark::kMillisecond);

void BM_RunawayAcrossTwoObjects(benchmark::State& state) {
  const std::string calls = "RunScript(Go); /Tree.FindObject(Nowhere);";
  FireRunaway(state, {{"A", "Go", "/B." + calls + " /B." + calls}, {"B", "Go", "/A." + calls + " /A." + calls}});
}
BENCHMARK(BM_RunawayAcrossTwoObjects)->Unit(benchmark::kMillisecond);

// The tree's own OnStartGame starts the game on it twice more.
void BM_RunawayStartGame(benchmark::State& state) {
  FireRunaway(state, {{"A", "Go", "/Tree.StartGame();"}, {"Tree", "OnStartGame", "this.StartGame(); this.StartGame();"}});
}
BENCHMARK(BM_RunawayStartGame)->Unit(benchmark::kMillisecond);

// A megabyte of empty statements, stored once: the firing runs, the
// compiling is BM_CompileSemicolons's (ScriptBench).
void BM_RunawayEmptyStatements(benchmark::State& state) {
  FireRunaway(state, {{"A", "Go", std::string(1 << 20, ';')}});
}
BENCHMARK(BM_RunawayEmptyStatements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
