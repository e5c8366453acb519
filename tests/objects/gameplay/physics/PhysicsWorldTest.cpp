/*
 * Checks the PhysicsWorld record that wraps a library world: how it starts and registers, how each
 * entry point treats a null record, how it lists its bodies, what a step does to contact joints,
 * how a bad iteration count is refused, and how long a destroyed world lasts. The PhysicsScene
 * fixture supplies `physics`, `bodies` and the AddBox, Collide and ContactJointCount helpers.
 * Collide must run before each step so that there are contacts for the step to clear.
 */
#include "objects/gameplay/physics/PhysicsWorld.h"

#include <ode/ode.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "objects/gameplay/physics/PhysicsJoint.h"
#include "tests/objects/gameplay/physics/PhysicsTestScene.h"

namespace tge::test {
namespace {

class PhysicsWorldTest : public PhysicsScene {};

// Compares by pointer against the registry, so it can show that a world is added on creation and
// dropped on destruction.
bool IsListed(const PhysicsWorld* physics) {
  const auto& worlds = GetPhysicsWorlds();
  return std::find(worlds.begin(), worlds.end(), physics) != worlds.end();
}

TEST_F(PhysicsWorldTest, NewWorldQuickStepsIsListedAndPointsBackFromTheLibraryWorld) {
  EXPECT_EQ(physics->useQuickStep, 1);
  EXPECT_TRUE(IsListed(physics));
  // The library world handle leads back to the record that owns it.
  EXPECT_EQ(GetPhysicsWorldOf(physics->world), physics);
  SetPhysicsWorldQuickStep(physics, 0);
  EXPECT_EQ(physics->useQuickStep, 0);
}

TEST_F(PhysicsWorldTest, NullRecordDoesNothing) {
  SetPhysicsWorldGravity(nullptr, {0, -1, 0});
  StepPhysicsWorld(nullptr, 0.1f);
  DestroyPhysicsWorld(nullptr);
  EXPECT_EQ(CreateBody(nullptr), nullptr);
  EXPECT_EQ(GetPhysicsWorldBodyCount(nullptr), 0);
  EXPECT_EQ(GetPhysicsWorldBody(nullptr, 0), nullptr);
}

TEST_F(PhysicsWorldTest, BodyListKeepsCreationOrderWhenTheMiddleBodyGoes) {
  dBodyID first = AddBox({0, 0, 0});
  dBodyID middle = AddBox({2, 0, 0});
  dBodyID last = AddBox({4, 0, 0});
  ASSERT_EQ(GetPhysicsWorldBodyCount(physics), 3);
  DestroyBody(middle);
  // Keeps the fixture's own list to the bodies that are still alive.
  bodies.erase(std::find(bodies.begin(), bodies.end(), middle));
  ASSERT_EQ(GetPhysicsWorldBodyCount(physics), 2);
  // The survivors keep their creation order: first stays at 0 and last moves down to 1.
  EXPECT_EQ(GetPhysicsWorldBody(physics, 0), first);
  EXPECT_EQ(GetPhysicsWorldBody(physics, 1), last);
  // Index 2 is now one past the end, and -1 lies below the start; both return null.
  EXPECT_EQ(GetPhysicsWorldBody(physics, 2), nullptr);
  EXPECT_EQ(GetPhysicsWorldBody(physics, -1), nullptr);
}

TEST_F(PhysicsWorldTest, StepEmptiesTheContactGroupWhateverTheStepTime) {
  AddGroundPlane();
  std::vector<dBodyID> boxes;
  for (int i = 0; i < 50; ++i) boxes.push_back(AddBox({i * 1.5f, 0.45f, 0}));
  // A normal step, a zero step and a negative step must all empty the contact group; Collide makes
  // new contacts before each one.
  for (float seconds : {kStep, 0.0f, -1.0f}) {
    Collide();
    ASSERT_GE(ContactJointCount(boxes[0]), 1);
    StepPhysicsWorld(physics, seconds);
    for (dBodyID box : boxes) EXPECT_EQ(ContactJointCount(box), 0);
  }
}

TEST_F(PhysicsWorldTest, ZeroIterationCountIsRefused) {
  SetPhysicsWorldQuickStepIterations(physics, 0);
  EXPECT_STRNE(GetLastPhysicsError(), "");
  // The refused call leaves the count at 20, the value the world held before it.
  EXPECT_EQ(dWorldGetQuickStepNumIterations(physics->world), 20);
}

// A World may go before the objects that hold its bodies and joints; their
// handles stay usable until they are released, and the world goes with the last.
TEST_F(PhysicsWorldTest, DestroyedWorldLivesUntilItsBodiesAndJointsAreReleased) {
  PhysicsWorld* world = CreatePhysicsWorld();
  dBodyID first = CreateBody(world);
  dBodyID second = CreateBody(world);
  dJointID hinge = CreateHingeJoint(world);
  AttachJoint(hinge, first, second);
  DestroyPhysicsWorld(world);
  EXPECT_FALSE(IsListed(world));
  // A destroyed record no longer hands out bodies, although its existing bodies still work below.
  EXPECT_EQ(CreateBody(world), nullptr);

  SetBodyPosition(first, {1, 2, 3});
  EXPECT_FLOAT_EQ(GetBodyPosition(first).y, 2);
  DestroyBody(first);
  DestroyJoint(hinge);
  DestroyBody(second);
}

}  // namespace
}  // namespace tge::test
