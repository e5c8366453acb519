// Dev2 and Dev3: the motes drawn in, the swarm kept in its box, the pool
// fixed at the first Precalculate, Dev3's placement and link, the batches,
// and both file records across their version gates.
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/math/Random.h"
#include "objects/scene/effects/Dev2.h"
#include "objects/scene/effects/Dev3.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceSet.h"
#include "tests/objects/scene/animation/MotionFixture.h"

namespace tge::test {
namespace {

// The World clamps a frame to 0.1 s; its time factor makes it longer, so
// one spawn falls in each frame.
constexpr float kTimeMul = 1.5f;
// The frame step the tests assume: the 0.1 s clamp times the time factor of 1.5.
constexpr float kDt = 0.15f;

class ParticleDeviceTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    AddMaterial("Mote");
    View().SetCameraLookAt({0, 0, -10}, {0, 0, 0});
    engine->GetEngineWorld().SetTimeMul(kTimeMul);
    SeedRand(3);
  }

  // The type, pool size and material are set before `Precalculate`, because the first
  // `Precalculate` fixes the pool's size.
  Dev2& NewDev2(std::uint32_t type, std::uint32_t pool) {
    Dev2& dev = AddOwn<Dev2>(*engine, "Motes");
    Send(dev, Dev2::kSetDev2Type, type);
    Send(dev, Dev2::kSetDev2MaxParticle, pool);
    std::string material = "Mote";
    dev.ExecuteCommand(Dev2::kSetDev2Material, &material);
    dev.Precalculate();
    return dev;
  }

  // One frame: the queue of the last one is dropped first.
  void DrawFrames(Object& drawn, int count) {
    for (int i = 0; i < count; ++i) {
      Queue().Reset();
      Frame(drawn);
    }
  }
};

// Compares a vertex position axis by axis to within 1e-4.
void ExpectNear(const ColourVertex& vertex, const Vector3& expected) {
  EXPECT_NEAR(vertex.x, expected.x, 1e-4f);
  EXPECT_NEAR(vertex.y, expected.y, 1e-4f);
  EXPECT_NEAR(vertex.z, expected.z, 1e-4f);
}

TEST_F(ParticleDeviceTest, AttractMotesSpawnAboveAndAreDrawnInFacingTheCamera) {
  Dev2& dev = NewDev2(Dev2::kAttract, 200);
  // Seeding with 11 and drawing three values predicts the spawn point the device picks after the
  // same seed; the offsets of 1, 2 and 1 place it above the origin.
  SeedRand(11);
  const Vector3 spawned{RandomSigned() + 1, RandomSigned() + 2, RandomSigned() + 1};
  SeedRand(11);
  DrawFrames(dev, 1);
  const auto live = dev.GetLiveParticles();
  ASSERT_EQ(live.size(), 1u);
  // Born at its reference distance, it takes the pull of v x 0.5 in its
  // first step.
  Vector3 towards{-spawned.x, -spawned.y, -spawned.z};
  Vector3 velocity{0, 1, 0}, expected;
  // Starting upward at 1, the velocity gains the pull toward the origin times 0.5 × 0.15 = 0.075,
  // and the position then moves by velocity × 0.15.
  Vector3AddScaled(velocity, velocity, towards, 0.5f * kDt);
  Vector3AddScaled(expected, spawned, velocity, kDt);
  EXPECT_NEAR(live[0]->position.x, expected.x, 1e-5f);
  EXPECT_NEAR(live[0]->position.y, expected.y, 1e-5f);
  EXPECT_NEAR(live[0]->referenceDistance, Vector3Length(spawned), 1e-5f);

  // The camera looks along +z: right is -x and up is +y.
  const auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->count, 1u);
  const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
  const Vector3 at = live[0]->position;
  ExpectNear(v[0], {at.x, at.y - 0.5f, at.z});
  ExpectNear(v[1], {at.x - 0.5f, at.y, at.z});
  ExpectNear(v[2], {at.x + 0.5f, at.y, at.z});
  EXPECT_EQ(v[0].colour, 0xFF1A1A1Au);
  EXPECT_EQ(v[1].u, 1.0f);
  EXPECT_EQ(v[2].v, 1.0f);
  // The bounds reach at least 3 about the device.
  EXPECT_GE(dev.GetBounds().radius, 3.0f);

  // Motes arrive and their records are used again: a pool of 200 never
  // fills in 60 seconds of one spawn a frame.
  DrawFrames(dev, 400);
  EXPECT_LT(dev.GetLiveParticles().size(), 200u);
}

