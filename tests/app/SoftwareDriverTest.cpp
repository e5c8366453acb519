// The real executable on the demo's archive, on each of Mesa's software GL
// drivers the machine has: llvmpipe, softpipe and, where lavapipe (Mesa's
// software Vulkan driver) is installed, zink, GL over Vulkan. A few frames
// of each run end cleanly, and each picture is llvmpipe's but for scattered
// pixels where the rasterisers round a triangle's edge or a gradient
// otherwise: a column or row that one driver fills and another leaves, as
// an edge on a pixel centre gives, is too many.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/StartupConfig.h"
#include "demo/DemoData.h"
#include "tests/app/DemoCues.h"
#include "tests/app/ProgramRun.h"

namespace tge::test {
namespace {

struct DriverScene {
  const char* name;
  std::vector<DemoCue> cues;
  int frame;
};

// The walk's HUD under the Options window; the horse and its rider under
// the title.
const std::vector<DriverScene>& Scenes() {
  static const std::vector<DriverScene> scenes = {
      {"walk", {{0.1f, kHideTitle}, {0.3f, kPressF}, {1.0f, "/DemoWorld/Options.Start();"}}, 15},
      {"ride", {{0.1f, kHideTitle}, {0.3f, kPressF}, {0.6f, kPressT}, {1.5f, "/DemoWorld.RunScript(ShowTitle);"}}, 20},
  };
  return scenes;
}

constexpr double kDriverShotStep = 0.1;
// Channels further apart than this make a pixel differ; at most kMostDiffering
// pixels of a picture may.
constexpr int kDifference = 40;
constexpr int kMostDiffering = 40;

bool HasLavapipe() {
  for (const char* folder : {"/usr/share/vulkan/icd.d", "/etc/vulkan/icd.d"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().filename().string().starts_with("lvp_icd")) return true;
    }
  }
  return false;
}

// The scene's picture on the driver, or, where the driver cannot start on
// this machine, no picture and the engine's start-up message in cannotStart.
image::Image Shoot(const std::string& driver, const DriverScene& scene, std::string& cannotStart) {
  ::tge::testing::TempFolder folder(driver + "_" + scene.name);
  DemoOptions options;
  options.cues = scene.cues;
  std::string error;
  EXPECT_TRUE(WriteDemoData(folder.Path(), options, error)) << error;
  folder.WriteFile(kInitFileName, "\nLibrary.sli\n\nDriver test " + std::to_string(::getpid()) + "\n\n");
  const ProgramEnd end = StartProgram(folder,
                                      "-g_w=640 -g_h=480 -s_e=0 -shot=shot.bmp -shotframe=" +
                                          std::to_string(scene.frame) + " -shotstep=" + std::to_string(kDriverShotStep),
                                      "GALLIUM_DRIVER=" + driver);
  cannotStart = DriverStartFailure(end);
  if (!cannotStart.empty()) return {};
  ExpectCleanRun(end.status, end.output);
  return ReadShot(folder, "shot.bmp");
}

int DifferingPixels(const image::Image& a, const image::Image& b) {
  int count = 0;
  for (std::uint32_t y = 0; y < a.height; ++y) {
    for (std::uint32_t x = 0; x < a.width; ++x) {
      count += Near(PixelAt(a, x, y), PixelAt(b, x, y), kDifference) ? 0 : 1;
    }
  }
  return count;
}

class SoftwareDriverTest : public ::testing::TestWithParam<const char*> {
 protected:
  // llvmpipe's picture of the scene, shot once for the suite; none where it
  // cannot start.
  static const image::Image& Reference(const DriverScene& scene, std::string& cannotStart) {
    static std::map<std::string, image::Image> shots;
    static const image::Image none;
    auto found = shots.find(scene.name);
    if (found != shots.end()) return found->second;
    image::Image shot = Shoot("llvmpipe", scene, cannotStart);
    return cannotStart.empty() ? shots.emplace(scene.name, std::move(shot)).first->second : none;
  }
};

// A driver that cannot start on this machine is skipped with the engine's
// own start-up message as the reason.
TEST_P(SoftwareDriverTest, TheDemoRunsAndDrawsAsOnLlvmpipe) {
  const std::string driver = GetParam();
  if (driver == "zink" && !HasLavapipe()) GTEST_SKIP() << "no lavapipe for zink to run on";
  for (const DriverScene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    std::string cannotStart;
    const image::Image& reference = Reference(scene, cannotStart);
    if (!cannotStart.empty()) GTEST_SKIP() << "llvmpipe cannot start here: " << cannotStart;
    ASSERT_EQ(reference.width, 640u);
    const image::Image shot = driver == "llvmpipe" ? reference : Shoot(driver, scene, cannotStart);
    if (!cannotStart.empty()) GTEST_SKIP() << driver << " cannot start here: " << cannotStart;
    ASSERT_EQ(shot.width, reference.width);
    ASSERT_EQ(shot.height, reference.height);
    EXPECT_LE(DifferingPixels(reference, shot), kMostDiffering);
  }
}

// A suite each, so that the slow drivers run side by side.
INSTANTIATE_TEST_SUITE_P(Llvmpipe, SoftwareDriverTest, ::testing::Values("llvmpipe"));
INSTANTIATE_TEST_SUITE_P(Softpipe, SoftwareDriverTest, ::testing::Values("softpipe"));
INSTANTIATE_TEST_SUITE_P(Zink, SoftwareDriverTest, ::testing::Values("zink"));

}  // namespace
}  // namespace tge::test
