// What hostile scripts and files cost in memory and time, each case in a
// child process of its own (a fork) so that one case's peak is not the
// next one's floor. The child starts the engine on the null device, resets
// its peak, runs the case and reports the processor seconds taken, the rise
// of its peak resident set, the memory budget's bytes in use at the end and
// whether they stayed within it.
//
// Scripts (the budget holds them, whatever they ask for):
// - text_appends: 20 appends of 900 characters to one Text per run, 2,000
//   runs (36 MB asked for);
// - text_copies, data_copies, timer_copies: a Text, Data or Timer grown as
//   far as scripts may (appends of 900 characters, 200,000 AddData or
//   AddTimerKey), then a script that copies it and runs itself again, run
//   once a frame for 60 frames.
//
// Files (each type whose settings name a count, at its largest count, as
// many as fill 64 KB of the engine's own object file): the file read into a
// Space in view, started as a level starts, and 60 frames drawn. Reported
// per 64 KB of file beside the time and peak (goal: 0.5 s and 64 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/ForkedCase.h"
#include "bench/ObjectFileBytes.h"
#include "bench/ProcessStatus.h"
#include "core/MemoryBudget.h"
#include "core/files/SerializeStream.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/effects/Collector.h"
#include "objects/scene/effects/Dev2.h"
#include "objects/scene/effects/Dev3.h"
#include "objects/scene/effects/LEEmitter.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "objects/scene/effects/Trail.h"
#include "objects/ui/widgets/Text.h"
#include "tests/support/NullScene.h"

