// The blocks of commands docs/MAKING_A_GAME.md gives for building, packing
// and starting an example game, run as a script against this build of the
// engine: a guide whose commands stop working fails its example's test.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace tge::test {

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

// The commands as a script: the engine is this build and the game is made in
// folder/game; the last command (the start) gets startOptions, which make it
// take a screenshot and end.
inline std::string GuideScript(const ::tge::testing::TempFolder& folder, std::vector<std::string> commands,
                               const std::string& startOptions) {
  std::ostringstream script;
  script << "set -eu\nexport ENGINE='" TGE_BUILD_DIR "' GAME='" << folder.Path().string() << "/game'\n"
         << "export CXX='" TGE_CXX_COMPILER "' LDFLAGS=-fuse-ld=lld XDG_RUNTIME_DIR='" << folder.Path().string()
         << "'\nexport SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1\n"
         << "cd '" TGE_SOURCE_DIR "'\n";
  commands.back() += " " + startOptions;
  for (const std::string& command : commands) {
    if (!command.starts_with("ENGINE=") && !command.starts_with("GAME=")) script << command << '\n';
  }
  return script.str();
}

// Runs the block after mark in folder and checks that every command
// succeeded and the game ended well.
inline void RunGuideCommands(const ::tge::testing::TempFolder& folder, const std::string& mark,
                             const std::string& startOptions) {
  const std::vector<std::string> commands = GuideCommands(mark);
  ASSERT_FALSE(commands.empty()) << "docs/MAKING_A_GAME.md has no ```sh block after " << mark;
  folder.WriteFile("commands.sh", GuideScript(folder, commands, startOptions));
  const std::string run = "cd '" + folder.Path().string() + "' && timeout " + kProgramHangSeconds +
                          " bash commands.sh > out.txt 2>&1";
  ExpectCleanRun(std::system(run.c_str()), folder.ReadFile("out.txt"));
}

}  // namespace tge::test
