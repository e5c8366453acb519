// Ammunition (class 24): the child of a Weapon that describes its rounds
// (clip size and count, group, damage, spread, hit-effect and collision
// masks) and, when the weapon launches or throws a clone of it, the flying
// object itself: a grenade that detonates after a time (type 1), a plain
// round (type 2) or a spear-like projectile that sticks into what it hits
// (type 3).
//
// The owner weapon and the objects touched are held weakly; a stuck
// projectile's joint is its own and goes with it. A copy holds no joint
// and has touched nothing.
#pragma once
#include <cstdint>
#include <span>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"

namespace tge {

class Weapon;

class Ammunition : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetAmmunitionType = 6000,
    kGetAmmunitionType = 6001,
    kSetAmmunitionRangeMul = 6002,
    kGetAmmunitionRangeMul = 6003,
    kSetAmmunitionPrecisionMul = 6004,
    kGetAmmunitionPrecisionMul = 6005,
    kSetAmmunitionRecoilMul = 6006,
    kGetAmmunitionRecoilMul = 6007,
    kSetAmmunitionFireTimeMul = 6008,
    kGetAmmunitionFireTimeMul = 6009,
    kSetAmmunitionBulletLoadTimeMul = 6010,
    kGetAmmunitionBulletLoadTimeMul = 6011,
    kSetAmmunitionClipLoadTimeMul = 6012,
    kGetAmmunitionClipLoadTimeMul = 6013,
    kSetAmmunitionMaxBulletsInClip = 6014,
    kGetAmmunitionMaxBulletsInClip = 6015,
    kSetAmmunitionBulletsInClip = 6016,
    kGetAmmunitionBulletsInClip = 6017,
    kSetAmmunitionGroup = 6018,
    kGetAmmunitionGroup = 6019,
    kSetAmmunitionHitEffectGroup = 6020,
    kGetAmmunitionHitEffectGroup = 6021,
    kSetAmmunitionCollisionCategory = 6022,
    kGetAmmunitionCollisionCategory = 6023,
    kSetAmmunitionUnlimited = 6024,
    kGetAmmunitionUnlimited = 6025,
    kSetAmmunitionShowInfo = 6026,
    kGetAmmunitionShowInfo = 6027,
    kSetAmmunitionDamage = 6028,
    kGetAmmunitionDamage = 6029,
    kSetAmmunitionDamageRadius = 6030,
    kGetAmmunitionDamageRadius = 6031,
    kSetAmmunitionDetonationTime = 6032,
    kGetAmmunitionDetonationTime = 6033,
    kSetAmmunitionDetonationForce = 6034,
    kGetAmmunitionDetonationForce = 6035,
    kOnAmmunitionFire = 6036,
    kOnAmmunitionHit = 6037,
    kOnAmmunitionDetonate = 6038,
  };

  enum Type : std::uint32_t { kDetonating = 1, kPlain = 2, kSticking = 3 };

  static constexpr std::uint32_t kUnlimited = 1u << 1;
  static constexpr std::uint32_t kShowInfo = 1u << 2;
  // Where older files may hold whether a round was stuck: read and dropped.
  static constexpr std::uint32_t kStuck = 1u << 7;
  // What a grenade still in the hand does to its holder.
  static constexpr float kInHandDamage = 50000000.0f;

  static std::span<const CommandEntry<Ammunition>> Commands();
  static const CommandEntry<Ammunition> kCommands[];

  Ammunition();
  ~Ammunition() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  // Launched or thrown: detonating and plain rounds start updating; raises
  // OnAmmunitionFire. Only while active and not yet updating.
  void Fire();
  void SetOwner(Weapon* owner);
  Weapon* GetOwner() const;

  std::uint32_t GetType() const { return type_; }
  std::int32_t GetMaxBulletsInClip() const { return static_cast<std::int32_t>(maxBulletsInClip_); }
  std::int32_t GetBulletsInClip() const { return static_cast<std::int32_t>(bulletsInClip_); }
  // A negative count is an empty clip.
  void SetBulletsInClip(std::int32_t count) { bulletsInClip_ = count < 0 ? 0u : static_cast<std::uint32_t>(count); }
  std::uint32_t GetGroup() const { return group_; }
  std::uint32_t GetHitEffectGroup() const { return hitEffectGroup_; }
  std::uint32_t GetCollisionCategory() const { return collisionCategory_; }
  float GetPrecisionMul() const { return precisionMul_; }
  float GetDamage() const { return damage_; }
  float GetDamageRadius() const { return damageRadius_; }
  void SetUnlimited(bool on) { SetBit(kUnlimited, on); }
  void SetShowInfo(bool on) { SetBit(kShowInfo, on); }
  bool GetShowInfo() const { return (flags_ & kShowInfo) != 0; }
  bool IsStuck() const { return run_.stuck; }
  bool HasJoint() const { return run_.joint != nullptr; }

 protected:
  friend class ObjectFactory;
  Ammunition(const Ammunition& source);

 private:
  void SetBit(std::uint32_t bit, bool on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }

  void Detonate();
  void Blast(const Vector3& centre);
  void StickStep(float dt);
  void StickIntoCharacter(Object& character, float dt);
  void StickIntoObject(Object& object);
  // Releases the body and files the ammunition under parent where it is.
  void Reparent(Object& parent);
  void TieToParent();
  void DestroyJoint();

  std::uint32_t type_ = 0;
  float rangeMul_ = 1.0f;
  float precisionMul_ = 1.0f;
  float recoilMul_ = 1.0f;
  float fireTimeMul_ = 1.0f;
  float bulletLoadTimeMul_ = 1.0f;
  float clipLoadTimeMul_ = 1.0f;
  std::uint32_t maxBulletsInClip_ = 0;
  std::uint32_t bulletsInClip_ = 0;
  std::uint32_t group_ = 0;
  float damage_ = 1.0f;
  float damageRadius_ = 4.0f;
  float detonationTime_ = 1.0f;
  float detonationForce_ = 1.0f;
  std::uint32_t hitEffectGroup_ = 0;
  std::uint32_t collisionCategory_ = 0;
  std::uint32_t flags_ = 0;
  ObjectRef<> owner_;
  // What a fired round holds: what it stuck in, its timers and the joint
  // that ties it there (which ~Ammunition destroys). A copy is stuck in
  // nothing and has no timers running.
  struct Runtime {
    bool stuck = false;
    ObjectRef<> stuckAI;
    ObjectRef<> stuckObject;
    float stickTimer = 0;
    float stuckObjectTimer = 0;
    float detonationTimer = 0;
    PhysicsJoint* joint = nullptr;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (AmmunitionDocs.cpp) to the registry.
void DescribeAmmunition();

}  // namespace tge
