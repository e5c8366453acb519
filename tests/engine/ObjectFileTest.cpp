/*
 * Writes object trees to .sac files, reads them back under another object, and checks what each
 * load builds and what it refuses. Saves and loads go through the engine, with File objects
 * loading, unloading and saving their own files. Each test builds objects with Add and AddFile,
 * saves, then loads under a fresh "Holder" so that loaded children can be told apart from the
 * originals. Corrupt and over-deep files are written as raw bytes made from the good file of one
 * object, and each refusal must leave the holder empty and the live object count unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/trees/ObjectFile.h"
#include "core/trees/ObjectServices.h"
#include "services/ErrorMessage.h"
#include "tests/engine/EngineTestFixture.h"
#include "core/world/File.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"

namespace tge::test {
namespace {

using ObjectFileTest = EngineTest;

// Packs each 32-bit word in host byte order, four bytes apiece, so Words({1, 2}) is eight bytes;
// the tests join these with copied record bytes to hand-build files.
std::string Words(std::initializer_list<std::int32_t> words) {
  std::string bytes(words.size() * 4, '\0');
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

// Holder is added after the save, so the file holds only Level, Menu and Sky, which become
// holder's three children; byte equality on resaving means holder's subtree serializes exactly as
// the engine's did.
TEST_F(ObjectFileTest, SceneSavedLoadedAndSavedAgainIsByteIdentical) {
  Object& level = Add(*engine, "Level");
  Add(Add(level, "Door"), "Handle");
  Add(level, "Lamp");
  AddFile(*engine, "Menu", "menu.sac");
  Add(*engine, "Sky");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "scene.sac", false, false));

  Object& holder = Add(*engine, "Holder");
  ASSERT_TRUE(engine->LoadObjectFile(holder, "scene.sac"));
  ASSERT_EQ(holder.GetChildCount(), 3);
  EXPECT_EQ(holder.GetChild(0)->GetChild(0)->GetChild(0)->GetName(), "Handle");
  EXPECT_EQ(holder.GetChild(0)->GetChild(1)->GetName(), "Lamp");
  EXPECT_EQ(holder.GetChild(1)->GetClassId(), kClassFile);
  ASSERT_TRUE(engine->SaveObjectFile(holder, "again.sac", false, false));
  EXPECT_EQ(folder.ReadFile("again.sac"), folder.ReadFile("scene.sac"));
}

// Large parents, in the file and the one it is loaded into, make room for
// their children before they come: each name still finds the first of it
// in child order, the parent's own children before the file's.
TEST_F(ObjectFileTest, LargeParentsFindTheFirstOfEachNameAfterALoad) {
  // Level gets Crowd and then L0 to L29 followed by L0 to L9 again, and Crowd gets C0 to C29 then
  // C0 to C9, so both names in the range 0 to 9 appear twice.
  Object& level = Add(*engine, "Level");
  Object& crowd = Add(level, "Crowd");
  for (int i = 0; i < 40; ++i) {
    Add(level, "L" + std::to_string(i % 30));
    Add(crowd, "C" + std::to_string(i % 30));
  }
  ASSERT_TRUE(engine->SaveObjectFile(level, "crowd.sac", false, false));

  Object& holder = Add(*engine, "Holder");
  Object& own = Add(holder, "L3");
  // Holder ends with its own L3 followed by Level's 41 children, 42 in all.
  ASSERT_TRUE(engine->LoadObjectFile(holder, "crowd.sac"));
  ASSERT_EQ(holder.GetChildCount(), 42);
  EXPECT_EQ(holder.FindDirectChild("L3"), &own);
  // Searching after own, the next L3 is at index 5: own at 0, Crowd at 1, then L0, L1, L2, L3 at 2
  // to 5.
  EXPECT_EQ(holder.FindDirectChild("L3", &own), holder.GetChild(5));
  // i % 30 never passes 29, so no L35 exists.
  EXPECT_EQ(holder.FindDirectChild("L35"), nullptr);
  Object& loaded = *holder.FindDirectChild("Crowd");
  ASSERT_EQ(loaded.GetChildCount(), 40);
  EXPECT_EQ(loaded.FindDirectChild("C7"), loaded.GetChild(7));
  // C7 is at index 7 and again at 37 (30 + 7); the second argument makes the search start after
  // the first one.
  EXPECT_EQ(loaded.FindDirectChild("C7", loaded.GetChild(7)), loaded.GetChild(37));
}

TEST_F(ObjectFileTest, FileInsideASubtreeIsWrittenWithoutItsChildrenAndAutoLoadsItsOwn) {
  File& inner = AddFile(*engine, "Inner", "inner.sac");
  Add(inner, "Crate");
  // inner.sac holds Crate; outer.sac, saved next, holds the Inner File, and the test expects Crate
  // to come back only by Inner loading inner.sac.
  ASSERT_TRUE(engine->SaveObjectFile(inner, "inner.sac", false, false));
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "outer.sac", false, false));

  Object& holder = Add(*engine, "Holder");
  ASSERT_TRUE(engine->LoadObjectFile(holder, "outer.sac"));
  auto& loaded = static_cast<File&>(*holder.GetChild(0));
  EXPECT_TRUE(loaded.IsLoaded());
  ASSERT_EQ(loaded.GetChildCount(), 1);
  EXPECT_EQ(loaded.GetChild(0)->GetName(), "Crate");
}

// A level File standing in a World loads its objects into that World: a
// body in a Space loaded there is built in the World's physics, as one
// written into the World's own file is.
TEST_F(ObjectFileTest, AFileInsideAWorldLoadsItsObjectsIntoThatWorld) {
  Object& scratch = Add(*engine, "Scratch");
  RunScriptText(Add(Add(scratch, "Yard", kClassSpace), "Crate"),
                "this.SetUsePhysics(1); this.SetEnableRigidBody(1); this.AddGeometry();", nullptr);
  ASSERT_TRUE(engine->SaveObjectFile(scratch, "crate.sac", false, false));
  // Deleting the scratch tree leaves crate.sac as the only source of the Crate.
  engine->GetServices().DeleteObject(scratch, false);
  auto& world = static_cast<World&>(Add(*engine, "Game", kClassWorld));
  std::int32_t on = 1;
  // Physics is switched on and the World precalculated before the level file is added and loaded.
  world.ExecuteCommand(World::kSetWorldEnablePhysics, &on);
  world.Precalculate();
  File& level = AddFile(world, "Level", "crate.sac");
  level.ExecuteCommand(File::kFileLoad, nullptr);
  Object* crate = ResolveScriptPath(*engine, "/Game/Level/Yard/Crate", nullptr);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetWorld(), &world);
  EXPECT_NE(crate->GetBody(), nullptr);
}

TEST_F(ObjectFileTest, FilesThatIncludeThemselvesStopAtTheCycle) {
  AddFile(*engine, "Self", "self.sac");
  // self.sac contains a File that names self.sac, so loading it would open the same file again.
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "self.sac", false, false));
  Object& holder = Add(*engine, "Holder");
  ASSERT_TRUE(engine->LoadObjectFile(holder, "self.sac"));
  auto& file = static_cast<File&>(*holder.GetChild(0));
  EXPECT_FALSE(file.IsLoaded());
  EXPECT_EQ(file.GetChildCount(), 0);
}

TEST_F(ObjectFileTest, EnablePathFallsBackToTheDataPath) {
  Add(*engine, "Crate");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "crate.sac", false, false));
  // An empty name, EnablePath set and a folder that does not exist; the load of crate.sac must
  // still succeed and leave the engine's data path as it was.
  File& file = AddFile(*engine, "Box", "");
  file.SetFileFlag(kFileEnablePath, true);
  std::string folderName = "missing/";
  file.ExecuteCommand(File::kSetFilePath, &folderName);
  const std::string dataPath = engine->GetDataPath();
  EXPECT_TRUE(file.FileLoadObjects("crate.sac"));
  EXPECT_EQ(file.GetFileName(), "crate.sac");
  EXPECT_EQ(engine->GetDataPath(), dataPath);
}

// A file is refused whole: nothing attached, nothing left alive.
TEST_F(ObjectFileTest, CorruptFilesAreRefusedWithTheirNameAndLeaveNothing) {
  Add(*engine, "A");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "good.sac", false, false));
  const std::string good = folder.ReadFile("good.sac");
  const std::string object = good.substr(12);  // one record's state after its parent index
  // In the parent-loop case the first record names the second as its parent and the second names
  // the first; the self-parent case names the only record as its own parent.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 3)},
      {"parent out of range", Words({81, 1, 5}) + object},
      {"parent loop", Words({81, 2, 1}) + object + Words({0}) + object},
      {"self parent", Words({81, 1, 0}) + object},
      {"unknown class", Words({81, 1, -1, 42, 0})},
      {"engine class", Words({81, 1, -1, 1, 0})},
      {"huge count", Words({81, 0x7fffffff, -1}) + object},
      {"negative count", Words({81, -4})},
      {"newer version", Words({82, 0})},
      {"empty", ""},
  };
  Object& holder = Add(*engine, "Holder");
  // Taken after holder exists, so any object a refused load creates and fails to free shows up as
  // a change.
  const int live = Object::GetLiveObjectCount();
  for (const Case& c : cases) {
    folder.WriteFile("bad.sac", c.bytes);
    EXPECT_FALSE(engine->LoadObjectFile(holder, "bad.sac")) << c.what;
    // The error message must name the file that was refused.
    EXPECT_NE(std::string(GetErrorMessage()).find("bad.sac"), std::string::npos) << c.what;
    EXPECT_EQ(holder.GetChildCount(), 0) << c.what;
    EXPECT_EQ(Object::GetLiveObjectCount(), live) << c.what;
  }
}

// A chain of objects, each the parent of the next, as deep as the tree
// allows below holder loads and is walked; one level more is refused.
TEST_F(ObjectFileTest, FilesDeeperThanTheTreeAllowsAreRefused) {
  Add(*engine, "A");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "good.sac", false, false));
  const std::string object = folder.ReadFile("good.sac").substr(12);
  // Builds length records where record i names record i - 1 as its parent, so each object is the
  // only child of the one before.
  auto chain = [&object](int length) {
    std::string bytes = Words({81, length, -1}) + object;
    for (int i = 1; i < length; ++i) bytes += Words({i - 1}) + object;
    return bytes;
  };
  Object& holder = Add(*engine, "Holder");  // two levels below the root, the engine being one
  // Holder sits two levels down, so a chain of room objects reaches the deepest allowed level and
  // room + 1 goes one past it.
  const int room = Object::kMaxTreeDepth - 2;
  folder.WriteFile("deep.sac", chain(room + 1));
  EXPECT_FALSE(engine->LoadObjectFile(holder, "deep.sac"));
  EXPECT_NE(std::string(GetErrorMessage()).find("deeper than 1000"), std::string::npos) << GetErrorMessage();
  EXPECT_EQ(holder.GetChildCount(), 0);

  folder.WriteFile("deep.sac", chain(room));
  ASSERT_TRUE(engine->LoadObjectFile(holder, "deep.sac"));
  // Precalculate, Draw and StartGame each walk the whole chain at the greatest allowed depth.
  holder.Precalculate();
  holder.Draw();
  holder.ExecuteCommand(kCommandStartGame, nullptr);
  ASSERT_TRUE(engine->SaveObjectFile(holder, "again.sac", false, false));
  EXPECT_EQ(folder.ReadFile("again.sac"), folder.ReadFile("deep.sac"));
  // The deep chain is destroyed explicitly here instead of being left in the tree at teardown.
  DestroyChildren(holder);
}

TEST_F(ObjectFileTest, AFailedWriteKeepsTheOldFile) {
  Add(*engine, "A");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "keep.sac", false, false));
  const std::string before = folder.ReadFile("keep.sac");
  // With the file read-only the save must fail, leave the earlier bytes in place, and report the
  // path with the reason.
  std::filesystem::permissions(folder / "keep.sac", std::filesystem::perms(0444));
  Add(*engine, "B");
  EXPECT_FALSE(engine->SaveObjectFile(*engine, "keep.sac", false, false));
  EXPECT_EQ(std::string(GetErrorMessage()), "Error Writing File: " + (folder / "keep.sac") + ": the file is read-only");
  EXPECT_EQ(folder.ReadFile("keep.sac"), before);
  // A path through folders that do not exist is also refused.
  EXPECT_FALSE(engine->SaveObjectFile(*engine, "no/such/folder/x.sac", false, false));
}

// Unloading with DeleteObjectsNextFrame detaches at once; the children stay
// at work until the next frame step.
TEST_F(ObjectFileTest, FileCommandsSaveOnlyWhileLoadedAndUnloadDetachesAtOnce) {
  Add(*engine, "Crate");
  ASSERT_TRUE(engine->SaveObjectFile(*engine, "crate.sac", false, false));
  File& file = AddFile(*engine, "Box", "crate.sac");
  file.ExecuteCommand(File::kFileSave, nullptr);  // FileSave while not loaded
  file.ExecuteCommand(File::kFileLoad, nullptr);  // FileLoad
  ASSERT_TRUE(file.IsLoaded());
  std::string copy = "copy.sac";
  // Save As writes the loaded children, so copy.sac must match crate.sac byte for byte.
  file.ExecuteCommand(File::kFileSaveAs, &copy);
  EXPECT_EQ(folder.ReadFile("copy.sac"), folder.ReadFile("crate.sac"));

  file.SetFileFlag(kFileDeleteObjectsNextFrame, true);
  // Kept so the Crate can be checked after the unload detaches it.
  const Object* crate = file.GetChild(0);
  const int live = Object::GetLiveObjectCount();
  file.ExecuteCommand(File::kFileUnLoad, nullptr);  // FileUnLoad
  EXPECT_EQ(file.GetChildCount(), 0);
  EXPECT_FALSE(file.IsLoaded());
  // With DeleteObjectsNextFrame set, unloading detaches the Crate but leaves it alive and not
  // retired; only DeletePendingObjects frees it, dropping the count by one.
  EXPECT_EQ(Object::GetLiveObjectCount(), live);
  EXPECT_EQ(crate->GetParent(), nullptr);
  EXPECT_FALSE(crate->IsRetired());
  engine->GetServices().DeletePendingObjects();
  EXPECT_EQ(Object::GetLiveObjectCount(), live - 1);
}

}  // namespace
}  // namespace tge::test
