// Mesh: the entry list, lazy and balanced resource references, the
// animated material, drawing, the UVW modifier and the file record.
#include "core/registry/BaseCommandIds.h"
#include "objects/scene/Mesh.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Scene fixture plus two helpers: a Mesh at z 10 under the engine, and numbered frame materials.
class MeshTest : public SceneFixture {
 protected:
  // Each mesh sits at z 10, so the draw test can check that depth in the world matrix and in the
  // texture matrix.
  Mesh& NewMesh() {
    Mesh& mesh = Add<Mesh>(kClassMesh, "Mesh");
    mesh.SetPosition({0, 0, 10}, false);
    return mesh;
  }
  // Frame materials "<base>00Mat" ... for the given numbers.
  void AddFrames(const std::string& base, std::initializer_list<int> numbers) {
    // Numbers below 10 are padded to two digits: base "Fire" with 3 gives "Fire03Mat", and 12
    // gives "Fire12Mat".
    for (int n : numbers) AddMaterial(base + (n < 10 ? "0" : "") + std::to_string(n) + "Mat");
  }
};

TEST_F(MeshTest, EntriesAreUniqueByExactNameAndDeletingMovesTheSelectionToTheFirst) {
  Mesh& mesh = NewMesh();
  // AddMesh returns the new entry's index, or -1 for an exact duplicate; "rock" differs only in
  // case, so it gets index 1.
  EXPECT_EQ(mesh.AddMesh("Rock"), 0);
  EXPECT_EQ(mesh.AddMesh("Rock"), -1);
  EXPECT_EQ(mesh.AddMesh("rock"), 1);
  Send(mesh, Mesh::kAddMesh, std::string("Tree"));
  EXPECT_EQ(mesh.GetMeshCount(), 3);

  // Selecting "rock" and deleting it leaves Rock and Tree, with Tree at index 1 and the selection
  // moved to 0.
  Send(mesh, Mesh::kSetMeshList, std::int32_t{1});
  mesh.ExecuteCommand(Mesh::kDeleteMesh, nullptr);
  ASSERT_EQ(mesh.GetMeshCount(), 2);
  EXPECT_EQ(mesh.GetEntries()[1].name, "Tree");
  EXPECT_EQ(mesh.GetSelectedIndex(), 0);
  // A selection past the list removes nothing.
  Send(mesh, Mesh::kSetMeshList, std::int32_t{5});
  mesh.ExecuteCommand(Mesh::kDeleteMesh, nullptr);
  EXPECT_EQ(mesh.GetMeshCount(), 2);
  // Two entries remain, so the third delete finds an empty list, which leaves the selection at -1.
  for (int i = 0; i < 3; ++i) mesh.ExecuteCommand(Mesh::kDeleteMesh, nullptr);
  EXPECT_EQ(mesh.GetMeshCount(), 0);
  EXPECT_EQ(mesh.GetSelectedIndex(), -1);
}

// Adding an entry takes no reference; the first GetMeshResource call resolves the name and takes
// it.
TEST_F(MeshTest, MeshesAreAcquiredWhenFirstNeededAndGivenBackWithTheObject) {
  MeshResource& cube = AddCubeMesh("Cube");
  Mesh& mesh = NewMesh();
  mesh.AddMesh("Cube");
  mesh.AddMesh("Missing");
  EXPECT_EQ(cube.GetReferenceCount(), 0);
  EXPECT_EQ(mesh.GetMeshResource(0), &cube);
  EXPECT_EQ(mesh.GetMeshResource(1), nullptr);
  // Valid indices run from 0 to count - 1; here the count is 2, so 2 and -1 both give null, as
  // does the unresolved "Missing".
  EXPECT_EQ(mesh.GetMeshResource(2), nullptr);  // the count itself addresses nothing
  EXPECT_EQ(mesh.GetMeshResource(-1), nullptr);
  EXPECT_EQ(cube.GetReferenceCount(), 1);
  {
    // A Mesh created with the original as template holds its own reference, and gives it back when
    // destroyed at the end of the block.
    std::unique_ptr<Object> copy = CreateObject(kClassMesh, &mesh, nullptr);
    EXPECT_EQ(cube.GetReferenceCount(), 2);
  }
  EXPECT_EQ(cube.GetReferenceCount(), 1);
  // Destroying the detached original drops the last reference.
  DestroyObjectTree(engine->DetachChild(mesh));
  EXPECT_EQ(cube.GetReferenceCount(), 0);
}

