// A copy of a running World or Space takes the settings and starts with a
// running state of its own: the physics world and collision space stay the
// source's, which only the source frees.
#include <gtest/gtest.h>

#include <memory>

#include "core/world/World.h"
#include "objects/gameplay/world/Space.h"
#include "tests/engine/WorldTestScene.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

using WorldCopyTest = WorldTestScene;

TEST_F(WorldCopyTest, ACopyOfARunningWorldTakesTheSettingsAndBuildsItsOwnPhysics) {
  Send(*world, World::kSetWorldPhysicsGravity, Vector3{0, -4, 0});
  Send(*world, World::kSetWorldTimeMul, 0.5f);
  Object& box = Body(*engine, "Box", {0, 5, 0});
  StartPhysics(box);
  world->SetFocusWindow(&box);
  RunFrames(3);
  ASSERT_NE(world->GetPhysicsWorld(), nullptr);
  ASSERT_FALSE(world->GetSpaces().empty());
  ASSERT_FALSE(world->GetPhysicsObjects().empty());
  ASSERT_NE(world->GetStepMark(), 0u);
  {
    std::unique_ptr<Object> made = CreateObject(kClassWorld, world, nullptr);
    ASSERT_NE(made, nullptr);
    auto& copy = static_cast<World&>(*made);
    EXPECT_EQ(copy.GetPhysicsSettings().gravity.y, -4.0f);
    EXPECT_EQ(copy.GetTimeMul(), 0.5f);
    EXPECT_EQ(copy.GetPhysicsWorld(), nullptr);
    EXPECT_EQ(copy.GetCollisionSpace(), nullptr);
    EXPECT_TRUE(copy.GetSpaces().empty());
    EXPECT_EQ(copy.GetGlobalSpace(), nullptr);
    EXPECT_TRUE(copy.GetPhysicsObjects().empty());
    EXPECT_EQ(copy.GetFocusWindow(), nullptr);
    EXPECT_EQ(copy.GetStepMark(), 0u);
    EXPECT_EQ(copy.GetFrameStamp(), 0);
    copy.Precalculate();
    EXPECT_NE(copy.GetPhysicsWorld(), nullptr);
    EXPECT_NE(copy.GetPhysicsWorld(), world->GetPhysicsWorld());
  }
  EXPECT_EQ(world->GetFocusWindow(), &box);
  // The source's physics world outlived the copy: the box still falls.
  const float before = box.GetPositionWS().y;
  RunFrames(10);
  EXPECT_LT(box.GetPositionWS().y, before);
}

TEST_F(WorldCopyTest, ACopyOfARunningSpaceLeavesItsCollisionSpaceToTheSource) {
  PhysicsSpace* own = cell->GetCollisionSpace();
  ASSERT_NE(own, nullptr);
  {
    std::unique_ptr<Object> made = CreateObject(kClassSpace, cell, nullptr);
    ASSERT_NE(made, nullptr);
    auto& copy = static_cast<Space&>(*made);
    EXPECT_EQ(copy.GetCollisionSpace(), nullptr);
    EXPECT_EQ(copy.GetSpaceFlags(), cell->GetSpaceFlags());
    EXPECT_EQ(copy.GetLastDrawnFrame(), 0);
  }
  EXPECT_EQ(cell->GetCollisionSpace(), own);
  Object& box = Body(*engine, "Box", {0, 5, 0});
  StartPhysics(box);
  RunFrames(3);
}

}  // namespace
}  // namespace tge::test
