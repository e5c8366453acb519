// The real executable on the demo's archive, driven by cues in place of
// the player's keys: F starts the walk and T brings out the horse and its
// rider. Pictures of chosen frames are probed, and the frame report tells
// which frames loaded data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "app/StartupConfig.h"
#include "demo/DemoData.h"
#include "tests/app/DemoCues.h"
#include "tests/app/ProgramRun.h"

namespace tge::test {
namespace {

constexpr const char* kPressSpeak = "/DemoWorld/Title/Talk.RunScript(OnInputUp);";
// A point on the face of the far right-hand crate at 800 x 600.
constexpr std::uint32_t kFarCrateX = 474, kFarCrateY = 180;
// Each frame advances the game's clock by this much.
constexpr double kStep = 0.05;

class DemoPlayTest : public ::testing::Test {
 protected:
  // The demo with the cues, run at 800 x 600 (or the size given) until its
  // picture of frame.
  void Play(std::vector<DemoCue> cues, int frame, const std::string& more = {}, int width = 800, int height = 600) {
    DemoOptions options;
    options.cues = std::move(cues);
    std::string error;
    ASSERT_TRUE(WriteDemoData(folder.Path(), options, error)) << error;
    folder.WriteFile(kInitFileName, "\nLibrary.sli\n\nDemo play test " + std::to_string(::getpid()) + "\n\n");
    const ProgramEnd end = StartProgram(folder, "-g_w=" + std::to_string(width) + " -g_h=" +
                                                    std::to_string(height) + " -s_e=0 -shot=shot.bmp -shotframe=" +
                                                    std::to_string(frame) + " -shotstep=" + std::to_string(kStep) +
                                                    " " + more);
    ExpectCleanRun(end.status, end.output);
    ExpectNoMistakeSaid(end.output);
    shot = ReadShot(folder, "shot.bmp");
  }

