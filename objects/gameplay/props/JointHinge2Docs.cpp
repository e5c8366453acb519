// The reference text of JointHinge2's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointHinge2.h"

namespace tge {
namespace {

// Each Set id has its own text naming the axis it acts on, except the fudge factor, which takes
// the shared kFudge; every Get id shares kGet. The defaults written into the text (0.4 for
// StopERP, 2 and 0.2 for the suspension) repeat the constructor's defaults block, so a change
// there must be copied here. Rows are matched by id, so the CFM-before-ERP suspension order here
// need not match the command table.
constexpr CommandDoc kJointHinge2Docs[] = {
    {JointHinge2::kSetJointHinge2CFM, "Steering axis: how soft the joint is."},
    {JointHinge2::kGetJointHinge2CFM, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2LoStop, "Steering axis: the lowest steering angle (radians)."},
    {JointHinge2::kGetJointHinge2LoStop, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2HiStop, "Steering axis: the highest steering angle (radians)."},
    {JointHinge2::kGetJointHinge2HiStop, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2StopCFM, "Steering axis: how soft the stops are."},
    {JointHinge2::kGetJointHinge2StopCFM, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2StopERP, "Steering axis: how hard the stops push back (0 to 1; default 0.4)."},
    {JointHinge2::kGetJointHinge2StopERP, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2StopBounce, "Steering axis: how much it bounces off its stops."},
    {JointHinge2::kGetJointHinge2StopBounce, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2Velocity, "Steering axis: the speed the steering motor turns at."},
    {JointHinge2::kGetJointHinge2Velocity, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2MaxVelocityForce, "Steering axis: the most force of the steering motor; 0 switches it off."},
    {JointHinge2::kGetJointHinge2MaxVelocityForce, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2FudgeFactor, joint_doc::kFudge},
    {JointHinge2::kGetJointHinge2FudgeFactor, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2CFM2, "Wheel axis: how soft the joint is."},
    {JointHinge2::kGetJointHinge2CFM2, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2Velocity2, "Wheel axis: the speed the drive motor turns the wheel at."},
    {JointHinge2::kGetJointHinge2Velocity2, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2MaxVelocityForce2, "Wheel axis: the most force of the drive motor; 0 switches it off."},
    {JointHinge2::kGetJointHinge2MaxVelocityForce2, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2SuspensionCFM, "How soft the suspension is (default 2)."},
    {JointHinge2::kGetJointHinge2SuspensionCFM, joint_doc::kGet},
    {JointHinge2::kSetJointHinge2SuspensionERP, "How hard the suspension pushes back (0 to 1; default 0.2)."},
    {JointHinge2::kGetJointHinge2SuspensionERP, joint_doc::kGet},
};

// The initialize text leaves out world space because JointHinge2::ExecuteCommand adds no
// orientation step, unlike JointBall's. Both bodies must exist, since BuildJoint makes no joint
// without two.
constexpr TypeDoc kJointHinge2Type = {
    .classId = kClassJointHinge2,
    .baseClassId = kClassObject,
    .about = "A wheel's suspension joint between two bodies (the chassis, its parent, and the wheel, its child): "
             "the wheel steers about the joint's y axis, rolls about its x axis and springs along the steering "
             "axis. Vehicles make and drive their own; the joint is made when physics starts.",
    .initialize = "Gives it its own transform.",
    .events = "None.",
    .commands = kJointHinge2Docs,
};

}  // namespace

// As with JointBall, the static TypeDoc is handed to the registry that BuildCommandRegistry
// returns.
void DescribeJointHinge2() { BuildCommandRegistry().Describe(kJointHinge2Type); }

}  // namespace tge
