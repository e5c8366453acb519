// Every resource type that reads a file at its first draw or use: a file that
// is missing, or that its reader refuses, is looked for once and answered
// from memory at every later load, until an unload; a loaded file, even one
// that holds nothing, is read once too.
#include "services/resources/FileFailure.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/files/StdioFileSystem.h"
#include "platform/gfx/Meshes.h"
#include "services/ResourceDatabase.h"
#include "services/render/RenderQueue.h"
#include "services/render/ViewState.h"
#include "services/render/TerrainResource.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshGeometry.h"
#include "services/resources/MeshFile.h"
#include "services/resources/MeshResource.h"
#include "services/resources/SkinMeshResource.h"
#include "services/resources/TextureResource.h"
#include "tests/services/render/RecordingRenderDevice.h"
#include "tests/services/sound/SoundTestRig.h"

namespace tge {
namespace {

using test::Bytes;

// The disk, noting the name of every file it is asked to open.
class OpenNotingDisk : public StdioFileSystem {
 public:
  // The name is noted before the open is tried, so opens that fail count too.
  FileHandle Open(const std::string& name, const std::string& mode) override {
    opened.push_back(name);
    return StdioFileSystem::Open(name, mode);
  }
  int OpensOf(const std::string& file) const {
    int count = 0;
    // The disk is given full paths under the data folder, so a match on the end is enough, and
    // each match adds 1.
    for (const std::string& name : opened) count += name.ends_with(file);
    return count;
  }
  std::vector<std::string> opened;
};

std::vector<std::uint8_t> TgaOfTwoByTwo() {
  Bytes tga;
  tga.Raw("\0\0\2\0\0\0\0\0", 8).U16(0).U16(0).U16(2).U16(2).U16(0x2018);
  for (int i = 0; i < 4; ++i) tga.Raw("\1\2\3", 3);
  return tga.data;
}

// The same layout as the font test's files: version 1, line height 10, baseline 2, size 12, gap 3,
// one map entry pointing at glyph 0, then one glyph.
std::vector<std::uint8_t> FontOfOneGlyph() {
  Bytes font;
  font.U32(1).F32(10).F32(2).F32(12).F32(3).U16(0).U16(0).U32(1);
  font.F32(0).F32(0).F32(1).F32(1).U16(1).U16(4).U16(5).U16(0);
  return font.data;
}

std::vector<std::uint8_t> CollisionOfOneTriangle() {
  Bytes collision;
  collision.U32(2).U32(1).U32(0).U32(0).U32(3).U32(3).U32(0x30).U32(77);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f}) collision.F32(v);
  collision.U32(0).U32(1).U32(2);
  return collision.data;
}

// The tile header used by the terrain tests, 257 by 257 with 8-bit samples, then every sample set
// to 1.
std::vector<std::uint8_t> FlatTerrainTile() {
  Bytes tile;
  tile.Raw("\x01\x02", 2).U16(257).U16(257).Raw("\x08\0\0\0", 4);
  tile.data.resize(tile.data.size() + 257 * 257, 1);
  return tile.data;
}

// Used both as a mesh's own file and as base.msh, the base of the skin mesh.
std::vector<std::uint8_t> BoxMesh() {
  const gfx::MeshData box = gfx::CreateBoxMesh(1, 1, 1);
  return EncodeMeshFile({&box, 1});
}

// A skin mesh is given a base mesh whose file, base.msh, the test writes. That way only the skin's
// own file can fail.
void AddBaseMesh(Resource& skin, ResourceDatabase& database) {
  auto created = database.CreateResource(kMeshResource);
  auto* mesh = ResourceCast<MeshResource>(created.get());
  mesh->SetName(skin.GetName() + " base");
  mesh->SetFileName("base.msh");
  mesh->parts.resize(1);
  // The link is made before the base is registered, while created still holds the mesh.
  ResourceCast<SkinMeshResource>(&skin)->mesh = mesh;
  database.RegisterResource(std::move(created));
}

struct FileCase {
  const char* what;
  int type;
  // The file after the resource's name; a terrain names its tiles so.
  const char* suffix;
  std::vector<std::uint8_t> good;
  // In the last-error text; null when the failure says nothing.
  const char* missingText;
  // Null for a type without a reader that can refuse the bytes.
  const char* damagedText;
  // Runs on the new resource before it is registered.
  void (*prepare)(Resource&, ResourceDatabase&) = nullptr;
  // Replaces Resource::Load when set; the terrain loads its tile 0 this way.
  int (*load)(Resource&) = nullptr;
};

class ResourceFileFailure : public test::SoundTestRig {
 protected:
  // The disk is a fixture member, so the file system is reset before the fixture is destroyed.
  void TearDown() override { SetFileSystem(nullptr); }

  Resource* Add(const FileCase& c, const std::string& name) {
    auto created = services.GetResources().CreateResource(c.type);
    Resource* resource = created.get();
    resource->SetName(name);
    // The resource name plus the suffix gives each case its own file, so the open counts do not
    // mix.
    resource->SetFileName(name + c.suffix);
    if (c.prepare) c.prepare(*resource, services.GetResources());
    services.GetResources().RegisterResource(std::move(created));
    return resource;
  }

