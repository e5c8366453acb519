// Changing level (the engine's Open, a File's FileOpen and reload) reads the
// new file once, and unloads what was there only once the new file has been
// read whole: a file gone, unreadable or damaged since it was last opened
// leaves the player in the level they were in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/FileSystem.h"
#include "core/files/StdioFileSystem.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

// The disk, counting the opens for reading of object files.
class LevelOpenCountingDisk : public StdioFileSystem {
 public:
  FileHandle Open(const std::string& name, const std::string& mode) override {
    levelOpens += name.ends_with(".sac") && mode.starts_with('r');
    return StdioFileSystem::Open(name, mode);
  }
  int levelOpens = 0;
};

// What happens to the next level's file after it was written.
struct LevelFileDamage {
  const char* name;
  void (*apply)(const tge::testing::TempFolder& folder, const std::string& file);
};

const LevelFileDamage kLevelFileDamages[] = {
    {"removed", [](const auto& folder, const std::string& file) { std::filesystem::remove(folder / file); }},
    {"a folder in its place",
     [](const auto& folder, const std::string& file) {
       std::filesystem::remove(folder / file);
       std::filesystem::create_directory(folder / file);
     }},
    {"emptied", [](const auto& folder, const std::string& file) { folder.WriteFile(file, ""); }},
    {"not an object file", [](const auto& folder, const std::string& file) { folder.WriteFile(file, "not a level"); }},
    {"cut short in its last record",
     [](const auto& folder, const std::string& file) {
       const std::string bytes = folder.ReadFile(file);
       folder.WriteFile(file, bytes.substr(0, bytes.size() - 3));
     }},
};

class LevelChangeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    hall_ = SaveLevel("Hall");
    cellar_ = SaveLevel("Cellar");
    folder.WriteFile("hall.sac", hall_);
  }
  void TearDown() override {
    SetFileSystem(nullptr);
    EngineTest::TearDown();
  }

  // The bytes of an object file holding one object of that name.
  std::string SaveLevel(const std::string& name) {
    Object& scratch = Add(*engine, "Scratch");
    Add(scratch, name);
    EXPECT_TRUE(engine->GetServices().SaveObjectFile(scratch, "scratch.sac"));
    engine->GetServices().DeleteObject(scratch, false);
    return folder.ReadFile("scratch.sac");
  }
  // The names of what holder holds once deletions are done.
  std::string Holding(const Object& holder) {
    engine->GetServices().DeletePendingObjects();
    std::string names;
    for (int i = 0; i < holder.GetChildCount(); ++i) names += holder.GetChild(i)->GetName() + ";";
    return names;
  }

  std::string hall_;
  std::string cellar_;
};

TEST_F(LevelChangeTest, TheEnginesOpenKeepsTheLevelWhenTheNextFileCannotBeRead) {
  int round = 0;
  for (const LevelFileDamage& damage : kLevelFileDamages) {
    SCOPED_TRACE(damage.name);
    RunScriptText(*engine, "this.ATessaryOpen(hall.sac);", nullptr);
    ASSERT_EQ(Holding(*engine), "Hall;");
    const Object& hall = *engine->GetChild(0);
    // Each its own file, so each error is a line of its own.
    const std::string next = "next" + std::to_string(round++) + ".sac";
    folder.WriteFile(next, cellar_);
    damage.apply(folder, next);

    ::testing::internal::CaptureStderr();
    RunScriptText(*engine, "this.ATessaryOpen(\"" + next + "\");", nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ATessaryOpen(" + next + "): "), std::string::npos) << said;
    EXPECT_NE(said.find("; the level stays as it was"), std::string::npos) << said;
    EXPECT_EQ(Holding(*engine), "Hall;");
    EXPECT_EQ(engine->GetChild(0), &hall);
    EXPECT_TRUE(hall.IsStarted());
    EXPECT_EQ(engine->GetSceneFileName(), "hall.sac");

    // Put right, the same file opens.
    std::filesystem::remove_all(folder / next);
    folder.WriteFile(next, cellar_);
    RunScriptText(*engine, "this.ATessaryOpen(\"" + next + "\");", nullptr);
    EXPECT_EQ(Holding(*engine), "Cellar;");
    EXPECT_EQ(engine->GetSceneFileName(), next);
  }
}

// A File's FileOpen of a damaged file, and its reload once its own file is
// damaged, keep it loaded with what it held and its file name.
TEST_F(LevelChangeTest, AFileKeepsWhatItHoldsWhenTheFileItLoadsCannotBeRead) {
  File& file = AddFile(*engine, "Level", "hall.sac");
  for (const LevelFileDamage& damage : kLevelFileDamages) {
    SCOPED_TRACE(damage.name);
    for (const char* name : {"hall.sac", "cellar.sac"}) std::filesystem::remove_all(folder / name);
    folder.WriteFile("hall.sac", hall_);
    ASSERT_TRUE(file.FileLoadObjects("hall.sac"));
    folder.WriteFile("cellar.sac", cellar_);
    damage.apply(folder, "cellar.sac");
    EXPECT_FALSE(file.FileLoadObjects("cellar.sac"));
    EXPECT_EQ(Holding(file), "Hall;");
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.GetFileName(), "hall.sac");

    std::filesystem::remove_all(folder / "hall.sac");
    folder.WriteFile("hall.sac", cellar_);
    damage.apply(folder, "hall.sac");
    file.ExecuteCommand(File::kFileLoad, nullptr);
    EXPECT_EQ(Holding(file), "Hall;");
    EXPECT_TRUE(file.IsLoaded());
  }
}

TEST_F(LevelChangeTest, EachLevelChangeOpensItsFileOnce) {
  AddFile(*engine, "Level", "hall.sac");
  LevelOpenCountingDisk disk;
  SetFileSystem(&disk);
  const struct {
    const char* path;
    std::string script;
  } changes[] = {
      {"a File's FileOpen", "/Level.FileOpen(hall.sac);"},
      {"a File's reload", "/Level.FileLoad();"},
      {"the engine's Open", "this.ATessaryOpen(hall.sac);"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.path);
    disk.levelOpens = 0;
    RunScriptText(*engine, change.script, nullptr);
    EXPECT_EQ(disk.levelOpens, 1);
  }
  EXPECT_EQ(Holding(*engine), "Hall;");
}

}  // namespace
}  // namespace tge::test
