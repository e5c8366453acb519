// ParticleSystem: the curves, spawning with a fixed seed, the commands, the
// held end of the action, the quads it queues and its file record.
#include <cmath>
#include <numeric>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ObjectFlags.h"
#include "core/math/Random.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

// One frame's step in seconds, passed to UpdateParticles below; its 16.16 form, 1048, is the
// dtFixed that the fadeIndex expectation multiplies by.
constexpr float kDt = 0.016f;

// Each test gets a camera at the origin looking along +z, a "Smoke" material and a fixed random
// seed, so emitters at z 10 sit ten units ahead in view.
class ParticleSystemTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    AddMaterial("Smoke");
    View().SetCameraLookAt({0, 0, 0}, {0, 0, 1});
    // With the seed fixed, spawns that draw on the variances (life, colour, atlas cell) repeat
    // from run to run, so exact counts and cells can be expected.
    SeedRand(7);
  }

  // A still emitter 10 units in front of the camera: particles stay where
  // they spawn, white and fully opaque.
  ParticleSystem& NewSystem(Object& parent, std::uint32_t pool = 100) {
    ParticleSystem& system = Add<ParticleSystem>(parent, kClassParticleSystem, "Smoke");
    system.SetPosition({0, 0, 10}, false);
    Send(system, ParticleSystem::kSetMaxParticles, pool);
    Send(system, ParticleSystem::kSetSpeed, 0.0f);
    Send(system, ParticleSystem::kSetSpeedMulVar, 0.0f);
    Send(system, ParticleSystem::kSetAlphaEnd, 1.0f);
    Send(system, ParticleSystem::kSetSizeEnd, -1.0f);
    std::string material = "Smoke";
    // The material goes in as a pointer to a std::string through ExecuteCommand, not through Send.
    system.ExecuteCommand(ParticleSystem::kSetMaterial, &material);
    system.SetUseAction(true);
    return system;
  }
  // Same emitter, parented to the engine's root object.
  ParticleSystem& NewSystem(std::uint32_t pool = 100) { return NewSystem(*engine, pool); }

  // The record of the first live particle after a start that emits one.
  std::size_t SpawnOne(ParticleSystem& system) {
    // One particle at Start and no per-second emission, so the scan below meets only the particle
    // Start made.
    Send(system, ParticleSystem::kSetEmitOnActionStart, 1u);
    Send(system, ParticleSystem::kSetParticlesPerSec, 0.0f);
    system.Start();
    // A record is live when its source is non-null; the first such index is returned.
    for (std::size_t index = 0; index < system.GetPoolSize(); ++index) {
      if (system.GetParticle(index).source != nullptr) return index;
    }
    // ADD_FAILURE marks the test failed but lets it go on, so callers then read record 0.
    ADD_FAILURE() << "nothing spawned";
    return 0;
  }
  // The live particles of the pool, in record order.
  static std::vector<Particle> LiveParticles(const ParticleSystem& system) {
    // Particles are copied out by value, so later updates do not change the returned list.
    std::vector<Particle> live;
    for (std::size_t index = 0; index < system.GetPoolSize(); ++index) {
      const Particle particle = system.GetParticle(index);
      if (particle.source != nullptr) live.push_back(particle);
    }
    return live;
  }
};

TEST(ParticleCurveTest, ReadsClampJustBelowKnotEightAndIndicesStopThere) {
  // Nine knots 0 to 80. Curve indices are 16.16 fixed point, so knot k sits at k × 65536.
  ParticleCurve curve{0, 10, 20, 30, 40, 50, 60, 70, 80};
  struct Case {
    float index;
    float value;
  };
  // 0.5 reads halfway between 0 and 10, giving 5; 7.5 gives 75; every index from knot 8 up, even
  // 16.5, reads the last knot, 80.
  for (const Case& c : {Case{0.5f, 5}, Case{7.5f, 75}, Case{8.25f, 80}, Case{9.5f, 80}, Case{16.5f, 80}}) {
    SCOPED_TRACE(c.index);
    EXPECT_NEAR(ReadParticleCurve(curve, static_cast<std::uint32_t>(c.index * 65536)), c.value, 0.01f);
  }
  // dt 0.016 is 1048 in 16.16; a Life of 1 steps 8 knots a second.
  EXPECT_EQ(static_cast<std::uint32_t>(kDt * 65536), 1048u);
  // A step of 524288 is 8 knots a second in 16.16, and 524288 × 1048 >> 16 = 8384.
  EXPECT_EQ(AdvanceCurveIndex(0, 524288, 1048), 8384u);
  // 0x7F000 + 8384 = 528576 passes knot 8 (0x80000 = 524288), so the index stops at 0x80000.
  EXPECT_EQ(AdvanceCurveIndex(0x7F000, 524288, 1048), 0x80000u);
  EXPECT_EQ(AdvanceCurveIndex(0x80000, 524288, 1048), 0x80000u);
  // The product of step and dtFixed does not wrap at 32 bits.
  EXPECT_EQ(AdvanceCurveIndex(0, 5242880, 65536), 0x80000u);
}

