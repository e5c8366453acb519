/*
 * Manages mesh resources, whose parts come from the library record and whose geometry comes from
 * the mesh file. LoadData reads the file through the member ReadMeshFile, which moves the new
 * geometries into the parts, and then loads each part's material and second texture. UnloadData
 * frees only the geometry. Helpers build one-part meshes from the platform's box and sphere data.
 * CollectMeshTriangles tests each collectable part's bounding sphere and then copies out the
 * triangles that touch the query sphere.
 */
#include "services/resources/MeshResource.h"

#include <algorithm>
#include <cstring>

#include "core/files/SerializeStream.h"
#include "platform/gfx/Meshes.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshFile.h"

namespace tge {
namespace {

// A stored part: two empty names' length words, the sphere and the box.
constexpr std::uint64_t kMinPartBytes = 48;
// Start bounds inverted so the first union takes the real values; with nothing added the box stays
// inverted.
constexpr float kNoBound = 1e38f;

MeshPart* FindPart(Resource* mesh, std::size_t part) {
  auto* m = ResourceCast<MeshResource>(mesh);
  return m && part < m->parts.size() ? &m->parts[part] : nullptr;
}

void TakeCollectableFromMaterial(MeshPart& part) {
  const auto* material = ResourceCast<MaterialResource>(part.material);
  if (!material) return;
  // A part with a material takes its collectable flag from it; without one the stored flag stays.
  part.flags &= ~std::uint32_t{kMeshPartCollectable};
  if (material->flags & kMaterialCollectable) part.flags |= kMeshPartCollectable;
}

AABox BoundsOf(const gfx::MeshData& data) {
  AABox box{{kNoBound, kNoBound, kNoBound}, {-kNoBound, -kNoBound, -kNoBound}};
  // The stride in floats, with the first three floats of each vertex taken as the position. A
  // 32-byte stride gives 8, so positions sit at 0, 8 and 16.
  const std::size_t floats = data.vertexSize / sizeof(float);
  for (std::size_t i = 0; i + 2 < data.vertices.size(); i += floats) {
    const Vector3 p{data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]};
    box = BoxUnion(box, {p, p});
  }
  return box;
}

bool CopyInto(gfx::Buffer* buffer, const void* source, std::size_t bytes) {
  void* data = nullptr;
  // False when the buffer is absent or the lock fails.
  if (!buffer || !gfx::Succeeded(buffer->Lock(0, 0, 0, &data))) return false;
  std::memcpy(data, source, bytes);
  buffer->Unlock();
  return true;
}

std::unique_ptr<MeshResource> MeshFromData(gfx::Device& device, const gfx::MeshData& data, float radius) {
  std::unique_ptr<MeshGeometry> geometry = CreateGeometryBuffers(device, {.vertexCount = data.vertexCount,
                                                                          .triangleCount = data.TriangleCount(),
                                                                          .vertexFormat = data.vertexFormat,
                                                                          .vertexSize = data.vertexSize});
  // Two bytes per 16-bit index.
  if (!geometry || !CopyInto(geometry->indexBuffer.get(), data.indices.data(), data.indices.size() * 2) ||
      !CopyInto(geometry->vertexBuffer.get(), data.vertices.data(), data.vertices.size() * sizeof(float))) {
    return nullptr;
  }
  auto mesh = std::make_unique<MeshResource>();
  MeshPart& part = mesh->parts.emplace_back();
  part.geometry = std::move(geometry);
  part.radius = radius;
  part.box = BoundsOf(data);
  return mesh;
}

Vector3 PositionOf(const MeshGeometry& geometry, std::uint32_t vertex) {
  Vector3 p;
  // The position is the first 12 bytes of the vertex at its stride, from the first vertex set.
  std::memcpy(&p, geometry.vertexBuffer->Bytes().data() + std::size_t{vertex} * geometry.vertexSize, sizeof(p));
  return p;
}

std::uint32_t CornerIndex(const MeshGeometry& geometry, std::uint32_t corner) {
  // Without an index buffer the corners are consecutive vertices.
  return geometry.indexBuffer ? geometry.indexBuffer->IndexAt(corner) : corner;
}

std::uint32_t TrianglesOf(const MeshGeometry& geometry) {
  // Non-indexed: each three vertices form a triangle and leftovers are ignored, so 10 vertices
  // give 3.
  return geometry.indexBuffer ? geometry.triangleCount : geometry.vertexCount / 3;
}

// The triangles of one part; false once the maximum is reached.
bool CollectPart(const MeshPart& part, const Vector3& centre, float radius, float* vertices,
                 CollectedTriangle* records, int maximum, int& written) {
  const MeshGeometry& g = *part.geometry;
  const std::uint32_t triangles = TrianglesOf(g);
  const auto* material = ResourceCast<MaterialResource>(part.material);
  for (std::uint32_t t = 0; t < triangles; ++t) {
    Vector3 corners[3];
    for (std::uint32_t k = 0; k < 3; ++k) corners[k] = PositionOf(g, CornerIndex(g, t * 3 + k));
    // A triangle is kept when any of its corners lies inside the sphere.
    if (std::none_of(corners, corners + 3, [&](const Vector3& p) { return IsWithinRadius(centre, radius, p); })) {
      continue;
    }
    // Checked before writing, so the output never holds more than maximum; false stops the
    // caller's walk.
    if (written >= maximum) return false;
    // Nine floats per triangle, the three corners in order.
    std::memcpy(vertices + std::size_t(written) * 9, corners, sizeof(corners));
    if (records) {
      CollectedTriangle& record = records[written];
      record = CollectedTriangle{};
      if (material) std::copy(material->values, material->values + 2, record.materialValues);
      // triangleBytes may be empty, leaving the byte at 0.
      if (t < g.triangleBytes.size()) record.triangleByte = g.triangleBytes[t];
    }
    ++written;
  }
  return true;
}

}  // namespace

