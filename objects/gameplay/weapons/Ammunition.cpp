// Ammunition's command table, flight, detonation, sticking and file record.
#include "objects/gameplay/weapons/Ammunition.h"

#include <algorithm>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/weapons/CombatSupport.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"

namespace tge {
namespace {

// This bit is cleared from flags_ at every Precalculate.
constexpr std::uint32_t kClearedAtLink = 0x1;
// The bone a sticking projectile must land near to wound a character.
constexpr int kWoundBone = 39;
// A hit is sent only when the projectile is closer than this to the wound bone.
constexpr float kWoundReach = 0.8f;
// Passed as the last argument of SendHit for a sticking wound.
constexpr std::uint32_t kStickKind = 20;
// Seconds that stuckObjectTimer must pass before the projectile sticks. The timer grows only on
// steps with a fresh object contact, so at 60 frames a second one step (dt of about 0.0167)
// already passes 0.01.
constexpr float kStickDelay = 0.01f;
// Added to the y of the unit blast direction without normalizing again. So (1, 0, 0) becomes (1,
// 0.3, 0): the push tilts upward and grows slightly in length.
constexpr float kBlastLift = 0.3f;
// Radius and force of the explosion applied to a dead character's SkinMesh in StickIntoCharacter.
constexpr float kCharacterBlastRadius = 4.0f;
constexpr float kCharacterBlastForce = 1000.0f;

// Characters take a blast's hit but no push.
bool TakesBlastPush(int classId) {
  // These are the four character classes. Every other class gets the push.
  return classId != kClassPlayerFPS && classId != kClassAIPlayerFPS && classId != kClassPlayerTP &&
         classId != kClassAIPlayer;
}

}  // namespace

// clang-format off
using A = Ammunition;
// Each property maps straight onto a field, or onto a bit of flags_ for Unlimited and ShowInfo.
// The last three entries are events with no arguments.
constexpr CommandEntry<Ammunition> Ammunition::kCommands[] = {
    {kSetAmmunitionType, "AmmunitionType", P, 0, {kValueDword}, FieldSetter<&A::type_>, FieldGetter<&A::type_>},
    {kSetAmmunitionRangeMul, "AmmunitionRangeMul", P, 0, {kValueFloat}, FieldSetter<&A::rangeMul_>, FieldGetter<&A::rangeMul_>},
    {kSetAmmunitionPrecisionMul, "AmmunitionPrecisionMul", P, 0, {kValueFloat}, FieldSetter<&A::precisionMul_>, FieldGetter<&A::precisionMul_>},
    {kSetAmmunitionRecoilMul, "AmmunitionRecoilMul", P, 0, {kValueFloat}, FieldSetter<&A::recoilMul_>, FieldGetter<&A::recoilMul_>},
    {kSetAmmunitionFireTimeMul, "AmmunitionFireTimeMul", P, 0, {kValueFloat}, FieldSetter<&A::fireTimeMul_>, FieldGetter<&A::fireTimeMul_>},
    {kSetAmmunitionBulletLoadTimeMul, "AmmunitionBulletLoadTimeMul", P, 0, {kValueFloat}, FieldSetter<&A::bulletLoadTimeMul_>, FieldGetter<&A::bulletLoadTimeMul_>},
    {kSetAmmunitionClipLoadTimeMul, "AmmunitionClipLoadTimeMul", P, 0, {kValueFloat}, FieldSetter<&A::clipLoadTimeMul_>, FieldGetter<&A::clipLoadTimeMul_>},
    {kSetAmmunitionMaxBulletsInClip, "AmmunitionMaxBulletsInClip", P, 0, {kValueDword}, FieldSetter<&A::maxBulletsInClip_>, FieldGetter<&A::maxBulletsInClip_>},
    {kSetAmmunitionBulletsInClip, "AmmunitionBulletsInClip", P, 0, {kValueDword}, FieldSetter<&A::bulletsInClip_>, FieldGetter<&A::bulletsInClip_>},
    {kSetAmmunitionGroup, "AmmunitionGroup", P, 0, {kValueDword}, FieldSetter<&A::group_>, FieldGetter<&A::group_>},
    {kSetAmmunitionDamage, "AmmunitionDamage", P, 0, {kValueFloat}, FieldSetter<&A::damage_>, FieldGetter<&A::damage_>},
    {kSetAmmunitionDamageRadius, "AmmunitionDamageRadius", P, 0, {kValueFloat}, FieldSetter<&A::damageRadius_>, FieldGetter<&A::damageRadius_>},
    {kSetAmmunitionDetonationTime, "AmmunitionDetonationTime", P, 0, {kValueFloat}, FieldSetter<&A::detonationTime_>, FieldGetter<&A::detonationTime_>},
    {kSetAmmunitionDetonationForce, "AmmunitionDetonationForce", P, 0, {kValueFloat}, FieldSetter<&A::detonationForce_>, FieldGetter<&A::detonationForce_>},
    {kSetAmmunitionHitEffectGroup, "AmmunitionHitEffectGroup", P, 0, {kValueDword}, FieldSetter<&A::hitEffectGroup_>, FieldGetter<&A::hitEffectGroup_>},
    {kSetAmmunitionCollisionCategory, "AmmunitionCollisionCategory", P, 0, {kValueDword}, FieldSetter<&A::collisionCategory_>, FieldGetter<&A::collisionCategory_>},
    {kSetAmmunitionUnlimited, "AmmunitionUnlimited", P, 0, {kValueDword}, FlagSetter<&A::flags_, kUnlimited>, FlagGetter<&A::flags_, kUnlimited>},
    {kSetAmmunitionShowInfo, "AmmunitionShowInfo", P, 0, {kValueDword}, FlagSetter<&A::flags_, kShowInfo>, FlagGetter<&A::flags_, kShowInfo>},
    {kOnAmmunitionFire, "OnAmmunitionFire", E, 0, {}},
    {kOnAmmunitionHit, "OnAmmunitionHit", E, 0, {}},
    {kOnAmmunitionDetonate, "OnAmmunitionDetonate", E, 0, {}},
};

// Returns the table itself, so its order and count are what the handlers see.
std::span<const CommandEntry<Ammunition>> Ammunition::Commands() { return kCommands; }
// clang-format on

Ammunition::Ammunition() : Object(kClassAmmunition) {}

// The settings and the clip; the joint and what was touched stay with the
// source.
Ammunition::~Ammunition() { DestroyJoint(); }

// The table's handlers answer first, and an answer returns without reaching Object. An action
// start fires the projectile and then still falls through to Object's handling.
int Ammunition::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Ammunition> handlers(kClassAmmunition, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandActionStartStep) Fire();
  return Object::ExecuteCommand(id, args);
}

