/*
 * Checks File and World behaviour. Files are written to a memory buffer and read back at a given
 * version, Worlds are copied and ticked, a File is unloaded from inside its own load or unload
 * event script, and the focus windows are followed through resume and removal.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/world/File.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "tests/core/WorldTestUtil.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

using FileTest = WorldTest;

// Writes into a 1024-byte memory buffer, then cuts the vector down to the bytes the stream reports
// as written.
std::vector<std::uint8_t> Save(Object& object, int version) {
  std::vector<std::uint8_t> bytes(1024);
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
  stream.SetVersion(version);
  EXPECT_TRUE(object.Serialize(stream));
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

// Reads at the given version and returns Serialize's result; the truncation check relies on that
// result.
bool Load(Object& object, std::vector<std::uint8_t> bytes, int version) {
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  stream.SetVersion(version);
  return object.Serialize(stream);
}

TEST_F(FileTest, FieldsSaveByVersionAndAFileNeverLoadsAsLoaded) {
  File file;
  std::string name = "level.sac";
  std::string path = "levels\\";
  file.ExecuteCommand(File::kSetFileName, &name);
  file.ExecuteCommand(File::kSetFilePath, &path);
  std::int32_t on = 1;
  file.ExecuteCommand(File::kSetDeleteObjectsNextFrame, &on);
  file.SetFileFlag(kFileLoaded, true);

  File loaded;
  // At version 81 the name, path and flags round-trip; kFileLoaded is not restored, and AutoLoad
  // is there though this test never sets it.
  ASSERT_TRUE(Load(loaded, Save(file, 81), 81));
  EXPECT_EQ(loaded.GetFileName(), "level.sac");
  EXPECT_EQ(loaded.GetFilePath(), "levels\\");
  EXPECT_EQ(loaded.GetFileFlags(), kFileAutoLoad | kFileDeleteObjectsNextFrame);

  File old;
  // At version 59 no path comes back, but the name does.
  ASSERT_TRUE(Load(old, Save(file, 59), 59));
  EXPECT_EQ(old.GetFileName(), "level.sac");
  EXPECT_EQ(old.GetFilePath(), "");
  std::string read;
  old.ExecuteCommand(File::kGetFileName, &read);
  EXPECT_EQ(read, "level.sac");
  // Dropping the last 2 bytes of a version-81 save makes the load fail.
  std::vector<std::uint8_t> truncated = Save(file, 81);
  truncated.resize(truncated.size() - 2);
  EXPECT_FALSE(Load(old, truncated, 81));
}

TEST_F(FileTest, AWorldIsAFileThatDoesNotAutoLoadAndACopyHasListsOfItsOwn) {
  EXPECT_EQ(world->GetFileFlags() & kFileAutoLoad, 0u);
  EXPECT_EQ(world->GetWorld(), world.get());
  float timeMul = 0.5f;
  world->ExecuteCommand(World::kSetWorldTimeMul, &timeMul);
  Probe& probe = AddProbe();
  world->RepeatCommand(probe, kProbeNone, nullptr, 0);
  // The copy keeps the time factor but not the probe's repeating call: ticking it fires nothing.
  std::unique_ptr<Object> copy = CreateObject(kClassWorld, world.get(), nullptr);
  auto& worlds = World::GetWorldList();
  ASSERT_EQ(worlds.back(), copy.get());
  World& other = *worlds.back();
  EXPECT_EQ(other.GetTimeMul(), 0.5f);
  EXPECT_EQ(other.GetWorld(), &other);
  other.WorldTick();
  EXPECT_EQ(probe.calls.size(), 0u);
  copy.reset();
  EXPECT_EQ(worlds.back(), world.get());
}

}  // namespace
}  // namespace tge::test

namespace tge::test {
namespace {

// The inner File's own load or unload event unloads the outer File holding
// it; the inner File must outlive the command that raised the event.
TEST_F(FileTest, AFileUnloadedByItsOwnLoadOrUnloadEventFinishesTheCommand) {
  // The temporary folder becomes the data path, and inner.sac is saved holding one child File.
  const tge::testing::TempFolder folder;
  services.SetDataPath(folder.Path().string() + "/");
  File saved;
  saved.AddChild(std::make_unique<File>());
  ASSERT_TRUE(services.SaveObjectFile(saved, "inner.sac"));
  for (const std::uint32_t command : {File::kFileLoad, File::kFileUnLoad}) {
    auto& outer = static_cast<File&>(*world->AddChild(std::make_unique<File>()));
    auto& inner = static_cast<File&>(*outer.AddChild(std::make_unique<File>()));
    std::string name = "inner.sac";
    inner.ExecuteCommand(File::kSetFileName, &name);
    inner.SetUseScript(true);
    inner.GetScripts()->push_back({"OnFileLoaded", "parent.FileUnLoad();", File::kOnFileLoaded, 0});
    inner.GetScripts()->push_back({"OnFileUnloaded", "parent.FileUnLoad();", File::kOnFileUnloaded, 0});
    // The inner File's event script unloads the outer File from inside this command; the outer
    // File ends up empty, and it is detached before the next round.
    inner.ExecuteCommand(command, nullptr);
    EXPECT_EQ(outer.GetChildCount(), 0);
    world->DetachChild(outer);
  }
}

TEST_F(FileTest, TheFocusWindowComesBackOnResumeAndIsForgottenWhenRemoved) {
  Probe& first = AddProbe("first");
  Probe& second = AddProbe("second");
  world->AddWindow(first);
  world->SetFocusWindow(&first);
  world->SetFocusWindow(&second);
  EXPECT_EQ(world->GetPreviousFocusWindow(), &first);
  // Resuming restores the current focus window as the global focus.
  world->ExecuteCommand(kCommandResumeGame, nullptr);
  EXPECT_EQ(World::GetGlobalFocus(), &second);
  // Removing the focused window clears both the global focus and the World's focus, but the
  // previous focus stays.
  world->RemoveWindow(second);
  EXPECT_EQ(World::GetGlobalFocus(), nullptr);
  EXPECT_EQ(world->GetFocusWindow(), nullptr);
  EXPECT_EQ(world->GetPreviousFocusWindow(), &first);
  first.Delete(false);
  EXPECT_EQ(world->GetPreviousFocusWindow(), nullptr) << "held weakly";
}

}  // namespace
}  // namespace tge::test
