// The third-person player's frame: input, its state steps, the door and
// the transport's exit, the camera, walking on root motion, the jump, the
// contact handler that carries it and its shadow.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/registry/ClassIds.h"
#include "core/math/Angles.h"
#include "core/math/Matrix4.h"
#include "objects/gameplay/characters/CharacterBody.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/Door.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/EngineServices.h"
#include "services/input/InputActions.h"

namespace tge {
namespace {

// Bit ORed into the action geometry's category bits by ArmActionGeometry to arm it, and masked out
// again to disarm it.
constexpr std::uint32_t kActionCategory = 0x40000;
constexpr float kPi = std::numbers::pi_v<float>;
// Seconds spent standing, counted by Walk in restTimer_, before the idle animation gives way to
// the rest animation.
constexpr float kRestAfter = 6.0f;
// How long, in seconds, the take-off, airborne and landing states last in StepState before each
// moves on.
constexpr float kTakeOffTime = 0.2f, kAirborneTime = 0.3f, kLandingTime = 0.2f;
// Multiplied by the frame rate in StepState, so at 60 frames per second the upward force is 27.
constexpr float kJumpImpulse = 0.45f;

float MoveLength(float strafe, float forward) { return std::sqrt(strafe * strafe + forward * forward); }

}  // namespace

void PlayerTP::ReadInput() {
  // Left is checked before right, so holding both strafes left; the same order makes forward win
  // over backward on the next line.
  strafe_ = ActionValue(kActionLeft) != 0 ? -0.5f : (ActionValue(kActionRight) != 0 ? 0.5f : 0.0f);
  forward_ = ActionValue(kActionForward) != 0 ? 0.5f : (ActionValue(kActionBackward) != 0 ? -0.5f : 0.0f);
  if (ActionValue(kActionRun) != 0) {
    // Running doubles each axis from 0.5 to 1, which lifts MoveLength above the 0.8 run threshold
    // in Walk and the 0.6 threshold in Update.
    strafe_ *= 2;
    forward_ *= 2;
  }
  // Resets the playback speed multiplier every frame, so any change to it lasts only until the
  // next frame.
  if (SkinMesh* skin = run_.skinMesh.Get()) skin->SetAnimationSpeedMul(1.0f);
  turn_ = ActionValue(kActionLookX);
  look_ = ActionValue(kActionLookY);
  // Each of these sums is 0, 1 or 2; the callers only test whether it is nonzero.
  releasedAction_ = (ActionReleased(kActionPadCross) ? 1 : 0) + (ActionReleased(kActionUse) ? 1 : 0);
  releasedUse_ = (ActionReleased(kActionPadCross) ? 1 : 0) + (ActionReleased(kActionPrimary) ? 1 : 0);
}

void PlayerTP::EnterState(PlayerTPState state) {
  state_ = state;
  // Every state change restarts the timer that StepState compares with the state's length.
  stateTime_ = 0;
}

void PlayerTP::StepState(float dt) {
  stateTime_ += dt;
  switch (state_) {
    case PlayerTPState::kPlaying:
    case PlayerTPState::kDismounted:
      // Playing and Dismounted last stateLength_ seconds; FinishDismount sets 0.1, so a dismount
      // returns to free movement after about 0.1 s.
      if (stateTime_ > stateLength_) EnterState(PlayerTPState::kFree);
      break;
    case PlayerTPState::kTakeOff:
      if (stateTime_ <= kTakeOffTime) break;
      // The jump force is applied once, when take-off ends, and not on the frame the jump is
      // pressed.
      ApplyBodyVector(BodyVector::kAddForce, {0, GetFrameRate() * kJumpImpulse, 0});
      EnterState(PlayerTPState::kAirborne);
      break;
    case PlayerTPState::kAirborne:
      // Landing needs both 0.3 s in the air and a ground contact. HandleContact sets onGround_ and
      // Draw clears it, so it reflects the latest contacts.
      if (stateTime_ > kAirborneTime && onGround_ != 0) EnterState(PlayerTPState::kLanding);
      break;
    case PlayerTPState::kLanding:
      if (stateTime_ <= kLandingTime) break;
      EnterState(PlayerTPState::kFree);
      // Recomputed on landing so that Walk picks between starting the animation at once and
      // queueing it from the input still held.
      inMotion_ = MoveLength(strafe_, forward_) > 0.1f ? 1 : 0;
      break;
    case PlayerTPState::kMounting:
      // When the mount animation ends, the camera goes back from the riding smoothing to the
      // player's own smoothing.
      if (stateTime_ <= stateLength_) break;
      if (Camera* camera = run_.camera.Get()) {
        camera->SetPositionSmooth(cameraSmoothing_);
        camera->SetTargetSmooth(cameraSmoothing_);
      }
      EnterState(PlayerTPState::kRiding);
      break;
    case PlayerTPState::kDismounting:
      if (stateTime_ > stateLength_) FinishDismount();
      break;
    default: break;
  }
}

// The door in reach opens on the action input once the action geometry
// touched something; the right mouse button asks to leave the transport.
void PlayerTP::UseDoorAndExit() {
  Door* door = run_.doorInReach.Get();
  // actionTarget is set only when HandleContact saw an event-only contact; doorInReach is set only
  // for a door. Both are cleared at the end of every Update.
  if (run_.actionTarget && releasedAction_ != 0 && door != nullptr) door->Open(nullptr);
  const bool paused = (options_ & kPlayerTPPauseMovement) != 0;
  // Leaving the transport is possible only while riding and with movement not paused.
  if (!ActionReleased(kActionSecondary) || paused || state_ != PlayerTPState::kRiding) return;
  // Both flags must be nonzero; otherwise the refusal event fires in place of the dismount.
  if (exitAllowedByEvents_ != 0 && exitEnabled_ != 0) {
    StartDismount();
  } else {
    FireEvent(kOnPlayerTPRefuseExitTransport, nullptr);
  }
}

// The action geometry touches action targets only in the frame the use
// input is released.
void PlayerTP::ArmActionGeometry() {
  const ObjectPhysics* physics = GetPhysics();
  // Leaves the geometry as it is outside the free state, or when the stored index is not a valid
  // geometry index.
  if (state_ != PlayerTPState::kFree || physics == nullptr || run_.actionGeometry < 0 ||
      run_.actionGeometry >= static_cast<std::int32_t>(physics->geometries.size())) {
    return;
  }
  GeometryRecord& geometry = *physics->geometries[static_cast<std::size_t>(run_.actionGeometry)];
  const bool armed = releasedUse_ != 0 && enableAction_ != 0;
  // Recomputed every free frame, so the bit is set only in a frame where use was released and
  // action is enabled, and is cleared in the next frame.
  geometry.categoryBits = armed ? (geometry.categoryBits | kActionCategory) : (geometry.categoryBits & ~kActionCategory);
  // Pushes the new bits to both live geometries, when each exists, so the physics sees the change.
  for (PhysicsGeom* live : {geometry.geometry, geometry.transformGeometry}) {
    if (live != nullptr) SetGeomCategoryBits(ToOde(live), geometry.categoryBits);
  }
}

void PlayerTP::SteerCamera(float dt) {
  Camera* camera = run_.camera.Get();
  // While riding, or when camera control is paused, the camera keeps whatever the mount or
  // dismount set up.
  if (camera == nullptr || !camera->IsActive() || (options_ & kPlayerTPPauseCamera) != 0 ||
      state_ == PlayerTPState::kRiding) {
    return;
  }
  // Horizontal look orbits the camera around its target at twice the action's time value, and
  // vertical look moves it up at four times that value.
  if (turn_ != 0) camera->RotateAroundTarget({0, ViewActionTime(kActionLookX, dt) * 2, 0});
  if (look_ != 0) camera->AddPositionLimited({0, ViewActionTime(kActionLookY, dt) * 4, 0});
  // The camera follows the target's height only while inMotion_ is 0.
  camera->SetFollowTargetHeight(inMotion_ == 0);
}

// The player turns towards where the input points, seen from the camera,
// and plays the walk or run; standing, it idles and after a while rests.
void PlayerTP::Walk(float dt) {
  if (!run_.skinMesh) return;
  const float length = MoveLength(strafe_, forward_);
  if (length > 0.1f) {
    const float heading = run_.camera ? run_.camera->GetHeadingAroundPivot() : 0.0f;
    // Forward input alone gives the flat direction (0,0,1); the camera's heading and π are added
    // to it, and the sum is wrapped into a valid angle range.
    const float target = WrapAngle(Vector3YawFlat({strafe_ / length, 0, forward_ / length}) + heading + kPi);
    restTimer_ = 0;
    // The turn is limited to 2π·dt per frame, so a full turn takes at least one second.
    TurnAngleTowards(yaw_, target, 2 * kPi * dt, nullptr);
    // Walking input peaks at about 0.707 and running input starts at 1.0, so 0.8 cleanly separates
    // walk from run.
    const std::string& animation = animations_[length > 0.8f ? kRun : kWalk];
    // With inMotion_ set, the walk or run starts at once; otherwise it is queued after the
    // animation that is playing.
    if (inMotion_ != 0) {
      run_.skinMesh.PlayNow(animation);
    } else {
      run_.skinMesh.PlayNext(animation);
    }
  } else if (inMotion_ != 0) {
    // The rest timer runs only in this branch. It resets when the player moves, and Update resets
    // it whenever the state is not free.
    restTimer_ += dt;
    run_.skinMesh.PlayNext(animations_[restTimer_ > kRestAfter ? kRest : kIdle]);
  } else {
    run_.skinMesh.PlayNow(animations_[kIdle]);
  }
}

// After a dismount the player blends from the pose it got off in.
void PlayerTP::Place(float dt) {
  Quaternion rotation;
  QuaternionFromYawPitchRoll(rotation, yaw_, 0, 0);
  // The blend time falls from 1 to 0, so the slerp starts fully at the dismount pose and ends on
  // the yaw; for example, 0.75 left means 75% of the dismount rotation.
  if (rotationBlendTime_ > 0) {
    rotationBlendTime_ = std::max(0.0f, rotationBlendTime_ - dt);
    QuaternionSlerp(rotation, rotation, rotationBlendTarget_, rotationBlendTime_);
  }
  if (positionBlendTime_ > 0) {
    // The position is lerped the same way from the current position toward the dismount position,
    // weighted by the time left.
    positionBlendTime_ = std::max(0.0f, positionBlendTime_ - dt);
    Vector3 position;
    SetPosition(Vector3Lerp(position, GetPosition(), positionBlendTarget_, positionBlendTime_), true);
  }
  SetRotation(rotation, true);
}

// The skin advances first, so the offset is this frame's.
void PlayerTP::TakeRootMotion(float dt) {
  SkinMesh* skin = run_.skinMesh.Get();
  if (skin == nullptr) return;
  // The skin is advanced here so that GetRootMotion returns this frame's offset.
  skin->UpdateAnimation(dt);
  // Only the forward component is kept, so HandleContact's sideways motion2 stays 0.
  rootVelocity_ = {0, 0, skin->GetRootMotion().z};
  // Turns the offset into a speed: for example, 0.05 over a dt of 0.02 gives 2.5 per second.
  if (rootVelocity_.z != 0 && dt > 0) rootVelocity_.z /= dt;
  // Stored for HandleContact, which aligns contact friction with this axis.
  forwardAxis_ = GetAxisZWS();
}

void PlayerTP::Update() {
  if (!GetActive()) return;
  const float dt = GetFrameTime();
  ReadInput();
  // The order matters: state steps and door or exit handling run on this frame's input before
  // movement, and the contact results are cleared only at the end.
  StepState(dt);
  UseDoorAndExit();
  ArmActionGeometry();
  SteerCamera(dt);
  const bool paused = (options_ & kPlayerTPPauseMovement) != 0;
  // Pausing zeroes the input after the door, exit and camera checks, so Walk plays idle animations
  // instead of walking.
  if (paused) strafe_ = forward_ = 0;
  if (state_ != PlayerTPState::kFree) restTimer_ = 0;
  if (state_ == PlayerTPState::kFree) {
    Walk(dt);
    Place(dt);
    TakeRootMotion(dt);
    if (ActionPressed(kActionJump) && !paused) {
      // Only running input (1.0 on an axis) exceeds 0.6, because walking stays at 0.5.
      const bool running = std::fabs(strafe_) > 0.6f || std::fabs(forward_) > 0.6f;
      run_.skinMesh.PlayNow(animations_[running ? kJumpRun : kJump]);
      EnterState(PlayerTPState::kTakeOff);
    }
  }
  // The per-frame contact results are cleared here so that the next Update sees only what
  // HandleContact reported since this one; the last touched object is kept in
  // previousTouchedObject.
  run_.doorInReach.Reset();
  if (run_.touchedObject) run_.previousTouchedObject = run_.touchedObject;
  run_.touchedObject.Reset();
  run_.actionTarget.Reset();
}

int PlayerTP::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  // Without the other geometry there is nothing to classify, so the contact is handled the usual
  // way.
  if (other == nullptr) return kContactUsual;
  Object* owner = other->owner;
  // Event-only geometry is a trigger. A door's trigger puts the door in reach, and the player's
  // own event-only geometry touching any trigger records its owner as the action target.
  if ((other->info & kGeometryEventOnly) != 0) {
    if (owner != nullptr && owner->GetClassId() == kClassDoor) run_.doorInReach.Set(static_cast<Door*>(owner));
    if ((own->info & kGeometryEventOnly) != 0) run_.actionTarget.Set(owner);
    return kContactUsual;
  }
  // The player's action geometry touching solid geometry only records the target; it adds no
  // surface changes.
  if ((own->info & kGeometryEventOnly) != 0) {
    run_.actionTarget.Set(owner);
    return kContactUsual;
  }
  run_.touchedObject.Set(owner);
  const int otherClass = owner != nullptr ? owner->GetClassId() : -1;
  const bool otherHasBody = owner != nullptr && owner->GetBody() != nullptr;
  const Vector3 centre = GetPositionWS();
  const auto stand = [this](ContactParameters& contact) {
    // The contact's y position is kept as the ground height, which Draw uses to place the plain
    // shadow.
    groundHeight_ = static_cast<float>(contact.geom.pos[1]);
    onGround_ = 1;
  };
  const auto grip = [this, own, otherHasBody](ContactParameters& contact) {
    contact.surface.mode |= dContactFDir1 | dContactMotion1 | dContactMotion2;
    // Friction is raised by 3.5 when inMotion_ is set, and by 2.5 otherwise.
    contact.surface.mu += inMotion_ != 0 ? 3.5 : 2.5;
    // When the other object has a body and the player's geometry is not the contact's first one,
    // the friction direction is flipped so the surface motion still points along the player's
    // forward axis.
    const bool reversed = otherHasBody && !IsFirstGeometry(contact, *own);
    SetFrictionDirection(contact, reversed ? Vector3{-forwardAxis_.x, -forwardAxis_.y, -forwardAxis_.z} : forwardAxis_);
    // The contact surface moves at the root-motion speed, which carries the player forward on the
    // animation.
    contact.surface.motion1 = rootVelocity_.z;
    contact.surface.motion2 = rootVelocity_.x;
  };
  // Contacts that are neither ground nor grip get only a slight friction increase.
  const auto slide = [](ContactParameters& contact) { contact.surface.mu += 0.01; };
  const std::span body(contacts, static_cast<std::size_t>(count));
  // The player's centre is passed for every object except a SimObject, which gets null.
  TakeFootContacts(body, otherClass == kClassSimObject ? nullptr : &centre, stand, grip, slide);
  // Against an AI player there is no friction: the two slide past each other.
  if (otherClass == kClassAIPlayer) {
    // This override runs after TakeFootContacts, so it replaces whatever friction that function
    // set.
    for (ContactParameters& contact : body) contact.surface.mu = 0;
  }
  return kContactKeepSurface;
}

