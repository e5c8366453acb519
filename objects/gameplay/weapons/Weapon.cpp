// Weapon's command table, linking, firing cycle and file record; the shots
// themselves are in WeaponFiring.cpp.
#include "objects/gameplay/weapons/Weapon.h"

#include <algorithm>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/props/Trigger.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/CombatSupport.h"
#include "objects/scene/animation/Animation.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The inventory sort is packed into bits 8 to 15 of flags_, beside the flag bits: sort 3 is stored
// as 0x300.
constexpr std::uint32_t kSortShift = 8;
constexpr std::uint32_t kSortMask = 0xFFu << kSortShift;

// Per state: the event raised on entering it (the stop event is the next
// id; 0 for none) and the name of its sound and animation cue.
struct StateCue {
  int startEvent;
  const char* cue;
};
// Indexed by state_, so the rows follow the State values in order; the two rows without a cue
// raise no event and play nothing.
constexpr StateCue kStateCues[] = {
    {0, nullptr},  // Empty
    {0, nullptr},  // Neutral
    {Weapon::kOnWeaponStartClipUnload, "ClipUnload"},
    {Weapon::kOnWeaponStartClipLoad, "ClipLoad"},
    {Weapon::kOnWeaponStartBulletLoad, "BulletLoad"},
    {Weapon::kOnWeaponStartFire, "Fire"},
    {Weapon::kOnWeaponStartPreFireStart, "PreFireStart"},
    {Weapon::kOnWeaponStartPreFire, "PreFire"},
    {Weapon::kOnWeaponStartPreFireEnd, "PreFireEnd"},
    {Weapon::kOnWeaponStartDryFire, "DryFire"},
};

// Acquires a material once and caches it in ref; an empty name or missing services leaves ref
// empty. Resetting ref makes the next call acquire it again.
Resource* Acquire(ResourceRef& ref, const std::string& name) {
  EngineServices* services = GetEngineServices();
  if (!ref && services != nullptr && !name.empty()) ref = services->GetResources().AcquireResource(name, kMaterialResource);
  return ref.Get();
}

}  // namespace

