// JointBall's command tables, joint and file record.
#include "objects/gameplay/props/JointBall.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointDocText.h"

namespace tge {
namespace {

// The file holds the motor values before the stop values.
constexpr std::size_t kFileOrder[] = {0, 1, 2, 6, 7, 8, 5, 4, 3};

}  // namespace

// clang-format off
using J = JointBall;
// One Set row and one Get row per stored value, each taking a Vector3; the template index picks
// the values_ slot, so SetJointBallStopERP and GetJointBallStopERP both reach values_[4]. Set
// copies the argument into the slot and Get copies the slot out, each returning 1. BuildJoint
// never reads values_, so these change only what is answered and saved.
constexpr CommandEntry<JointBall> JointBall::kCommands[] = {
    {kSetJointBallCFM, "SetJointBallCFM", C, 0, {kValueVector3}, Member<&J::SetValueCommand<0>>},
    {kGetJointBallCFM, "GetJointBallCFM", C, 0, {kValueVector3}, Member<&J::GetValueCommand<0>>},
    {kSetJointBallLoStop, "SetJointBallLoStop", C, 0, {kValueVector3}, Member<&J::SetValueCommand<1>>},
    {kGetJointBallLoStop, "GetJointBallLoStop", C, 0, {kValueVector3}, Member<&J::GetValueCommand<1>>},
    {kSetJointBallHiStop, "SetJointBallHiStop", C, 0, {kValueVector3}, Member<&J::SetValueCommand<2>>},
    {kGetJointBallHiStop, "GetJointBallHiStop", C, 0, {kValueVector3}, Member<&J::GetValueCommand<2>>},
    {kSetJointBallStopCFM, "SetJointBallStopCFM", C, 0, {kValueVector3}, Member<&J::SetValueCommand<3>>},
    {kGetJointBallStopCFM, "GetJointBallStopCFM", C, 0, {kValueVector3}, Member<&J::GetValueCommand<3>>},
    {kSetJointBallStopERP, "SetJointBallStopERP", C, 0, {kValueVector3}, Member<&J::SetValueCommand<4>>},
    {kGetJointBallStopERP, "GetJointBallStopERP", C, 0, {kValueVector3}, Member<&J::GetValueCommand<4>>},
    {kSetJointBallStopBounce, "SetJointBallStopBounce", C, 0, {kValueVector3}, Member<&J::SetValueCommand<5>>},
    {kGetJointBallStopBounce, "GetJointBallStopBounce", C, 0, {kValueVector3}, Member<&J::GetValueCommand<5>>},
    {kSetJointBallVelocity, "SetJointBallVelocity", C, 0, {kValueVector3}, Member<&J::SetValueCommand<6>>},
    {kGetJointBallVelocity, "GetJointBallVelocity", C, 0, {kValueVector3}, Member<&J::GetValueCommand<6>>},
    {kSetJointBallMaxValocityForce, "SetJointBallMaxValocityForce", C, 0, {kValueVector3}, Member<&J::SetValueCommand<7>>},
    {kGetJointBallMaxValocityForce, "GetJointBallMaxValocityForce", C, 0, {kValueVector3}, Member<&J::GetValueCommand<7>>},
    {kSetJointBallFudgeFactor, "SetJointBallFudgeFactor", C, 0, {kValueVector3}, Member<&J::SetValueCommand<8>>},
    {kGetJointBallFudgeFactor, "GetJointBallFudgeFactor", C, 0, {kValueVector3}, Member<&J::GetValueCommand<8>>},
};

// A span over the whole array, so adding a row needs no change here.
std::span<const CommandEntry<JointBall>> JointBall::Commands() { return kCommands; }

// The axis source and insert-on-action: answered but never registered.
using J = JointBall;
// Each row carries only the Set id, with both the setter and the getter member, unlike kCommands,
// which gives each id its own row.
constexpr CommandEntry<JointBall> JointBall::kHiddenCommands[] = {
    {kSetJointBallAxis, "", P, 0, {kValueDword}, Member<&J::SetAxisCommand>, Member<&J::GetAxisCommand>},
    {kSetJointBallInsertOnAction, "", P, 0, {kValueBool}, Member<&J::SetInsertOnActionCommand>, Member<&J::GetInsertOnActionCommand>},
};

std::span<const CommandEntry<JointBall>> JointBall::HiddenCommands() { return kHiddenCommands; }
// clang-format on

JointBall::JointBall() : JointObject(kClassJointBall, {}, {}, {}, {}, true) {}

// Both tables are searched first, and an id neither answers goes to JointObject. For
// kCommandInitializeNewObject the base runs first and SetWSOrientation(true) follows, so the
// world-space setting lands after whatever the base initialization did; the base's result is still
// what is returned.
int JointBall::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<JointBall> handlers(kClassJointBall, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  const int result = JointObject::ExecuteCommand(id, args);
  if (id == kCommandInitializeNewObject) SetWSOrientation(true);
  return result;
}

// The joint is attached before its anchor is set, since ODE keeps an anchor relative to the
// attached bodies; the anchor is the object's world position. Neither body is checked for null
// here, and none of values_ is applied.
dJointID JointBall::BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) {
  dJointID joint = CreateBallJoint(physics);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, bodies.first, bodies.second);
  SetBallAnchor(joint, GetPositionWS());
  return joint;
}

// The Object record comes first, and a failure there stops at once. Records older than version 1
// end after it, leaving flags and values as they are. Later ones add the joint flags and then the
// nine vectors in kFileOrder: the fourth vector in the file is values_[6], Velocity, and the last
// is values_[3], StopCFM.
bool JointBall::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(jointFlags_);
  for (std::size_t index : kFileOrder) stream.Serialize(values_[index]);
  return !stream.Failed();
}

}  // namespace tge
