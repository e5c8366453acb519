// JointUniversal's command table and joint.
#include "objects/gameplay/props/JointUniversal.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"

namespace tge {
namespace {

// Indices 0 to 8 act on the first axis and 9 to 17 on the second, each half in the same parameter
// order. These are the indices the command table uses.
constexpr JointParameterSetter kSetters[] = {
    &SetUniversalCFM,     &SetUniversalLoStop,   &SetUniversalHiStop,   &SetUniversalStopCFM,
    &SetUniversalStopERP, &SetUniversalBounce,   &SetUniversalVel,      &SetUniversalFMax,
    &SetUniversalFudgeFactor,
    &SetUniversalCFM2,    &SetUniversalLoStop2,  &SetUniversalHiStop2,  &SetUniversalStopCFM2,
    &SetUniversalStopERP2, &SetUniversalBounce2, &SetUniversalVel2,     &SetUniversalFMax2,
    &SetUniversalFudgeFactor2,
};
static_assert(std::size(kSetters) == 2 * kUniversalAxisParameters);
// A new joint takes the second axis's nine parameters before the first's. Index 9, the second CFM,
// comes first, and index 8, the first fudge factor, comes last.
constexpr std::uint8_t kApplyOrder[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1, 2, 3, 4, 5, 6, 7, 8};
// The file keeps plain block order, so the file layout differs from the apply order.
constexpr std::uint8_t kFileOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Limits for ApplyAutoDisable: linear 0.5, angular 0.1, 2 seconds and 1 step. Both bodies get them
// each time the joint is built.
constexpr AutoDisableSettings kSleep{0.5f, 0.1f, 2.0f, 1};
// One axis's defaults in block order. Index 4, the stop ERP, starts at 0.2 here, while the slider
// starts it at 0.
constexpr float kAxisDefaults[] = {0.00001f, 0, 0, 0.00001f, 0.2f, 0, 0, 0, 1.0f};

// Appends the axis defaults twice, giving eighteen values. Slots 4 and 13 hold 0.2; slots 0, 3, 9
// and 12 hold 0.00001; slots 8 and 17 hold 1.
std::vector<float> Defaults() {
  std::vector<float> values(std::begin(kAxisDefaults), std::end(kAxisDefaults));
  values.insert(values.end(), std::begin(kAxisDefaults), std::end(kAxisDefaults));
  return values;
}

}  // namespace

// Returns the same setter table the joint uses, in block order.
std::span<const JointParameterSetter> UniversalParameterSetters() { return kSetters; }

// clang-format off
using J = JointUniversal;
// Slots 10 and 11 are the second axis's stops, though their script names carry no 2.
// JointUniversalBreak only releases the joint, so a later start message can make it again.
constexpr CommandEntry<JointUniversal> JointUniversal::kCommands[] = {
    {kSetJointUniversalAxis, "JointUniversalAxis", P, 0, {kValueDword}, Member<&J::SetAxisCommand>, Member<&J::GetAxisCommand>},
    {kSetJointUniversalCFM1, "JointUniversalCFM1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<0>>, Member<&J::GetParameterCommand<0>>},
    {kSetJointUniversalLoStop1, "JointUniversalLoStop1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<1>>, Member<&J::GetParameterCommand<1>>},
    {kSetJointUniversalHiStop1, "JointUniversalHiStop1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<2>>, Member<&J::GetParameterCommand<2>>},
    {kSetJointUniversalStopCFM1, "JointUniversalStopCFM1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<3>>, Member<&J::GetParameterCommand<3>>},
    {kSetJointUniversalStopERP1, "JointUniversalStopERP1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<4>>, Member<&J::GetParameterCommand<4>>},
    {kSetJointUniversalStopBounce1, "JointUniversalStopBounce1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<5>>, Member<&J::GetParameterCommand<5>>},
    {kSetJointUniversalVelocity1, "JointUniversalVelocity1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<6>>, Member<&J::GetParameterCommand<6>>},
    {kSetJointUniversalMaxForce1, "JointUniversalMaxForce1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<7>>, Member<&J::GetParameterCommand<7>>},
    {kSetJointUniversalFudgeFactor1, "JointUniversalFudgeFactor1", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<8>>, Member<&J::GetParameterCommand<8>>},
    {kSetJointUniversalCFM2, "JointUniversalCFM2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<9>>, Member<&J::GetParameterCommand<9>>},
    {kSetJointUniversalLoStop, "JointUniversalLoStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<10>>, Member<&J::GetParameterCommand<10>>},
    {kSetJointUniversalHiStop, "JointUniversalHiStop", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<11>>, Member<&J::GetParameterCommand<11>>},
    {kSetJointUniversalStopCFM2, "JointUniversalStopCFM2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<12>>, Member<&J::GetParameterCommand<12>>},
    {kSetJointUniversalStopERP2, "JointUniversalStopERP2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<13>>, Member<&J::GetParameterCommand<13>>},
    {kSetJointUniversalStopBounce2, "JointUniversalStopBounce2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<14>>, Member<&J::GetParameterCommand<14>>},
    {kSetJointUniversalVelocity2, "JointUniversalVelocity2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<15>>, Member<&J::GetParameterCommand<15>>},
    {kSetJointUniversalMaxForce2, "JointUniversalMaxForce2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<16>>, Member<&J::GetParameterCommand<16>>},
    {kSetJointUniversalFudgeFactor2, "JointUniversalFudgeFactor2", P, 0, {kValueFloat}, Member<&J::SetParameterCommand<17>>, Member<&J::GetParameterCommand<17>>},
    {kSetJointUniversalInsertOnAction, "JointUniversalInsertOnAction", P, 0, {kValueBool}, Member<&J::SetInsertOnActionCommand>, Member<&J::GetInsertOnActionCommand>},
    {kJointUniversalBreak, "JointUniversalBreak", C, 0, {}, Member<&J::ReleaseJointCommand>},
};

std::span<const CommandEntry<JointUniversal>> JointUniversal::Commands() { return kCommands; }
// clang-format on

JointUniversal::JointUniversal()
    : JointObject(kClassJointUniversal, kSetters, Defaults(), kApplyOrder, kFileOrder, true) {}

// Same routing as the slider: the table first, then JointObject's lifecycle handling and the base
// object.
int JointUniversal::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<JointUniversal> handlers(kClassJointUniversal, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return JointObject::ExecuteCommand(id, args);
}

// Axis sources past 2 leave both axes as the library starts them.
dJointID JointUniversal::BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) {
  // Each present body gets the auto-disable limits and is disabled before the joint exists. A null
  // side, which joins the world, is skipped.
  for (dBodyID body : {bodies.first, bodies.second}) {
    if (body == nullptr) continue;
    ApplyAutoDisable(body, kSleep);
    EnableBody(body, 0);
  }
  dJointID joint = CreateUniversalJoint(physics);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, bodies.first, bodies.second);
  // The anchor is the object's world position at build time; moving the object later does not move
  // it.
  SetUniversalAnchor(joint, GetPositionWS());
  const Vector3 x = GetAxisXWS(), y = GetAxisYWS(), z = GetAxisZWS();
  // Rows are indexed by axis source, with the first axis then the second: source 0 gives x then z,
  // 1 gives x then y, and 2 gives z then y.
  const Vector3 axes[3][2] = {{x, z}, {x, y}, {z, y}};
  // GetAxisSource is unsigned, so only 0, 1 and 2 pass this check. Axis 2 is set before axis 1.
  if (GetAxisSource() < 3) {
    SetUniversalAxis2(joint, axes[GetAxisSource()][1]);
    SetUniversalAxis1(joint, axes[GetAxisSource()][0]);
  }
  return joint;
}

}  // namespace tge
