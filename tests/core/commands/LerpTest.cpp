/*
 * Drives the lerp commands on probes in a ticking World. It checks that position, rotation and
 * scale each end exactly on their targets, and that a second lerp takes over from a running one.
 * It also checks that a lerp toward another object rereads that object every tick and stops when
 * the object is deleted.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/trees/ObjectServices.h"
#include "tests/core/WorldTestUtil.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

using LerpTest = WorldTest;


// Each probe is made this way before it is lerped. Returning the same reference lets the call sit
// inside the declaration.
Probe& Movable(Probe& probe) {
  probe.SetInheritOrientation(false);
  return probe;
}

// The arguments go in this order: the target vector, then the duration in seconds.
void Lerp(Object& object, std::uint32_t id, const Vector3& to, float time) { Send(object, id, to, time); }

TEST_F(LerpTest, PositionRotationAndScaleEndExactlyOnTheirTargets) {
  Probe& probe = Movable(AddProbe());
  probe.SetPosition({0.1f, 0.2f, 0.3f}, true);
  const Vector3 position{0.7f, -1.3f, 2.9f};
  const Quaternion rotation{0, 0.6f, 0, 0.8f};
  const Vector3 scale{1.1f, 0.3f, 7.7f};
  Lerp(probe, kCommandLerpToPosition, position, 0.25f);
  ArgumentBlock turn;
  turn.Push(rotation).Push(0.25f);
  // The rotation is a Quaternion, not a Vector3, so it is packed by hand instead of going through
  // Lerp.
  probe.ExecuteCommand(kCommandLerpToRotation, turn.Data());
  Lerp(probe, kCommandLerpToScale, scale, 0.25f);
  Tick(0.1);
  // At 0.1 s of 0.25 s the lerp is still under way.
  EXPECT_NE(probe.GetPosition().x, position.x);
  for (int i = 0; i < 3; ++i) Tick(0.1);
  // At 0.4 s every lerp has ended, and EXPECT_EQ rather than a float tolerance shows each value
  // lands on its target exactly.
  EXPECT_EQ(probe.GetPosition().x, position.x);
  EXPECT_EQ(probe.GetPosition().y, position.y);
  EXPECT_EQ(probe.GetPosition().z, position.z);
  EXPECT_EQ(probe.GetRotation().y, rotation.y);
  EXPECT_EQ(probe.GetRotation().w, rotation.w);
  EXPECT_EQ(probe.GetScale().z, scale.z);
  // No schedule link is left once all three lerps have finished.
  EXPECT_EQ(probe.GetScheduleLinkCount(), 0);
}

TEST_F(LerpTest, ANewLerpReplacesTheRunningOne) {
  Probe& probe = Movable(AddProbe());
  Lerp(probe, kCommandLerpToPosition, {10, 0, 0}, 0.4f);
  Tick(0.1);
  Lerp(probe, kCommandLerpToRelativePosition, {0, 1, 0}, 0.2f);
  for (int i = 0; i < 6; ++i) Tick(0.1);
  // The first lerp covers 0 to 10 over 0.4 s, so one 0.1 s tick reaches 2.5. The relative lerp
  // then replaces it: x holds at 2.5 while y goes from 0 to 1.
  EXPECT_FLOAT_EQ(probe.GetPosition().x, 2.5f) << "the first lerp stopped where it was";
  EXPECT_FLOAT_EQ(probe.GetPosition().y, 1.0f);
}

TEST_F(LerpTest, AByObjectLerpFollowsItsTargetAndEndsWhenItIsGone) {
  Probe& probe = Movable(AddProbe("follower"));
  Probe& target = Movable(AddProbe("target"));
  target.SetPosition({4, 0, 0}, true);
  ArgumentBlock block;
  block.PushPointer(static_cast<Object*>(&target)).Push(0.4f);
  probe.ExecuteCommand(kCommandLerpToOrientationByObject, block.Data());
  Tick(0.1);
  // One tick of 0.1 s out of 0.4 s: a quarter of the way from 0 to 4 is 1.
  EXPECT_FLOAT_EQ(probe.GetPosition().x, 1.0f);
  target.SetPosition({8, 0, 0}, true);
  Tick(0.1);
  // 4 is half the way from 0 to 8, matching 0.2 s of 0.4 s.
  EXPECT_FLOAT_EQ(probe.GetPosition().x, 4.0f) << "the target is read again every tick";
  target.Delete(false);
  Tick(0.1);
  Tick(0.1);
  // After the target is deleted the position holds where it was and the schedule link is gone.
  EXPECT_FLOAT_EQ(probe.GetPosition().x, 4.0f);
  EXPECT_EQ(probe.GetScheduleLinkCount(), 0);
}

}  // namespace
}  // namespace tge::test