TEST_F(ParticleSystemTest, SpawnClampsLifeAndPicksTheAtlasCell) {
  struct Case {
    float life;
    std::uint32_t offset, count;
    float expectedLife, u, v;
  };
  // Life 0.05 is raised to 0.1 and 500 is cut to 120. The u and v fit cells a quarter wide in rows
  // of four, inset by 1/128: cell 5 is column 1, row 1, so 0.25 + 0.0078125; cell 6 is column 2,
  // row 1.
  const Case cases[] = {
      {0.05f, 5, 1, 0.1f, 0.2578125f, 0.2578125f},
      {500.0f, 0, 1, 120.0f, 0.0078125f, 0.0078125f},
      {1.0f, 6, 0, 1.0f, 0.5078125f, 0.2578125f},  // MapCount 0: cell MapOffset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    ParticleSystem& system = NewSystem();
    Send(system, ParticleSystem::kSetLife, c.life);
    Send(system, ParticleSystem::kSetMapOffset, c.offset);
    Send(system, ParticleSystem::kSetMapCount, c.count);
    const std::size_t index = SpawnOne(system);
    Particle particle = system.GetParticle(index);
    EXPECT_FLOAT_EQ(particle.life, c.expectedLife);
    EXPECT_FLOAT_EQ(particle.u, c.u);
    EXPECT_FLOAT_EQ(particle.v, c.v);
    // fadeStep spreads the 8 knots over the life: life 1 gives 524288, life 120 gives 4369.
    EXPECT_EQ(particle.fadeStep, static_cast<std::uint32_t>(524288 / c.expectedLife));
    // Without speed or gravity it stays where it spawned.
    EXPECT_FLOAT_EQ(particle.position.z, 10.0f);
    system.UpdateParticles(kDt, {0, 0, 10}, {0, 0, 1});
    particle = system.GetParticle(index);
    EXPECT_FLOAT_EQ(particle.position.z, 10.0f);
    // The product is taken in 64 bits: for life 0.1 the fadeStep is 5242880, and 5242880 × 1048
    // does not fit in 32 bits.
    EXPECT_EQ(particle.fadeIndex, static_cast<std::uint32_t>((std::uint64_t{particle.fadeStep} * 1048) >> 16));
  }
}

