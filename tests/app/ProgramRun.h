// Runs the real executable in a test's folder, headless: software GL on
// SDL's offscreen driver, OpenAL's null output, the lock file in the folder.
// The sanitizers of the build make any leak or fault a failing exit status.
// Screenshots the program wrote are read back as images.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "tests/support/SlowClock.h"
#include "tests/support/TempFolder.h"

namespace tge::test {

using Rgb = std::array<int, 3>;

// The window the whole program's pixel tests shoot, and the focal length in
// pixels of a camera with a field of view of 90 degrees in it.
inline constexpr int kShotWidth = 640;
inline constexpr int kShotHeight = 480;
inline constexpr float kShotFov = std::numbers::pi_v<float> / 2;
inline constexpr float kShotFocal = kShotHeight / 2.0f;

// The start of a command line that runs a program under the hang guard
// (tests/support/tge_hang_guard.cpp): it ends a run whose processes have
// stopped using the processor, as a hung one does, however long a busy
// machine makes a good run take.
inline constexpr const char* kHangGuarded = "'" TGE_HANG_GUARD "' -- ";

// Checks that a run ended well: status 0, no sanitizer's or GL driver's
// report of an error in what it wrote, and no refusal to start.
inline void ExpectCleanRun(int status, const std::string& output) {
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // The suppressions' summary of third-party libraries may stand there.
  EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
  EXPECT_EQ(output.find("MESA: error"), std::string::npos) << output;
  // A copy already running on the desktop ends a second start with status 0.
  EXPECT_EQ(output.find("Another instance of"), std::string::npos) << output;
}

// What the engine says of a game's mistakes (a value outside its range, a
// file or resource that is not there, a sensor without a shape, a name a
// path cannot tell from a sibling's, a failing script): a game made rightly,
// as the demo and the examples are, says none of it.
inline void ExpectNoMistakeSaid(const std::string& output) {
  for (const char* mark : {"Script: ", " is outside ", " is none of ", "cannot open its file", "the library has no",
                           "names the file", "has no shape", "has no entry", "a path finds only the first",
                           "a path never reaches"}) {
    EXPECT_EQ(output.find(mark), std::string::npos) << mark << " in:\n" << output;
  }
}

struct ProgramEnd {
  int status = 0;
  std::string output;
};

// Runs the program in folder with the options added. The environment's
// assignments ("GALLIUM_DRIVER=softpipe") come after the usual ones. Each
// run is a first start, with the GL driver's shader cache cold, and its
// scripts' time is watched on a clock ten times slower than this machine's
// (-slowclock): a correct game runs whole there too.
inline ProgramEnd StartProgram(const ::tge::testing::TempFolder& folder, const std::string& options,
                               const std::string& environment = {}) {
  const std::string command = "cd '" + folder.Path().string() + "' && XDG_RUNTIME_DIR='" + folder.Path().string() +
                              "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                              "LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true " + environment + " " +
                              kHangGuarded + "'" TGE_TARNWICK "' -g_fs=0 -slowclock=" + std::to_string(kSlowClock) +
                              " " + options + " > out.txt 2>&1";
  const int status = std::system(command.c_str());
  return {status, folder.ReadFile("out.txt")};
}

// The start-up message of a run whose OpenGL driver could not start on this
// machine (the engine said so and ended with status 1); empty otherwise.
inline std::string DriverStartFailure(const ProgramEnd& end) {
  if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 1) return {};
  for (const char* start : {"Error - Creating OpenGL Device", "Error - Creating the window"}) {
    const std::size_t at = end.output.find(start);
    if (at != std::string::npos) return end.output.substr(at, end.output.find('\n', at) - at);
  }
  return {};
}

// Runs the program as StartProgram does and checks that it ended well.
inline void RunProgram(const ::tge::testing::TempFolder& folder, const std::string& options,
                       const std::string& environment = {}) {
  const ProgramEnd end = StartProgram(folder, options, environment);
  ExpectCleanRun(end.status, end.output);
}

inline image::Image ReadShot(const ::tge::testing::TempFolder& folder, const std::string& file) {
  const std::string bytes = folder.ReadFile(file);
  image::Image shot;
  std::string error;
  EXPECT_TRUE(image::DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), shot,
                                 error))
      << error;
  return shot;
}

// The pixel at (x, y) from the top left; black outside the image.
inline Rgb PixelAt(const image::Image& shot, std::uint32_t x, std::uint32_t y) {
  if (x >= shot.width || y >= shot.height) return {0, 0, 0};
  const std::uint8_t* p = &shot.pixels[(std::size_t(y) * shot.width + x) * 4];
  return {p[2], p[1], p[0]};
}

// The channel medians of the square of side 2 x half + 1 around (x, y): a
// raindrop or a splash crossing the point moves no median.
inline Rgb MedianAround(const image::Image& shot, std::uint32_t x, std::uint32_t y, std::uint32_t half) {
  Rgb median{};
  for (std::size_t channel = 0; channel < median.size(); ++channel) {
    std::vector<int> values;
    for (std::uint32_t dy = 0; dy <= 2 * half; ++dy) {
      for (std::uint32_t dx = 0; dx <= 2 * half; ++dx) {
        values.push_back(PixelAt(shot, x + dx - half, y + dy - half)[channel]);
      }
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    median[channel] = values[values.size() / 2];
  }
  return median;
}

inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << ") is not within " << tolerance << " of (" << expected[0] << ", "
                                           << expected[1] << ", " << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tge::test