int MeshResource::LoadData() {
  if (parts.empty()) return 0;
  // The first part's geometry stands for all parts.
  if (parts.front().geometry) return 1;
  // The member ReadMeshFile, which may resize parts before the loop below.
  if (!ReadMeshFile(GetDataPath())) return 0;
  for (MeshPart& part : parts) {
    if (part.material) part.material->Load();
    if (part.secondTexture) part.secondTexture->Load();
  }
  return 1;
}

int MeshResource::UnloadData() {
  // Library data stays; only the buffers go.
  for (MeshPart& part : parts) part.geometry.reset();
  return 1;
}

int MeshResource::ReadMeshFile(const std::string& path) {
  RenderDevice* device = GetRenderDevice();
  if (!device) return FormatErrorMessage("Mesh %s: no render device is open", path.c_str());
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) return KeepFileFailure(FormatErrorMessage("Error Opening File"));
  std::vector<std::unique_ptr<MeshGeometry>> geometries;
  bool refused = false;
  // A refused file is kept as a file failure, while a device failure returns plain 0.
  if (!tge::ReadMeshFile(stream, path, device->Device(), geometries, &refused)) {
    return refused ? KeepFileFailure(0) : 0;
  }
  // Parts beyond the old list start with default library data; parts already listed keep theirs.
  parts.resize(geometries.size());
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].geometry = std::move(geometries[i]);
  return 1;
}

void MeshResource::ForEachCountedReference(const Visitor& visit) {
  for (const MeshPart& part : parts) {
    if (part.material) visit(*part.material);
  }
}

// Unlike the counted references, the dependencies include the second texture.
void MeshResource::ForEachDependency(const Visitor& visit) {
  for (const MeshPart& part : parts) {
    if (part.material) visit(*part.material);
    if (part.secondTexture) visit(*part.secondTexture);
  }
}