namespace tge {
namespace {

constexpr int kFrames = 60;
constexpr std::size_t kFileBytes = 64 * 1024;

struct Report {
  double seconds = 0;
  long riseKb = 0;
  double budgetMb = 0;
  int withinBudget = 0;
  double fileBytes = 0;
};

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// prepare (untimed, before the peak is reset) hands the timed work back.
using Prepare = std::function<std::function<void()>(NullScene&, Report&)>;

Report InChild(const Prepare& prepare) {
  return RunForked<Report>([&prepare](Report& report) {
    NullScene scene;
    if (!StartNullScene(scene, 1.0f)) _exit(1);
    PrepareNullSceneFrames(scene);
    const std::function<void()> work = prepare(scene, report);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ProcessStatusKb("VmRSS:");
    const double start = ProcessorSeconds();
    work();
    report.seconds = ProcessorSeconds() - start;
    report.riseKb = ProcessStatusKb("VmHWM:") - before;
    const MemoryBudget& budget = GetMemoryBudget();
    report.budgetMb = static_cast<double>(budget.Used()) / (1 << 20);
    report.withinBudget = budget.Used() <= budget.Limit() ? 1 : 0;
  });
}

void Publish(benchmark::State& state, const Report& report) {
  for (auto _ : state) {
  }
  state.counters["seconds"] = report.seconds;
  state.counters["peak_rise_mb"] = static_cast<double>(report.riseKb) / 1024.0;
  state.counters["budget_used_mb"] = report.budgetMb;
  state.counters["within_budget"] = report.withinBudget;
  if (report.fileBytes > 0) {
    const double per64K = static_cast<double>(kFileBytes) / report.fileBytes;
    state.counters["file_bytes"] = report.fileBytes;
    state.counters["seconds_per_64KB"] = report.seconds * per64K;
    state.counters["mb_per_64KB"] = static_cast<double>(report.riseKb) / 1024.0 * per64K;
  }
}

void AddScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

std::string AppendScript() {
  const std::string line(900, 'x');
  std::string script;
  for (int i = 0; i < 20; ++i) script += "/Game/Log.AddTextText(\"" + line + "\"); ";
  return script;
}

void BM_TextAppends(benchmark::State& state) {
  Publish(state, InChild([](NullScene& scene, Report&) {
    Object& game = *CreateObject(kClassObject, nullptr, *scene.engine, "Game");
    CreateObject(kClassText, nullptr, game, "Log");
    AddScript(game, "Append", AppendScript());
    return [&game] {
      for (int run = 0; run < 2000; ++run) game.RunScript("Append", nullptr);
    };
  }));
}
BENCHMARK(BM_TextAppends)->Iterations(1);

// grow makes the object as large as scripts may; a script then copies it
// and runs itself again, once a frame.
void RunCopies(benchmark::State& state, int classId, const std::function<void(Object&)>& grow) {
  Publish(state, InChild([classId, grow](NullScene& scene, Report&) {
    Object& game = *CreateObject(kClassObject, nullptr, *scene.engine, "Game");
    Object& source = *CreateObject(classId, nullptr, game, "Source");
    CreateObject(kClassObject, nullptr, game, "Bin");
    AddScript(game, "Again", "/Game/Source.Copy(/Game/Bin); this.RunScript(Again);");
    return [&game, &source, grow, &scene] {
      grow(source);
      for (int frame = 0; frame < kFrames; ++frame) {
        game.RunScript("Again", nullptr);
        scene.engine->RunFrame();
      }
    };
  }));
}

void BM_TextCopies(benchmark::State& state) {
  RunCopies(state, kClassText, [](Object& text) {
    const std::string line(900, 'x');
    for (std::size_t i = 0; i <= Text::kMaxTextBytes / line.size(); ++i) static_cast<Text&>(text).AddText(line, true);
  });
}
BENCHMARK(BM_TextCopies)->Iterations(1);

void BM_DataCopies(benchmark::State& state) {
  RunCopies(state, kClassData, [](Object& data) {
    for (int i = 0; i < 200000; ++i) data.ExecuteCommand(Data::kAddData, nullptr);
  });
}
BENCHMARK(BM_DataCopies)->Iterations(1);

void BM_TimerCopies(benchmark::State& state) {
  RunCopies(state, kClassTimer, [](Object& timer) {
    for (int i = 0; i < 200000; ++i) timer.ExecuteCommand(Timer::kAddTimerKey, nullptr);
  });
}
BENCHMARK(BM_TimerCopies)->Iterations(1);

template <class T>
void Set(Object& object, std::uint32_t id, T value) {
  object.ExecuteCommand(id, &value);
}

// As many objects set up by setUp as fill the file to 64 KB, read into the
// Space, started, and drawn for 60 frames.
void RunFile(benchmark::State& state, int classId, const std::function<void(Object&)>& setUp) {
  Publish(state, InChild([classId, setUp](NullScene& scene, Report& report) {
    Object& level = *CreateObject(kClassObject, nullptr, *scene.engine, "Level");
    std::vector<std::uint8_t> bytes;
    for (int made = 0; bytes.size() < kFileBytes - 1024; ++made) {
      const std::string name = std::string("E").append(std::to_string(made));
      Object& object = *CreateObject(classId, nullptr, level, name.c_str());
      object.SetPosition({0, 0, 0}, false);
      setUp(object);
      if (made % 16 == 0) bytes = SaveToMemory(*scene.engine, level, 4 * kFileBytes);
    }
    bytes = SaveToMemory(*scene.engine, level, 4 * kFileBytes);
    DestroyObjectTree(scene.engine->DetachChild(level));
    report.fileBytes = static_cast<double>(bytes.size());
    return [&scene, bytes] {
      SerializeStream in;
      in.OpenMemoryBuffer(bytes.size(), "rb", const_cast<std::uint8_t*>(bytes.data()));
      Object& loaded = *CreateObject(kClassObject, nullptr, *scene.space, "Loaded");
      scene.engine->GetServices().GetObjectFile().Load(loaded, in, "hostile");
      scene.space->Precalculate();
      loaded.ExecuteCommand(kCommandStartGame, nullptr);
      for (int frame = 0; frame < kFrames; ++frame) scene.engine->RunFrame();
    };
  }));
}

void BM_FileOfParticleSystems(benchmark::State& state) {
  RunFile(state, kClassParticleSystem, [](Object& system) {
    Set<std::uint32_t>(system, ParticleSystem::kSetMaxParticles, ParticleSystem::kMaxPoolSize);
  });
}
BENCHMARK(BM_FileOfParticleSystems)->Iterations(1);

void BM_FileOfEmitters(benchmark::State& state) {
  RunFile(state, kClassLEEmitter, [](Object& emitter) {
    Set<std::uint32_t>(emitter, LEEmitter::kSetLEMaxParticles, LEEmitter::kMaxParticlesLimit);
  });
}
BENCHMARK(BM_FileOfEmitters)->Iterations(1);

void BM_FileOfDev2Swarms(benchmark::State& state) {
  RunFile(state, kClassDev2, [](Object& device) {
    Set<std::uint32_t>(device, Dev2::kSetDev2Type, Dev2::kSwarm);
    Set<std::uint32_t>(device, Dev2::kSetDev2MaxParticle, kMaxParticlePool);
  });
}
BENCHMARK(BM_FileOfDev2Swarms)->Iterations(1);

void BM_FileOfDev3s(benchmark::State& state) {
  RunFile(state, kClassDev3,
          [](Object& device) { Set<std::uint32_t>(device, Dev3::kSetDev3MaxParticle, kMaxParticlePool); });
}
BENCHMARK(BM_FileOfDev3s)->Iterations(1);

void BM_FileOfTrails(benchmark::State& state) {
  RunFile(state, kClassTrail,
          [](Object& trail) { Set<std::int32_t>(trail, Trail::kSetTrailMaxSamples, Trail::kMaxSamples); });
}
BENCHMARK(BM_FileOfTrails)->Iterations(1);

void BM_FileOfCollectors(benchmark::State& state) {
  RunFile(state, kClassCollector, [](Object& collector) {
    Set<std::int32_t>(collector, Collector::kSetCollectorTriangle, 1);
    Set<std::uint32_t>(collector, Collector::kSetCollectorCapacity, Collector::kMaxCapacity);
  });
}
BENCHMARK(BM_FileOfCollectors)->Iterations(1);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
