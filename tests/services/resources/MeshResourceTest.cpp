/*
 * Tests loading, drawing and collecting mesh data. Each test builds a mesh file in memory, writes
 * it into a temporary data folder and loads it through a mesh resource registered in a resource
 * database. Loading, rejecting bad files, reading back the encoder's own output, drawing parts and
 * pooled primitives through a recording device, and the library round trip are each checked
 * against exact byte offsets, counts and render states. MeshFixture must be built before Load,
 * because it writes the file, points the database at the folder and presizes the parts that Load
 * fills.
 */
#include "services/resources/MeshResource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/files/SerializeStream.h"
#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"
#include "services/render/MeshDrawing.h"
#include "services/render/PrimitivePools.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshFile.h"
#include "services/resources/ResourceLibrary.h"
#include "tests/services/TestBytes.h"
#include "tests/services/render/RecordingRenderDevice.h"

namespace tge {
namespace {

using gfx::CallType;
using test::Bytes;
using test::RecordingRenderDevice;
using test::TempDataFolder;

// Three position floats plus one colour word make the 16 bytes that MeshFile writes for each
// vertex before padding.
constexpr std::uint32_t kPositionColour = 0x42;  // 16 bytes

// One part record as MeshFile writes it. The defaults give a valid part: four vertices, one vertex
// set, stride 16, and two triangles whose indices stay within 0..3. Clearing indices makes
// triangles() return 0, which gives an unindexed part.
struct Part {
  std::uint32_t hasBytes = 0, format = kPositionColour, stride = 16, sets = 1;
  std::vector<std::uint16_t> indices = {0, 1, 2, 2, 1, 3};
  std::uint32_t vertices = 4;
  // Integer division drops any index left over, so a list of seven indices still counts as two
  // triangles.
  std::uint32_t triangles() const { return std::uint32_t(indices.size() / 3); }
};

// The header is six words: 3, four zeros, then the part count. The part count is parts.size()
// unless count is passed to make the header claim a different number. Each part then has seven
// words, its indices as 16-bit values, vertices × sets vertex records, and one byte of 7 per
// triangle when hasBytes is set. For the default part that is 28 + 12 + 4 × 16 = 104 bytes.
Bytes MeshFile(const std::vector<Part>& parts, std::uint32_t count = ~0u) {
  Bytes b;
  b.U32(3).U32(0).U32(0).U32(0).U32(0).U32(count == ~0u ? std::uint32_t(parts.size()) : count);
  for (const Part& p : parts) {
    b.U32(p.hasBytes).U32(0).U32(p.format).U32(p.stride).U32(p.sets).U32(p.triangles()).U32(p.vertices);
    for (std::uint16_t i : p.indices) b.U16(i);
    for (std::uint32_t v = 0; v < p.vertices * p.sets; ++v) {
      // Vertex v gets x = v, so a test can find a given vertex by its x value in the loaded
      // buffer.
      b.F32(float(v)).F32(0).F32(1).U32(0xFF00FF00);
      // Zero bytes fill each record up to the stride only when the stride is over 16. A stride of
      // 20 adds four bytes per vertex.
      for (std::uint32_t pad = 16; pad < p.stride; ++pad) b.Raw("\0", 1);
    }
    // hasBytes sits in the loop condition, so a part without it writes no triangle bytes at all.
    for (std::uint32_t t = 0; p.hasBytes && t < p.triangles(); ++t) b.Raw("\x07", 1);
  }
  return b;
}

// The fixture registers the mesh before any load, like a mesh read from a library. mesh is taken
// before created is moved into the database, and it still points to the object the database now
// owns.
struct MeshFixture {
  RecordingRenderDevice r;
  TempDataFolder folder;
  ResourceDatabase db;
  MeshResource* mesh = nullptr;

