/*
 * Checks that WriteFileSafely and WriteDiskFileSafely replace a target's whole contents or leave
 * it exactly as it was. The checks cover keeping the file's permission bits, writing through a
 * symbolic link, refusing targets that cannot be written with kOpenFailed, and keeping the old
 * file when the stream writer reports failure. Each test compares the folder's sorted listing, so
 * no temporary file may be left behind. The last test has four threads rewrite one file while the
 * main thread reads it and counts any read that mixes two writers' bytes.
 */
#include "core/files/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/files/SerializeStream.h"
#include "tests/support/TempFolder.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

SafeWrite WriteText(const std::string& path, const std::string& text) {
  // The string's bytes are passed as they are; size() leaves out the terminating zero, so none is
  // written.
  return WriteFileSafely(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  // EXPECT rather than ASSERT because this function returns a value; on failure the zeroed status
  // gives mode 0.
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits, so a regular file's 0100644 compares as 0644.
  return status.st_mode & 07777;
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator gives no order, so the names are sorted to compare listings exactly.
  std::sort(names.begin(), names.end());
  return names;
}

// Files whose names a temporary might have taken stay as they are.
TEST(SafeFileWriter, ReplacesTheWholeFileKeepsItsModeAndTouchesNothingElse) {
  testing::TempFolder folder;
  // umask can only be read by setting it, so 022 is set briefly and the previous mask is put back
  // on the next line.
  const mode_t mask = umask(022);
  umask(mask);
  ASSERT_EQ(WriteText(folder / "t", "first"), SafeWrite::kWritten);
  // A file made by the write gets 0666 less the umask; with a umask of 022 that is 0644.
  EXPECT_EQ(ModeOf(folder / "t"), 0666u & ~mask);
  // Each decoy holds its own name as contents, so a later read shows whether the write touched it.
  for (const char* name : {"t.tmp", "t..tmp", ".t.tmp"}) folder.WriteFile(name, name);
  // 0640 is not what the umask gives, so the next check shows the mode was kept rather than made
  // afresh.
  fs::permissions(folder / "t", fs::perms(0640));
  ASSERT_EQ(WriteText(folder / "t", "second"), SafeWrite::kWritten);
  EXPECT_EQ(folder.ReadFile("t"), "second");
  EXPECT_EQ(ModeOf(folder / "t"), 0640u);
  for (const char* name : {"t.tmp", "t..tmp", ".t.tmp"}) EXPECT_EQ(folder.ReadFile(name), name);
  EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{".t.tmp", "t", "t..tmp", "t.tmp"}));
}

TEST(SafeFileWriter, ALinkIsWrittenThroughAndStays) {
  testing::TempFolder folder;
  folder.WriteFile("real", "old");
  fs::create_symlink(folder / "real", folder / "link");
  ASSERT_EQ(WriteText(folder / "link", "new"), SafeWrite::kWritten);
  // The link is not replaced by a regular file; the new contents land in the file it points to.
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(folder.ReadFile("real"), "new");
}

// A file without any write permission is read-only for every user, the
// superuser too; a folder or a missing folder cannot take the file.
TEST(SafeFileWriter, TargetsThatMayNotBeWrittenAreRefusedAndKept) {
  testing::TempFolder folder;
  // None of these modes has a write bit: 0444 is read for all, 0400 read for the owner only, 0555
  // read and execute.
  for (unsigned mode : {0444u, 0400u, 0555u}) {
    folder.WriteFile("locked", "old");
    fs::permissions(folder / "locked", fs::perms(mode));
    EXPECT_EQ(WriteText(folder / "locked", "new"), SafeWrite::kOpenFailed) << std::oct << mode;
    EXPECT_EQ(folder.ReadFile("locked"), "old") << std::oct << mode;
    EXPECT_EQ(ModeOf(folder / "locked"), mode);
    // Write permission is given back so the next round's WriteFile can put "old" into the file
    // again.
    fs::permissions(folder / "locked", fs::perms(0644));
  }
  fs::create_directory(folder / "folder");
  EXPECT_EQ(WriteText(folder / "folder", "new"), SafeWrite::kOpenFailed);
  // Missing parent folders are not created, so the write is refused.
  EXPECT_EQ(WriteText(folder / "no/such/folder/x", "new"), SafeWrite::kOpenFailed);
  EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"folder", "locked"}));
}

// A writer that puts "abcd" into the stream and reports the outcome given.
std::function<bool(SerializeStream&)> WriteAbcd(bool outcome) {
  return [outcome](SerializeStream& stream) {
    // Stored low byte first, this word is the bytes 'a', 'b', 'c', 'd', which is what the file is
    // expected to hold.
    std::int32_t word = 0x64636261;
    stream.Serialize(word);
    return outcome;
  };
}

TEST(SafeFileWriter, AFailedStreamWriteKeepsTheOldFile) {
  testing::TempFolder folder;
  folder.WriteFile("scene.sac", "old");
  // The writer returns false after writing, so the result is kWriteFailed, the old contents stay
  // and no temporary remains.
  EXPECT_EQ(WriteDiskFileSafely(folder / "scene.sac", WriteAbcd(false)), SafeWrite::kWriteFailed);
  EXPECT_EQ(folder.ReadFile("scene.sac"), "old");
  EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"scene.sac"});
  EXPECT_EQ(WriteDiskFileSafely(folder / "scene.sac", WriteAbcd(true)), SafeWrite::kWritten);
  EXPECT_EQ(folder.ReadFile("scene.sac"), "abcd");
}

// Writers that share a target never share a temporary file: whoever renames
// last wins, and a reader always finds one writer's whole file.
TEST(SafeFileWriter, WritersAtOnceAlwaysLeaveAWholeFile) {
  testing::TempFolder folder;
  // Each writer fills the file with one byte equal to its id and the first file is all 0xFF, so
  // any read of another size or of mixed bytes is torn.
  constexpr std::size_t kBytes = 32 * 1024;
  constexpr int kWriters = 4;
  constexpr int kWritesEach = 20;
  const std::string target = folder / "settings";
  ASSERT_EQ(WriteFileSafely(target, std::vector<std::uint8_t>(kBytes, 0xFF)), SafeWrite::kWritten);

  std::atomic<int> writersLeft{kWriters};
  std::atomic<int> failedWrites{0};
  std::vector<std::thread> writers;
  for (int id = 0; id < kWriters; ++id) {
    writers.emplace_back([&, id] {
      const std::vector<std::uint8_t> bytes(kBytes, std::uint8_t(id));
      // The bool adds 1 for each write that did not report kWritten.
      for (int i = 0; i < kWritesEach; ++i) failedWrites += WriteFileSafely(target, bytes) != SafeWrite::kWritten;
      --writersLeft;
    });
  }
  int reads = 0;
  int torn = 0;
  // The `reads == 0` test makes at least one read happen even if every writer is done before the
  // loop starts.
  while (writersLeft > 0 || reads == 0) {
    const std::string bytes = folder.ReadFile("settings");
    // The || stops at a wrong size, so front() is never called on an empty read.
    torn += bytes.size() != kBytes || bytes.find_first_not_of(bytes.front()) != std::string::npos;
    ++reads;
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"settings"});
}

}  // namespace
}  // namespace tge
