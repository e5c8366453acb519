// The engine's global hit-effect pools: InitializeGlobalHitEffects finds the
// pools "GHE_01" to "GHE_32", CreateGlobalHitEffect and the object hooks
// spawn through the pool type's hand-out, and pools that went are skipped.
#include <gtest/gtest.h>

#include "core/registry/CommandArgs.h"
#include "core/object/ObjectHooks.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

// Stands in for the pool type: counts its precalculations.
class StandInPool : public Object {
 public:
  // Takes the pool class id, so the engine treats it as a pool.
  StandInPool() : Object(kClassObjectPool) {}
  // Counts each precalculation, then keeps the base behaviour.
  void Precalculate() override {
    ++precalculated;
    Object::Precalculate();
  }
  int precalculated = 0;
};

// One recorded hand-out: the pool it came from, the parent given, the placement's m[12] and the
// value.
struct HandOut {
  Object* pool;
  Object* parent;
  float translationX;
  float value;
};
// Cleared in SetUp so that each test starts with no records.
std::vector<HandOut> gHandOuts;

// Records the call and returns null, so no copy is ever made.
Object* RecordHandOut(Object& pool, Object& parent, const Matrix4& placement, const Vector3*, float value) {
  gHandOuts.push_back({&pool, &parent, placement.m[12], value});
  return nullptr;
}

class GlobalHitEffectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gHandOuts.clear();
    // The recorder is installed as the pool type's hand-out and removed in TearDown.
    SetPoolHandOut(&RecordHandOut);
    // Target sits at X 4 inside the space Yard; spawns are expected to use that space as the
    // parent.
    space = static_cast<Space*>(CreateObject(kClassSpace, nullptr, *engine, "Yard"));
    target = &Add(*space, "Target");
    target->SetInheritOrientation(false);
    target->SetPosition({4, 0, 0}, false);
    target->SetSpace(space);
  }
  void TearDown() override {
    SetPoolHandOut(nullptr);
    EngineTest::TearDown();
  }

  StandInPool& AddPool(Object& parent, const std::string& name) {
    auto pool = std::make_unique<StandInPool>();
    pool->SetName(name);
    return static_cast<StandInPool&>(*parent.AddChild(std::move(pool)));
  }

  // Packs the object pointer and then the index into one argument block for the command.
  void Create(Object* object, std::uint32_t index) {
    ArgumentBlock block;
    block.PushPointer(object).Push(index);
    engine->ExecuteCommand(Engine::kCreateGlobalHitEffect, block.Data());
  }

  Space* space = nullptr;
  Object* target = nullptr;
};

TEST_F(GlobalHitEffectsTest, IndicesZeroOneAndThirtyThreeAllSpawnFromTheFirstPool) {
  // GHE_01 is nested under Effects, so the search reaches below the engine's direct children.
  StandInPool& first = AddPool(Add(*engine, "Effects"), "GHE_01");
  StandInPool& third = AddPool(*engine, "GHE_03");
  // Renamed, so slot 1 stays empty after the search.
  AddPool(*engine, "GHE_02").SetName("Other");
  engine->ExecuteCommand(Engine::kInitializeGlobalHitEffects, nullptr);
  EXPECT_EQ(first.precalculated, 1);
  EXPECT_EQ(engine->GetGlobalHitEffectPool(0), &first);
  EXPECT_EQ(engine->GetGlobalHitEffectPool(1), nullptr);
  EXPECT_EQ(engine->GetGlobalHitEffectPool(2), &third);

  // Indices 0, 1 and 33 all land on the first pool, as the checks below show.
  for (std::uint32_t index : {0u, 1u, 33u}) Create(target, index);
  ASSERT_EQ(gHandOuts.size(), 3u);
  for (const HandOut& handOut : gHandOuts) {
    EXPECT_EQ(handOut.pool, &first);
    EXPECT_EQ(handOut.parent, space);
    EXPECT_FLOAT_EQ(handOut.translationX, 4.0f);
    EXPECT_FLOAT_EQ(handOut.value, 1.0f);
  }
  gHandOuts.clear();
  // Mask 0x5 sets bits 0 and 2, so GHE_01 and GHE_03 each hand out one copy, carrying the hook's
  // value 0.5.
  GetObjectHooks()->SpawnGlobalHitEffects(0x5, *target, Matrix4{}, nullptr, 0.5f);
  ASSERT_EQ(gHandOuts.size(), 2u);
  EXPECT_EQ(gHandOuts[1].pool, &third);
  EXPECT_FLOAT_EQ(gHandOuts[1].value, 0.5f);
}

TEST_F(GlobalHitEffectsTest, PoolsThatWentTargetsWithoutSpaceAndMissingPathsSpawnNothing) {
  StandInPool& pool = AddPool(*engine, "GHE_01");
  engine->ExecuteCommand(Engine::kInitializeGlobalHitEffects, nullptr);
  // A null object, an object with no space, and a null argument block all spawn nothing.
  Create(nullptr, 1);
  Object& nowhere = Add(*engine, "Nowhere");
  Create(&nowhere, 1);
  engine->ExecuteCommand(Engine::kCreateGlobalHitEffect, nullptr);
  EXPECT_TRUE(gHandOuts.empty());

  // The linked pool is detached and destroyed, and later requests for it are skipped.
  DestroyObjectTree(engine->DetachChild(pool));
  Create(target, 1);
  EXPECT_TRUE(gHandOuts.empty());
}

// A copy asked for before InitializeGlobalHitEffects has linked the pool
// shows nothing and says so once, naming the object, the pool and what to
// call; once linked, the same request hands a copy out.
TEST_F(GlobalHitEffectsTest, ARequestBeforeThePoolsAreLinkedSaysWhatToCallFirst) {
  AddPool(*engine, "GHE_02");
  target->SetName("Coin");
  ::testing::internal::CaptureStderr();
  // Two requests, yet the captured text holds the message only once.
  Create(target, 2);
  Create(target, 2);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(gHandOuts.empty());
  EXPECT_EQ(said,
            "CreateGlobalHitEffect(Coin, 2): no pool GHE_02 is linked; make an ObjectPool GHE_02 under the engine, "
            "then call InitializeGlobalHitEffects\n");
  engine->ExecuteCommand(Engine::kInitializeGlobalHitEffects, nullptr);
  Create(target, 2);
  EXPECT_EQ(gHandOuts.size(), 1u);
}

TEST_F(GlobalHitEffectsTest, WithoutAPoolTypeNothingIsHandedOut) {
  AddPool(*engine, "GHE_01");
  engine->ExecuteCommand(Engine::kInitializeGlobalHitEffects, nullptr);
  // With no hand-out set, nothing is handed out even though the pool is linked.
  SetPoolHandOut(nullptr);
  Create(target, 1);
  EXPECT_TRUE(gHandOuts.empty());
}

}  // namespace
}  // namespace tge::test