  explicit MeshFixture(const Bytes& file, std::size_t libraryParts = 1) {
    folder.Write("Data/crate.msh", file.data);
    db.SetDataFolder(folder.Folder());
    std::unique_ptr<Resource> created = db.CreateResource(kMeshResource);
    created->SetFileName("crate.msh");
    mesh = ResourceCast<MeshResource>(created.get());
    // The parts are presized before Load so tests can check that Load keeps library data such as
    // names, and that a refused file leaves the part count unchanged.
    mesh->parts.resize(libraryParts);
    mesh->parts[0].name = "lid";
    db.RegisterResource(std::move(created));
  }
};

// The indexed part uses stride 20 and two vertex sets, which gives a vertex buffer of 4 × 20 × 2 =
// 160 bytes. The unindexed second part has no triangles and so no index buffer.
TEST(MeshFile, PartsGetTheirBuffersCountsAndTriangleBytes) {
  Part indexed;
  indexed.hasBytes = 1;
  indexed.stride = 20;
  indexed.sets = 2;
  Part unindexed;
  unindexed.indices.clear();
  MeshFixture f(MeshFile({indexed, unindexed}));
  ASSERT_EQ(f.mesh->Load(), 1) << GetErrorMessage();
  // The library held one part and the file two, so Load grows parts to match the file.
  ASSERT_EQ(f.mesh->parts.size(), 2u);
  EXPECT_EQ(f.mesh->parts[0].name, "lid");  // library data kept
  const MeshGeometry& g = *f.mesh->parts[0].geometry;
  EXPECT_EQ(g.vertexCount, 4u);
  EXPECT_EQ(g.triangleCount, 2u);
  EXPECT_EQ(g.vertexSize, 20u);
  EXPECT_EQ(g.vertexBuffer->Size(), 4u * 20 * 2);
  // Index 5 is the last entry of {0, 1, 2, 2, 1, 3}.
  EXPECT_EQ(g.indexBuffer->IndexAt(5), 3u);
  EXPECT_EQ(g.triangleBytes, (std::vector<std::uint8_t>{7, 7}));
  float x = 0;
  // Vertex 3 starts at byte 3 × 20 = 60, and MeshFile stored float(3) as its x.
  std::memcpy(&x, g.vertexBuffer->Bytes().data() + 20 * 3, 4);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(f.mesh->parts[1].geometry->indexBuffer, nullptr);
  // A second Load on a loaded mesh still returns 1.
  EXPECT_EQ(f.mesh->Load(), 1);  // already there
  EXPECT_EQ(f.mesh->Unload(), 1);
  EXPECT_EQ(f.mesh->parts[0].geometry, nullptr);
}

// Each case must fail with an error containing its reason, and must leave the three library parts
// in place with no geometry.
TEST(MeshFile, BadFilesAreRefusedAndChangeNothing) {
  Part shortStride;
  shortStride.stride = 12;
  Part badIndex;
  badIndex.indices = {0, 1, 4};
  Part unknownFormat;
  unknownFormat.format = 0x1;
  Part noVertices;
  noVertices.vertices = 0;
  Part noSets;
  noSets.sets = 0;
  // 4 vertices × 16 bytes × 2^30 sets is 2^36 bytes, which is past 32 bits but far more than the
  // file holds.
  Part huge;
  huge.sets = 0x40000000;
  Part wrapping;  // 4 x 2^31 x 2^31 bytes of vertices: 2^64, which wraps to none
  wrapping.stride = wrapping.sets = 0x80000000;
  // Removing the last byte cuts into the final vertex record of a default part.
  Bytes truncated = MeshFile({Part{}});
  truncated.data.resize(truncated.data.size() - 1);
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  };
  // The reason strings are matched as substrings of the error message, not as the whole message.
  const Case cases[] = {
      {"short header", Bytes().U32(3).U32(0), "header is truncated"},
      {"part count", MeshFile({Part{}}, 1000), "1000 parts cannot fit"},
      {"stride", MeshFile({Part{}, shortStride}), "part 1 has a stride smaller"},
      {"index", MeshFile({badIndex}), "index beyond its vertices"},
      {"format", MeshFile({unknownFormat}), "unknown vertex format"},
      {"triangles without vertices", MeshFile({noVertices}), "triangles but no vertices"},
      {"no vertex set", MeshFile({noSets}), "no vertex set"},
      {"sizes past 32 bits", MeshFile({huge}), "larger than the rest of the file"},
      {"sizes past 64 bits", MeshFile({wrapping}), "larger than the rest of the file"},
      {"truncated data", truncated, "larger than the rest of the file"},
  };
  for (const Case& c : cases) {
    MeshFixture f(c.file, 3);
    EXPECT_EQ(f.mesh->Load(), 0) << c.name;
    EXPECT_NE(std::string(GetErrorMessage()).find(c.reason), std::string::npos) << c.name << ": " << GetErrorMessage();
    EXPECT_EQ(f.mesh->parts.size(), 3u) << c.name;
    EXPECT_EQ(f.mesh->parts[0].geometry, nullptr) << c.name;
  }
  // The file exists under crate.msh, but the resource now names a file that was never written,
  // which gives the open error rather than a parse error.
  MeshFixture missing(MeshFile({Part{}}));
  missing.mesh->SetFileName("gone.msh");
  EXPECT_EQ(missing.mesh->Load(), 0);
  EXPECT_STREQ(GetErrorMessage(), "Error Opening File");
}

// The writer's file reads back into the same buffers, part by part.
TEST(MeshFile, WrittenFileReadsBackTheMeshData) {
  // The box and sphere come from the gfx builders, and EncodeMeshFile turns them into the file
  // bytes that the loader must read back.
  const gfx::MeshData parts[] = {gfx::CreateBoxMesh(1, 2, 3), gfx::CreateSphereMesh(1, 4, 3)};
  const std::vector<std::uint8_t> file = EncodeMeshFile(parts);
  Bytes bytes;
  bytes.Raw(file.data(), file.size());
  MeshFixture f(bytes);
  ASSERT_EQ(f.mesh->Load(), 1) << GetErrorMessage();
  ASSERT_EQ(f.mesh->parts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const MeshGeometry& g = *f.mesh->parts[i].geometry;
    EXPECT_EQ(g.vertexFormat, parts[i].vertexFormat);
    EXPECT_EQ(g.vertexCount, parts[i].vertexCount);
    EXPECT_EQ(g.triangleCount, parts[i].TriangleCount());
    const auto vertices = g.vertexBuffer->Bytes();
    // The loaded vertex buffer is exactly the builder's float array in size, so no padding or
    // reordering is added.
    ASSERT_EQ(vertices.size(), parts[i].vertices.size() * sizeof(float));
    EXPECT_EQ(std::memcmp(vertices.data(), parts[i].vertices.data(), vertices.size()), 0);
    // The last index of the last triangle is checked against the builder's final index.
    EXPECT_EQ(g.indexBuffer->IndexAt(g.triangleCount * 3 - 1), parts[i].indices.back());
  }
}

// The file itself is valid, yet Load fails on an empty parts list, while a nonempty list is grown
// to the file's count.
TEST(MeshFile, LoadNeedsParts) {
  MeshFixture f(MeshFile({Part{}}), 1);
  f.mesh->parts.clear();
  EXPECT_EQ(f.mesh->Load(), 0);
}

// The device's built-in sphere mesh is drawn as part 0. Its index count is three per triangle, and
// drawing it turns lighting on.
TEST(MeshDrawing, PartsDrawIndexedWithLightingByNormals) {
  RecordingRenderDevice r;
  MeshResource* sphere = r.device.GetSphereMesh();
  ASSERT_EQ(DrawMeshPart(r.device, sphere, 0), 1);
  const gfx::DrawRequest& draw = r.recording->LastDraw();
  EXPECT_EQ(draw.indexCount, sphere->parts[0].geometry->triangleCount * 3);
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsLighting), 1u);
  // Part 1 is past the sphere's single part, so the draw is refused, as it is for a null mesh and
  // an inactive part.
  EXPECT_EQ(DrawMeshPart(r.device, sphere, 1), 0);
  EXPECT_EQ(DrawMeshPart(r.device, nullptr, 0), 0);
  sphere->parts[0].active = 0;
  EXPECT_EQ(DrawMeshPart(r.device, sphere, 0), 0);
  // The built-in sphere's part 0 has a box reaching x = 100 and a bounding radius of exactly 100.
  EXPECT_NEAR(GetMeshPartBox(sphere, 0).max.x, 100.0f, 1e-3);
  EXPECT_EQ(GetMeshPartSphere(sphere, 0).radius, 100.0f);
}

