// HitEffect: the decal at the hit following intensity and action value, the
// sparks and puffs, the trail, resource release and its file record.
#include "core/registry/BaseCommandIds.h"
#include "core/math/Random.h"
#include "objects/scene/effects/HitEffect.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceSet.h"
#include "tests/objects/scene/SceneFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// The fixture adds the four materials the tests name, sets the camera, and seeds the random source
// so that spark directions repeat from run to run.
class HitEffectTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    for (const char* name : {"Decal", "Spark", "Smoke", "Streak"}) AddMaterial(name);
    View().SetCameraLookAt({0, 5, -5}, {0, 0, 0});
    SeedRand(3);
  }

  // Sends each (command, material name) pair before collecting resources, so collection acquires
  // the named materials; the hit point is then (1, 0, 2).
  HitEffect& NewEffect(std::initializer_list<std::pair<std::uint32_t, const char*>> parts) {
    HitEffect& effect = Add<HitEffect>(kClassHitEffect, "Hit");
    for (const auto& [id, name] : parts) Send(effect, id, name);
    ResourceSet set(false, Resources().GetSlotCount());
    effect.ExecuteCommand(kCommandCollectResources, &set);
    effect.SetPosition({1, 0, 2}, false);
    effect.Precalculate();
    return effect;
  }

  // Gathers primitive commands from every list below `kListCallbacks` and skips commands of any
  // other kind.
  std::vector<const PrimitivesCommand*> Primitives() {
    std::vector<const PrimitivesCommand*> out;
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const auto* c : Queued<PrimitivesCommand>(list)) {
        if (c->kind == RenderCommandKind::kPrimitives) out.push_back(c);
      }
    }
    return out;
  }

  // Resetting first means `Primitives` sees only this frame's commands.
  void DrawFrame(HitEffect& effect) {
    Queue().Reset();
    effect.Draw();
  }
};

