// Mounting and dismounting: the player hangs itself under the transport's
// "PlayerPosition" without physics while it rides, and gets off where its
// skin mesh's pelvis stands.
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/SkinMesh.h"

namespace tge {
namespace {

// Smoothing applied to the camera during the mount and the dismount.
constexpr float kRidingSmoothing = 0.95f;
// Added to the player's own camera height and distance while riding, so the camera sits 0.7 higher
// and 2.0 farther back.
constexpr float kRidingHeight = 0.7f, kRidingDistance = 2.0f;
// Local position that StartDismount gives the camera target.
constexpr Vector3 kDismountTarget{-0.7f, -0.4f, 0};

// The right side when both sides are marked and the player stands nearer
// the right one; ties go left.
bool MountsRight(PlayerTP& player, Object& transport) {
  Object* left = transport.FindChildByName("EnterExitLeftPosition");
  Object* right = transport.FindChildByName("EnterExitRightPosition");
  // Both markers must exist; if either is missing the mount is on the left.
  return left != nullptr && right != nullptr && player.GetDistanceTo(*right) < player.GetDistanceTo(*left);
}

bool IsRiding(PlayerTPState state) {
  // The states that a new EnterTransport is ignored in.
  return state == PlayerTPState::kMounting || state == PlayerTPState::kRiding ||
         state == PlayerTPState::kDismounting || state == PlayerTPState::kDismounted;
}

}  // namespace

void PlayerTP::SetRidingCamera(Object* target) {
  Camera* camera = run_.camera.Get();
  if (camera == nullptr) return;
  camera->SetPositionSmooth(kRidingSmoothing);
  camera->SetTargetSmooth(kRidingSmoothing);
  camera->SetPositionYOffset(cameraHeight_ + kRidingHeight);
  camera->SetPositionDistance(cameraDistance_ + kRidingDistance);
  if (target != nullptr) camera->SetTargetObject(target);
}

// Only a Vehicle or a Horse with a "PlayerPosition" is a transport.
void PlayerTP::EnterTransport(Object* transport) {
  // A null transport, or a player already riding, leaves everything unchanged.
  if (transport == nullptr || IsRiding(state_)) return;
  const int classId = transport->GetClassId();
  Object* position = transport->FindChildByName("PlayerPosition");
  ObjectHooks* hooks = GetObjectHooks();
  // The mount needs the "PlayerPosition" child, the object hooks and a Vehicle or Horse class.
  if (position == nullptr || hooks == nullptr || (classId != kClassVehicle && classId != kClassHorse)) return;
  const bool right = MountsRight(*this, *transport);
  StartMount(*transport, run_.skinMesh.Get(), right);
  const char* targetName = classId == kClassHorse ? "HorseCameraTarget" : "VehicleCameraTarget";
  // Either target name may be missing; SetRidingCamera still changes the smoothing, height and
  // distance, and keeps the old target.
  SetRidingCamera(transport->FindChildByName(targetName));
  // Physics is stopped before the player is moved under the transport.
  ExecuteCommand(kCommandScriptStopPhysics, nullptr);
  // If the move fails, the player is not recorded as riding and no mount state is entered.
  if (!hooks->MoveObject(*this, *position)) return;
  SetWSOrientation(false);
  // A local zero position and identity rotation put the player exactly on "PlayerPosition".
  SetPosition({0, 0, 0}, true);
  SetRotation(Quaternion{}, true);
  run_.transport.Set(transport);
  // The mounting state lasts as long as the animation now playing, after which StepState switches
  // to riding.
  stateLength_ = run_.skinMesh.PlayingLength();
  // The state changes only if the player is still present after the event's handlers run.
  if (FireEventStillHere(kOnPlayerTPEnterTransport, nullptr)) EnterState(PlayerTPState::kMounting);
}

void PlayerTP::StartDismount() {
  // Only a riding player can start a dismount; other states are ignored.
  if (state_ != PlayerTPState::kRiding) return;
  Object* transport = run_.transport.Get();
  if (transport != nullptr && transport->GetClassId() == kClassHorse) {
    static_cast<Horse*>(transport)->SetState(kHorseDismount, false);
    run_.skinMesh.PlayNow("HorseDismount");
    // The step-in-place animation is queued to follow the horse dismount animation.
    run_.skinMesh.PlayNext("StepInPlace");
  }
  if (Camera* camera = run_.camera.Get()) {
    camera->SetPositionSmooth(kRidingSmoothing);
    camera->SetTargetSmooth(kRidingSmoothing);
    // The camera goes back to the player's own target and distance; the height offset is not
    // restored here.
    camera->SetTargetObject(run_.cameraTarget.Get());
    camera->SetPositionDistance(cameraDistance_);
  }
  if (Object* target = run_.cameraTarget.Get()) target->SetPosition(kDismountTarget, true);
  // The dismount lasts the animation's length plus 0.5 s before StepState calls FinishDismount.
  stateLength_ = run_.skinMesh.PlayingLength() + 0.5f;
  EnterState(PlayerTPState::kDismounting);
}

// Back into its Space, standing where the pelvis was, with physics again.
void PlayerTP::FinishDismount() {
  SkinMesh* skin = run_.skinMesh.Get();
  Object* pelvis = skin != nullptr ? skin->FindChildByName("PelvisAt") : nullptr;
  // The pose comes from the pelvis marker, else the skin mesh, else the player itself.
  Object& pose = pelvis != nullptr ? *pelvis : (skin != nullptr ? static_cast<Object&>(*skin) : *this);
  // The pose is read in world space before the player leaves the transport, because moving it
  // changes its parent.
  const Vector3 position = pose.GetPositionWS();
  const Quaternion rotation = pose.GetRotationWS();
  if (skin != nullptr) skin->SetApplyRootMotion(false);
  ObjectHooks* hooks = GetObjectHooks();
  // The player is moved only when its Space exists and is not already its parent.
  if (Space* space = GetSpace(); space != nullptr && hooks != nullptr && space != GetParent()) {
    hooks->MoveObject(*this, *space);
  }
  SetWSOrientation(true);
  SetPosition(position, true);
  SetRotation(rotation, true);
  // Physics restarts only once the player stands at the dismount pose.
  ExecuteCommand(kCommandScriptStartPhysics, nullptr);
  Object* transport = run_.transport.Get();
  // For a transport with a left exit marker, the pose is applied again after physics restarts, and
  // the yaw is taken from the new forward axis; otherwise yaw_ keeps its riding value.
  if (transport != nullptr && transport->FindChildByName("EnterExitLeftPosition") != nullptr) {
    SetPosition(position, true);
    SetRotation(rotation, true);
    yaw_ = Vector3YawFlat(GetAxisZWS());
  }
  RestoreCameraTarget();
  run_.transport.Reset();
  positionBlendTarget_ = position;
  rotationBlendTarget_ = rotation;
  // One second of blending for Place, which runs each free frame.
  positionBlendTime_ = rotationBlendTime_ = 1.0f;
  stateLength_ = 0.1f;
  // The Dismounted state lasts 0.1 s before StepState sets the player free.
  if (FireEventStillHere(kOnPlayerTPExitTransport, nullptr)) EnterState(PlayerTPState::kDismounted);
}

}  // namespace tge
