/*
 * Reads and writes the mesh data file. ReadMeshFile checks the header's part count against the
 * bytes left and then calls ReadPart for each part. ReadPart reads a PartBlock, has CheckBlock
 * validate it, creates buffers through CreateGeometryBuffers, and fills them in file order:
 * indices, then vertices, then any per-triangle bytes. It then checks every index against the
 * vertex count. Parts build up in a local list that replaces the caller's only when all succeed.
 * EncodeMeshFile writes the same layout.
 */
#include "services/resources/MeshFile.h"

#include <algorithm>

#include "core/files/ByteAppend.h"
#include "core/files/SerializeStream.h"
#include "platform/gfx/VertexFormat.h"
#include "services/ErrorMessage.h"
#include "services/resources/Resource.h"

namespace tge {
namespace {

// Field order is the stored order; the static_assert keeps the struct at the 28 bytes the count
// checks assume.
struct PartBlock {
  std::uint32_t hasTriangleBytes = 0;
  std::uint32_t ignored = 0;
  std::uint32_t vertexFormat = 0;
  std::uint32_t vertexSize = 0;
  std::uint32_t vertexSetCount = 0;
  std::uint32_t triangleCount = 0;
  std::uint32_t vertexCount = 0;
};
static_assert(sizeof(PartBlock) == kMeshPartBlockBytes);

// Three 16-bit indices per triangle.
constexpr std::uint64_t kTriangleIndexBytes = 6;
constexpr std::uint32_t kWrittenVersion = 1;

template <class T>
void Append(std::vector<std::uint8_t>& out, const T* data, std::size_t count) {
  AppendBytes(out, data, count * sizeof(T));
}

// The reason a block cannot be trusted, or null.
const char* CheckBlock(const PartBlock& block, SerializeStream& stream) {
  // The format and stride checks apply only when there are vertices; a block with no vertices and
  // no triangles passes.
  if (block.vertexCount > 0) {
    const std::uint32_t formatSize = gfx::VertexSize(block.vertexFormat);
    if (formatSize == 0) return "has an unknown vertex format";
    if (block.vertexSize < formatSize) return "has a stride smaller than its vertex format";
    if (block.vertexSetCount == 0) return "has vertices but no vertex set";
  } else if (block.triangleCount > 0) {
    return "has triangles but no vertices";
  }
  // Saturates to the largest 64-bit value on overflow, which CountFitsStream then refuses.
  const std::uint64_t vertexBytes = VertexBufferBytes(block.vertexCount, block.vertexSize, block.vertexSetCount);
  // kTriangleIndexBytes is 64-bit, so the product cannot wrap. For 100 triangles with per-triangle
  // bytes this gives 600 + 100 = 700.
  const std::uint64_t otherBytes = block.triangleCount * kTriangleIndexBytes +
                                   (block.hasTriangleBytes ? block.triangleCount : 0);
  // vertexBytes is checked alone first, because adding otherBytes to a saturated value would wrap
  // to a small number and pass the second check.
  if (!CountFitsStream(stream, vertexBytes, 1) || !CountFitsStream(stream, otherBytes + vertexBytes, 1)) {
    return "is larger than the rest of the file";
  }
  return nullptr;
}

bool ReadIndices(SerializeStream& stream, MeshGeometry& geometry) {
  // No index buffer exists for a part without triangles, so there is nothing to read.
  if (!geometry.indexBuffer) return true;
  void* data = nullptr;
  // A lock failure ends the part without setting refused, so it counts as a device failure and not
  // a bad file.
  if (!gfx::Succeeded(geometry.indexBuffer->Lock(0, 0, 0, &data))) return FormatErrorMessage("LockIndexBuffer");
  // triangleCount × 3 words exactly fill the 6-bytes-per-triangle buffer.
  stream.SerializeWords(data, std::size_t{geometry.triangleCount} * 3);
  geometry.indexBuffer->Unlock();
  return true;
}

bool ReadVertices(SerializeStream& stream, MeshGeometry& geometry) {
  if (!geometry.vertexBuffer) return true;
  void* data = nullptr;
  if (!gfx::Succeeded(geometry.vertexBuffer->Lock(0, 0, 0, &data))) return FormatErrorMessage("LockVertexBuffer");
  // Reads the whole buffer, every vertex set, matching the size CheckBlock measured.
  stream.SerializeBytes(data, geometry.vertexBuffer->Size());
  geometry.vertexBuffer->Unlock();
  return true;
}

bool IndicesInRange(const MeshGeometry& geometry) {
  if (!geometry.indexBuffer) return true;
  const auto bytes = geometry.indexBuffer->Bytes();
  // Indices are read as little-endian 16-bit values and must be below vertexCount. With 4
  // vertices, an index of 4 refuses the part.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (std::uint32_t(bytes[i] | bytes[i + 1] << 8) >= geometry.vertexCount) return false;
  }
  return true;
}

std::unique_ptr<MeshGeometry> ReadPart(SerializeStream& stream, const std::string& path, std::uint32_t index,
                                       gfx::Device& device, bool& refused) {
  PartBlock block;
  stream.Serialize(block);
  if (stream.Failed()) {
    refused = true;
    FormatErrorMessage("Mesh %s: part %u is truncated", path.c_str(), index);
    return nullptr;
  }
  if (const char* reason = CheckBlock(block, stream)) {
    refused = true;
    FormatErrorMessage("Mesh %s: part %u %s", path.c_str(), index, reason);
    return nullptr;
  }
  // A block without vertices can carry a set count of 0; the layout gets at least 1, and with zero
  // vertices no vertex buffer is made anyway.
  std::unique_ptr<MeshGeometry> geometry = CreateGeometryBuffers(device, {.vertexCount = block.vertexCount,
                                                                          .triangleCount = block.triangleCount,
                                                                          .vertexFormat = block.vertexFormat,
                                                                          .vertexSize = block.vertexSize,
                                                                          .vertexSetCount =
                                                                              std::max(block.vertexSetCount, 1u)});
  if (!geometry || !ReadIndices(stream, *geometry) || !ReadVertices(stream, *geometry)) return nullptr;
  // Per-triangle bytes follow the vertices in the stream.
  if (block.hasTriangleBytes) {
    geometry->triangleBytes.resize(block.triangleCount);
    stream.SerializeBytes(geometry->triangleBytes.data(), block.triangleCount);
  }
  if (!IndicesInRange(*geometry)) {
    refused = true;
    FormatErrorMessage("Mesh %s: part %u has an index beyond its vertices", path.c_str(), index);
    return nullptr;
  }
  // secondCount starts at the vertex count.
  geometry->secondCount = block.vertexCount;
  return geometry;
}

}  // namespace

