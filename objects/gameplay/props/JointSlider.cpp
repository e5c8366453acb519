// JointSlider's command table and joint.
#include "objects/gameplay/props/JointSlider.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"
#include "objects/gameplay/props/JointHinge.h"

namespace tge {
namespace {

// Position i applies block parameter i, so this order must match the hinge index constants the
// command table uses. The static_assert checks only that the count matches.
constexpr JointParameterSetter kSetters[] = {
    &SetSliderCFM,    &SetSliderLoStop, &SetSliderHiStop, &SetSliderStopCFM,     &SetSliderStopERP,
    &SetSliderBounce, &SetSliderVel,    &SetSliderFMax,   &SetSliderFudgeFactor,
};
static_assert(std::size(kSetters) == kHingeParameterCount);
// The identity order serves as both apply order and file order: a new joint takes the parameters
// in block order, and the file stores them the same way.
constexpr std::uint8_t kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

// clang-format off
using J = JointSlider;
// Parameters are addressed by the hinge's index constants, so each slider property uses the same
// block slot as the hinge property of that name. The axis and insert-on-action entries go to
// JointObject's flag commands. AddJointSliderForce has a runner but no getter.
constexpr CommandEntry<JointSlider> JointSlider::kCommands[] = {
    {kSetJointSliderAxis, "JointSliderAxis", P, 0, {kValueDword}, Member<&J::SetAxisCommand>, Member<&J::GetAxisCommand>},
    {kSetJointSliderCFM, "JointSliderCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeCFM>>, Member<&J::GetParameterCommand<kHingeCFM>>},
    {kSetJointSliderLoStop, "JointSliderLoStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeLoStop>>, Member<&J::GetParameterCommand<kHingeLoStop>>},
    {kSetJointSliderHiStop, "JointSliderHiStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeHiStop>>, Member<&J::GetParameterCommand<kHingeHiStop>>},
    {kSetJointSliderStopCFM, "JointSliderStopCFM", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopCFM>>, Member<&J::GetParameterCommand<kHingeStopCFM>>},
    {kSetJointSliderStopERP, "JointSliderStopERP", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeStopERP>>, Member<&J::GetParameterCommand<kHingeStopERP>>},
    {kSetJointSliderStopBounce, "JointSliderStopBounce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeBounce>>, Member<&J::GetParameterCommand<kHingeBounce>>},
    {kSetJointSliderVelocity, "JointSliderVelocity", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeVelocity>>, Member<&J::GetParameterCommand<kHingeVelocity>>},
    {kSetJointSliderMaxForce, "JointSliderMaxForce", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeMaxForce>>, Member<&J::GetParameterCommand<kHingeMaxForce>>},
    {kSetJointSliderFudgeFactor, "JointSliderFudgeFactor", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHingeFudgeFactor>>, Member<&J::GetParameterCommand<kHingeFudgeFactor>>},
    {kAddJointSliderForce, "AddJointSliderForce", C, 0, {kValueFloat}, Member<&J::AddForceCommand>},
    {kSetJointSliderInsertOnAction, "JointSliderInsertOnAction", P, 0, {kValueBool}, Member<&J::SetInsertOnActionCommand>, Member<&J::GetInsertOnActionCommand>},
};

std::span<const CommandEntry<JointSlider>> JointSlider::Commands() { return kCommands; }
// clang-format on

JointSlider::JointSlider()
    : JointObject(kClassJointSlider, kSetters, {0.00001f, 0, 0, 0.00001f, 0, 0, 0, 0, 1.0f}, kOrder, kOrder, true) {}

// The command table answers first. Ids it does not hold fall through to JointObject, which handles
// the physics and action messages before the plain object does.
int JointSlider::ExecuteCommand(std::uint32_t id, void* args) {
  // A constant, shared by every slider, built from the class id and the table.
  static constexpr CommandHandlers<JointSlider> handlers(kClassJointSlider, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return JointObject::ExecuteCommand(id, args);
}

int JointSlider::AddForceCommand(CommandArgs) { return 1; }

// The slider has no anchor: it keeps the bodies' placement when attached.
dJointID JointSlider::BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) {
  // When the library gives no joint, null is returned and CreateJoint then applies no parameters.
  dJointID joint = CreateSliderJoint(physics);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, bodies.first, bodies.second);
  // The axis is set after attaching, from the world axis that the axis source picks. A later axis
  // change reaches the joint only when it is made again.
  SetSliderAxis(joint, SourceAxis());
  return joint;
}

}  // namespace tge
