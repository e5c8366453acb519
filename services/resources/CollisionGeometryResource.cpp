/*
 * Reads collision files into triangle meshes and primitive shapes, holds them in the resource, and
 * hands them out through free accessor functions. Parse copies the bytes into a memory stream,
 * reads a version word and takes one of two layouts: version 1 holds one mesh and no shapes,
 * version 2 and above holds counted meshes followed by counted shapes. LoadData keeps the two
 * lists only after Parse accepts the whole file. The accessors cast the resource, load it, and
 * give a default when the cast fails, the load fails or the index is out of range.
 */
#include "services/resources/CollisionGeometryResource.h"

#include <algorithm>

#include "core/files/SerializeStream.h"
#include "services/ErrorMessage.h"

namespace tge {
namespace {

// The fixed part of a stored mesh (five words) and of a stored shape.
constexpr std::uint64_t kMeshHeaderBytes = 20;
constexpr std::uint64_t kShapeBytes = 52;

// The size check comes before the resize, so the vectors are never sized from a count the file
// cannot hold. The sum is taken in 64 bits, so a vertex count of 0xFFFFFFFF times 3 cannot wrap.
// After reading, every index must be below the vertex count: with 4 vertices, the triangle {0, 1,
// 4} is refused.
bool ReadMeshArrays(SerializeStream& stream, CollisionMesh& mesh, std::uint32_t vertexCount,
                    std::uint32_t indexCount, std::string& error) {
  if (indexCount % 3 != 0) {
    error = "index count is not a whole number of triangles";
    return false;
  }
  if (!CountFitsStream(stream, std::uint64_t{vertexCount} * 3 + indexCount, 4)) {
    error = "mesh is larger than the file";
    return false;
  }
  mesh.vertices.resize(vertexCount);
  mesh.indices.resize(indexCount);
  // Vertices are read as a flat run of words, three per vertex.
  stream.SerializeDwords(mesh.vertices.data(), std::size_t{vertexCount} * 3);
  stream.SerializeDwords(mesh.indices.data(), indexCount);
  const bool inRange = std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                   [vertexCount](std::uint32_t i) { return i < vertexCount; });
  if (!inRange) error = "index beyond the vertices";
  return inRange;
}

// The header order is user value, an ignored word, vertex count, index count. This layout stores
// no collide bits, so the one mesh gets 1.
bool ReadVersion1(SerializeStream& stream, std::vector<CollisionMesh>& meshes, std::string& error) {
  CollisionMesh mesh;
  std::uint32_t dropped = 0, vertexCount = 0, indexCount = 0;
  stream.SerializeDword(&mesh.userValue);
  stream.SerializeDword(&dropped);
  stream.SerializeDword(&vertexCount);
  stream.SerializeDword(&indexCount);
  mesh.collideBits = 1;
  if (stream.Failed() || !ReadMeshArrays(stream, mesh, vertexCount, indexCount, error)) return false;
  meshes.push_back(std::move(mesh));
  return true;
}

// Unlike version 1, each header here is an ignored word, vertex count, index count, collide bits,
// user value. On failure the list is left partly filled; LoadData drops it because Parse returned
// false.
bool ReadMeshes(SerializeStream& stream, std::uint32_t count, std::vector<CollisionMesh>& meshes,
                std::string& error) {
  meshes.resize(count);
  for (CollisionMesh& mesh : meshes) {
    std::uint32_t dropped = 0, vertexCount = 0, indexCount = 0;
    stream.SerializeDword(&dropped);
    stream.SerializeDword(&vertexCount);
    stream.SerializeDword(&indexCount);
    stream.SerializeDword(&mesh.collideBits);
    stream.SerializeDword(&mesh.userValue);
    if (stream.Failed() || !ReadMeshArrays(stream, mesh, vertexCount, indexCount, error)) return false;
  }
  return true;
}

// Reads with no failure check of its own, and the kind is not validated. A truncated shape list is
// caught by the stream check at the end of Parse.
void ReadShapes(SerializeStream& stream, std::uint32_t count, std::vector<CollisionShape>& shapes) {
  shapes.resize(count);
  for (CollisionShape& shape : shapes) {
    stream.SerializeDword(&shape.kind);
    stream.Serialize(shape.position);
    stream.Serialize(shape.rotation);
    stream.Serialize(shape.size);
    stream.SerializeDword(&shape.collideBits);
    stream.SerializeDword(&shape.userValue);
  }
}

// Both counts are bounded together against the fixed bytes they need, in 64 bits, before anything
// is resized. For example, 0x10000000 meshes would need over 5 GB of headers and are refused at
// once.
bool ReadVersion2(SerializeStream& stream, std::vector<CollisionMesh>& meshes,
                  std::vector<CollisionShape>& shapes, std::string& error) {
  std::uint32_t meshCount = 0, shapeCount = 0;
  stream.SerializeDword(&meshCount);
  stream.SerializeDword(&shapeCount);
  if (!CountFitsStream(stream, std::uint64_t{meshCount} * kMeshHeaderBytes + std::uint64_t{shapeCount} * kShapeBytes,
                       1)) {
    error = "counts beyond the end of the file";
    return false;
  }
  if (!ReadMeshes(stream, meshCount, meshes, error)) return false;
  ReadShapes(stream, shapeCount, shapes);
  return true;
}

}  // namespace

