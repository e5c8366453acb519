/*
 * Checks how Space serializes through SerializeStream on a memory buffer. The fixture builds a
 * Space whose flags, box, two sub boxes, two collision entries and one mesh entry all differ from
 * their defaults. It saves that Space at chosen versions and loads it into a fresh one. The tests
 * check which fields each version carries, that a save, load and save again gives identical bytes,
 * and that cut records fail to load. Save and Load must use the same version, and Load also
 * requires every byte to be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/SerializeStream.h"
#include "objects/gameplay/world/Space.h"

namespace tge::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The flags set on the fixture. They come back only from versions that store the box; older loads
// keep kSpaceCollision alone.
constexpr std::uint32_t kSavedFlags = kSpaceCollision | kSpacePortal | kSpaceReserved | kSpaceExterior;

Bytes Save(Space& space, int version) {
  // A fixed 4096-byte buffer is written, then trimmed to stream.Tell() so only the record's own
  // bytes are returned.
  Bytes bytes(4096);
  SerializeStream stream;
  EXPECT_TRUE(stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
  stream.SetVersion(version);
  EXPECT_TRUE(space.Serialize(stream));
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

// Loads the whole record: false when it fails or leaves bytes unread.
bool Load(Space& space, Bytes bytes, int version) {
  SerializeStream stream;
  if (!stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data())) return false;
  stream.SetVersion(version);
  // Comparing Tell with the size catches a load that succeeds but stops before the end of the
  // record.
  return space.Serialize(stream) && stream.Tell() == static_cast<std::int64_t>(bytes.size());
}

// The sub box at index, read through the commands.
AABox SubBox(Space& space, std::int32_t index) {
  // Selecting the index changes the Space's current sub box; the min and max getters read that
  // selection.
  space.ExecuteCommand(Space::kSetSpaceSubBoxList, &index);
  AABox box;
  space.ExecuteCommand(Space::kGetSpaceSubBoxMin, &box.min);
  space.ExecuteCommand(Space::kGetSpaceSubBoxMax, &box.max);
  return box;
}

std::size_t SubBoxCount(Space& space) {
  std::vector<std::string> names;
  space.ExecuteCommand(Space::kGetSpaceSubBoxList, &names);
  return names.size();
}

// A Space with every saved field away from its default.
class SpaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Visits each single bit from 1 up to kSpaceExterior, setting it when it is in kSavedFlags and
    // clearing it otherwise.
    for (std::uint32_t bit = 1; bit <= kSpaceExterior; bit <<= 1) saved.SetSpaceFlag(bit, (kSavedFlags & bit) != 0);
    saved.SetLocalBox({{-2, -3, -4}, {5, 6, 7}});
    // With at=1 the box runs from (1,-1,0) to (2,0,1); with at=2 it runs from (2,-2,0) to (3,0,2).
    // The checks read min.y -2 and max.x 3 from box 1, and max.z 1 from box 0.
    for (float at : {1.0f, 2.0f}) {
      saved.ExecuteCommand(Space::kAddSpaceSubBox, nullptr);
      Vector3 min{at, -at, 0};
      Vector3 max{at + 1, 0, at};
      saved.ExecuteCommand(Space::kSetSpaceSubBoxMin, &min);
      saved.ExecuteCommand(Space::kSetSpaceSubBoxMax, &max);
    }
    saved.AddCollisionEntry("Wall");
    saved.AddCollisionEntry("Floor");
    saved.AddMeshEntry("Lamp");
  }

  Space saved;
};

// Sub boxes came with version 35, the entry lists with 37 and three
// reserved words per collision entry with 65.
TEST_F(SpaceFileTest, OlderRecordsLoadTheFieldsTheirVersionHeld) {
  struct Case {
    int version;
    bool box;
    bool subBoxes;
    bool entries;
  };
  // The cases sit on each side of every threshold (34/35, 36/37, 64/65). Version 0 keeps the
  // defaults: kSpaceCollision and a box from -1 to 1.
  const Case cases[] = {
      {0, false, false, false}, {34, true, false, false},
      {35, true, true, false},  {36, true, true, false},
      {37, true, true, true},   {64, true, true, true},
      {65, true, true, true},   {SerializeStream::kLatestVersion, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Space loaded;
    ASSERT_TRUE(Load(loaded, Save(saved, c.version), c.version));
    EXPECT_EQ(loaded.GetSpaceFlags(), c.box ? kSavedFlags : kSpaceCollision);
    EXPECT_EQ(loaded.GetLocalBox().min.y, c.box ? -3 : -1);
    EXPECT_EQ(loaded.GetLocalBox().max.z, c.box ? 7 : 1);
    ASSERT_EQ(SubBoxCount(loaded), c.subBoxes ? 2u : 0u);
    if (c.subBoxes) {
      EXPECT_EQ(SubBox(loaded, 1).min.y, -2);
      EXPECT_EQ(SubBox(loaded, 1).max.x, 3);
      EXPECT_EQ(SubBox(loaded, 0).max.z, 1);
    }
    ASSERT_EQ(loaded.GetCollisionCount(), c.entries ? 2 : 0);
    ASSERT_EQ(loaded.GetMeshCount(), c.entries ? 1 : 0);
    if (c.entries) {
      EXPECT_EQ(loaded.GetCollisionEntry(1)->name, "Floor");
      EXPECT_EQ(loaded.GetMeshEntry(0)->name, "Lamp");
      // A load restores only the entry's name; the resource stays empty.
      EXPECT_FALSE(loaded.GetCollisionEntry(0)->resource);
    }
  }
  // Version 65 adds three 4-byte words for each of the two collision entries: 2 × 3 × 4 = 24
  // bytes.
  EXPECT_EQ(Save(saved, 65).size(), Save(saved, 64).size() + 2 * 3 * 4);
}

TEST_F(SpaceFileTest, SavingWhatWasLoadedGivesTheSameBytes) {
  const int version = SerializeStream::kLatestVersion;
  const Bytes first = Save(saved, version);
  Space once;
  ASSERT_TRUE(Load(once, first, version));
  const Bytes second = Save(once, version);
  Space twice;
  ASSERT_TRUE(Load(twice, second, version));
  // Bytes that have been loaded once and again save identically, so the first load lost nothing
  // the format holds.
  EXPECT_EQ(second, first);
  EXPECT_EQ(Save(twice, version), second);
}

// A count the rest of the record cannot hold fails the load, whichever
// list it belongs to.
TEST_F(SpaceFileTest, ATruncatedRecordFailsToLoad) {
  const Bytes whole = Save(saved, SerializeStream::kLatestVersion);
  // Taking off these 8 bytes leaves a count that promises an entry the bytes no longer hold. Cuts
  // of 1, 9 and half the record break the record at other points.
  const std::size_t meshName = 4 + 4;  // the mesh entry's name length and text
  for (std::size_t cut : {std::size_t{1}, meshName, meshName + 1, whole.size() / 2}) {
    Space loaded;
    EXPECT_FALSE(Load(loaded, Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut)),
                      SerializeStream::kLatestVersion))
        << cut;
  }
}

}  // namespace
}  // namespace tge::test
