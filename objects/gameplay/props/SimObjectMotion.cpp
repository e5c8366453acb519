// SimObject's contacts, per-frame motion, hard hits and kinematic following.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Random.h"
#include "core/world/World.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/gameplay/world/Space.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

constexpr float kMaxSpeed = 50.0f;
constexpr float kMaxSpin = 10.0f;
constexpr float kBrake = 0.05f;
constexpr float kSpinClamp = 2.0f;
constexpr float kContactBounceVelocity = 0.3f;
// A hard hit: moving away from the contact this fast, this long after the last.
constexpr float kHardHitSpeed = 4.0f;
constexpr float kHardHitFacing = 0.5f;
constexpr float kHardHitInterval = 0.2f;
constexpr float kHitEffectLift = 0.1f;
constexpr float kPushSpeed = 4.0f;
constexpr float kPushInterval = 1.0f;
constexpr float kPushDamage = 40.0f;
// Tries at a random vector across the normal before giving up on one.
constexpr int kHitVectorDraws = 64;

void SetRow(Matrix4& m, int row, const Vector3& v) {
  m.m[row * 4] = v.x;
  m.m[row * 4 + 1] = v.y;
  m.m[row * 4 + 2] = v.z;
}

bool IsZero(const Vector3& v) { return Vector3LengthSquared(v) < 1e-12f; }

}  // namespace

Vector3 DrawHitVector() {
  const float x = static_cast<float>(Rand() & 15);
  const float y = static_cast<float>(Rand() & 15);
  const float z = static_cast<float>(Rand() & 15);
  return {x, y, z};
}

// A vector drawn along the normal (or zero) would leave the x row zero.
Matrix4 HitEffectPlacement(const Vector3& point, const Vector3& normal, Vector3 (*draw)()) {
  Matrix4 placement;
  Matrix4Identity(placement);
  if (!IsZero(normal)) {
    Vector3 across = Cross(normal, draw());
    for (int tries = 1; tries < kHitVectorDraws && IsZero(across); ++tries) across = Cross(normal, draw());
    if (!IsZero(across)) {
      const Vector3 x = Normalized(Cross(across, normal));
      SetRow(placement, 0, x);
      SetRow(placement, 1, Normalized(Cross(normal, x)));
      SetRow(placement, 2, normal);
    }
  }
  SetRow(placement, 3, {point.x + normal.x * kHitEffectLift, point.y + normal.y * kHitEffectLift,
                        point.z + normal.z * kHitEffectLift});
  return placement;
}

// Inside the physics step: records the contact and writes the surfaces; the
// events wait for Update.
int SimObject::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  if (other != nullptr && (flags_ & kEnableHitEvent) != 0 && (hitEventCategory_ & other->categoryBits) != 0) {
    run_.hitObject.Set(other->owner);
  }
  if (other != nullptr && other->owner != nullptr && other->owner->GetClassId() == kClassAIPlayerFPS) {
    run_.touchedCharacter.Set(other->owner);
  }
  if ((flags_ & kAnimated) != 0 && other != nullptr) WakeWhatRides(*other);
  PhysicsGeom* mine = own->transformGeometry != nullptr ? own->transformGeometry : own->geometry;
  const bool eventOnly = other != nullptr && (other->info & kGeometryEventOnly) != 0;
  for (int i = 0; i < count; ++i) {
    ContactParameters& contact = contacts[i];
    const float sign = contact.geom.g2 == ToOde(mine) ? -1.0f : 1.0f;
    const Vector3 n{static_cast<float>(contact.geom.normal[0]) * sign, static_cast<float>(contact.geom.normal[1]) * sign,
                    static_cast<float>(contact.geom.normal[2]) * sign};
    const float depth = static_cast<float>(contact.geom.depth);
    if (!eventOnly && depth > deepestContact_) {
      deepestContact_ = depth;
      contactPoint_ = {static_cast<float>(contact.geom.pos[0]) + n.x * depth,
                       static_cast<float>(contact.geom.pos[1]) + n.y * depth,
                       static_cast<float>(contact.geom.pos[2]) + n.z * depth};
      contactNormal_ = n;
      hadContact_ = true;
    }
    contact.surface.mu += friction_;
    // A platform or a lift gives what rides it no bounce when it starts.
    if ((flags_ & kAnimated) != 0) continue;
    contact.surface.mode |= dContactBounce;
    contact.surface.bounce += bounce_;
    contact.surface.bounce_vel += kContactBounceVelocity;
  }
  EnableUpdate();
  return kContactKeepSurface;
}

