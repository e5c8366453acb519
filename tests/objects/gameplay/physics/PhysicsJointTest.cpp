/*
 * Tests the joint wrapper by making joints on bodies from the shared scene and reading results
 * back through the library's own getters. A table-driven test pairs every per-axis parameter
 * setter with the library parameter it must reach. Further tests cover hinge stops, motor angle
 * rates, when a joint counts as active, body lookup by index, and refusal of calls the library
 * would abort on: wrong joint kind, zero or parallel axes, a hinge-2 without its second body, and
 * joining a body to itself.
 */
#include "objects/gameplay/physics/PhysicsJoint.h"

#include <ode/ode.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/core/math/MathTestUtil.h"
#include "tests/objects/gameplay/physics/PhysicsTestScene.h"

namespace tge::test {
namespace {

class PhysicsJointTest : public PhysicsScene {
 protected:
  // Joints are destroyed before the base teardown destroys the world they were created in.
  void TearDown() override {
    for (dJointID joint : joints) DestroyJoint(joint);
    PhysicsScene::TearDown();
  }

  // Creates a joint in the scene's world, records it for teardown and attaches it; a null second
  // body ties the first to the static world.
  dJointID Make(dJointID (*create)(PhysicsWorld*), dBodyID first, dBodyID second) {
    dJointID joint = create(physics);
    joints.push_back(joint);
    AttachJoint(joint, first, second);
    return joint;
  }