TEST_F(ParticleDeviceTest, SwarmStaysInItsBoxFadesInAndDrawsFlatTriangles) {
  Dev2& dev = NewDev2(Dev2::kSwarm, 20);
  dev.SetPosition({10, 0, 0}, true);
  // A volume of (4, 2, 4) keeps the swarm within 2, 1 and 2 of its centre at x = 10, plus the
  // margin.
  Send(dev, Dev2::kSetDev2SpawnVolume, Vector3{4, 2, 4});
  Send(dev, Dev2::kSetDev2MaxSize, 0.5f);
  DrawFrames(dev, 400);
  const auto live = dev.GetLiveParticles();
  ASSERT_EQ(live.size(), 20u);
  // A particle crosses a wall by at most one second of travel before the
  // once-a-second check turns it back.
  const float margin = 0.4f * (1.0f + kDt) + 1e-3f;
  for (const Dev2Particle* particle : live) {
    EXPECT_NEAR(particle->position.x, 10.0f, 2 + margin);
    EXPECT_NEAR(particle->position.y, 0.0f, 1 + margin);
    EXPECT_NEAR(particle->position.z, 0.0f, 2 + margin);
    EXPECT_FLOAT_EQ(particle->colour.a, 0.5f);
  }
  const auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->count, 20u);
  const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
  const Vector3 at = live[0]->position;
  // Swarm triangles lie flat in the x-z plane, 0.4 from the particle.
  ExpectNear(v[0], {at.x, at.y, at.z + 0.4f});
  ExpectNear(v[1], {at.x + 0.4f, at.y, at.z});
  ExpectNear(v[2], {at.x - 0.4f, at.y, at.z});
  // An alpha of 0.5 appears as 128 in the colour's top byte.
  EXPECT_EQ(v[0].colour >> 24, 128u);
  EXPECT_GE(dev.GetBounds().radius, 60.0f);
}

TEST_F(ParticleDeviceTest, SwarmOfMoreThanOneBatchQueuesPiecesOf4000) {
  Dev2& dev = NewDev2(Dev2::kSwarm, 4001);
  // One spawn a frame fills all 4001 particles, one more than a batch holds, so they are queued as
  // two commands.
  DrawFrames(dev, 4001);
  ASSERT_EQ(dev.GetLiveParticles().size(), 4001u);
  const auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0]->count + queued[1]->count, 4001u);
  EXPECT_EQ(std::max(queued[0]->count, queued[1]->count), Dev2::kBatchParticles);
}

// The pool's size is fixed at the first Precalculate; its particles are made
// as they are born, a few at first, and never past the size.
TEST_F(ParticleDeviceTest, PoolSizeIsFixedOnceParticlesAreMadeAsBornAndCopiesMakeTheirOwn) {
  Dev2& dev = NewDev2(Dev2::kSwarm, 5);
  // Precalculate fixed the size at 5, but no particle exists until one is born.
  EXPECT_TRUE(dev.GetPool().empty());
  // Raising the maximum after the first `Precalculate` does not change the pool, as the size of 5
  // below shows.
  Send(dev, Dev2::kSetDev2MaxParticle, 50u);
  dev.Precalculate();
  DrawFrames(dev, 10);
  EXPECT_EQ(dev.GetPool().size(), 5u);
  EXPECT_EQ(dev.GetLiveParticles().size(), 5u);
  Dev2& large = NewDev2(Dev2::kSwarm, kMaxParticlePool);
  DrawFrames(large, 100);
  EXPECT_EQ(large.GetLiveParticles().size(), 100u);
  // 100 births grow the pool to twice `kFirstPoolParticles`, and the vertex array grows with it at
  // `kVerticesPerParticle` per particle.
  EXPECT_EQ(large.GetPool().size(), 2 * kFirstPoolParticles);
  EXPECT_EQ(large.GetVertices().size(), 2 * kFirstPoolParticles * Dev2::kVerticesPerParticle);

  // A copy starts with no pool of its own; after its `Precalculate` it takes the maximum of 50
  // that was set, not the 5 fixed in the original.
  std::unique_ptr<Object> copy = CreateObject(kClassDev2, &dev, nullptr);
  auto& copied = static_cast<Dev2&>(*copy);
  EXPECT_TRUE(copied.GetPool().empty());
  EXPECT_TRUE(copied.GetLiveParticles().empty());
  copied.Precalculate();
  EXPECT_EQ(copied.GetMaxParticles(), 50u);

  // A maximum above `kMaxParticlePool` is clamped to it.
  Send(dev, Dev2::kSetDev2MaxParticle, 100000u);
  EXPECT_EQ(dev.GetMaxParticles(), kMaxParticlePool);
}

TEST_F(ParticleDeviceTest, DeletedWhileItsTrianglesAreQueued) {
  Dev2& dev = NewDev2(Dev2::kSwarm, 10);
  DrawFrames(dev, 3);
  const auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 1u);
  DestroyObjectTree(engine->DetachChild(dev));
  // The vertices stay until the frame's queue is reset.
  EXPECT_EQ(static_cast<const ColourVertex*>(queued[0]->vertices)[0].u, 0.0f);
  Queue().Reset();
}

