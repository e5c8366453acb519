/*
 * Checks SerializeStream, where one routine both writes and reads, and the stream's mode decides
 * which. Record and SerializeFile follow the engine's pattern: the version word goes through the
 * stream first and is then set on it, so fields can be gated on the file's version. Written runs a
 * routine on a write-mode memory buffer and trims the buffer to Tell(). The tests pin the string
 * layout, shared-string reuse, which mode strings write, failure flags for short reads, oversized
 * lengths, full buffers and closed streams, and OpenAndLoad's memory copy.
 */
#include "core/files/SerializeStream.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace tge {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// A record in the style of the engine's types: one routine for both
// directions, with a field that files only hold from version 60 on.
struct Record {
  struct Triple {
    float x, y, z;
  };
  std::int32_t id = 0;
  std::string name;
  // -1 marks "never read", so a test can see the version gate skipped this field.
  std::int32_t addedAt60 = -1;
  Triple position{};
  std::uint16_t flags = 0;

  // Writing takes each field's value and reading fills it, in the same order, so the two
  // directions cannot drift apart.
  void Serialize(SerializeStream& stream) {
    stream.SerializeDword(&id);
    stream.SerializeString(name);
    // Files below version 60 hold no word here; the stream's version must already be set from the
    // file, as SerializeFile does.
    if (stream.GetVersion() >= 60) stream.SerializeDword(&addedAt60);
    stream.Serialize(position);
    stream.SerializeWords(&flags, 1);
  }
};

// A file of records: the version word, a count, then the records.
void SerializeFile(SerializeStream& stream, std::vector<Record>& records) {
  // When writing, the latest version is stored. When reading, SerializeDword overwrites it with
  // the file's word, and SetVersion passes that on to each Record.
  std::int32_t version = SerializeStream::kLatestVersion;
  stream.SerializeDword(&version);
  stream.SetVersion(version);
  auto count = static_cast<std::int32_t>(records.size());
  stream.SerializeDword(&count);
  // The count is read before the resize; a negative count from a file gives an empty list rather
  // than a huge size_t.
  if (!stream.IsWriting()) records.resize(static_cast<std::size_t>(std::max(count, 0)));
  for (Record& record : records) record.Serialize(stream);
}

template <class T>
void Append(ByteVector& bytes, T value) {
  // The value's bytes are copied in host order, so the hand-built files match what the stream
  // reads on the same machine.
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof value);
}

ByteVector Written(const std::function<void(SerializeStream&)>& routine, std::size_t capacity) {
  // 0xCD filler marks bytes never written; the resize below keeps only the first Tell() bytes.
  ByteVector buffer(capacity, 0xCD);
  SerializeStream stream;
  stream.OpenMemoryBuffer(buffer.size(), "wb", buffer.data());
  routine(stream);
  EXPECT_FALSE(stream.Failed());
  buffer.resize(static_cast<std::size_t>(stream.Tell()));
  return buffer;
}