bool MeshResource::SerializeFields(SerializeStream& stream, const ResourceDatabase& database) {
  auto count = static_cast<std::uint32_t>(parts.size());
  stream.SerializeDword(&count);
  // At least 48 bytes per part must remain before the list is resized.
  if (!CountFitsStream(stream, count, kMinPartBytes)) return false;
  parts.resize(count);
  for (MeshPart& part : parts) {
    stream.SerializeString(part.name);
    SerializeResourceName(stream, database, part.material, kMaterialResource, "ReferenceMat");
    stream.Serialize(part.centre);
    stream.SerializeDword(&part.radius);
    stream.Serialize(part.box);
    // Flags are stored from stream version 2 and the second texture from version 4.
    if (stream.GetVersion() >= 2) stream.SerializeDword(&part.flags);
    if (stream.GetVersion() >= 4) SerializeResourceName(stream, database, part.secondTexture, kTextureResource);
    // Only on reading, once the material name has been resolved.
    if (!stream.IsWriting()) TakeCollectableFromMaterial(part);
  }
  return true;
}

std::unique_ptr<MeshResource> CreateBoxMesh(gfx::Device& device, float width, float height, float depth) {
  return MeshFromData(device, gfx::CreateBoxMesh(width, height, depth), width);
}

std::unique_ptr<MeshResource> CreateSphereMesh(gfx::Device& device, float radius, std::uint32_t slices,
                                               std::uint32_t stacks) {
  return MeshFromData(device, gfx::CreateSphereMesh(radius, slices, stacks), radius);
}

std::size_t GetMeshPartCount(Resource* mesh) {
  auto* m = ResourceCast<MeshResource>(mesh);
  return m ? m->parts.size() : 0;
}

Sphere GetMeshPartSphere(Resource* mesh, std::size_t part) {
  const MeshPart* p = FindPart(mesh, part);
  return p ? Sphere{p->centre, p->radius} : Sphere{};
}

AABox GetMeshPartBox(Resource* mesh, std::size_t part) {
  const MeshPart* p = FindPart(mesh, part);
  return p ? p->box : AABox{};
}

Resource* GetMeshPartMaterial(Resource* mesh, std::size_t part) {
  const MeshPart* p = FindPart(mesh, part);
  return p ? p->material : nullptr;
}

AABox GetMeshBoundingBox(Resource* mesh) {
  // Without parts, or for another type, the inverted start box is returned.
  AABox box{{kNoBound, kNoBound, kNoBound}, {-kNoBound, -kNoBound, -kNoBound}};
  auto* m = ResourceCast<MeshResource>(mesh);
  if (!m) return box;
  for (const MeshPart& part : m->parts) box = BoxUnion(box, part.box);
  return box;
}

int CollectMeshTriangles(Resource* mesh, const Matrix4& toMesh, const Vector3& centre, float radius,
                         float* vertices, CollectedTriangle* records, int maximum) {
  auto* m = ResourceCast<MeshResource>(mesh);
  if (!m || maximum <= 0) return 0;
  Vector3 local;
  // The centre is taken into mesh space once; the part spheres and the positions are compared
  // there.
  Vector3TransformCoord(local, centre, toMesh);
  int written = 0;
  for (const MeshPart& part : m->parts) {
    if (!(part.flags & kMeshPartCollectable) || !part.geometry || !part.geometry->vertexBuffer) continue;
    // The part's sphere grown by the query radius: skipped when the spheres cannot overlap.
    if (!IsWithinRadius(part.centre, part.radius + radius, local)) continue;
    if (vertices == nullptr) {
      // Counting adds the part's whole triangle count, computed in 64 bits and capped at maximum.
      written = static_cast<int>(std::min<std::int64_t>(maximum, std::int64_t{written} + TrianglesOf(*part.geometry)));
    } else if (!CollectPart(part, local, radius, vertices, records, maximum, written)) {
      // Stops at the first part that would pass maximum.
      break;
    }
  }
  return written;
}

}  // namespace tge
