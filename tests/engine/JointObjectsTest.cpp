/*
 * Checks the engine's joint objects against what ODE actually holds once physics starts. Build
 * places a parent, a joint object turned a quarter about Z and a second body in one of three
 * layouts. The tests then start physics on the parent and read the live joint back: its type, both
 * bodies, anchor, axes and each numbered parameter, using ReadJoint and ReadParameter, which pick
 * ODE's getters by the joint's type. Each case deletes its parent, and the world's joint count
 * must return to 0, so no joint may outlive its object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include <ode/ode.h>

#include "core/registry/BaseCommandIds.h"
#include "core/math/Quaternion.h"
#include "objects/gameplay/props/JointBall.h"
#include "objects/gameplay/props/JointHinge.h"
#include "objects/gameplay/props/JointHinge2.h"
#include "objects/gameplay/props/JointSlider.h"
#include "objects/gameplay/props/JointUniversal.h"
#include "tests/engine/WorldTestScene.h"
#include "tests/support/ObjectRecordBytes.h"

namespace tge::test {
namespace {

using Axis = std::optional<Vector3>;

// The joint object is turned a quarter about Z: its X axis is the world's
// up axis, its Y axis the world's -X and its Z axis the world's Z.
constexpr Vector3 kObjectX{0, 1, 0}, kObjectY{-1, 0, 0}, kObjectZ{0, 0, 1};
// Where Build places every joint object, and the anchor ODE must report back for each kind that
// has one.
constexpr Vector3 kAnchor{0, 1, 0};

// One row per joint class: the ODE type it must create, the command that picks its axis with the
// value passed to it, and the world axes expected afterwards.
struct KindCase {
  int classId;
  dJointType type;
  // Zero means the kind has no axis command, and Build skips the call.
  std::uint32_t axisCommand;  // 0: none
  // Passed by address to axisCommand. Across the rows, 1 pairs with the object's X, 2 with its Y
  // and 3 with its Z.
  std::uint32_t axisSource;
  // An empty axis is not checked; the ball has neither.
  Axis axis1, axis2;
};

// The order is relied on elsewhere: index 0 ball, 1 hinge-2, 2 universal, 3 hinge, 4 slider are
// the kindIndex values in kParameters and the other tests. The hinge-2 has no axis command, so its
// expected axes are fixed ones.
const KindCase kKinds[] = {
    {kClassJointBall, dJointTypeBall, JointBall::kSetJointBallAxis, 1, {}, {}},
    {kClassJointHinge2, dJointTypeHinge2, 0, 0, kObjectY, kObjectX},
    {kClassJointUniversal, dJointTypeUniversal, JointUniversal::kSetJointUniversalAxis, 1, kObjectX, kObjectY},
    {kClassJointHinge, dJointTypeHinge, JointHinge::kSetJointHingeAxis, 2, kObjectY, {}},
    {kClassJointSlider, dJointTypeSlider, JointSlider::kSetJointSliderAxis, 3, kObjectZ, {}},
};

// ODE getters fill a dVector3 of dReals; only the first three are narrowed to float.
Vector3 Read(void (*get)(dJointID, dVector3), dJointID joint) {
  dVector3 v;
  get(joint, v);
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// The 1e-4 tolerance absorbs the float narrowing and the rounding of the quarter-turn rotation.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// What ODE holds of a joint of each kind: anchor, first and second axis.
struct Readings {
  // An empty field means the joint type has no such value: a slider has no anchor, and a ball has
  // no axes.
  std::optional<Vector3> anchor, axis1, axis2;
};
Readings ReadJoint(dJointID joint) {
  // Dispatches on the live joint's type, so one reader serves every row. An unknown type yields
  // all-empty readings, which the test then skips.
  switch (dJointGetType(joint)) {
    case dJointTypeBall:
      return {Read(dJointGetBallAnchor, joint), {}, {}};
    case dJointTypeHinge:
      return {Read(dJointGetHingeAnchor, joint), Read(dJointGetHingeAxis, joint), {}};
    case dJointTypeHinge2:
      return {Read(dJointGetHinge2Anchor, joint), Read(dJointGetHinge2Axis1, joint), Read(dJointGetHinge2Axis2, joint)};
    case dJointTypeUniversal:
      return {Read(dJointGetUniversalAnchor, joint), Read(dJointGetUniversalAxis1, joint),
              Read(dJointGetUniversalAxis2, joint)};
    case dJointTypeSlider:
      return {{}, Read(dJointGetSliderAxis, joint), {}};
    default:
      return {};
  }
}

// Where the second body comes from. kOwn is the joint object's own body. kFirstChild is the first
// child holding a body. In kWorld the parent has no body, so the first side of the joint is
// expected to be ToOde of a null body.
enum class Second { kOwn, kFirstChild, kWorld };

class JointObjectsTest : public WorldTestScene {
 protected:
  // A parent body (a plain parent for kWorld), the joint object with its
  // own body or, for kFirstChild, three children of which the second is
  // the first to hold a body.
  JointObject& Build(const KindCase& kind, Second second) {
    // Only kWorld gets a bodiless parent; both other layouts give the parent a body at {0, 2, 0}.
    Object& parent = second != Second::kWorld ? Body(*cell, "Parent", {0, 2, 0}) : Placed(*cell, kClassObject, "Parent", {0, 2, 0});
    auto& joint = static_cast<JointObject&>(Placed(parent, kind.classId, "Joint", kAnchor));
    Quaternion turn;
    // This quarter turn about Z is what makes kObjectX, kObjectY and kObjectZ the expected world
    // axes.
    joint.SetRotation(QuaternionFromAxisAngle(turn, {0, 0, 1}, std::numbers::pi_v<float> / 2), true);
    if (kind.axisCommand != 0) {
      std::uint32_t source = kind.axisSource;
      joint.ExecuteCommand(kind.axisCommand, &source);
    }
    if (second != Second::kFirstChild) {
      joint.SetUsePhysics(true);
      // Assigned, not OR-ed, so rigid body is the only physics flag set.
      joint.GetPhysics()->flags = kPhysicsEnableRigidBody;
      GeometryRecord& box = joint.AddGeometry();
      // A 1x1x1 box whose mass comes from density gives the joint object a body of its own.
      box.info = kGeometryBox | kGeometryMassByDensity;
      box.dimension = {1, 1, 1};
    } else if (second == Second::kFirstChild) {
      // The plain child at index 0 has no body. The joint must skip it and take "First" at index
      // 1, not the last child or "Second".
      Placed(joint, kClassObject, "Plain", {0, 0, 0});
      Body(joint, "First", {0, 0, 0});
      Body(joint, "Second", {0, -1, 0});
    }
    return joint;
  }
};

TEST_F(JointObjectsTest, StartPhysicsJoinsTheRightBodiesWithAnchorAndAxes) {
  for (const KindCase& kind : kKinds) {
    for (Second second : {Second::kOwn, Second::kFirstChild, Second::kWorld}) {
      SCOPED_TRACE(::testing::Message() << "class " << kind.classId << " layout " << static_cast<int>(second));
      // The loop builds 15 scenes, 5 kinds by 3 layouts, each torn down before the next.
      JointObject& joint = Build(kind, second);
      Object& parent = *joint.GetParent();
      StartPhysics(parent);
      // A hinge-2 under a bodiless parent is expected to create no joint at all; every other
      // pairing must create one.
      const bool needsBoth = kind.classId == kClassJointHinge2 && second == Second::kWorld;
      if (needsBoth) {
        EXPECT_FALSE(joint.HasJoint());
      } else {
        ASSERT_TRUE(joint.HasJoint());
        dJointID ode = joint.GetJoint();
        EXPECT_EQ(dJointGetType(ode), kind.type);
        // In kFirstChild this is child 1 ("First"), otherwise the joint object's own body.
        const dBodyID expectedSecond =
            second == Second::kFirstChild ? ToOde(joint.GetChild(1)->GetBody()) : ToOde(joint.GetBody());
        EXPECT_EQ(dJointGetBody(ode, 0), ToOde(parent.GetBody()));
        EXPECT_EQ(dJointGetBody(ode, 1), expectedSecond);
        const Readings readings = ReadJoint(ode);
        // The anchor is checked only when the ODE type has one. The axes are checked when the row
        // gives them, and the row's axes presume the ODE type reports them.
        if (readings.anchor) ExpectNear(*readings.anchor, kAnchor);
        if (kind.axis1) ExpectNear(*readings.axis1, *kind.axis1);
        if (kind.axis2) ExpectNear(*readings.axis2, *kind.axis2);
      }
      // After both release and stop, the joint must be gone.
      parent.ExecuteCommand(kCommandReleasePhysics, nullptr);
      parent.ExecuteCommand(kCommandStopPhysics, nullptr);
      EXPECT_FALSE(joint.HasJoint());
      parent.Delete(false);
    }
  }
  // Zero joints after all 15 cases shows that deleting each parent left nothing in the physics
  // world.
  EXPECT_EQ(world->GetPhysicsWorld()->jointCount, 0);
}

TEST_F(JointObjectsTest, AHingeWithTheDefaultAxisTurnsAboutTheWorldUpAxis) {
  JointObject& joint = Build(kKinds[3], Second::kOwn);
  // Source 0 replaces the row's 2 before physics starts. The joint is still turned a quarter about
  // Z, yet the axis must come out as world up.
  std::uint32_t source = 0;
  joint.ExecuteCommand(JointHinge::kSetJointHingeAxis, &source);
  StartPhysics(*joint.GetParent());
  ExpectNear(Read(dJointGetHingeAxis, joint.GetJoint()), {0, 1, 0});
}

// Each property against the library's named parameter, set before the joint
// exists and changed on the live joint.
struct ParameterCase {
  // Index into kKinds: 1 hinge-2, 2 universal, 3 hinge, 4 slider.
  int kindIndex;
  std::uint32_t setId;
  std::uint32_t getId;
  // ODE's parameter constant that the set/get pair must reach.
  int odeParameter;
};

// The universal's unsuffixed LoStop and HiStop commands are checked against ODE's second-axis
// stops, dParamLoStop2 and dParamHiStop2.
const ParameterCase kParameters[] = {
    {3, JointHinge::kSetJointHingeCFM, JointHinge::kGetJointHingeCFM, dParamCFM},
    {3, JointHinge::kSetJointHingeLoStop, JointHinge::kGetJointHingeLoStop, dParamLoStop},
    {3, JointHinge::kSetJointHingeHiStop, JointHinge::kGetJointHingeHiStop, dParamHiStop},
    {3, JointHinge::kSetJointHingeStopCFM, JointHinge::kGetJointHingeStopCFM, dParamStopCFM},
    {3, JointHinge::kSetJointHingeStopERP, JointHinge::kGetJointHingeStopERP, dParamStopERP},
    {3, JointHinge::kSetJointHingeStopBounce, JointHinge::kGetJointHingeStopBounce, dParamBounce},
    {3, JointHinge::kSetJointHingeVelocity, JointHinge::kGetJointHingeVelocity, dParamVel},
    {3, JointHinge::kSetJointHingeMaxValocityForce, JointHinge::kGetJointHingeMaxValocityForce, dParamFMax},
    {3, JointHinge::kSetJointHingeFudgeFactor, JointHinge::kGetJointHingeFudgeFactor, dParamFudgeFactor},
    {4, JointSlider::kSetJointSliderCFM, JointSlider::kGetJointSliderCFM, dParamCFM},
    {4, JointSlider::kSetJointSliderLoStop, JointSlider::kGetJointSliderLoStop, dParamLoStop},
    {4, JointSlider::kSetJointSliderHiStop, JointSlider::kGetJointSliderHiStop, dParamHiStop},
    {4, JointSlider::kSetJointSliderStopCFM, JointSlider::kGetJointSliderStopCFM, dParamStopCFM},
    {4, JointSlider::kSetJointSliderStopERP, JointSlider::kGetJointSliderStopERP, dParamStopERP},
    {4, JointSlider::kSetJointSliderStopBounce, JointSlider::kGetJointSliderStopBounce, dParamBounce},
    {4, JointSlider::kSetJointSliderVelocity, JointSlider::kGetJointSliderVelocity, dParamVel},
    {4, JointSlider::kSetJointSliderMaxForce, JointSlider::kGetJointSliderMaxForce, dParamFMax},
    {4, JointSlider::kSetJointSliderFudgeFactor, JointSlider::kGetJointSliderFudgeFactor, dParamFudgeFactor},
    {1, JointHinge2::kSetJointHinge2CFM, JointHinge2::kGetJointHinge2CFM, dParamCFM},
    {1, JointHinge2::kSetJointHinge2LoStop, JointHinge2::kGetJointHinge2LoStop, dParamLoStop},
    {1, JointHinge2::kSetJointHinge2HiStop, JointHinge2::kGetJointHinge2HiStop, dParamHiStop},
    {1, JointHinge2::kSetJointHinge2StopCFM, JointHinge2::kGetJointHinge2StopCFM, dParamStopCFM},
    {1, JointHinge2::kSetJointHinge2StopERP, JointHinge2::kGetJointHinge2StopERP, dParamStopERP},
    {1, JointHinge2::kSetJointHinge2StopBounce, JointHinge2::kGetJointHinge2StopBounce, dParamBounce},
    {1, JointHinge2::kSetJointHinge2Velocity, JointHinge2::kGetJointHinge2Velocity, dParamVel},
    {1, JointHinge2::kSetJointHinge2MaxVelocityForce, JointHinge2::kGetJointHinge2MaxVelocityForce, dParamFMax},
    {1, JointHinge2::kSetJointHinge2FudgeFactor, JointHinge2::kGetJointHinge2FudgeFactor, dParamFudgeFactor},
    {1, JointHinge2::kSetJointHinge2CFM2, JointHinge2::kGetJointHinge2CFM2, dParamCFM2},
    {1, JointHinge2::kSetJointHinge2Velocity2, JointHinge2::kGetJointHinge2Velocity2, dParamVel2},
    {1, JointHinge2::kSetJointHinge2MaxVelocityForce2, JointHinge2::kGetJointHinge2MaxVelocityForce2, dParamFMax2},
    {1, JointHinge2::kSetJointHinge2SuspensionCFM, JointHinge2::kGetJointHinge2SuspensionCFM, dParamSuspensionCFM},
    {1, JointHinge2::kSetJointHinge2SuspensionERP, JointHinge2::kGetJointHinge2SuspensionERP, dParamSuspensionERP},
    {2, JointUniversal::kSetJointUniversalCFM1, JointUniversal::kGetJointUniversalCFM1, dParamCFM},
    {2, JointUniversal::kSetJointUniversalLoStop1, JointUniversal::kGetJointUniversalLoStop1, dParamLoStop},
    {2, JointUniversal::kSetJointUniversalHiStop1, JointUniversal::kGetJointUniversalHiStop1, dParamHiStop},
    {2, JointUniversal::kSetJointUniversalStopCFM1, JointUniversal::kGetJointUniversalStopCFM1, dParamStopCFM},
    {2, JointUniversal::kSetJointUniversalStopERP1, JointUniversal::kGetJointUniversalStopERP1, dParamStopERP},
    {2, JointUniversal::kSetJointUniversalStopBounce1, JointUniversal::kGetJointUniversalStopBounce1, dParamBounce},
    {2, JointUniversal::kSetJointUniversalVelocity1, JointUniversal::kGetJointUniversalVelocity1, dParamVel},
    {2, JointUniversal::kSetJointUniversalMaxForce1, JointUniversal::kGetJointUniversalMaxForce1, dParamFMax},
    {2, JointUniversal::kSetJointUniversalFudgeFactor1, JointUniversal::kGetJointUniversalFudgeFactor1,
     dParamFudgeFactor},
    {2, JointUniversal::kSetJointUniversalCFM2, JointUniversal::kGetJointUniversalCFM2, dParamCFM2},
    {2, JointUniversal::kSetJointUniversalLoStop, JointUniversal::kGetJointUniversalLoStop, dParamLoStop2},
    {2, JointUniversal::kSetJointUniversalHiStop, JointUniversal::kGetJointUniversalHiStop, dParamHiStop2},
    {2, JointUniversal::kSetJointUniversalStopCFM2, JointUniversal::kGetJointUniversalStopCFM2, dParamStopCFM2},
    {2, JointUniversal::kSetJointUniversalStopERP2, JointUniversal::kGetJointUniversalStopERP2, dParamStopERP2},
    {2, JointUniversal::kSetJointUniversalStopBounce2, JointUniversal::kGetJointUniversalStopBounce2, dParamBounce2},
    {2, JointUniversal::kSetJointUniversalVelocity2, JointUniversal::kGetJointUniversalVelocity2, dParamVel2},
    {2, JointUniversal::kSetJointUniversalMaxForce2, JointUniversal::kGetJointUniversalMaxForce2, dParamFMax2},
    {2, JointUniversal::kSetJointUniversalFudgeFactor2, JointUniversal::kGetJointUniversalFudgeFactor2,
     dParamFudgeFactor2},
};

// Reads a joint parameter with ODE's getter for the joint's type.
float ReadParameter(dJointID joint, int parameter) {
  switch (dJointGetType(joint)) {
    case dJointTypeHinge:
      return static_cast<float>(dJointGetHingeParam(joint, parameter));
    case dJointTypeSlider:
      return static_cast<float>(dJointGetSliderParam(joint, parameter));
    case dJointTypeHinge2:
      return static_cast<float>(dJointGetHinge2Param(joint, parameter));
    // Every row in kParameters is a hinge, slider, hinge-2 or universal, so the default branch
    // only ever sees universals.
    default:
      return static_cast<float>(dJointGetUniversalParam(joint, parameter));
  }
}

TEST_F(JointObjectsTest, EachParameterReachesTheLibrarysNamedParameter) {
  for (const ParameterCase& c : kParameters) {
    SCOPED_TRACE(c.setId);
    JointObject& joint = Build(kKinds[c.kindIndex], Second::kOwn);
    // Stops stay ordered: a low stop above the high stop is not kept.
    float value = c.odeParameter % dParamGroup == dParamLoStop ? -0.25f : 0.25f;
    joint.ExecuteCommand(c.setId, &value);
    float read = 0;
    // The first round trip runs before any ODE joint exists, so the getter must return the stored
    // value.
    joint.ExecuteCommand(c.getId, &read);
    EXPECT_FLOAT_EQ(read, value);
    StartPhysics(*joint.GetParent());
    ASSERT_TRUE(joint.HasJoint());
    // StartPhysics must carry the stored value into the new joint.
    EXPECT_FLOAT_EQ(ReadParameter(joint.GetJoint(), c.odeParameter), value);
    value *= 2;
    joint.ExecuteCommand(c.setId, &value);
    // The second set, on the live joint, must reach ODE directly, not wait for a restart.
    EXPECT_FLOAT_EQ(ReadParameter(joint.GetJoint(), c.odeParameter), value);
    joint.GetParent()->Delete(false);
  }
  EXPECT_EQ(world->GetPhysicsWorld()->jointCount, 0);
}

TEST_F(JointObjectsTest, StopERPChangesOnlyStopERP) {
  JointObject& joint = Build(kKinds[3], Second::kOwn);
  float erp = 0.7f;
  joint.ExecuteCommand(JointHinge::kSetJointHingeStopERP, &erp);
  float cfm = 0;
  joint.ExecuteCommand(JointHinge::kGetJointHingeStopCFM, &cfm);
  // 0.00001 is the stop CFM the test expects to find untouched: setting stop ERP must not write
  // into it.
  EXPECT_FLOAT_EQ(cfm, 0.00001f);
}

TEST_F(JointObjectsTest, AnInactiveJointIgnoresStartPhysicsAndPassesNothingOn) {
  JointObject& joint = Build(kKinds[3], Second::kFirstChild);
  // Physics is created on both the joint and its parent by command, without the StartPhysics
  // helper, so only the start step differs between the two checks.
  joint.ExecuteCommand(kCommandCreatePhysics, nullptr);
  joint.GetParent()->ExecuteCommand(kCommandCreatePhysics, nullptr);
  joint.SetActive(false);
  // While inactive, the start command must leave the joint absent.
  joint.ExecuteCommand(kCommandStartPhysics, nullptr);
  EXPECT_FALSE(joint.HasJoint());
  joint.SetActive(true);
  // The same command creates the joint once the object is active again.
  joint.ExecuteCommand(kCommandStartPhysics, nullptr);
  EXPECT_TRUE(joint.HasJoint());
}

TEST_F(JointObjectsTest, InsertOnActionMakesTheJointFromActionStartToActionStop) {
  struct Case {
    int kindIndex;
    std::uint32_t insertId;
  };
  // The hinge-2 is left out here; it is checked separately below.
  const Case cases[] = {{0, JointBall::kSetJointBallInsertOnAction},
                        {2, JointUniversal::kSetJointUniversalInsertOnAction},
                        {3, JointHinge::kSetJointHingeInsertOnAction},
                        {4, JointSlider::kSetJointSliderInsertOnAction}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insertId);
    JointObject& joint = Build(kKinds[c.kindIndex], Second::kOwn);
    // A nonzero 32-bit value turns insert-on-action on.
    std::int32_t on = 1;
    joint.ExecuteCommand(c.insertId, &on);
    StartPhysics(*joint.GetParent());
    // With the option on, starting physics alone must not create the joint.
    EXPECT_FALSE(joint.HasJoint());
    joint.ExecuteCommand(kCommandActionStartStep, nullptr);
    EXPECT_TRUE(joint.HasJoint());
    joint.ExecuteCommand(kCommandActionStopStep, nullptr);
    EXPECT_FALSE(joint.HasJoint());
    joint.GetParent()->Delete(false);
  }
  // A hinge-2 keeps its joint through both.
  JointObject& wheel = Build(kKinds[1], Second::kOwn);
  StartPhysics(*wheel.GetParent());
  // A hinge-2 must keep its joint through an action stop step.
  wheel.ExecuteCommand(kCommandActionStopStep, nullptr);
  EXPECT_TRUE(wheel.HasJoint());
}

TEST_F(JointObjectsTest, TheUniversalBreakReleasesItsJoint) {
  JointObject& joint = Build(kKinds[2], Second::kOwn);
  StartPhysics(*joint.GetParent());
  ASSERT_TRUE(joint.HasJoint());
  // The break command must release the ODE joint immediately.
  joint.ExecuteCommand(JointUniversal::kJointUniversalBreak, nullptr);
  EXPECT_FALSE(joint.HasJoint());
}

// A crate hung off-centre swings under gravity and stays between the stops.
TEST_F(JointObjectsTest, AHingeUnderGravityKeepsWithinItsStops) {
  // Frame has no body, so the hinge joins the crate to the world. The hinge is not turned, so axis
  // value 3 is world Z.
  Object& frame = Placed(*cell, kClassObject, "Frame", {0, 5, 0});
  auto& hinge = static_cast<JointObject&>(Placed(frame, kClassJointHinge, "Hinge", {0, 5, 0}));
  std::uint32_t z = 3;
  hinge.ExecuteCommand(JointHinge::kSetJointHingeAxis, &z);
  float lo = -0.5f, hi = 0.5f;
  hinge.ExecuteCommand(JointHinge::kSetJointHingeLoStop, &lo);
  hinge.ExecuteCommand(JointHinge::kSetJointHingeHiStop, &hi);
  // The crate sits 1.5 to the side of the hinge in X, so gravity twists it about Z.
  Body(hinge, "Crate", {1.5f, 5, 0});
  StartPhysics(frame);
  ASSERT_TRUE(hinge.HasJoint());
  dBodyID crate = hinge.GetJoint() != nullptr ? dJointGetBody(hinge.GetJoint(), 1) : nullptr;
  // Enabled explicitly so the crate moves from the first frame.
  dBodyEnable(crate);
  float widest = 0;
  // Over 120 frames each angle must stay within [-0.6, 0.6], the stops widened by 0.1. A widest
  // angle above 0.4 shows the crate really swung toward a stop rather than staying still.
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    const float angle = static_cast<float>(dJointGetHingeAngle(hinge.GetJoint()));
    widest = std::max(widest, std::abs(angle));
    EXPECT_GT(angle, lo - 0.1f);
    EXPECT_LT(angle, hi + 0.1f);
  }
  EXPECT_GT(widest, 0.4f);
}

TEST_F(JointObjectsTest, InitializeNewObjectGivesTheJointItsOwnTransform) {
  for (const KindCase& kind : kKinds) {
    // Created without physics; only the flags set by InitializeNewObject are checked.
    Object& joint = *CreateObject(kind.classId, nullptr, *cell, "Joint");
    joint.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    EXPECT_FALSE(joint.HasFlag(kFlagInheritOrientation));
    // Of the five kinds, only the ball ends up with a world-space orientation.
    EXPECT_EQ(joint.HasFlag(kFlagWSOrientation), kind.classId == kClassJointBall);
  }
}

TEST_F(JointObjectsTest, SaveLoadSaveGivesIdenticalBytes) {
  struct Case {
    int classId;
    std::uint32_t setId;
    std::uint32_t getId;
    std::uint32_t axisId;  // 0: none
  };
  // One value each, set to something other than its default.
  const Case cases[] = {
      {kClassJointBall, JointBall::kSetJointBallMaxValocityForce, JointBall::kGetJointBallMaxValocityForce,
       JointBall::kSetJointBallAxis},
      {kClassJointHinge2, JointHinge2::kSetJointHinge2SuspensionERP, JointHinge2::kGetJointHinge2SuspensionERP, 0},
      {kClassJointUniversal, JointUniversal::kSetJointUniversalFudgeFactor2,
       JointUniversal::kGetJointUniversalFudgeFactor2, JointUniversal::kSetJointUniversalAxis},
      {kClassJointHinge, JointHinge::kSetJointHingeMaxValocityForce, JointHinge::kGetJointHingeMaxValocityForce,
       JointHinge::kSetJointHingeAxis},
      {kClassJointSlider, JointSlider::kSetJointSliderFudgeFactor, JointSlider::kGetJointSliderFudgeFactor,
       JointSlider::kSetJointSliderAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classId);
    Object& source = *CreateObject(c.classId, nullptr, *cell, "Source");
    // A Vector3 gives the command room for three floats. The checks below use only x, 0.5, which
    // differs from every chosen property's default.
    Vector3 value{0.5f, 1.5f, 2.5f};
    source.ExecuteCommand(c.setId, &value);
    // Axis 2 is set too, for kinds that have an axis command, so the axis choice is also written
    // and compared.
    std::uint32_t axis = 2;
    if (c.axisId != 0) source.ExecuteCommand(c.axisId, &axis);
    const std::vector<std::uint8_t> first = SaveRecord(source);
    // Loads the bytes into a new object of the same class.
    const std::unique_ptr<Object> copy = LoadRecord<Object>(c.classId, first);
    ASSERT_NE(copy, nullptr);
    Vector3 read{};
    copy->ExecuteCommand(c.getId, &read);
    EXPECT_FLOAT_EQ(read.x, 0.5f);
    // A second save must match the first byte for byte, so loading loses and adds nothing.
    EXPECT_EQ(SaveRecord(*copy), first);
  }
}

}  // namespace
}  // namespace tge::test
