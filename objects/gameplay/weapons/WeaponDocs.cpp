// The reference text of Weapon's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/weapons/Weapon.h"

namespace tge {
namespace {

// Value text shared by every on/off property entry below; the flags word starts at 0 in Weapon.h,
// so each such bit begins off.
constexpr const char* kWeaponOff = "on or off; default off";
// About text shared by the Recoil and DamageMul entries, whose values the getters GetRecoil and
// GetDamageMul hand to whoever holds the weapon.
constexpr const char* kWeaponKept = "Kept and published for the holder; the firing does not use it.";
// About text shared by the eight OnWeaponStart events; Empty and Neutral, the other two states,
// have no event ids in Weapon::CommandId and so no entry.
constexpr const char* kWeaponStartEvent = "Raised when the weapon enters this state of its firing cycle.";
// The matching text for the eight OnWeaponStop events, paired one to one with the start events
// above.
constexpr const char* kWeaponStopEvent = "Raised when the weapon leaves this state.";

// One entry per documented id, in CommandId order: a setter carries the about text and, where it
// takes a value, its unit, range and default, while the get ids have no entry of their own.
// Commands that take no value (the state, load and trigger commands and the events) give only the
// about text. A default here should match the member's initializer in Weapon.h, as range 20
// matches range_ = 20.0f.
constexpr CommandDoc kWeaponDocs[] = {
    {Weapon::kSetWeaponType, "How the weapon shoots (values below).", "1, 2 or 4; default 0, read back from a file as 1"},
    {Weapon::kSetWeaponRange, "How far a hit-scan shot reaches.", "metres; 0 and up; default 20"},
    {Weapon::kSetWeaponPrecision, "The spread of a hit-scan shot (times the ammunition's and the holder's factors).", "degrees; default 2"},
    {Weapon::kSetWeaponRecoil, kWeaponKept, "number; default 0"},
    {Weapon::kSetWeaponPreFireStartTime, "With pre-fire, how long the pre-fire start takes.", "seconds; default 0"},
    {Weapon::kSetWeaponPreFireTimeOut, "With pre-fire, how long the trigger may be held before the shot goes (or the charge ends); 0 no limit.", "seconds; default 0"},
    {Weapon::kSetWeaponPreFireEndTime, "With pre-fire, how long the pre-fire end takes.", "seconds; default 0"},
    {Weapon::kSetWeaponFireTime, "How long one shot takes before the next step.", "seconds; default 0.5"},
    {Weapon::kSetWeaponBulletLoadTime, "How long loading a round into the chamber takes.", "seconds; default 1"},
    {Weapon::kSetWeaponClipUnloadTime, "How long taking the clip out takes.", "seconds; default 2"},
    {Weapon::kSetWeaponClipLoadTime, "How long putting a clip in takes (rounds come from the AmmunitionPool).", "seconds; default 2"},
    {Weapon::kSetWeaponAutomaticFire, "On: holding the trigger fires again and again; off: one shot per press.", kWeaponOff},
    {Weapon::kSetWeaponBulletLoadAfterFire, "On: after a shot the next round is loaded; off: the weapon is empty after each shot.", kWeaponOff},
    {Weapon::kSetWeaponBulletLoadAfterClipLoad, "Kept and saved.", kWeaponOff},
    {Weapon::kSetWeaponAutoClipLoad, "On: when the last round is gone the clip is changed by itself.", kWeaponOff},
    {Weapon::kSetWeaponEnablePreFire, "On: pulling the trigger starts a pre-fire (a charge or a wind-up) before the shot.", kWeaponOff},
    {Weapon::kSetWeaponFireOnRelease, "With pre-fire: on, the shot goes when the trigger is released.", kWeaponOff},
    {Weapon::kSetWeaponCrossHairMaterial, "The crosshair the first-person player draws while aiming with this weapon.", "resource name; default empty"},
    {Weapon::kSetWeaponIconMaterial, "The icon shown in the player's item window.", "resource name; default empty"},
    {Weapon::kSetWeaponInventorySort, "Where the weapon comes in the player's weapon order.", "0 to 255, kept within as a byte; default 0"},
    {Weapon::kSetWeaponInventoryActive, "On: the player can choose this weapon when changing weapons.", kWeaponOff},
    {Weapon::kSetWeaponDamageMul, kWeaponKept, "factor; default 1"},
    {Weapon::kSetWeaponAimEnable, "On: the player can aim with this weapon (the right mouse button).", kWeaponOff},
    {Weapon::kSetWeaponFireExhaustion, "Exhaustion each shot adds to the first-person player.", "number; default 0"},
    {Weapon::kSetWeaponDoNotUseAmmunitionOnFire, "On: shots use no rounds.", kWeaponOff},
    {Weapon::kSetWeaponStateLoaded, "Makes the weapon ready to fire (a round chambered)."},
    {Weapon::kSetWeaponStateEmpty, "Makes the weapon empty."},
    {Weapon::kGetNormalizedStateTime, "How far through its current state the weapon is (0 to 1)."},
    {Weapon::kGetNormalizedInvStateTime, "How much of its current state is left (1 to 0)."},
    {Weapon::kExternWeaponTriggerHit, "Hits whatever stands in the weapon's WeaponTrigger child (a blade's reach) with the ammunition's damage."},
    {Weapon::kWeaponLoadBullet, "Loads a round into an empty weapon."},
    {Weapon::kWeaponLoadClip, "Changes the clip (from empty or ready)."},
    {Weapon::kOnWeaponStartFire, kWeaponStartEvent},
    {Weapon::kOnWeaponStopFire, kWeaponStopEvent},
    {Weapon::kOnWeaponStartPreFireStart, kWeaponStartEvent},
    {Weapon::kOnWeaponStopPreFireStart, kWeaponStopEvent},
    {Weapon::kOnWeaponStartPreFire, kWeaponStartEvent},
    {Weapon::kOnWeaponStopPreFire, kWeaponStopEvent},
    {Weapon::kOnWeaponStartPreFireEnd, kWeaponStartEvent},
    {Weapon::kOnWeaponStopPreFireEnd, kWeaponStopEvent},
    {Weapon::kOnWeaponStartBulletLoad, kWeaponStartEvent},
    {Weapon::kOnWeaponStopBulletLoad, kWeaponStopEvent},
    {Weapon::kOnWeaponStartClipUnload, kWeaponStartEvent},
    {Weapon::kOnWeaponStopClipUnload, kWeaponStopEvent},
    {Weapon::kOnWeaponStartClipLoad, kWeaponStartEvent},
    {Weapon::kOnWeaponStopClipLoad, kWeaponStopEvent},
    {Weapon::kOnWeaponStartDryFire, kWeaponStartEvent},
    {Weapon::kOnWeaponStopDryFire, kWeaponStopEvent},
};

// The accepted values of SetWeaponType, keyed by its id, one row per Type enumerator (kProjectile
// 1, kHitScan 2, kThrown 4). The default 0 matches none of them: Weapon::Shoot's switch falls to
// its default case, so a weapon of type 0 sends nothing out.
constexpr ValueDoc kWeaponValues[] = {
    {Weapon::kSetWeaponType, "1", "projectile: a copy of its Ammunition flies off as a body"},
    {Weapon::kSetWeaponType, "2", "hit-scan: a ray finds what it hits, which takes the damage"},
    {Weapon::kSetWeaponType, "4", "thrown: the Ammunition itself is thrown (a grenade)"},
};

// The class page: the class ids place Weapon under Object, and the two tables above are attached
// as its command and value lists.
constexpr TypeDoc kWeaponType = {
    .classId = kClassWeapon,
    .baseClassId = kClassObject,
    .about = "A gun or throwable a player holds: a firing cycle (chamber, fire, pre-fire, clip change, dry fire) timed "
             "by its properties, which plays the entries of its Sound child and the animations of its Animation "
             "child by the states' names (Fire, BulletLoad, ClipUnload ...), starts its children named Fire, "
             "FlashPos, DryFire, PreFire and PreFireStart, and shoots by its type. It needs an Ammunition child, "
             "without which it never fires. A PlayerFPS holds weapons under R_Hand and keeps the rest under Items; "
             "starting the weapon fires it along its +z axis.",
    .initialize = "Nothing.",
    .events = "The OnWeaponStart and OnWeaponStop events of each state.",
    .commands = kWeaponDocs,
    .values = kWeaponValues,
};

}  // namespace

// The tables sit in an anonymous namespace, so this call is the only way they reach the registry;
// nothing of Weapon is described until it runs.
void DescribeWeapon() { BuildCommandRegistry().Describe(kWeaponType); }

}  // namespace tge