TEST(MeshDrawing, PointListPartsDrawAsSizedSprites) {
  RecordingRenderDevice r;
  Part points;
  points.indices.clear();
  // The geometry is built straight from buffer sizes with no file, and the point-list fields are
  // then set by hand.
  std::unique_ptr<MeshGeometry> g =
      CreateGeometryBuffers(r.device.Device(), {.vertexCount = 4, .vertexFormat = kPositionColour, .vertexSize = 16});
  ASSERT_TRUE(g);
  g->primitiveType = gfx::kPrimPointList;
  g->primitiveCount = 10;
  g->secondCount = 3;
  g->pointSize = 4.0f;
  MeshResource mesh;
  mesh.parts.emplace_back().geometry = std::move(g);
  ASSERT_EQ(DrawMeshPart(r.device, &mesh, 0), 1);
  // The draw uses secondCount (3) as its vertex count, not primitiveCount (10) or the buffer's
  // four vertices.
  EXPECT_EQ(r.recording->LastDraw().vertexCount, 3u);
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsPointSpriteEnable), 0u);  // off again
  // The point size render state holds the raw bits of the float 4.0f, not a converted integer.
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsPointSize), std::bit_cast<std::uint32_t>(4.0f));
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsLighting), 0u);
}

TEST(PrimitivePools, QuadsExpandToTrianglesAndOnlyKnownBatchesAreDrawn) {
  RecordingRenderDevice r;
  PrimitivePools& pools = r.device.GetPrimitivePools();
  // Twelve bytes of position, a colour word and two texture floats make 24 bytes per vertex for
  // format 0x142.
  struct Vertex {  // 0x142
    float x, y, z;
    std::uint32_t colour;
    float u, v;
  };
  // Quad i holds vertices 4i to 4i + 3, and each vertex's x is its own index.
  std::vector<Vertex> quads(400);
  for (std::size_t i = 0; i < quads.size(); ++i) quads[i].x = float(i);
  // 100 quads become 200 triangles of six vertices each, 600 vertices in all, drawn as a triangle
  // list.
  ASSERT_EQ(pools.Draw(r.device, quads.data(), 0x142, kEngineQuadList, 100, 0), 1);
  const gfx::DrawRequest& draw = r.recording->LastDraw();
  EXPECT_EQ(draw.type, gfx::kPrimTriangleList);
  EXPECT_EQ(draw.primitiveCount, 200u);
  EXPECT_EQ(draw.vertexCount, 600u);
  const auto bytes = pools.GetRing(0x142)->vertexBuffer->Bytes();
  // The second quad's triangles land at ring slots 6 to 11, right after the first quad's six.
  const float expected[6] = {4, 5, 6, 6, 7, 4};  // second quad: A B C, C D A
  for (int i = 0; i < 6; ++i) {
    float x = 0;
    std::memcpy(&x, bytes.data() + (6 + i) * sizeof(Vertex), 4);
    EXPECT_EQ(x, expected[i]) << i;
  }
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsLighting), 1u);

  std::vector<Vertex> many(12003);
  // 4001 triangles is 12003 vertices, which the ring cannot hold, so nothing is drawn.
  EXPECT_EQ(pools.Draw(r.device, many.data(), 0x142, gfx::kPrimTriangleList, 4001, 0), 0);
  // Format 0x102 has no ring, primitive type 3 is not accepted, and null vertex data is refused;
  // each returns 0.
  EXPECT_EQ(pools.Draw(r.device, many.data(), 0x102, gfx::kPrimTriangleList, 1, 0), 0);
  EXPECT_EQ(pools.Draw(r.device, many.data(), 0x142, 3, 1, 0), 0);
  EXPECT_EQ(pools.Draw(r.device, nullptr, 0x142, gfx::kPrimTriangleList, 1, 0), 0);

  // 600 used; 11,403 more do not fit behind them: the ring starts again.
  ASSERT_EQ(pools.Draw(r.device, many.data(), 0x142, gfx::kPrimTriangleList, 3801, 0), 1);
  // The 11,403 vertices of 3801 triangles are written from slot 0 once the ring restarts.
  EXPECT_EQ(r.recording->LastDraw().firstVertex, 0u);
  ASSERT_EQ(pools.Draw(r.device, many.data(), 0x142, gfx::kPrimLineList, 1, 0), 1);
  // The two vertices of one line follow straight after the 11,403, so the ring holds at least
  // 11,405 vertices.
  EXPECT_EQ(r.recording->LastDraw().firstVertex, 11403u);
}