  OpenNotingDisk disk;
};

TEST_F(ResourceFileFailure, AMissingOrRefusedFileIsReadOnceUntilAnUnload) {
  test::RecordingRenderDevice r;
  SetFileSystem(&disk);
  folder.Write("Data/base.msh", BoxMesh());
  // The empty collision file holds no triangles yet still loads. The raw file has no reader that
  // refuses bytes, and a missing font sets no error text.
  const FileCase cases[] = {
      {"texture", kTextureResource, ".tga", TgaOfTwoByTwo(), "Error Opening File: ", "Texture "},
      {"mesh", kMeshResource, ".msh", BoxMesh(), "Error Opening File", "header is truncated",
       [](Resource& mesh, ResourceDatabase&) { ResourceCast<MeshResource>(&mesh)->parts.resize(1); }},
      {"skin mesh", kSkinMeshResource, ".skn", Bytes().U32(0).data, "Error Opening File: ", "Bad skin mesh file",
       AddBaseMesh},
      {"font", kFontResource, ".fnt", FontOfOneGlyph(), nullptr, "Bad font file"},
      {"animation", kAnimationResource, ".ani", EncodeAnimationFile({}), "Error Opening File: ",
       "Bad animation file"},
      {"collision", kCollisionGeometryResource, ".col", CollisionOfOneTriangle(), "Error Opening File: ",
       "Bad collision file"},
      {"empty collision", kCollisionGeometryResource, ".col", Bytes().U32(2).U32(0).U32(0).data,
       "Error Opening File: ", "Bad collision file"},
      {"raw file", kRawFileResource, ".raw", {7}, nullptr, nullptr},
      {"sound", kSoundResource, ".wav", test::PcmWave(1, 22050, 16, 0.1), "File Open", "Sound "},
      {"terrain tile", kTerrainResource, "_hm_00_00.fxi", FlatTerrainTile(), "Error Opening File: ",
       "Bad height map tile",
       [](Resource& terrain, ResourceDatabase&) { ResourceCast<TerrainResource>(&terrain)->tiles.resize(1); },
       [](Resource& terrain) { return ResourceCast<TerrainResource>(&terrain)->LoadHeightMapTile(0); }},
  };
  for (const FileCase& c : cases) {
    for (const bool damaged : {false, true}) {
      // A type with no text for damaged bytes has only the missing case.
      if (damaged && !c.damagedText) continue;
      const std::string name = std::string(c.what) + (damaged ? " damaged" : " missing");
      SCOPED_TRACE(name);
      const std::string file = name + c.suffix;
      Resource* resource = Add(c, name);
      const auto load = [&] { return c.load ? c.load(*resource) : resource->Load(); };
      // Three bytes that each reader must refuse.
      if (damaged) folder.Write("Data/" + file, {1, 2, 3});
      const char* expected = damaged ? c.damagedText : c.missingText;
      ClearErrorMessage();
      EXPECT_EQ(load(), 0);
      const std::string said = GetErrorMessage();
      // A null expectation means the failure must leave the error text empty.
      EXPECT_TRUE(expected ? said.find(expected) != std::string::npos : said.empty()) << said;
      ClearErrorMessage();
      // The second load is answered from memory: the same result and the same message, with the
      // file opened only once.
      EXPECT_EQ(load(), 0);
      EXPECT_EQ(GetErrorMessage(), said);
      EXPECT_EQ(disk.OpensOf(file), 1);
      // Mended (or put in place) meanwhile: read again only after an unload.
      folder.Write("Data/" + file, c.good);
      // The unload reports success even though nothing was loaded, and it clears the remembered
      // failure.
      EXPECT_EQ(resource->Unload(), 1);
      EXPECT_EQ(load(), 1) << GetErrorMessage();
      // Loaded, it is not read again (a terrain's tile loader reads on each call).
      if (!c.load) {
        EXPECT_EQ(load(), 1);
      }
      // Two opens in all: the one that failed and the one that read the good file.
      EXPECT_EQ(disk.OpensOf(file), 2);
      // The resource is unloaded so its buffers are freed before the next case.
      resource->Unload();
    }
  }
}