TEST_F(ParticleSystemTest, CommandsStoreAsTheirNamesSay) {
  const CommandRegistry& registry = BuildCommandRegistry();
  // The registry lists this id under the name "GetEmitOnActionStart" and has no entry named
  // "SetEmitOnActionStart".
  EXPECT_EQ(registry.FindCommandId(kClassParticleSystem, "GetEmitOnActionStart"),
            static_cast<int>(ParticleSystem::kSetEmitOnActionStart));
  EXPECT_EQ(registry.FindCommandId(kClassParticleSystem, "SetEmitOnActionStart"), -1);
  ASSERT_NE(registry.FindCommand(ParticleSystem::kSetParticleTBLSize), nullptr);
  // Nine arguments, one per curve knot.
  EXPECT_EQ(registry.FindCommand(ParticleSystem::kSetParticleTBLSize)->argumentCount, 9);
  // kSetLocalSpace has no registry entry, though the id exists on the class.
  EXPECT_EQ(registry.FindCommand(ParticleSystem::kSetLocalSpace), nullptr);

  ParticleSystem& system = NewSystem();
  float knots[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The size curve now holds 1 to 9.
  system.ExecuteCommand(ParticleSystem::kSetParticleTBLSize, knots);
  for (const std::uint32_t reg : {ParticleSystem::kSetParticleTBLReg1, ParticleSystem::kSetParticleTBLReg2,
                                  ParticleSystem::kSetParticleTBLReg3, ParticleSystem::kSetParticleTBLReg4,
                                  ParticleSystem::kSetParticleTBLReg5, ParticleSystem::kSetParticleTBLReg6,
                                  ParticleSystem::kSetParticleTBLReg7, ParticleSystem::kSetParticleTBLReg8,
                                  ParticleSystem::kSetParticleTBLReg9}) {
    // All nine registers hold 0.5, so any table copied from them is 0.5 at every knot.
    Send(system, reg, 0.5f);
  }
  Send(system, ParticleSystem::kSetParticleTBLCommand, 1u);  // bit 1 clear: nothing
  // Knot 0 still reads 1, so value 1 copied nothing.
  EXPECT_EQ(system.GetSizeCurve()[0], 1.0f);
  std::uint32_t copyIn = 3;
  // Value 3 sets bit 1 and copies the registers into the size table; the command reports 1.
  EXPECT_EQ(system.ExecuteCommand(ParticleSystem::kSetParticleTBLCommand, &copyIn), 1);
  EXPECT_EQ(system.GetSizeCurve()[8], 0.5f);
  Send(system, ParticleSystem::kSetParticleTBLCommand, 0x12u);  // the fade table into the registers
  float reg = -1;
  system.ExecuteCommand(ParticleSystem::kGetParticleTBLReg2, &reg);
  // The fade table's second knot is 1, and it is now in register 2.
  EXPECT_EQ(reg, 1.0f);
  system.ExecuteCommand(ParticleSystem::kGetParticleTBLFade, knots);
  // The fade table is left as it was: its first knot is 0.
  EXPECT_EQ(knots[0], 0.0f);

  Send(system, ParticleSystem::kSetParticleTBLSizeMul, 2.0f);
  Send(system, ParticleSystem::kSetParticleTBLSpeedOffest, -1.0f);
  float value = 0;
  system.ExecuteCommand(ParticleSystem::kGetParticleTBLSizeMul, &value);
  // A SizeMul of 2 reads back as 0.99, its upper bound.
  EXPECT_FLOAT_EQ(value, 0.99f);
  system.ExecuteCommand(ParticleSystem::kGetParticleTBLSpeedOffest, &value);
  // A negative SpeedOffest reads back as 0.
  EXPECT_EQ(value, 0.0f);
  Send(system, ParticleSystem::kSetColorVar, Color{0.25f, 0.5f, 0.5f, 0.5f});
  Color colour{9, 9, 9, 9};
  system.ExecuteCommand(ParticleSystem::kGetColorVar, &colour);
  EXPECT_EQ(colour.r, 0.25f);
  // The getter writes only the red part: green keeps the 9 it held before the call.
  EXPECT_EQ(colour.g, 9.0f);
  Send(system, ParticleSystem::kSetMaxParticles, 100000u);
  // A pool larger than kMaxPoolSize is cut to it.
  EXPECT_EQ(system.GetMaxParticles(), ParticleSystem::kMaxPoolSize);
  system.ExecuteCommand(ParticleSystem::kGetParticleTBLSize, knots);
  // Nothing since the register copy has touched the size table.
  EXPECT_EQ(knots[8], 0.5f);
}

TEST_F(ParticleSystemTest, StopPostsWhenTheTenthParticleDies) {
  ParticleSystem& system = NewSystem();
  Send(system, ParticleSystem::kSetEmitOnActionStart, 10u);
  // LifeVar spreads the ten lives, so the particles die on different frames.
  Send(system, ParticleSystem::kSetLifeVar, 0.5f);
  system.Start();
  ASSERT_EQ(system.GetLiveCount(), 10u);
  system.Stop();
  // Stop leaves the action running with a pending flag while particles remain; only the action
  // value drops to 0 at once.
  EXPECT_NE(system.GetParticleFlags() & kParticleStopPending, 0u);
  EXPECT_EQ(system.GetActionValue(), 0.0f);
  // The 200-frame bound ends the loop if the particles never die.
  for (int frame = 0; frame < 200 && system.GetLiveCount() > 0; ++frame) {
    // Phase 79 must not appear while any particle is still alive.
    EXPECT_NE(system.GetAction()->phase, 79);
    system.Update();
    system.Draw();
    EXPECT_LE(system.GetLiveCount(), 10u);
  }
  EXPECT_EQ(system.GetLiveCount(), 0u);
  EXPECT_EQ(system.GetParticleFlags() & kParticleStopPending, 0u);
  // When the last particle dies, the pending flag clears and the action reaches phase 79.
  EXPECT_EQ(system.GetAction()->phase, 79);
}

TEST_F(ParticleSystemTest, AFrameWithoutUpdateCompletesAPendingStop) {
  struct Case {
    const char* name;
    void (*hide)(ViewState&, ParticleSystem&);
  };
  const Case cases[] = {
      {"culled", [](ViewState& view, ParticleSystem& s) {
         // Sphere culling is on and the camera turns to face −z, so the emitter at +z lies behind
         // it.
         Send(s, ParticleSystem::kSetSphereCull, 1);
         view.SetCameraLookAt({0, 0, 0}, {0, 0, -1});
       }},
      {"far", [](ViewState&, ParticleSystem& s) { s.SetPosition({0, 0, 40.5f}, true); }},
      {"not drawn", [](ViewState&, ParticleSystem&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset every case, since the culled case leaves the camera turned.
    View().SetCameraLookAt({0, 0, 0}, {0, 0, 1});
    ParticleSystem& system = NewSystem();
    Send(system, ParticleSystem::kSetEmitOnActionStart, 10u);
    // A life of 100 keeps the particles alive through these few frames, so only the pending stop
    // can empty the pool.
    Send(system, ParticleSystem::kSetLife, 100.0f);
    system.Start();
    system.Stop();
    // One normal frame after Stop, with particles still alive.
    system.Update();
    system.Draw();
    c.hide(View(), system);
    system.Update();
    // In the "not drawn" case Draw is skipped altogether.
    if (std::string(c.name) != "not drawn") system.Draw();
    // The hidden frame alone does not finish the stop.
    EXPECT_NE(system.GetAction()->phase, 79);
    // The next Update after that frame empties the pool and ends the action.
    system.Update();
    EXPECT_EQ(system.GetLiveCount(), 0u);
    EXPECT_EQ(system.GetAction()->phase, 79);
    EXPECT_EQ(system.GetParticleFlags() & kParticleStopPending, 0u);
  }
}

TEST_F(ParticleSystemTest, KillDeletesOnceTheLastParticleDies) {
  ParticleSystem& system = NewSystem();
  Send(system, ParticleSystem::kSetEmitOnActionStart, 3u);
  system.Start();
  system.Kill();
  // Kill only sets a pending flag while particles live; the object is not yet being deleted.
  EXPECT_NE(system.GetParticleFlags() & kParticleKillPending, 0u);
  EXPECT_FALSE(system.HasFlag(kFlagDeleting));
  // Only Draw runs here, bounded at 100 frames.
  for (int frame = 0; frame < 100 && system.GetLiveCount() > 0; ++frame) system.Draw();
  EXPECT_TRUE(system.HasFlag(kFlagKilled));
  // Once the pool is empty, the object is marked both killed and deleting.
  EXPECT_TRUE(system.HasFlag(kFlagDeleting));
}

TEST_F(ParticleSystemTest, FreesAfterQueueingAndALostTrailSystemAreSafe) {
  ParticleSystem& system = NewSystem();
  Object& holder = Add<Object>(system, kClassObject, "Holder");
  // The trail emitter is a grandchild, under "Holder", and UseSpawntrail finds it.
  ParticleSystem& trail = NewSystem(holder);
  Send(system, ParticleSystem::kSetUseSpawntrail, 1);
  ASSERT_EQ(system.GetTrailSystem(), &trail);
  Send(system, ParticleSystem::kSetSpawnTrailDelayStart, 200.0f);  // SpawnTrailDelayStart: trail particles per second
  Send(system, ParticleSystem::kSetSpawnTrailDelayEnd, 200.0f);
  Send(system, ParticleSystem::kSetEmitOnActionStart, 10u);
  Send(system, ParticleSystem::kSetLife, 100.0f);
  system.Start();
  for (int frame = 0; frame < 5; ++frame) system.Draw();
  // More than the ten particles Start emitted are now alive.
  EXPECT_GT(system.GetLiveCount(), 10u);
  const std::uint32_t live = system.GetLiveCount();
  // The queued vertices outlive the pool until the frame has ended.
  const auto queued = QueuedPrimitives();
  ASSERT_FALSE(queued.empty());
  system.Stop();
  // Resizing the pool during a pending stop empties the pool and completes the stop at once.
  Send(system, ParticleSystem::kSetMaxParticles, 50u);
  EXPECT_EQ(system.GetLiveCount(), 0u);
  EXPECT_EQ(system.GetAction()->phase, 79);
  const auto* vertex = static_cast<const ColourVertex*>(queued[0]->vertices);
  // The vertices queued before the resize can still be read, and they lie near the emitter's z of
  // 10.
  EXPECT_NEAR(vertex[0].z, 10.0f, 1.0f);
  Queue().Reset();

  system.ExecuteCommand(kEventOnStopDraw, nullptr);
  system.Start();
  for (int frame = 0; frame < 5; ++frame) system.Draw();
  EXPECT_GT(system.GetLiveCount(), 10u);
  // The second run stays below the first run's count plus ten.
  EXPECT_LT(system.GetLiveCount(), live + 10);
  // The trail emitter is detached and destroyed while the main system still refers to it.
  holder.DetachChild(trail).reset();
  system.Draw();
  // The next Draw drops the pointer to the destroyed trail.
  EXPECT_EQ(system.GetTrailSystem(), nullptr);
  const std::vector<Particle> particles = LiveParticles(system);
  EXPECT_EQ(particles.size(), system.GetLiveCount());
  // Every particle left belongs to the main system.
  for (const Particle& particle : particles) EXPECT_EQ(particle.source, &system);
  Queue().Reset();
}

TEST_F(ParticleSystemTest, QuadsAreUprightSquaresAndTenThousandDrawInBatches) {
  ParticleSystem& system = NewSystem(10000);
  Send(system, ParticleSystem::kSetSizeStart, 1.0f);
  Send(system, ParticleSystem::kSetMapOffset, 5u);
  Send(system, ParticleSystem::kSetMapCount, 1u);
  SpawnOne(system);
  system.Draw();
  auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 1u);
  // One particle is one quad, made of two triangles.
  EXPECT_EQ(queued[0]->count, 2u);
  EXPECT_EQ(queued[0]->format, 0x142u);
  const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
  // Six vertices in two triangles; with SizeStart 1 the corners lie at ±0.7071 about the emitter.
  const float corners[6][2] = {{-0.7071f, 0.7071f}, {0.7071f, 0.7071f}, {-0.7071f, -0.7071f},
                               {-0.7071f, -0.7071f}, {0.7071f, 0.7071f}, {0.7071f, -0.7071f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(v[i].x, corners[i][0], 1e-3f);
    EXPECT_NEAR(v[i].y, corners[i][1], 1e-3f);
    EXPECT_EQ(v[i].colour, 0xFEFFFFFFu);  // alpha 255 x scale 255 >> 8
  }
  EXPECT_FLOAT_EQ(v[0].u, 0.2578125f);
  // Cell 5 spans u and v 0.25 to 0.5, each edge inset by 1/128: 0.2578125 to 0.4921875.
  EXPECT_FLOAT_EQ(v[5].u, 0.4921875f);
  EXPECT_FLOAT_EQ(v[5].v, 0.4921875f);
  Queue().Reset();

  Send(system, ParticleSystem::kSetEmitOnActionStart, 10000u);
  Send(system, ParticleSystem::kSetLife, 100.0f);
  system.ExecuteCommand(kEventOnStopDraw, nullptr);
  system.Start();
  system.Draw();
  ASSERT_EQ(system.GetLiveCount(), 10000u);
  queued = QueuedPrimitives();
  std::uint32_t triangles = 0;
  for (const PrimitivesCommand* command : queued) {
    // No batch holds more than 12000 vertices, which is 4000 triangles.
    EXPECT_LE(command->count * 3, 12000u);
    triangles += command->count;
  }
  // 20000 triangles in all: two for each of the 10000 particles.
  EXPECT_EQ(triangles * 3, 60000u);
  Queue().Reset();
}

// Records are taken lowest first, so the draw order of a pool does not
// depend on how it was filled.
TEST_F(ParticleSystemTest, SpawnTakesTheLowestFreeRecordAndNothingWhenThePoolIsFull) {
  ParticleSystem& system = NewSystem(4);
  Send(system, ParticleSystem::kSetParticlesPerSec, 0.0f);
  const Vector3 at{0, 0, 10}, forward{0, 0, 1};
  // Records 0 to 3 get lives 0.1, 100, 0.1 and 100.
  for (float life : {0.1f, 100.0f, 0.1f, 100.0f}) {
    Send(system, ParticleSystem::kSetLife, life);
    system.Spawn(system, at, at, forward, nullptr);
  }
  // 0.2 s ends both lives of 0.1, so records 0 and 2 fall free.
  system.UpdateParticles(0.2f, at, forward);
  ASSERT_EQ(system.GetLiveCount(), 2u);
  Send(system, ParticleSystem::kSetLife, 50.0f);
  // The first two spawns fill records 0 and 2; the third finds the pool full and adds nothing.
  for (int i = 0; i < 3; ++i) system.Spawn(system, at, at, forward, nullptr);
  EXPECT_EQ(system.GetLiveCount(), 4u);
  const float lives[] = {50.0f, 100.0f, 50.0f, 100.0f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(system.GetParticle(i).life, lives[i]) << i;
}

// Particles of one pool with other rotations between them: each quad is
// turned by its own particle's angle.
TEST_F(ParticleSystemTest, EachQuadTurnsByItsOwnParticlesRotation) {
  ParticleSystem& system = NewSystem(3);
  Send(system, ParticleSystem::kSetSizeStart, 1.0f);
  Send(system, ParticleSystem::kSetParticlesPerSec, 0.0f);
  system.Start();
  const Vector3 at{0, 0, 10}, forward{0, 0, 1};
  // 0.7853982 is π/4; turning the corner (−0.7071, 0.7071) by it gives (−1, 0).
  for (float rotation : {0.0f, 0.7853982f, 0.0f}) {
    Send(system, ParticleSystem::kSetRotStart, rotation);
    system.Spawn(system, at, at, forward, nullptr);
  }
  system.Draw();
  auto queued = QueuedPrimitives();
  ASSERT_EQ(queued.size(), 1u);
  // Three quads make six triangles in one batch.
  ASSERT_EQ(queued[0]->count, 6u);
  const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
  // Upright squares have their first corner at (-0.7071, 0.7071); the turned
  // one at (-1, 0).
  const float firstCorner[3][2] = {{-0.7071f, 0.7071f}, {-1, 0}, {-0.7071f, 0.7071f}};
  for (int quad = 0; quad < 3; ++quad) {
    // Each quad's first vertex is at index 6 × quad.
    EXPECT_NEAR(v[quad * 6].x, firstCorner[quad][0], 1e-3f) << quad;
    EXPECT_NEAR(v[quad * 6].y, firstCorner[quad][1], 1e-3f) << quad;
  }
  Queue().Reset();
}

// Each frame's quads carry the cells of the live particles in pool order,
// however many were born, died or turned to another cell since the last.
TEST_F(ParticleSystemTest, QuadsCarryTheLiveParticlesCellsEveryFrame) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    ParticleSystem& system = NewSystem(8);
    // Sixteen cells to pick from, so neighbouring particles usually differ in u and v.
    Send(system, ParticleSystem::kSetMapCount, 16u);
    Send(system, ParticleSystem::kSetLife, 0.3f);
    // Lives of 0.3 to about 0.9 s at 60 a second into 8 records, so births and deaths overlap from
    // frame to frame.
    Send(system, ParticleSystem::kSetLifeVar, 0.6f);
    Send(system, ParticleSystem::kSetParticlesPerSec, 60.0f);
    Send(system, ParticleSystem::kAnimatedTexture, animated ? 1 : 0);
    system.Start();
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 20) system.Stop();  // then deaths without births
      system.Draw();
      const std::vector<Particle> live = LiveParticles(system);
      const auto queued = QueuedPrimitives();
      // One batch whenever anything is alive, and none for an empty pool.
      ASSERT_EQ(queued.size(), live.empty() ? 0u : 1u) << frame;
      if (live.empty()) continue;
      ASSERT_EQ(queued[0]->count, 2 * live.size()) << frame;
      const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
      for (std::size_t quad = 0; quad < live.size(); ++quad) {
        EXPECT_EQ(v[quad * 6].u, live[quad].u) << frame << ", " << quad;
        // The last vertex's v is the cell's v plus 0.25 less both 1/128 insets: 0.25 − 0.015625 =
        // 0.234375.
        EXPECT_EQ(v[quad * 6 + 5].v, live[quad].v + 0.234375f) << frame << ", " << quad;
      }
      // Clear the queue so the next frame reads only its own quads.
      Queue().Reset();
    }
  }
}

