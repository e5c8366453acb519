/*
 * Loads terrains: the library record lists tiles with their grid cell and material, and each
 * tile's height map comes from its own file on the first draw. ParseHeightMapTile checks the
 * header and flips rows; LoadHeightMapTile opens the file, remembers a failure in the tile's
 * FileFailure, places the tile from its sample count and cell, and builds its level-of-detail
 * renderer. UpdateAndDrawTerrain drives this each frame: load the resource, read unread tiles,
 * update every renderer, then draw per tile with its material. UnloadData clears renderers,
 * samples and failures so tiles are read again.
 */
#include "services/render/TerrainResource.h"

#include <algorithm>
#include <cstdio>

#include "core/files/SerializeStream.h"
#include "platform/gfx/States.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/render/MaterialType.h"
#include "services/resources/MaterialResource.h"

namespace tge {
namespace {

// A stored tile: two vectors, three words and an empty name's length word.
constexpr std::uint64_t kMinTileBytes = 2 * 12 + 3 * 4 + 4;
// World units between adjacent samples; a tile spans (samples - 1) of them.
constexpr float kTileSpacing = 2.0f;

// Little-endian 16-bit value: bytes 0x01, 0x01 give 257.
std::uint32_t ReadWord(const std::uint8_t* at) { return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8; }

}  // namespace

bool ParseHeightMapTile(const std::uint8_t* data, std::size_t size, HeightMapTile& tile, std::string& error) {
  if (size < HeightMapTile::kHeaderBytes) {
    error = "no header";
    return false;
  }
  // Only bytes 2 to 6 of the ten-byte header are read: width, height, then bits per sample.
  const std::uint32_t width = ReadWord(data + 2);
  const std::uint32_t height = ReadWord(data + 4);
  const std::uint32_t bits = data[6];
  if (width < HeightMapTile::kMinSide || height < HeightMapTile::kMinSide || bits != HeightMapTile::kSampleBits) {
    char text[96];
    std::snprintf(text, sizeof text, "%u x %u samples of %u bits, need 8 bits and at least %u on each side", width,
                  height, bits, HeightMapTile::kMinSide);
    error = text;
    return false;
  }
  // In size_t, so the product cannot overflow: 257 x 257 gives 66049 bytes.
  const std::size_t sampleBytes = std::size_t{width} * height;
  // The header check above guarantees size is at least kHeaderBytes, so this subtraction cannot
  // wrap.
  if (size - HeightMapTile::kHeaderBytes < sampleBytes) {
    error = "the samples end early";
    return false;
  }
  tile.width = width;
  tile.height = height;
  tile.samples.resize(sampleBytes);
  // The file's last row becomes row 0.
  const std::uint8_t* samples = data + HeightMapTile::kHeaderBytes;
  // For a height of 257, row 0 takes file row 256 and row 256 takes file row 0.
  for (std::uint32_t row = 0; row < height; ++row) {
    std::copy_n(samples + std::size_t{height - 1 - row} * width, width, tile.samples.begin() + std::size_t{row} * width);
  }
  return true;
}

// The tiles' height maps load as they are first drawn; their materials load
// with the terrain, as a mesh's do.
int TerrainResource::LoadData() {
  // Only materials load here; tile files wait for LoadHeightMapTile at draw time.
  loaded_ = true;
  for (const TerrainTile& tile : tiles) {
    if (tile.material) tile.material->Load();
  }
  return 1;
}

int TerrainResource::UnloadData() {
  for (TerrainTile& tile : tiles) {
    tile.renderer.reset();
    tile.heights = HeightMapTile{};
    // Forgetting the failure lets the next draw try a bad or missing tile file again.
    tile.failure.Forget();
  }
  return 1;
}

void TerrainResource::ForEachCountedReference(const Visitor& visit) {
  for (const TerrainTile& tile : tiles) {
    if (tile.material) visit(*tile.material);
  }
}

void TerrainResource::ForEachDependency(const Visitor& visit) { ForEachCountedReference(visit); }

std::string TerrainResource::GetTileFileName(std::size_t index) const {
  char suffix[32];
  // Two-digit fields: cell x 3, y 12 gives "_hm_03_12.fxi"; values of 100 or more print three
  // digits.
  std::snprintf(suffix, sizeof suffix, "_hm_%02u_%02u.fxi", tiles[index].x, tiles[index].y);
  return GetDataPath(GetName() + suffix);
}

int TerrainResource::LoadHeightMapTile(std::size_t index) {
  if (index >= tiles.size()) return 0;
  FileFailure& failure = tiles[index].failure;
  // A kept failure repeats its result without touching the file.
  if (failure.IsKept()) return failure.Repeat();
  const std::string path = GetTileFileName(index);
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) {
    FormatErrorMessage("Error Opening File: %s", path.c_str());
    return failure.Keep();
  }
  HeightMapTile heights;
  std::string error;
  // A negative stream size becomes 0, which the parser rejects as having no header.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stream.GetSize(), 0));
  if (!ParseHeightMapTile(stream.GetBuffer(), size, heights, error)) {
    FormatErrorMessage("Bad height map tile %s: %s", path.c_str(), error.c_str());
    return failure.Keep();
  }
  TerrainTile& tile = tiles[index];
  // For 257-sample sides, cell (1, 2) lands at x = 256 * 1 * 2 = 512 and z = -(256 * 2 * 2) =
  // -1024.
  tile.position = {static_cast<float>(heights.width - 1) * static_cast<float>(tile.x) * kTileSpacing, 0,
                   -(static_cast<float>(heights.height - 1) * static_cast<float>(tile.y) * kTileSpacing)};
  tile.heights = std::move(heights);
  // The renderer is made only after a good parse, so its presence marks the tile as read.
  tile.renderer = std::make_unique<TerrainLodRenderer>();
  tile.renderer->SetPosition(tile.position);
  // The renderer is handed the samples after they have been moved into the tile, so it refers to
  // the tile's own storage.
  tile.renderer->SetHeightData({tile.heights.samples.data(), int(tile.heights.width), int(tile.heights.height)});
  tile.renderer->Build();
  return 1;
}

