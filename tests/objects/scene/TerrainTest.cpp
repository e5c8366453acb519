// Terrain and TerrainSector: the fog and terrain draw a Terrain queues, the
// resource it keeps, and both file records.
#include "objects/gameplay/world/TerrainSector.h"
#include "objects/scene/Terrain.h"
#include "services/render/RenderQueue.h"
#include "services/render/TerrainResource.h"
#include "tests/objects/scene/SceneFixture.h"
#include "objects/gameplay/world/Space.h"

namespace tge::test {
namespace {

// Adds three helpers: one registers a named TerrainResource, one draws a single frame, and one
// reads the terrain commands in the opaque list.
class TerrainTest : public SceneFixture {
 protected:
  TerrainResource& AddTerrain(const std::string& name) {
    auto terrain = std::make_unique<TerrainResource>();
    terrain->SetName(name);
    // The reference is taken before the move because terrain is empty afterwards; the object
    // itself lives on in Resources.
    TerrainResource& kept = *terrain;
    Resources().RegisterResource(std::move(terrain));
    return kept;
  }

  void Frame(Object& object) {
    // Clearing the queue first leaves only this draw's commands to inspect.
    Queue().Reset();
    object.Draw();
  }

  std::vector<const TerrainCommand*> QueuedTerrain() {
    std::vector<const TerrainCommand*> out;
    for (const RenderCommand* c : Queued<RenderCommand>(kListOpaque)) {
      if (c->kind == RenderCommandKind::kTerrain) out.push_back(static_cast<const TerrainCommand*>(c));
    }
    return out;
  }
};

TEST_F(TerrainTest, DrawSetsItsFogAndQueuesTheResourceAcquiredFirstWhateverTheNameBecomes) {
  TerrainResource& hills = AddTerrain("Hills");
  AddTerrain("Dunes");
  Terrain& terrain = Add<Terrain>(kClassTerrain);
  const float fogNear = 50, fogFar = 900;
  const Color fogColour{0, 0, 1, 1};
  // ExecuteCommand takes a non-const pointer, hence the casts on these local constants.
  terrain.ExecuteCommand(Terrain::kSetTerrainFogNear, const_cast<float*>(&fogNear));
  terrain.ExecuteCommand(Terrain::kSetTerrainFogFar, const_cast<float*>(&fogFar));
  terrain.ExecuteCommand(Terrain::kSetTerrainFogColor, const_cast<Color*>(&fogColour));
  terrain.Start();

  Frame(terrain);  // no name yet: fog, but no terrain
  EXPECT_TRUE(View().IsFogEnabled());
  EXPECT_EQ(View().GetFogStart(), 50.0f);
  EXPECT_EQ(View().GetFogEnd(), 900.0f);
  // Blue (0, 0, 1, 1) packs to 0xFF0000FF with alpha in the top byte.
  EXPECT_EQ(View().GetFogColour(), 0xFF0000FFu);
  EXPECT_TRUE(QueuedTerrain().empty());

  std::string name = "Hills";
  // Hills is acquired at the next draw; renaming to Dunes afterwards changes the reported name,
  // but the queued command still points at hills.
  terrain.ExecuteCommand(Terrain::kSetTerrainTerrain, &name);
  Frame(terrain);
  name = "Dunes";
  terrain.ExecuteCommand(Terrain::kSetTerrainTerrain, &name);
  Frame(terrain);
  // The reset in Frame leaves only the last draw's command, and that command holds the first
  // resource.
  const auto queued = QueuedTerrain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->terrain, &hills);
  EXPECT_EQ(queued[0]->userValue, 0xFFFFFFFFu);
  std::string read;
  terrain.ExecuteCommand(Terrain::kGetTerrainTerrain, &read);
  EXPECT_EQ(read, "Dunes");

  // A copy holds the resource on its own.
  const int references = hills.GetReferenceCount();
  {
    // A copy made from terrain with no parent takes one more reference on hills and releases it
    // when the unique_ptr leaves the scope.
    const std::unique_ptr<Object> copy = CreateObject(kClassTerrain, &terrain, nullptr);
    EXPECT_EQ(hills.GetReferenceCount(), references + 1);
  }
  EXPECT_EQ(hills.GetReferenceCount(), references);
}

// Versions 0, 1 and latest straddle the gate at 1: a version 0 record keeps neither the names nor
// the fog values.
TEST_F(TerrainTest, RecordsSaveLoadSaveAtEveryVersionGate) {
  Terrain& terrain = Add<Terrain>(kClassTerrain);
  std::string name = "Hills";
  terrain.ExecuteCommand(Terrain::kSetTerrainTerrain, &name);
  const float fogFar = 77;
  terrain.ExecuteCommand(Terrain::kSetTerrainFogFar, const_cast<float*>(&fogFar));
  TerrainSector& sector = Add<TerrainSector>(kClassTerrainSector);
  name = "Plain";
  sector.ExecuteCommand(TerrainSector::kSetTerrainSectorTerrain, &name);
  sector.SetLocalBox({{-1, -2, -3}, {1, 2, 3}});
  for (int version : {0, 1, SerializeStream::kLatestVersion}) {
    SCOPED_TRACE(version);
    std::unique_ptr<Terrain> loadedTerrain = RoundTrip(terrain, version);
    ASSERT_NE(loadedTerrain, nullptr);
    EXPECT_EQ(Save(*loadedTerrain, version), Save(terrain, version));
    std::string read;
    loadedTerrain->ExecuteCommand(Terrain::kGetTerrainTerrain, &read);
    EXPECT_EQ(read, version >= 1 ? "Hills" : "");
    float readFar = 0;
    loadedTerrain->ExecuteCommand(Terrain::kGetTerrainFogFar, &readFar);
    // At version 0 FogFar falls back to 600.
    EXPECT_EQ(readFar, version >= 1 ? 77.0f : 600.0f);

    std::unique_ptr<TerrainSector> loadedSector = RoundTrip(sector, version);
    ASSERT_NE(loadedSector, nullptr);
    EXPECT_EQ(Save(*loadedSector, version), Save(sector, version));
    // The sector's terrain name follows the same gate.
    EXPECT_EQ(loadedSector->GetTerrainName(), version >= 1 ? "Plain" : "");
    // The record holds no Space part: the box stays the default.
    EXPECT_EQ(loadedSector->GetLocalBox().max.x, TerrainSector().GetLocalBox().max.x);
  }
}

// A sector ignores Space's collision setter, so its flags stay those of a fresh Space, and once
// started it queues no terrain.
TEST_F(TerrainTest, ASectorTakesNoSpaceCommandAndDrawsNoTerrainOfItsOwn) {
  AddTerrain("Plain");
  TerrainSector& sector = Add<TerrainSector>(kClassTerrainSector);
  std::string name = "Plain";
  sector.ExecuteCommand(TerrainSector::kSetTerrainSectorTerrain, &name);
  std::string read;
  sector.ExecuteCommand(TerrainSector::kGetTerrainSectorTerrain, &read);
  EXPECT_EQ(read, "Plain");
  const std::uint32_t collision = 1;
  sector.ExecuteCommand(Space::kSetSpaceCollision, const_cast<std::uint32_t*>(&collision));
  EXPECT_EQ(sector.GetSpaceFlags(), Space().GetSpaceFlags());
  sector.Start();
  Frame(sector);
  EXPECT_TRUE(QueuedTerrain().empty());
  // With null arguments HandleContact must still return 1.
  EXPECT_EQ(sector.HandleContact(nullptr, nullptr, nullptr, 1), 1);
}

}  // namespace
}  // namespace tge::test