// Unlike mesh entries, the material is looked up and referenced at once by the setter.
TEST_F(MeshTest, OverrideMaterialIsHeldFromItsSetterUntilReplacedOrDestroyed) {
  MaterialResource& stone = AddMaterial("Stone");
  MaterialResource& moss = AddMaterial("Moss");
  Mesh& mesh = NewMesh();
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Stone"));
  EXPECT_EQ(mesh.GetMaterial(), &stone);
  EXPECT_EQ(stone.GetReferenceCount(), 1);
  {
    std::unique_ptr<Object> copy = CreateObject(kClassMesh, &mesh, nullptr);
    EXPECT_EQ(stone.GetReferenceCount(), 2);
  }
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Moss"));
  // The copy is already gone, so replacing Stone takes its count from 1 to 0.
  EXPECT_EQ(stone.GetReferenceCount(), 0);
  EXPECT_EQ(moss.GetReferenceCount(), 1);
  // An unknown name leaves no material and no reference, but the name is still stored and read
  // back below.
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Nothing"));
  EXPECT_EQ(mesh.GetMaterial(), nullptr);
  EXPECT_EQ(moss.GetReferenceCount(), 0);
  std::string name;
  mesh.ExecuteCommand(Mesh::kGetMeshMaterial, &name);
  EXPECT_EQ(name, "Nothing");
}

TEST_F(MeshTest, AnimatedMaterialLoadsNumberedFramesUpToTheFirstGap) {
  AddFrames("Fire", {0, 1, 2, 3});
  AddFrames("Smoke", {0, 1, 3});
  struct Case {
    const char* material;
    int frames;
  };
  // Fire has 00 to 03, so four frames load; Smoke has 00, 01, 03, so counting stops at the missing
  // 02 with two frames. "Mat" and "" give none.
  for (const Case& c : {Case{"Fire00Mat", 4}, Case{"Smoke00Mat", 2}, Case{"Mat", 0}, Case{"", 0}}) {
    Mesh& mesh = NewMesh();
    // The animated flag is set first so the material setter loads the frames.
    Send(mesh, Mesh::kSetMeshAnimatedMaterial, std::int32_t{1});
    Send(mesh, Mesh::kSetMeshMaterial, std::string(c.material));
    EXPECT_EQ(mesh.GetMaterialFrameCount(), c.frames) << c.material;
  }
  // Turned off, the frames go; on again, they come back.
  Mesh& mesh = NewMesh();
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Fire00Mat"));
  // Set while animation is off, the material loads no frames; turning animation on afterwards
  // loads all four.
  EXPECT_EQ(mesh.GetMaterialFrameCount(), 0);
  Send(mesh, Mesh::kSetMeshAnimatedMaterial, std::int32_t{1});
  EXPECT_EQ(mesh.GetMaterialFrameCount(), 4);
}

