// The blocks of commands docs/MAKING_A_GAME.md gives for installing the
// engine and for building, packing and starting an example game, run as
// scripts against this build of the engine: a guide whose commands stop
// working fails its example's test. The engine is installed from this build
// and then moved, and neither the package nor the game's build may name the
// engine's sources or build folder: a game made so keeps working when the
// clone moves or goes.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace tge::test {

// The line in the guide above the block that installs the engine.
inline constexpr const char* kInstallMark = "<!-- The example games' tests install the engine with the commands below. -->";

// The guide's ```sh block after the line mark; empty when there is none.
inline std::vector<std::string> GuideCommands(const std::string& mark) {
  std::ifstream guide(TGE_SOURCE_DIR "/docs/MAKING_A_GAME.md");
  std::vector<std::string> commands;
  std::string line;
  while (std::getline(guide, line) && line != mark) {
  }
  if (!std::getline(guide, line) || line != "```sh") return commands;
  while (std::getline(guide, line) && line != "```") commands.push_back(line);
  return commands;
}

// The commands as a script run from the top of the sources, with the guide's
// own ENGINE and GAME lines left out (the script's prologue sets them) and
// the guide's build folder read as this build's (quoted: a checkout's path
// may hold a blank).
inline std::string GuideScript(const std::string& prologue, const std::vector<std::string>& commands) {
  constexpr std::string_view kGuideBuild = "build-release";
  const std::string build = "'" TGE_BUILD_DIR "'";
  std::ostringstream script;
  script << "set -eu\n" << prologue << "cd '" TGE_SOURCE_DIR "'\n";
  for (std::string command : commands) {
    if (command.starts_with("ENGINE=") || command.starts_with("GAME=")) continue;
    for (std::size_t at = 0; (at = command.find(kGuideBuild, at)) != std::string::npos; at += build.size()) {
      command.replace(at, kGuideBuild.size(), build);
    }
    script << command << '\n';
  }
  return script.str();
}

// Runs a script in folder and checks that it ended well; what it wrote.
inline std::string RunGuideScript(const ::tge::testing::TempFolder& folder, const std::string& script) {
  folder.WriteFile("commands.sh", script);
  const std::string run = "cd '" + folder.Path().string() + "' && " + kHangGuarded +
                          "bash commands.sh > out.txt 2>&1";
  const int status = std::system(run.c_str());
  const std::string output = folder.ReadFile("out.txt");
  ExpectCleanRun(status, output);
  return output;
}

// A check, as a script's last line, that no text file below path names the
// engine's sources or its build folder.
inline std::string NothingPointsBack(const std::string& path) {
  return "if grep -rlIF -e '" TGE_SOURCE_DIR "' -e '" TGE_BUILD_DIR "' '" + path +
         "'; then echo 'ERROR: these name the clone'; exit 1; fi\n";
}

// Installs this build by the guide's commands into folder/installed, then
// moves the package to folder/engine, where the examples find it.
inline void InstallEngine(const ::tge::testing::TempFolder& folder) {
  const std::vector<std::string> commands = GuideCommands(kInstallMark);
  ASSERT_FALSE(commands.empty()) << "docs/MAKING_A_GAME.md has no ```sh block after " << kInstallMark;
  const std::string installed = folder / "installed", engine = folder / "engine";
  RunGuideScript(folder, GuideScript("export ENGINE='" + installed + "'\n", commands) + "mv '" + installed + "' '" +
                             engine + "'\n" + NothingPointsBack(engine));
}

// Runs the example block after mark in folder against the engine installed
// there (InstallEngine), the game made in folder/game, and checks that every
// command succeeded, the game ended well and the game's build names nothing
// of the engine's clone. The last command (the start) gets startOptions,
// which make it take a screenshot and end; neither the writer nor the game
// may say a mistake of the game's. The start is a first start, with the GL
// driver's shader cache cold, on a script clock ten times slower: no script
// of it may be cut. No sound output is chosen: the
// guide's own commands choose it on a machine without a sound device.
inline void RunGuideCommands(const ::tge::testing::TempFolder& folder, const std::string& mark,
                             const std::string& startOptions) {
  InstallEngine(folder);
  if (::testing::Test::HasFailure()) return;
  std::vector<std::string> commands = GuideCommands(mark);
  ASSERT_FALSE(commands.empty()) << "docs/MAKING_A_GAME.md has no ```sh block after " << mark;
  commands.back() += " -slowclock=" + std::to_string(kSlowClock) + " " + startOptions;
  const std::string game = folder / "game";
  const std::string prologue = "export ENGINE='" + folder / "engine" + "' GAME='" + game + "'\nexport CXX='" +
                               TGE_CXX_COMPILER "' LDFLAGS=-fuse-ld=lld XDG_RUNTIME_DIR='" + folder.Path().string() +
                               "'\nexport SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "
                               "MESA_SHADER_CACHE_DISABLE=true\n"
                               "unset ALSOFT_DRIVERS\n";
  ExpectNoMistakeSaid(RunGuideScript(folder, GuideScript(prologue, commands) + NothingPointsBack(game + "/build")));
}

}  // namespace tge::test
