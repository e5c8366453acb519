// What one command costs on the largest Timer, spline and Text a level can
// hold: a Timer of 65,536 keys (the most it takes), a spline of 100,000
// points and a Text of a megabyte (the most it takes) with word wrap and
// pages. Each case is a script fired once, or a runaway (a script that runs
// itself twice, then the command, until the count of work ends it), then
// one whole frame of the engine on the null device. worst_ms is the dearest
// firing or frame in the thread's processor time, with the time watch on;
// the goal is goal_ms. said is 1 when the count's stop was said.
//
// - timer_start: TimerStop then TimerStart, which orders the keys and posts
//   one call each.
// - spline_add, spline_move_first, spline_delete_first: AddSplinePoint;
//   the first point moved; the first point deleted and one added again.
// - text_wrap_append: the letter count changed, a few words appended, the
//   count changed back, a word appended and the first page shown, on a
//   text of words whose lines the new count breaks again from the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "bench/FiringFigures.h"
#include "bench/QuietStandardError.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/ProcessorClock.h"
#include "core/script/Timer.h"
#include "engine/Engine.h"
#include "objects/scene/animation/Spline.h"
#include "objects/ui/widgets/Text.h"
#include "tests/support/NullScene.h"

namespace tge {
namespace {

constexpr std::size_t kSplinePoints = 100'000;
const char* const kTwice = "this.RunScript(Go); this.RunScript(Go); ";

template <class T>
void Send(Object& object, std::uint32_t id, T value) {
  object.ExecuteCommand(id, &value);
}

void AddScript(Object& object, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({"Go", text, FindCommandId(&object, "Go"), 0});
}

// The null scene with a World "Level" under the engine, for one case.
class LargeObjectScene {
 public:
  LargeObjectScene() {
    started_ = StartNullScene(scene_, 1.0f);
    if (!started_) return;
    PrepareNullSceneFrames(scene_);
    WatchThreadProcessorTime();
    level_ = CreateObject(kClassWorld, nullptr, *scene_.engine, "Level");
    level_->SetActive(true);
  }
  ~LargeObjectScene() { ShutdownNullScene(); }
  LargeObjectScene(const LargeObjectScene&) = delete;
  LargeObjectScene& operator=(const LargeObjectScene&) = delete;

  bool Started() const { return started_ && level_ != nullptr; }
  Object& Add(int classId, const char* name) {
    Object& object = *CreateObject(classId, nullptr, *level_, name);
    object.SetWorld(level_->GetWorld());
    return object;
  }
  void Frame() { scene_.engine->RunFrame(); }

