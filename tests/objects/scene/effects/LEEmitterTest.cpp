// LEEmitter: presets, the pool and its limits, emission with its residue,
// where particles start, the stopped action, the material table and its
// file record.
#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectFlags.h"
#include "core/math/Random.h"
#include "objects/scene/effects/LEEmitter.h"
#include "services/ErrorMessage.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceSet.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

// Getter commands write into the value they are pointed at, which starts value-initialised.
template <class T>
T Read(Object& object, std::uint32_t id) {
  T value{};
  object.ExecuteCommand(id, &value);
  return value;
}

class LEEmitterTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Ten preset materials, ParticlePreset00Mat to ParticlePreset09Mat, fill the material table
    // indexed by `kSetLEMaterial`.
    for (int i = 0; i < 10; ++i) AddMaterial("ParticlePreset0" + std::to_string(i) + "Mat");
    AddMaterial("Spark");
    View().SetCameraLookAt({0, 0, -10}, {0, 0, 0});
    SeedRand(5);
  }

  LEEmitter& NewEmitter() {
    LEEmitter& emitter = Add<LEEmitter>(kClassLEEmitter, "Sparks");
    emitter.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    return emitter;
  }

  // Returns the first primitive command in any list, or null when nothing was queued.
  const PrimitivesCommand* QueuedPoints() {
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const auto* c : Queued<PrimitivesCommand>(list)) {
        if (c->kind == RenderCommandKind::kPrimitives) return c;
      }
    }
    return nullptr;
  }
};

TEST_F(LEEmitterTest, PresetsAndPoolLimits) {
  LEEmitter& emitter = NewEmitter();
  EXPECT_EQ(Read<std::uint32_t>(emitter, LEEmitter::kGetLEParticlesPerSec), 100u);
  // A preset overwrites several settings at once: preset 12 gives a rate of 80 and an end size of
  // 8, and preset 7 a life of 0.78.
  Send(emitter, LEEmitter::kSetLEPreset, 12u);
  EXPECT_EQ(Read<std::uint32_t>(emitter, LEEmitter::kGetLEPreset), 12u);
  EXPECT_EQ(Read<std::uint32_t>(emitter, LEEmitter::kGetLEParticlesPerSec), 80u);
  EXPECT_FLOAT_EQ(Read<float>(emitter, LEEmitter::kGetLESizeEnd), 8.0f);
  Send(emitter, LEEmitter::kSetLEPreset, 7u);
  EXPECT_FLOAT_EQ(Read<float>(emitter, LEEmitter::kGetLELife), 0.78f);

  // A maximum of 0 is raised to 1; the pool then exists but holds no particles yet.
  Send(emitter, LEEmitter::kSetLEMaxParticles, 0u);
  ASSERT_NE(emitter.GetPool(), nullptr);
  EXPECT_EQ(emitter.GetMaxParticles(), 1u);
  EXPECT_TRUE(emitter.GetPool()->particles.empty());
  ClearErrorMessage();
  // A value past `kMaxParticlesLimit` is refused, keeping the old maximum and setting an error
  // message.
  Send(emitter, LEEmitter::kSetLEMaxParticles, LEEmitter::kMaxParticlesLimit + 1);
  EXPECT_EQ(emitter.GetMaxParticles(), 1u);
  EXPECT_NE(std::string(GetErrorMessage()), "");
}

