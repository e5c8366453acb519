// The horse's motion: its state machine, the rider's input, the frame's
// speed, gait, turning and attitude, the contact handler that carries it on
// its animations' root motion, and its ground shadow.
//
// Thresholds and speed limits are script-settable and divide in several
// places; a divisor of 0 makes its quotient 0, so nothing infinite or NaN
// reaches the skin meshes or the rotation.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Angles.h"
#include "core/math/Quaternion.h"
#include "objects/gameplay/characters/CharacterBody.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/EngineServices.h"
#include "services/input/InputActions.h"

namespace tge {
namespace {

// Written into speedChangeStep_ on every frame a PlayerTP rides, so a script-set step does not
// apply while ridden. With the default maximum of 100, five presses of W take the target from 0 to
// 100.
constexpr float kRiderSpeedStep = 20.0f;
// Added above the target while spurred at full gallop. With a target of 100, ChangeSpeed keeps
// accelerating until the speed passes 100 + 20 - 2 = 118.
constexpr float kGallopBoost = 20.0f;
// Speed change in units per second. At 60 frames a second that is about 1.33 per frame, so going
// from 0 to 100 takes about 1.25 s.
constexpr float kAcceleration = 80.0f;
constexpr float kSpeedBand = 2.0f;
// Used as the x of the sensor dimension while airborne.
constexpr float kAirborneRadius = 0.25f;
constexpr float kPi = std::numbers::pi_v<float>;

// Keeps script-set thresholds from producing infinities. For example, equal walk and trot
// thresholds give 0 here, and the walk factor in GaitFactor becomes 0.7.
float Quotient(float numerator, float divisor) {
  if (divisor == 0) return 0;
  const float q = numerator / divisor;
  return std::isfinite(q) ? q : 0.0f;
}

// Keeps turn_ and swerves within -1 to 1.
float ClampUnit(float value) { return std::clamp(value, -1.0f, 1.0f); }

// The states in which the rider's W and S change the target speed.
bool TakesSpeedSteps(HorseState state) { return state >= kHorseNoState && state <= kHorseReverse; }

// Relies on the walk-to-gallop gaits lying consecutively in HorseState. This is the same ordering
// assumption TakesSpeedSteps makes from NoState to Reverse.
bool IsMoving(HorseState state) { return state >= kHorseWalk && state <= kHorseGallop; }

// Rotation about the vertical axis only, filled into q and returned.
Quaternion Yaw(float yaw) {
  Quaternion q;
  return QuaternionFromYawPitchRoll(q, yaw, 0, 0);
}

// The one-shot states: what they play, what follows and how much longer
// than the animation they last.
struct TimedState {
  // The state this row applies to.
  HorseState state;
  // Animation started at once on entry.
  const char* now;
  // Animation queued after it. Only Dismount queues NoRider_Idle.
  const char* next;
  // Seconds added to the playing length to give stateDuration_.
  float extra;
};

// Rearing has no extra time, matching Rear, which plays the same animation without going through
// this table.
constexpr TimedState kTimedStates[] = {
    {kHorseMount, "Mount", "Idle", 0.5f},         {kHorseDismount, "Dismount", "NoRider_Idle", 0.5f},
    {kHorseRearing, "Rearing", "Idle", 0},        {kHorseBreaking, "Break", "Idle", 0.5f},
    {kHorseMountRight, "MountRight", "Idle", 0.5f}, {kHorseDismountRight, "DismountRight", "Idle", 0.5f},
    {kHorseKick, "Kick", "Idle", 0.5f},
};

// Linear search. A null result sends EnterState on to its switch of gaits.
const TimedState* FindTimedState(HorseState state) {
  for (const TimedState& timed : kTimedStates) {
    if (timed.state == state) return &timed;
  }
  return nullptr;
}

}  // namespace

// The DeletionHold lives across the rider's event handler. Without a rider nothing is raised.
void Horse::RaiseOnRider(int eventId) {
  if (Object* rider = GetRider()) {
    const DeletionHold hold;
    rider->FireEvent(eventId, nullptr);
  }
}

// Repeating the current state does nothing, so animations do not restart and no events fire. The
// old state is left first, and previousState_ is recorded before EnterState, which reads it. If
// EnterJump switches on to Kick or Rearing, this call nests: previousState_ becomes Jump and
// kOnHorseChangeState fires twice.
void Horse::SetState(HorseState state, bool playAtOnce) {
  if (state == state_) return;
  LeaveState();
  previousState_ = state_;
  state_ = state;
  stateTime_ = 0;
  EnterState(state, playAtOnce);
  FireEvent(kOnHorseChangeState, nullptr);
}

// Leaving Idle forbids dismounting. During recording playback Update returns early, so the landing
// in NextState never runs and the jump sphere is undone here instead.
void Horse::LeaveState() {
  if (state_ == kHorseIdle) {
    FireEvent(kOnHorseStopIdle, nullptr);
    RaiseOnRider(PlayerTP::kOnPlayerTPDisableExitTransport);
  }
  if (state_ == kHorseJump && RecordingPlays()) SetJumpRadius(false);
}

void Horse::EnterState(HorseState state, bool playAtOnce) {
  if (const TimedState* timed = FindTimedState(state)) {
    // A break or kick stops the horse outright instead of decelerating through ChangeSpeed.
    if (state == kHorseBreaking || state == kHorseKick) speed_ = targetSpeed_ = 0;
    skinMesh_.PlayNow(timed->now);
    skinMesh_.PlayNext(timed->next);
    // NextState's default branch counts stateTime_ against this value. For example, a 1.5 s Break
    // animation lasts 2.0 s.
    stateDuration_ = skinMesh_.PlayingLength() + timed->extra;
    if (state == kHorseBreaking) RaiseOnRider(PlayerTP::kOnPlayerTPEnableExitTransport);
    return;
  }
  // When landing from a jump, EnterJump has already queued the canter or gallop, so those cases
  // leave the animation alone.
  const bool afterJump = previousState_ == kHorseJump;
  switch (state) {
    case kHorseIdle:
      // Dismount queued NoRider_Idle. Playing Idle here would replace it.
      if (previousState_ != kHorseDismount) {
        skinMesh_.PlayNow("Idle");
        skinMesh_.PlayNext("Idle");
      }
      FireEvent(kOnHorseStartIdle, nullptr);
      idleTime_ = 0;
      RaiseOnRider(PlayerTP::kOnPlayerTPEnableExitTransport);
      break;
    case kHorseWalk:
      skinMesh_.PlayNow("Walk");
      skinMesh_.PlayNext("Walk");
      break;
    case kHorseTrot:
      // Update always passes false, so a trot, canter or gallop is only queued and starts after
      // the current cycle. Walk and Reverse start at once.
      if (playAtOnce) skinMesh_.PlayNow("Trot");
      skinMesh_.PlayNext("Trot");
      break;
    case kHorseCanter:
    case kHorseGallop: {
      const char* gait = state == kHorseCanter ? "Canter" : "Gallop";
      if (afterJump) break;
      if (playAtOnce) skinMesh_.PlayNow(gait);
      skinMesh_.PlayNext(gait);
      break;
    }
    case kHorseReverse:
      skinMesh_.PlayNow("Reverse");
      skinMesh_.PlayNext("Reverse");
      break;
    case kHorseJump: EnterJump(); break;
    default: break;
  }
}

// Only from a canter or gallop does the horse jump; standing with S held
// it kicks, otherwise it rears.
void Horse::EnterJump() {
  // SetState has already stored the state being left in previousState_.
  const HorseState from = previousState_;
  if (from == kHorseCanter || from == kHorseGallop) {
    skinMesh_.PlayNow("Jump");
    if (RecordingPlays()) SetJumpRadius(true);
    const SkinMesh* skin = skinMesh_.Get();
    // NextState times lift-off, landing and the return to the previous gait against this value.
    // The skin's speed multiplier is taken as 1 when there is no skin.
    jumpDuration_ = skinMesh_.PlayingLength() * (skin != nullptr ? skin->GetAnimationSpeedMul() : 1.0f);
    jumpTime_ = 0;
    jumpPhase_ = 0;
    skinMesh_.PlayNext(from == kHorseCanter ? "Canter" : "Gallop");
  } else if ((from == kHorseIdle || from == kHorseReverse) && ActionValue(kActionBackward) != 0) {
    SetState(kHorseKick, false);
  } else {
    SetState(kHorseRearing, false);
  }
}

// Only a gallop leads to the timed Break state. Idle and Rearing ignore the rein, and every other
// state rears.
void Horse::Break() {
  if (state_ == kHorseGallop) {
    SetState(kHorseBreaking, false);
  } else if (state_ != kHorseIdle && state_ != kHorseRearing) {
    Rear();
  }
}

// Rears from the current state; the state before it stays as it was.
void Horse::Rear() {
  // SetState is bypassed, so previousState_ keeps the state from before and no second Idle-to-Idle
  // check applies. NextState's default branch returns the horse to Idle after the rearing
  // animation's length.
  LeaveState();
  state_ = kHorseRearing;
  stateTime_ = 0;
  skinMesh_.PlayNow("Rearing");
  skinMesh_.PlayNext("Idle");
  stateDuration_ = skinMesh_.PlayingLength();
  FireEvent(kOnHorseChangeState, nullptr);
}

// Airborne the body is a small sphere; landed it is what it was at link.
void Horse::SetJumpRadius(bool airborne) {
  // bodyDimension_ restores the landed size.
  ResizeSensor(*this, airborne ? Vector3{kAirborneRadius, 0, 0} : bodyDimension_);
}

void Horse::SetBoneTurns(float headTurn) {
  Bone* spine2 = spine2_.Get();
  Bone* spine3 = spine3_.Get();
  Bone* neck1 = neck1_.Get();
  if (spine2 == nullptr || spine3 == nullptr || neck1 == nullptr) return;
  spine2->SetBoneRotation(Yaw(0.2f * headTurn));
  spine3->SetBoneRotation(Yaw(0.2f * headTurn));
  neck1->SetBoneRotation(Yaw(-0.6f * headTurn));
}

void Horse::SetAnimationSpeeds(float speed) {
  // The rider's skin is given the same multiplier, so its animation stays in step with the horse.
  for (SkinMesh* skin : {skinMesh_.Get(), riderSkinMesh_.Get()}) {
    if (skin != nullptr) skin->SetAnimationSpeedMul(speed);
  }
}

void Horse::ReadRiderInput(float dt) {
  if (ActionValue(kActionLeft) != 0) {
    // Turning accelerates with its own size. From 0 at 60 frames a second the first frame adds
    // about 0.017, and larger turns grow faster.
    turn_ -= 2 * dt * (std::fabs(turn_) + 0.5f);
  } else if (ActionValue(kActionRight) != 0) {
    turn_ += 2 * dt * (std::fabs(turn_) + 0.5f);
  } else {
    // With no steering key held, the turn decays by 4·dt of itself each frame.
    turn_ *= 1 - 4 * dt;
  }
  turn_ = ClampUnit(turn_);
  speedChangeStep_ = kRiderSpeedStep;
  if (ActionPressed(kActionHalt)) {
    Break();
  } else if (ActionPressed(kActionForward) && !contactObject_) {
    if (TakesSpeedSteps(state_)) targetSpeed_ = std::min(targetSpeed_ + speedChangeStep_, gaits_.maxSpeed);
  } else if (ActionPressed(kActionBackward)) {
    if (TakesSpeedSteps(state_)) targetSpeed_ = std::max(targetSpeed_ - speedChangeStep_, gaits_.minSpeed);
    // The horse backs up only after standing for a moment.
    if (idleTime_ < 0.2f && targetSpeed_ < 0) targetSpeed_ = 0;
  }
  // The boost needs a gallop at the full target with W still held, not only pressed.
  const bool spurred = state_ == kHorseGallop && targetSpeed_ >= gaits_.maxSpeed && ActionValue(kActionForward) > 0;
  speedBoost_ = spurred ? kGallopBoost : 0;
  targetSpeed_ = std::min(targetSpeed_, currentMaxSpeed_);
  // std::min alone would not stop a reversing horse. For example, min(-20, 0) stays -20, so a cap
  // of 0 is forced separately.
  if (currentMaxSpeed_ == 0) targetSpeed_ = 0;
  // EnterJump decides whether this becomes a jump, a kick or rearing.
  if (ActionPressed(kActionJump) && (horseFlags_ & kHorseJumpEnable) != 0) SetState(kHorseJump, false);
  // Stored for SteerCamera, which Update runs right after.
  cameraTurnInput_ = ActionValue(kActionLookX);
  cameraHeightInput_ = ActionValue(kActionLookY);
}

// The horse is ridden while the first child of "PlayerPosition" is a
// third-person player; it then steers the rider's camera and skin mesh.
void Horse::FollowRider(float dt) {
  Object* position = playerPosition_.Get();
  Object* rider = GetRider();
  // Without a rider, the cached camera and skin are dropped and the turn stops, so nothing steers
  // a riderless horse.
  if (rider == nullptr) {
    riderSkinMesh_.Reset();
    camera_.Reset();
    turn_ = 0;
    return;
  }
  // A non-PlayerTP rider keeps the cached objects but gives no input.
  if (rider->GetClassId() != kClassPlayerTP) return;
  // Looked up once per rider and kept until the rider is gone.
  if (!camera_) camera_.Set(static_cast<Camera*>(position->FindChildByClass(kClassCamera)));
  if (!riderSkinMesh_) riderSkinMesh_.Set(static_cast<SkinMesh*>(position->FindChildByClass(kClassSkinMesh)));
  ReadRiderInput(dt);
}

// Left alone for a second, the camera swings round behind the horse.
void Horse::SteerCamera(float dt) {
  Camera* camera = camera_.Get();
  if (camera == nullptr) return;
  if (cameraTurnInput_ != 0) {
    camera->RotateAroundTarget({0, 2 * ViewActionTime(kActionLookX, dt), 0});
    cameraIdleTime_ = 0;
  } else if (rootMotionAnimation_ == 0) {
    cameraIdleTime_ += dt;
  }
  // The swing waits for 1 s without camera input and never runs while the primary action is held.
  if (cameraIdleTime_ > 1.0f && ActionValue(kActionPrimary) == 0) {
    const Vector3 z = GetAxisZWS();
    // The target is the horse's backward heading, shifted by 3·lean·|lean| to look into a lean.
    const float behind = Vector3YawFlat({-z.x, -z.y, -z.z}) - std::fabs(lean_) * lean_ * 3;
    const float error = std::clamp(WrapAngle(camera->GetHeadingAroundPivot() - behind), -0.2f, 0.2f);
    // Error is capped at 0.2 rad and rate is at least 0.8. A full error at 60 frames a second
    // turns about 0.027 rad per frame.
    const float rate = std::max(0.8f, Quotient(speed_, gaits_.maxSpeed));
    camera->RotateAroundTarget({0, rate * error * dt * -10, 0});
  }
  if (cameraHeightInput_ != 0) camera->AddPositionLimited({0, 4 * ViewActionTime(kActionLookY, dt), 0});
  // The camera follows the target's height only while no root-motion animation runs.
  camera->SetFollowTargetHeight(rootMotionAnimation_ == 0);
}

// Within a band of 2 around the target the speed is left as it is.
void Horse::ChangeSpeed(float dt) {
  // The boost raises only the lower edge. With a target of 100 and a boost of 20, the speed climbs
  // to about 118, and decelerating starts only above 102.
  if (speed_ < targetSpeed_ + speedBoost_ - kSpeedBand) {
    speed_ += kAcceleration * dt;
  } else if (speed_ > targetSpeed_ + kSpeedBand) {
    speed_ -= kAcceleration * dt;
  }
}

// Animation speed within the current gait: 0.7 at the gait's threshold, rising toward the next
// one. For walk 10 and trot 30, an effective 20 gives 0.7 + 0.3·0.5 = 0.85.
float Horse::GaitFactor(float effective) const {
  const HorseGaits& g = gaits_;
  switch (state_) {
    case kHorseWalk: return 0.7f + 0.3f * Quotient(effective - g.walk, g.trot - g.walk);
    case kHorseTrot: return 0.7f + 0.2f * Quotient(effective - g.trot, g.canter - g.trot);
    case kHorseCanter: return 0.7f + 0.2f * Quotient(effective - g.canter, g.gallop - g.canter);
    case kHorseGallop: return 0.7f + 0.2f * Quotient(effective - g.gallop, g.maxSpeed - g.gallop);
    case kHorseReverse: return std::fabs(0.7f + 0.2f * Quotient(effective - g.reverse, g.minSpeed - g.reverse));
    case kHorseJump: {
      // A jump scales from the threshold of the gait it left.
      const float base = previousState_ == kHorseCanter ? g.canter : g.gallop;
      return 0.7f + 0.2f * Quotient(effective - base, g.maxSpeed - base);
    }
    default: return 1.0f;
  }
}

// The state the frame moves to, if any; a jump lifts off, flies and lands
// on the way.
std::optional<HorseState> Horse::NextState(float effective, float dt) {
  switch (state_) {
    case kHorseIdle:
      idleTime_ += dt;
      return gaits_.FromSpeed(effective);
    case kHorseNoState:
    case kHorseWalk:
    case kHorseTrot:
    case kHorseCanter:
    case kHorseGallop:
    case kHorseReverse: return gaits_.FromSpeed(effective);
    case kHorseJump:
      jumpTime_ += dt;
      // Lift-off comes 0.2 s in, as an upward force scaled by the frame rate, with the body shrunk
      // to a sphere.
      if (jumpPhase_ == 0 && jumpTime_ > 0.2f) {
        ApplyBodyVector(BodyVector::kAddForce, {0, 3 * GetFrameRate(), 0});
        SetJumpRadius(true);
        jumpPhase_ = 1;
      }
      // The landing size returns 0.1 s before the jump animation ends, and the previous gait
      // resumes 0.5 s after it.
      if (jumpPhase_ == 1 && jumpTime_ > jumpDuration_ - 0.1f) {
        SetJumpRadius(false);
        jumpPhase_ = 2;
      }
      if (jumpTime_ > jumpDuration_ + 0.5f) return previousState_;
      return std::nullopt;
    default:
      stateTime_ += dt;
      if (stateTime_ <= stateDuration_) return std::nullopt;
      // After mounting, the speed is kept. Every other timed state ends standing still.
      if (state_ != kHorseMount && state_ != kHorseMountRight) speed_ = targetSpeed_ = 0;
      return kHorseIdle;
  }
}

// A wall hit head-on makes the horse rear and stop; a glancing one (or a
// hit while a swerve runs) swerves it away for 0.2 s.
void Horse::ReactToWall() {
  // Only sensor contacts count, and not while idle, backing or jumping.
  if (!contactObject_ || state_ == kHorseIdle || state_ == kHorseReverse || state_ == kHorseJump) return;
  Vector3 n;
  Vector3Normalize(n, contactNormal_);
  // Floors and ceilings (|n.y| ≥ 0.5) are not walls.
  if (!(n.y > -0.5f && n.y < 0.5f)) return;
  // d is the wall normal along the horse's side axis. |d| ≥ 0.8 means the wall lies to the side,
  // so a swerve follows. Otherwise the wall is ahead.
  const float d = Vector3Dot(GetAxisXWS(), n);
  if (std::fabs(d) >= 0.8f || turnAwayTime_ >= 0) {
    // The direction is chosen only when a swerve starts, so repeated hits during one keep it.
    if (turnAwayTime_ < 0) turnAwayDirection_ = d;
    turnAwayTime_ = 0.2f;
  } else if (IsMoving(state_)) {
    Rear();
    speed_ = targetSpeed_ = 0;
  }
}

void Horse::Swerve(float dt) {
  // turnAwayTime_ keeps falling below 0, and ReactToWall reads a negative value as no swerve
  // running.
  turnAwayTime_ -= dt;
  if (turnAwayTime_ <= 0) return;
  // Turns toward the sign of d at 4 per second, on top of the rider's turn.
  turn_ = ClampUnit(turn_ + (turnAwayDirection_ > 0 ? 4 * dt : -4 * dt));
}

// Heading, pitch along the ground and lean into the turn make the body's
// rotation.
void Horse::Turn(float effective, float dt) {
  // Heading changes only with a skin, no root-motion animation and the horse on the ground. During
  // a jump, that means 0.2 s after its animation ends.
  const bool grounded = state_ != kHorseJump || jumpTime_ > jumpDuration_ + 0.2f;
  if (skinMesh_ && rootMotionAnimationCopy_ == 0 && grounded) heading_ += dt * turn_;
  Vector3 across;
  Vector3Cross(across, GetAxisXWS(), groundNormal_);
  // Pitch follows the ground slope at π/5 rad per second.
  TurnAngleTowards(pitch_, Vector3Pitch(across), 0.62831855f * dt, nullptr);
  const float g = gaits_.walk;
  // Lean applies only above trot speed. Effective 80, walk 10, max 100 and turn 1 give a target of
  // -(70/90)·0.25 ≈ -0.19, reached at π/10 rad per second.
  const float leanTarget =
      effective > gaits_.trot ? -Quotient(effective - g, gaits_.maxSpeed - g) * turn_ * 0.25f : 0.0f;
  TurnAngleTowards(lean_, leanTarget, 0.31415927f * dt, nullptr);
  Quaternion rotation;
  SetRotation(QuaternionFromYawPitchRoll(rotation, heading_, -pitch_, lean_), true);
}

// The head turns most at low speed.
void Horse::TurnHead(float effective, float dt) {
  float target = 0;
  if (state_ != kHorseIdle && state_ != kHorseAnimation && effective > 0) {
    // Effective 25 with max 100 and turn 0.8 gives a target of 0.6. At full speed the target is 0.
    target = (1 - Quotient(effective, gaits_.maxSpeed)) * turn_;
  }
  TurnAngleTowards(headTurn_, target, kPi * dt, nullptr);
  SetBoneTurns(headTurn_);
}

// The animation's forward offset of this frame becomes a speed: the skin
// advances first, at the gait's speed just set.
void Horse::TakeRootMotion(float dt) {
  SkinMesh* skin = skinMesh_.Get();
  // The skin advances here, after SetAnimationSpeeds, so the offset reflects this frame's gait
  // speed.
  if (skin == nullptr) return;
  skin->UpdateAnimation(dt);
  rootMotionVelocity_ = {0, 0, skin->GetRootMotion().z};
  forward_ = GetAxisZWS();
  // Per-frame offset becomes a velocity. An offset of 0.05 over 1/60 s gives 3 units per second,
  // which HandleContact applies as surface motion. The x component stays 0.
  if (rootMotionVelocity_.z != 0 && dt > 0) rootMotionVelocity_.z /= dt;
}

void Horse::Update() {
  // During recording playback the horse is neither driven nor animated here.
  if (!GetActive() || RecordingPlays()) return;
  const float dt = GetFrameTime();
  FollowRider(dt);
  SteerCamera(dt);
  ChangeSpeed(dt);
  // Slope slows the horse to the fourth power. Flat ground (normal y 1) keeps full speed, while a
  // normal y of 0.8 gives 0.85⁴ ≈ 0.52.
  const float slope = std::min(1.0f, groundNormal_.y + 0.05f);
  const float effective = slope * slope * slope * slope * speed_;
  // Turning slows the animation up to 20%. Effective 100, max 100 and full turn give 1 - 0.5·0.2 =
  // 0.9.
  const float turnFactor =
      effective <= 0 ? 1.0f : 1 - (1 - Quotient(effective, 2 * gaits_.maxSpeed)) * std::fabs(0.2f * turn_);
  // Taken before any state change of this frame, so it uses the state that was playing.
  const float gaitFactor = GaitFactor(effective);
  if (const std::optional<HorseState> next = NextState(effective, dt)) SetState(*next, false);
  animationSpeed_ = gaitFactor * turnFactor;
  SetAnimationSpeeds(animationSpeed_);
  ReactToWall();
  Swerve(dt);
  Turn(effective, dt);
  TurnHead(effective, dt);
  TakeRootMotion(dt);
  // Cleared so the next frame's contacts start from nothing.
  contactNormal_ = {};
  contactObject_.Reset();
}

int Horse::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  // Event-only geometry on the other side is left to the usual handling.
  if (other == nullptr || (other->info & kGeometryEventOnly) != 0) return kContactUsual;
  // Contacts on the horse's own sensor only record the average normal and the object touched, for
  // ReactToWall and the W check. contactNormal_ adds up across calls until Update clears it.
  if ((own->info & kGeometryEventOnly) != 0) {
    Vector3 sum;
    for (int i = 0; i < count; ++i) Vector3Add(sum, sum, NormalFromOwnSide(contacts[i], *own));
    if (count > 0) Vector3Add(contactNormal_, contactNormal_, Vector3Scale(sum, sum, 1.0f / static_cast<float>(count)));
    contactObject_.Set(other->owner);
    return kContactUsual;
  }
  const bool soft = other->owner != nullptr && other->owner->GetClassId() == kClassSimObject;
  const bool otherHasBody = other->owner != nullptr && other->owner->GetBody() != nullptr;
  const Vector3 centre = GetPositionWS();
  for (int i = 0; i < count; ++i) {
    ContactParameters& contact = contacts[i];
    const Vector3 n = StoredNormal(contact);
    // Steep normals (|y| > 0.7) are ground and feed the slope, the shadow and Turn.
    if (std::fabs(n.y) > 0.7f) {
      groundHeight_ = static_cast<float>(contact.geom.pos[1]);
      groundSeen_ = 1;
      groundNormal_ = NormalFromOwnSide(contact, *own);
    }
    // Floor-like contacts carry the horse. Friction is raised, higher still during root-motion
    // animations, and the surface is moved forward at the root-motion speed.
    if (std::fabs(n.y) > 0.5f) {
      dSurfaceParameters& surface = contact.surface;
      surface.mode |= dContactMu2 | dContactFDir1 | dContactMotion1 | dContactMotion2;
      surface.mu += 6.5;
      surface.mu2 = 18.0;
      // Contacts with SimObject are made soft and keep their own contact point.
      if (soft) {
        surface.mode |= dContactSoftERP | dContactSoftCFM;
        surface.soft_cfm = 0.001;
        surface.soft_erp = 0.05;
      }
      if (rootMotionAnimation_ != 0) surface.mu += 20.5;
      Vector3 direction = forward_;
      if (otherHasBody && !IsFirstGeometry(contact, *own)) {
        Vector3Subtract(direction, GetFrictionDirection(contact), forward_);
      }
      SetFrictionDirection(contact, direction);
      surface.motion1 = rootMotionVelocity_.z;
      surface.motion2 = rootMotionVelocity_.x;
    } else {
      // Near-vertical contacts are almost frictionless so the body slides along walls.
      contact.surface.mu = 0.01;
    }
    if (!soft) SetContactPoint(contact, centre);
  }
  // Asks the caller to keep the surface values set here.
  return kContactKeepSurface;
}