TEST_F(HitEffectTest, DecalIsASmallSquareAtTheHitWithAlphaOfIntensityTimesActionValue) {
  HitEffect& effect = NewEffect({{HitEffect::kSetHitEffectDecalMaterial, "Decal"}});
  effect.SetIntensity(0.5f);
  // Starting the action gives the effect an action value, which scales the decal's alpha.
  effect.ExecuteCommand(kCommandActionStartStep, nullptr);
  DrawFrame(effect);
  std::vector<const PrimitivesCommand*> queued = Primitives();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->count, 2u);
  EXPECT_EQ(queued[0]->type, 4u);
  // Element 12 of the world matrix carries the hit's x of 1.
  EXPECT_FLOAT_EQ(queued[0]->world.m[12], 1.0f);
  const auto* v = static_cast<const ColourVertex*>(queued[0]->vertices);
  // The square runs from -0.04 to 0.04 about the hit and sits 0.01 above it.
  EXPECT_FLOAT_EQ(v[0].x, -0.04f);
  EXPECT_FLOAT_EQ(v[5].y, 0.04f);
  EXPECT_FLOAT_EQ(v[0].z, 0.01f);
  // Alpha is intensity × action value × 255, rounded; an action value of 1, for example, gives 0.5
  // × 255 + 0.5 = 128 after truncation.
  const std::uint32_t alpha = static_cast<std::uint32_t>(0.5f * effect.GetActionValue() * 255.0f + 0.5f);
  EXPECT_NEAR(static_cast<double>(v[0].colour >> 24), alpha, 1.0);
  // Only the alpha changes; the colour bits stay white.
  EXPECT_EQ(v[0].colour & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(HitEffectTest, IntensityHalvesSparkSpeedAndSmokeAlpha) {
  HitEffect& full = NewEffect(
      {{HitEffect::kSetHitEffectParticleMaterial, "Spark"}, {HitEffect::kSetHitEffectSmokeMaterial, "Smoke"}});
  HitEffect& half = NewEffect(
      {{HitEffect::kSetHitEffectParticleMaterial, "Spark"}, {HitEffect::kSetHitEffectSmokeMaterial, "Smoke"}});
  for (HitEffect* effect : {&full, &half}) {
    // With no spread, the first spark of each effect has the same direction, so only its speed
    // differs.
    Send(*effect, HitEffect::kSetHitEffectParticleSpread, 0.0f);
    Send(*effect, HitEffect::kSetHitEffectSmokeSpread, 0.0f);
  }
  half.SetIntensity(0.5f);
  full.StartEffect();
  half.StartEffect();
  const HitEffectParticle& fast = full.GetBuffers().sparks.particles[0];
  const HitEffectParticle& slow = half.GetBuffers().sparks.particles[0];
  EXPECT_EQ(full.GetBuffers().sparks.particles.size(), HitEffect::kSparkCount);
  EXPECT_EQ(full.GetBuffers().puffs.particles.size(), HitEffect::kPuffCount);
  // An intensity of 0.5 gives the first spark half the speed and the first puff an alpha of 0.5.
  EXPECT_FLOAT_EQ(Vector3Length(slow.velocity), Vector3Length(fast.velocity) * 0.5f);
  EXPECT_FLOAT_EQ(half.GetBuffers().puffs.particles[0].colour.a, 0.5f);
  EXPECT_FLOAT_EQ(full.GetBuffers().puffs.particles[0].colour.a, 1.0f);
}

TEST_F(HitEffectTest, SparksFadeAndGrowOverTheirLifeThenStop) {
  HitEffect& effect = NewEffect({{HitEffect::kSetHitEffectParticleMaterial, "Spark"}});
  effect.StartEffect();
  const float dt = effect.GetFrameTime();
  // The number of whole frames that fit in about 1.1 s of the effect's frame time.
  const int frames = static_cast<int>(1.1f / dt);
  for (int i = 0; i < frames; ++i) DrawFrame(effect);
  const HitEffectParticle& spark = effect.GetBuffers().sparks.particles[0];
  const float age = static_cast<float>(frames) * dt;
  // The spark fades and grows linearly over a 2.2 s life; at an age of 1.1 s, alpha is 1 - 0.5 =
  // 0.5 and size is 0.05 + 0.075 = 0.125.
  EXPECT_NEAR(spark.colour.a, 1.0f - age / 2.2f, 1e-3);
  EXPECT_NEAR(spark.size, 0.05f + age * (0.15f / 2.2f), 1e-3);
  ASSERT_EQ(Primitives().size(), 1u);
  // Each spark is drawn as two primitives.
  EXPECT_EQ(Primitives()[0]->count, HitEffect::kSparkCount * 2);
  // Five more frames than before takes the age past 2.2 s, after which nothing is queued.
  for (int i = 0; i < frames + 5; ++i) DrawFrame(effect);
  EXPECT_TRUE(Primitives().empty());
}

TEST_F(HitEffectTest, ZeroLifetimeSpawnsNothing) {
  HitEffect& effect = NewEffect(
      {{HitEffect::kSetHitEffectParticleMaterial, "Spark"}, {HitEffect::kSetHitEffectSmokeMaterial, "Smoke"}});
  // A zero and a negative lifetime both spawn nothing, so no frame is drawn and every spark's fade
  // stays 0.
  Send(effect, HitEffect::kSetHitEffectParticleLifetime, 0.0f);
  Send(effect, HitEffect::kSetHitEffectSmokeLifetime, -1.0f);
  effect.StartEffect();
  DrawFrame(effect);
  EXPECT_TRUE(Primitives().empty());
  for (const HitEffectParticle& spark : effect.GetBuffers().sparks.particles) EXPECT_EQ(spark.fade, 0.0f);
}

TEST_F(HitEffectTest, TrailRunsToItsEndAndFadesOut) {
  HitEffect& effect = NewEffect({{HitEffect::kSetHitEffectTrailMaterial, "Streak"}});
  effect.StartAtPosition({1, 0, 12});
  effect.StartEffect();
  const auto& trail = effect.GetBuffers().trail;
  // The trail begins 0.03 above the ground, and its sixth point lies at z = 12, the start position
  // given.
  EXPECT_FLOAT_EQ(trail[0].y, 0.03f);
  EXPECT_FLOAT_EQ(trail[5].z, 12.0f);
  EXPECT_FLOAT_EQ(effect.GetTrailAlpha(), 1.0f);
  for (int i = 0; i < 60; ++i) DrawFrame(effect);  // one second at 2 units a second
  EXPECT_FLOAT_EQ(effect.GetTrailAlpha(), 0.0f);
  EXPECT_TRUE(Primitives().empty());
}

TEST_F(HitEffectTest, NamingAMaterialAgainReleasesItUntilTheNextCollection) {
  HitEffect& effect = NewEffect({{HitEffect::kSetHitEffectParticleMaterial, "Spark"}});
  Resource* spark = Resources().LookupResource("Spark", kMaterialResource);
  ASSERT_NE(spark, nullptr);
  const int held = spark->GetReferenceCount();
  // Naming the same material again releases the reference already held, and the count drops by one
  // until the next collection takes it again.
  Send(effect, HitEffect::kSetHitEffectParticleMaterial, "Spark");
  EXPECT_EQ(spark->GetReferenceCount(), held - 1);
  ResourceSet set(false, Resources().GetSlotCount());
  effect.ExecuteCommand(kCommandCollectResources, &set);
  EXPECT_EQ(spark->GetReferenceCount(), held);
}

TEST_F(HitEffectTest, RecordRoundTripsAtOldAndNewVersions) {
  HitEffect& effect =
      NewEffect({{HitEffect::kSetHitEffectDecalMaterial, "Decal"}, {HitEffect::kSetHitEffectTrailMaterial, "Streak"}});
  Send(effect, HitEffect::kSetHitEffectParticleLifetime, 3.0f);
  // Each version is saved, loaded and saved again; equal bytes show that nothing the version
  // writes is lost.
  for (int version : {54, SerializeStream::kLatestVersion}) {
    std::unique_ptr<HitEffect> loaded = RoundTrip(effect, version);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Save(*loaded, version), Save(effect, version));
  }
}

}  // namespace
}  // namespace tge::test
