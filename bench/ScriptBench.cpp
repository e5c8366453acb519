// What a script statement costs: "this.SetPosition(1, 2, 3);" and the same
// command through a three-level path, on a tree of 1,000 objects (the last
// child at every level, the longest walk). A stored script runs its compiled
// steps: its path resolves and its command is sent at every run, with the
// arguments packed once. A text run reads the text every time. The counter
// allocs_per_statement counts calls of the global operator new during the
// timed loop; a warm stored run must show 0. A second thread is alive
// throughout, as in a game (bench/SecondThread.h).
//
// A setter whose reference line gives a range is checked at every send: on
// a Timer, SetTimerLength ("0 and up") and SetTimerKeyTime ("0 to
// TimerLength", a bound read from the object) against SetPositionX, which
// has no range, with values inside.
//
// Compiling grows with the text alone: an "if" with a chain of "else if"
// parts, a list of statements and a text of ';' alone, each at two lengths.
//
// A runaway script, "Go", runs itself twice and then some plain statements:
// one firing is what the bound on work under one outermost script leaves
// of it, its processor time the time a frame loses to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/AllocationCount.h"
#include "bench/BenchTree.h"
#include "bench/QuietStandardError.h"
#include "bench/SecondThread.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/script/CompiledScript.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"


namespace tge {
namespace {

constexpr int kBenchEvent = 1;

// Runs text on the tree's deepest object, or on a Timer child of it.
void RunStatements(benchmark::State& state, const char* text, bool stored, bool onTimer = false) {
  FreeCommandRegistry();
  RegisterBaseCommands();
  RegisterTimerCommands();
  Object* deepest = nullptr;
  auto root = BuildBenchTree(deepest);
  Object& context = onTimer ? *deepest->AddChild(std::make_unique<Timer>()) : *deepest;
  context.SetUseScript(true);
  context.GetScripts()->push_back({"Bench", text, kBenchEvent});
  const auto run = [&] { stored ? context.FireEvent(kBenchEvent, nullptr) : RunScriptText(context, text, nullptr); };
  run();  // warm
  const long before = AllocationCount();
  for (auto _ : state) run();
  const long allocations = AllocationCount() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_statement"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  benchmark::DoNotOptimize(context.GetPosition());
  FreeCommandRegistry();
}

constexpr const char* kOnThis = "this.SetPosition(1, 2, 3);";
constexpr const char* kThreeLevels = "/A8/B9/C9.SetPosition(1, 2, 3);";

void BM_StatementOnThis(benchmark::State& state) { RunStatements(state, kOnThis, true); }
BENCHMARK(BM_StatementOnThis);

void BM_StatementThreeLevelPath(benchmark::State& state) { RunStatements(state, kThreeLevels, true); }
BENCHMARK(BM_StatementThreeLevelPath);

void BM_TextStatementOnThis(benchmark::State& state) { RunStatements(state, kOnThis, false); }
BENCHMARK(BM_TextStatementOnThis);

void BM_TextStatementThreeLevelPath(benchmark::State& state) { RunStatements(state, kThreeLevels, false); }
BENCHMARK(BM_TextStatementThreeLevelPath);

void BM_StatementPlainSetter(benchmark::State& state) { RunStatements(state, "this.SetPositionX(1);", true, true); }
BENCHMARK(BM_StatementPlainSetter);

void BM_StatementRangedSetter(benchmark::State& state) { RunStatements(state, "this.SetTimerLength(5);", true, true); }
BENCHMARK(BM_StatementRangedSetter);

void BM_StatementNamedRangeSetter(benchmark::State& state) {
  RunStatements(state, "this.SetTimerKeyTime(0);", true, true);
}
BENCHMARK(BM_StatementNamedRangeSetter);

void Compile(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    const CompiledScript compiled(text);
    benchmark::DoNotOptimize(&compiled);
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The argument is the number of "else if" parts.
void BM_CompileElseIfChain(benchmark::State& state) {
  const std::string part = "if ( this.GetActive() ) { this.SetPosition(1, 2, 3); }";
  std::string text = part;
  for (std::int64_t i = 0; i < state.range(0); ++i) text += " else " + part;
  Compile(state, text);
}
BENCHMARK(BM_CompileElseIfChain)->Arg(8'000)->Arg(16'000)->Unit(benchmark::kMillisecond);

// The argument is the number of statements.
void BM_CompileStatementList(benchmark::State& state) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "this.SetPosition(1, 2, 3); ";
  Compile(state, text);
}
BENCHMARK(BM_CompileStatementList)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// The argument is the text's length.
void BM_CompileSemicolons(benchmark::State& state) { Compile(state, std::string(state.range(0), ';')); }
BENCHMARK(BM_CompileSemicolons)->Arg(1 << 19)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The argument is the number of plain statements after the two self-calls.
void BM_RunawayScript(benchmark::State& state) {
  FreeCommandRegistry();
  RegisterBaseCommands();
  Object* deepest = nullptr;
  auto root = BuildBenchTree(deepest);
  std::string text = "this.RunScript(Go); this.RunScript(Go);";
  for (std::int64_t i = 0; i < state.range(0); ++i) text += " this.SetPosition(1, 2, 3);";
  deepest->SetUseScript(true);
  deepest->GetScripts()->push_back({"Go", text, -1});
  {
    const QuietStandardError quiet;
    for (auto _ : state) deepest->RunScript("Go", nullptr);
  }
  state.counters["script_bytes"] = static_cast<double>(text.size());
  FreeCommandRegistry();
}
BENCHMARK(BM_RunawayScript)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