// The World's frame time is 1/60 s before its first tick.
TEST_F(MeshTest, DrawStepsAtMostOneFrameAndNeverShowsTheLast) {
  AddFrames("Fire", {0, 1, 2, 3});
  struct Case {
    float duration;
    std::vector<std::uint32_t> frames;
  };
  // With 0.001 the duration is far shorter than a draw, yet each draw steps one frame. With 0.04,
  // the cumulative steps 0.42, 0.83, 1.25, 1.67, 2.08, 2.5, 2.92, 3.33 give the listed frames, and
  // step 3 wraps to 0.
  const Case cases[] = {
      {0.001f, {1, 2, 0, 1, 2, 0}},
      {0.04f, {0, 0, 1, 1, 2, 2, 2, 0}},  // 1/60 s a draw: a step every 2.4 draws
  };
  for (const Case& c : cases) {
    Mesh& mesh = NewMesh();
    Send(mesh, Mesh::kSetMeshAnimatedMaterial, std::int32_t{1});
    Send(mesh, Mesh::kSetMeshMaterial, std::string("Fire00Mat"));
    Send(mesh, Mesh::kSetMeshAnimatedMaterialSpeed, c.duration);
    std::vector<std::uint32_t> shown;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      mesh.Draw();
      shown.push_back(mesh.GetFrameIndex());
    }
    EXPECT_EQ(shown, c.frames) << c.duration;
  }
}

TEST_F(MeshTest, ShorterFrameListRestartsTheCycleInsteadOfIndexingPastIt) {
  AddFrames("Fire", {0, 1, 2, 3});
  AddFrames("Ash", {0});
  Mesh& mesh = NewMesh();
  // The entry is added before its resource exists; lookup happens lazily at draw time, so the cube
  // is found.
  mesh.AddMesh("Cube");
  AddCubeMesh("Cube");
  Send(mesh, Mesh::kSetMeshAnimatedMaterial, std::int32_t{1});
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Fire00Mat"));
  Send(mesh, Mesh::kSetMeshAnimatedMaterialSpeed, 0.001f);
  mesh.Draw();
  mesh.Draw();
  // Two fast draws leave the index at 2, which lies past the end of Ash's one-frame list.
  ASSERT_EQ(mesh.GetFrameIndex(), 2u);
  // A long duration keeps the next draw from stepping, so the index would still be 2 without the
  // restart.
  Send(mesh, Mesh::kSetMeshAnimatedMaterialSpeed, 10.0f);
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Ash00Mat"));
  // Clearing the queue leaves only this draw's commands to count.
  Queue().Reset();
  mesh.Draw();
  auto queued = Queued<MeshPartCommand>(kListOpaque);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->material, Resources().LookupResource("Ash00Mat", kMaterialResource));
}

TEST_F(MeshTest, DrawQueuesEveryEntryWithTheActionValueAndTheModifiersTextureMatrix) {
  AddCubeMesh("Cube");
  AddCubeMesh("Small", 1);
  Mesh& mesh = NewMesh();
  mesh.AddMesh("Cube");
  mesh.AddMesh("Small");
  Object& modifier = Add<Object>(mesh, kClassObject, "Modifier_UVW");
  modifier.SetPosition({0.5f, 0.25f, 0}, false);
  // Precalculate finds the child named "Modifier_UVW" and keeps it as the UVW modifier.
  mesh.Precalculate();
  ASSERT_EQ(mesh.GetUvwModifier(), &modifier);
  mesh.SetUseAction(true);
  // An action value of 0.5 becomes each command's alpha and sends both entries to the blended list
  // instead of the opaque one.
  mesh.GetAction()->value = 0.5f;
  Queue().Reset();
  mesh.Draw();
  auto queued = Queued<MeshPartCommand>(kListBlended);
  ASSERT_EQ(queued.size(), 2u);
  for (const MeshPartCommand* command : queued) {
    EXPECT_FLOAT_EQ(command->alpha, 0.5f);
    // m[14] holds the world z translation, which is the mesh's 10.
    EXPECT_FLOAT_EQ(command->world.m[14], 10.0f);
    ASSERT_NE(command->textureMatrix, nullptr);
    // The modifier's world translation (it sits under the mesh) in the third row.
    EXPECT_FLOAT_EQ(command->textureMatrix->m[8], 0.5f);
    // The modifier's world position is (0.5, 0.25, 10): its local offset plus the mesh's z of 10.
    EXPECT_FLOAT_EQ(command->textureMatrix->m[9], 0.25f);
    EXPECT_FLOAT_EQ(command->textureMatrix->m[10], 10.0f);
    EXPECT_FLOAT_EQ(command->textureMatrix->m[0], 1.0f);
  }
  // A modifier moved away is forgotten; a copy finds its own.
  std::unique_ptr<Object> copy = CreateObject(kClassMesh, &mesh, nullptr);
  // The copy does not share the original's modifier pointer.
  EXPECT_EQ(static_cast<Mesh&>(*copy).GetUvwModifier(), nullptr);
  // Moved to the engine root, the modifier is no longer under the mesh, so the mesh drops it.
  ASSERT_TRUE(engine->GetServices().MoveObject(modifier, *engine));
  EXPECT_EQ(mesh.GetUvwModifier(), nullptr);
}

