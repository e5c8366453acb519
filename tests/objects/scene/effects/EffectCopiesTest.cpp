// Copies of the effect types hold their own resources: a copy and its
// original destroyed in either order leave every reference count as it was
// before either existed.
#include "core/registry/BaseCommandIds.h"
#include "objects/scene/effects/HitEffect.h"
#include "objects/scene/effects/LEEmitter.h"
#include "objects/scene/effects/ProjectTexture.h"
#include "services/resources/ResourceSet.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

// Each case pairs an effect class with the command that names its material and with the material
// whose reference count is watched.
struct EffectCase {
  int classId;
  std::uint32_t setMaterial;  // 0: the type names its materials itself
  const char* material;
};

// For the two cases whose command is 0, no material is named; only the reference count of the
// listed material is compared.
constexpr EffectCase kCases[] = {
    {kClassCollector, 0, "Slide"},
    {kClassWeatherDetail, 0, "ParticleRainMat"},
    {kClassLEEmitter, LEEmitter::kSetLECustomMaterial, "Slide"},
    {kClassHitEffect, HitEffect::kSetHitEffectDecalMaterial, "Slide"},
    {kClassProjectTexture, ProjectTexture::kSetProjectTextureMaterial, "Slide"},
};

using EffectCopiesTest = SceneFixture;

TEST_F(EffectCopiesTest, CopyAndOriginalGoInEitherOrderWithBalancedReferences) {
  // All three materials exist before any lookup, so `LookupResource` finds each of them.
  for (const char* name : {"Slide", "ParticleRainMat", "ParticleRainHitMat"}) AddMaterial(name);
  for (const EffectCase& effect : kCases) {
    for (bool copyFirst : {false, true}) {
      SCOPED_TRACE(::testing::Message() << effect.classId << (copyFirst ? " copy first" : " original first"));
      Resource* material = Resources().LookupResource(effect.material, 3);
      // The count is read before the original exists, so every reference taken by either object
      // must be given back by the end.
      const int before = material->GetReferenceCount();
      Object& original = Add<Object>(effect.classId, "Effect");
      original.ExecuteCommand(kCommandInitializeNewObject, nullptr);
      if (effect.setMaterial != 0) {
        std::int32_t on = 1;
        // The emitter draws with its custom material only while the use flag is on, so the flag is
        // set before the name.
        if (effect.classId == kClassLEEmitter) original.ExecuteCommand(LEEmitter::kSetLEUseCustomMaterial, &on);
        std::string name = effect.material;
        original.ExecuteCommand(effect.setMaterial, &name);
      }
      ResourceSet set(false, Resources().GetSlotCount());
      original.ExecuteCommand(kCommandCollectResources, &set);
      original.Precalculate();
      Object* copy = engine->GetServices().CloneObject(original, *engine, true, true, false);
      ASSERT_NE(copy, nullptr);
      ResourceSet again(false, Resources().GetSlotCount());
      copy->ExecuteCommand(kCommandCollectResources, &again);
      // The queue is emptied so that the copy's draw is the only thing queued before the objects
      // go.
      Queue().Reset();
      copy->Draw();
      // `copyFirst` picks the destruction order, so each case runs once with the copy destroyed
      // first and once with the original destroyed first.
      Object& first = copyFirst ? *copy : original;
      Object& second = copyFirst ? original : *copy;
      DestroyObjectTree(engine->DetachChild(first));
      DestroyObjectTree(engine->DetachChild(second));
      // Resetting after both trees are destroyed drops the commands queued by the copy's draw
      // before the reference count is compared.
      Queue().Reset();
      EXPECT_EQ(material->GetReferenceCount(), before);
    }
  }
}

}  // namespace
}  // namespace tge::test