TEST_F(LEEmitterTest, EmissionKeepsItsResidue) {
  LEEmitter& emitter = NewEmitter();
  Send(emitter, LEEmitter::kSetLEParticlesPerSec, 20u);
  Send(emitter, LEEmitter::kSetLEMaxParticles, 10u);
  // At 20 particles a second, each 0.016 s step adds 0.32 to the residue, which gives 0.32, 0.64
  // and 0.96; none reaches 1, so no particle is born.
  for (float expected : {0.32f, 0.64f, 0.96f}) {
    emitter.Step(0.016f, {}, {0, 0, 1});
    EXPECT_NEAR(emitter.GetEmissionResidue(), expected, 1e-5);
  }
  // A negative age marks a pool entry that has not been born.
  EXPECT_EQ(std::count_if(emitter.GetPool()->particles.begin(), emitter.GetPool()->particles.end(),
                          [](const LEParticle& p) { return p.age >= 0; }),
            0);
  // The residue reaches 1.28, so one particle is born into slot 0 and 0.28 is carried over.
  emitter.Step(0.016f, {}, {0, 0, 1});
  EXPECT_NEAR(emitter.GetEmissionResidue(), 0.28f, 1e-5);
  EXPECT_EQ(emitter.GetPool()->particles[0].age, 0.0f);
  EXPECT_LT(emitter.GetPool()->particles[1].age, 0.0f);
}

// The most particles is only a number until particles are born: the pool
// then grows with them, and a spawn takes the lowest free particle as a
// whole pool would.
TEST_F(LEEmitterTest, PoolGrowsWithTheParticlesBornNotToTheMost) {
  LEEmitter& emitter = NewEmitter();
  Send(emitter, LEEmitter::kSetLEMaxParticles, LEEmitter::kMaxParticlesLimit);
  EXPECT_TRUE(emitter.GetPool()->particles.empty());
  Send(emitter, LEEmitter::kSetLEParticlesPerSec, 100u);
  Send(emitter, LEEmitter::kSetLELife, 10.0f);
  Send(emitter, LEEmitter::kSetLELifeVariation, 0.0f);
  // At 100 per second, half a second gives 50 births; the pool grows by `kFirstPoolParticles` at a
  // time, not to the limit.
  emitter.Step(0.5f, {}, {0, 0, 1});
  EXPECT_EQ(emitter.GetPool()->particles.size(), kFirstPoolParticles);
  emitter.Step(0.5f, {}, {0, 0, 1});
  EXPECT_EQ(emitter.GetPool()->particles.size(), 2 * kFirstPoolParticles);
  EXPECT_EQ(std::count_if(emitter.GetPool()->particles.begin(), emitter.GetPool()->particles.end(),
                          [](const LEParticle& p) { return p.age >= 0; }),
            100);
  // Slot 100 is still unborn, which shows that the births filled slots 0 to 99, lowest first.
  EXPECT_LT(emitter.GetPool()->particles[100].age, 0.0f);
}

TEST_F(LEEmitterTest, FirstFrameSpawnsAtTheEmitter) {
  LEEmitter& emitter = NewEmitter();
  // The position is set before the first draw, and every particle born in that draw starts at x =
  // 100.
  emitter.SetPosition({100, 0, 0}, false);
  Send(emitter, LEEmitter::kSetLEMaxParticles, 50u);
  Queue().Reset();
  emitter.Draw();
  std::size_t born = 0;
  for (const LEParticle& p : emitter.GetPool()->particles) {
    if (p.age < 0) continue;
    ++born;
    EXPECT_FLOAT_EQ(p.position.x, 100.0f);
  }
  EXPECT_GT(born, 0u);
}

TEST_F(LEEmitterTest, StoppedOrInactiveEmitterNeitherStepsNorDraws) {
  LEEmitter& emitter = NewEmitter();
  Send(emitter, LEEmitter::kSetLEMaxParticles, 50u);
  for (int i = 0; i < 3; ++i) emitter.Draw();
  const LEParticle first = emitter.GetPool()->particles[0];
  // With `kFlagActionStarted` cleared, a draw neither ages particles nor queues points.
  emitter.SetFlag(kFlagActionStarted, false);
  Queue().Reset();
  emitter.Draw();
  EXPECT_EQ(emitter.GetPool()->particles[0].age, first.age);
  EXPECT_EQ(QueuedPoints(), nullptr);
  emitter.SetFlag(kFlagActionStarted, true);
  // An inactive emitter likewise does not step, even with the action started.
  emitter.SetActive(false);
  emitter.Draw();
  EXPECT_EQ(emitter.GetPool()->particles[0].age, first.age);
  emitter.SetActive(true);
  emitter.Draw();
  EXPECT_GT(emitter.GetPool()->particles[0].age, first.age);
  const PrimitivesCommand* points = QueuedPoints();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->format, 0x62u);
  EXPECT_EQ(points->type, 32u);
}

