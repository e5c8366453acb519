// The reference text of SimObject's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/SimObject.h"

namespace tge {
namespace {

// Range text for the on/off properties below; six entries share it.
constexpr const char* kSimOff = "on or off; default off";
// About text shared by five entries: the bounce, slide and hit-effect switches and the hit-effect
// threshold and minimum time.
constexpr const char* kSimKept = "Kept and saved for scripts; the prop itself does not use it.";

// Only setter and event ids have entries, and a getter is never listed, so a property's setter
// entry documents it. The third string gives the range and default, and events and the two
// material setters have none. The defaults quoted here (friction 0.7, bounce 0.5, sound ranges 3
// and 10, health 100, damage 20, repeat time 1, all damage groups) repeat SimObject's member
// initializers, and "faster than 4 m/s" repeats kHardHitSpeed. Change the text together with them.
constexpr CommandDoc kSimObjectDocs[] = {
    {SimObject::kSetSimObjectAnimated, "On: scripts and animation move the prop (SetPosition, LerpToPosition, a moved parent) and its body follows as a kinematic one: it goes where it is put whatever stands on it, and carries what stands on it (a crate, a player) sideways and up, as a moving platform or a lift. Set before the prop starts.", kSimOff},
    {SimObject::kSetSimObjectEnableBounceEvent, kSimKept, kSimOff},
    {SimObject::kSetSimObjectEnableSlideEvent, kSimKept, kSimOff},
    {SimObject::kSetSimObjectEnableRestEvent, "On: the prop raises OnSimObjectStartRest and OnSimObjectStopRest.", kSimOff},
    {SimObject::kSetSimObjectEnableHitEvent, "On: the prop raises OnSimObjectHit when it touches something of SimObjectHitEventCategory.", kSimOff},
    {SimObject::kSetSimObjectHitEventCategory, "The category bits whose touch counts as a hit (a bit mask, though read as on or off).", "32 bits; default 0"},
    {SimObject::kSetSimObjectHitEventRepeatTime, "The least time between two OnSimObjectHit events.", "seconds; default 1"},
    {SimObject::kSetSimObjectUseHitEffect, kSimKept, kSimOff},
    {SimObject::kSetSimObjectUseHitEffectTreshold, kSimKept, "number; default 0.1"},
    {SimObject::kSetSimObjectUseHitEffectMinTime, kSimKept, "seconds; default 0.1"},
    {SimObject::kSetSimObjectHitEffectMask, "Which global hit-effect pools (GHE_01 to GHE_32, bit n - 1) a hard hit spawns from; the name repeats the one above.", "32 bits; default 0"},
    {SimObject::kSetSimObjectFriction, "Added to the friction of its contacts.", "factor; default 0.7"},
    {SimObject::kSetSimObjectBounce, "Added to the bounce of its contacts.", "0 to 1; default 0.5"},
    {SimObject::kSetSimObjectMesh, "The mesh resource drawn at the prop's place; a name the library lacks draws nothing.", "resource name; default empty"},
    {SimObject::kSetSimObjectSound, "A sound that loops while the prop rolls or slides, louder the faster it goes.", "resource name; default empty"},
    {SimObject::kSetSimObjectSoundMinRange, "Within this distance the rolling sound plays at full volume.", "metres; 0 and up; default 3"},
    {SimObject::kSetSimObjectSoundMaxRange, "Beyond this distance the rolling sound is not heard.", "metres; 0 and up; default 10"},
    {SimObject::kSetSimObjectMaterial, "Draws the mesh with this material in place of its own."},
    {SimObject::kSetSimObjectMaterialColor, "Tints the mesh with a colour; 1, 1, 1, 1 removes the tint."},
    {SimObject::kSetSimObjectHealth, "The prop's health: a hard hit takes SimObjectDamage, a weapon its damage; OnSimObjectDie comes when it reaches 0.", "number; default 100"},
    {SimObject::kSetSimObjectResiveDamage, "Which damage groups of weapons hurt it (bit = group).", "32 bits; default all"},
    {SimObject::kSetSimObjectDamage, "Health a hard hit (faster than 4 m/s) takes.", "number; default 20"},
    {SimObject::kOnSimObjectBounce, "Never raised by the prop (kept for scripts)."},
    {SimObject::kOnSimObjectStartSlide, "Never raised by the prop (kept for scripts)."},
    {SimObject::kOnSimObjectStopSlide, "Never raised by the prop (kept for scripts)."},
    {SimObject::kOnSimObjectStartRest, "Raised when the body comes to rest (with SimObjectEnableRestEvent)."},
    {SimObject::kOnSimObjectStopRest, "Raised when the body wakes and moves again (with SimObjectEnableRestEvent)."},
    {SimObject::kOnSimObjectHit, "Raised when it touches something of SimObjectHitEventCategory; the sender is that object."},
    {SimObject::kOnSimObjectDie, "Raised when its health reaches 0; the sender is the attacker (itself for a hard hit)."},
};

// The designated initializers must follow TypeDoc's member order. In the initialize text, 0x80003
// is 524291 in decimal: the 0x80001 category plus bit value 2, which is the collision bit of
// players and Triggers, so only then do they meet the prop.
constexpr TypeDoc kSimObjectType = {
    .classId = kClassSimObject,
    .baseClassId = kClassObject,
    .about = "A loose physical prop (a crate, a barrel): a rigid body that falls, slides and bounces, draws one mesh, "
             "plays a rolling sound and takes damage. Its body is made when it starts (after the World's physics "
             "is up), so place it before the World starts.",
    .initialize = "Needed for a SimObject a game makes: adds its geometry (a 1 x 1 x 1 box that reports contacts; set "
                  "GeometryDimension to its size), collision bits 0x80000, category bits 0x80001, turns its rigid "
                  "body on and gives it its own transform. Those bits meet other SimObjects and the ground but never "
                  "a player (collision bits 2, category bits 7) nor a Trigger (collision bits 2): the player walks "
                  "through such a prop. A crate the player pushes, or that a Trigger must notice, takes category "
                  "bits 0x80003 (SetGeometryCategoryBits(524291)).",
    .events = "OnSimObjectStartRest, OnSimObjectStopRest, OnSimObjectHit and OnSimObjectDie.",
    .commands = kSimObjectDocs,
};

}  // namespace

// Hands the static text to the registry that BuildCommandRegistry returns. The text is constexpr
// with static storage, so it outlives this call.
void DescribeSimObject() { BuildCommandRegistry().Describe(kSimObjectType); }

}  // namespace tge