// Registration order is not id order; the ids bind.
// clang-format off
using W = Weapon;
// Property rows give the id, script name, kind, argument type, setter and getter; flag rows toggle
// one bit of flags_, while the sort row has its own handlers because it packs a byte into flags_.
constexpr CommandEntry<Weapon> Weapon::kCommands[] = {
    {kSetWeaponType, "WeaponType", P, 0, {kValueDword}, FieldSetter<&W::type_>, FieldGetter<&W::type_>},
    {kSetWeaponRange, "WeaponRange", P, 0, {kValueFloat}, FieldSetter<&W::range_>, FieldGetter<&W::range_>},
    {kSetWeaponPrecision, "WeaponPrecision", P, 0, {kValueFloat}, FieldSetter<&W::precision_>, FieldGetter<&W::precision_>},
    {kSetWeaponRecoil, "WeaponRecoil", P, 0, {kValueFloat}, FieldSetter<&W::recoil_>, FieldGetter<&W::recoil_>},
    {kSetWeaponFireTime, "WeaponFireTime", P, 0, {kValueFloat}, FieldSetter<&W::fireTime_>, FieldGetter<&W::fireTime_>},
    {kSetWeaponPreFireStartTime, "WeaponPreFireStartTime", P, 0, {kValueFloat}, FieldSetter<&W::preFireStartTime_>, FieldGetter<&W::preFireStartTime_>},
    {kSetWeaponPreFireTimeOut, "WeaponPreFireTimeOut", P, 0, {kValueFloat}, FieldSetter<&W::preFireTimeOut_>, FieldGetter<&W::preFireTimeOut_>},
    {kSetWeaponPreFireEndTime, "WeaponPreFireEndTime", P, 0, {kValueFloat}, FieldSetter<&W::preFireEndTime_>, FieldGetter<&W::preFireEndTime_>},
    {kSetWeaponBulletLoadTime, "WeaponBulletLoadTime", P, 0, {kValueFloat}, FieldSetter<&W::bulletLoadTime_>, FieldGetter<&W::bulletLoadTime_>},
    {kSetWeaponClipUnloadTime, "WeaponClipUnloadTime", P, 0, {kValueFloat}, FieldSetter<&W::clipUnloadTime_>, FieldGetter<&W::clipUnloadTime_>},
    {kSetWeaponClipLoadTime, "WeaponClipLoadTime", P, 0, {kValueFloat}, FieldSetter<&W::clipLoadTime_>, FieldGetter<&W::clipLoadTime_>},
    {kSetWeaponBulletLoadAfterFire, "WeaponBulletLoadAfterFire", P, 0, {kValueBool}, FlagSetter<&W::flags_, kBulletLoadAfterFire>, FlagGetter<&W::flags_, kBulletLoadAfterFire>},
    {kSetWeaponBulletLoadAfterClipLoad, "WeaponBulletLoadAfterClipLoad", P, 0, {kValueBool}, FlagSetter<&W::flags_, kBulletLoadAfterClipLoad>, FlagGetter<&W::flags_, kBulletLoadAfterClipLoad>},
    {kSetWeaponAutoClipLoad, "WeaponAutoClipLoad", P, 0, {kValueBool}, FlagSetter<&W::flags_, kAutoClipLoad>, FlagGetter<&W::flags_, kAutoClipLoad>},
    {kSetWeaponEnablePreFire, "WeaponEnablePreFire", P, 0, {kValueBool}, FlagSetter<&W::flags_, kEnablePreFire>, FlagGetter<&W::flags_, kEnablePreFire>},
    {kSetWeaponFireOnRelease, "WeaponFireOnRelease", P, 0, {kValueBool}, FlagSetter<&W::flags_, kFireOnRelease>, FlagGetter<&W::flags_, kFireOnRelease>},
    {kSetWeaponAutomaticFire, "WeaponAutomaticFire", P, 0, {kValueBool}, FlagSetter<&W::flags_, kAutomaticFire>, FlagGetter<&W::flags_, kAutomaticFire>},
    {kSetWeaponCrossHairMaterial, "WeaponCrossHairMaterial", P, 0, {kValueString}, Member<&W::SetCrossHairCommand>, FieldGetter<&W::crossHairName_>},
    {kSetWeaponIconMaterial, "WeaponIconMaterial", P, 0, {kValueString}, Member<&W::SetIconCommand>, FieldGetter<&W::iconName_>},
    {kSetWeaponInventorySort, "WeaponInventorySort", P, 0, {kValueDword}, Member<&W::SetInventorySortCommand>, Member<&W::GetInventorySortCommand>},
    {kSetWeaponInventoryActive, "WeaponInventoryActive", P, 0, {kValueBool}, FlagSetter<&W::flags_, kInventoryActive>, FlagGetter<&W::flags_, kInventoryActive>},
    {kSetWeaponDamageMul, "WeaponDamageMul", P, 0, {kValueFloat}, FieldSetter<&W::damageMul_>, FieldGetter<&W::damageMul_>},
    {kSetWeaponAimEnable, "WeaponAimEnable", P, 0, {kValueBool}, FlagSetter<&W::flags_, kAimEnable>, FlagGetter<&W::flags_, kAimEnable>},
    {kSetWeaponFireExhaustion, "WeaponFireExhaustion", P, 0, {kValueFloat}, FieldSetter<&W::fireExhaustion_>, FieldGetter<&W::fireExhaustion_>},
    {kSetWeaponDoNotUseAmmunitionOnFire, "WeaponDoNotUseAmmunitionOnFire", P, 0, {kValueBool}, FlagSetter<&W::flags_, kDoNotUseAmmunitionOnFire>, FlagGetter<&W::flags_, kDoNotUseAmmunitionOnFire>},
    {kSetWeaponStateLoaded, "SetWeaponStateLoaded", C, 0, {}, Member<&W::SetStateCommand<kNeutral>>},
    {kSetWeaponStateEmpty, "SetWeaponStateEmpty", C, 0, {}, Member<&W::SetStateCommand<kEmpty>>},
    {kGetNormalizedStateTime, "GetNormalizedStateTime", C, kCommandGetter, {kValueFloat}, Member<&W::GetNormalizedStateTimeCommand>},
    {kGetNormalizedInvStateTime, "GetNormalizedInvStateTime", C, kCommandGetter, {kValueFloat}, Member<&W::GetNormalizedInvStateTimeCommand>},
    {kExternWeaponTriggerHit, "ExternWeaponTriggerHit", C, 0, {}, Member<&W::TriggerHitCommand>},
    {kWeaponLoadBullet, "WeaponLoadBullet", C, 0, {}, Member<&W::LoadBulletCommand>},
    {kWeaponLoadClip, "WeaponLoadClip", C, 0, {}, Member<&W::LoadClipCommand>},
    {Weapon::kOnWeaponStartFire, "OnWeaponStartFire", E, 0, {}},
    {kOnWeaponStopFire, "OnWeaponStopFire", E, 0, {}},
    {Weapon::kOnWeaponStartPreFireStart, "OnWeaponStartPreFireStart", E, 0, {}},
    {kOnWeaponStopPreFireStart, "OnWeaponStopPreFireStart", E, 0, {}},
    {Weapon::kOnWeaponStartPreFire, "OnWeaponStartPreFire", E, 0, {}},
    {kOnWeaponStopPreFire, "OnWeaponStopPreFire", E, 0, {}},
    {Weapon::kOnWeaponStartPreFireEnd, "OnWeaponStartPreFireEnd", E, 0, {}},
    {kOnWeaponStopPreFireEnd, "OnWeaponStopPreFireEnd", E, 0, {}},
    {Weapon::kOnWeaponStartBulletLoad, "OnWeaponStartBulletLoad", E, 0, {}},
    {kOnWeaponStopBulletLoad, "OnWeaponStopBulletLoad", E, 0, {}},
    {Weapon::kOnWeaponStartClipUnload, "OnWeaponStartClipUnload", E, 0, {}},
    {kOnWeaponStopClipUnload, "OnWeaponStopClipUnload", E, 0, {}},
    {Weapon::kOnWeaponStartClipLoad, "OnWeaponStartClipLoad", E, 0, {}},
    {kOnWeaponStopClipLoad, "OnWeaponStopClipLoad", E, 0, {}},
    {Weapon::kOnWeaponStartDryFire, "OnWeaponStartDryFire", E, 0, {}},
    {kOnWeaponStopDryFire, "OnWeaponStopDryFire", E, 0, {}},
};

