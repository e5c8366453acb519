// The demo's own frame on the software rasteriser: the real game shell runs
// the demo's archive in a hidden window, its clock stepped 0.033 s a frame,
// and the frame report gives each frame's processor time (every thread, the
// rasteriser's too). Reported as the time: the median processor time of the
// frames after the first kWarmFrames (which compile shaders and load data);
// the median wall time beside it. The title shows the stage behind its
// menu; the walk hides the title and starts the first-person walk, with its
// HUD and radar; the ride brings out the horse and its rider. Frames cost
// pixels, so the window sizes are the rows.
//
// The real program's own figure, for release trees side by side:
// bench/demo_frame_times.sh (the shell's -frametimes report, interleaved runs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameShell.h"
#include "app/StartupConfig.h"
#include "demo/DemoData.h"
#include "platform/window/SdlLibrary.h"

namespace tge {
namespace {

constexpr int kWarmFrames = 20;
constexpr int kTimedFrames = 100;

struct FrameTimes {
  std::vector<double> wall, processor;
};

// The columns of the shell's frame report: frame, milliseconds, processor
// milliseconds, waiting milliseconds, file opens.
FrameTimes ReadFrameTimes(const std::filesystem::path& path) {
  FrameTimes times;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int frame = 0;
    double wall = 0, processor = 0;
    if (fields >> frame >> wall >> processor && frame > kWarmFrames) {
      times.wall.push_back(wall);
      times.processor.push_back(processor);
    }
  }
  return times;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

class DemoFolder {
 public:
  DemoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tge-demo-frame-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DemoFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  // False with the reason in error when the demo's files cannot be written.
  bool Write(const DemoOptions& options, std::string& error) {
    if (path_.empty()) {
      error = "no temporary folder";
      return false;
    }
    if (!WriteDemoData(path_, options, error)) return false;
    std::ofstream(path_ / kInitFileName) << "\nLibrary.sli\n\nDemo frame bench " << ::getpid() << "\n\n";
    return true;
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void RunDemo(benchmark::State& state, std::vector<DemoCue> cues) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  DemoFolder folder;
  DemoOptions options;
  options.cues = std::move(cues);
  std::string error;
  if (!folder.Write(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::filesystem::path report = folder.Path() / "frames.txt";
  const std::string command = "-g_fs=0 -g_w=" + std::to_string(state.range(0)) +
                              " -g_h=" + std::to_string(state.range(1)) +
                              " -s_e=0 -shotstep=0.033 -shot=last.bmp -shotframe=" +
                              std::to_string(kWarmFrames + kTimedFrames) + " -frametimes=" + report.string();
  // The game reads its files from the folder it starts in.
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  FrameTimes times;
  for (auto _ : state) {
    const int status = RunGame(command, folder.Path().string());
    platform::ShutdownSdl();
    times = ReadFrameTimes(report);
    if (status != kExitNormal || times.processor.size() != std::size_t(kTimedFrames)) {
      state.SkipWithError("the demo did not run its frames");
      break;
    }
    state.SetIterationTime(Median(times.processor) / 1e3);
  }
  std::filesystem::current_path(home);
  state.counters["wall_ms"] = Median(times.wall);
}

// Each place is timed once at each window size, by the processor time
// RunDemo reports.
void AtBothSizes(benchmark::internal::Benchmark* place) {
  place->Args({1024, 768})->Args({640, 480})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_DemoTitleFrame(benchmark::State& state) { RunDemo(state, {}); }
BENCHMARK(BM_DemoTitleFrame)->Apply(AtBothSizes);

// The cues of the demo's own keys: the title stops, then F starts the walk
// or T brings out the horse and its rider.
constexpr const char* kHideTitle = "/DemoWorld/Title.Stop();";
constexpr const char* kPressF =
    "/DemoWorld/Stage/WalkKeys.SetActive(1); /DemoWorld/Stage/WalkKeys.RunScript(OnInputWalk);";
constexpr const char* kPressT =
    "/DemoWorld/Stage/RideKeys.SetActive(1); /DemoWorld/Stage/RideKeys.RunScript(OnInputRide);";

void BM_DemoWalkFrame(benchmark::State& state) { RunDemo(state, {{0.1f, kHideTitle}, {0.3f, kPressF}}); }
BENCHMARK(BM_DemoWalkFrame)->Apply(AtBothSizes);

void BM_DemoRideFrame(benchmark::State& state) { RunDemo(state, {{0.1f, kHideTitle}, {0.3f, kPressT}}); }
BENCHMARK(BM_DemoRideFrame)->Apply(AtBothSizes);

}  // namespace
}  // namespace tge

BENCHMARK_MAIN();