void Horse::Draw() {
  if (!GetActive()) return;
  const float dt = GetFrameTime();
  // The shadow fades in or out over one second. groundSeen_ is cleared each draw, so HandleContact
  // has to see ground again.
  shadowFade_ = std::clamp(shadowFade_ + (groundSeen_ != 0 ? dt : -dt), 0.0f, 1.0f);
  groundSeen_ = 0;
  const EngineServices* services = GetEngineServices();
  // At graphics detail 0.1 or below no shadow is drawn.
  if (shadowFade_ > 0 && services != nullptr && services->GetGraphicsDetailLevel() > 0.1f) {
    shadow_.Draw(GetPositionWS(), skinMesh_.Get(), {58.0f, 70.0f, 5.5f, 0.04f}, false);
  }
  Object::Draw();
}

// A Horse transport enters the left or right mount state. The rider's skin plays the matching
// mount animation, then HorseIdle, with root motion applied.
void StartMount(Object& transport, SkinMesh* rider, bool right) {
  if (transport.GetClassId() == kClassHorse) {
    static_cast<Horse&>(transport).SetState(right ? kHorseMountRight : kHorseMount, false);
  }
  if (rider == nullptr) return;
  rider->SetSkinMeshAnimation(right ? "HorseMountRight" : "HorseMount", 0);
  rider->QueueOrStartAnimation("HorseIdle");
  rider->SetApplyRootMotion(true);
}

}  // namespace tge
