// The reference text of JointUniversal's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointUniversal.h"

namespace tge {
namespace {

// Setter ids with descriptions. Each axis has its own nine entries, and the second axis's stop
// entries note their script names. The axis range of 0 to 2 matches the sources that BuildJoint
// uses to pick axes.
constexpr CommandDoc kJointUniversalDocs[] = {
    {JointUniversal::kSetJointUniversalAxis, "The pair of the joint's own axes it turns about (values below).", "0 to 2; default 0"},
    {JointUniversal::kSetJointUniversalCFM1, "First axis: how soft the joint is.", joint_doc::kCfmRange},
    {JointUniversal::kSetJointUniversalLoStop1, "First axis: the lowest angle.", "radians; default 0"},
    {JointUniversal::kSetJointUniversalHiStop1, "First axis: the highest angle.", "radians; default 0"},
    {JointUniversal::kSetJointUniversalStopCFM1, "First axis: how soft the stops are.", "number; default 0.00001"},
    {JointUniversal::kSetJointUniversalStopERP1, "First axis: how hard the stops push back.", "0 to 1; default 0.2"},
    {JointUniversal::kSetJointUniversalStopBounce1, "First axis: how much it bounces off its stops.", "0 to 1; default 0"},
    {JointUniversal::kSetJointUniversalVelocity1, "First axis: the motor's speed.", "radians per second; default 0"},
    {JointUniversal::kSetJointUniversalMaxForce1, "First axis: the motor's most force; 0 switches it off.", "newton metres; default 0"},
    {JointUniversal::kSetJointUniversalFudgeFactor1, joint_doc::kFudge, "factor; default 1"},
    {JointUniversal::kSetJointUniversalCFM2, "Second axis: how soft the joint is.", joint_doc::kCfmRange},
    {JointUniversal::kSetJointUniversalLoStop, "Second axis: the lowest angle (named without the 2).", "radians; default 0"},
    {JointUniversal::kSetJointUniversalHiStop, "Second axis: the highest angle (named without the 2).", "radians; default 0"},
    {JointUniversal::kSetJointUniversalStopCFM2, "Second axis: how soft the stops are.", "number; default 0.00001"},
    {JointUniversal::kSetJointUniversalStopERP2, "Second axis: how hard the stops push back.", "0 to 1; default 0.2"},
    {JointUniversal::kSetJointUniversalStopBounce2, "Second axis: how much it bounces off its stops.", "0 to 1; default 0"},
    {JointUniversal::kSetJointUniversalVelocity2, "Second axis: the motor's speed.", "radians per second; default 0"},
    {JointUniversal::kSetJointUniversalMaxForce2, "Second axis: the motor's most force; 0 switches it off.", "newton metres; default 0"},
    {JointUniversal::kSetJointUniversalFudgeFactor2, joint_doc::kFudge, "factor; default 1"},
    {JointUniversal::kSetJointUniversalInsertOnAction, joint_doc::kInsertOnAction, joint_doc::kInsertRange},
    {JointUniversal::kJointUniversalBreak, "Removes the joint now, letting the bodies go."},
};

// Each value lists its axis pair as first axis then second, matching the rows BuildJoint picks
// from.
constexpr ValueDoc kJointUniversalValues[] = {
    {JointUniversal::kSetJointUniversalAxis, "0", "x and z"},
    {JointUniversal::kSetJointUniversalAxis, "1", "x and y"},
    {JointUniversal::kSetJointUniversalAxis, "2", "z and y"},
};

// Binds the docs and axis values to the universal joint's class id, with the plain object class as
// base.
constexpr TypeDoc kJointUniversalType = {
    .classId = kClassJointUniversal,
    .baseClassId = kClassObject,
    .about = "A universal joint between two rigid bodies (its parent's and its own or its first child's): the "
             "second turns about two axes at right angles, each with its stops and motor.",
    .initialize = "Gives it its own transform.",
    .events = "None.",
    .commands = kJointUniversalDocs,
    .values = kJointUniversalValues,
};

}  // namespace

// Passes the constant description to the registry that BuildCommandRegistry returns.
void DescribeJointUniversal() { BuildCommandRegistry().Describe(kJointUniversalType); }

}  // namespace tge