TEST_F(ParticleDeviceTest, Dev3PlacesItsParticlesOnceAndLinksThePlainObject) {
  Object& group = AddOwn<Object>(*engine, "Group");
  Object& mesh = Add<Object>(group, kClassMesh, "Mesh");
  // The plain object is a child of the mesh, and `Precalculate` links the device to it.
  Object& plain = *CreateObject(kClassObject, nullptr, mesh, "Plain");
  Dev3& dev = AddOwn<Dev3>(group, "Dust");
  dev.SetPosition({0, 5, 0}, true);
  Send(dev, Dev3::kSetDev3MaxParticle, 30u);
  Send(dev, Dev3::kSetDev3SpawnVolume, Vector3{2, 4, 6});
  SeedRand(77);
  // Ninety draws, three for each of the 30 particles, give the random state that placement must
  // leave behind.
  for (int draw = 0; draw < 90; ++draw) Rand();
  const std::uint32_t afterPlacing = GetRandState();
  SeedRand(77);
  dev.Precalculate();
  // `Precalculate` uses exactly those 90 draws and no more.
  EXPECT_EQ(GetRandState(), afterPlacing);
  EXPECT_EQ(dev.GetLink(), &plain);
  ASSERT_EQ(dev.GetPool().size(), 30u);
  EXPECT_EQ(GetRandState(), afterPlacing);
  EXPECT_TRUE(dev.GetVertices().empty());
  const std::vector<Dev3Particle> placed(dev.GetPool().begin(), dev.GetPool().end());
  for (const Dev3Particle& particle : placed) {
    // Positions lie within half the volume, 1, 2 and 3, about the device at (0, 5, 0).
    EXPECT_LE(std::abs(particle.position.x), 1.0f);
    EXPECT_LE(std::abs(particle.position.y - 5), 2.0f);
    EXPECT_LE(std::abs(particle.position.z), 3.0f);
    EXPECT_EQ(particle.velocity.x, 0.0f);
    EXPECT_EQ(particle.colour.a, 1.0f);
  }
  DrawFrames(group, 5);
  EXPECT_TRUE(QueuedPrimitives().empty());
  // Five frames queue nothing and leave particle 7 where it was placed.
  EXPECT_EQ(dev.GetPool()[7].position.y, placed[7].position.y);
  // Destroying the mesh, and with it the plain object, clears the device's link.
  DestroyObjectTree(mesh.GetParent()->DetachChild(mesh));
  EXPECT_EQ(dev.GetLink(), nullptr);
}

TEST_F(ParticleDeviceTest, RecordsRoundTripAcrossVersionGates) {
  Dev2& dev2 = NewDev2(Dev2::kSwarm, 64);
  Send(dev2, Dev2::kSetDev2SpawnVolume, Vector3{1, 2, 3});
  Send(dev2, Dev2::kSetDev2SpawnVolumeBox, 1);
  Send(dev2, Dev2::kSetDev2AttractVolumeBox, 3);
  Send(dev2, Dev2::kSetDev2MinOpacity, 0.25f);
  dev2.SetUseAction(true);
  Dev3& dev3 = AddOwn<Dev3>(*engine, "Dust");
  std::string material = "Mote";
  dev3.ExecuteCommand(Dev3::kSetDev3Material, &material);
  Send(dev3, Dev3::kSetDev3ParticleSize, 0.3f);
  Send(dev3, Dev3::kSetDev3SpawnVolumeBox, 1);
  // The versions fall on each side of the gates at 1 and 13, which the checks below depend on.
  for (int version : {0, 1, 12, 13, 81}) {
    SCOPED_TRACE(version);
    for (Object* device : {static_cast<Object*>(&dev2), static_cast<Object*>(&dev3)}) {
      std::unique_ptr<Object> loaded = RoundTrip(*device, version);
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(Save(*loaded, version), Save(*device, version));
    }
    std::unique_ptr<Dev2> loaded = RoundTrip(dev2, version);
    std::int32_t box = 0;
    loaded->ExecuteCommand(Dev2::kGetDev2SpawnVolumeBox, &box);
    // The spawn-box flag is kept only from version 1; older records load 0.
    EXPECT_EQ(box, version >= 1 ? 1 : 0);
    std::uint32_t pool = 0;
    loaded->ExecuteCommand(Dev2::kGetDev2MaxParticle, &pool);
    // The pool size is kept only from version 13; older records load 200.
    EXPECT_EQ(pool, version >= 13 ? 64u : 200u);
    float size = 0;
    std::unique_ptr<Dev3> loaded3 = RoundTrip(dev3, version);
    loaded3->ExecuteCommand(Dev3::kGetDev3ParticleSize, &size);
    // Dev3's particle size is kept from version 1; version 0 loads 0.1.
    EXPECT_EQ(size, version >= 1 ? 0.3f : 0.1f);
  }
}

TEST_F(ParticleDeviceTest, CollectingResourcesAcquiresTheNamedMaterial) {
  Dev3& dev = AddOwn<Dev3>(*engine, "Dust");
  std::string missing = "NotYet";
  // The name is kept even while no material of that name exists, so the material stays null.
  dev.ExecuteCommand(Dev3::kSetDev3Material, &missing);
  EXPECT_EQ(dev.GetMaterial(), nullptr);
  AddMaterial("NotYet");
  ResourceSet set(false, 4);
  // Collecting looks the name up again, now finding and acquiring the material, and records it as
  // the set's one resource.
  dev.ExecuteCommand(kCommandCollectResources, &set);
  EXPECT_NE(dev.GetMaterial(), nullptr);
  EXPECT_EQ(set.GetResourceSetSize(), 1u);
}

}  // namespace
}  // namespace tge::test
