// Weapon (class 23): a gun or throwable held by a player or an AI. A
// ten-state firing cycle (chamber, fire, pre-fire, clip unload and load,
// dry fire) timed by its properties plays named sounds and animations,
// starts and stops effect children, and fires one of three ways: a ray
// (hit-scan), a launched clone of its Ammunition child (projectile) or a
// pre-made clone thrown from the hand (thrown).
//
// The children it works with ("Fire", "DryFire", "PreFireStart", "PreFire",
// "FlashPos", "Ammunition", "Speaker", "Animation", "WeaponTrigger") are
// found by name when it is linked; they and
// the holder, the ammunition pool and the pre-made clone are held weakly,
// so any of them may go at any time. The pre-made clone is a run-time
// object: object files never hold it.
//
// Commands, states and the file record are in Weapon.cpp; the three ways of
// firing in WeaponFiring.cpp.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Vector.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Ammunition;
class AmmunitionPool;
class Resource;

class Weapon : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetWeaponType = 5750,
    kGetWeaponType = 5751,
    kSetWeaponRange = 5752,
    kGetWeaponRange = 5753,
    kSetWeaponPrecision = 5754,
    kGetWeaponPrecision = 5755,
    kSetWeaponRecoil = 5756,
    kGetWeaponRecoil = 5757,
    kSetWeaponPreFireStartTime = 5758,
    kGetWeaponPreFireStartTime = 5759,
    kSetWeaponPreFireTimeOut = 5760,
    kGetWeaponPreFireTimeOut = 5761,
    kSetWeaponPreFireEndTime = 5762,
    kGetWeaponPreFireEndTime = 5763,
    kSetWeaponFireTime = 5764,
    kGetWeaponFireTime = 5765,
    kSetWeaponBulletLoadTime = 5766,
    kGetWeaponBulletLoadTime = 5767,
    kSetWeaponClipUnloadTime = 5768,
    kGetWeaponClipUnloadTime = 5769,
    kSetWeaponClipLoadTime = 5770,
    kGetWeaponClipLoadTime = 5771,
    kSetWeaponAutomaticFire = 5772,
    kGetWeaponAutomaticFire = 5773,
    kSetWeaponBulletLoadAfterFire = 5774,
    kGetWeaponBulletLoadAfterFire = 5775,
    kSetWeaponBulletLoadAfterClipLoad = 5776,
    kGetWeaponBulletLoadAfterClipLoad = 5777,
    kSetWeaponAutoClipLoad = 5778,
    kGetWeaponAutoClipLoad = 5779,
    kSetWeaponEnablePreFire = 5780,
    kGetWeaponEnablePreFire = 5781,
    kSetWeaponFireOnRelease = 5782,
    kGetWeaponFireOnRelease = 5783,
    kSetWeaponCrossHairMaterial = 5784,
    kGetWeaponCrossHairMaterial = 5785,
    kSetWeaponIconMaterial = 5786,
    kGetWeaponIconMaterial = 5787,
    kSetWeaponInventorySort = 5788,
    kGetWeaponInventorySort = 5789,
    kSetWeaponInventoryActive = 5790,
    kGetWeaponInventoryActive = 5791,
    kSetWeaponDamageMul = 5792,
    kGetWeaponDamageMul = 5793,
    kSetWeaponAimEnable = 5794,
    kGetWeaponAimEnable = 5795,
    kSetWeaponFireExhaustion = 5796,
    kGetWeaponFireExhaustion = 5797,
    kSetWeaponDoNotUseAmmunitionOnFire = 5798,
    kGetWeaponDoNotUseAmmunitionOnFire = 5799,
    kSetWeaponStateLoaded = 5800,
    kSetWeaponStateEmpty = 5801,
    kGetNormalizedStateTime = 5802,
    kGetNormalizedInvStateTime = 5803,
    kExternWeaponTriggerHit = 5804,
    kWeaponLoadBullet = 5805,
    kWeaponLoadClip = 5806,
    kOnWeaponStartFire = 5808,
    kOnWeaponStopFire = 5809,
    kOnWeaponStartPreFireStart = 5810,
    kOnWeaponStopPreFireStart = 5811,
    kOnWeaponStartPreFire = 5812,
    kOnWeaponStopPreFire = 5813,
    kOnWeaponStartPreFireEnd = 5814,
    kOnWeaponStopPreFireEnd = 5815,
    kOnWeaponStartBulletLoad = 5816,
    kOnWeaponStopBulletLoad = 5817,
    kOnWeaponStartClipUnload = 5818,
    kOnWeaponStopClipUnload = 5819,
    kOnWeaponStartClipLoad = 5820,
    kOnWeaponStopClipLoad = 5821,
    kOnWeaponStartDryFire = 5822,
    kOnWeaponStopDryFire = 5823,
  };

  enum State : std::int32_t {
    kEmpty = 0,
    kNeutral = 1,
    kClipUnload = 2,
    kClipLoad = 3,
    kBulletLoad = 4,
    kFire = 5,
    kPreFireStart = 6,
    kPreFire = 7,
    kPreFireEnd = 8,
    kDryFire = 9,
  };
  enum Type : std::uint32_t { kProjectile = 1, kHitScan = 2, kThrown = 4 };

  // Bits of the flags word; bits 8 to 15 hold the inventory sort byte.
  static constexpr std::uint32_t kBulletLoadAfterFire = 1u << 0;
  static constexpr std::uint32_t kBulletLoadAfterClipLoad = 1u << 1;
  static constexpr std::uint32_t kFireOnRelease = 1u << 2;
  static constexpr std::uint32_t kAutoClipLoad = 1u << 3;
  static constexpr std::uint32_t kDoNotUseAmmunitionOnFire = 1u << 5;
  static constexpr std::uint32_t kEnablePreFire = 1u << 6;
  static constexpr std::uint32_t kAutomaticFire = 1u << 7;
  static constexpr std::uint32_t kInventoryActive = 1u << 16;
  static constexpr std::uint32_t kAimEnable = 1u << 17;

  // How long a dry fire lasts before the weapon settles again.
  static constexpr float kDryFireTime = 0.4f;

  static std::span<const CommandEntry<Weapon>> Commands();
  static const CommandEntry<Weapon> kCommands[];

  Weapon();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;

  // Pulls the trigger: aims from position along direction (the weapon's own
  // world position and Z axis where null). Internal calls come from the
  // weapon's own pre-fire. 1 when a shot or a pre-fire started.
  int Fire(const Vector3* position, const Vector3* direction, bool internal);
  // The state change; 0 when refused (the same state, or no Ammunition).
  int SetState(State state);
  // From Empty or Neutral: unload and reload the clip.
  int LoadClip();
  // A thrown weapon's pre-made clone starts its fire operation in the hand
  // (a grenade's fuse starts burning).
  void ArmThrown();

  void SetHolder(Object* holder) { run_.holder.Set(holder); }
  Object* GetHolder() const { return run_.holder.Get(); }
  void SetAmmunitionPool(AmmunitionPool* pool);
  AmmunitionPool* GetAmmunitionPool() const;
  void SetPrecisionMul(float mul) { precisionMul_ = mul; }

  State GetState() const { return state_; }
  std::uint32_t GetType() const { return type_; }
  std::uint32_t GetWeaponFlags() const { return flags_; }
  std::uint32_t GetInventorySort() const { return (flags_ >> 8) & 0xFF; }
  bool GetInventoryActive() const { return (flags_ & kInventoryActive) != 0; }
  bool GetAimEnable() const { return (flags_ & kAimEnable) != 0; }
  float GetFireExhaustion() const { return fireExhaustion_; }
  float GetRange() const { return range_; }
  float GetPrecision() const { return precision_; }
  float GetRecoil() const { return recoil_; }
  float GetDamageMul() const { return damageMul_; }
  // Materials named by the properties, acquired on first call; null when
  // none is named or no services run.
  Resource* GetCrossHairMaterial();
  Resource* GetIconMaterial();
  // The Ammunition child found at link time; null when there is none.
  Ammunition* GetAmmunition() const;
  // The pre-made clone of a thrown weapon, while it is in the hand.
  Object* GetThrownAmmunition() const { return run_.thrown.Get(); }

 protected:
  friend class ObjectFactory;
  Weapon(const Weapon&) = default;

 private:
  int SetInventorySortCommand(CommandArgs args);
  int GetInventorySortCommand(CommandArgs args);
  int SetCrossHairCommand(CommandArgs args);
  int SetIconCommand(CommandArgs args);
  template <State To>
  int SetStateCommand(CommandArgs args);
  int GetNormalizedStateTimeCommand(CommandArgs args);
  int GetNormalizedInvStateTimeCommand(CommandArgs args);
  int TriggerHitCommand(CommandArgs args);
  int LoadBulletCommand(CommandArgs args);
  int LoadClipCommand(CommandArgs args);

  void FindChildren();
  void LeaveState();
  void EnterState();
  // Plays the named sound entry and animation where the children exist.
  void Cue(const std::string& name);
  void StartChild(const ObjectRef<>& child);
  void StopChild(const ObjectRef<>& child);
  void MakeThrownClone();
  int ClipCount() const;
  void FillClip();
  void UpdatePreFire();
  void AdvanceState();
  // The damage and group that hits carry: the Ammunition's, else 1 and 1.
  void HitValues(float& damage, std::uint32_t& group) const;

  // WeaponFiring.cpp.
  void Shoot(const Vector3& origin, const Vector3& aim);
  void LaunchProjectile();
  void CastRay(const Vector3& origin, const Vector3& aim);
  void Throw();

  std::uint32_t type_ = 0;
  State state_ = kNeutral;
  float stateTime_ = 0;
  float stateDuration_ = 0;
  float previousStateTime_ = 0;
  float range_ = 20.0f;
  float precision_ = 2.0f;
  float recoil_ = 0;
  float preFireStartTime_ = 0;
  float preFireTimeOut_ = 0;
  float preFireEndTime_ = 0;
  float fireTime_ = 0.5f;
  float bulletLoadTime_ = 1.0f;
  float clipUnloadTime_ = 2.0f;
  float clipLoadTime_ = 2.0f;
  float damageMul_ = 1.0f;
  float fireExhaustion_ = 0;
  float precisionMul_ = 1.0f;
  float preFireHeld_ = 0;
  Vector3 pendingPosition_;
  Vector3 pendingDirection_;
  bool hasPendingPosition_ = false;
  bool hasPendingDirection_ = false;
  std::uint32_t flags_ = 0;
  std::string crossHairName_;
  std::string iconName_;
  std::int32_t triggerHeld_ = 0;
  std::int32_t triggerHeldLastFrame_ = 0;

  // What the weapon is tied to while it runs: its holder, its ammunition pool
  // and thrown clone, the effect, sound, animation and trigger children found at
  // link, and its materials, acquired by name. A copy finds its own.
  struct Runtime {
    ResourceRef crossHair;
    ResourceRef icon;
    ObjectRef<> holder;
    ObjectRef<> pool;
    ObjectRef<> thrown;
    ObjectRef<> fireEffect;
    ObjectRef<> dryFireEffect;
    ObjectRef<> preFireStartEffect;
    ObjectRef<> preFireEffect;
    ObjectRef<> flashPos;
    ObjectRef<> ammunition;
    ObjectRef<> speaker;
    ObjectRef<> animation;
    ObjectRef<> trigger;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (WeaponDocs.cpp) to the registry.
void DescribeWeapon();

}  // namespace tge
