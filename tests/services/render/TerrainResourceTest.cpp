// Terrain tiles: their files, checks and places, the library record, and the
// frame's terrain step on a recording device.
#include "services/render/TerrainResource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/files/SerializeStream.h"
#include "platform/gfx/States.h"
#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"
#include "services/render/ViewState.h"
#include "tests/services/TestBytes.h"
#include "tests/services/render/RecordingRenderDevice.h"

namespace tge {
namespace {

using test::Bytes;
using test::TempDataFolder;

// Sample (column c, file row r) = r + c, so each file row starts with its
// number.
Bytes TileFile(std::uint16_t width, std::uint16_t height, std::uint8_t bits = 8, std::size_t drop = 0) {
  Bytes b;
  b.Raw("\x01\x02", 2).U16(width).U16(height);
  const std::uint8_t tail[4] = {bits, 0, 0, 0};
  b.Raw(tail, 4);
  for (std::size_t r = 0; r < height; ++r) {
    for (std::size_t c = 0; c < width; ++c) b.data.push_back(std::uint8_t(r + c));
  }
  b.data.resize(b.data.size() - drop);
  return b;
}

struct TerrainFixture {
  TempDataFolder folder;
  ResourceDatabase db;
  TerrainResource* terrain = nullptr;

  TerrainFixture() {
    db.SetDataFolder(folder.Folder());
    auto created = db.CreateResource(kTerrainResource);
    terrain = ResourceCast<TerrainResource>(created.get());
    terrain->SetName("t");
    terrain->tiles.resize(1);
    terrain->tiles[0].x = 2;
    terrain->tiles[0].y = 1;
    db.RegisterResource(std::move(created));
  }
};

// Tile (2,1) of 257 by 258 samples; the position values are the x, y and z the loader must give
// that tile, with x set by the tile column and z by the tile row.
TEST(TerrainTile, TileTwoOneIsReadFromItsFileAndPlacedWithTheLastFileRowFirst) {
  TerrainFixture f;
  // The fixture's tile sits at x 2 and y 1 and its resource is named "t", so this is the file it
  // reads.
  f.folder.Write("Data/t_hm_02_01.fxi", TileFile(257, 258).data);
  // The tile list has one entry, so index 0 is the only one this call can load.
  ASSERT_EQ(f.terrain->LoadHeightMapTile(0), 1) << GetErrorMessage();
  const TerrainTile& tile = f.terrain->tiles[0];
  EXPECT_EQ(tile.position.x, 1024.0f);
  EXPECT_EQ(tile.position.y, 0.0f);
  EXPECT_EQ(tile.position.z, -514.0f);
  ASSERT_EQ(tile.heights.samples.size(), 257u * 258u);
  // File row r holds (r + column) mod 256: row 257 comes first, row 0 last.
  EXPECT_EQ(tile.heights.samples[0], 1);
  EXPECT_EQ(tile.heights.samples[1], 2);
  // samples[257] begins the second stored row, which is file row 256: (256 + 0) mod 256 = 0.
  EXPECT_EQ(tile.heights.samples[257], 0);
  // The last stored row begins at 257 * 257 and holds file row 0, so its columns read 0, 1, 2, 3.
  EXPECT_EQ(tile.heights.samples[257 * 257], 0);
  EXPECT_EQ(tile.heights.samples[257 * 257 + 3], 3);
  // Index 1 is past the single tile, so nothing is read and 0 comes back.
  EXPECT_EQ(f.terrain->LoadHeightMapTile(1), 0);
  // Unload reports success and frees the samples, as the next check shows.
  EXPECT_EQ(f.terrain->Unload(), 1);
  EXPECT_TRUE(f.terrain->tiles[0].heights.samples.empty());
}

// A tile must be at least 257 samples each way, with 8-bit samples and every sample present; each
// refusal names its reason and the file.
TEST(TerrainTile, SmallTilesOtherSampleSizesAndShortFilesAreRefused) {
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  // Each reason is a piece of text the last-error message must contain.
  const Case cases[] = {
      {"narrow", TileFile(256, 257), "256 x 257"},
      {"short", TileFile(257, 256), "257 x 256"},
      {"16 bits", TileFile(257, 257, 16), "of 16 bits"},
      {"a sample missing", TileFile(257, 257, 8, 1), "end early"},
      {"no header", Bytes().U32(0), "no header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerrainFixture f;
    f.folder.Write("Data/t_hm_02_01.fxi", c.file.data);
    EXPECT_EQ(f.terrain->LoadHeightMapTile(0), 0);
    EXPECT_NE(std::string(GetErrorMessage()).find(c.reason), std::string::npos) << GetErrorMessage();
    EXPECT_NE(std::string(GetErrorMessage()).find("t_hm_02_01.fxi"), std::string::npos);
    // A refused tile leaves no samples behind.
    EXPECT_TRUE(f.terrain->tiles[0].heights.samples.empty());
    // Refused once: a mended file is read only after an unload.
    const std::string said = GetErrorMessage();
    ClearErrorMessage();
    f.folder.Write("Data/t_hm_02_01.fxi", TileFile(257, 257).data);
    // The good file is now in place, but the refusal is answered from memory: 0 again, and the
    // message is the one already given.
    EXPECT_EQ(f.terrain->LoadHeightMapTile(0), 0);
    EXPECT_EQ(GetErrorMessage(), said);
    f.terrain->Unload();
    // After the unload the good file is read and the tile gets a renderer.
    EXPECT_EQ(f.terrain->LoadHeightMapTile(0), 1);
    EXPECT_NE(f.terrain->tiles[0].renderer, nullptr);
  }
}

// The two tile counts multiply to the number of tile entries the record claims, and a claim the
// remaining bytes cannot hold is refused.
TEST(TerrainRecord, TileCountsBeyondTheRecordsBytesAreRefused) {
  ResourceDatabase db;
  auto save = [&db](TerrainResource& terrain) {
    std::vector<std::uint8_t> bytes(4096);
    SerializeStream out;
    // The 4096-byte buffer is larger than any record written here; it is cut to what was written.
    out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
    // Reading and writing both use version 7 so the layout matches.
    out.SetVersion(7);
    EXPECT_TRUE(terrain.Serialize(out, db));
    bytes.resize(static_cast<std::size_t>(out.Tell()));
    return bytes;
  };
  // A record of six tiles whose counts are then replaced.
  auto write = [&save](std::uint32_t first, std::uint32_t second) {
    TerrainResource terrain;
    terrain.tileCount = 2;
    terrain.secondTileCount = 3;
    // 2 * 3 = 6 entries, matching the two counts as written.
    terrain.tiles.resize(6);
    std::vector<std::uint8_t> bytes = save(terrain);
    // 4 + 12 + 8 = 24 bytes into the record, where the first count is stored and the second
    // follows it.
    constexpr std::size_t kCountsAt = 4 + 3 * 4 + 2 * 4;
    std::memcpy(bytes.data() + kCountsAt, &first, 4);
    std::memcpy(bytes.data() + kCountsAt + 4, &second, 4);
    return bytes;
  };
  auto read = [&db](std::vector<std::uint8_t> bytes, TerrainResource& terrain) {
    SerializeStream in;
    in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
    in.SetVersion(7);
    return terrain.Serialize(in, db) && !in.Failed();
  };
  TerrainResource good;
  // Counts 3 and 2 again make 6, so the record reads back whole.
  ASSERT_TRUE(read(write(3, 2), good));
  EXPECT_EQ(good.tiles.size(), 6u);
  EXPECT_EQ(good.direction.y, TerrainResource().direction.y);
  TerrainResource bad;
  // 0x10000 * 0x10000 is 2^32 tiles, far beyond the bytes present; no tiles are kept after the
  // refusal.
  EXPECT_FALSE(read(write(0x10000, 0x10000), bad));
  EXPECT_TRUE(bad.tiles.empty());
  // 7 * 1 = 7 tiles, one more than the six entries written.
  EXPECT_FALSE(read(write(7, 1), bad));
  TerrainResource wrapping;  // 2^61 tiles of 40 bytes wrap 64 bits to none
  // 2^31 * 2^30 = 2^61 tiles; at 40 bytes each that is 5 * 2^64, which wraps to 0 and must still
  // be refused.
  EXPECT_FALSE(read(write(0x80000000, 0x40000000), wrapping));
  EXPECT_TRUE(wrapping.tiles.empty());

  TerrainResource mismatched;  // written as what its list holds
  mismatched.tileCount = 5;
  mismatched.tiles.resize(2);
  TerrainResource back;
  // The count of 5 is not written as given; the record carries 2, the size of the list.
  ASSERT_TRUE(read(save(mismatched), back));
  EXPECT_EQ(back.tiles.size(), 2u);
}

// With no file, the first frame's load fails and stays failed until an unload; once the file
// exists and an unload clears that, the next frame reads the tile and draws it.
TEST(TerrainDraw, UnreadTilesAreReadAndEachTileIsDrawnInTheWireframeModeAskedForThenSolid) {
  TerrainFixture f;
  test::RecordingRenderDevice r;
  ViewState view;
  // The last argument asks for wireframe.
  UpdateAndDrawTerrain(r.device, view, f.terrain, 0, true);
  EXPECT_TRUE(f.terrain->tiles[0].heights.samples.empty());  // no file yet: kept until an unload
  f.folder.Write("Data/t_hm_02_01.fxi", TileFile(257, 257).data);
  // The unload is what lets the newly written file be tried.
  f.terrain->Unload();
  // Only the second frame's calls are kept, so the fill modes below come from the one drawn tile.
  r.recording->ClearCalls();
  UpdateAndDrawTerrain(r.device, view, f.terrain, 0, true);
  EXPECT_FALSE(f.terrain->tiles[0].heights.samples.empty());
  std::vector<std::uint32_t> fillModes;
  for (const gfx::DeviceCall& call : r.recording->Calls()) {
    if (call.type == gfx::CallType::kSetRenderState && call.a == gfx::kRsFillMode) fillModes.push_back(call.b);
  }
  // Wireframe is set for the tile, and solid is set after it.
  EXPECT_EQ(fillModes, (std::vector<std::uint32_t>{gfx::kFillWireframe, gfx::kFillSolid}));
}

}  // namespace
}  // namespace tge