 private:
  NullScene scene_;
  bool started_ = false;
  Object* level_ = nullptr;
};

// Runs "Go" on object and one frame after it, each iteration; tidy
// (untimed) puts the object back after each.
void TimeFirings(benchmark::State& state, LargeObjectScene& scene, Object& object,
                 const std::function<void()>& tidy) {
  double worst[2] = {};
  bool said = false;
  for (auto _ : state) {
    const QuietStandardError quiet;
    const double start = ThreadMs();
    object.RunScript("Go", nullptr);
    const double fired = ThreadMs();
    scene.Frame();
    worst[0] = std::max(worst[0], fired - start);
    worst[1] = std::max(worst[1], ThreadMs() - fired);
    said = said || quiet.Said().find(" stopped ") != std::string::npos;
    state.PauseTiming();
    tidy();
    state.ResumeTiming();
  }
  PublishFirings(state, worst[0], worst[1], said);
}

// The command statement alone (0) or at the end of a runaway (1).
std::string Script(const benchmark::State& state, const std::string& statements) {
  return (state.range(0) == 1 ? kTwice : "") + statements;
}

// Keys at times of a hundredth of a second in a minute, many equal.
void BM_TimerStartOfTheMostKeys(benchmark::State& state) {
  LargeObjectScene scene;
  if (!scene.Started()) return state.SkipWithError("the null scene did not start");
  Object& timer = scene.Add(kClassTimer, "Timer");
  Send(timer, Timer::kSetTimerLength, 60.0f);
  std::minstd_rand random(7);
  for (std::size_t i = 0; i < Timer::kMaxTimerKeys; ++i) {
    timer.ExecuteCommand(Timer::kAddTimerKey, nullptr);
    Send(timer, Timer::kSetTimerKeyList, static_cast<std::int32_t>(i));
    Send(timer, Timer::kSetTimerKeyTime, static_cast<float>(random() % 6000) / 100);
  }
  AddScript(timer, Script(state, "this.TimerStop(); this.TimerStart();"));
  TimeFirings(state, scene, timer, [&] { timer.ExecuteCommand(Timer::kTimerStop, nullptr); });
}
BENCHMARK(BM_TimerStartOfTheMostKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A spline of 100,000 points along a wave; tidy takes it back to them.
void TimeSpline(benchmark::State& state, const std::string& statements) {
  LargeObjectScene scene;
  if (!scene.Started()) return state.SkipWithError("the null scene did not start");
  auto& spline = static_cast<Spline&>(scene.Add(kClassSpline, "Path"));
  const auto add = [&](std::size_t i) {
    spline.ExecuteCommand(Spline::kAddSplinePoint, nullptr);
    Send(spline, Spline::kSetSplinePointList, static_cast<std::uint32_t>(i));
    const auto x = static_cast<float>(i);
    Send(spline, Spline::kSetSplinePoint, Vector3{x, (i % 7) * 0.5f, (i % 3) * 1.0f});
  };
  for (std::size_t i = 0; i < kSplinePoints; ++i) add(i);
  AddScript(spline, Script(state, statements));
  TimeFirings(state, scene, spline, [&] {
    while (spline.GetPoints().size() > kSplinePoints) {
      Send(spline, Spline::kSetSplinePointList, static_cast<std::uint32_t>(spline.GetPoints().size() - 1));
      spline.ExecuteCommand(Spline::kDeleteSplinePoint, nullptr);
    }
    while (spline.GetPoints().size() < kSplinePoints) add(spline.GetPoints().size());
  });
}

void BM_SplinePointAdded(benchmark::State& state) { TimeSpline(state, "this.AddSplinePoint();"); }
BENCHMARK(BM_SplinePointAdded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SplineFirstPointMoved(benchmark::State& state) {
  TimeSpline(state, "this.SetSplinePointList(0); this.SetSplinePoint(0,1,2);");
}
BENCHMARK(BM_SplineFirstPointMoved)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SplineFirstPointDeleted(benchmark::State& state) {
  TimeSpline(state, "this.SetSplinePointList(0); this.DeleteSplinePoint(); this.AddSplinePoint();");
}
BENCHMARK(BM_SplineFirstPointDeleted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Words of two to eight letters to within 16 KB of the most a Text holds,
// wrapped at 24 letters, in pages longer than the text.
void BM_TextWrapChangedThenAppended(benchmark::State& state) {
  LargeObjectScene scene;
  if (!scene.Started()) return state.SkipWithError("the null scene did not start");
  auto& text = static_cast<Text&>(scene.Add(kClassText, "Log"));
  std::string words;
  std::minstd_rand random(3);
  while (words.size() < Text::kMaxTextBytes - (16 << 10)) words += std::string(2 + random() % 7, 'w') + ' ';
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 24u);
  Send(text, Text::kSetTextPageLineCount, 1u << 20);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  text.SetText(words, true);
  AddScript(text, Script(state,
                         "this.SetTextWordWrapLetterCount(23); this.AddTextText(\"ab cd \"); "
                         "this.SetTextWordWrapLetterCount(24); this.AddTextText(\"ef \"); this.TextShowFirstPage();"));
  TimeFirings(state, scene, text, [&] { text.SetText(words, true); });
}
BENCHMARK(BM_TextWrapChangedThenAppended)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