  ::tge::testing::TempFolder folder;
  image::Image shot;
};

// The pixels of the rectangle [x0, x1) x [y0, y1) that pass.
template <class Test>
int CountPixels(const image::Image& shot, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                Test test) {
  int count = 0;
  for (std::uint32_t y = y0; y < y1; ++y) {
    for (std::uint32_t x = x0; x < x1; ++x) count += test(PixelAt(shot, x, y)) ? 1 : 0;
  }
  return count;
}

bool White(const Rgb& p) { return std::min({p[0], p[1], p[2]}) > 200; }

// Two seconds into the walk: the red health bar and the blue exhaustion bar
// along the bottom, the health number above them, the clock at the top
// right, and the radar's crate marks in its frame at the bottom right, in
// their corners at both window sizes.
TEST_F(DemoPlayTest, TheWalkShowsItsHudAndRadarInTheCorners) {
  for (const auto& [w, h] : {std::pair{800u, 600u}, std::pair{1024u, 768u}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Play({{0.1f, kHideTitle}, {0.5f, kPressF}}, 40, {}, int(w), int(h));
    const Rgb health = MedianAround(shot, 120, h - 32, 2);
    EXPECT_GT(health[0], 150);
    EXPECT_LT(health[1], 90);
    const Rgb exhaustion = MedianAround(shot, 285, h - 32, 2);
    EXPECT_GT(exhaustion[2], exhaustion[0] + 80);
    EXPECT_GT(CountPixels(shot, 15, h - 75, 80, h - 50, White), 50) << "health number";
    EXPECT_GT(CountPixels(shot, w - 120, 15, w, 45, White), 100) << "clock";
    EXPECT_GT(CountPixels(shot, w - 110, h - 130, w - 10, h - 30, [](const Rgb& p) { return p[0] > p[2] + 40; }), 50)
        << "radar";
    // Dark backings keep the number and the clock legible against the sky,
    // and a pale frame marks the radar's edge.
    for (const auto& [x, y] : {std::pair{82u, h - 76}, std::pair{w - 124, 44u}}) {
      const Rgb backing = MedianAround(shot, x, y, 1);
      EXPECT_LT(std::max({backing[0], backing[1], backing[2]}), 120) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{w - 112, h - 80}, std::pair{w - 60, h - 132}, std::pair{w - 9, h - 80}}) {
      const Rgb frame = PixelAt(shot, x, y);
      EXPECT_GT(std::min({frame[0], frame[1], frame[2]}), 170) << x << ", " << y;
    }
  }
}

// The conversation's first phrase shows at once, pale on the dark panel.
TEST_F(DemoPlayTest, SpeakShowsTheFirstPhraseLegibly) {
  Play({{0.3f, kPressSpeak}}, 20);
  EXPECT_GT(CountPixels(shot, 130, 500, 480, 540, [](const Rgb& p) { return p[0] > 180 && p[1] > 160; }), 200);
}

// The side of the near crate turned away from the sun takes the sun's
// ambient light: dim wood, not black.
TEST_F(DemoPlayTest, AFaceAwayFromTheSunIsLitByTheAmbientLight) {
  Play({{0.1f, kHideTitle}}, 20);
  const Rgb side = MedianAround(shot, 338, 250, 2);
  EXPECT_GT(side[0], 25);
  EXPECT_GT(side[1], 15);
  EXPECT_LT(side[0], 90) << "lit by the sun itself";
}

// The median of each channel over the rows [y0, y1) of the shot.
Rgb RowsMedian(const image::Image& shot, std::uint32_t y0, std::uint32_t y1) {
  Rgb median{};
  for (std::size_t channel = 0; channel < median.size(); ++channel) {
    std::vector<int> values;
    for (std::uint32_t y = y0; y < y1; ++y) {
      for (std::uint32_t x = 0; x < shot.width; ++x) values.push_back(PixelAt(shot, x, y)[channel]);
    }
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    median[channel] = values[values.size() / 2];
  }
  return median;
}

// The floor the rain splashes on shows no patch of its own: the ground reads
// the same just inside its near edge (row 382 at 800 x 600) as just outside.
TEST_F(DemoPlayTest, TheRainsFloorLeavesTheGroundAsItIs) {
  Play({{0.1f, kHideTitle}}, 20);
  EXPECT_TRUE(Near(RowsMedian(shot, 370, 378), RowsMedian(shot, 386, 394), 3));
}

// The Options' fog box, unchecked, clears the fog off the far crates: they
// read far from the fog's colour, where with the fog they lean towards it.
TEST_F(DemoPlayTest, TheFogBoxClearsTheFogOffTheFarCrates) {
  const Rgb fog{115, 140, 166};
  auto distance = [&fog](const Rgb& p) { return std::abs(p[0] - fog[0]) + std::abs(p[1] - fog[1]) + std::abs(p[2] - fog[2]); };
  Play({{0.1f, kHideTitle}}, 20);
  const Rgb foggy = MedianAround(shot, kFarCrateX, kFarCrateY, 2);
  Play({{0.1f, kHideTitle}, {0.2f, "/DemoWorld/Options/Fog.RunScript(OnCheckBoxUnchecked);"}}, 20);
  const Rgb clear = MedianAround(shot, kFarCrateX, kFarCrateY, 2);
  EXPECT_GT(distance(clear), distance(foggy) + 40) << "(" << foggy[0] << ", " << foggy[1] << ", " << foggy[2]
                                                   << ") then (" << clear[0] << ", " << clear[1] << ", " << clear[2]
                                                   << ")";
}

// The fog box, checked, shows its mark in its middle with a margin of the
// box's own blue all round: the mark's clear edge lets the box through.
TEST_F(DemoPlayTest, TheFogBoxMarkSitsInsideItsBox) {
  Play({{0.1f, "/DemoWorld/Title/Options.RunScript(OnInputUp);"}}, 10);
  // The box covers [430, 458) x [110, 138) at 800 x 600, the mark its middle
  // 16 x 16.
  const Rgb box{77, 107, 191};
  EXPECT_TRUE(Near(MedianAround(shot, 444, 124, 3), {255, 255, 255}, 8));
  for (const auto& [x, y] : {std::pair{433u, 124u}, std::pair{455u, 124u}, std::pair{444u, 113u}, std::pair{444u, 135u}}) {
    EXPECT_TRUE(Near(PixelAt(shot, x, y), box, 8)) << x << ", " << y;
  }
}

// The stage seen from its start, Start pressed: the skinned figure stands in
// full view, clear of every crate (here in the blue of the lamp held blue by
// L); the lamp's blue reads blue on the loose crate beside it and on the
// turning crate, and lit green by the trigger, green on the same orange
// crates.
TEST_F(DemoPlayTest, TheFigureStandsInViewAndTheLampsColoursReadTrue) {
  constexpr const char* kPressStart = "/DemoWorld/Title/Start.RunScript(OnInputUp);";
  constexpr std::pair<std::uint32_t, std::uint32_t> kCrateFaces[] = {{250, 280}, {400, 320}};
  Play({{0.1f, kPressStart}, {1.0f, "/DemoWorld/Stage/Keys.RunScript(OnInputL);"}}, 30);
  EXPECT_GT(CountPixels(shot, 60, 160, 200, 350, [](const Rgb& p) { return p[2] > p[0] + 60 && p[0] < 40; }), 3000)
      << "the figure";
  for (const auto& [x, y] : kCrateFaces) {
    const Rgb blue = MedianAround(shot, x, y, 2);
    EXPECT_GT(blue[2], blue[0] + 15) << x << ", " << y << ": " << blue[0] << " " << blue[1] << " " << blue[2];
    EXPECT_GT(blue[2], blue[1] + 8) << x << ", " << y << ": " << blue[0] << " " << blue[1] << " " << blue[2];
  }
  Play({{0.1f, kPressStart}}, 30);
  for (const auto& [x, y] : kCrateFaces) {
    const Rgb green = MedianAround(shot, x, y, 2);
    EXPECT_GT(green[1], green[0] + 40) << x << ", " << y << ": " << green[0] << " " << green[1] << " " << green[2];
    EXPECT_GT(green[1], green[2] + 40) << x << ", " << y;
  }
}

// After the first frame, which loads the game, no frame waits for a file:
// what the walk and the ride bring out was loaded with the rest.
TEST_F(DemoPlayTest, NoFrameAfterTheFirstLoadsData) {
  Play({{0.1f, kHideTitle}, {1.0f, kPressF}, {2.0f, kPressT}}, 60, "-frametimes=frames.txt");
  std::istringstream table(folder.ReadFile("frames.txt"));
  std::string header;
  std::getline(table, header);
  int frame = 0;
  double milliseconds = 0;
  double processor = 0;
  double waiting = 0;
  int opens = 0;
  std::vector<double> times;
  while (table >> frame >> milliseconds >> processor >> waiting >> opens) {
    if (frame > 1) {
      EXPECT_EQ(opens, 0) << "frame " << frame << " (" << (frame * kStep) << " s)";
    }
    times.push_back(milliseconds);
  }
  EXPECT_EQ(times.size(), 60u);
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  ::testing::Test::RecordProperty("median_ms", std::to_string(sorted[sorted.size() / 2]));
  ::testing::Test::RecordProperty("max_ms", std::to_string(sorted.back()));
}

}  // namespace
}  // namespace tge::test