TEST(SerializeStream, StringsAreLengthThenBytes) {
  const ByteVector bytes = Written(
      [](SerializeStream& s) {
        std::string abc = "abc", empty;
        s.SerializeString(abc);
        s.SerializeString(empty);
      },
      32);
  // "abc" is a four-byte length 3 then its three bytes, with no terminator; the empty string is a
  // length 0 alone: 4 + 3 + 4 = 11 bytes.
  EXPECT_EQ(bytes, (ByteVector{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));
}

TEST(SerializeStream, ReadsStringsTheWayTheyWereStored) {
  // A string of length 0, then one of length 5 holding 'a', 'b', a zero, 'c', 'd', then the int32
  // 7.
  ByteVector bytes{0, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 0, 'c', 'd'};
  Append<std::int32_t>(bytes, 7);
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  std::string kept = "NewTimeKey", cut = "old";
  std::int32_t after = 0;
  // A stored length of 0 leaves the string as it was; only the four length bytes are consumed.
  EXPECT_EQ(stream.SerializeString(kept), 4u);
  // 9 = 4 length bytes + 5 text bytes. The text stops at the embedded zero, giving "ab", but all 5
  // bytes are consumed, so the next dword reads 7.
  EXPECT_EQ(stream.SerializeString(cut), 9u);
  stream.SerializeDword(&after);
  EXPECT_EQ(kept, "NewTimeKey");
  EXPECT_EQ(cut, "ab");
  EXPECT_EQ(after, 7);
  EXPECT_FALSE(stream.Failed());
}

// Records of one text read from a stream hold one copy of it; a length
// below 1 hands the text back as it was, and null writes as empty.
TEST(SerializeStream, SharedStringsOfOneTextHoldOneCopy) {
  std::vector<std::shared_ptr<std::string>> written{std::make_shared<std::string>("go"), nullptr,
                                                    std::make_shared<std::string>("go"),
                                                    std::make_shared<std::string>("stop")};
  ByteVector bytes = Written(
      [&written](SerializeStream& s) {
        for (auto& text : written) s.SerializeSharedString(text);
      },
      64);
  // Four length words (16 bytes) plus "go" twice (4) plus "stop" (4) gives 24; the null was
  // written as length 0 with no text.
  EXPECT_EQ(bytes.size(), 4 * 4 + 2 + 2 + 4u);
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  const auto kept = std::make_shared<std::string>("kept");
  // read[1] starts as `kept`; its stored length is 0, so the same pointer must come back.
  std::vector<std::shared_ptr<std::string>> read{nullptr, kept, nullptr, nullptr};
  for (auto& text : read) stream.SerializeSharedString(text);
  EXPECT_FALSE(stream.Failed());
  EXPECT_EQ(*read[0], "go");
  EXPECT_EQ(read[1], kept);
  // shared_ptr equality compares pointers, so the second "go" must reuse the first one's string.
  EXPECT_EQ(read[2], read[0]);
  EXPECT_EQ(*read[3], "stop");
}

TEST(SerializeStream, AnyModeWithAWWrites) {
  ByteVector buffer(4);
  SerializeStream stream;
  // "r+bw" writes only because it holds a 'w'; "a" holds none, so it reads.
  for (const auto& [mode, writes] : {std::pair{"w", true}, std::pair{"rw", true},
                                     std::pair{"r+bw", true}, std::pair{"rb", false},
                                     std::pair{"a", false}}) {
    stream.OpenMemoryBuffer(buffer.size(), mode, buffer.data());
    EXPECT_EQ(stream.IsWriting(), writes) << mode;
  }
}

TEST(SerializeStream, RecordsRoundTripThroughADiskFile) {
  testing::TempFolder folder;
  std::vector<Record> saved(2);
  saved[0] = {7, "Lamp", 60, {1.5f, -2, 3}, 0xA5A5};
  saved[1] = {-3, "", 61, {0, 0, 0.25f}, 1};
  SerializeStream out;
  ASSERT_TRUE(out.Open(folder / "records.bin", "wb"));
  SerializeFile(out, saved);
  // Close returns 0 when the file closed without error.
  EXPECT_EQ(out.Close(), 0);

  // The same file is read once through the open file and once through OpenAndLoad's copy in
  // memory.
  for (bool load : {false, true}) {
    SerializeStream in;
    ASSERT_TRUE(load ? in.OpenAndLoad(folder / "records.bin") : in.Open(folder / "records.bin", "rb"));
    std::vector<Record> loaded;
    SerializeFile(in, loaded);
    EXPECT_FALSE(in.Failed());
    // Tell equal to GetSize shows the reader consumed exactly the bytes the writer produced.
    EXPECT_EQ(in.Tell(), in.GetSize());
    ASSERT_EQ(loaded.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(loaded[i].id, saved[i].id);
      EXPECT_EQ(loaded[i].name, saved[i].name);
      EXPECT_EQ(loaded[i].addedAt60, saved[i].addedAt60);
      EXPECT_EQ(loaded[i].position.z, saved[i].position.z);
      EXPECT_EQ(loaded[i].flags, saved[i].flags);
    }
  }
}

TEST(SerializeStream, OlderFileSkipsTheGatedField) {
  ByteVector bytes;
  // Hand-built version-59 file: version, count 1, id 42, name length 1 and 'x', three floats,
  // flags 9, with no addedAt60 word.
  Append<std::int32_t>(bytes, 59);
  Append<std::int32_t>(bytes, 1);
  Append<std::int32_t>(bytes, 42);
  Append<std::int32_t>(bytes, 1);
  bytes.push_back('x');
  for (float f : {1.0f, 2.0f, 3.0f}) Append(bytes, f);
  Append<std::uint16_t>(bytes, 9);

  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  std::vector<Record> loaded;
  SerializeFile(stream, loaded);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(stream.GetVersion(), 59);
  EXPECT_EQ(loaded[0].name, "x");
  // The gated field was skipped, so the default -1 stays and the floats after it still line up.
  EXPECT_EQ(loaded[0].addedAt60, -1);
  EXPECT_EQ(loaded[0].position.y, 2.0f);
  EXPECT_EQ(loaded[0].flags, 9);
  EXPECT_FALSE(stream.Failed());
}

TEST(SerializeStream, ShortReadSetsAFlagThatStaysUntilReopened) {
  // Six bytes: the dword 1, then a single 16-bit word 2.
  ByteVector bytes{1, 0, 0, 0, 2, 0};
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  std::array<std::uint16_t, 3> words{7, 7, 7};
  std::int32_t dword = 0;
  stream.SerializeDword(&dword);
  // Only one of the three words is there; 1 is returned, words[0] becomes 2 and the rest keep 7.
  EXPECT_EQ(stream.SerializeWords(words.data(), 3), 1u);
  EXPECT_EQ(words, (std::array<std::uint16_t, 3>{2, 7, 7}));
  EXPECT_TRUE(stream.Failed());
  // Seeking back and reading a whole dword succeeds but does not clear the flag.
  stream.Seek(0, kSeekStart);
  EXPECT_EQ(stream.SerializeDword(&dword), 1u);
  EXPECT_TRUE(stream.Failed());
  // Opening again is what clears the failure flag.
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  EXPECT_FALSE(stream.Failed());
}

TEST(SerializeStream, StringLongerThanTheDataIsRefused) {
  ByteVector bytes;
  // A length of 0x7FFFFFFF with only three bytes left is refused without touching the string.
  Append<std::int32_t>(bytes, 0x7FFFFFFF);
  bytes.insert(bytes.end(), {'a', 'b', 'c'});
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  std::string text = "before";
  stream.SerializeString(text);
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(stream.Failed());
}

TEST(SerializeStream, WritingPastAFixedBufferFails) {
  std::array<std::uint32_t, 2> buffer{};
  SerializeStream stream;
  // Room for 4 bytes only, so the second dword does not fit; 1 is returned and buffer[1] stays
  // zero.
  stream.OpenMemoryBuffer(4, "wb", buffer.data());
  std::array<std::uint32_t, 2> values{0x11223344, 0x55667788};
  EXPECT_EQ(stream.SerializeDwords(values.data(), 2), 1u);
  EXPECT_TRUE(stream.Failed());
  EXPECT_EQ(buffer, (std::array<std::uint32_t, 2>{0x11223344, 0}));
}

TEST(SerializeStream, ClosedStreamDoesNothingButFail) {
  const std::vector<std::function<void(SerializeStream&)>> operations{
      [](SerializeStream& s) { std::int32_t v = 0; s.SerializeDword(&v); },
      [](SerializeStream& s) { std::string t; s.SerializeString(t); },
      [](SerializeStream& s) { char c = 0; s.Read(&c, 1); },
      [](SerializeStream& s) { s.Write("x", 1); },
      [](SerializeStream& s) { EXPECT_EQ(s.Tell(), -1); },
      [](SerializeStream& s) { EXPECT_EQ(s.Seek(0, kSeekStart), -1); },
      [](SerializeStream& s) { EXPECT_EQ(s.GetBuffer(), nullptr); }};
  // A fresh, never-opened stream for each operation, so each one must set the failure flag by
  // itself.
  for (const auto& operation : operations) {
    SerializeStream stream;
    operation(stream);
    EXPECT_TRUE(stream.Failed());
    // Closing a stream that was never opened still returns 0.
    EXPECT_EQ(stream.Close(), 0);
  }
}

TEST(SerializeStream, LoadedFileEndsInAZeroByteAndTheStreamCanOpenAgain) {
  testing::TempFolder folder;
  folder.WriteFile("Text.TXT", "hello");
  SerializeStream stream;
  // The file was made as "Text.TXT"; the test expects the lowercase name to find it.
  ASSERT_TRUE(stream.OpenAndLoad(folder / "text.txt"));
  EXPECT_TRUE(stream.IsMemoryBacked());
  EXPECT_EQ(stream.GetSize(), 5);
  // Six bytes are read: the contents and a zero byte after them, though GetSize reports 5.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), 6),
            std::string("hello\0", 6));
  stream.Close();
  EXPECT_EQ(stream.GetFileSystem(), GetFileSystem());
  EXPECT_TRUE(stream.Open(folder / "Text.TXT", "rb"));
  // A missing file makes OpenAndLoad return false.
  EXPECT_FALSE(stream.OpenAndLoad(folder / "absent.txt"));
}

}  // namespace
}  // namespace tge
