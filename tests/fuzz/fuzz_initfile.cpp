// Fuzzes the start-up file as the game shell reads it: the input is written
// as "init.txt" in a folder of its own, and the start-up configuration is
// read from that folder with no options. Its lines must come through
// without carriage returns, and a data root it gives must end in a
// separator.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/StartupConfig.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tge::fuzz::WriteScratchFile(tge::kInitFileName, data, size);
  const tge::StartupConfig config = tge::ReadStartupConfig("", tge::fuzz::ScratchFolder());
  for (const std::string* line : {&config.dataRoot, &config.library, &config.title, &config.icon}) {
    if (std::find(line->begin(), line->end(), '\r') != line->end()) __builtin_trap();
  }
  const std::string& root = config.dataRoot;
  if (!root.empty() && root.back() != '/' && root.back() != '\\') __builtin_trap();
  return 0;
}