// The owner is kept as an object reference, so GetOwner checks its class on every call.
void Ammunition::SetOwner(Weapon* owner) { owner_.Set(owner); }

// Yields the owner only while the reference gives an object whose class is Weapon; anything else
// reads as null.
Weapon* Ammunition::GetOwner() const {
  Object* owner = owner_.Get();
  return owner != nullptr && owner->GetClassId() == kClassWeapon ? static_cast<Weapon*>(owner) : nullptr;
}

// Does nothing while inactive or while already registered for update, so a repeated start does not
// fire twice. Only detonating and plain types start updating here; a sticking one waits for
// HandleContact.
void Ammunition::Fire() {
  if (!GetActive() || HasFlag(kFlagUpdateRegistered)) return;
  if (type_ == kDetonating || type_ == kPlain) EnableUpdate();
  FireEvent(kOnAmmunitionFire, nullptr);
}

// Event-only geometry is left to usual handling. An AIPlayerFPS owner goes to stuckAI and any
// other owner to stuckObject. Both are read on the next update, which is enabled by every other
// contact.
int Ammunition::HandleContact(GeometryRecord*, GeometryRecord* other, ContactParameters* contacts, int count) {
  if (other != nullptr && (other->info & kGeometryEventOnly) != 0) return kContactUsual;
  Object* owner = other != nullptr ? other->owner : nullptr;
  if (owner != nullptr && owner->GetClassId() == kClassAIPlayerFPS) {
    run_.stuckAI.Set(owner);
  } else if (owner != nullptr) {
    run_.stuckObject.Set(owner);
  }
  EnableUpdate();
  // A sticking projectile drops its contacts, so it passes into the target while StickStep
  // decides.
  if (type_ == kSticking) return kContactDrop;
  for (int i = 0; i < count; ++i) {
    // Other types bounce. Each value is added to what the contact already holds; for example, a
    // bounce of 0.1 becomes 0.3.
    contacts[i].surface.mode |= dContactBounce;
    contacts[i].surface.mu += 0.01;
    contacts[i].surface.bounce += 0.2;
    contacts[i].surface.bounce_vel += 0.1;
  }
  return kContactKeepSurface;
}

// The deletion hold spans the whole step, through Detonate and StickStep, which send hits and kill
// objects.
void Ammunition::Update() {
  if (!GetActive()) return;
  const DeletionHold hold;
  const float dt = GetFrameTime();
  if (type_ == kDetonating) {
    // The timer is never reset here. With a detonationTime_ of 3 and dt of 0.02, the 150th update
    // detonates.
    run_.detonationTimer += dt;
    if (run_.detonationTimer >= detonationTime_) Detonate();
  } else if (type_ == kSticking) {
    StickStep(dt);
  }
}