TEST(PrimitivePools, PointSpritesTakeTheDrawValueAsSize) {
  RecordingRenderDevice r;
  // Two vertices of four floats each, 16 bytes apiece, to match format 0x42.
  const float points[2 * 4] = {};
  // For point sprites the last argument, 2.5, is used as the point size.
  ASSERT_EQ(r.device.GetPrimitivePools().Draw(r.device, points, 0x42, kEnginePointSprites, 2, 2.5f), 1);
  EXPECT_EQ(r.recording->LastDraw().type, gfx::kPrimPointList);
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsPointSize), std::bit_cast<std::uint32_t>(2.5f));
  EXPECT_EQ(r.recording->GetRenderState(gfx::kRsPointSpriteEnable), 0u);
}

TEST(MeshResource, LibraryRecordRoundTripsAndTakesCollectableFromTheMaterial) {
  TempDataFolder folder;
  // The same value is passed to the write and the read of the library.
  float value = 1.0f;
  {
    ResourceDatabase db;
    auto material = db.CreateResource(kMaterialResource);
    material->SetName("Wood");
    ResourceCast<MaterialResource>(material.get())->flags |= kMaterialCollectable;
    Resource* wood = material.get();
    db.RegisterResource(std::move(material));
    auto texture = db.CreateResource(kTextureResource);
    texture->SetName("Grain");
    Resource* grain = texture.get();
    db.RegisterResource(std::move(texture));
    auto created = db.CreateResource(kMeshResource);
    created->SetName("Crate");
    auto* mesh = ResourceCast<MeshResource>(created.get());
    mesh->parts.resize(2);
    mesh->parts[0] = MeshPart{"lid", nullptr, wood, grain, {1, 2, 3}, 4, {{-1, -1, -1}, {1, 1, 1}}, 1, 0};
    mesh->parts[1].name = "base";
    db.RegisterResource(std::move(created));
    // The library records the Wood material, the Grain texture and the Crate mesh with its two
    // parts.
    ASSERT_EQ(WriteResourceLibrary(folder.Folder() + "Data/lib.sli", db, value), 1);
  }
  ResourceDatabase db;
  ASSERT_EQ(ReadResourceLibrary(folder.Folder() + "Data/lib.sli", db, value), 1) << GetErrorMessage();
  // The mesh is looked up as "crate" but was saved as "Crate", and it is still found.
  auto* mesh = ResourceCast<MeshResource>(db.LookupResource("crate", kMeshResource));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->parts.size(), 2u);
  const MeshPart& lid = mesh->parts[0];
  EXPECT_EQ(lid.name, "lid");
  EXPECT_EQ(lid.material, db.LookupResource("Wood", kMaterialResource));
  EXPECT_EQ(lid.secondTexture, db.LookupResource("Grain", kTextureResource));
  EXPECT_EQ(lid.centre.z, 3.0f);
  EXPECT_EQ(lid.radius, 4.0f);
  EXPECT_EQ(lid.box.max.y, 1.0f);
  // The lid's read-back flags equal the collectable part flag, which matches the Wood material's
  // collectable flag set before writing.
  EXPECT_EQ(lid.flags, std::uint32_t{kMeshPartCollectable});
  EXPECT_EQ(mesh->parts[1].material, nullptr);  // "ReferenceMat" names nothing here

  ResourceRef held = db.AcquireResource("Crate", kMeshResource);
  // Acquiring the mesh leaves its lid material with one reference.
  EXPECT_EQ(lid.material->GetReferenceCount(), 1);
  EXPECT_EQ(GetMeshPartMaterial(mesh, 0), lid.material);
  EXPECT_EQ(GetMeshPartCount(mesh), 2u);
  EXPECT_EQ(GetMeshPartCount(nullptr), 0u);
  // The mesh box's minimum x matches the lid's written box minimum of -1.
  EXPECT_EQ(GetMeshBoundingBox(mesh).min.x, -1.0f);
}