bool TerrainResource::SerializeFields(SerializeStream& stream, const ResourceDatabase& database) {
  // The counts written always describe the tiles that follow.
  if (stream.IsWriting() && std::uint64_t{tileCount} * secondTileCount != tiles.size()) {
    // For example, counts of 3 and 4 with 10 tiles are written as 10 and 1.
    tileCount = static_cast<std::uint32_t>(tiles.size());
    secondTileCount = 1;
  }
  stream.SerializeDword(&firstValue);
  stream.SerializeDword(&secondValue);
  stream.SerializeDword(&tileCount);
  stream.SerializeDword(&secondTileCount);
  // Three words are written as zero and discarded on read.
  std::uint32_t reserved[3] = {0, 0, 0};
  stream.SerializeDwords(reserved, 3);
  stream.Serialize(direction);
  stream.Serialize(firstColour);
  stream.Serialize(secondColour);
  // The product is taken in 64 bits, and the stream must hold at least kMinTileBytes per tile
  // before the vector is resized.
  const std::uint64_t count = std::uint64_t{tileCount} * secondTileCount;
  if (stream.Failed() || !CountFitsStream(stream, count, kMinTileBytes)) return false;
  tiles.resize(count);
  for (TerrainTile& tile : tiles) {
    stream.Serialize(tile.first);
    stream.Serialize(tile.second);
    stream.SerializeDword(&tile.x);
    stream.SerializeDword(&tile.y);
    stream.SerializeDword(&tile.value);
    SerializeResourceName(stream, database, tile.material, kMaterialResource, "ReferenceMat");
  }
  return true;
}

void UpdateAndDrawTerrain(RenderDevice& device, const ViewState& view, Resource* terrain, std::uint32_t,
                          bool wireframe) {
  auto* t = ResourceCast<TerrainResource>(terrain);
  // Both a successful Load and the loaded flag are required before any tile is touched.
  if (!t || !t->Load() || !t->IsLoaded()) return;
  for (std::size_t i = 0; i < t->tiles.size(); ++i) {
    // Tiles whose file failed before return at once through their kept failure.
    if (!t->tiles[i].renderer) t->LoadHeightMapTile(i);
  }
  for (const TerrainTile& tile : t->tiles) {
    if (tile.renderer) tile.renderer->Update(device, view);
  }
  for (const TerrainTile& tile : t->tiles) {
    if (auto* material = ResourceCast<MaterialResource>(tile.material)) ApplyMaterial(device, material, nullptr, 1.0f);
    // Set after the material so it cannot turn lighting back on or change the fill mode; tiles
    // without a renderer still set these states.
    device.SetRenderStateCached(gfx::kRsLighting, 0);
    device.SetRenderStateCached(gfx::kRsFillMode, wireframe ? gfx::kFillWireframe : gfx::kFillSolid);
    if (tile.renderer) tile.renderer->Draw(device);
  }
  // Leaves the device in solid fill for whatever draws next, whether or not wireframe was on.
  device.SetRenderStateCached(gfx::kRsFillMode, gfx::kFillSolid);
}

}  // namespace tge
