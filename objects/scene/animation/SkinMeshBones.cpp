// SkinMesh's skeleton side: the map from skeleton bones to Bone children,
// exposing bones, the rest pose, and the rag doll with its built-in joint
// limits and the explosion push.
#include <algorithm>
#include <array>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/trees/ObjectServices.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/resources/SkinMeshResource.h"

namespace tge {
namespace {

// Internal: the setter of "LinearVelocity", broadcast to the subtree.
// A rag doll started again takes the new time only while its own is short.
constexpr float kRagDollRestartLimit = 4.0f;
// Passed to SetJointAxis for every bone that SetDefaultRagDollValues sets up.
constexpr std::uint32_t kDefaultJointAxis = 4;

// One row of the default rag-doll table: the skeleton bone id, the joint type, and the lower and
// upper stops given to SetJointStops. Hinge rows set only x; universal rows set x and y.
struct RagDollJoint {
  int boneId;
  std::uint32_t type;
  Vector3 low;
  Vector3 high;
};

// SetDefaultRagDollValues skips a row when the loaded skeleton lacks the bone id or the bone has
// no Bone child. The table can therefore name bones that a given skin does not have.
constexpr std::array<RagDollJoint, 11> kRagDollJoints = {{
    {1, kBoneJointHinge, {-1.2f, 0, 0}, {0.3f, 0, 0}},
    {2, kBoneJointHinge, {0, 0, 0}, {1.8f, 0, 0}},
    {19, kBoneJointHinge, {-1.2f, 0, 0}, {0.3f, 0, 0}},
    {20, kBoneJointHinge, {0, 0, 0}, {1.8f, 0, 0}},
    {38, kBoneJointUniversal, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {42, kBoneJointUniversal, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {47, kBoneJointUniversal, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {49, kBoneJointUniversal, {-0.1f, -1.0f, 0}, {0.1f, 0, 0}},
    {50, kBoneJointHinge, {0, 0, 0}, {1.4f, 0, 0}},
    {68, kBoneJointUniversal, {-0.1f, 0, 0}, {0.1f, 1.0f, 0}},
    {69, kBoneJointHinge, {0, 0, 0}, {1.4f, 0, 0}},
}};

// Force x mass x the share of the radius left (none beyond it).
void PushBody(Object& object, const Vector3& centre, float radius, const Vector3& force) {
  Vector3 away;
  const float distance = Vector3Length(Vector3Subtract(away, object.GetPositionWS(), centre));
  // Example: radius 10 and distance 4 give a factor of 0.6. Distance 12 gives 0 through the max,
  // so no force. The radius must be above zero; ApplyExplosionForce checks this.
  const float factor = std::max(0.0f, (radius - distance) / radius);
  Vector3 push;
  object.ApplyBodyVector(BodyVector::kAddForce, Vector3Scale(push, force, object.GetMass() * factor));
}

}  // namespace

const std::vector<SkinBone>& SkinMesh::Skeleton() const { return GetSkinBones(skin_.Get()); }

// Loads the skin so its skeleton is there; nothing when it has no bones.
void SkinMesh::BuildBoneMap() {
  // The skin is acquired and loaded first. While it has no bones the map stays unbuilt, so
  // GetBoneObject and FindNearestBone try again on each call.
  AcquireSkinMesh();
  if (skin_) skin_->Load();
  const std::vector<SkinBone>& bones = GetSkinBones(skin_.Get());
  if (bones.empty()) return;
  run_.boneMapBuilt = true;
  // The map takes a skeleton bone id to that bone's index in the skeleton. Ids the skeleton lacks
  // read kNoBone.
  boneMap_.fill(kNoBone);
  // Entry a - 1 holds the Bone child for skeleton index a. Index 0, the root, has no Bone child;
  // ExposeBones gives the mesh itself the root's name.
  run_.boneObjects.assign(bones.size() - 1, ObjectRef<Bone>());
  boneMatrices_.assign(bones.size(), Matrix4{});
  for (std::size_t a = 0; a < bones.size(); ++a) {
    boneMap_[bones[a].boneId] = static_cast<std::uint8_t>(a);
    if (a == 0) continue;
    // Bones are found among the children by name. A missing child leaves a null reference, and
    // every user of the list skips it.
    auto* bone = static_cast<Bone*>(FindChildByName(bones[a].name, kClassBone));
    run_.boneObjects[a - 1].Set(bone);
    if (bone) bone->SetBoneIndex(static_cast<std::int32_t>(bones[a].boneId));
  }
}

void SkinMesh::SetRestPose() {
  const std::vector<SkinBone>& skeleton = Skeleton();
  // Index 0, the root, is skipped. Bounding by both sizes keeps the loop inside a list that
  // ExposeBones(false) has cleared.
  for (std::size_t i = 1; i < skeleton.size() && i - 1 < run_.boneObjects.size(); ++i) {
    Bone* bone = run_.boneObjects[i - 1].Get();
    if (!bone) continue;
    bone->SetPosition(skeleton[i].position, false);
    bone->SetRotation(skeleton[i].rotation, false);
  }
}

void SkinMesh::ExposeBones(bool on) {
  AcquireSkinMesh();
  auto* skin = ResourceCast<SkinMeshResource>(skin_.Get());
  // Nothing changes, not even the flag, until the skin is loaded.
  if (!skin || !skin->IsLoaded()) return;
  exposeBones_ = on ? 1 : 0;
  if (!on) {
    // Deleting from the last child down keeps the indexes of the children not yet visited valid.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
      if (GetChild(i)->GetClassId() == kClassBone) GetChild(i)->Delete(true);
    }
    // boneMapBuilt stays set, but with the list empty the size check in GetBoneObject returns null
    // for every id.
    run_.boneObjects.clear();
    return;
  }
  const std::vector<SkinBone>& bones = GetSkinBones(skin);
  if (bones.empty()) return;
  SetName(bones[0].name);
  BuildBoneMap();
  SetRestPose();
}

Bone* SkinMesh::GetBoneObject(int boneId) {
  if (!run_.boneMapBuilt) BuildBoneMap();
  // Ids outside the map's range give null before the map is indexed.
  if (boneId < 0 || boneId >= static_cast<int>(kMaxBones)) return nullptr;
  const std::uint8_t index = boneMap_[static_cast<std::size_t>(boneId)];
  // Index 0 is the root, which has no Bone child.
  if (index == kNoBone || index == 0 || index > run_.boneObjects.size()) return nullptr;
  return run_.boneObjects[index - 1].Get();
}

// Strictly nearer replaces, so the first of equals wins.
Bone* SkinMesh::FindNearestBone(const Vector3& position, bool bodiesOnly, bool damageOnly) {
  if (!run_.boneMapBuilt) BuildBoneMap();
  // Stays null when no bone passes the filters.
  Bone* nearest = nullptr;
  float best = 0;
  for (const ObjectRef<Bone>& ref : run_.boneObjects) {
    Bone* bone = ref.Get();
    // bodiesOnly asks only for a physics body; damageOnly counts only when bodiesOnly is off.
    if (!bone || (bodiesOnly && !bone->GetBody()) || (!bodiesOnly && damageOnly && !bone->IsDamageEnabled())) continue;
    Vector3 away;
    const float distance = Vector3Length(Vector3Subtract(away, bone->GetPositionWS(), position));
    if (!nearest || distance < best) {
      nearest = bone;
      best = distance;
    }
  }
  return nearest;
}

void SkinMesh::StartRagDoll(float time) {
  // While a rag doll runs, a new call replaces the time only when ragDollTime is below
  // kRagDollRestartLimit (4). With 2.5, StartRagDoll(5) sets 5; with 4.5 the call changes nothing.
  if (IsRagDollActive()) {
    if (run_.ragDollTime < kRagDollRestartLimit) run_.ragDollTime = time;
    return;
  }
  // The bones take the rest pose before the physics is created and started, so the physics
  // commands run on that pose and not on the last animated frame.
  SetRestPose();
  ExecuteCommand(kCommandCreatePhysics, nullptr);
  ExecuteCommand(kCommandStartPhysics, nullptr);
  // Animation stops, and the mesh's current linear velocity is broadcast to its subtree so the
  // bodies start with it.
  SetAnimate(false);
  Vector3 velocity = GetLinearVelocity();
  BroadcastCommand(*this, kCommandSetLinearVelocity, &velocity);
  run_.ragDoll = true;
  run_.ragDollTime = time;
}

void SkinMesh::StopRagDoll() {
  // Undoes StartRagDoll in reverse order: animation resumes, then the physics is stopped and
  // released.
  if (!IsRagDollActive()) return;
  run_.ragDoll = false;
  SetAnimate(true);
  run_.ragDollTime = 0;
  ExecuteCommand(kCommandStopPhysics, nullptr);
  ExecuteCommand(kCommandReleasePhysics, nullptr);
}

void SkinMesh::SetDefaultRagDollValues() {
  // The map is rebuilt unconditionally, so bones exposed since the last build are found.
  BuildBoneMap();
  for (const RagDollJoint& joint : kRagDollJoints) {
    Bone* bone = GetBoneObject(joint.boneId);
    if (!bone) continue;
    bone->SetJointType(joint.type);
    bone->SetJointAxis(kDefaultJointAxis);
    bone->SetJointStops(joint.low, joint.high);
  }
}

void SkinMesh::ApplyExplosionForce(const Vector3& centre, float radius, const Vector3& force) {
  // Only a running rag doll is pushed. A radius of zero or less returns here, which keeps PushBody
  // from dividing by it.
  if (!IsRagDollActive() || radius <= 0) return;
  for (const ObjectRef<Bone>& ref : run_.boneObjects) {
    Bone* bone = ref.Get();
    // Each bone with a body is pushed, then the mesh itself if it has one, each scaled by its own
    // mass and distance.
    if (bone && bone->GetBody()) PushBody(*bone, centre, radius, force);
  }
  if (GetBody()) PushBody(*this, centre, radius, force);
}

}  // namespace tge
