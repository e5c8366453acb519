// JointHinge's command table and joint.
#include "objects/gameplay/props/JointHinge.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"

namespace tge {
namespace {

// Slot i of the parameter block is applied through kSetters[i], so this order must follow
// HingeParameter; the constructor hands this array to JointObject.
constexpr JointParameterSetter kSetters[] = {
    &SetHingeCFM,    &SetHingeLoStop, &SetHingeHiStop, &SetHingeStopCFM,     &SetHingeStopERP,
    &SetHingeBounce, &SetHingeVel,    &SetHingeFMax,   &SetHingeFudgeFactor,
};
// Adding a parameter to the enum without a setter, or a setter without a parameter, stops the
// build.
static_assert(std::size(kSetters) == kHingeParameterCount);
// The identity order is passed as both the apply order and the file order, so values go to the
// joint and to the file slot by slot. The constructor's defaults follow it too, for example slot 4
// (StopERP) is 0.2 and slot 8 (FudgeFactor) is 1.
constexpr std::uint8_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr AutoDisableSettings kSleep{1.0f, 0.1f, 1.0f, 3};

}  // namespace

std::span<const JointParameterSetter> HingeParameterSetters() { return kSetters; }

// clang-format off
using J = JointHinge;
// Each property is one row keyed by its Set id, carrying both its setter and its getter. The
// parameter rows take a float, and the enum value selects the block slot, for example
// kHingeBounce, slot 5, for StopBounce.
constexpr CommandEntry<JointHinge> JointHinge::kCommands[] = {
    {kSetJointHingeAxis, "JointHingeAxis", P, 0, {kValueDword}, Member<&J::SetAxisCommand>, Member<&J::GetAxisCommand>},
    {kSetJointHingeCFM, "JointHingeCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeCFM>>, Member<&J::GetParameterCommand<kHingeCFM>>},
    {kSetJointHingeLoStop, "JointHingeLoStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeLoStop>>, Member<&J::GetParameterCommand<kHingeLoStop>>},
    {kSetJointHingeHiStop, "JointHingeHiStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeHiStop>>, Member<&J::GetParameterCommand<kHingeHiStop>>},
    {kSetJointHingeStopCFM, "JointHingeStopCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopCFM>>, Member<&J::GetParameterCommand<kHingeStopCFM>>},
    {kSetJointHingeStopERP, "JointHingeStopERP", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopERP>>, Member<&J::GetParameterCommand<kHingeStopERP>>},
    {kSetJointHingeStopBounce, "JointHingeStopBounce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeBounce>>, Member<&J::GetParameterCommand<kHingeBounce>>},
    {kSetJointHingeVelocity, "JointHingeVelocity", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeVelocity>>, Member<&J::GetParameterCommand<kHingeVelocity>>},
    {kSetJointHingeMaxValocityForce, "JointHingeMaxValocityForce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeMaxForce>>, Member<&J::GetParameterCommand<kHingeMaxForce>>},
    {kSetJointHingeFudgeFactor, "JointHingeFudgeFactor", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeFudgeFactor>>, Member<&J::GetParameterCommand<kHingeFudgeFactor>>},
    {kSetJointHingeInsertOnAction, "JointHingeInsertOnAction", P, 0, {kValueBool}, Member<&J::SetInsertOnActionCommand>, Member<&J::GetInsertOnActionCommand>},
};

std::span<const CommandEntry<JointHinge>> JointHinge::Commands() { return kCommands; }
// clang-format on

JointHinge::JointHinge()
    : JointObject(kClassJointHinge, kSetters, {0.00001f, 0, 0, 0.00001f, 0.2f, 0, 0, 0, 1.0f}, kOrder, kOrder,
                  true) {}

// Unlike JointBall, no step is added on initialization; ids this table does not answer go to
// JointObject.
int JointHinge::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<JointHinge> handlers(kClassJointHinge, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return JointObject::ExecuteCommand(id, args);
}

// Each present body gets kSleep and then EnableBody(body, 0) before the joint exists, and a null
// body is skipped, so one body is enough to reach creation. Those body changes stay even when
// creation then fails. Attaching comes before the anchor and axis because ODE stores both relative
// to the attached bodies; the axis is SourceAxis(), the value set by the axis command.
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

}  // namespace tge