// A quad's red, green and blue are its particle's colour ramps at this
// frame: the start colour at birth, moving towards the end colour.
TEST_F(ParticleSystemTest, QuadColoursFollowTheColourRamps) {
  ParticleSystem& system = NewSystem();
  Send(system, ParticleSystem::kSetLife, 1.0f);
  Send(system, ParticleSystem::kSetColorStart, Color{1, 0.5f, 0, 1});
  // No additive spread, so the colour follows the ramps exactly.
  Send(system, ParticleSystem::kSetColorADDVar, Color{0, 0, 0, 0});
  Send(system, ParticleSystem::kSetColorEnd, Color{0, 0.5f, 1, 1});
  SpawnOne(system);
  float age = 0;
  for (const float step : {0.0f, 0.45f}) {
    SCOPED_TRACE(step);
    system.UpdateParticles(step, {0, 0, 10}, {0, 0, 1});
    Queue().Reset();
    system.Draw();
    // Age adds the manual step to the frame time that Draw advances, so the second pass expects
    // about 0.45 plus two frame times.
    age += step + system.GetFrameTime();
    const auto queued = QueuedPrimitives();
    ASSERT_EQ(queued.size(), 1u);
    const std::uint32_t colour = static_cast<const ColourVertex*>(queued[0]->vertices)[0].colour;
    // Over a life of 1, red falls from 255 towards 0, green stays at 0.5 (128) and blue rises from
    // 0.
    EXPECT_NEAR(float(colour >> 16 & 0xFF), 255 * (1 - age), 1.0f);
    EXPECT_EQ(colour >> 8 & 0xFF, 128u);
    EXPECT_NEAR(float(colour & 0xFF), 255 * age, 1.0f);
  }
}

