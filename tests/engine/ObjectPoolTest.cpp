/*
 * Checks ObjectPool: a pool whose children are templates fills a store of clones at its first
 * request, splitting its max size between the templates. GetObject hands out a random free clone
 * under the requested parent, active and placed; deleting a clone sends it back to the store
 * stopped, with no body and no update registration. ObjectPoolTest works in the engine World with
 * physics on and a Space, Cell. PooledUseTest uses WorldTestScene, the engine's hand-out and a
 * stepped clock to check that doors, animations, spawn points, particle systems and scripts act
 * the same at every hand-out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRef.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"
#include "core/math/Random.h"
#include "objects/gameplay/characters/SpawnPoint.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/NodeAnimation.h"
#include "objects/scene/effects/HitEffect.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/WorldPool.h"
#include "tests/engine/WorldTestScene.h"

namespace tge::test {
namespace {

class ObjectPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    World& world = engine->GetEngineWorld();
    std::int32_t on = 1;
    world.ExecuteCommand(World::kSetWorldEnablePhysics, &on);
    world.Precalculate();
    cell = static_cast<Space*>(CreateObject(kClassSpace, nullptr, *engine, "Cell"));
    cell->SetWorld(&world);
    cell->Precalculate();
  }

  // Each call makes a new pool under the engine. The max size is set before any template is added,
  // and each template is a plain child with the given name.
  ObjectPool& MakePool(std::uint32_t maxSize, std::vector<std::string> templates) {
    auto& pool = static_cast<ObjectPool&>(*CreateObject(kClassObjectPool, nullptr, *engine, "Sparks"));
    pool.ExecuteCommand(ObjectPool::kSetObjectPoolMaxSize, &maxSize);
    for (const std::string& name : templates) Add(pool, name);
    return pool;
  }

  // A clone under Cell, with no placement and no end point, at intensity 1.
  Object* Request(ObjectPool& pool) { return pool.GetObject(cell, nullptr, nullptr, 1.0f); }

  // Clones waiting in the store, or 0 while no store exists.
  static int StoreCount(const ObjectPool& pool) { return pool.GetStore() ? pool.GetStore()->GetChildCount() : 0; }

  Space* cell = nullptr;
};

TEST_F(ObjectPoolTest, EachTemplateGetsItsShareOfMaxSize) {
  struct Case {
    std::uint32_t maxSize, growSize;
    int templates;
    int clones;
  };
  // Fields are maxSize, growSize, templates and the clones expected in all. With {10, 0, 3, 9}
  // each template gets 10 / 3 = 3 clones, so 9 in all. A grow size of 50 leaves that unchanged.
  // With {2, 0, 3, 0}, 2 / 3 = 0, so nothing is built and the request yields null. With {5000, 0,
  // 2, 1024} the pool stops at 1024 clones.
  const Case cases[] = {{10, 0, 3, 9}, {10, 50, 3, 9}, {2, 0, 3, 0}, {4, 0, 1, 4}, {5000, 0, 2, 1024}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.templates; ++i) names.push_back("T" + std::to_string(i));
    ObjectPool& pool = MakePool(c.maxSize, names);
    std::uint32_t grow = c.growSize;
    pool.ExecuteCommand(ObjectPool::kSetObjectPoolGrowSize, &grow);
    Object* first = Request(pool);
    EXPECT_EQ(first != nullptr, c.clones > 0) << c.maxSize;
    // The clones made are those left in the store plus the one handed out.
    EXPECT_EQ(StoreCount(pool) + (first ? 1 : 0), c.clones) << c.maxSize;
    // Of 3 clones per template at most one is handed out, so each name appears at least twice
    // among the 8 left in the store.
    if (c.clones == 9) {
      std::vector<Object*> all(pool.GetStore()->GetChildCount());
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = pool.GetStore()->GetChild(static_cast<int>(i));
      for (const char* name : {"T0", "T1", "T2"}) {
        const auto count = std::count_if(all.begin(), all.end(), [name](Object* o) { return o->GetName() == name; });
        EXPECT_GE(count, 2) << name;
      }
    }
    // Each case deletes its pool so that the next one starts from nothing.
    pool.Delete(false);
  }
}

TEST_F(ObjectPoolTest, AnEmptyPoolNeverBuilds) {
  ObjectPool& pool = MakePool(10, {});
  EXPECT_EQ(Request(pool), nullptr);
  // A pool with no templates still counts as filled after a request, so a template added later is
  // never copied and no store is made.
  EXPECT_TRUE(pool.IsFilled());
  Add(pool, "Late");
  EXPECT_EQ(Request(pool), nullptr);
  EXPECT_EQ(pool.GetStore(), nullptr);
}

TEST_F(ObjectPoolTest, RequestsTakeRandomFreeClonesUntilNoneIsLeft) {
  ObjectPool& pool = MakePool(6, {"Spark"});
  // A fixed seed makes the random choice of clone repeat from run to run.
  SeedRand(3);
  std::set<Object*> handed;
  std::vector<int> storeIndices;
  for (int i = 0; i < 6; ++i) {
    Object* clone = Request(pool);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetParent(), cell);
    EXPECT_TRUE(clone->GetActive());
    handed.insert(clone);
  }
  EXPECT_EQ(handed.size(), 6u);
  // All 6 clones are out, so a seventh request gets nothing.
  EXPECT_EQ(Request(pool), nullptr);
  EXPECT_EQ(pool.GetObject(nullptr, nullptr, nullptr, 1), nullptr);
  // A deleted clone comes back and is handed out again.
  Object* back = *handed.begin();
  // Delete on a pooled clone returns true and moves it back to the store rather than destroying
  // it. Being the only free clone, it is the one the next request gets.
  EXPECT_TRUE(back->Delete(false));
  EXPECT_EQ(back->GetParent(), pool.GetStore());
  EXPECT_EQ(Request(pool), back);
}

TEST_F(ObjectPoolTest, APlacementIsMadeRelativeToTheNewParent) {
  // Cell sits at x = 10 and does not pass on its orientation, so a world placement at x = 12
  // becomes a local x of 12 - 10 = 2.
  cell->SetInheritOrientation(false);
  cell->SetPosition({10, 0, 0}, true);
  ObjectPool& pool = MakePool(1, {"Spark"});
  Matrix4 placement;
  Matrix4Translation(placement, 12, 3, 4);
  Object* clone = pool.GetObject(cell, &placement, nullptr, 1);
  ASSERT_NE(clone, nullptr);
  const Vector3 at = clone->GetPositionWS();
  EXPECT_FLOAT_EQ(at.x, 12);
  EXPECT_FLOAT_EQ(at.y, 3);
  EXPECT_FLOAT_EQ(clone->GetPosition().x, 2);
  // The pool holds one clone, already out, so the hand-out function returns null.
  EXPECT_EQ(GetPoolHandOut()(pool, *cell, placement, nullptr, 1), nullptr);
}

TEST_F(ObjectPoolTest, APooledHitEffectTakesTheRequestsIntensity) {
  ObjectPool& pool = MakePool(1, {});
  // The template is a HitEffect, and the 0.4 passed to GetObject becomes the clone's intensity.
  ASSERT_NE(CreateObject(kClassHitEffect, nullptr, pool, "Hit"), nullptr);
  const Vector3 end{0, 0, 5};
  Object* clone = pool.GetObject(cell, nullptr, &end, 0.4f);
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->GetClassId(), kClassHitEffect);
  EXPECT_FLOAT_EQ(static_cast<HitEffect*>(clone)->GetIntensity(), 0.4f);
}

TEST_F(ObjectPoolTest, AReturnedCloneIsStoppedWithoutBodyOrUpdates) {
  ObjectPool& pool = MakePool(1, {});
  Object& body = Add(pool, "Crate");
  body.SetUsePhysics(true);
  body.GetPhysics()->flags = kPhysicsEnableRigidBody;
  GeometryRecord& record = body.AddGeometry();
  record.info = kGeometryBox | kGeometryMassByDensity;
  record.dimension = {1, 1, 1};
  Object* clone = GetPoolHandOut()(pool, *cell, Matrix4{}, nullptr, 1);
  ASSERT_NE(clone, nullptr);
  // The clone is given a world, a built and started body and a registered update, so that
  // returning it has each of these to undo.
  clone->SetWorld(&engine->GetEngineWorld());
  clone->ExecuteCommand(kCommandCreatePhysics, nullptr);
  clone->ExecuteCommand(kCommandStartPhysics, nullptr);
  clone->EnableUpdate();
  ASSERT_NE(clone->GetBody(), nullptr);
  ASSERT_TRUE(clone->HasFlag(kFlagUpdateRegistered));

  // Back in the store the clone has no body, no update registration, and is neither active nor
  // started.
  EXPECT_TRUE(clone->Delete(false));
  EXPECT_EQ(clone->GetParent(), pool.GetStore());
  EXPECT_EQ(clone->GetBody(), nullptr);
  EXPECT_FALSE(clone->HasFlag(kFlagUpdateRegistered));
  EXPECT_FALSE(clone->GetActive());
  EXPECT_FALSE(clone->HasFlag(kFlagActionStarted));
}

// A clone that fades out over a second when stopped: a new one is stopped in
// the store, a returned one on its way back. Handed out within that second,
// it stays started.
TEST_F(ObjectPoolTest, AHandedOutCloneKeepsNoPendingFadeOut) {
  // Static, so the capture-free lambda below can read it as a clock. It is reset to 0 because a
  // static keeps its value across runs.
  static double now = 0;
  now = 0;
  World::SetClock([] { return now; });
  World& world = engine->GetEngineWorld();
  // 60 ticks a second, rounded: 1.5 s is 90 ticks and 0.25 s is int(15.5) = 15 ticks.
  const auto tick = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      now += 1.0 / 60;
      world.WorldTick();
    }
  };
  ObjectPool& pool = MakePool(1, {});
  pool.SetWorld(&world);
  Object& fader = Add(pool, "Fader");
  fader.SetWorld(&world);
  fader.SetUseAction(true);
  // A 1 s fade-out on stop, copied into every clone.
  float stopTime = 1;
  fader.ExecuteCommand(kCommandSetActionStopTime, &stopTime);
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    Object* clone = Request(pool);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetWorld(), &world);
    // 1.5 s after the hand-out the clone is still started at full value, so no stop fade begun in
    // the store or on the way back carried over.
    tick(1.5);
    EXPECT_TRUE(clone->HasFlag(kFlagActionStarted));
    EXPECT_EQ(clone->GetActionValue(), 1.0f);
    EXPECT_TRUE(clone->Delete(false));
    // Only 0.25 of the 1 s fade has passed when the second use hands the clone out again.
    tick(0.25);
  }
  // Clears the test clock so that later tests do not read the frozen value.
  World::SetClock(nullptr);
}

TEST_F(ObjectPoolTest, ClonesOutliveTheirPoolAndGoWhenDeleted) {
  ObjectPool& pool = MakePool(2, {"Spark"});
  // ObjectRef turns false once the clone is really destroyed.
  ObjectRef<Object> clone(Request(pool));
  ASSERT_TRUE(clone);
  pool.Delete(false);
  // Deleting the pool and flushing pending deletions leaves the handed-out clone alive. Deleting
  // that clone afterwards destroys it, since it has no pool to return to.
  engine->GetServices().DeletePendingObjects();
  ASSERT_TRUE(clone);
  EXPECT_TRUE(clone->Delete(false));
  engine->GetServices().DeletePendingObjects();
  EXPECT_FALSE(clone);

  // Without its store a pool lets deleted clones go too.
  ObjectPool& second = MakePool(2, {"Spark"});
  ObjectRef<Object> other(Request(second));
  ASSERT_TRUE(other);
  // Only the store goes, and the pool stays. A clone deleted afterwards is destroyed as well.
  second.GetStore()->Delete(false);
  engine->GetServices().DeletePendingObjects();
  EXPECT_TRUE(other->Delete(false));
  engine->GetServices().DeletePendingObjects();
  EXPECT_FALSE(other);
}

TEST_F(ObjectPoolTest, TheStoreIsNotSavedSoALoadedPoolBuildsTheSameCount) {
  ObjectPool& pool = MakePool(4, {"Spark"});
  // Max 4 with one template: the request builds 4, hands out one and leaves 3 in the store.
  ASSERT_NE(Request(pool), nullptr);
  Object& holder = Add(*engine, "Holder");
  // Moved under Holder so that the saved file contains the pool.
  ASSERT_TRUE(engine->GetServices().MoveObject(pool, holder));
  ASSERT_TRUE(engine->SaveObjectFile(holder, "pool.sac", false, false, nullptr));
  Object& target = Add(*engine, "Target");
  ASSERT_TRUE(engine->LoadObjectFile(target, "pool.sac"));
  ASSERT_EQ(target.GetChildCount(), 1);
  auto& loaded = static_cast<ObjectPool&>(*target.GetChild(0));
  ASSERT_EQ(loaded.GetClassId(), kClassObjectPool);
  // The loaded pool has only its template as a child, since the store was not saved. A request
  // rebuilds 4, again leaving 3.
  EXPECT_EQ(loaded.GetChildCount(), 1);
  ASSERT_NE(Request(loaded), nullptr);
  EXPECT_EQ(StoreCount(loaded), 3);
  // A clone of a filled pool takes none of the store for a template.
  Object* copy = engine->GetServices().CloneObject(loaded, *engine, true, true, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(Request(static_cast<ObjectPool&>(*copy)), nullptr);
  EXPECT_EQ(StoreCount(static_cast<ObjectPool&>(*copy)), 3);
}

// Pools in the engine's World, handing out through the engine's hand-out
// and taking back through the script command Delete, on a stepped clock.
class PooledUseTest : public WorldTestScene {
 protected:
  ObjectPool& MakeWorldPool(const char* name) { return test::MakeWorldPool(*engine, world, name); }

  // Goes through the engine's hand-out function, with a default Matrix4 placement, no end point
  // and intensity 1.
  Object* HandOut(ObjectPool& pool, Object& parent) { return GetPoolHandOut()(pool, parent, Matrix4{}, nullptr, 1); }

  // Ticks of 0.1 s for the given time.
  void Step(double seconds) {
    // lround makes 0.5 s exactly 5 ticks, where truncating a product just under 5 would give 4.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) Tick(0.1);
  }
};

TEST_F(PooledUseTest, ADoorAndANodeAnimationMoveAtEveryHandOut) {
  ObjectPool& doors = MakeWorldPool("Doors");
  Object& door = *CreateObject(kClassDoor, nullptr, doors, "Door");
  door.SetWorld(world);
  std::int32_t sliding = 2;
  float openTime = 1, closeTime = 0.5f, length = 2;
  door.ExecuteCommand(Door::kSetDoorType, &sliding);
  door.ExecuteCommand(Door::kSetDoorOpenTime, &openTime);
  door.ExecuteCommand(Door::kSetDoorCloseTime, &closeTime);
  door.ExecuteCommand(Door::kSetDoorOpenLength, &length);

  ObjectPool& walkers = MakeWorldPool("Walkers");
  Object& walker = *CreateObject(kClassNodeAnimation, nullptr, walkers, "Walker");
  walker.SetWorld(world);
  walker.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  float speed = 1;
  walker.ExecuteCommand(NodeAnimation::kSetNodeAnimationSpeed, &speed);
  // The walk goes from the node it is handed to up to that node's child.
  Object& base = Placed(*cell, kClassObject, "Base", {0, 0, 0});
  Placed(base, kClassObject, "Top", {0, 10, 0});

  for (int use = 1; use <= 3; ++use) {
    SCOPED_TRACE(use);
    Object* doorClone = HandOut(doors, *cell);
    Object* walkerClone = HandOut(walkers, base);
    ASSERT_NE(doorClone, nullptr);
    ASSERT_NE(walkerClone, nullptr);
    // Door1 is the clone's child whose local y the test measures as the door moves.
    Object* leaf = doorClone->FindChildByName("Door1");
    ASSERT_NE(leaf, nullptr);
    const float closedY = leaf->GetPosition().y;
    doorClone->ExecuteCommand(Door::kDoorOpen, nullptr);
    Step(0.1);
    // The walker's start is taken after the first 0.1 s step.
    const float walkStartY = walkerClone->GetPositionWS().y;
    Step(0.5);
    // The door has been opening for 0.1 + 0.5 = 0.6 s at length 2 over 1 s, so it rose 0.6 × 2 =
    // 1.2. The walker covered 5 of the 10 units in 0.5 s, which means the walk takes 1 s.
    EXPECT_NEAR(leaf->GetPosition().y - closedY, 1.2f, 0.05f);
    EXPECT_NEAR(walkerClone->GetPositionWS().y - walkStartY, 5.0f, 0.05f);
    Step(0.5);
    doorClone->ExecuteCommand(Door::kDoorClose, nullptr);
    // A close time of 0.5 s is over within this 1 s step, so the leaf is back at closedY.
    Step(1);
    EXPECT_NEAR(leaf->GetPosition().y, closedY, 1e-4f);
    // The script command Delete sends each clone back to its own pool's store.
    doorClone->ExecuteCommand(kCommandDelete, nullptr);
    walkerClone->ExecuteCommand(kCommandDelete, nullptr);
    ASSERT_EQ(doorClone->GetParent(), doors.GetStore());
    ASSERT_EQ(walkerClone->GetParent(), walkers.GetStore());
  }
}

// Whatever a type puts on the update list when made ready, a pooled clone of
// it has there at every hand-out and never while it waits in the store.
TEST_F(PooledUseTest, EveryTypeUpdatesAtEveryHandOutAsAtItsFirst) {
  // Types that must be on the update list at the first hand-out, and therefore at every one.
  const std::set<int> mustUpdate = {kClassDoor,   kClassNodeAnimation, kClassAnimation,
                                    kClassSkinMesh, kClassWeapon,      kClassAIPlayer,
                                    kClassCamera, kClassCollector,     kClassPlayerFPS};
  const std::set<int> notPooled = {kClassEngine, kClassWorld, kClassObjectPool};
  std::set<int> updating;
  for (int classId = 0; classId < kClassIdCount; ++classId) {
    // Only types the factory builds are tried, skipping the engine, the world and pools
    // themselves.
    if (notPooled.count(classId) != 0 || GetObjectFactory().GetClassStatus(classId) != ClassStatus::kBuilt) continue;
    SCOPED_TRACE(classId);
    ObjectPool& pool = MakeWorldPool("Typed");
    Object* source = CreateObject(classId, nullptr, pool, "Template");
    ASSERT_NE(source, nullptr);
    source->SetWorld(world);
    bool first = false;
    for (int use = 1; use <= 3; ++use) {
      Object* clone = HandOut(pool, *cell);
      ASSERT_NE(clone, nullptr);
      const bool registered = clone->HasFlag(kFlagUpdateRegistered);
      // The first hand-out's registration is the reference that each later use must match.
      if (use == 1) first = registered;
      EXPECT_EQ(registered, first) << use;
      Tick(0.1);
      clone->ExecuteCommand(kCommandDelete, nullptr);
      if (clone->GetParent() != pool.GetStore()) break;  // a type may end its own use
      // A clone waiting in the store is never registered for updates.
      EXPECT_FALSE(clone->HasFlag(kFlagUpdateRegistered));
    }
    if (first) updating.insert(classId);
    pool.Delete(false);
    engine->GetServices().DeletePendingObjects();
  }
  for (int classId : mustUpdate) EXPECT_EQ(updating.count(classId), 1u) << classId;
}

// A spawn point counts its spawns per use: with room for one, a pooled one
// spawns once at every hand-out.
TEST_F(PooledUseTest, APooledSpawnPointSpawnsAtEveryHandOut) {
  // Ember is an inactive object in Cell that the spawn point copies.
  Object& ember = Placed(*cell, kClassObject, "Ember", {});
  ember.SetActive(false);
  ObjectPool& pool = MakeWorldPool("Spawners");
  Object& point = *CreateObject(kClassSpawnPoint, nullptr, pool, "Point");
  point.SetWorld(world);
  point.ExecuteCommand(SpawnPoint::kAddSpawnPointObject, nullptr);
  std::int32_t first = 0;
  point.ExecuteCommand(SpawnPoint::kSetSpawnPointObjectList, &first);
  std::string path = "parent/Ember";
  point.ExecuteCommand(SpawnPoint::kSetSpawnPointObjectPath, &path);
  for (int use = 1; use <= 3; ++use) {
    Object* clone = HandOut(pool, *cell);
    ASSERT_NE(clone, nullptr);
    Tick(0.1);
    // Each spawn stays a child of the clone, so the children grow by one per use, while the
    // per-use spawn count goes back to 1.
    EXPECT_EQ(clone->GetChildCount(), use);
    EXPECT_EQ(static_cast<SpawnPoint*>(clone)->GetCurrentSpawnCount(), 1);
    clone->ExecuteCommand(kCommandDelete, nullptr);
  }
}

// Scripts that delete a clone as it stops: a template's own, run as its
// clones are made ready, leave the pool empty; one a clone gained in use
// sends it back once, and it serves the next request.
TEST_F(PooledUseTest, ACloneDeletedByItsOwnStopScriptIsHandledOnce) {
  const auto deleteOnStop = [](Object& object) {
    object.SetUseScript(true);
    // Adds a script on ActionStopPre that deletes the object carrying it.
    object.GetScripts()->push_back({"ActionStopPre", "this.Delete();", FindCommandId(&object, "ActionStopPre"), 0});
  };
  ObjectPool& doomed = MakeWorldPool("Doomed");
  Object& source = *CreateObject(kClassObject, nullptr, doomed, "Gone");
  source.SetWorld(world);
  deleteOnStop(source);
  // The template's own script runs as each clone is stopped while being made ready, deleting the
  // clone, so the pool has nothing to give.
  EXPECT_EQ(HandOut(doomed, *cell), nullptr);

  ObjectPool& pool = MakeWorldPool("Stubborn");
  CreateObject(kClassObject, nullptr, pool, "Again")->SetWorld(world);
  Object* clone = HandOut(pool, *cell);
  ASSERT_NE(clone, nullptr);
  // Only this clone gets the script; the template has none.
  deleteOnStop(*clone);
  for (int use = 1; use <= 2; ++use) {
    Tick(0.1);
    clone->ExecuteCommand(kCommandDelete, nullptr);
    EXPECT_EQ(clone->GetParent(), pool.GetStore()) << use;
    // The script's Delete and the command's Delete send the clone back only once. It is not
    // retired, and it is what the next request gets.
    EXPECT_FALSE(clone->IsRetired()) << use;
    EXPECT_EQ(HandOut(pool, *cell), clone) << use;
  }
}

// Calls a use left pending on the clone and its children go with it: a
// Kill its start posted for 2 s later, deleted at 0.5 s and handed out
// again at 1 s, does not end the second use at 2 s; the second use's own
// Kill, at 3 s, does.
TEST_F(PooledUseTest, ATakenBackCloneKeepsNoPendingCallsOfItsUse) {
  const auto killLater = [](Object& object) {
    object.SetUseScript(true);
    object.GetScripts()->push_back(
        {"ActionStartPre", "this.TimerCommand(Kill, 2);", FindCommandId(&object, "ActionStartPre"), 0});
  };
  ObjectPool& pool = MakeWorldPool("Guards");
  Object& guard = *CreateObject(kClassObject, nullptr, pool, "Guard");
  guard.SetWorld(world);
  killLater(guard);
  std::int32_t evenWithChildren = 1;
  // Lets the posted Kill delete the guard even though it has a child.
  guard.ExecuteCommand(kCommandSetActionForceDeleteOnKillPost, &evenWithChildren);
  Object& lamp = *CreateObject(kClassObject, nullptr, guard, "Lamp");
  lamp.SetWorld(world);
  killLater(lamp);
  Object* clone = HandOut(pool, *cell);
  ASSERT_NE(clone, nullptr);
  // Timeline: handed out at 0, back at 0.5, out again at 1.0. The first use's Kills were due at
  // 2.0, yet at 2.5 the clone is still in Cell with its lamp. The second use's Kill at 3.0 has
  // sent it back by 3.5.
  Step(0.5);
  clone->ExecuteCommand(kCommandDelete, nullptr);
  ASSERT_EQ(clone->GetParent(), pool.GetStore());
  Step(0.5);
  ASSERT_EQ(HandOut(pool, *cell), clone);
  Step(1.5);
  EXPECT_EQ(clone->GetParent(), cell);
  EXPECT_NE(clone->FindChildByName("Lamp"), nullptr);
  Step(1.0);
  EXPECT_EQ(clone->GetParent(), pool.GetStore());
}

// Scripts a hand-out runs that delete what it works on: a new copy's stop
// script that deletes the store or the pool as the pool fills ends the
// request with nothing (the template after it is not copied into freed
// memory); a copy's start that deletes its parent ends the global hit
// effects still to come there.
TEST_F(PooledUseTest, AHandOutWhoseScriptsDeleteThePoolOrTheParentEndsThere) {
  // From the store-held copy First, "parent" is the store and "parent/parent" is the pool.
  for (const char* deleted : {"parent", "parent/parent"}) {
    SCOPED_TRACE(deleted);
    ObjectPool& pool = MakeWorldPool("Doomed");
    std::uint32_t four = 4;
    pool.ExecuteCommand(ObjectPool::kSetObjectPoolMaxSize, &four);
    Object& first = *CreateObject(kClassObject, nullptr, pool, "First");
    first.SetWorld(world);
    first.ScriptRecord("ActionStopPre").text = std::string(deleted) + ".Delete();";
    CreateObject(kClassObject, nullptr, pool, "Second")->SetWorld(world);
    // Tells whether the pool outlived the request.
    const ObjectRef<> kept(&pool);
    EXPECT_EQ(HandOut(pool, *cell), nullptr);
    if (kept) {
      // A pool that lost only its store has none afterward, and it hands out nothing.
      EXPECT_EQ(pool.GetStore(), nullptr);
      EXPECT_EQ(HandOut(pool, *cell), nullptr);
      pool.Delete(false);
    }
  }

  Object& spot = Placed(*cell, kClassObject, "Spot", {});
  // These names mark the pools as the global hit effects the engine links when its command runs
  // below.
  ObjectPool& first = MakeWorldPool("GHE_01");
  Object& leaver = *CreateObject(kClassObject, nullptr, first, "Leaver");
  leaver.SetWorld(world);
  leaver.ScriptRecord("ActionStartPre").text = "parent.Delete();";
  ObjectPool& second = MakeWorldPool("GHE_02");
  CreateObject(kClassObject, nullptr, second, "Spark")->SetWorld(world);
  engine->ExecuteCommand(Engine::kInitializeGlobalHitEffects, nullptr);
  const ObjectRef<> parent(&spot);
  // Leaver's start deletes Spot, the parent of the effects, so the second pool is never reached
  // and stays unfilled.
  engine->SpawnGlobalHitEffects(3, spot, Matrix4{}, nullptr, 1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(second.IsFilled());
}

// Particles still flying when a clone goes back end there: the next use
// begins with none, as the first did.
TEST_F(PooledUseTest, APooledParticleSystemStartsEachUseEmpty) {
  ObjectPool& pool = MakeWorldPool("Puffs");
  Object& smoke = *CreateObject(kClassParticleSystem, nullptr, pool, "Smoke");
  smoke.SetWorld(world);
  smoke.SetUseAction(true);
  // Room for 50 particles, 10 of them emitted at action start, and a life of 100 s so that none
  // die within a 0.1 s tick.
  std::uint32_t room = 50, burst = 10;
  float life = 100;
  smoke.ExecuteCommand(ParticleSystem::kSetMaxParticles, &room);
  smoke.ExecuteCommand(ParticleSystem::kSetEmitOnActionStart, &burst);
  smoke.ExecuteCommand(ParticleSystem::kSetLife, &life);
  for (int use = 1; use <= 3; ++use) {
    auto* clone = static_cast<ParticleSystem*>(HandOut(pool, *cell));
    ASSERT_NE(clone, nullptr);
    Tick(0.1);
    EXPECT_EQ(clone->GetLiveCount(), burst) << use;
    clone->ExecuteCommand(kCommandDelete, nullptr);
    // Returning the clone ends its live particles and clears its started flag, so the next use
    // begins from 0, as the first did.
    EXPECT_EQ(clone->GetLiveCount(), 0u) << use;
    EXPECT_FALSE(clone->HasFlag(kFlagActionStarted)) << use;
  }
}

}  // namespace
}  // namespace tge::test
