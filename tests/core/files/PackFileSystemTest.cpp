/*
 * Tests the pack archive file system over a folder. Archives built by the pack writer are opened
 * through FolderFileSystem, which counts the opens it passes to the disk. Entries are found by
 * name in any case with either separator. A handle seeks and reads within its entry's window,
 * write mode makes a loose file in the folder, and the archive handle is reused while only one
 * entry is open. The pack serves as the default file system until it is closed. A parameterized
 * suite damages header or table bytes and expects each damaged image to be refused with a message
 * naming the file.
 */
#include "core/files/PackFileSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/files/SerializeStream.h"
#include "tests/support/TempFolder.h"
#include "tools/PackWriter.h"

namespace tge {
namespace {

// Serves names below a folder through the disk back-end and counts opens, so
// loose files land in the test's folder and handle reuse can be seen.
class FolderFileSystem : public FileSystem {
 public:
  // Every name is joined onto this root before the disk opens it.
  explicit FolderFileSystem(std::filesystem::path root) : root_(std::move(root)) {}
  // Only Open increments this count, so it shows how often the pack goes back to the base for the
  // archive.
  int opens = 0;

  FileHandle Open(const std::string& name, const std::string& mode) override {
    ++opens;
    return disk_.Open((root_ / name).string(), mode);
  }
  int Close(FileHandle h) override { return disk_.Close(h); }
  std::size_t Read(void* d, std::size_t s, std::size_t n, FileHandle h) override {
    return disk_.Read(d, s, n, h);
  }
  std::size_t Write(const void* d, std::size_t s, std::size_t n, FileHandle h) override {
    return disk_.Write(d, s, n, h);
  }
  std::int64_t Tell(FileHandle h) override { return disk_.Tell(h); }
  int Seek(FileHandle h, std::int64_t o, int origin) override { return disk_.Seek(h, o, origin); }
  int Eof(FileHandle h) override { return disk_.Eof(h); }
  // Both entry lookups return 0 here: a plain folder has no entry table.
  std::int64_t GetEntrySize(const std::string&) override { return 0; }
  std::int64_t GetEntryOffset(const std::string&) override { return 0; }

 private:
  std::filesystem::path root_;
  FileSystem& disk_ = *GetDiskFileSystem();
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The sources mix case and separators. Dup.bin and dup.bin differ only in case, so they name the
// same entry.
std::vector<PackSource> Sources() {
  return {{"Sounds/Hit.WAV", Bytes("hit")},     {"Textures\\Wall.PNG", Bytes("wall")},
          {"readme.txt", Bytes("0123456789")},
          {"ipigcnu.dat", Bytes("A")},           {"mgbclui.dat", Bytes("B")},
          {"Dup.bin", Bytes("first")},           {"dup.bin", Bytes("second")}};
}

class PackFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The archive is opened by its bare name through base_, which resolves it under the test's
    // folder.
    ASSERT_TRUE(WritePackFile(folder_.Path() / "data.csa", Sources()));
    std::string error;
    pack_ = OpenPackFile("data.csa", &base_, false, &error);
    ASSERT_TRUE(pack_) << error;
  }
  std::string ReadEntry(const std::string& name, std::size_t bytes = 64) {
    const FileHandle file = pack_->Open(name, "rb");
    if (file == kNoFile) return "<none>";
    std::string text(bytes, '\0');
    text.resize(pack_->Read(text.data(), 1, bytes, file));
    pack_->Close(file);
    return text;
  }