// A resting body that an animated prop carries would sleep through its
// moves: the prop, moving, wakes what touches it.
void SimObject::WakeWhatRides(const GeometryRecord& other) {
  PhysicsBody* own = GetBody();
  PhysicsBody* rider = other.owner != nullptr ? other.owner->GetBody() : nullptr;
  if (own == nullptr || rider == nullptr || rider == own) return;
  Vector3 velocity;
  GetBodyLinearVel(&velocity, ToOde(own));
  if (!IsZero(velocity)) EnableBody(ToOde(rider), 1);
}

void SimObject::Update() {
  if (!GetActive()) return;
  const DeletionHold hold;
  const float dt = GetFrameTime();
  if ((flags_ & kAnimated) != 0) StillUnlessMoved();
  const bool awake = IsBodyEnabled();
  UpdateRest(awake);
  if (awake && (flags_ & kAnimated) == 0) {
    const Vector3 velocity = GetLinearVelocity();
    LimitMotion(velocity, GetMass());
    timeSinceHitEffect_ += dt;
    const float speed = Vector3Length(velocity);
    const Vector3 toObject = Normalized(GetPositionWS() - contactPoint_);
    if (hadContact_ && Vector3Dot(Normalized(velocity), toObject) > kHardHitFacing &&
        timeSinceHitEffect_ > kHardHitInterval && speed > kHardHitSpeed) {
      HardHit();
    }
    EngineServices* services = GetEngineServices();
    if (services != nullptr && run_.sound) {
      const Vector3 position = GetPositionWS();
      services->UpdateSoundVolume(run_.sound.Get(), std::min(speed, 1.0f) * (hadContact_ ? 1.0f : 0.0f));
      services->SetSoundPosition(run_.sound.Get(), &position);
    }
    PushTouchedCharacter(velocity, dt);
    run_.touchedCharacter.Reset();
    deepestContact_ = 0;
    hadContact_ = false;
  }
  if ((flags_ & kEnableHitEvent) != 0) UpdateHitEvent(dt);
}

void SimObject::UpdateRest(bool awake) {
  EngineServices* services = GetEngineServices();
  if (awake == awake_) return;
  awake_ = awake;
  if (services != nullptr && run_.sound) {
    if (awake) services->StartSound(run_.sound.Get(), 1);
    else services->StopSound(run_.sound.Get());
    services->UpdateSoundVolume(run_.sound.Get(), 0);
  }
  if ((flags_ & kEnableRestEvent) != 0) FireEvent(awake ? kOnSimObjectStopRest : kOnSimObjectStartRest, nullptr);
}

// Brakes a runaway body and caps its spin.
void SimObject::LimitMotion(const Vector3& velocity, float mass) {
  if (Vector3Length(velocity) > kMaxSpeed) ApplyBodyVector(BodyVector::kAddForce, velocity * (-mass * kBrake));
  Vector3 spin = GetAngularVelocity();
  if (Vector3Length(spin) > kMaxSpin) ApplyBodyVector(BodyVector::kAddTorque, spin * (-mass * kBrake));
  bool clamped = false;
  for (float* c : {&spin.x, &spin.y, &spin.z}) {
    const float limited = std::clamp(*c, -kSpinClamp, kSpinClamp);
    clamped = clamped || limited != *c;
    *c = limited;
  }
  if (clamped) ApplyBodyVector(BodyVector::kSetAngularVelocity, spin);
}