TEST_F(MeshTest, WithoutActionStartedOnlyTheChildrenAreDrawn) {
  AddCubeMesh("Cube");
  Mesh& parent = NewMesh();
  parent.AddMesh("Cube");
  Mesh& child = Add<Mesh>(parent, kClassMesh, "Child");
  child.SetPosition({0, 0, 10}, false);
  child.AddMesh("Cube");
  // With the action flag cleared, the parent's own Cube is skipped and only the child queues one
  // opaque part at full alpha.
  parent.SetFlag(kFlagActionStarted, false);
  Queue().Reset();
  parent.Draw();
  auto queued = Queued<MeshPartCommand>(kListOpaque);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->alpha, 1.0f);
  // An inactive parent queues nothing, not even its children.
  parent.SetActive(false);
  Queue().Reset();
  parent.Draw();
  EXPECT_TRUE(Queued<MeshPartCommand>(kListOpaque).empty());
}

TEST_F(MeshTest, FileRecordKeepsEntriesAndMaterialNameButLoadsNoMaterial) {
  AddMaterial("Stone");
  Mesh& mesh = NewMesh();
  mesh.AddMesh("Rock");
  mesh.AddMesh("Tree");
  Send(mesh, Mesh::kSetMeshMaterial, std::string("Stone"));
  Send(mesh, Mesh::kSetMeshAnimatedMaterialSpeed, 0.5f);
  Send(mesh, Mesh::kSetMeshCollectable, std::int32_t{1});
  std::unique_ptr<Mesh> loaded = RoundTrip(mesh);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetMeshCount(), 2);
  EXPECT_EQ(loaded->GetEntries()[1].name, "Tree");
  EXPECT_EQ(loaded->GetMaterialName(), "Stone");
  // Only the material name is read back; the resource itself is not looked up on load.
  EXPECT_EQ(loaded->GetMaterial(), nullptr);
  EXPECT_TRUE(loaded->IsCollectable());
  // Saving the loaded mesh gives byte-for-byte the same record.
  EXPECT_EQ(Save(*loaded), Save(mesh));

  // Before version 58 there is no material name.
  std::unique_ptr<Mesh> old = RoundTrip(mesh, 57);
  // At version 57 the entries still load, but without a material name.
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetMaterialName(), "");
  EXPECT_EQ(old->GetMeshCount(), 2);
}

TEST_F(MeshTest, EntryCountBeyondTheFileIsRefused) {
  Mesh& mesh = NewMesh();
  mesh.AddMesh("Rock");
  std::vector<std::uint8_t> bytes = Save(mesh);
  // The count stands right before the one entry: its name (4 + 4 bytes) and four words.
  const std::size_t countAt = bytes.size() - (4 + 4 + 16) - 4;
  // Writing 0x7F into the count's fourth byte makes it claim far more entries than the remaining
  // bytes hold, so the load must fail and return null.
  bytes[countAt + 3] = 0x7F;
  EXPECT_EQ(Load<Mesh>(kClassMesh, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