  std::vector<dJointID> joints;
};

using ParameterSetter = void (*)(dJointID, float);

// The parameters every limited axis has, in the order of the setters below.
struct AxisParameter {
  int parameter;
  const char* name;
};
// This order must match each case's setters array, since the test pairs a parameter and a setter
// by index.
constexpr AxisParameter kAxisParameters[] = {
    {dParamCFM, "CFM"},         {dParamLoStop, "LoStop"},   {dParamHiStop, "HiStop"},
    {dParamStopCFM, "StopCFM"}, {dParamStopERP, "StopERP"}, {dParamBounce, "Bounce"},
    {dParamVel, "Vel"},         {dParamFMax, "FMax"},       {dParamFudgeFactor, "FudgeFactor"},
};
constexpr std::size_t kAxisParameterCount = std::size(kAxisParameters);

struct AxisCase {
  const char* name;
  dJointID (*create)(PhysicsWorld*);
  dReal (*get)(dJointID, int);
  int group;  // added to each parameter: dParamGroup1 or dParamGroup2
  ParameterSetter setters[kAxisParameterCount];
};

// Read back by the library's own names: a wrapper that passed the old
// numbering would land on another parameter.
const AxisCase kAxisCases[] = {
    {"Slider", CreateSliderJoint, dJointGetSliderParam, dParamGroup1,
     {SetSliderCFM, SetSliderLoStop, SetSliderHiStop, SetSliderStopCFM, SetSliderStopERP, SetSliderBounce,
      SetSliderVel, SetSliderFMax, SetSliderFudgeFactor}},
    {"Hinge", CreateHingeJoint, dJointGetHingeParam, dParamGroup1,
     {SetHingeCFM, SetHingeLoStop, SetHingeHiStop, SetHingeStopCFM, SetHingeStopERP, SetHingeBounce, SetHingeVel,
      SetHingeFMax, SetHingeFudgeFactor}},
    {"Hinge2", CreateHinge2Joint, dJointGetHinge2Param, dParamGroup1,
     {SetHinge2CFM, SetHinge2LoStop, SetHinge2HiStop, SetHinge2StopCFM, SetHinge2StopERP, SetHinge2Bounce,
      SetHinge2Vel, SetHinge2FMax, SetHinge2FudgeFactor}},
    {"Universal", CreateUniversalJoint, dJointGetUniversalParam, dParamGroup1,
     {SetUniversalCFM, SetUniversalLoStop, SetUniversalHiStop, SetUniversalStopCFM, SetUniversalStopERP,
      SetUniversalBounce, SetUniversalVel, SetUniversalFMax, SetUniversalFudgeFactor}},
    {"Universal axis 2", CreateUniversalJoint, dJointGetUniversalParam, dParamGroup2,
     {SetUniversalCFM2, SetUniversalLoStop2, SetUniversalHiStop2, SetUniversalStopCFM2, SetUniversalStopERP2,
      SetUniversalBounce2, SetUniversalVel2, SetUniversalFMax2, SetUniversalFudgeFactor2}},
};

// The hinge-2 joint's own: the wheel axis's motor and the suspension.
struct Hinge2Case {
  const char* name;
  ParameterSetter set;
  int parameter;
};
const Hinge2Case kHinge2Cases[] = {
    {"CFM2", SetHinge2CFM2, dParamCFM2},
    {"Vel2", SetHinge2Vel2, dParamVel2},
    {"FMax2", SetHinge2FMax2, dParamFMax2},
    {"SuspensionERP", SetHinge2SuspensionERP, dParamSuspensionERP},
    {"SuspensionCFM", SetHinge2SuspensionCFM, dParamSuspensionCFM},
};

TEST_F(PhysicsJointTest, EveryParameterSetterReachesTheLibraryParameterOfItsName) {
  dBodyID first = AddBox({0, 0, 0});
  dBodyID second = AddBox({2, 0, 0});
  // Every check uses a new value, stepping 0.0185 from 0.01; over 45 axis checks and 5 hinge-2
  // checks the last is 0.01 + 49 x 0.0185 = 0.9165, still below 1. Distinct values also show when
  // a setter lands on a neighbouring parameter.
  float value = 0.01f;  // fudge factors only take values from 0 to 1
  const auto expect = [&](dJointID (*create)(PhysicsWorld*), ParameterSetter set, dReal (*get)(dJointID, int),
                          int parameter, const std::string& name) {
    dJointID joint = Make(create, first, second);
    set(joint, value);
    EXPECT_FLOAT_EQ(static_cast<float>(get(joint, parameter)), value) << name;
    value += 0.0185f;
  };
  for (const AxisCase& c : kAxisCases) {
    for (std::size_t i = 0; i < kAxisParameterCount; ++i) {
      const AxisParameter& p = kAxisParameters[i];
      // Group offset plus base parameter: for the universal joint's second axis, dParamGroup2 +
      // dParamLoStop addresses LoStop2.
      expect(c.create, c.setters[i], c.get, c.group + p.parameter, std::string(c.name) + " " + p.name);
    }
  }
  for (const Hinge2Case& c : kHinge2Cases) {
    expect(CreateHinge2Joint, c.set, dJointGetHinge2Param, c.parameter, std::string("Hinge2") + c.name);
  }
}

TEST_F(PhysicsJointTest, HingeStaysWithinItsStops) {
  // A 1.8-long arm centred at x=1 spans x=0.1 to 1.9, hinged at the origin about z, so gravity
  // swings it to negative angles.
  dBodyID arm = AddBox({1, 0, 0}, {1.8f, 0.2f, 0.2f});
  dJointID hinge = Make(CreateHingeJoint, arm, nullptr);
  SetHingeAnchor(hinge, {0, 0, 0});
  SetHingeAxis(hinge, {0, 0, 1});
  SetHingeLoStop(hinge, -0.5f);
  SetHingeHiStop(hinge, 0.5f);
  float lowest = 0;
  for (int i = 0; i < 180; ++i) {
    StepPhysicsWorld(physics, kStep);
    const float angle = static_cast<float>(dJointGetHingeAngle(hinge));
    // The stop may be overshot by at most 0.05 on any step, and reaching below -0.45 shows the arm
    // actually pressed against it.
    ASSERT_GE(angle, -0.55f) << "step " << i;
    lowest = std::min(lowest, angle);
  }
  EXPECT_LT(lowest, -0.45f);
}

TEST_F(PhysicsJointTest, MotorRatesAreReadBack) {
  dBodyID wheel = AddBox({0, 0, 0});
  SetBodyGravityMode(wheel, 0);
  dJointID hinge = Make(CreateHingeJoint, wheel, nullptr);
  SetHingeAxis(hinge, {0, 1, 0});
  // With gravity off, only the motors act on the two bodies; ten steps let each reach its target
  // rate within 0.01, and the universal's unmotored axis 1 stays near 0.
  SetHingeVel(hinge, 2);
  SetHingeFMax(hinge, 100);
  dBodyID cross = AddBox({5, 0, 0});
  SetBodyGravityMode(cross, 0);
  dJointID universal = Make(CreateUniversalJoint, cross, nullptr);
  SetUniversalAnchor(universal, {5, 0, 0});
  SetUniversalAxis1(universal, {1, 0, 0});
  SetUniversalAxis2(universal, {0, 1, 0});
  SetUniversalVel2(universal, -1);
  SetUniversalFMax2(universal, 100);
  for (int i = 0; i < 10; ++i) StepPhysicsWorld(physics, kStep);
  EXPECT_NEAR(GetHingeAngleRate(hinge), 2, 0.01f);
  EXPECT_NEAR(GetUniversalAngleRate2(universal), -1, 0.01f);
  EXPECT_NEAR(GetUniversalAngleRate1(universal), 0, 0.01f);
  // A hinge-2 getter called on a hinge joint returns 0 instead of reading a joint of another kind.
  EXPECT_EQ(GetHinge2Angle1(hinge), 0);
}

TEST_F(PhysicsJointTest, ActiveWhileTheSecondBodyOrElseTheFirstIsAwake) {
  dBodyID first = AddBox({0, 0, 0});
  dBodyID second = AddBox({2, 0, 0});
  struct Case {
    bool firstAwake, secondAwake, hasSecond;
    int active;
  };
  // With both bodies attached, either one awake makes the joint active; with no second body, the
  // first alone decides.
  const Case cases[] = {
      {false, true, true, 1}, {false, false, true, 0}, {true, false, true, 1},
      {false, false, false, 0}, {true, false, false, 1},
  };
  for (const Case& c : cases) {
    dJointID ball = Make(CreateBallJoint, first, c.hasSecond ? second : nullptr);
    EnableBody(first, c.firstAwake);
    EnableBody(second, c.secondAwake);
    EXPECT_EQ(IsJointActive(ball), c.active)
        << c.firstAwake << c.secondAwake << c.hasSecond;
  }
  EXPECT_EQ(IsJointActive(Make(CreateBallJoint, nullptr, nullptr)), 0);
}

// The library aborts on an index other than 0 and 1, and on no joint.
TEST_F(PhysicsJointTest, AJointGivesItsBodiesByIndexAndNothingElse) {
  dBodyID first = AddBox({0, 0, 0});
  dJointID toWorld = Make(CreateBallJoint, first, nullptr);
  EXPECT_EQ(GetJointBody(toWorld, 0), first);
  EXPECT_EQ(GetJointBody(toWorld, 1), nullptr);
  // Indices other than 0 and 1, and a null joint, return null instead of reaching the library.
  for (int index : {-1, 2}) EXPECT_EQ(GetJointBody(toWorld, index), nullptr) << index;
  EXPECT_EQ(GetJointBody(nullptr, 0), nullptr);
}

// Each of these aborts inside the library.
TEST_F(PhysicsJointTest, Hinge2NeedsBothBodiesAndTwoCrossingAxes) {
  dBodyID chassis = AddBox({0, 0, 0});
  dBodyID wheel = AddBox({2, 0, 0});
  dJointID lone = Make(CreateHinge2Joint, chassis, nullptr);
  // A hinge-2 with a single body stays unattached, and setting its anchor and axes records an
  // error.
  EXPECT_EQ(dJointGetBody(lone, 0), nullptr);
  SetHinge2Anchor(lone, {2, 0, 0});
  SetHinge2Axes(lone, {0, 1, 0}, {0, 0, 1});
  EXPECT_STRNE(GetLastPhysicsError(), "");

  dJointID joint = Make(CreateHinge2Joint, chassis, wheel);
  SetHinge2Anchor(joint, {2, 0, 0});
  SetHinge2Axes(joint, {0, 1, 0}, {0, 0, 1});
  // Parallel axes (both along y) and a zero axis are refused, so the first pair, axis 1 along y
  // and axis 2 along z, is still in place.
  SetHinge2Axes(joint, {0, 1, 0}, {0, 2, 0});
  SetHinge2Axes(joint, {0, 0, 0}, {1, 0, 0});
  dVector3 axis;
  dJointGetHinge2Axis1(joint, axis);
  EXPECT_DOUBLE_EQ(axis[1], 1);
  dJointGetHinge2Axis2(joint, axis);
  EXPECT_DOUBLE_EQ(axis[2], 1);
  StepPhysicsWorld(physics, kStep);
}

TEST_F(PhysicsJointTest, WrongKindZeroAxisAndSelfJoinAreRefused) {
  dBodyID body = AddBox({0, 0, 0});
  dJointID slider = Make(CreateSliderJoint, body, nullptr);
  SetSliderAxis(slider, {1, 0, 0});
  SetSliderAxis(slider, {0, 0, 0});
  // Hinge setters on a slider are ignored: its FMax stays 0, and a hinge angle rate reads 0.
  SetHingeFMax(slider, 5);
  SetHingeAxis(slider, {0, 1, 0});
  EXPECT_EQ(GetHingeAngleRate(slider), 0);
  dVector3 axis;
  dJointGetSliderAxis(slider, axis);
  // The zero axis was refused, so the slider still points along x.
  EXPECT_DOUBLE_EQ(axis[0], 1);
  EXPECT_DOUBLE_EQ(dJointGetSliderParam(slider, dParamFMax), 0);

  dJointID ball = Make(CreateBallJoint, nullptr, nullptr);
  // Joining a body to itself is refused and leaves the ball unattached; creating a joint without a
  // world returns null.
  AttachJoint(ball, body, body);
  EXPECT_EQ(dJointGetBody(ball, 0), nullptr);
  EXPECT_EQ(CreateBallJoint(nullptr), nullptr);
}

}  // namespace
}  // namespace tge::test