TEST_F(ParticleSystemTest, DistanceFadeScalesAlphaAndEmission) {
  ParticleSystem& system = NewSystem();
  system.SetPosition({0, 0, 37}, true);
  Send(system, ParticleSystem::kSetParticlesPerSec, 100.0f);
  Send(system, ParticleSystem::kSetLife, 100.0f);
  system.Start();
  // Sixty updates of 1/60 s at 100 a second give 100 particles, with no camera in the loop.
  for (int frame = 0; frame < 60; ++frame) system.UpdateParticles(1.0f / 60, {0, 0, 37}, {0, 0, 1});
  EXPECT_EQ(system.GetLiveCount(), 100u);  // no camera distance measured yet
  system.ExecuteCommand(kEventOnStopDraw, nullptr);
  for (int frame = 0; frame < 60; ++frame) system.Draw();
  // At 37 units, drawing for a second leaves about 75 alive.
  EXPECT_NEAR(system.GetLiveCount(), 75u, 1u);
  const auto queued = QueuedPrimitives();
  ASSERT_FALSE(queued.empty());
  // The newest batch's alpha is 190, not the full 255.
  EXPECT_EQ(static_cast<const ColourVertex*>(queued.back()->vertices)[0].colour >> 24, 190u);
}

// A pool size read from a file or set by a script is only a number until
// particles are born, and the pool then grows with the particles alive: a
// file of many large systems costs its bytes, and a start that emits a few
// of a large pool's particles makes room for a few. A start emits at most a
// pool's worth, however many it asks for.
TEST_F(ParticleSystemTest, PoolGrowsWithTheParticlesAliveNotToItsSize) {
  ParticleSystem& system = NewSystem(ParticleSystem::kMaxPoolSize);
  // Setting the pool size allocates nothing.
  EXPECT_EQ(system.GetPoolSize(), 0u);
  std::unique_ptr<ParticleSystem> loaded = RoundTrip(system);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetMaxParticles(), ParticleSystem::kMaxPoolSize);
  EXPECT_EQ(loaded->GetPoolSize(), 0u);
  Send(system, ParticleSystem::kSetParticlesPerSec, 0.0f);
  Send(system, ParticleSystem::kSetLife, 100.0f);
  Send(system, ParticleSystem::kSetEmitOnActionStart, 10u);
  system.Start();
  EXPECT_EQ(system.GetLiveCount(), 10u);
  // Ten live particles take 64 records.
  EXPECT_EQ(system.GetPoolSize(), 64u);
  const Vector3 at{0, 0, 10}, forward{0, 0, 1};
  for (int i = 0; i < 100; ++i) system.Spawn(system, at, at, forward, nullptr);
  EXPECT_EQ(system.GetLiveCount(), 110u);
  // 110 live particles take 128 records.
  EXPECT_EQ(system.GetPoolSize(), 128u);
  Send(system, ParticleSystem::kSetMaxParticles, 8u);
  Send(system, ParticleSystem::kSetEmitOnActionStart, 0xFFFFFFFFu);
  Send(system, ParticleSystem::kSetParticlesPerSec, 0.0f);
  // Lowering the maximum frees the whole pool.
  EXPECT_EQ(system.GetPoolSize(), 0u);
  system.Start();
  EXPECT_EQ(system.GetPoolSize(), 8u);
  // A start that asks for 0xFFFFFFFF particles emits only the 8 the pool holds.
  EXPECT_EQ(system.GetLiveCount(), 8u);
}

