// The example game of docs/MAKING_A_GAME.md, made and started by the very
// commands the guide gives, against this build of the engine: a guide whose
// commands stop working fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kCommandsMark = "<!-- The example game's test runs the commands below. -->";

// The guide's block of commands after the mark; empty when there is none.
std::vector<std::string> GuideCommands() {
  std::ifstream guide(TGE_SOURCE_DIR "/docs/MAKING_A_GAME.md");
  std::vector<std::string> commands;
  std::string line;
  while (std::getline(guide, line) && line != kCommandsMark) {
  }
  if (!std::getline(guide, line) || line != "```sh") return commands;
  while (std::getline(guide, line) && line != "```") commands.push_back(line);
  return commands;
}

// The guide's commands as a script: the engine is this build and the game is
// made in folder; the start takes a screenshot, after which the game ends.
std::string FirstGameScript(const ::tge::testing::TempFolder& folder, std::vector<std::string> commands) {
  std::ostringstream script;
  script << "set -eu\nexport ENGINE='" TGE_BUILD_DIR "' GAME='" << folder.Path().string() << "/game'\n"
         << "export CXX='" TGE_CXX_COMPILER "' LDFLAGS=-fuse-ld=lld XDG_RUNTIME_DIR='" << folder.Path().string()
         << "'\nexport SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1\n"
         << "cd '" TGE_SOURCE_DIR "'\n";
  commands.back() += " -g_w=640 -g_h=480 -shot=shot.bmp -shotframe=4";
  for (const std::string& command : commands) {
    if (!command.starts_with("ENGINE=") && !command.starts_with("GAME=")) script << command << '\n';
  }
  return script.str();
}

TEST(FirstGameTest, GuideCommandsBuildPackAndStartTheExampleGame) {
  const std::vector<std::string> commands = GuideCommands();
  ASSERT_FALSE(commands.empty()) << "docs/MAKING_A_GAME.md has no ```sh block after " << kCommandsMark;
  ::tge::testing::TempFolder folder;
  folder.WriteFile("commands.sh", FirstGameScript(folder, commands));
  const std::string run = "cd '" + folder.Path().string() + "' && timeout " + kProgramHangSeconds +
                          " bash commands.sh > out.txt 2>&1";
  ExpectCleanRun(std::system(run.c_str()), folder.ReadFile("out.txt"));
  if (HasFailure()) return;

  const image::Image shot = ReadShot(folder, "game/play/shot.bmp");
  ASSERT_EQ(shot.width, 640u);
  ASSERT_EQ(shot.height, 480u);
  // The fog colour the stage clears to, the title window's green panel
  // beside its buttons, and the turning crate under the orange lamp.
  EXPECT_TRUE(Near(PixelAt(shot, 2, 2), Rgb{51, 77, 128}, 8));
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), Rgb{26, 128, 51}, 8));
  const Rgb crate = PixelAt(shot, 320, 320);
  EXPECT_GT(crate[0], 200);
  EXPECT_GT(crate[0], crate[1] + 60);
  EXPECT_GT(crate[1], crate[2] + 40);
}

}  // namespace
}  // namespace tge::test
