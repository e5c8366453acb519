// What World ticks cost:
// - with 10,000 pending scheduled calls of mixed kinds on 1,000 objects: per
//   object three every-frame calls, two delayed calls not yet due, two
//   running interpolations (driving SetPositionX), two repeating calls (one
//   due every few frames) and an update registration; the clock advances
//   1/60 s per tick;
// - the tick in which 250,000 delayed calls on one object fall due together;
// - the frames of an object whose OnStartGame posts StartGame twice for the
//   next frame: worst_frame_ms is the dearest of 40 frames in processor
//   time, and calls_left what is pending after them.
// A second thread is alive throughout, as in a game (bench/SecondThread.h).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/SecondThread.h"
#include "core/registry/BaseCommandIds.h"
#include "core/world/CommandScheduler.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/world/World.h"
#include "core/trees/ObjectServices.h"

namespace tge {
namespace {

constexpr int kObjects = 1000;

double& Now() {
  static double now = 0;
  return now;
}

double ReadClock() { return Now(); }

class Ticking : public Object {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

void PostMixedCalls(World& world, Object& object) {
  float x = 0;
  for (int i = 0; i < 2; ++i) {
    world.RepeatCommand(object, kCommandInitializeNewObject, nullptr, 0);
    world.DelayCommand(object, kCommandSetPositionX, &x, 1e9f, kScheduleGeneral);
    world.InterpolateCommand(object, kCommandSetPositionX, &x, 1e9f, 0, 1, kScheduleGeneral);
    world.RepeatCommand(object, kCommandGetPosition, nullptr, i == 0 ? 0.05f : 1e9f);
  }
  world.RepeatCommand(object, kCommandInitializeNewObject, nullptr, 0);
}

void BM_WorldTickWithTenThousandCalls(benchmark::State& state) {
  RegisterBaseCommands();
  RegisterWorldCommands();
  ObjectServices services;
  SetObjectHooks(&services);
  World::SetClock(&ReadClock);
  auto world = std::make_unique<World>();
  for (int i = 0; i < kObjects; ++i) {
    auto made = std::make_unique<Ticking>();
    made->SetWorld(world.get());
    Object* object = world->AddChild(std::move(made));
    object->SetInheritOrientation(false);
    PostMixedCalls(*world, *object);
    object->EnableUpdate();
  }
  for (auto _ : state) {
    Now() += 1.0 / 60.0;
    world->WorldTick();
  }
  state.counters["calls"] = 10 * kObjects;
  world.reset();
  World::SetClock(nullptr);
  SetObjectHooks(nullptr);
}
BENCHMARK(BM_WorldTickWithTenThousandCalls)->Unit(benchmark::kMicrosecond);

// A World on the bench's clock with the object services, torn down with it.
class BenchWorld {
 public:
  BenchWorld() {
    RegisterBaseCommands();
    RegisterWorldCommands();
    SetObjectHooks(&services_);
    World::SetClock(&ReadClock);
    world_ = std::make_unique<World>();
  }
  ~BenchWorld() {
    world_.reset();
    World::SetClock(nullptr);
    SetObjectHooks(nullptr);
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  World& Get() { return *world_; }
  Object& Add(const char* name) {
    auto made = std::make_unique<Object>();
    made->SetName(name);
    made->SetWorld(world_.get());
    return *world_->AddChild(std::move(made));
  }
  void Tick(double seconds) {
    Now() += seconds;
    world_->WorldTick();
  }

 private:
  ObjectServices services_;
  std::unique_ptr<World> world_;
};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_QuarterMillionDelayedCallsOnOneObjectFallDue(benchmark::State& state) {
  BenchWorld bench;
  Object& object = bench.Add("Busy");
  object.SetInheritOrientation(false);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 250'000; ++i) {
      float x = static_cast<float>(i);
      bench.Get().DelayCommand(object, kCommandSetPositionX, &x, 0.05f, kScheduleGeneral);
    }
    state.ResumeTiming();
    bench.Tick(0.1);
  }
  state.counters["calls_left"] = static_cast<double>(object.GetScheduleLinkCount());
}
BENCHMARK(BM_QuarterMillionDelayedCallsOnOneObjectFallDue)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartGamePostingItselfTwice(benchmark::State& state) {
  double worst = 0;
  std::int64_t left = 0;
  for (auto _ : state) {
    BenchWorld bench;
    Object& echo = bench.Add("Echo");
    echo.SetUseScript(true);
    echo.GetScripts()->push_back(
        {"OnStartGame", "this.TimerCommand(StartGame,0); this.TimerCommand(StartGame,0);", kEventOnStartGame, 0});
    bench.Get().DelayCommand(echo, kCommandStartGame, nullptr, 0, kScheduleGeneral);
    for (int frame = 0; frame < 40; ++frame) {
      const double start = ProcessSeconds();
      bench.Tick(1.0 / 60.0);
      worst = std::max(worst, ProcessSeconds() - start);
    }
    left = echo.GetScheduleLinkCount();
  }
  state.counters["worst_frame_ms"] = worst * 1000.0;
  state.counters["calls_left"] = static_cast<double>(left);
}
BENCHMARK(BM_StartGamePostingItselfTwice)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
