// A packed game (data.csa and init.txt only) keeps records between runs, as
// the guide shows: a File with FileEnablePath and no FilePath saves beside
// init.txt. Its first run finds no such file there and takes the archive's
// defaults from the data folder; every later run reads what the last one
// saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/StartupConfig.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/Data.h"
#include "engine/Engine.h"
#include "services/ErrorMessage.h"
#include "tests/app/ProgramRun.h"
#include "tools/PackWriter.h"
#include "tools/SceneWriter.h"

namespace tge::test {
namespace {

namespace fs = std::filesystem;

// The count of runs a records file holds; -1 when it cannot be read.
std::int64_t RunsIn(const fs::path& folder) {
  if (!CreateEngine()) return -1;
  Engine& engine = *GetEngine();
  engine.SetDataPath(folder.string() + "/");
  std::int64_t runs = -1;
  if (engine.LoadObjectFile(engine, "Records.sac") && engine.GetChildCount() == 1) {
    for (const DataEntry& entry : static_cast<Data*>(engine.GetChild(0))->GetEntries()) {
      std::uint32_t value = 0;
      std::memcpy(&value, entry.value.data(), sizeof value);
      if (entry.name == "Runs") runs = value;
    }
  } else {
    ADD_FAILURE() << GetErrorMessage();
  }
  ShutdownEngine();
  return runs;
}

TEST(PackedRecordsTest, ARestartedPackedGameReadsBackTheRecordsItSaved) {
  ::tge::testing::TempFolder folder;
  const fs::path data = folder.Path() / "staging" / "Data";
  SceneDescription defaults;
  defaults.sceneFile = "Records.sac";
  defaults.buildObjects = [](Object& root) {
    AddPlaced(root, kClassData, "Best", "this.AddData(); this.SetDataType(2); this.SetDataName(Runs);");
  };
  SceneDescription scene;
  scene.buildObjects = [](Object& root) {
    Object& game = *CreateObject(kClassWorld, nullptr, root, "Game");
    AddPlaced(game, kClassFile, "Records", "this.SetFileName(Records.sac); this.SetFileEnablePath(1);");
    Object& keeper = *CreateObject(kClassObject, nullptr, game, "Keeper");
    AddScript(keeper, "OnEngineStarted", "/Game/Records/Best.AddDataUInt(Runs,1); /Game/Records.FileSave(); /.Exit();");
  };
  std::string error;
  ASSERT_TRUE(WriteSceneFiles(data, defaults, error)) << error;
  ASSERT_TRUE(WriteSceneFiles(data, scene, error)) << error;
  ASSERT_TRUE(WritePackFile(folder.Path() / "data.csa", CollectPackSources(folder.Path() / "staging"), &error))
      << error;
  fs::remove_all(folder.Path() / "staging");
  folder.WriteFile(kInitFileName, "\nLibrary.sli\n\nPacked records test " + std::to_string(::getpid()) + "\n\n");

  for (std::int64_t run = 1; run <= 2; ++run) {
    RunProgram(folder, "-g_w=640 -g_h=480 -s_e=0");
    EXPECT_EQ(folder.ReadFile("out.txt").find("Records"), std::string::npos) << folder.ReadFile("out.txt");
    EXPECT_EQ(RunsIn(folder.Path()), run) << "run " << run;
  }
}

}  // namespace
}  // namespace tge::test
