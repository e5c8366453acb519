// The reference text of JointSlider's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointSlider.h"

namespace tge {
namespace {

// Pairs setter ids with descriptions and ranges. Stops, motor speed and force are in linear units,
// where the hinge's are angular. The force command is documented as doing nothing.
constexpr CommandDoc kJointSliderDocs[] = {
    {JointSlider::kSetJointSliderAxis, "Which axis the joint slides along (values as JointHingeAxis); set before the joint is made.", joint_doc::kAxisRange},
    {JointSlider::kSetJointSliderCFM, joint_doc::kCfm, joint_doc::kCfmRange},
    {JointSlider::kSetJointSliderLoStop, joint_doc::kLoStop, "metres; default 0"},
    {JointSlider::kSetJointSliderHiStop, joint_doc::kHiStop, "metres; default 0"},
    {JointSlider::kSetJointSliderStopCFM, joint_doc::kStopCfm, "number; default 0.00001"},
    {JointSlider::kSetJointSliderStopERP, joint_doc::kStopErp, "0 to 1; default 0"},
    {JointSlider::kSetJointSliderStopBounce, joint_doc::kStopBounce, "0 to 1; default 0"},
    {JointSlider::kSetJointSliderVelocity, joint_doc::kVelocity, "metres per second; default 0"},
    {JointSlider::kSetJointSliderMaxForce, joint_doc::kMaxForce, "newtons; default 0"},
    {JointSlider::kSetJointSliderFudgeFactor, joint_doc::kFudge, "factor; default 1"},
    {JointSlider::kAddJointSliderForce, "Does nothing (kept for the editor): push the body the joint holds with its own AddForce."},
    {JointSlider::kSetJointSliderInsertOnAction, joint_doc::kInsertOnAction, joint_doc::kInsertRange},
};

// Unlike the hinge's description, this one has no values list; its axis entry points to the
// hinge's values instead.
constexpr TypeDoc kJointSliderType = {
    .classId = kClassJointSlider,
    .baseClassId = kClassObject,
    .about = "A slider between two rigid bodies (its parent's and its own or its first child's): the second moves "
             "along one axis only, within stops, and can be driven by a motor.",
    .initialize = "Gives it its own transform.",
    .events = "None.",
    .commands = kJointSliderDocs,
};

}  // namespace

// Passes the constant description to the registry that BuildCommandRegistry returns.
void DescribeJointSlider() { BuildCommandRegistry().Describe(kJointSliderType); }

}  // namespace tge
