// AIPlayerFPS's think step: sensing, the target's range, looking, the
// state machine, turning and root motion.
#include <cmath>
#include <numbers>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/world/World.h"
#include "core/math/Angles.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "objects/gameplay/characters/AIPlayerFPS.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/weapons/CombatSupport.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"
#include "objects/gameplay/characters/PlayerFPS.h"

namespace tge {
namespace {

// Turn rates are dt times kPi, or a fraction or multiple of it.
constexpr float kPi = std::numbers::pi_v<float>;
// These category bits are set on the sensor sphere before each collide.
constexpr unsigned kSensorCategory = 6;
// A touched prop is pushed at most every 0.2 seconds. The push direction is lifted by 0.4 on y,
// and its size is mass × frame rate × 5.
constexpr float kPushInterval = 0.2f;
constexpr float kPushLift = 0.4f;
constexpr float kPushForce = 5.0f;
// A non-fighter looks at the target while idle within 8 units, or while following. A turn of more
// than 1.8 radians from ahead makes it look straight on.
constexpr float kLookDistance = 8.0f;
constexpr float kLookLimit = 1.8f;
// Wall steering starts after 0.5 seconds of wall contact. It aims 0.125 units along the forward
// axis beyond the point off the wall.
constexpr float kWallDelay = 0.5f;
constexpr float kWallAhead = 0.125f;
constexpr float kAttackReach = 2.5f;
// In Fight, above 4 units the character follows, between 2.4 and 4 it runs, and under 2.4 it
// attacks once the cooldown is below 0.
constexpr float kFightFollow = 4.0f;
constexpr float kFightRun = 2.4f;
// hitTime_ is set to this value after the one check an attack gets, so the same attack cannot hit
// again.
constexpr float kNoHit = 20000.0f;
// A dead character is killed after 30 seconds in Dead, or after 4 seconds without being drawn.
constexpr float kDeadKillTime = 30.0f;
constexpr float kUndrawnKillTime = 4.0f;
constexpr float kTwitchTime = 5.1f;
// Four bone indices, one of which is picked at random for each twitch of the dead rag-doll.
constexpr int kTwitchBones[] = {1, 19, 49, 68};
// The first range event (enter Far); each range has an enter and an exit.
constexpr int kRangeEventFirst = AIPlayerFPS::kOnAIPlayerFPSEnterSensorFar;

// Per state the start event; the stop event follows it. 0: none.
constexpr int kStateEvents[] = {
    AIPlayerFPS::kOnAIPlayerFPSStartIdle,
    0,  // a path
    AIPlayerFPS::kOnAIPlayerFPSStartFight,
    AIPlayerFPS::kOnAIPlayerFPSStartAttack,
    AIPlayerFPS::kOnAIPlayerFPSStartGetHit,
    AIPlayerFPS::kOnAIPlayerFPSStartFollow,
    AIPlayerFPS::kOnAIPlayerFPSStartScared,
    0,  // inactive
    0,  // a motion
    AIPlayerFPS::kOnAIPlayerFPSStartDead,
};

// A negative state has no events. LeaveState fires the start event + 1 as the stop event.
int StartEvent(AIPlayerFPS::State state) { return state >= 0 ? kStateEvents[state] : 0; }

float Heading(const Vector3& from, const Vector3& to) { return Vector3YawFlat(to - from); }

// One sensed entry per geometry the sphere really touches, spaces entered.
void SensorNear(void* data, dGeomID a, dGeomID b) {
  // A space is opened up by colliding its contents back into this callback.
  if (IsGeomSpace(a) != 0 || IsGeomSpace(b) != 0) {
    CollideSpaces(a, b, data, &SensorNear);
    return;
  }
  auto* self = static_cast<AIPlayerFPS*>(data);
  dContactGeom contact{};
  // Only one contact is asked for; pairs that only touch bounding boxes add nothing.
  if (CollideGeoms(a, b, 1, &contact, sizeof(contact)) <= 0) return;
  // The geometry that is not the sensor sphere gives the owner to sense.
  GeometryRecord* record = GetGeomData(a == ToOde(self->GetSensorGeometry()) ? b : a);
  if (record != nullptr && record->owner != nullptr) self->Sense(record->owner);
}

}  // namespace

void AIPlayerFPS::Update() {
  if (!GetActive()) return;
  // The DeletionHold spans the whole think step, including the events and scripts fired inside it.
  const DeletionHold hold;
  Think();
}

// The order matters: sensing and TrackTarget refresh distance and target health before the state
// step reads them, and the yaw is turned before root motion is taken.
void AIPlayerFPS::Think() {
  SkinMesh* skin = GetSkinMesh();
  if (skin == nullptr) return;
  const float dt = GetFrameTime();
  timeSinceNoTurningChange_ += dt;
  skin->UpdateAnimation(dt);
  SensorStep();
  if (state_ != kDead) LookStep(dt);
  TrackTarget();
  PushTouchedProp(dt);
  OpenTouchedDoor();
  timeInState_ += dt;
  timeSinceDrawn_ += dt;
  timeSinceTargetChange_ += dt;
  if (paused_ != 0) {
    Queue("N_Neutral");
  } else {
    RunStateStep(dt);
  }
  TurnAndSteer(dt);
  TakeRootMotion(dt);
  // Contact flags and touched objects are cleared after use, so each one lasts a single think
  // step.
  floorContact_ = wallContact_ = touchingAI_ = touchingPlayer_ = false;
  run_.touchedDoor.Reset();
  run_.touchedProp.Reset();
}

// ---- Sensing.

void AIPlayerFPS::SensorStep() {
  // The sphere's radius is sensorFar_.
  dGeomID sphere = ToOde(sensor_.Make(sensorFar_));
  if (sphere == nullptr) return;
  SetGeomCategoryBits(sphere, kSensorCategory);
  SetGeomPosition(sphere, GetPositionWS());
  // The sensed list is rebuilt from scratch on every step.
  run_.sensed.clear();
  World* world = GetWorld();
  PhysicsSpace* space = world != nullptr ? world->GetCollisionSpace() : nullptr;
  if (space != nullptr) CollideSpaces(reinterpret_cast<dGeomID>(ToOde(space)), sphere, this, &SensorNear);
  Object* target = run_.target.Get();
  bool seen = false;
  for (const SensorEntry& entry : run_.sensed) {
    if (target == nullptr || entry.object.Get() != target) continue;
    seen = true;
    distanceToTarget_ = Vector3Length(target->GetPositionWS() - GetPositionWS());
    const float d = distanceToTarget_;
    // Ranges are tested from nearest to farthest. With limits of 2, 4 and 10, a distance of 3
    // gives kClose and 12 gives kFar.
    SetRange(d < sensorNear_ ? kNear : d < sensorClose_ ? kClose : d < sensorMid_ ? kMid : kFar);
  }
  // When the target was not sensed at all, its current range's exit event fires and the range
  // becomes kOutside.
  if (!seen && target != nullptr && range_ != kOutside) {
    FireEvent(kRangeEventFirst + 2 * (range_ - 1) + 1, target);
    previousRange_ = range_;
    range_ = kOutside;
  }
}

void AIPlayerFPS::Sense(Object* owner) {
  if (owner->GetClassId() == kClassPlayerFPS) {
    // Players get a fixed entry. Other characters are asked for their groups through commands, and
    // the character never senses itself.
    run_.sensed.push_back({ObjectRef<>(owner), 1, 0});
  } else if (owner->GetClassId() == kClassAIPlayerFPS && owner != this) {
    std::uint32_t characterGroup = 0, fightGroup = 0;
    owner->ExecuteCommand(AIPlayerFPS::kGetAIPlayerFPSCharacterGroup, &characterGroup);
    owner->ExecuteCommand(AIPlayerFPS::kGetAIPlayerFPSFightGroup, &fightGroup);
    run_.sensed.push_back({ObjectRef<>(owner), static_cast<std::int32_t>(characterGroup), fightGroup});
  }
}

void AIPlayerFPS::SetRange(Range range) {
  if (range == range_) return;
  Object* target = run_.target.Get();
  // The old range's exit fires before the new range's enter. kOutside fires neither.
  if (range_ > kOutside) FireEvent(kRangeEventFirst + 2 * (range_ - 1) + 1, target);
  if (range > kOutside) FireEvent(kRangeEventFirst + 2 * (range - 1), target);
  previousRange_ = range_;
  range_ = range;
}

float AIPlayerFPS::AskHealth(Object& object) const {
  // -1 marks no answer: when the PlayerFPS query leaves it at -1, the AIPlayerFPS query is tried.
  // FindEnemy skips anything that is not above 0.
  float health = -1.0f;
  object.ExecuteCommand(PlayerFPS::kGetPlayerFPSHealth, &health);
  if (health == -1.0f) object.ExecuteCommand(AIPlayerFPS::kGetAIPlayerFPSHealth, &health);
  return health;
}

Object* AIPlayerFPS::FindEnemy() const {
  for (const SensorEntry& entry : run_.sensed) {
    Object* object = entry.object.Get();
    // The first match in sensor order wins, and the current target is never picked again.
    if (object != nullptr && object != run_.target.Get() && entry.a == 1 && AskHealth(*object) > 0) return object;
  }
  return nullptr;
}

Object* AIPlayerFPS::FindThreat() const {
  for (const SensorEntry& entry : run_.sensed) {
    Object* object = entry.object.Get();
    // A threat is the first sensed entry, other than the target, whose b shares a bit with
    // characterGroup_.
    if (object != nullptr && object != run_.target.Get() && (entry.b & characterGroup_) != 0) return object;
  }
  return nullptr;
}

void AIPlayerFPS::SetTarget(Object* target) {
  // Setting the same target again leaves previousTarget and the change timer as they are.
  if (run_.target.Get() == target) return;
  run_.previousTarget = run_.target;
  run_.target.Set(target);
  timeSinceTargetChange_ = 0;
}

// A character that does not fight turns its head towards what it follows
// or watches.
void AIPlayerFPS::LookStep(float dt) {
  auto* left = static_cast<Bone*>(run_.leftLookBone.Get());
  auto* right = static_cast<Bone*>(run_.rightLookBone.Get());
  if (fightGroup_ != 0 || left == nullptr || right == nullptr) return;
  float wanted = 0;
  if ((distanceToTarget_ < kLookDistance && state_ == kIdle) || state_ == kFollow) {
    // The heading is taken relative to yaw_ + kPi and wrapped to about ±π before the limit test.
    wanted = Heading(GetPositionWS(), targetPosition_) - (yaw_ + kPi);
    WrapAngleInPlace(wanted);
    if (std::fabs(wanted) > kLookLimit) wanted = 0;
  }
  TurnAngleTowards(lookAngle_, wanted, dt * kPi, nullptr);
  Quaternion rotation;
  // lookAngle_ goes into the second angle argument, with the other two at 0, and each look bone
  // gets half of that rotation.
  QuaternionFromYawPitchRoll(rotation, 0, lookAngle_, 0);
  for (Bone* bone : {left, right}) {
    bone->SetBoneRotation(rotation);
    bone->SetRotationBlend(0.5f);
  }
}

void AIPlayerFPS::TrackTarget() {
  Object* target = run_.target.Get();
  if (target == nullptr) return;
  // The distance set here, from the target's world position, overwrites the one SensorStep
  // computed in the same step.
  targetPosition_ = target->GetPositionWS();
  const Vector3 offset = targetPosition_ - GetPositionWS();
  distanceToTarget_ = Vector3Length(offset);
  directionToTarget_ = Normalized(offset);
  targetHealth_ = AskHealth(*target);
}

void AIPlayerFPS::PushTouchedProp(float dt) {
  pushTimer_ += dt;
  Object* prop = run_.touchedProp.Get();
  // The timer keeps running while nothing is touched, so the first touch after 0.2 seconds pushes
  // at once.
  if (prop == nullptr || pushTimer_ <= kPushInterval) return;
  Vector3 d = Normalized(prop->GetPositionWS() - GetPositionWS());
  d.y += kPushLift;
  Push(*prop, d * (prop->GetMass() * GetFrameRate() * kPushForce));
  pushTimer_ = 0;
}

// A closed Door in the way opens, unless it only joins two parts of the
// target's own cell.
void AIPlayerFPS::OpenTouchedDoor() {
  Object* target = run_.target.Get();
  Object* touched = run_.touchedDoor.Get();
  if (target == nullptr || touched == nullptr || touched->GetClassId() != kClassDoor) return;
  auto* door = static_cast<Door*>(touched);
  if (door->GetState() != DoorState::kClosed) return;
  // Within the target's own space, only a door outside a connection space opens.
  if (GetSpace() != target->GetSpace() || door->IsInConnectionSpace() == 0) door->Open(this);
}

// ---- States.

void AIPlayerFPS::Play(const char* name) {
  // Play starts the named animation at once; Queue leaves the switch to QueueOrStartAnimation.
  if (SkinMesh* skin = GetSkinMesh()) skin->SetSkinMeshAnimation(name, 0);
}

void AIPlayerFPS::Queue(const char* name) {
  if (SkinMesh* skin = GetSkinMesh()) skin->QueueOrStartAnimation(name);
}

void AIPlayerFPS::SetState(State state) {
  // Without a SkinMesh the state does not change at all.
  if (GetSkinMesh() == nullptr) return;
  // previousState_ is set first because LeaveState reads it to fire the old state's stop event
  // before the new start event.
  previousState_ = state_;
  state_ = state;
  LeaveState();
  EnterState();
  // timeInState_ restarts after entry, even when the state is set to the one it already had.
  timeInState_ = 0;
}

void AIPlayerFPS::LeaveState() {
  if (const int start = StartEvent(previousState_); start != 0) FireEvent(start + 1, nullptr);
}

void AIPlayerFPS::EnterState() {
  SkinMesh* skin = GetSkinMesh();
  switch (state_) {
    case kIdle:
      Queue("N_Neutral");
      run_.target.Reset();
      break;
    case kPaht: Play("N_Forward"); break;
    case kFight: Queue("N_Forward"); break;
    case kAttack: {
      // k = 0 is left, 1 forward and 2 right. The left trail runs for 0 and 1, the right trail for
      // 1 and 2, and attackKind_ becomes 1 to 3.
      static const char* const kAttacks[] = {"M_AttackLeft", "M_AttackForward", "M_AttackRight"};
      const int k = Rand() % 3;
      Play(kAttacks[k]);
      if (k <= 1 && run_.attackTrailLeft) run_.attackTrailLeft->Start();
      if (k >= 1 && run_.attackTrailRight) run_.attackTrailRight->Start();
      skin = GetSkinMesh();
      // The attack's length is read from the entry that Play just started, before R_Forward is
      // queued behind it.
      attackLength_ = skin != nullptr ? skin->GetAnimationLength(skin->GetCurrentEntryIndex()) : 0;
      hitTime_ = attackEvaluationTime_;
      Queue("R_Forward");
      attackKind_ = static_cast<std::uint32_t>(k + 1);
      break;
    }
    case kGetHit:
      if (skin != nullptr) {
        // getHitName_ comes from the last Hit.
        skin->SetSkinMeshAnimation(getHitName_, 0);
        getHitLength_ = skin->GetAnimationLength(skin->GetCurrentEntryIndex());
      }
      neutralQueued_ = false;
      break;
    case kFollow:
      Play("N_Forward");
      // Clearing the waypoints makes FollowStep repath on its first step.
      if (PathRecord* path = path_.Get()) path->waypoints.clear();
      break;
    case kScared:
      Play("R_Forward");
      run_.target.Reset();
      break;
    case kInactive:
    case kMotion: run_.target.Reset(); break;
    case kDead:
      if ((flags_ & kUseDieAnimation) != 0 && skin != nullptr) {
        skin->SetSkinMeshAnimation("N_Die", 0);
        // Animation is stopped 0.05 seconds before the die animation's end.
        deathEnd_ = skin->GetAnimationLength(skin->GetCurrentEntryIndex()) - 0.05f;
        ExecuteCommand(kCommandStopPhysics, nullptr);
      } else if ((flags_ & kUseDieAnimation) == 0 && run_.speaker) {
        if (Object* speaker = run_.speaker.Get(); speaker->GetClassId() == kClassSound) {
          static_cast<Sound*>(speaker)->PlaySoundEntry("N_Die");
        }
      }
      run_.target.Reset();
      break;
    default: break;
  }
  if (const int start = StartEvent(state_); start != 0) FireEvent(start, nullptr);
}

void AIPlayerFPS::RunStateStep(float dt) {
  // States with no case here, such as kPaht and kInactive, do nothing per step.
  switch (state_) {
    case kIdle: IdleStep(); break;
    case kFight: FightStep(dt); break;
    case kAttack: AttackStep(); break;
    case kGetHit: GetHitStep(); break;
    case kFollow: FollowStep(dt); break;
    case kScared: Queue("N_Scare"); break;
    case kMotion:
      if (timeInState_ > motionLength_) SetState(kIdle);
      break;
    case kDead: DeadStep(dt); break;
    default: break;
  }
}

void AIPlayerFPS::IdleStep() {
  // Only a fighter looks for an enemy, and only after 0.2 seconds in Idle.
  Object* enemy = !run_.sensed.empty() && fightGroup_ != 0 && timeInState_ > 0.2f ? FindEnemy() : nullptr;
  if (enemy != nullptr) {
    SetTarget(enemy);
    SetState(kFight);
    Play("N_Forward");
    return;
  }
  // While idle, targetPosition_ follows the character's own position.
  targetPosition_ = GetPositionWS();
  Queue("N_Neutral");
}

void AIPlayerFPS::FightStep(float dt) {
  // During the first 0.3 seconds of Fight nothing happens, so a new attack waits at least that
  // long. Attack leaves the cooldown at 0, the first step after the wait subtracts dt to make it
  // negative, and the next step attacks.
  if (run_.target && timeInState_ > 0.3f) {
    if (targetHealth_ <= 0) return SetState(kIdle);
    if (distanceToTarget_ > kFightFollow) return SetState(kFollow);
    if (distanceToTarget_ > kFightRun) {
      if (noTurning_ != 0) Play("R_Forward");
      Queue("R_Forward");
    } else if (attackCooldown_ < 0) {
      return SetState(kAttack);
    }
    attackCooldown_ -= dt;
  }
  // Every 8 seconds the target is swapped for any other sensed enemy, and the timer restarts even
  // if none is found.
  if (timeSinceTargetChange_ > 8.0f) {
    if (Object* enemy = FindEnemy()) SetTarget(enemy);
    timeSinceTargetChange_ = 0;
  }
}

// One hit per attack, when the target is still within reach.
void AIPlayerFPS::AttackStep() {
  if (timeInState_ > hitTime_) {
    // The hit goes out once, at hitTime_, and only within 2.5 units of a target that still exists.
    if (distanceToTarget_ < kAttackReach && run_.target) {
      SendHit(run_.target.Get(), this, targetPosition_, directionToTarget_, damage_, damageGroup_, attackKind_);
      attackCooldown_ = 0;
    }
    hitTime_ = kNoHit;
  }
  if (state_ == kAttack && timeInState_ > attackLength_) {
    SetState(kFight);
    attackCooldown_ = 0;
  }
}

void AIPlayerFPS::GetHitStep() {
  const bool fights = fightGroup_ != 0 && run_.target;
  if (health_ > 0) {
    // The neutral animation starts 0.3 seconds before the get-hit animation ends, and only once
    // per hit.
    if (!neutralQueued_ && timeInState_ > getHitLength_ - 0.3f) {
      Play(fights ? "M_Neutral" : "N_Neutral");
      neutralQueued_ = true;
    }
    if (timeInState_ > getHitLength_) SetState(fights ? kFight : kIdle);
    return;
  }
  getHitLength_ = 0.1f;
  // A fatal GetHit waits 0.1 seconds before the fall.
  if (timeInState_ <= 0.1f) return;
  if ((flags_ & kUseDieAnimation) == 0) {
    FallToRagDoll();
    SkinMesh* skin = GetSkinMesh();
    // The push is 4 times the hit direction flat, plus 1.5 up. A direction of (1,0,0) gives
    // (4,1.5,0), and with no bone found the skin gets twice that, (8,3,0).
    const Vector3 f{4 * hitDirection_.x, 1.5f, 4 * hitDirection_.z};
    Bone* bone = skin != nullptr ? skin->FindNearestBone(hitPosition_, true, false) : nullptr;
    if (bone != nullptr) bone->ApplyBodyVector(BodyVector::kAddForce, f);
    if (skin != nullptr) skin->ApplyBodyVector(BodyVector::kAddForce, bone != nullptr ? f : f * 2);
  }
  SetState(kDead);
}

void AIPlayerFPS::DeadStep(float dt) {
  SkinMesh* skin = GetSkinMesh();
  // Killing is checked before the skin, so a character without a skin is still removed.
  if (timeInState_ > kDeadKillTime || timeSinceDrawn_ > kUndrawnKillTime) {
    Kill();
    return;
  }
  if (skin == nullptr) return;
  if ((flags_ & kUseDieAnimation) != 0) {
    // With the die animation, the body freezes at deathEnd_.
    if (timeInState_ > deathEnd_) skin->SetAnimate(false);
    return;
  }
  // The rag-doll is restarted on every step; twitches only happen during the first 5.1 seconds.
  skin->StartRagDoll(0.1f);
  if (timeInState_ >= kTwitchTime) return;
  twitchTimer_ += dt;
  if (twitchTimer_ <= 1.0f) return;
  // The timer restarts at RandomUnit() rather than 0, so the waits between twitches vary.
  twitchTimer_ = RandomUnit();
  if (Bone* bone = skin->GetBoneObject(kTwitchBones[Rand() % 4])) {
    const float m = bone->GetMass();
    bone->ApplyBodyVector(BodyVector::kAddForce, Vector3{-0.2f * m, 0.8f * m, 0.2f * m} * (GetFrameRate() * 7.0f));
  }
}

// ---- Turning and moving.

void AIPlayerFPS::TurnAndSteer(float dt) {
  const Vector3 position = GetPositionWS();
  // kPaht and kDead never turn here.
  const bool moving = state_ != kPaht && state_ != kDead;
  if (moving && run_.target && !wallContact_ && noTurning_ == 0) {
    Vector3 flat = targetPosition_ - position;
    flat.y = 0;
    TurnAngleTowards(yaw_, Vector3YawFlat(flat), dt * kPi / 2, nullptr);
  }
  // Wall steering is skipped while touching a character or player, and its timer resets whenever
  // any of these conditions fails.
  if (moving && wallContact_ && !touchingAI_ && !touchingPlayer_ && noTurning_ == 0) {
    wallTimer_ += dt;
    if (wallTimer_ > kWallDelay) {
      // The aim is one normal away from the wall point, a little ahead along the forward axis
      // taken in the last TakeRootMotion call.
      const Vector3 aim = wallPoint_ + wallNormal_ + forwardAxis_ * kWallAhead;
      TurnAngleTowards(yaw_, Heading(position, aim), dt * 2 * kPi, nullptr);
    }
  } else {
    wallTimer_ = 0;
  }
  // The yaw is applied on every step, even when nothing turned.
  ApplyYaw();
}

void AIPlayerFPS::ApplyYaw() {
  Quaternion rotation;
  QuaternionFromYawPitchRoll(rotation, yaw_, 0, 0);
  SetRotation(rotation, true);
}

// The animation's root motion per second becomes the ground's surface
// motion in the next contacts.
void AIPlayerFPS::TakeRootMotion(float dt) {
  SkinMesh* skin = GetSkinMesh();
  Vector3 offset = skin != nullptr ? skin->GetRootMotion() : Vector3{};
  // Only the horizontal root motion is kept.
  offset.y = 0;
  rootVelocity_ = offset;
  forwardAxis_ = GetAxisZWS();
  // Motion per frame becomes motion per second: 0.05 units at dt 0.02 gives 2.5. Zero motion or a
  // zero dt keeps the offset unscaled.
  if (Vector3Length(offset) > 0 && dt > 0) rootVelocity_ = offset * (1.0f / dt);
}

}  // namespace tge