// Still in the hand, the grenade takes its holder with it.
void Ammunition::Detonate() {
  // A projectile without a body counts as still held. Its owner's holder then takes kInHandDamage
  // before the blast.
  const Vector3 centre = GetPositionWS();
  Weapon* owner = GetOwner();
  if (GetBody() == nullptr && owner != nullptr) {
    SendHit(owner->GetHolder(), owner, centre, GetAxisZWS(), kInHandDamage, 0, 0);
  }
  Blast(centre);
  FireEvent(kOnAmmunitionDetonate, nullptr);
  DisableUpdate();
}

// Every body whose geometry reaches into the sphere, once each; one whose
// centre lies beyond the radius gets half.
void Ammunition::Blast(const Vector3& centre) {
  Space* space = GetSpace();
  if (space == nullptr) return;
  std::vector<Object*> found;
  // One object can be found through several of its geometries.
  space->QuerySphere(centre, damageRadius_, collisionCategory_, found);
  // Sorting then removing duplicates hits each object once.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // The targets are held as references so that one deleted by an earlier hit reads as null and is
  // skipped.
  std::vector<ObjectRef<>> targets(found.begin(), found.end());
  Weapon* owner = GetOwner();
  const float rate = GetFrameRate();
  bool hitAny = false;
  for (const ObjectRef<>& ref : targets) {
    Object* target = ref.Get();
    if (target == nullptr || target == this) continue;
    // A target without a body still counts towards the hit event but takes no hit.
    hitAny = true;
    if (target->GetBody() == nullptr) continue;
    Vector3 d = target->GetPositionWS() - centre;
    // For example, with a radius of 5 and a centre 6 away, k is 0.5.
    const float k = Vector3Length(d) > damageRadius_ ? 0.5f : 1.0f;
    d = Normalized(d);
    d.y += kBlastLift;
    SendHit(target, owner, centre, d, k * damage_, group_, 0);
    // Checked again because SendHit may delete the target.
    if (ref.Get() != nullptr && TakesBlastPush(target->GetClassId())) {
      // The push scales with frame rate and mass. A force of 10, a rate of 60 and a mass of 2 push
      // by 1200 times d.
      Push(*target, d * (k * detonationForce_ * rate * target->GetMass()));
    }
  }
  if (hitAny) FireEvent(kOnAmmunitionHit, nullptr);
}

// The character is handled before the object. stuckObject is cleared at the end of every step, so
// only a contact from the last frame counts; stuckAI is kept while the projectile stays stuck.
void Ammunition::StickStep(float dt) {
  if (Object* character = run_.stuckAI.Get()) StickIntoCharacter(*character, dt);
  if (Object* object = run_.stuckObject.Get()) {
    run_.stuckObjectTimer += dt;
    if (IsStuck()) {
      TieToParent();
      DisableUpdate();
    } else if (run_.stuckObjectTimer > kStickDelay) {
      StickIntoObject(*object);
      DisableUpdate();
    }
  }
  run_.stuckObject.Reset();
  if (!IsStuck()) run_.stuckAI.Reset();
}

// The keep reference tells whether the wound hit deleted the character. Health is read through the
// AIPlayerFPS getter into a float.
void Ammunition::StickIntoCharacter(Object& character, float dt) {
  run_.stickTimer += dt;
  if (IsStuck()) return;
  auto* skin = static_cast<SkinMesh*>(character.FindChildByClass(kClassSkinMesh));
  if (skin == nullptr) return;
  const ObjectRef<> keep(&character);
  Bone* wound = skin->GetBoneObject(kWoundBone);
  if (wound != nullptr && wound->GetDistanceTo(*this) < kWoundReach) {
    SendHit(&character, this, GetPositionWS(), GetAxisZWS(), damage_, group_, kStickKind);
  }
  if (keep.Get() == nullptr) return;
  float health = 0;
  character.ExecuteCommand(kAIPlayerFPSHealthGetter, &health);
  ObjectHooks* hooks = GetObjectHooks();
  // A dead character keeps the projectile. It moves under the skin with its placement unchanged,
  // trades its rigid body for local-space physics, and the skin takes an upward-tilted explosion
  // 0.2 above its position.
  if (health <= 0 && hooks != nullptr) {
    run_.stuck = true;
    if (!MoveKeepingPlacement(*this, *skin)) return;
    if (ObjectPhysics* physics = GetPhysics()) {
      physics->flags = (physics->flags & ~kPhysicsEnableRigidBody) | kPhysicsEnableLocalSpace;
    }
    hooks->CreateObjectPhysics(*this);
    const Vector3 push = (GetAxisZWS() + Vector3{0, 0.5f, 0}) * kCharacterBlastForce;
    skin->ApplyExplosionForce(skin->GetPositionWS() + Vector3{0, 0.2f, 0}, kCharacterBlastRadius, push);
    FireEvent(kOnAmmunitionHit, &character);
    return;
  }
  // A live character takes the projectile under the nearest bone, or under the skin when no bone
  // is found. The projectile is then killed.
  Bone* nearest = skin->FindNearestBone(GetPositionWS(), false, false);
  Object& parent = nearest != nullptr ? static_cast<Object&>(*nearest) : static_cast<Object&>(*skin);
  if (!MoveKeepingPlacement(*this, parent)) return;
  FireEvent(kOnAmmunitionHit, &character);
  Kill();
  DisableUpdate();
}

