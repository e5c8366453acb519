// A save that cannot be written says so on standard error, once, with the
// file and the reason, and leaves what was on the disk as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

namespace fs = std::filesystem;

// Files may grow to a few bytes while it lives: a write past that fails as
// on a full disk, for the superuser too. The signal that limit raises is
// ignored meanwhile, so the write returns its error.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t signal_ = SIG_DFL;
};

constexpr rlim_t kFullDiskBytes = 1024;

class SaveFailureTest : public EngineTest {
 protected:
  // A File loaded from "Records.sac", a file of several kilobytes.
  File& LoadedRecords() {
    Object& holder = Add(*engine, "Holder");
    for (int i = 0; i < 100; ++i) Add(holder, "Record" + std::to_string(i));
    EXPECT_TRUE(engine->SaveObjectFile(holder, "Records.sac", false, false));
    DestroyChildren(holder);
    File& file = AddFile(*engine, "Records", "Records.sac");
    EXPECT_TRUE(file.FileLoadObjects("Records.sac"));
    return file;
  }

  // What standard error takes while the command runs twice.
  static std::string SaidBy(const std::function<void()>& command) {
    ::testing::internal::CaptureStderr();
    command();
    command();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(SaveFailureTest, AFailedFileSaveSaysOnceWhichFileAndWhy) {
  File& records = LoadedRecords();
  const std::string kept = folder.ReadFile("Records.sac");
  ASSERT_GT(kept.size(), 2 * kFullDiskBytes);
  fs::create_directory(folder / "locked");
  fs::permissions(folder / "locked", fs::perms(0555));
  folder.WriteFile("plain", "a file, not a folder");
  const bool superuser = geteuid() == 0;

  struct Case {
    const char* what;
    std::string name;  // saved as, relative to the data path
    std::string reason;
    bool fullDisk;
  } cases[] = {
      {"missing folder", "no/such/Records.sac", "the folder " + (folder / "no/such") + " does not exist", false},
      {"read-only folder", "locked/Records.sac",
       "no file can be made in " + (folder / "locked") + ": Permission denied", false},
      {"path through a file", "plain/Records.sac", "the path to " + (folder / "plain") + " passes through a file",
       false},
      {"no name", "", "it is a folder", false},
      {"full disk", "Records.sac", "writing failed: File too large", true},
  };
  for (const Case& c : cases) {
    if (superuser && c.name.starts_with("locked/")) {
      std::cout << "[ note ] " << c.what << " not tried: the superuser may write a read-only folder\n";
      continue;
    }
    std::string name = c.name;
    const std::string said = SaidBy([&] {
      std::unique_ptr<FileSizeLimit> limit = c.fullDisk ? std::make_unique<FileSizeLimit>(kFullDiskBytes) : nullptr;
      records.ExecuteCommand(File::kFileSaveAs, &name);
    });
    EXPECT_EQ(said, "File /Records: FileSaveAs(" + c.name + "): Error Writing File: " + (folder / c.name) + ": " +
                        c.reason + "\n")
        << c.what;
    EXPECT_EQ(records.GetFileName(), "Records.sac") << c.what;
  }
  EXPECT_EQ(folder.ReadFile("Records.sac"), kept);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Records.sac", "locked", "plain"})) << "no temporary file stays";
}

// Saving is only for a loaded File; one that is not says so rather than
// nothing.
TEST_F(SaveFailureTest, SavingAFileThatIsNotLoadedSaysSo) {
  File& file = AddFile(*engine, "Best", "Best.sac");
  Add(file, "Score");
  const std::string said = SaidBy([&] { file.ExecuteCommand(File::kFileSave, nullptr); });
  EXPECT_EQ(said,
            "File /Best: FileSave(Best.sac): the File is not loaded, so nothing is saved (a File saves what it has "
            "loaded)\n");
  EXPECT_FALSE(fs::exists(folder / "Best.sac"));
}

// The engine's own saves from scripts say their failures the same way.
TEST_F(SaveFailureTest, TheEnginesSavesSayTheirFailures) {
  Add(*engine, "Crate");
  engine->SetDataPath(folder / "missing/");
  std::string name = "Scene.sac";
  const std::string saidSaveAs = SaidBy([&] { engine->ExecuteCommand(Engine::kATessarySaveAs, &name); });
  const std::string missing = "the folder " + (folder / "missing") + " does not exist";
  EXPECT_EQ(saidSaveAs, "Engine /: ATessarySaveAs(Scene.sac): Error Writing File: " +
                            (folder / "missing/Scene.sac") + ": " + missing + "\n");
  EXPECT_EQ(engine->GetSceneFileName(), "");
  const std::string saidSettings = SaidBy([&] { engine->ExecuteCommand(Engine::kSaveSystemSettings, nullptr); });
  EXPECT_EQ(saidSettings,
            "Engine /: SaveSystemSettings(ATessary.sas): Error Writing File: " + (folder / "missing/ATessary.sas") + ": " + missing + "\n");
}

}  // namespace
}  // namespace tge::test
