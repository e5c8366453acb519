// The reference text of JointBall's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointBall.h"

namespace tge {
namespace {

// Every Set id takes the text saying the value goes unused, and every Get id takes the text
// pointing back to its Set. The axis and insert-on-action ids have no rows here.
constexpr CommandDoc kJointBallDocs[] = {
    {JointBall::kSetJointBallCFM, joint_doc::kBallUnused},
    {JointBall::kGetJointBallCFM, joint_doc::kBallGet},
    {JointBall::kSetJointBallLoStop, joint_doc::kBallUnused},
    {JointBall::kGetJointBallLoStop, joint_doc::kBallGet},
    {JointBall::kSetJointBallHiStop, joint_doc::kBallUnused},
    {JointBall::kGetJointBallHiStop, joint_doc::kBallGet},
    {JointBall::kSetJointBallStopCFM, joint_doc::kBallUnused},
    {JointBall::kGetJointBallStopCFM, joint_doc::kBallGet},
    {JointBall::kSetJointBallStopERP, joint_doc::kBallUnused},
    {JointBall::kGetJointBallStopERP, joint_doc::kBallGet},
    {JointBall::kSetJointBallStopBounce, joint_doc::kBallUnused},
    {JointBall::kGetJointBallStopBounce, joint_doc::kBallGet},
    {JointBall::kSetJointBallVelocity, joint_doc::kBallUnused},
    {JointBall::kGetJointBallVelocity, joint_doc::kBallGet},
    {JointBall::kSetJointBallMaxValocityForce, joint_doc::kBallUnused},
    {JointBall::kGetJointBallMaxValocityForce, joint_doc::kBallGet},
    {JointBall::kSetJointBallFudgeFactor, joint_doc::kBallUnused},
    {JointBall::kGetJointBallFudgeFactor, joint_doc::kBallGet},
};

// The initialize text matches the SetWSOrientation(true) step that JointBall::ExecuteCommand runs
// after the base's initialization. The base class named here is kClassObject.
constexpr TypeDoc kJointBallType = {
    .classId = kClassJointBall,
    .baseClassId = kClassObject,
    .about = "A ball joint between two rigid bodies (its parent's and its own or its first child's): they stay "
             "together at the joint's position and turn freely (a chain, a rag doll's shoulder).",
    .initialize = "Gives it its own transform in world space.",
    .events = "None.",
    .commands = kJointBallDocs,
};

}  // namespace

// kJointBallType has static storage, so whatever the registry keeps from it stays valid for the
// program's life.
void DescribeJointBall() { BuildCommandRegistry().Describe(kJointBallType); }

}  // namespace tge
