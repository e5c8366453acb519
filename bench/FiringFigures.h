// The figures of the benchmarks that time hostile firings in the thread's
// processor time: the dearest firing, the dearest frame after one, the
// goal each is held to, and whether the count's stop was said.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

namespace tge {

inline constexpr double kFiringGoalMs = 500;

inline double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

inline void PublishFirings(benchmark::State& state, double firingMs, double frameMs, bool said) {
  state.counters["worst_ms"] = std::max(firingMs, frameMs);
  state.counters["firing_ms"] = firingMs;
  state.counters["frame_after_ms"] = frameMs;
  state.counters["goal_ms"] = kFiringGoalMs;
  state.counters["said"] = said ? 1 : 0;
}

}  // namespace tge
