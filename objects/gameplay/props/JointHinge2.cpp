// JointHinge2's command table and joint.
#include "objects/gameplay/props/JointHinge2.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"

namespace tge {
namespace {

// Fourteen setters in Hinge2Parameter order: the first nine match the hinge's block, then come the
// wheel axis's CFM2, Vel2 and FMax2, then the suspension's CFM and ERP at slots 12 and 13. The
// constructor's defaults follow the same order, for example 2.0 at slot 12 and 0.2 at slot 13.
constexpr JointParameterSetter kSetters[] = {
    &SetHinge2CFM,  &SetHinge2LoStop, &SetHinge2HiStop,          &SetHinge2StopCFM,     &SetHinge2StopERP,
    &SetHinge2Bounce, &SetHinge2Vel,  &SetHinge2FMax,            &SetHinge2FudgeFactor, &SetHinge2CFM2,
    &SetHinge2Vel2, &SetHinge2FMax2,  &SetHinge2SuspensionCFM,   &SetHinge2SuspensionERP,
};
// Keeps the setter list and the enum the same length, 14.
static_assert(std::size(kSetters) == kHinge2ParameterCount);
// Values are applied to the joint in slot order.
constexpr std::uint8_t kApplyOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The file holds the two suspension values first, ERP (slot 13) before CFM (slot 12), then slots 0
// to 11. So the first float in the record is SuspensionERP and the third is CFM; reordering this
// array changes the file layout.
constexpr std::uint8_t kFileOrder[] = {13, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace

// clang-format off
using J = JointHinge2;
// One row per id, with Set and Get apart, each taking a float; the enum value names the slot. The
// suspension rows list ERP before CFM, the reverse of the ids, but each row pairs an id with its
// same-named slot.
constexpr CommandEntry<JointHinge2> JointHinge2::kCommands[] = {
    {kSetJointHinge2CFM, "SetJointHinge2CFM", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2CFM>>},
    {kGetJointHinge2CFM, "GetJointHinge2CFM", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2CFM>>},
    {kSetJointHinge2LoStop, "SetJointHinge2LoStop", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2LoStop>>},
    {kGetJointHinge2LoStop, "GetJointHinge2LoStop", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2LoStop>>},
    {kSetJointHinge2HiStop, "SetJointHinge2HiStop", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2HiStop>>},
    {kGetJointHinge2HiStop, "GetJointHinge2HiStop", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2HiStop>>},
    {kSetJointHinge2StopCFM, "SetJointHinge2StopCFM", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2StopCFM>>},
    {kGetJointHinge2StopCFM, "GetJointHinge2StopCFM", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2StopCFM>>},
    {kSetJointHinge2StopERP, "SetJointHinge2StopERP", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2StopERP>>},
    {kGetJointHinge2StopERP, "GetJointHinge2StopERP", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2StopERP>>},
    {kSetJointHinge2StopBounce, "SetJointHinge2StopBounce", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2Bounce>>},
    {kGetJointHinge2StopBounce, "GetJointHinge2StopBounce", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2Bounce>>},
    {kSetJointHinge2Velocity, "SetJointHinge2Velocity", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2Velocity>>},
    {kGetJointHinge2Velocity, "GetJointHinge2Velocity", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2Velocity>>},
    {kSetJointHinge2MaxVelocityForce, "SetJointHinge2MaxVelocityForce", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2MaxVelocityForce>>},
    {kGetJointHinge2MaxVelocityForce, "GetJointHinge2MaxVelocityForce", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2MaxVelocityForce>>},
    {kSetJointHinge2FudgeFactor, "SetJointHinge2FudgeFactor", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2FudgeFactor>>},
    {kGetJointHinge2FudgeFactor, "GetJointHinge2FudgeFactor", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2FudgeFactor>>},
    {kSetJointHinge2CFM2, "SetJointHinge2CFM2", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2CFM2>>},
    {kGetJointHinge2CFM2, "GetJointHinge2CFM2", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2CFM2>>},
    {kSetJointHinge2Velocity2, "SetJointHinge2Velocity2", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2Velocity2>>},
    {kGetJointHinge2Velocity2, "GetJointHinge2Velocity2", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2Velocity2>>},
    {kSetJointHinge2MaxVelocityForce2, "SetJointHinge2MaxVelocityForce2", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2MaxVelocityForce2>>},
    {kGetJointHinge2MaxVelocityForce2, "GetJointHinge2MaxVelocityForce2", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2MaxVelocityForce2>>},
    {kSetJointHinge2SuspensionERP, "SetJointHinge2SuspensionERP", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2SuspensionERP>>},
    {kGetJointHinge2SuspensionERP, "GetJointHinge2SuspensionERP", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2SuspensionERP>>},
    {kSetJointHinge2SuspensionCFM, "SetJointHinge2SuspensionCFM", C, 0, {kValueFloat}, Member<&J::SetParameterCommand<kHinge2SuspensionCFM>>},
    {kGetJointHinge2SuspensionCFM, "GetJointHinge2SuspensionCFM", C, 0, {kValueFloat}, Member<&J::GetParameterCommand<kHinge2SuspensionCFM>>},
};

// A span over all 28 rows, two for each of the fourteen parameters.
std::span<const CommandEntry<JointHinge2>> JointHinge2::Commands() { return kCommands; }
// clang-format on

JointHinge2::JointHinge2()
    : JointObject(kClassJointHinge2, kSetters,
                  {0.00001f, 0, 0, 0.00001f, 0.4f, 0, 0, 0, 1.0f, 0.00001f, 0, 0, 2.0f, 0.2f}, kApplyOrder,
                  kFileOrder, false) {}

// Same dispatch as JointHinge: this table first, then JointObject.
int JointHinge2::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<JointHinge2> handlers(kClassJointHinge2, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return JointObject::ExecuteCommand(id, args);
}

// Both bodies are required, and they are checked before anything is changed, so a missing one
// leaves both bodies untouched and makes no joint. Each body then gets SetBodyAutoDisable(body, 0)
// before the joint is made. Attaching precedes the anchor and axes because ODE stores them
// relative to the bodies. The first axis (steering) is the object's world Y and the second (the
// wheel's) is its world X.
dJointID JointHinge2::BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) {
  if (bodies.first == nullptr || bodies.second == nullptr) return nullptr;
  SetBodyAutoDisable(bodies.first, 0);
  SetBodyAutoDisable(bodies.second, 0);
  dJointID joint = CreateHinge2Joint(physics);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, bodies.first, bodies.second);
  SetHinge2Anchor(joint, GetPositionWS());
  SetHinge2Axes(joint, GetAxisYWS(), GetAxisXWS());
  return joint;
}

}  // namespace tge
