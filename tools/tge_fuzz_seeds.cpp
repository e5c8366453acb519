// tge_fuzz_seeds DIR: writes the seeds of the fuzz targets whose files are
// made by the engine or by the encoder libraries rather than by hand: the
// system settings as the engine saves them (DIR/settings) and small movies
// (DIR/video), one of them a bare H.264 stream declaring a huge picture. Run it again when either format changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/SerializeStream.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "tests/support/SparseH264.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace tge;

bool WriteSettings(Engine& engine, std::int32_t version, const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes(1 << 16);
  SerializeStream out;
  out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
  out.Serialize(version);
  out.SetVersion(version);
  if (!engine.Serialize(out) || out.Failed()) return false;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), out.Tell());
  return true;
}

bool WriteSettingsSeeds(const std::filesystem::path& folder) {
  CreateEngine();
  Engine& engine = *GetEngine();
  bool ok = WriteSettings(engine, kSystemSettingsVersion, folder / "defaults.sas");
  RunScriptText(engine,
                "this.SetUIWindowFont(\"Arial\"); this.SetUICheckBoxCheckedSprite(\"Tick\"); this.SetCursorActive(1);"
                "this.SetUIWindowBgColor(0.5, 0.5, 0.5, 1); this.SetCursorMaterial(\"Arrow\");",
                nullptr);
  ok = ok && WriteSettings(engine, kSystemSettingsVersion, folder / "skinned.sas");
  ok = ok && WriteSettings(engine, 1, folder / "first_version.sas");
  ShutdownEngine();
  return ok;
}

bool WriteVideoSeeds(const std::filesystem::path& folder) {
  struct Seed {
    const char* name;
    tools::TestMovie movie;
  };
  const Seed seeds[] = {
      {"tone.mpg", {16, 16, 25, 0.2, true}},
      {"silent.mpg", {16, 16, 25, 0.2, false}},
      {"odd_size.mpg", {18, 10, 24, 0.3, true}},
  };
  for (const Seed& seed : seeds) {
    std::string error;
    if (!tools::WriteTestMovie((folder / seed.name).string(), seed.movie, error)) {
      std::fprintf(stderr, "%s: %s\n", seed.name, error.c_str());
      return false;
    }
  }
  // A bare stream whose few bytes declare pictures far beyond them.
  const std::vector<std::uint8_t> sparse = tools::SparseH264(16384, 8192, 3);
  std::ofstream(folder / "sparse_16384x8192.h264", std::ios::binary)
      .write(reinterpret_cast<const char*>(sparse.data()), std::streamsize(sparse.size()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tge_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "settings");
  std::filesystem::create_directories(root / "video");
  if (!WriteSettingsSeeds(root / "settings") || !WriteVideoSeeds(root / "video") || ScriptFaultCount() > 0) {
    std::fprintf(stderr, "tge_fuzz_seeds: a seed could not be written or its script failed\n");
    return 1;
  }
  return 0;
}