TEST_F(LEEmitterTest, MaterialIndexBeyondTheTableUsesTheFirstAndCustomMaterialWins) {
  LEEmitter& emitter = NewEmitter();
  ResourceSet set(false, Resources().GetSlotCount());
  emitter.ExecuteCommand(kCommandCollectResources, &set);
  Resource* first = Resources().LookupResource("ParticlePreset00Mat", 3);
  // Index 3 selects the fourth table entry.
  Send(emitter, LEEmitter::kSetLEMaterial, 3u);
  EXPECT_EQ(emitter.GetDrawMaterial(), Resources().LookupResource("ParticlePreset03Mat", 3));
  // Index 10 lies past the ten-entry table, so the first entry is used.
  Send(emitter, LEEmitter::kSetLEMaterial, 10u);
  EXPECT_EQ(emitter.GetDrawMaterial(), first);
  Send<std::int32_t>(emitter, LEEmitter::kSetLEUseCustomMaterial, 1);
  std::string spark = "Spark";
  emitter.ExecuteCommand(LEEmitter::kSetLECustomMaterial, &spark);
  EXPECT_EQ(emitter.GetDrawMaterial(), Resources().LookupResource("Spark", 3));
  // Clearing the flag returns to the table entry; index 10 still falls back to the first.
  Send<std::int32_t>(emitter, LEEmitter::kSetLEUseCustomMaterial, 0);
  EXPECT_EQ(emitter.GetDrawMaterial(), first);
}

TEST_F(LEEmitterTest, PoolResizedAfterQueueingKeepsTheQueuedVertices) {
  LEEmitter& emitter = NewEmitter();
  Send(emitter, LEEmitter::kSetLEMaxParticles, 50u);
  Queue().Reset();
  for (int i = 0; i < 3; ++i) emitter.Draw();
  const PrimitivesCommand* points = QueuedPoints();
  ASSERT_NE(points, nullptr);
  const float x = static_cast<const PointVertex*>(points->vertices)[0].x;
  Send(emitter, LEEmitter::kSetLEMaxParticles, 5u);
  EXPECT_EQ(static_cast<const PointVertex*>(points->vertices)[0].x, x);
  Queue().Reset();
}

TEST_F(LEEmitterTest, RecordRoundTripsAndRefusesHugePools) {
  LEEmitter& emitter = NewEmitter();
  Send(emitter, LEEmitter::kSetLEPreset, 4u);
  Send(emitter, LEEmitter::kSetLEMaxParticles, 300u);
  std::unique_ptr<LEEmitter> loaded = RoundTrip(emitter);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetMaxParticles(), 300u);
  EXPECT_EQ(Save(*loaded), Save(emitter));
  // Version 72 writes an older record; saving the loaded emitter at 72 must give the same bytes.
  std::unique_ptr<LEEmitter> old = RoundTrip(emitter, 72);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(Save(*old, 72), Save(emitter, 72));

  Send(emitter, LEEmitter::kSetLEMaxParticles, LEEmitter::kMaxParticlesLimit);
  std::vector<std::uint8_t> bytes = Save(emitter);
  // Behind the count: the rate, nine floats, three colours, five floats and
  // the empty custom name.
  const std::size_t at = bytes.size() - 4 - 4 * 9 - 16 * 3 - 4 * 5 - 4 - 4;
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + at, 4);
  ASSERT_EQ(count, LEEmitter::kMaxParticlesLimit);
  // One past the limit makes the load refuse the whole record and return null.
  count += 1;
  std::memcpy(bytes.data() + at, &count, 4);
  EXPECT_EQ(Load<LEEmitter>(kClassLEEmitter, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
