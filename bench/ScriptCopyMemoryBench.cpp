// The peak resident memory of scripts that copy without end, each run in a
// process of its own (a fork) so that one case's peak is not the next one's
// floor:
// - "doubling": forty pairs /Game/A.Copy(/Game/B); /Game/B.Copy(/Game/A);
//   in one script, each copy holding all the other tree;
// - "runaway": a script that copies a 100-object group and runs itself
//   again, started once a frame for 50 frames.
// Afterwards the child checks that the level still runs scripts, and says
// so by its exit status. Counters: peak_rss_mb (the child's), still_running
// (1 when it went on), live_objects (what the copies left).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/world/File.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/world/World.h"
#include "core/trees/ObjectServices.h"

namespace tge {
namespace {

constexpr int kGroupObjects = 100;
constexpr int kRunawayFrames = 50;

void AddStoredScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

Object& MakeObject(Object& parent, const char* name) { return *CreateObject(kClassObject, nullptr, parent, name); }

void RunDoubling(Object& game) {
  MakeObject(game, "A");
  MakeObject(game, "B");
  std::string script;
  for (int i = 0; i < 40; ++i) script += "/Game/A.Copy(/Game/B); /Game/B.Copy(/Game/A); ";
  AddStoredScript(game, "Double", script);
  game.RunScript("Double", nullptr);
}

void RunRunaway(Object& game) {
  Object& group = MakeObject(game, "Group");
  for (int i = 1; i < kGroupObjects; ++i) {
    std::string name = "G";
    name += std::to_string(i);
    MakeObject(group, name.c_str());
  }
  MakeObject(game, "Bin");
  AddStoredScript(game, "Again", "/Game/Group.Copy(/Game/Bin); this.RunScript(Again);");
  for (int frame = 0; frame < kRunawayFrames; ++frame) game.RunScript("Again", nullptr);
}

// The child's whole life, in a World of its own: 0 when the level still
// runs a script afterwards.
int RunCase(void (*body)(Object&)) {
  std::fclose(stderr);  // the refusals are said, but not into the benchmark's table
  RegisterBaseCommands();
  RegisterFileCommands();
  RegisterWorldCommands();
  ObjectServices services;
  SetObjectHooks(&services);
  World world;
  Object& game = MakeObject(world, "Game");
  Object& flag = MakeObject(game, "Flag");
  body(game);
  AddStoredScript(game, "After", "/Game/Flag.SetActive(0);");
  game.RunScript("After", nullptr);
  const bool goesOn = !flag.GetActive();
  std::printf("%d\n", Object::GetLiveObjectCount());
  std::fflush(stdout);
  return goesOn ? 0 : 1;
}

void MeasureInChild(benchmark::State& state, void (*body)(Object&)) {
  for (auto _ : state) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return state.SkipWithError("no pipe");
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      std::_Exit(RunCase(body));
    }
    ::close(pipeEnds[1]);
    char live[32] = {};
    const ssize_t got = ::read(pipeEnds[0], live, sizeof(live) - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["still_running"] = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    state.counters["live_objects"] = got > 0 ? std::atof(live) : -1;
  }
}

void BM_DoublingCopiesPeakMemory(benchmark::State& state) { MeasureInChild(state, RunDoubling); }
BENCHMARK(BM_DoublingCopiesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RunawayGroupCopiesPeakMemory(benchmark::State& state) { MeasureInChild(state, RunRunaway); }
BENCHMARK(BM_RunawayGroupCopiesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
