// The file layer charges the script at work for what files cost: each open
// (one that finds nothing too), each folder listed to match a name's letter
// case and the entries passed, each byte read or written through a stream,
// and a safe write's own steps; a memory buffer's bytes cost nothing, and
// outside any script nothing is charged.
#include "core/files/FileWork.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files/SafeFileWriter.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/support/TempFolder.h"

namespace tge {
namespace {

constexpr std::size_t kFileBytes = 4096;

// The units work takes under a script's count, and asserts that the same
// work outside one leaves a later count untouched.
long long Charged(const std::function<void()>& work) {
  work();
  long long before = 0;
  long long after = 0;
  {
    const ScriptWorkScope scope;
    before = ScriptWorkLeft();
    work();
    after = ScriptWorkLeft();
  }
  EXPECT_EQ(ScriptWorkLeft(), 0);
  return before - after;
}

class FileWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::uint8_t> bytes(kFileBytes, 7);
    ASSERT_EQ(WriteFileSafely(path, bytes), SafeWrite::kWritten);
  }

  testing::TempFolder folder;
  std::string path = folder / "data.bin";
};

TEST_F(FileWorkTest, OpensAndBytesReadOrWrittenAreCharged) {
  const auto dwords = [this](const char* mode) {
    return [this, mode] {
      SerializeStream stream;
      stream.SetFileSystem(GetDiskFileSystem());
      ASSERT_TRUE(stream.Open(path, mode));
      std::vector<std::uint32_t> values(kFileBytes / 4);
      // One dword at a time: the bytes add up though no single read makes a unit.
      for (std::uint32_t& value : values) stream.SerializeDword(&value);
    };
  };
  const long long bytes = kFileBytes / kFileBytesPerWorkUnit;
  const struct {
    const char* name;
    std::function<void()> work;
    long long units;
  } cases[] = {
      {"read", dwords("rb"), kWorkPerFileOpened + bytes},
      {"written", dwords("wb"), kWorkPerFileOpened + bytes},
      {"loaded whole, then read from memory",
       [this] {
         SerializeStream stream;
         stream.SetFileSystem(GetDiskFileSystem());
         ASSERT_TRUE(stream.OpenAndLoad(path));
         std::vector<std::uint8_t> values(kFileBytes);
         stream.SerializeBytes(values.data(), values.size());
       },
       kWorkPerFileOpened + bytes},
      // Its folder is listed for a name in another letter case, and no
      // folder below the one missing.
      {"a missing file looked for",
       [this] {
         SerializeStream stream;
         stream.SetFileSystem(GetDiskFileSystem());
         EXPECT_FALSE(stream.Open(folder / "Missing\\Deeper\\Nowhere.bin", "rb"));
       },
       2 * kWorkPerFileOpened + kWorkPerFolderEntry},
      {"a file a library opens, found by another letter case",
       [this] { EXPECT_EQ(ResolveFileToOpen(folder / "DATA.BIN"), path); },
       2 * kWorkPerFileOpened + kWorkPerFolderEntry},
      {"a memory buffer",
       [] {
         SerializeStream stream;
         stream.OpenMemoryBuffer(kFileBytes, "wb");
         std::vector<std::uint8_t> values(kFileBytes);
         stream.SerializeBytes(values.data(), values.size());
       },
       0},
  };
  for (const auto& c : cases) EXPECT_EQ(Charged(c.work), c.units) << c.name;
}

// The temporary file made, the bytes written and synced, the rename: by
// bytes handed over, or by a stream writing the temporary file.
TEST_F(FileWorkTest, ASafeWriteIsChargedItsOwnSteps) {
  const std::vector<std::uint8_t> bytes(kFileBytes, 9);
  const long long steps = kWorkPerFileOpened + static_cast<long long>(kFileBytes / kFileBytesPerWorkUnit) +
                          kWorkPerSafeWrite + static_cast<long long>(kFileBytes / kSyncedBytesPerWorkUnit);
  EXPECT_EQ(Charged([&] { ASSERT_EQ(WriteFileSafely(path, bytes), SafeWrite::kWritten); }), steps);
  const auto write = [&bytes](SerializeStream& stream) {
    std::vector<std::uint8_t> copy = bytes;
    return stream.SerializeBytes(copy.data(), copy.size()) == copy.size();
  };
  // The stream opens the temporary file by name: one open more.
  EXPECT_EQ(Charged([&] { ASSERT_EQ(WriteDiskFileSafely(path, write), SafeWrite::kWritten); }),
            steps + kWorkPerFileOpened);
}

}  // namespace
}  // namespace tge