TEST(MeshResource, CollectsTrianglesNearASphereFromCollectableParts) {
  RecordingRenderDevice r;
  // A 2 × 2 × 2 box, so the corner named below is at (1, 1, 1).
  std::unique_ptr<MeshResource> box = CreateBoxMesh(r.device.Device(), 2, 2, 2);
  ResourceDatabase db;
  ResourceRef material = db.CreateMaterial();
  ResourceCast<MaterialResource>(material.Get())->values[1] = 9;
  box->parts[0].material = material.Get();
  // Room for 12 triangles of three xyz vertices, nine floats each, plus one record per triangle.
  std::vector<float> vertices(12 * 9);
  std::vector<CollectedTriangle> records(12);
  const Vector3 nearCorner{1.2f, 1.2f, 1.2f};
  // The part has no collectable flag yet, so nothing near the corner is collected.
  EXPECT_EQ(CollectMeshTriangles(box.get(), Matrix4{}, nearCorner, 0.5f, vertices.data(), records.data(), 12), 0);
  box->parts[0].flags = kMeshPartCollectable;
  // The part's radius is set to 2 along with the flag before collection runs.
  box->parts[0].radius = 2;
  // The corner (1, 1, 1) touches three faces, each with two triangles, of
  // which one or both use the corner.
  const int found = CollectMeshTriangles(box.get(), Matrix4{}, nearCorner, 0.5f, vertices.data(), records.data(), 12);
  EXPECT_GE(found, 3);
  EXPECT_LE(found, 6);
  // Each record carries the values of the part's material, so the 9 stored in values[1] shows up
  // here.
  EXPECT_EQ(records[0].materialValues[1], 9u);
  // With a limit of 2 the count stops at 2, and a null records pointer is accepted.
  EXPECT_EQ(CollectMeshTriangles(box.get(), Matrix4{}, nearCorner, 0.5f, vertices.data(), nullptr, 2), 2);
  Matrix4 moved;
  Matrix4Translation(moved, -10, 0, 0);
  // Moving the box 10 units along -x puts it out of reach of the sphere at (1.2, 1.2, 1.2).
  EXPECT_EQ(CollectMeshTriangles(box.get(), moved, nearCorner, 0.5f, vertices.data(), nullptr, 12), 0);
}

}  // namespace
}  // namespace tge
