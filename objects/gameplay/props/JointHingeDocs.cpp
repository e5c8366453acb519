// The reference text of JointHinge's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointHinge.h"

namespace tge {
namespace {

// Each entry ties a setter id to its description and its range text. Wording shared with the other
// joint types comes from joint_doc, and the ranges that differ are written out here. Only setter
// ids are listed; no getter appears.
constexpr CommandDoc kJointHingeDocs[] = {
    {JointHinge::kSetJointHingeAxis, joint_doc::kAxis, joint_doc::kAxisRange},
    {JointHinge::kSetJointHingeCFM, joint_doc::kCfm, joint_doc::kCfmRange},
    {JointHinge::kSetJointHingeLoStop, joint_doc::kLoStop, joint_doc::kStopRange},
    {JointHinge::kSetJointHingeHiStop, joint_doc::kHiStop, joint_doc::kStopRange},
    {JointHinge::kSetJointHingeStopCFM, joint_doc::kStopCfm, "number; default 0.00001"},
    {JointHinge::kSetJointHingeStopERP, joint_doc::kStopErp, "0 to 1; default 0.2"},
    {JointHinge::kSetJointHingeStopBounce, joint_doc::kStopBounce, "0 to 1; default 0"},
    {JointHinge::kSetJointHingeVelocity, joint_doc::kVelocity, "radians per second; default 0"},
    {JointHinge::kSetJointHingeMaxValocityForce, joint_doc::kMaxForce, "newton metres; default 0"},
    {JointHinge::kSetJointHingeFudgeFactor, joint_doc::kFudge, "factor; default 1"},
    {JointHinge::kSetJointHingeInsertOnAction, joint_doc::kInsertOnAction, joint_doc::kInsertRange},
};

// These are the four axis-source values, matching the cases of JointObject::SourceAxis. Value 0,
// and in that code any value past 3, gives the fixed world up axis; values 1 to 3 follow the
// object's own world axes as it turns.
constexpr ValueDoc kJointHingeValues[] = {
    {JointHinge::kSetJointHingeAxis, "0", "the world's y axis, however the joint is turned"},
    {JointHinge::kSetJointHingeAxis, "1", "the joint's own x axis"},
    {JointHinge::kSetJointHingeAxis, "2", "the joint's own y axis"},
    {JointHinge::kSetJointHingeAxis, "3", "the joint's own z axis"},
};

// Binds the command docs and the axis values to the hinge's class id, naming the plain object
// class as base. The initialize and events text describe the type as a whole rather than any
// single command.
constexpr TypeDoc kJointHingeType = {
    .classId = kClassJointHinge,
    .baseClassId = kClassObject,
    .about = "A hinge between two rigid bodies: its parent's body and its own (or its first child's with a body); "
             "without a parent body the second swings from the world. It turns about one axis through the joint's "
             "position, within stops, and can be driven by a motor. The joint is made when physics starts (or "
             "with JointHingeInsertOnAction when it starts).",
    .initialize = "Gives it its own transform.",
    .events = "None.",
    .commands = kJointHingeDocs,
    .values = kJointHingeValues,
};

}  // namespace

// Passes the constant description to the registry that BuildCommandRegistry returns.
void DescribeJointHinge() { BuildCommandRegistry().Describe(kJointHingeType); }

}  // namespace tge
