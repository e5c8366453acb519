// Weapon's three ways of firing: a launched clone of the Ammunition, a ray,
// and the pre-made clone thrown from the hand. Without a Space nothing
// leaves the weapon.
#include <cstdint>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Random.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/CombatSupport.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {

// Speed per frame-rate unit: Launch turns speed into a force of speed times mass along the round's
// Z, so at a frame rate of 60 a projectile gets 30 × 60 = 1800, times its mass.
constexpr float kLaunchForce = 30.0f;
// The ray runs from origin + d × 0.65 to origin + d × range_, so nothing within the first 0.65 of
// d is hit.
constexpr float kRayStart = 0.65f;
// With precision 2 and both multipliers 1, spread is 2 / 90 ≈ 0.022, the most each axis of the aim
// can move.
constexpr float kSpreadDivisor = 90.0f;
constexpr float kEffectLift = 0.01f;
// Push forces are scaled by the target's mass: 400 for a bone, 300 for other pushed objects, 150
// when the weapon fires automatically.
constexpr float kBoneShotForce = 400.0f;
constexpr float kShotForce = 300.0f;
constexpr float kAutomaticShotForce = 150.0f;
// Speed factor of a weak throw, giving 0.4 × 30 = 12 per frame-rate unit instead of 30.
constexpr float kWeakThrow = 0.4f;

// The classes a shot hurts instead of pushing (a SimObject both).
bool TakesShotHit(int classId) {
  // A SimObject takes the hit and is then pushed as well; every other listed class only takes the
  // hit.
  switch (classId) {
    case kClassPlayerFPS:
    case kClassAIPlayerFPS:
    case kClassSimJoint:
    case kClassPlayerTP:
    case kClassSimObject:
    case kClassAIPlayer: return true;
    default: return false;
  }
}

// -1 to 0.9998 in steps of 0.0002.
float Spread() { return static_cast<float>(Rand() % 10000) * 0.0002f - 1.0f; }

// Starts a launched or thrown round's body moving forward along its own Z.
void Launch(Object& round, float speed) {
  // The body is created and started before the force goes on; the mass factor makes the result the
  // same for any round's mass.
  round.ExecuteCommand(kCommandCreatePhysics, nullptr);
  round.ExecuteCommand(kCommandStartPhysics, nullptr);
  round.ApplyBodyVector(BodyVector::kAddRelativeForce, {0, 0, speed * round.GetMass()});
  if (round.GetClassId() == kClassAmmunition) static_cast<Ammunition&>(round).Fire();
}

}  // namespace

void Weapon::Shoot(const Vector3& origin, const Vector3& aim) {
  if (GetSpace() == nullptr) return;
  // Any type other than 1, 2 or 4, including the default 0, fires nothing.
  switch (type_) {
    case kProjectile: LaunchProjectile(); break;
    case kHitScan: CastRay(origin, aim); break;
    case kThrown: Throw(); break;
    default: break;
  }
}

void Weapon::LaunchProjectile() {
  Ammunition* ammunition = GetAmmunition();
  ObjectHooks* hooks = GetObjectHooks();
  if (ammunition == nullptr || hooks == nullptr) return;
  // The pose is read from the Ammunition child before cloning and copied onto the clone, so the
  // round leaves from where the child sits.
  const Vector3 position = ammunition->GetPositionWS();
  const Quaternion rotation = ammunition->GetRotationWS();
  Object* round = hooks->CloneObject(*ammunition, *GetSpace(), true, true, false);
  if (round == nullptr) return;
  round->SetWSOrientation(true);
  round->SetPosition(position, true);
  round->SetRotation(rotation, true);
  Launch(*round, GetFrameRate() * kLaunchForce);
}

void Weapon::CastRay(const Vector3& origin, const Vector3& aim) {
  const Ammunition* ammunition = GetAmmunition();
  if (ammunition == nullptr) return;
  const float spread = ammunition->GetPrecisionMul() * precisionMul_ * precision_ / kSpreadDivisor;
  Vector3 d = aim;
  // Each axis moves by its own random amount in [-spread, spread) and d is not renormalised, so
  // both ends of the ray shift slightly.
  d.x += Spread() * spread;
  d.y += Spread() * spread;
  d.z += Spread() * spread;
  SpaceRayHit hit;
  Space* space = GetSpace();
  // No hit (a return of 0) means no effect, damage or push.
  if (space->RayQuery(this, origin + d * kRayStart, origin + d * range_,
                      ammunition->GetCollisionCategory(), &hit, 1) == 0) {
    return;
  }
  Object* target = hit.record != nullptr ? hit.record->owner : nullptr;
  // Held weakly so that, if spawning effects removes the target, keep.Get() turns null and the
  // damage and push below are skipped.
  const ObjectRef<> keep(target);
  Object* effectParent = target == nullptr || target->GetClassId() == kClassBone ? space : target;
  // Without a collision record every bit is allowed, leaving the Ammunition's hit-effect group
  // alone to choose the effects.
  const std::uint32_t bits = (hit.record != nullptr ? hit.record->hitEffectMask : ~0u) & ammunition->GetHitEffectGroup();
  ObjectHooks* hooks = GetObjectHooks();
  if (bits != 0 && hooks != nullptr) {
    Matrix4 placement = HitEffectPlacement(hit.position, hit.normal, &DrawHitVector);
    const Vector3 at = hit.position + hit.normal * kEffectLift;
    // Indices 12 to 14 take the effect's position, lifted 0.01 along the surface normal.
    placement.m[12] = at.x;
    placement.m[13] = at.y;
    placement.m[14] = at.z;
    hooks->SpawnGlobalHitEffects(bits, *effectParent, placement, nullptr, 1.0f);
  }
  target = keep.Get();
  if (target == nullptr) return;
  const int classId = target->GetClassId();
  // Bones are pushed, not hurt; vehicles are neither.
  if (classId == kClassBone) {
    PushAt(*target, d * (target->GetMass() * kBoneShotForce), hit.position);
    return;
  }
  if (classId == kClassVehicle) return;
  if (TakesShotHit(classId)) {
    float damage = 0;
    std::uint32_t group = 0;
    HitValues(damage, group);
    SendHit(target, this, hit.position, d, damage, group, 0);
    // Only a SimObject that still exists after the hit goes on to be pushed.
    if (classId != kClassSimObject || keep.Get() == nullptr) return;
  }
  const float force = (flags_ & kAutomaticFire) != 0 ? kAutomaticShotForce : kShotForce;
  PushAt(*target, d * (target->GetMass() * force), hit.position);
}

// A throw released before half the pre-fire time-out is a weak one.
void Weapon::Throw() {
  Object* round = run_.thrown.Get();
  ObjectHooks* hooks = GetObjectHooks();
  // If MoveObject fails, the clone stays in the hand and the reference is kept.
  if (round == nullptr || hooks == nullptr || !hooks->MoveObject(*round, *GetSpace())) return;
  run_.thrown.Reset();
  if (ObjectPhysics* physics = round->GetPhysics()) physics->flags |= kPhysicsNotLockedInSpace;
  round->SetWSOrientation(true);
  round->SetPosition(GetPositionWS() + GetAxisZWS(), true);
  round->SetRotation(GetRotationWS(), true);
  // Example: time-out 2 s and trigger held 0.8 s gives 0.8 < 1, a weak throw; with a time-out of 0
  // only a negative hold time would count as weak.
  const float k = preFireHeld_ < 0.5f * preFireTimeOut_ ? kWeakThrow : 1.0f;
  Launch(*round, k * kLaunchForce * GetFrameRate());
}

}  // namespace tge
