// The reference text of Ammunition's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/weapons/Ammunition.h"

namespace tge {
namespace {

// One description shared by the five multipliers (range, recoil, fire time, bullet load time and
// clip load time), so their entries stay worded alike.
constexpr const char* kAmmoKept = "Kept and published; the firing does not use it.";

// Each entry is keyed by the setter's id and gives the script-facing description and, where
// present, the range and default of its value; the three events carry a description only.
constexpr CommandDoc kAmmunitionDocs[] = {
    {Ammunition::kSetAmmunitionType, "What a launched or thrown round does (values below).", "1 to 3; default 0"},
    {Ammunition::kSetAmmunitionRangeMul, kAmmoKept, "factor; default 1"},
    {Ammunition::kSetAmmunitionPrecisionMul, "Multiplies the weapon's spread.", "factor; default 1"},
    {Ammunition::kSetAmmunitionRecoilMul, kAmmoKept, "factor; default 1"},
    {Ammunition::kSetAmmunitionFireTimeMul, kAmmoKept, "factor; default 1"},
    {Ammunition::kSetAmmunitionBulletLoadTimeMul, kAmmoKept, "factor; default 1"},
    {Ammunition::kSetAmmunitionClipLoadTimeMul, kAmmoKept, "factor; default 1"},
    {Ammunition::kSetAmmunitionMaxBulletsInClip, "How many rounds a clip holds.", "count; default 0"},
    {Ammunition::kSetAmmunitionBulletsInClip, "How many rounds are in the clip now; each shot takes one.", "count; default 0"},
    {Ammunition::kSetAmmunitionGroup, "The ammunition's group: which counter of the AmmunitionPool refills its clip (1 to 32), and the damage group of its hits.", "0 to 32; default 0"},
    {Ammunition::kSetAmmunitionHitEffectGroup, "Which global hit effects its hits spawn, matched with the hit surface's GeometryHitEffect.", "32 bits; default 0"},
    {Ammunition::kSetAmmunitionCollisionCategory, "Which category bits a detonation pushes and hurts (bodies within AmmunitionDamageRadius).", "32 bits; default 0"},
    {Ammunition::kSetAmmunitionUnlimited, "Nonzero: the clip never runs out.", "0 or 1; default 0"},
    {Ammunition::kSetAmmunitionShowInfo, "Kept and published for a display.", "0 or 1; default 0"},
    {Ammunition::kSetAmmunitionDamage, "The damage a hit does.", "number; default 1"},
    {Ammunition::kSetAmmunitionDamageRadius, "How far a detonation reaches.", "metres; 0 and up; default 4"},
    {Ammunition::kSetAmmunitionDetonationTime, "How long a detonating round waits after it is fired.", "seconds; default 1"},
    {Ammunition::kSetAmmunitionDetonationForce, "How hard a detonation pushes the bodies it reaches.", "number; default 1"},
    {Ammunition::kOnAmmunitionFire, "Raised when the round is fired or thrown."},
    {Ammunition::kOnAmmunitionHit, "Raised when the round hits."},
    {Ammunition::kOnAmmunitionDetonate, "Raised when a detonating round goes off."},
};

// Value notes for AmmunitionType, one row per meaning; each row repeats the setter's id so the
// registry can attach it to that property.
constexpr ValueDoc kAmmunitionValues[] = {
    {Ammunition::kSetAmmunitionType, "1", "detonating: goes off after AmmunitionDetonationTime, pushing and hurting what is near"},
    {Ammunition::kSetAmmunitionType, "2", "plain: flies and hits"},
    {Ammunition::kSetAmmunitionType, "3", "sticking: sticks to what it hits"},
};

// The type's page in the reference: its class id and base class, the summary text, and the tables
// above joined by pointer.
constexpr TypeDoc kAmmunitionType = {
    .classId = kClassAmmunition,
    .baseClassId = kClassObject,
    .about = "The rounds of the Weapon it stands under: clip size and count, group, damage and spread; and, when the "
             "weapon launches or throws a copy of it, the flying object itself (a grenade that goes off, a dart that "
             "sticks).",
    .initialize = "Nothing.",
    .events = "OnAmmunitionFire, OnAmmunitionHit and OnAmmunitionDetonate.",
    .commands = kAmmunitionDocs,
    .values = kAmmunitionValues,
};

}  // namespace

// Builds or fetches the shared command registry and files this type's text under kClassAmmunition.
void DescribeAmmunition() { BuildCommandRegistry().Describe(kAmmunitionType); }

}  // namespace tge