  // Members are built in declaration order: folder_ must exist before base_ takes its path. The
  // pack is destroyed first, before the base it was given.
  testing::TempFolder folder_;
  FolderFileSystem base_{folder_.Path()};
  std::unique_ptr<PackFileSystem> pack_;
};

TEST_F(PackFileSystemTest, FindsNamesInAnyCaseWithEitherSeparator) {
  for (const char* name : {"textures\\wall.png", "Textures/Wall.PNG", "TEXTURES\\WALL.PNG",
                           "textures/wall.png"}) {
    EXPECT_EQ(ReadEntry(name, 4), "wall") << name;
    EXPECT_EQ(pack_->GetEntrySize(name), 4) << name;
  }
  EXPECT_EQ(ReadEntry("sounds\\hit.wav", 3), "hit");  // stored with '/'
  EXPECT_EQ(pack_->GetEntryCount(), 7u);
  // The table keeps all seven entries. The stored name reads back lower-cased and with
  // backslashes.
  EXPECT_STREQ(pack_->GetEntry(0).name, "sounds\\hit.wav");
}

TEST_F(PackFileSystemTest, NamesAreMatchedByTextAndTheLaterDuplicateWins) {
  // Each of these two names opens its own entry.
  EXPECT_EQ(ReadEntry("ipigcnu.dat", 2), "AB");  // reads run on into the next entry
  EXPECT_EQ(ReadEntry("MGBCLUI.dat", 1), "B");
  // Of the two names differing only in case, the later, "second", is the one served.
  EXPECT_EQ(ReadEntry("DUP.BIN"), "second");
  EXPECT_EQ(pack_->Open("missing.txt", "rb"), kNoFile);
  // Write mode on a name the archive does not hold also fails, unlike a known name below.
  EXPECT_EQ(pack_->Open("missing.txt", "wb"), kNoFile);
  EXPECT_EQ(pack_->GetEntrySize("missing.txt"), -1);
  EXPECT_EQ(pack_->GetEntryOffset("missing.txt"), -1);
}

TEST_F(PackFileSystemTest, HandleWorksInsideTheEntryWindow) {
  const FileHandle file = pack_->Open("readme.txt", "rb");
  ASSERT_NE(file, kNoFile);
  const std::int64_t start = pack_->GetEntryOffset("readme.txt");
  // The handle's start equals the entry's offset in the archive.
  EXPECT_EQ(pack_->GetEntryStart(file), start);
  EXPECT_EQ(pack_->GetSize(file), 10);
  EXPECT_EQ(pack_->Tell(file), 0);
  char c = 0;
  const auto charAt = [&](std::int64_t offset, int origin) {
    pack_->Seek(file, offset, origin);
    return pack_->Read(&c, 1, 1, file) == 1 ? c : '?';
  };
  // Seeking to 3 reads '3' and moves the position to 4. Two more gives 6 and reads '6'. Minus one
  // from the end gives 9 and reads '9', leaving Tell at 10 and Eof at 1.
  EXPECT_EQ(charAt(3, kSeekStart), '3');
  EXPECT_EQ(charAt(2, kSeekCurrent), '6');
  EXPECT_EQ(charAt(-1, kSeekEnd), '9');
  EXPECT_EQ(pack_->Tell(file), 10);
  EXPECT_EQ(pack_->Eof(file), 1);
  EXPECT_EQ(charAt(0, kSeekCurrent), 'A');  // past the end: the next entry's byte
  pack_->Close(file);
}

TEST_F(PackFileSystemTest, ReadsStopAtTheEndOfTheArchiveFile) {
  // Only "second" comes back, though 1000 bytes are asked for.
  EXPECT_EQ(ReadEntry("dup.bin", 1000), "second");
}

TEST_F(PackFileSystemTest, WriteModeMakesALooseFileForKnownNames) {
  const FileHandle file = pack_->Open("README.TXT", "wb");
  ASSERT_NE(file, kNoFile);
  EXPECT_EQ(pack_->Write("new", 1, 3, file), 3u);
  // A loose file's handle starts at 0, not inside the archive.
  EXPECT_EQ(pack_->GetEntryStart(file), 0);
  pack_->Close(file);
  // The loose file takes the stored lower-case name, although it was opened as README.TXT.
  EXPECT_EQ(folder_.ReadFile("readme.txt"), "new");
  // The archive's own copy of the entry is unchanged.
  EXPECT_EQ(ReadEntry("readme.txt", 10), "0123456789");
}

TEST_F(PackFileSystemTest, OneEntryAtATimeReusesTheArchiveHandle) {
  // Opening the archive in SetUp was the only open so far.
  EXPECT_EQ(base_.opens, 1);
  const FileHandle first = pack_->Open("readme.txt", "rb");
  EXPECT_EQ(base_.opens, 1);
  pack_->Close(first);
  const FileHandle second = pack_->Open("dup.bin", "rb");
  // With the first entry closed, the second reuses the archive handle.
  EXPECT_EQ(base_.opens, 1);
  const FileHandle third = pack_->Open("readme.txt", "rb");
  // A third entry opened while the second is still open needs a second open of the archive.
  EXPECT_EQ(base_.opens, 2);
  pack_->Close(second);
  pack_->Close(third);
  EXPECT_EQ(ReadEntry("readme.txt", 3), "012");
  // Once both are closed, a read reuses a handle and the count stays at 2.
  EXPECT_EQ(base_.opens, 2);
}

TEST_F(PackFileSystemTest, ServesStreamsAsTheDefaultUntilClosed) {
  // The stream below names no file system, so it uses this default.
  SetFileSystem(pack_.get());
  {
    SerializeStream stream;
    ASSERT_TRUE(stream.OpenAndLoad("Textures/Wall.png"));
    EXPECT_STREQ(reinterpret_cast<const char*>(stream.GetBuffer()), "wall");
  }
  // Closing the pack puts the disk file system back as the default.
  ClosePackFile(std::move(pack_));
  EXPECT_EQ(GetFileSystem(), GetDiskFileSystem());
}

struct CorruptCase {
  const char* label;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* message;
};

// Lets gtest print a case by its label.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }

// Writes a value's bytes over the image at the given offset.
template <class T>
void Put(std::vector<std::uint8_t>& image, std::size_t at, T value) {
  std::memcpy(image.data() + at, &value, sizeof value);
}

// Each table entry holds an int32 offset at +0, an int32 size at +4 and its name from +8.
constexpr std::size_t kFirstEntry = kPackTableStart;
constexpr std::size_t kSecondEntry = kPackTableStart + sizeof(PackEntry);

class CorruptArchiveTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptArchiveTest, IsRefusedWithAMessage) {
  testing::TempFolder folder;
  // An image with two entries, damaged in one place per case.
  std::vector<std::uint8_t> image = BuildPackImage({{"a.txt", Bytes("aaaa")}, {"b", Bytes("bb")}});
  GetParam().damage(image);
  const std::string path = folder / "bad.csa";
  folder.WriteFile("bad.csa", std::string(image.begin(), image.end()));
  std::string error;
  EXPECT_EQ(OpenPackFile(path, GetDiskFileSystem(), false, &error), nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_NE(error.find("bad.csa"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    PackFileSystem, CorruptArchiveTest,
    ::testing::Values(
        CorruptCase{"BadMagic", [](auto& i) { i[0] = 'X'; }, "magic"},
        CorruptCase{"ShortHeader", [](auto& i) { i.resize(18); }, "too short"},
        CorruptCase{"CountBeyondFile", [](auto& i) { Put<std::int32_t>(i, 16, 3); }, "count 3"},
        CorruptCase{"NegativeCount", [](auto& i) { Put<std::int32_t>(i, 16, -1); }, "count -1"},
        CorruptCase{"OffsetBeyondFile",
                    [](auto& i) { Put<std::int32_t>(i, kSecondEntry, 1000); }, "outside"},
        CorruptCase{"SizeBeyondFile",
                    [](auto& i) { Put<std::int32_t>(i, kFirstEntry + 4, 300); }, "outside"},
        CorruptCase{"NegativeOffset",
                    [](auto& i) { Put<std::int32_t>(i, kFirstEntry, -8); }, "outside"},
        CorruptCase{"SumPastInt32",
                    [](auto& i) {
                      // The offset and the size each fit in an int32, but their sum passes its
                      // maximum, and the case still expects "outside".
                      Put<std::int32_t>(i, kFirstEntry, 0x7FFFFF00);
                      Put<std::int32_t>(i, kFirstEntry + 4, 0x7FFFFF00);
                    },
                    "outside"},
        CorruptCase{"UnterminatedName",
                    [](auto& i) { std::memset(i.data() + kSecondEntry + 8, 'n', kPackNameSize); },
                    "entry 1: its name is not terminated"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PackFileSystem, PackedFolderIsServedByRelativePaths) {
  testing::TempFolder folder;
  folder.WriteFile("in/Maps/Deep/Level.MAP", "map");
  folder.WriteFile("in/top.txt", "top");
  // Names are collected relative to the folder, with backslash separators.
  const std::vector<PackSource> sources = CollectPackSources(folder.Path() / "in");
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].name, "Maps\\Deep\\Level.MAP");
  ASSERT_TRUE(WritePackFile(folder.Path() / "out.csa", sources));
  std::unique_ptr<PackFileSystem> pack = OpenPackFile(folder / "out.csa", GetDiskFileSystem());
  ASSERT_TRUE(pack);
  // Found by lower case and '/' in spite of the stored case and separators.
  EXPECT_EQ(pack->GetEntrySize("maps/deep/level.map"), 3);
  EXPECT_EQ(pack->GetEntrySize("TOP.TXT"), 3);
}

TEST(PackFileSystem, MissingArchiveIsRefused) {
  std::string error;
  // Without an archive file, the open fails and the error says it cannot be opened.
  EXPECT_EQ(OpenPackFile("no-such-archive.csa", nullptr, true, &error), nullptr);
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace tge