// Every draw request that takes a material or a font, queued frame after
// frame with no load pass: the texture or font it draws with is loaded at
// the first request, and the file missing beside it is looked for once.
TEST_F(ResourceFileFailure, WhatADrawTakesIsLoadedAsQueuedAndAMissingFileLookedForOnce) {
  // A render device must exist for textures to load.
  test::RecordingRenderDevice r;
  SetFileSystem(&disk);
  RenderQueue& queue = services.GetRenderQueue();
  services.GetView().SetProjection(1.5f, 1.0f, 1.0f, 100.0f);
  // The camera is 10 units back, looking at the origin, so the mesh of radius 1 placed there is in
  // view.
  services.GetView().SetCameraLookAt({0, 0, -10}, {0, 0, 0});
  const std::vector<float> vertices(18);
  const std::array<ScreenVertex, 4> corners{};
  auto mesh = std::make_unique<MeshResource>();
  mesh->parts.resize(1);
  mesh->parts[0].radius = 1.0f;
  // The geometry is left empty; only the material override is being tested.
  mesh->parts[0].geometry = std::make_unique<MeshGeometry>();
  struct DrawCase {
    const char* what;
    bool font;
    void (*queue)(RenderQueue&, Resource*, const void*, MeshResource&, const std::array<ScreenVertex, 4>&);
  };
  const DrawCase cases[] = {
      {"sprite", false,
       [](RenderQueue& q, Resource* m, const void*, MeshResource&, const auto&) {
         q.QueueSprite(m, {}, {.width = 8, .height = 8});
       }},
      {"sprite transformed", false,
       [](RenderQueue& q, Resource* m, const void*, MeshResource&, const auto&) {
         q.QueueSpriteTransformed(m, Matrix4{}, {.width = 8, .height = 8});
       }},
      {"screen quad", false,
       [](RenderQueue& q, Resource* m, const void*, MeshResource&, const auto& corners) {
         q.QueueScreenQuad(m, corners, 0);
       }},
      {"primitives", false,
       [](RenderQueue& q, Resource* m, const void* vertices, MeshResource&, const auto&) {
         q.QueuePrimitives(vertices, {.format = 0x12, .type = 4, .count = 1, .material = m, .drawValue = 0});
       }},
      {"mesh's material override", false,
       [](RenderQueue& q, Resource* m, const void*, MeshResource& mesh, const auto&) {
         q.QueueMesh(&mesh, Matrix4{}, {.materialOverride = m});
       }},
      {"text", true,
       [](RenderQueue& q, Resource* f, const void*, MeshResource&, const auto&) {
         q.QueueText(f, "A", {}, {1, 1, 1, 1});
       }},
      {"text transformed", true,
       [](RenderQueue& q, Resource* f, const void*, MeshResource&, const auto&) {
         q.QueueTextTransformed(f, "A", Matrix4{}, {1, 1, 1, 1});
       }},
  };
  // These templates carry no good bytes; the shown resource's file is written below instead.
  const FileCase texture{"texture", kTextureResource, ".tga", {}, nullptr, nullptr};
  const FileCase font{"font", kFontResource, ".fnt", {}, nullptr, nullptr};
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.what;
    // Only the shown resource gets a file; the missing one never has one.
    Resource* shown = Add(c.font ? font : texture, name + " shown");
    Resource* missing = Add(c.font ? font : texture, name + " missing");
    folder.Write("Data/" + shown->GetFileName(), c.font ? FontOfOneGlyph() : TgaOfTwoByTwo());
    Resource* drawn[2] = {shown, missing};
    if (!c.font) {
      // One material holds both textures, in stages 0 and 1, so each draw reaches the shown
      // texture and the missing one.
      ResourceRef material = services.GetResources().CreateMaterial();
      SetMaterialTexture(material.Get(), 0, shown);
      SetMaterialTexture(material.Get(), 1, missing);
      drawn[0] = drawn[1] = material.Get();
      // Three frames with a reset after each and no load pass, so any loading must happen while
      // queuing.
      for (int frame = 0; frame < 3; ++frame, queue.Reset()) c.queue(queue, material.Get(), vertices.data(), *mesh, corners);
    } else {
      for (int frame = 0; frame < 3; ++frame, queue.Reset()) {
        // Fonts are queued directly, the shown one and then the missing one, in each frame.
        for (Resource* f : drawn) c.queue(queue, f, vertices.data(), *mesh, corners);
      }
    }
    // Queuing alone has loaded the shown file.
    EXPECT_TRUE(c.font ? ResourceCast<FontResource>(shown)->IsLoaded()
                       : ResourceCast<TextureResource>(shown)->GetTexture() != nullptr);
    EXPECT_EQ(disk.OpensOf(shown->GetFileName()), 1);
    // Across three frames the missing file is looked for only once.
    EXPECT_EQ(disk.OpensOf(missing->GetFileName()), 1);
  }
}

// What can pass by itself is not kept, and a new file name is tried at once.
TEST(ResourceFileFailureKept, OnlyForTheFileItselfAndTheFileName) {
  test::TempDataFolder folder;
  ResourceDatabase db;
  db.SetDataFolder(folder.Folder());
  auto created = db.CreateResource(kTextureResource);
  Resource* texture = created.get();
  db.RegisterResource(std::move(created));
  texture->SetFileName("early.tga");
  folder.Write("Data/early.tga", TgaOfTwoByTwo());
  // Without a render device the load fails, but that failure can pass, so it is not remembered.
  EXPECT_EQ(texture->Load(), 0);  // no render device yet
  test::RecordingRenderDevice r;
  // With a device the same file now loads.
  EXPECT_EQ(texture->Load(), 1) << GetErrorMessage();
  texture->Unload();
  texture->SetFileName("gone.tga");
  // A new name is tried at once, even though the old name loaded.
  EXPECT_EQ(texture->Load(), 0);
  texture->SetFileName("early.tga");
  // Going back to the earlier name reads it again at once, although the load just before failed.
  EXPECT_EQ(texture->Load(), 1) << GetErrorMessage();
  texture->Unload();
}

}  // namespace
}  // namespace tge