std::span<const CommandEntry<Weapon>> Weapon::Commands() { return kCommands; }
// clang-format on

Weapon::Weapon() : Object(kClassWeapon) {}

int Weapon::ExecuteCommand(std::uint32_t id, void* args) {
  // Table commands answer first; any other id reaches the switch, and every id, including those
  // the switch handled, is then passed on to Object.
  static constexpr CommandHandlers<Weapon> handlers(kClassWeapon, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCollectResources:
      if (args != nullptr) {
        auto* set = static_cast<ResourceSet*>(args);
        // The material getters acquire on demand, so collecting resources also loads materials not
        // yet used.
        set->AddToResourceSet(GetCrossHairMaterial());
        set->AddToResourceSet(GetIconMaterial());
      }
      break;
    // An action step pulls the trigger from outside (internal false) at the weapon's own position
    // and axis, so the usual semi-automatic and state checks apply.
    case kCommandActionStartStep: Fire(nullptr, nullptr, false); break;
    case kCommandActionKill:
      // The holder is told the weapon is gone, with the weapon itself as the argument.
      if (Object* holder = run_.holder.Get()) holder->ExecuteCommand(kCommandChildDeleted, this);
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

int Weapon::SetInventorySortCommand(CommandArgs args) {
  // Only the low byte is kept: 0x1234 stores 0x34 in bits 8 to 15.
  flags_ = (flags_ & ~kSortMask) | ((args.Get<std::uint32_t>() & 0xFFu) << kSortShift);
  return 1;
}

int Weapon::GetInventorySortCommand(CommandArgs args) {
  args.Set(GetInventorySort());
  return 1;
}

int Weapon::SetCrossHairCommand(CommandArgs args) {
  crossHairName_ = args.AsString();
  // Dropping the cached material makes the next GetCrossHairMaterial acquire it under the new
  // name.
  run_.crossHair.Reset();
  return 1;
}

int Weapon::SetIconCommand(CommandArgs args) {
  iconName_ = args.AsString();
  run_.icon.Reset();
  return 1;
}

// One instantiation per target state; the table uses it for Neutral (loaded) and Empty.
template <Weapon::State To>
int Weapon::SetStateCommand(CommandArgs) {
  SetState(To);
  return 1;
}

int Weapon::GetNormalizedStateTimeCommand(CommandArgs args) {
  // The fraction of the current state's time that has passed: 0.3 s into a 1.2 s state gives 0.25,
  // and 0.75 for the inverse. A zero duration, as in DryFire, reads 0.
  args.Set(stateDuration_ > 0 ? stateTime_ / stateDuration_ : 0.0f);
  return 1;
}

int Weapon::GetNormalizedInvStateTimeCommand(CommandArgs args) {
  args.Set(stateDuration_ > 0 ? 1.0f - stateTime_ / stateDuration_ : 0.0f);
  return 1;
}

// The melee zone hits what stands in it now.
int Weapon::TriggerHitCommand(CommandArgs) {
  Object* zone = run_.trigger.Get();
  // Only a Trigger child can hit; anything else makes the command do nothing.
  if (zone == nullptr || zone->GetClassId() != kClassTrigger) return 1;
  // The trigger may hold nothing, and SendHit ignores a null target.
  Object* target = static_cast<Trigger*>(zone)->GetObjectInside();
  float damage = 0;
  std::uint32_t group = 0;
  HitValues(damage, group);
  // The hit starts at the weapon's world position along its Z axis, with the damage and group of
  // its ammunition and kind 0.
  SendHit(target, this, GetPositionWS(), GetAxisZWS(), damage, group, 0);
  return 1;
}

int Weapon::LoadBulletCommand(CommandArgs) {
  // A bullet is chambered only from Empty; in any other state the command is ignored.
  if (state_ == kEmpty) SetState(kBulletLoad);
  return 1;
}

int Weapon::LoadClipCommand(CommandArgs) {
  LoadClip();
  return 1;
}

// A reload starts only from Empty or Neutral, as an unload; AdvanceState then runs it on through
// ClipLoad to Neutral or Empty. Returns 0 when it was not started.
int Weapon::LoadClip() { return state_ == kEmpty || state_ == kNeutral ? SetState(kClipUnload) : 0; }

void Weapon::SetAmmunitionPool(AmmunitionPool* pool) { run_.pool.Set(pool); }

// A class-checked cast: an expired reference or another class gives null.
AmmunitionPool* Weapon::GetAmmunitionPool() const {
  Object* pool = run_.pool.Get();
  return pool != nullptr && pool->GetClassId() == kClassAmmunitionPool ? static_cast<AmmunitionPool*>(pool) : nullptr;
}

Ammunition* Weapon::GetAmmunition() const {
  Object* ammunition = run_.ammunition.Get();
  return ammunition != nullptr && ammunition->GetClassId() == kClassAmmunition ? static_cast<Ammunition*>(ammunition)
                                                                               : nullptr;
}

Resource* Weapon::GetCrossHairMaterial() { return Acquire(run_.crossHair, crossHairName_); }

Resource* Weapon::GetIconMaterial() { return Acquire(run_.icon, iconName_); }

// Without ammunition a hit does 1 damage in group 1.
void Weapon::HitValues(float& damage, std::uint32_t& group) const {
  const Ammunition* ammunition = GetAmmunition();
  damage = ammunition != nullptr ? ammunition->GetDamage() : 1.0f;
  group = ammunition != nullptr ? ammunition->GetGroup() : 1;
}

int Weapon::ClipCount() const {
  const Ammunition* ammunition = GetAmmunition();
  return ammunition != nullptr ? ammunition->GetBulletsInClip() : 0;
}

// ---- The firing cycle.

int Weapon::SetState(State state) {
  // SetState refuses when there is no ammunition, which lets EnterState and FillClip use
  // GetAmmunition() without checking it.
  if (state == state_ || GetAmmunition() == nullptr) return 0;
  const DeletionHold hold;
  LeaveState();
  // Keeps how long the weapon spent in the state it is leaving.
  previousStateTime_ = stateTime_;
  state_ = state;
  stateTime_ = 0;
  EnterState();
  return 1;
}

void Weapon::LeaveState() {
  switch (state_) {
    case kFire:
      StopChild(run_.trigger);
      StopChild(run_.fireEffect);
      break;
    case kPreFireStart: StopChild(run_.preFireStartEffect); break;
    case kPreFire: StopChild(run_.preFireEffect); break;
    case kDryFire: StopChild(run_.dryFireEffect); break;
    default: break;
  }
  // The stop event is the start id plus one and is raised after the state's children stop: leaving
  // Fire raises OnWeaponStopFire.
  if (const int start = kStateCues[state_].startEvent; start != 0) FireEvent(start + 1, nullptr);
}

void Weapon::EnterState() {
  // The cue is taken before the switch because a nested SetState, as in BulletLoad, changes
  // state_.
  const StateCue& cue = kStateCues[state_];
  switch (state_) {
    // Empty and Neutral play no cue and raise no start event; Neutral only readies a thrown
    // weapon's next round.
    case kEmpty: return;
    case kNeutral: MakeThrownClone(); return;
    case kClipUnload: stateDuration_ = clipUnloadTime_; break;
    case kClipLoad:
      stateDuration_ = clipLoadTime_;
      // The rounds arrive when ClipLoad begins; its duration only delays the move to Neutral.
      FillClip();
      break;
    case kBulletLoad:
      stateDuration_ = bulletLoadTime_;
      if (ClipCount() <= 0) {
        // With an empty clip the weapon goes straight to ClipUnload (auto reload) or Empty, and
        // the return skips this state's cue and event because state_ has already changed.
        SetState((flags_ & kAutoClipLoad) != 0 ? kClipUnload : kEmpty);
        return;
      }
      break;
    case kFire:
      stateDuration_ = fireTime_;
      // One round is taken per shot, never below 0: 5 leaves 4.
      if ((flags_ & kDoNotUseAmmunitionOnFire) == 0) GetAmmunition()->SetBulletsInClip(std::max(ClipCount() - 1, 0));
      StartChild(run_.trigger);
      StartChild(run_.fireEffect);
      break;
    case kPreFireStart:
      stateDuration_ = preFireStartTime_;
      StartChild(run_.preFireStartEffect);
      break;
    case kPreFire:
      preFireHeld_ = 0;
      stateDuration_ = preFireTimeOut_;
      StartChild(run_.preFireEffect);
      break;
    case kPreFireEnd: stateDuration_ = preFireEndTime_; break;
    case kDryFire:
      // A zero duration makes the normalised times read 0; the state ends after kDryFireTime.
      stateDuration_ = 0;
      StartChild(run_.dryFireEffect);
      break;
  }
  // The same name picks the Speaker's sound entry and the Animation's clip.
  Cue(cue.cue);
  FireEvent(cue.startEvent, nullptr);
}

// Loads what the pool can give towards a full clip; a clip already over
// its maximum takes nothing.
void Weapon::FillClip() {
  Ammunition* ammunition = GetAmmunition();
  AmmunitionPool* pool = GetAmmunitionPool();
  // Worked in 64 bits: a clip of 30 holding 12 misses 18; a pool counter of 10 gives all 10,
  // leaving 22 in the clip.
  const std::int64_t missing = std::int64_t{ammunition->GetMaxBulletsInClip()} - ammunition->GetBulletsInClip();
  const std::uint32_t group = ammunition->GetGroup();
  // Group 0 and groups above 32 have no counter; group g draws from counter g - 1.
  if (pool == nullptr || missing <= 0 || group == 0 || group > AmmunitionPool::kCounters) return;
  const std::int32_t taken = pool->Take(static_cast<int>(group) - 1, static_cast<std::int32_t>(missing));
  ammunition->SetBulletsInClip(ammunition->GetBulletsInClip() + taken);
}

void Weapon::Cue(const std::string& name) {
  // Each cue target is played only when it is of the expected class.
  if (Object* speaker = run_.speaker.Get(); speaker != nullptr && speaker->GetClassId() == kClassSound) {
    static_cast<Sound*>(speaker)->PlaySoundEntry(name);
  }
  if (Object* animation = run_.animation.Get(); animation != nullptr && animation->GetClassId() == kClassAnimation) {
    static_cast<Animation*>(animation)->AnimationPlay(name);
  }
}

void Weapon::StartChild(const ObjectRef<>& child) {
  if (Object* object = child.Get()) object->Start();
}

void Weapon::StopChild(const ObjectRef<>& child) {
  if (Object* object = child.Get()) object->Stop();
}

// The thrown weapon's round in the hand: a run-time clone beside the
// Ammunition child, never saved.
void Weapon::MakeThrownClone() {
  Ammunition* ammunition = GetAmmunition();
  ObjectHooks* hooks = GetObjectHooks();
  // Only for thrown weapons, and only while no earlier clone is still alive.
  if (type_ != kThrown || ammunition == nullptr || run_.thrown || hooks == nullptr) return;
  Object* parent = ammunition->GetParent();
  if (parent == nullptr) return;
  Object* clone = hooks->CloneObject(*ammunition, *parent, true, true, false);
  if (clone == nullptr) return;
  // Marked run-time only so the clone is not saved, and owned by this weapon.
  clone->SetRunTimeOnly(true);
  static_cast<Ammunition*>(clone)->SetOwner(this);
  run_.thrown.Set(clone);
  if (Object* animation = run_.animation.Get(); animation != nullptr && animation->GetClassId() == kClassAnimation) {
    static_cast<Animation*>(animation)->AnimationPlay("Neutral");
  }
}

void Weapon::ArmThrown() {
  Object* thrown = run_.thrown.Get();
  // The clone in the hand is what flies; the Ammunition child stays behind as the template for the
  // next clone.
  if (type_ == kThrown && thrown != nullptr) static_cast<Ammunition*>(thrown)->Fire();
}

void Weapon::Update() {
  // An inactive weapon's timers do not advance.
  if (!GetActive()) return;
  const DeletionHold hold;
  stateTime_ += GetFrameTime();
  AdvanceState();
  // triggerHeld_ is cleared every frame and set again by each Fire call, so triggerHeldLastFrame_
  // tells whether the trigger was pulled in the frame before.
  triggerHeldLastFrame_ = triggerHeld_;
  triggerHeld_ = 0;
}

// Each timed state ends on the first frame its time exceeds its duration; Empty and Neutral wait
// for a command.
void Weapon::AdvanceState() {
  switch (state_) {
    case kClipUnload:
      if (stateTime_ > clipUnloadTime_) SetState(kClipLoad);
      break;
    case kClipLoad:
      // A load that brought no rounds ends in Empty.
      if (stateTime_ > clipLoadTime_) SetState(ClipCount() > 0 ? kNeutral : kEmpty);
      break;
    case kBulletLoad:
      if (stateTime_ > bulletLoadTime_) SetState(kNeutral);
      break;
    case kFire:
      // After a shot the weapon either chambers the next round or waits in Empty for
      // WeaponLoadBullet.
      if (stateTime_ > fireTime_) SetState((flags_ & kBulletLoadAfterFire) != 0 ? kBulletLoad : kEmpty);
      break;
    case kPreFireStart:
      if (stateTime_ > preFireStartTime_) SetState(kPreFire);
      break;
    case kPreFire: UpdatePreFire(); break;
    case kPreFireEnd:
      if (stateTime_ > preFireEndTime_) SetState(kNeutral);
      break;
    case kDryFire:
      // DryFire returns to Neutral only when the clip holds rounds.
      if (stateTime_ > kDryFireTime) SetState(ClipCount() > 0 ? kNeutral : kEmpty);
      break;
    default: break;
  }
}

// Releasing the trigger ends the pre-fire, with a shot when the weapon
// fires on release; so does holding past the time-out.
void Weapon::UpdatePreFire() {
  preFireHeld_ = stateTime_;
  // A time-out of 0 means the pre-fire never times out.
  const bool timedOut = preFireTimeOut_ != 0 && stateTime_ > preFireTimeOut_;
  // While the trigger is held and time remains, the weapon stays in PreFire.
  if (triggerHeld_ != 0 && !timedOut) return;
  // A release fires through the internal path with the saved aim, which passes the trigger and
  // state checks; a time-out while held, or a release without fire-on-release, goes to PreFireEnd.
  if ((flags_ & kFireOnRelease) != 0 && triggerHeld_ == 0) {
    Fire(hasPendingPosition_ ? &pendingPosition_ : nullptr, hasPendingDirection_ ? &pendingDirection_ : nullptr,
         true);
  } else {
    SetState(kPreFireEnd);
  }
}

int Weapon::Fire(const Vector3* position, const Vector3* direction, bool internal) {
  if (GetAmmunition() == nullptr) return 0;
  // The trigger counts as held this frame even when the shot is refused, which keeps PreFire
  // waiting and blocks the next semi-automatic shot.
  triggerHeld_ = 1;
  // Without automatic fire, a trigger held since the last frame cannot fire again; internal shots
  // skip this check.
  if ((flags_ & kAutomaticFire) == 0 && triggerHeldLastFrame_ != 0 && !internal) return 0;
  // Outside shots are taken only from Neutral; an Empty weapon answers with a dry fire.
  if (!internal && state_ != kNeutral) {
    if (state_ == kEmpty) SetState(kDryFire);
    return 0;
  }
  if ((flags_ & kEnablePreFire) != 0 && state_ == kNeutral) {
    // The aim is copied by value for the shot that comes on release, together with whether each
    // part was given.
    hasPendingPosition_ = position != nullptr;
    hasPendingDirection_ = direction != nullptr;
    pendingPosition_ = position != nullptr ? *position : Vector3{};
    pendingDirection_ = direction != nullptr ? *direction : Vector3{};
    SetState(kPreFireStart);
    return 1;
  }
  const DeletionHold hold;
  // Entering Fire takes the round before Shoot runs.
  SetState(kFire);
  // Missing aim defaults to the weapon's world position and Z axis.
  Shoot(position != nullptr ? *position : GetPositionWS(), direction != nullptr ? *direction : GetAxisZWS());
  StartChild(run_.flashPos);
  StartChild(run_.fireEffect);
  return 1;
}

// ---- Linking, copying and the file record.

void Weapon::FindChildren() {
  // Effects are found by name alone; the ammunition, speaker, animation and trigger are found by
  // name and class.
  const auto find = [this](ObjectRef<>& ref, const char* name) { ref.Set(FindChildByName(name)); };
  find(run_.fireEffect, "Fire");
  find(run_.dryFireEffect, "DryFire");
  find(run_.preFireStartEffect, "PreFireStart");
  find(run_.preFireEffect, "PreFire");
  find(run_.flashPos, "FlashPos");
  run_.ammunition.Set(FindChildByName("Ammunition", kClassAmmunition));
  run_.speaker.Set(FindChildByName("Speaker", kClassSound));
  run_.animation.Set(FindChildByName("Animation", kClassAnimation));
  run_.trigger.Set(FindChildByName("WeaponTrigger", kClassTrigger));
}

void Weapon::Precalculate() {
  // Children are linked first, since every later step reads these references.
  FindChildren();
  if (Object* animation = run_.animation.Get()) static_cast<Animation*>(animation)->AnimationPlay("Neutral");
  Ammunition* ammunition = GetAmmunition();
  if (ammunition != nullptr) ammunition->SetOwner(this);
  // A thrown weapon that still has rounds gets its round in the hand now.
  if (type_ == kThrown && ammunition != nullptr && ammunition->GetBulletsInClip() > 0) MakeThrownClone();
  // Without EnableUpdate, Update would not run and no state would advance.
  EnableUpdate();
  Object::Precalculate();
}

bool Weapon::Serialize(SerializeStream& stream) {
  // Fields are read or written in a fixed order gated by the stream version, so a version 1 record
  // leaves fields added later (fire time from 5, clip unload from 6) at their defaults.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    stream.Serialize(flags_);
    stream.Serialize(type_);
    stream.Serialize(range_);
    stream.Serialize(precision_);
    stream.Serialize(recoil_);
  }
  if (version >= 5) stream.Serialize(fireTime_);
  if (version >= 1) {
    stream.Serialize(bulletLoadTime_);
    stream.Serialize(clipLoadTime_);
  }
  if (version >= 6) stream.Serialize(clipUnloadTime_);
  if (version >= 9) {
    stream.Serialize(preFireStartTime_);
    stream.Serialize(preFireTimeOut_);
  }
  if (version >= 28) stream.Serialize(preFireEndTime_);
  if (version >= 12) stream.SerializeString(crossHairName_);
  if (version >= 22) stream.Serialize(damageMul_);
  if (version >= 25) stream.Serialize(fireExhaustion_);
  if (version >= 27) stream.SerializeString(iconName_);
  // A type of 0, read or left at its default, becomes kProjectile.
  if (type_ == 0) type_ = kProjectile;
  return !stream.Failed();
}

}  // namespace tge