// The soft shadow where the scene collects ground triangles, else the
// plain shadow mesh at the ground's height.
void PlayerTP::Draw() {
  if (!GetActive()) return;
  const float dt = GetFrameTime();
  // The shadow fades in or out over half a second; at 60 frames per second it changes by 1/30 each
  // frame.
  shadowFade_ = std::clamp(shadowFade_ + (onGround_ != 0 ? 2 * dt : -2 * dt), 0.0f, 1.0f);
  // Clearing this every draw means onGround_ is set only by contacts reported since the last Draw.
  onGround_ = 0;
  EngineServices* services = GetEngineServices();
  // Without engine services the detail level is 0, which rules out the soft shadow.
  const float strength = services != nullptr ? services->GetGraphicsDetailLevel() : 0.0f;
  const Vector3 centre = GetPositionWS();
  // The soft shadow needs a detail level above 0.1; above kBlurredShadowDetail it is drawn
  // blurred.
  if (run_.shadow.CanDraw() && shadowFade_ > 0 && strength > 0.1f) {
    run_.shadow.Draw(centre, run_.skinMesh.Get(), {18.0f, 50.0f, 2.0f, 0.01f}, strength > kBlurredShadowDetail);
  } else if (run_.shadowGround && shadowFade_ > 0 && services != nullptr) {
    Matrix4 placement;
    // The plain shadow sits 0.05 above the last ground height, under the player's x and z.
    Matrix4Translation(placement, centre.x, groundHeight_ + 0.05f, centre.z);
    // The shadow mesh's colour alpha follows the fade, as does the queued alpha.
    shadowColour_.diffuse.a = shadowColour_.ambient.a = shadowFade_;
    services->GetRenderQueue().QueueMesh(run_.shadowGround.Get(), placement,
                                         {.colour = &shadowColour_, .alpha = shadowFade_});
  }
  Object::Draw();
}

}  // namespace tge
