/*
 * Exercises SaveStorage against a temporary user data folder that each test installs as
 * XDG_DATA_HOME, checking save paths, file contents, permissions and the status GetSaveStatus
 * reports after each write. Every written save holds eight bytes ahead of the caller's data, so
 * the expected contents and sizes include them.
 */
#include "services/SaveStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "services/ErrorMessage.h"
#include "tests/services/TestBytes.h"

namespace tge {
namespace {

// Points the user's data folder at a temporary folder for one test.
class SaveStorageTest : public ::testing::Test {
 protected:
  // Passing 1 lets setenv replace any existing value, so the user's real data folder is never
  // written.
  void SetUp() override { setenv("XDG_DATA_HOME", folder.Path("home").c_str(), 1); }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  // The call itself must return 0; the status arrives through the out parameter, 1 after a
  // successful or empty write and -1 after a refused one.
  std::int32_t Status() const {
    std::int32_t result = 0;
    EXPECT_EQ(storage.GetSaveStatus(0, 0, &result), 0);
    return result;
  }

  test::TempDataFolder folder;
  SaveStorage storage;
};

TEST_F(SaveStorageTest, DefaultFolderIsTheUsersDataFolderAndSavesReplace) {
  ASSERT_EQ(storage.InitSaveStorage(), 1);
  EXPECT_EQ(storage.GetSaveDirectory(), "C:\\");
  const std::string path = storage.GetSavePath("slot1");
  EXPECT_EQ(path, folder.Path("home").string() + "/tarnwick/slot1");
  const std::uint8_t first[] = {1, 2, 3, 4, 5};
  const std::uint8_t second[] = {9};
  EXPECT_EQ(storage.WriteSaveData("slot1", first, sizeof first), 0);
  EXPECT_EQ(Status(), 1);
  EXPECT_EQ(storage.WriteSaveData("slot1", second, sizeof second), 0);
  // The second write replaces the first: only its single byte follows the eight leading bytes, and
  // the first write's five bytes are gone.
  EXPECT_EQ(folder.Read("home/tarnwick/slot1"), (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 9}));
  // Exactly one entry remains in the folder, so replacing a save leaves no side files behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("home/tarnwick")), {}), 1);
}

// Each name is its own file, whatever names the writer uses on the way.
TEST_F(SaveStorageTest, SavingOneNameKeepsEveryOther) {
  const std::uint8_t first[] = {1};
  const std::uint8_t second[] = {2};
  storage.WriteSaveData("Hero.tmp", first, 1);
  storage.WriteSaveData("Hero", second, 1);
  EXPECT_EQ(Status(), 1);
  EXPECT_EQ(folder.Read("home/tarnwick/Hero.tmp"), (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(folder.Read("home/tarnwick/Hero"), (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 2}));
}

// A read-only save is refused as a file that cannot be opened, for the
// superuser too, and keeps its bytes and its mode.
TEST_F(SaveStorageTest, AReadOnlySaveIsRefusedAndKept) {
  const std::uint8_t first[] = {1};
  const std::uint8_t second[] = {2};
  storage.WriteSaveData("locked", first, 1);
  const std::filesystem::path path = storage.GetSavePath("locked");
  std::filesystem::permissions(path, std::filesystem::perms(0444));
  storage.WriteSaveData("locked", second, 1);
  EXPECT_EQ(Status(), -1);
  EXPECT_EQ(std::string(GetErrorMessage()), "File Open Error: " + path.string() + ": the file is read-only");
  EXPECT_EQ(folder.Read("home/tarnwick/locked"), (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0444));
}

TEST_F(SaveStorageTest, GameFoldersAreHonoured) {
  storage.SetSaveDirectory("SaveGame\\");
  EXPECT_EQ(storage.GetSavePath("a"), folder.Path("home").string() + "/tarnwick/SaveGame/a");
  storage.SetSaveDirectory("D:\\Games\\Tarn\\SaveGame\\");
  EXPECT_EQ(storage.GetSavePath("a"), folder.Path("home").string() + "/tarnwick/Games/Tarn/SaveGame/a");
  storage.SetSaveDirectory(folder.Path("abs").string() + "\\SaveGame\\");
  EXPECT_EQ(storage.GetSavePath("a"), folder.Path("abs").string() + "/SaveGame/a");
  const std::uint8_t data[] = {7};
  storage.WriteSaveData("a", data, 1);
  EXPECT_EQ(Status(), 1);
  EXPECT_EQ(folder.Read("abs/SaveGame/a").size(), 9u);
}

TEST_F(SaveStorageTest, EmptySavesWriteNothingAndBadNamesOrFoldersFail) {
  const std::uint8_t data[] = {7};
  // A zero length and a null buffer both succeed without creating a file.
  storage.WriteSaveData("empty", data, 0);
  storage.WriteSaveData("null", nullptr, 4);
  EXPECT_EQ(Status(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("home/tarnwick/empty")));
  for (const char* name : {"../escape", "a/b", "a\\b", "..", ""}) {
    storage.WriteSaveData(name, data, 1);
    EXPECT_EQ(Status(), -1) << name;
    // rfind at position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(GetErrorMessage()).rfind("File Open Error:", 0), 0u) << name;
  }
  folder.Write("blocker", {0});  // a file where the folder should be
  storage.SetSaveDirectory(folder.Path("blocker").string() + "/");
  storage.WriteSaveData("slot", data, 1);
  EXPECT_EQ(Status(), -1);
  // Back at the default folder the write succeeds, so the status reflects only the latest write
  // and not the earlier failure.
  storage.SetSaveDirectory("C:\\");
  storage.WriteSaveData("slot", data, 1);
  EXPECT_EQ(Status(), 1);
  // A null out pointer is accepted and the call still returns 0.
  EXPECT_EQ(storage.GetSaveStatus(0, 0, nullptr), 0);
}

}  // namespace
}  // namespace tge