int ReadMeshFile(SerializeStream& stream, const std::string& path, gfx::Device& device,
                 std::vector<std::unique_ptr<MeshGeometry>>& geometries, bool* refused) {
  bool refusedHere = false;
  // When no refused pointer is given, a local stands in so the code below can write through one
  // reference.
  bool& fileRefused = refused ? *refused : refusedHere;
  // Until the header passes, a failure is the file's.
  fileRefused = true;
  std::uint32_t header[6] = {};
  stream.SerializeDwords(header, 6);
  const std::uint32_t partCount = header[5];
  if (stream.Failed()) return FormatErrorMessage("Mesh %s: header is truncated", path.c_str());
  // Each part needs at least 28 bytes, so a huge count in a small file is refused before the
  // reserve below.
  if (!CountFitsStream(stream, partCount, kMeshPartBlockBytes)) {
    return FormatErrorMessage("Mesh %s: %u parts cannot fit in the file", path.c_str(), partCount);
  }
  // From here only ReadPart sets refused, for bad data; device failures leave it false.
  fileRefused = false;
  std::vector<std::unique_ptr<MeshGeometry>> read;
  read.reserve(partCount);
  for (std::uint32_t i = 0; i < partCount; ++i) {
    read.push_back(ReadPart(stream, path, i, device, fileRefused));
    if (!read.back()) return 0;
  }
  // The caller's list changes only once every part has been read.
  geometries = std::move(read);
  return 1;
}

std::vector<std::uint8_t> EncodeMeshFile(std::span<const gfx::MeshData> parts) {
  std::vector<std::uint8_t> out;
  // Version 1, four zero words, then the part count.
  const std::uint32_t header[6] = {kWrittenVersion, 0, 0, 0, 0, static_cast<std::uint32_t>(parts.size())};
  Append(out, header, 6);
  for (const gfx::MeshData& part : parts) {
    // No per-triangle bytes and one vertex set.
    const PartBlock block{0, 0, part.vertexFormat, part.vertexSize, 1, part.TriangleCount(), part.vertexCount};
    Append(out, &block, 1);
    Append(out, part.indices.data(), std::size_t{part.TriangleCount()} * 3);
    // vertices.size() elements of their own type, so the byte count is size() × the element size.
    Append(out, part.vertices.data(), part.vertices.size());
  }
  return out;
}

}  // namespace tge