bool CollisionGeometryResource::Parse(const std::uint8_t* data, std::size_t size, std::vector<CollisionMesh>& meshes,
                                      std::vector<CollisionShape>& shapes, std::string& error) {
  SerializeStream stream;
  // The stream reads from this local copy, not from the caller's buffer.
  std::vector<std::uint8_t> copy(data, data + size);
  if (!stream.OpenMemoryBuffer(copy.size(), "rb", copy.data())) {
    error = "cannot read";
    return false;
  }
  std::uint32_t version = 0;
  stream.SerializeDword(&version);
  bool ok = !stream.Failed();
  // Version 0 reads nothing more and passes as an empty file with no meshes and no shapes.
  if (ok && version == 1) ok = ReadVersion1(stream, meshes, error);
  // Any version above 2 is read with the version 2 layout.
  if (ok && version >= 2) ok = ReadVersion2(stream, meshes, shapes, error);
  // Truncation inside the mesh arrays or the shapes shows up only here.
  if (ok && stream.Failed()) ok = false;
  // A failure that gave no reason of its own is reported as truncation.
  if (!ok && error.empty()) error = "file is truncated";
  return ok;
}

int CollisionGeometryResource::LoadData() {
  if (loaded_) return 1;
  const std::string path = GetDataPath();
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) return KeepFileFailure(FormatErrorMessage("Error Opening File: %s", path.c_str()));
  std::vector<CollisionMesh> meshes;
  std::vector<CollisionShape> shapes;
  std::string error;
  // A negative size from the stream becomes 0 rather than a huge unsigned value.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stream.GetSize(), 0));
  if (!Parse(stream.GetBuffer(), size, meshes, shapes, error)) {
    return KeepFileFailure(FormatErrorMessage("Bad collision file %s: %s", path.c_str(), error.c_str()));
  }
  // The lists are replaced only after a successful parse, so a failed load leaves them as
  // UnloadData or construction left them: empty.
  meshes_ = std::move(meshes);
  shapes_ = std::move(shapes);
  loaded_ = true;
  return 1;
}

// Resetting loaded_ makes the next LoadData read the file again.
int CollisionGeometryResource::UnloadData() {
  meshes_.clear();
  shapes_.clear();
  loaded_ = false;
  return 1;
}

namespace {

// The result of Load is ignored here: a failed load leaves the lists empty, so every index is out
// of range and the result is null.
const CollisionMesh* MeshAt(Resource* geometry, std::size_t index) {
  auto* g = ResourceCast<CollisionGeometryResource>(geometry);
  if (!g) return nullptr;
  g->Load();
  return index < g->GetMeshes().size() ? &g->GetMeshes()[index] : nullptr;
}

const CollisionShape* ShapeAt(Resource* geometry, std::size_t index) {
  auto* g = ResourceCast<CollisionGeometryResource>(geometry);
  if (!g) return nullptr;
  g->Load();
  return index < g->GetShapes().size() ? &g->GetShapes()[index] : nullptr;
}

}  // namespace

std::size_t GetCollisionMeshCount(Resource* geometry) {
  auto* g = ResourceCast<CollisionGeometryResource>(geometry);
  return g && g->Load() ? g->GetMeshes().size() : 0;
}

std::size_t GetCollisionShapeCount(Resource* geometry) {
  auto* g = ResourceCast<CollisionGeometryResource>(geometry);
  return g && g->Load() ? g->GetShapes().size() : 0;
}

std::size_t GetCollisionMeshVertexCount(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->vertices.size() : 0;
}

std::size_t GetCollisionMeshIndexCount(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->indices.size() : 0;
}

// The pointer points into the resource's vector and becomes invalid when UnloadData clears it.
const Vector3* GetCollisionMeshVertices(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->vertices.data() : nullptr;
}

const std::uint32_t* GetCollisionMeshIndices(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->indices.data() : nullptr;
}

std::uint32_t GetCollisionMeshCollideBits(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->collideBits : 0;
}

std::uint32_t GetCollisionMeshUserValue(Resource* geometry, std::size_t index) {
  const CollisionMesh* mesh = MeshAt(geometry, index);
  return mesh ? mesh->userValue : 0;
}

std::uint32_t GetCollisionShapeKind(Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  return shape ? shape->kind : 0;
}

// The output is always written; a missing shape gives a default-constructed vector.
Vector3* GetCollisionShapePosition(Vector3* out, Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  *out = shape ? shape->position : Vector3{};
  return out;
}

Quaternion* GetCollisionShapeRotation(Quaternion* out, Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  *out = shape ? shape->rotation : Quaternion{};
  return out;
}

Vector3* GetCollisionShapeSize(Vector3* out, Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  *out = shape ? shape->size : Vector3{};
  return out;
}

std::uint32_t GetCollisionShapeCollideBits(Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  return shape ? shape->collideBits : 0;
}

std::uint32_t GetCollisionShapeUserValue(Resource* geometry, std::size_t index) {
  const CollisionShape* shape = ShapeAt(geometry, index);
  return shape ? shape->userValue : 0;
}

}  // namespace tge