TEST_F(ParticleSystemTest, RecordRoundTripsAcrossVersionGates) {
  ParticleSystem& system = NewSystem();
  Send(system, ParticleSystem::kSetUseParticleTBL, 1);
  Send(system, ParticleSystem::kSetUseSpawntrail, 1);
  Send(system, ParticleSystem::kSetSpawnTrailInheritSpeed, 2u);
  Send(system, ParticleSystem::kSetColorStart, Color{0.5f, 0.25f, 0.125f, 1});
  Send(system, ParticleSystem::kSetColorADDVar, Color{0, 0, 0, 0});
  Send(system, ParticleSystem::kSetColorEnd, Color{0, 0, 0, 1});
  Send(system, ParticleSystem::kSetBoxSize, Vector3{2, 3, 4});
  Send(system, ParticleSystem::kSetEmitOnActionStart, 4u);
  // Versions on each side of 4, 67 and 81.
  for (int version : {3, 4, 66, 67, 80, 81}) {
    SCOPED_TRACE(version);
    std::unique_ptr<ParticleSystem> loaded = RoundTrip(system, version);
    ASSERT_NE(loaded, nullptr);
    // Loading a file of version 80 or older turns sphere culling on.
    EXPECT_EQ((loaded->GetParticleFlags() & kParticleSphereCull) != 0, version <= 80);
    // Older files gain the flags their version implies; then the record holds.
    std::unique_ptr<ParticleSystem> again = RoundTrip(*loaded, version);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Save(*again, version), Save(*loaded, version));
    if (version == 81) {
      // At 81 the record saves exactly as the original did.
      EXPECT_EQ(Save(*loaded, version), Save(system, version));
    }
    Vector3 box;
    loaded->ExecuteCommand(ParticleSystem::kGetBoxSize, &box);
    // Box size is stored only from version 67; older loads read 1.
    EXPECT_EQ(box.x, version >= 67 ? 2.0f : 1.0f);
  }
  system.Start();
  system.Stop();
  ASSERT_NE(system.GetParticleFlags() & kParticleStopPending, 0u);
  std::unique_ptr<ParticleSystem> loaded = RoundTrip(system);
  ASSERT_NE(loaded, nullptr);
  // The pending stop and kill flags are not written to the record.
  EXPECT_EQ(loaded->GetParticleFlags() & (kParticleStopPending | kParticleKillPending), 0u);
  // Made from the running system: settings come across, but live particles, the pending stop and
  // the pool do not.
  std::unique_ptr<Object> copy = CreateObject(kClassParticleSystem, &system, nullptr);
  ASSERT_NE(copy, nullptr);
  auto& copied = static_cast<ParticleSystem&>(*copy);
  ASSERT_NE(system.GetLiveCount(), 0u);
  EXPECT_EQ(copied.GetLiveCount(), 0u);
  EXPECT_EQ(copied.GetParticleFlags() & kParticleStopPending, 0u);
  EXPECT_EQ(copied.GetPoolSize(), 0u);
  EXPECT_EQ(copied.GetParticleFlags() & kParticleUseSpawnTrail, kParticleUseSpawnTrail);
  EXPECT_EQ(copied.GetMaxParticles(), system.GetMaxParticles());
  EXPECT_EQ(copied.GetSpeedCurve(), system.GetSpeedCurve());
}

}  // namespace
}  // namespace tge::test