void SimObject::HardHit() {
  const Matrix4 placement = HitEffectPlacement(contactPoint_, contactNormal_, &DrawHitVector);
  ObjectHooks* hooks = GetObjectHooks();
  Object* parent = GetSpace();
  if (hooks != nullptr && parent != nullptr) hooks->SpawnGlobalHitEffects(hitEffectMask_, *parent, placement, nullptr, 1.0f);
  timeSinceHitEffect_ = 0;
  TakeDamage(damage_, this);
}

// Only a prop a magnet threw pushes, at most once a second.
void SimObject::PushTouchedCharacter(const Vector3& velocity, float dt) {
  timeSincePush_ += dt;
  Object* character = run_.touchedCharacter.Get();
  if (character == nullptr || !pushArmed_ || timeSincePush_ <= kPushInterval) return;
  if (Vector3Length(velocity) <= kPushSpeed) return;
  const Vector3 position = GetPositionWS();
  const Vector3 direction = Normalized(velocity);
  if (Vector3Dot(position - character->GetPositionWS(), direction) <= 0) return;
  timeSincePush_ = 0;
  HitMessage hit{this, position, direction, kPushDamage, 0xFFFFFFFFu, 0xFFFFFFFFu};
  character->ExecuteCommand(kApplyHit, &hit);
}

void SimObject::UpdateHitEvent(float dt) {
  if (run_.hitObject && hitEventTimer_ > hitEventRepeatTime_) {
    FireEvent(kOnSimObjectHit, run_.hitObject.Get());
    hitEventTimer_ = 0;
  }
  run_.hitObject.Reset();
  hitEventTimer_ += dt;
}

void SimObject::InvalidateWorldTransform() {
  Object::InvalidateWorldTransform();
  ObjectPhysics* physics = GetPhysics();
  if ((flags_ & kAnimated) != 0 && physics != nullptr && physics->body != nullptr) FollowTransform();
}

// The body, kinematic, is set aside while the transform gives the world
// placement. It starts the frame where the last frame's moves put it and
// takes the velocity that brings it to the placement over the coming step,
// so that what stands on it moves with it (a prop moved twice in a frame
// goes from the frame's start to the last placement). A frame that moves it
// no more stills it (StillUnlessMoved). In a paused World it is placed there
// outright.
void SimObject::FollowTransform() {
  ObjectPhysics& physics = *GetPhysics();
  PhysicsBody* body = std::exchange(physics.body, nullptr);
  InvalidateLocalMatrix();
  SetFlag(kFlagWorldMatrixValid, false);
  const Vector3 position = GetPositionWS();
  const Quaternion rotation = GetRotationWS();
  physics.body = body;
  SetFlag(kFlagMatrixValid, false);
  dBodyID ode = ToOde(body);
  const World* world = GetWorld();
  const std::uint64_t mark = world != nullptr ? world->GetStepMark() : 0;
  if (run_.followMark != mark) {
    run_.followFrom = lastPosition_;
    run_.followMark = mark;
  }
  if (GetFrameTime() > 0) {
    EnableBody(ode, 1);
    SetBodyPosition(ode, run_.followFrom);
    SetBodyLinearVel(ode, (position - run_.followFrom) * GetFrameRate());
    EnableUpdate();
  } else {
    SetBodyPosition(ode, position);
    SetBodyLinearVel(ode, {});
  }
  SetBodyAngularVel(ode, {});
  SetBodyRotation(ode, rotation);
  lastPosition_ = position;
}

void SimObject::StillUnlessMoved() {
  ObjectPhysics* physics = GetPhysics();
  const World* world = GetWorld();
  if (physics == nullptr || physics->body == nullptr || world == nullptr ||
      run_.followMark == world->GetStepMark()) {
    return;
  }
  dBodyID ode = ToOde(physics->body);
  SetBodyPosition(ode, lastPosition_);
  SetBodyLinearVel(ode, {});
}

}  // namespace tge
