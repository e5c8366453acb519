// Bone's command table, joint and file record.
#include "objects/scene/animation/Bone.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/PhysicsHooks.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"

namespace tge {
namespace {

// Records from stream version 18 on carry the nine joint vectors. Older records skip them, so
// those fields keep the values they held before Serialize ran.
constexpr int kFirstVersionWithJointVectors = 18;
// From version 22 on, the record also carries damageMul_ after the joint vectors.
constexpr int kFirstVersionWithDamageMul = 22;
// This is the number of axis pairs BoneJointAxis can pick in CreateJoint. Values 0 to 5 index the
// table there, and 6 or more make CreateJoint return without a joint.
constexpr std::uint32_t kAxisChoices = 6;
// The rag doll's own universal-joint limits; a hinge takes its stop values
// from the Bone.
constexpr float kJointCfm = 0.005f;
// Only universal joints use this value. A hinge reads jointStopErp_.x instead.
constexpr float kUniversalStopErp = 0.05f;

}  // namespace

// clang-format off
constexpr CommandEntry<Bone> Bone::kCommands[] = {
    {kSetBoneRotationType, "BoneRotationType", P, 0, {kValueDword}, FieldSetter<&Bone::rotationType_>, FieldGetter<&Bone::rotationType_>},
    {kSetBoneRotation, "BoneRotation", P, 0, {kValueQuaternion}, FieldSetter<&Bone::rotation_>, FieldGetter<&Bone::rotation_>},
    {kSetBoneRotationBlend, "BoneRotationBlend", P, 0, {kValueFloat}, FieldSetter<&Bone::rotationBlend_>, FieldGetter<&Bone::rotationBlend_>},
    {kSetBonePositionType, "BonePositionType", P, 0, {kValueDword}, FieldSetter<&Bone::positionType_>, FieldGetter<&Bone::positionType_>},
    {kSetBonePosition, "BonePosition", P, 0, {kValueVector3}, FieldSetter<&Bone::position_>, FieldGetter<&Bone::position_>},
    {kSetBonePositionBlend, "BonePositionBlend", P, 0, {kValueFloat}, FieldSetter<&Bone::positionBlend_>, FieldGetter<&Bone::positionBlend_>},
    {kSetBoneScaleType, "BoneScaleType", P, 0, {kValueDword}, FieldSetter<&Bone::scaleType_>, FieldGetter<&Bone::scaleType_>},
    {kSetBoneScale, "BoneScale", P, 0, {kValueVector3}, FieldSetter<&Bone::scale_>, FieldGetter<&Bone::scale_>},
    {kSetBoneScaleBlend, "BoneScaleBlend", P, 0, {kValueFloat}, FieldSetter<&Bone::scaleBlend_>, FieldGetter<&Bone::scaleBlend_>},
    {kSetBoneEnableJoint, "BoneEnableJoint", P, 0, {kValueBool}, FlagSetter<&Bone::boneWord_, kBoneEnableJoint>, FlagGetter<&Bone::boneWord_, kBoneEnableJoint>},
    {kSetBoneJointType, "BoneJointType", P, 0, {kValueDword}, Member<&Bone::SetWordByteCommand<kBoneJointTypeShift>>, Member<&Bone::GetWordByteCommand<kBoneJointTypeShift>>},
    {kSetBoneJointAxis, "BoneJointAxis", P, 0, {kValueDword}, Member<&Bone::SetWordByteCommand<kBoneJointAxisShift>>, Member<&Bone::GetWordByteCommand<kBoneJointAxisShift>>},
    {kSetBoneJointCFM, "BoneJointCFM", P, 0, {kValueVector3}, FieldSetter<&Bone::jointCfm_>, FieldGetter<&Bone::jointCfm_>},
    {kSetBoneJointLoStop, "BoneJointLoStop", P, 0, {kValueVector3}, FieldSetter<&Bone::jointLoStop_>, FieldGetter<&Bone::jointLoStop_>},
    {kSetBoneJointHiStop, "BoneJointHiStop", P, 0, {kValueVector3}, FieldSetter<&Bone::jointHiStop_>, FieldGetter<&Bone::jointHiStop_>},
    {kSetBoneJointStopCFM, "BoneJointStopCFM", P, 0, {kValueVector3}, FieldSetter<&Bone::jointStopCfm_>, FieldGetter<&Bone::jointStopCfm_>},
    {kSetBoneJointStopERP, "BoneJointStopERP", P, 0, {kValueVector3}, FieldSetter<&Bone::jointStopErp_>, FieldGetter<&Bone::jointStopErp_>},
    {kSetBoneJointStopBounce, "BoneJointStopBounce", P, 0, {kValueVector3}, FieldSetter<&Bone::jointStopBounce_>, FieldGetter<&Bone::jointStopBounce_>},
    {kSetBoneJointVelocity, "BoneJointVelocity", P, 0, {kValueVector3}, FieldSetter<&Bone::jointVelocity_>, FieldGetter<&Bone::jointVelocity_>},
    {kSetBoneJointMaxForce, "BoneJointMaxForce", P, 0, {kValueVector3}, FieldSetter<&Bone::jointMaxForce_>, FieldGetter<&Bone::jointMaxForce_>},
    {kSetBoneJointFudgeFactor, "BoneJointFudgeFactor", P, 0, {kValueVector3}, FieldSetter<&Bone::jointFudgeFactor_>, FieldGetter<&Bone::jointFudgeFactor_>},
    {kSetBoneDamageMul, "BoneDamageMul", P, 0, {kValueFloat}, FieldSetter<&Bone::damageMul_>, FieldGetter<&Bone::damageMul_>},
    {kSetBoneEnableDamage, "BoneEnableDamage", P, 0, {kValueBool}, FlagSetter<&Bone::boneWord_, kBoneEnableDamage>, FlagGetter<&Bone::boneWord_, kBoneEnableDamage>},
};

// The span's size comes from the array, so adding a row to kCommands needs no other change.
std::span<const CommandEntry<Bone>> Bone::Commands() { return kCommands; }
// clang-format on

Bone::Bone() : Object(kClassBone) {}

// A Bone destroyed while it still holds a joint releases that joint. DestroyJoint returns at once
// when none is held.
Bone::~Bone() { DestroyJoint(); }

// Ids in the table are answered here and never reach Object. Every other id, including the four
// handled below, still goes on to Object::ExecuteCommand.
int Bone::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Bone> handlers(kClassBone, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The bone index goes through the raw args, and a null args pointer leaves it unchanged.
  if (id == kSetBoneIndex && args != nullptr) {
    boneIndex_ = CommandArgs(args).Get<std::int32_t>();
  } else if (id == kGetBoneIndex && args != nullptr) {
    CommandArgs(args).Set(boneIndex_);
  } else if (id == kCommandStartPhysics && GetActive() && (boneWord_ & kBoneEnableJoint) && GetBody()) {
    CreateJoint();
  } else if (id == kCommandStopPhysics && (boneWord_ & kBoneEnableJoint)) {
    DestroyJoint();
  }
  return Object::ExecuteCommand(id, args);
}

void Bone::CreateJoint() {
  // A second physics start replaces the joint instead of adding another. The checks that follow
  // can then leave the Bone with no joint at all.
  DestroyJoint();
  PhysicsHooks* hooks = GetPhysicsHooks();
  World* world = GetWorld();
  const std::uint32_t type = GetJointType();
  const std::uint32_t axis = GetJointAxis();
  if (!hooks || !world || (type != kBoneJointHinge && type != kBoneJointUniversal) || axis >= kAxisChoices) return;
  LimitedJoint joint;
  // The search climbs to the nearest ancestor that has a body, so the joint links this Bone to
  // that body even across bodiless objects in between.
  for (Object* ancestor = GetParent(); ancestor && !joint.first; ancestor = ancestor->GetParent()) {
    joint.first = ancestor->GetBody();
  }
  joint.second = GetBody();
  joint.anchor = GetPositionWS();
  const Vector3 x = GetAxisXWS(), y = GetAxisYWS(), z = GetAxisZWS();
  // Each row gives the primary and secondary axis in world space. For example, axis 1 yields axis1
  // = y and axis2 = x. Rows 3 to 5 use negated axes.
  const Vector3 axes[kAxisChoices][2] = {{x, z}, {y, x}, {z, y}, {-x, -z}, {-y, -z}, {-z, -x}};
  joint.axis1 = axes[axis][0];
  joint.axis2 = axes[axis][1];
  // A hinge reads only the x components of the stops. A universal joint adds the y components for
  // its second axis.
  joint.loStop = jointLoStop_.x;
  joint.hiStop = jointHiStop_.x;
  joint.cfm = kJointCfm;
  if (type == kBoneJointUniversal) {
    joint.kind = LimitedJoint::Kind::kUniversal;
    joint.loStop2 = jointLoStop_.y;
    joint.hiStop2 = jointHiStop_.y;
    joint.stopErp = kUniversalStopErp;
    joint.stopCfm = kJointCfm;
  } else {
    joint.stopErp = jointStopErp_.x;
    joint.stopCfm = jointStopCfm_.x;
  }
  // DestroyJoint relies on this handle being null whenever no joint exists.
  run_.joint = hooks->CreateLimitedJoint(world->GetPhysicsWorld(), joint);
}

void Bone::DestroyJoint() {
  if (run_.joint == nullptr) return;
  // The handle is cleared even when the hooks are gone, so a later call never releases it twice.
  if (PhysicsHooks* hooks = GetPhysicsHooks()) hooks->DestroyJoint(run_.joint);
  run_.joint = nullptr;
}

bool Bone::Serialize(SerializeStream& stream) {
  // If the base record fails, the Bone's own fields are never touched.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version < 1) return !stream.Failed();
  stream.SerializeDword(&boneWord_);
  // The dword after boneWord_ passes through a local set to 0, so whatever the stream holds there
  // never reaches the Bone.
  std::uint32_t spare = 0;
  stream.SerializeDword(&spare);
  if (version >= kFirstVersionWithJointVectors) {
    // This order is the record layout, and it differs from the command table's order (stop bounce
    // comes before stop ERP here). Do not reorder these entries to match the table.
    for (Vector3* v : {&jointCfm_, &jointLoStop_, &jointHiStop_, &jointVelocity_, &jointMaxForce_,
                       &jointFudgeFactor_, &jointStopBounce_, &jointStopErp_, &jointStopCfm_}) {
      stream.Serialize(*v);
    }
  }
  if (version >= kFirstVersionWithDamageMul) stream.SerializeDword(&damageMul_);
  // Success means that no step of the stream failed, the base record's steps included.
  return !stream.Failed();
}

}  // namespace tge
