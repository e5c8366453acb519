/*
 * Checks that an object's physics build makes one rigid body with its geometry, transform geometry
 * and collision space, registers the object with the world, and that release removes all of it.
 * SetUp turns physics on in the engine World, precalculates it, keeps its physics world and
 * collision space, and makes a precalculated Space, Cell, to hold bodies. Body then adds an object
 * in that World and Cell with a single geometry record. The other tests check that a missing
 * space, a world without physics or a refused shape builds nothing.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/world/World.h"
#include "engine/ObjectPhysicsBuilder.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsSpace.h"
#include "objects/gameplay/physics/PhysicsWorld.h"
#include "objects/gameplay/world/Space.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

class ObjectPhysicsBuilderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    World& world = engine->GetEngineWorld();
    std::int32_t on = 1;
    // Physics is switched on before Precalculate, and the physics world and collision space are
    // read only after it.
    world.ExecuteCommand(World::kSetWorldEnablePhysics, &on);
    world.Precalculate();
    physicsWorld = world.GetPhysicsWorld();
    // Kept as an ODE handle so that a test can hand the same space back to SetPhysics through
    // ToPhysicsSpace.
    collisionSpace = ToOde(world.GetCollisionSpace());
    cell = static_cast<Space*>(CreateObject(kClassSpace, nullptr, *engine, "Cell"));
    cell->SetWorld(&world);
    cell->Precalculate();
  }

  // A rigid body in local space with one geometry of the given shape and size {1, 2, 1}, massed by
  // density; transform adds kGeometryUseTransform, which yields the transform geometry checked
  // later.
  Object& Body(std::uint32_t shape, bool transform) {
    Object& object = Add(*engine, "Body");
    object.SetWorld(&engine->GetEngineWorld());
    object.SetSpace(cell);
    object.SetUsePhysics(true);
    object.GetPhysics()->flags = kPhysicsEnableRigidBody | kPhysicsEnableLocalSpace;
    GeometryRecord& record = object.AddGeometry();
    record.info = shape | kGeometryMassByDensity | (transform ? kGeometryUseTransform : 0);
    record.dimension = {1, 2, 1};
    return object;
  }

  PhysicsWorld* physicsWorld = nullptr;
  dSpaceID collisionSpace = nullptr;
  Space* cell = nullptr;
};

TEST_F(ObjectPhysicsBuilderTest, BuildsOnceAndReleasesEverything) {
  Object& object = Body(kGeometryBox, true);
  object.ExecuteCommand(kCommandCreatePhysics, nullptr);
  // A second create on a built object adds nothing: the count below stays at one body.
  object.ExecuteCommand(kCommandCreatePhysics, nullptr);
  EXPECT_EQ(GetPhysicsWorldBodyCount(physicsWorld), 1);
  const GeometryRecord& record = *object.GetPhysics()->geometries[0];
  EXPECT_NE(record.geometry, nullptr);
  EXPECT_NE(record.transformGeometry, nullptr);
  EXPECT_NE(object.GetPhysics()->space, nullptr);
  EXPECT_GT(object.GetMass(), 0.0f);
  EXPECT_EQ(engine->GetEngineWorld().GetPhysicsObjects().size(), 1u);

  object.ExecuteCommand(kCommandReleasePhysics, nullptr);
  EXPECT_EQ(GetPhysicsWorldBodyCount(physicsWorld), 0);
  // Release leaves no live handle, and the world's list of physics objects is empty again.
  EXPECT_FALSE(object.GetPhysics()->HasLiveHandles());
  EXPECT_TRUE(engine->GetEngineWorld().GetPhysicsObjects().empty());
}

TEST_F(ObjectPhysicsBuilderTest, NothingIsBuiltWithoutASpaceOrAWorldWithPhysics) {
  Object& object = Body(kGeometrySphere, false);
  // With no space the build is refused, and with a world whose physics is cleared it is refused
  // too.
  object.SetSpace(nullptr);
  EXPECT_FALSE(CreateObjectPhysics(object));
  object.SetSpace(cell);
  engine->GetEngineWorld().SetPhysics(nullptr, nullptr);
  EXPECT_FALSE(CreateObjectPhysics(object));
  EXPECT_FALSE(object.GetPhysics()->HasLiveHandles());
  // Handing back the saved physics world and space is enough for the same object to build.
  engine->GetEngineWorld().SetPhysics(physicsWorld, ToPhysicsSpace(collisionSpace));
  EXPECT_TRUE(CreateObjectPhysics(object));
}

TEST_F(ObjectPhysicsBuilderTest, ARefusedShapeLeavesNothingBuilt) {
  Object& object = Body(kGeometrySphere, false);
  object.GetPhysics()->geometries[0]->info = 7;  // a plane
  object.GetPhysics()->geometries[0]->dimension = {0, 0, 0};
  // A build refused for its shape leaves neither handles on the object nor a body in the physics
  // world.
  EXPECT_FALSE(CreateObjectPhysics(object));
  EXPECT_FALSE(object.GetPhysics()->HasLiveHandles());
  EXPECT_EQ(GetPhysicsWorldBodyCount(physicsWorld), 0);
}

}  // namespace
}  // namespace tge::test