void Ammunition::StickIntoObject(Object& object) {
  // The velocity is read before the move.
  const Vector3 velocity = GetLinearVelocity();
  if (!MoveKeepingPlacement(*this, object)) return;
  if (object.GetBody() != nullptr) {
    const Vector3 push = Normalized(velocity) + Vector3{0, 0.3f, 0};
    // With a mass of 2 at 60 frames a second, the push is 1200 times the tilted direction.
    Push(object, push * (object.GetMass() * GetFrameRate() * 10.0f));
  }
  FireEvent(kOnAmmunitionHit, &object);
  Kill();
}

// A projectile stuck in a dead character swings on a loose joint at the
// parent's body.
void Ammunition::TieToParent() {
  Object* parent = GetParent();
  World* world = GetWorld();
  if (run_.joint != nullptr || parent == nullptr || parent->GetBody() == nullptr || GetBody() == nullptr ||
      world == nullptr) {
    return;
  }
  dJointID joint = CreateUniversalJoint(world->GetPhysicsWorld());
  if (joint == nullptr) return;
  AttachJoint(joint, ToOde(GetBody()), ToOde(parent->GetBody()));
  SetUniversalAnchor(joint, parent->GetPositionWS());
  SetUniversalAxis1(joint, GetAxisXWS());
  SetUniversalAxis2(joint, GetAxisYWS());
  SetUniversalCFM(joint, 0.5f);
  SetUniversalCFM2(joint, 0.5f);
  SetUniversalLoStop(joint, -0.2f);
  SetUniversalLoStop2(joint, -0.2f);
  SetUniversalHiStop(joint, 0.2f);
  SetUniversalHiStop2(joint, 0.2f);
  SetUniversalStopERP(joint, 0.001f);
  SetUniversalStopERP2(joint, 0.001f);
  run_.joint = ToPhysicsJoint(joint);
}

// Setting run_.joint to null makes a second call, such as the one in the destructor, do nothing.
void Ammunition::DestroyJoint() {
  if (run_.joint == nullptr) return;
  ::tge::DestroyJoint(ToOde(run_.joint));
  run_.joint = nullptr;
}

Ammunition::Ammunition(const Ammunition&) = default;

// Every link clears kClearedAtLink and the stuck state before Object's own precalculation.
void Ammunition::Precalculate() {
  flags_ &= ~kClearedAtLink;
  run_.stuck = false;
  Object::Precalculate();
}

// The blocks follow the file's field order, not version order: the fields of version 5 come before
// those of version 2. Reordering them would break every file.
bool Ammunition::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    stream.Serialize(flags_);
    // kStuck is cleared right after the flags pass through the stream, so a stuck state is never
    // kept in a file.
    flags_ &= ~kStuck;
    stream.Serialize(type_);
    stream.Serialize(rangeMul_);
    stream.Serialize(precisionMul_);
    stream.Serialize(recoilMul_);
    stream.Serialize(fireTimeMul_);
    stream.Serialize(bulletLoadTimeMul_);
  }
  if (version >= 5) {
    stream.Serialize(clipLoadTimeMul_);
    stream.Serialize(bulletsInClip_);
    stream.Serialize(maxBulletsInClip_);
    stream.Serialize(group_);
  }
  if (version >= 2) {
    stream.Serialize(hitEffectGroup_);
    stream.Serialize(collisionCategory_);
  }
  if (version >= 22) stream.Serialize(damage_);
  if (version >= 32) {
    stream.Serialize(damageRadius_);
    stream.Serialize(detonationTime_);
    stream.Serialize(detonationForce_);
  }
  return !stream.Failed();
}

}  // namespace tge
