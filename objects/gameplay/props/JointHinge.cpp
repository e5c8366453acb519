// JointHinge's command table and joint.
#include "objects/gameplay/props/JointHinge.h"

#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"

namespace tge {
namespace {

constexpr auto P = CommandKind::kProperty;

constexpr JointParameterSetter kSetters[] = {
    &SetHingeCFM,    &SetHingeLoStop, &SetHingeHiStop, &SetHingeStopCFM,     &SetHingeStopERP,
    &SetHingeBounce, &SetHingeVel,    &SetHingeFMax,   &SetHingeFudgeFactor,
};
static_assert(std::size(kSetters) == kHingeParameterCount);
constexpr std::uint8_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr AutoDisableSettings kSleep{1.0f, 0.1f, 1.0f, 3};

}  // namespace

std::span<const JointParameterSetter> HingeParameterSetters() { return kSetters; }

// clang-format off
using J = JointHinge;
constexpr CommandEntry<JointHinge> JointHinge::kCommands[] = {
    {5000, "JointHingeAxis", P, 0, {kValueDword}, Member<&J::SetAxisCommand>, Member<&J::GetAxisCommand>},
    {5002, "JointHingeCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeCFM>>, Member<&J::GetParameterCommand<kHingeCFM>>},
    {5004, "JointHingeLoStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeLoStop>>, Member<&J::GetParameterCommand<kHingeLoStop>>},
    {5006, "JointHingeHiStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeHiStop>>, Member<&J::GetParameterCommand<kHingeHiStop>>},
    {5008, "JointHingeStopCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopCFM>>, Member<&J::GetParameterCommand<kHingeStopCFM>>},
    {5010, "JointHingeStopERP", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopERP>>, Member<&J::GetParameterCommand<kHingeStopERP>>},
    {5012, "JointHingeStopBounce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeBounce>>, Member<&J::GetParameterCommand<kHingeBounce>>},
    {5014, "JointHingeVelocity", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeVelocity>>, Member<&J::GetParameterCommand<kHingeVelocity>>},
    {5016, "JointHingeMaxValocityForce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeMaxForce>>, Member<&J::GetParameterCommand<kHingeMaxForce>>},
    {5018, "JointHingeFudgeFactor", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeFudgeFactor>>, Member<&J::GetParameterCommand<kHingeFudgeFactor>>},
    {5020, "JointHingeInsertOnAction", P, 0, {kValueBool}, Member<&J::SetInsertOnActionCommand>, Member<&J::GetInsertOnActionCommand>},
};

std::span<const CommandEntry<JointHinge>> JointHinge::Commands() { return kCommands; }
// clang-format on

JointHinge::JointHinge()
    : JointObject(kClassJointHinge, kSetters, {0.00001f, 0, 0, 0.00001f, 0.2f, 0, 0, 0, 1.0f}, kOrder, kOrder,
                  true) {}

int JointHinge::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<JointHinge> handlers(kClassJointHinge, {kCommands});
  handlers.Run(*this, id, args);
  return JointObject::ExecuteCommand(id, args);
}

dJointID JointHinge::BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) {
  for (dBodyID body : {bodies.first, bodies.second}) {
    if (body == nullptr) continue;
    ApplyAutoDisable(body, kSleep);
    EnableBody(body, 0);
  }
  dJointID joint = CreateHingeJoint(physics);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, bodies.first, bodies.second);
  SetHingeAnchor(joint, GetPositionWS());
  SetHingeAxis(joint, SourceAxis());
  return joint;
}

// The reference text of the JointHinge's commands (docs/COMMANDS.md).
constexpr CommandDoc kJointHingeDocs[] = {
    {5000, joint_doc::kAxis, joint_doc::kAxisRange},
    {5002, joint_doc::kCfm, joint_doc::kCfmRange},
    {5004, joint_doc::kLoStop, joint_doc::kStopRange},
    {5006, joint_doc::kHiStop, joint_doc::kStopRange},
    {5008, joint_doc::kStopCfm, "number; default 0.00001"},
    {5010, joint_doc::kStopErp, "0 to 1; default 0.2"},
    {5012, joint_doc::kStopBounce, "0 to 1; default 0"},
    {5014, joint_doc::kVelocity, "radians per second; default 0"},
    {5016, joint_doc::kMaxForce, "newton metres; default 0"},
    {5018, joint_doc::kFudge, "factor; default 1"},
    {5020, joint_doc::kInsertOnAction, joint_doc::kInsertRange},
};

constexpr ValueDoc kJointHingeValues[] = {
    {5000, "0", "the world's y axis, however the joint is turned"},
    {5000, "1", "the joint's own x axis"},
    {5000, "2", "the joint's own y axis"},
    {5000, "3", "the joint's own z axis"},
};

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

void RegisterJointHingeCommands() {
  RegisterCommandTable<JointHinge>(BuildCommandRegistry(), kClassJointHinge, JointHinge::Commands());
  BuildCommandRegistry().Describe(kJointHingeType);
  GetObjectFactory().RegisterType<JointHinge>(kClassJointHinge);
}

}  // namespace tge
