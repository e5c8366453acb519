// The reference text of PlayerFPS's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/PlayerFPS.h"

namespace tge {
namespace {

// Value text shared by every on/off option setter below; its default of off agrees with the
// options_ word starting at 0 in PlayerFPS.h.
constexpr const char* kFpsOff = "on or off; default off";
// About text shared by the properties the player only keeps, such as the walk speed, auto aim,
// crouch hold mode, aim-in-run state and the vision and hearing pairs; a property that gains a use
// needs its own text in its entry instead of this one.
constexpr const char* kFpsKept = "Kept and saved for a game's own use; the player does not read it.";

// One entry for each setter, adder, command and event, in CommandId order: the id, its about text,
// then an optional value text giving unit, range and default. Getter ids have no entries of their
// own. The health adder, the equip and icon commands and both events have no value text, so they
// use two fields. Most quoted defaults restate member initialisers in PlayerFPS.h, such as
// runSpeed_ 3.5 and jumpForce_ 35, so a changed initialiser needs its text changed too. The group
// range 0 to 31 comes from kDamageGroupCount of 32.
constexpr CommandDoc kPlayerFPSDocs[] = {
    {PlayerFPS::kSetPlayerFPSCrouchSpeed, "Walking speed while crouching (nothing in the player crouches by itself).", "metres per second; default 1"},
    {PlayerFPS::kSetPlayerFPSWalkSpeed, kFpsKept, "metres per second; default 2"},
    {PlayerFPS::kSetPlayerFPSRunSpeed, "Walking speed at full input.", "metres per second; default 3.5"},
    {PlayerFPS::kSetPlayerFPSSprintSpeedMul, "Multiplies the speed while sprinting (R2; the left mouse button by default).", "factor; default 1.6"},
    {PlayerFPS::kSetPlayerFPSRotationSpeed, "How fast the player turns at full input.", "radians per second; default 1.8"},
    {PlayerFPS::kSetPlayerFPSLookSpeed, "How fast the view pitches up and down at full input.", "radians per second; default 1.2"},
    {PlayerFPS::kSetPlayerFPSJumpForce, "The upward push of a jump (pad Circle).", "newtons; default 35"},
    {PlayerFPS::kSetPlayerFPSAutoAim, kFpsKept, kFpsOff},
    {PlayerFPS::kSetPlayerFPSInverseLook, "On: the mouse or stick looks up when pushed up.", kFpsOff},
    {PlayerFPS::kSetPlayerFPSAutoLookahead, "On: the view levels out while walking fast without looking.", kFpsOff},
    {PlayerFPS::kSetPlayerFPSAimModeHold, "On: aiming lasts while L1 (the right mouse button) is held; off: each press toggles. Always on after a load.", "on or off; default off, on after a load"},
    {PlayerFPS::kSetPlayerFPSCrouchModeHold, kFpsKept, kFpsOff},
    {PlayerFPS::kSetPlayerFPSVibration, "On: the pad vibrates on hits and shots (by PlayerFPSVibrationMode).", kFpsOff},
    {PlayerFPS::kSetPlayerFPSVibrationMode, "When the pad vibrates: 1 hits and shots, 2 shots only, 3 hits only.", "0 to 3; default 0"},
    {PlayerFPS::kSetPlayerFPSWeaponChangeMode, kFpsKept, "0 to 255, kept within as a byte; default 0"},
    {PlayerFPS::kSetPlayerFPSAimInRunState, kFpsKept, kFpsOff},
    {PlayerFPS::kSetPlayerFPSHealth, "The player's health; at 0 the player dies (OnPlayerFPSDead). Setting it above 0 revives.", "0 to PlayerFPSMaxHealth; default 100"},
    {PlayerFPS::kSetPlayerFPSMaxHealth, "The most health the player can have.", "default 100"},
    {PlayerFPS::kSetPlayerFPSEndurance, "How fast exhaustion wears off.", "per second; default 100"},
    {PlayerFPS::kSetPlayerFPSMaxEndurance, kFpsKept, "default 100"},
    {PlayerFPS::kSetPlayerFPSVision, kFpsKept, "default 100"},
    {PlayerFPS::kSetPlayerFPSMaxVision, kFpsKept, "default 100"},
    {PlayerFPS::kSetPlayerFPSHearing, kFpsKept, "default 100"},
    {PlayerFPS::kSetPlayerFPSMaxHearing, kFpsKept, "default 100"},
    {PlayerFPS::kSetPlayerFPSExhaustion, "How tired the player is: sprinting and being hit raise it; at its maximum the player walks at half speed and breathes hard.", "0 to PlayerFPSMaxExhaustion; default 0"},
    {PlayerFPS::kSetPlayerFPSMaxExhaustion, "The most exhaustion.", "default 100"},
    {PlayerFPS::kAddPlayerFPSHealth, "Adds health (negative takes it), kept from 0 to the maximum."},
    {PlayerFPS::kSetPlayerFPSWalkExhaust, kFpsKept, "per second; default 0"},
    {PlayerFPS::kSetPlayerFPSWalkFastExhaust, kFpsKept, "per second; default 0"},
    {PlayerFPS::kSetPlayerFPSRunExhaust, "Exhaustion gained per second while sprinting.", "per second; default 0"},
    {PlayerFPS::kSetPlayerFPSHandExhaust, "Hand exhaustion gained per second while aiming (makes the crosshair wobble).", "per second; default 0"},
    {PlayerFPS::kSetPlayerFPSHandAutoRestTime, "How long a ready weapon waits before the player lowers it by itself.", "seconds; default 3600"},
    {PlayerFPS::kSetPlayerFPSCurrentGroupDamage, "Which damage group PlayerFPSGroupDamageMul sets and reads.", "0 to 31; default 0"},
    {PlayerFPS::kSetPlayerFPSGroupDamageMul, "The damage factor of the current damage group.", "factor; default 1"},
    {PlayerFPS::kSetPlayerFPSActionCategoryBits, "The category bits of the player's use sphere (0.8 m ahead, 0.4 m round), by which triggers and objects notice the use key.", "32 bits; default 0"},
    {PlayerFPS::kEquipLeftHand, "Takes the item of that name from the Items child into the left hand."},
    {PlayerFPS::kEquipRightHand, "Takes the item (a Weapon) of that name from the Items child into the right hand."},
    {PlayerFPS::kSetLeftHandItemIconSprite, "Names a Window (by path) that shows the left item's icon."},
    {PlayerFPS::kSetRightHandItemIconSprite, "Names a Window (by path) that shows the right item's icon."},
    {PlayerFPS::kOnPlayerFPSDead, "Raised once when the player's health reaches 0."},
    {PlayerFPS::kOnPlayerFPSGetHit, "Raised when the player is hit or lands hard."},
};

// The type's whole reference: the class and base class ids, the about, initialize and events
// texts, and the command table above. Being constexpr and in an unnamed namespace, the table and
// this record are fixed at compile time, and other files reach them only through
// DescribePlayerFPS. The initialize text lists the children by name (AmmunitionPool, Items, Look,
// LookBase, PlayerSpeaker, Camera, L_Hand, R_Hand), so a child renamed in code must be renamed
// here as well.
constexpr TypeDoc kPlayerFPSType = {
    .classId = kClassPlayerFPS,
    .baseClassId = kClassObject,
    .about = "The first-person player: an upright capsule body steered by player 0's actions, with a camera and two "
             "hands for items. Walking rides on its ground contacts, so it needs ground with collision (a Space's "
             "collision or a body). It activates its own camera (the Camera under LookBase) at start, even while "
             "stopped: see GAME_RULES.md for the camera and the keys. Keyboard and mouse by default: Up arrow "
             "forward, S back, A and D step aside, the mouse turns and looks, the left button fires (and sprints), "
             "the right button aims, C pushes with a magnet, Escape starts /Inventory/FadeDownGoToMenu. Jump and "
             "use are the pad's Circle and Cross, with no key by default.",
    .initialize = "Needed for a PlayerFPS a game makes: gives it its own transform, a body (a capsule of radius 0.6 "
                  "and length 1 standing 1 above its feet, collision bits 2, category bits 7) and its children: "
                  "AmmunitionPool, Items, Look (at eye height 1.6) with LookBase, PlayerSpeaker, Camera, L_Hand and "
                  "R_Hand.",
    .events = "OnPlayerFPSGetHit and OnPlayerFPSDead. Its speaker plays the entries JumpStart, JumpLand, GetHit0 to "
              "GetHit3, N_Forward, R_Forward, Breath1 and Breath2 when it has them.",
    .commands = kPlayerFPSDocs,
};

}  // namespace

// The one way out of this file, declared in PlayerFPS.h: it passes kPlayerFPSType, and with it the
// command table, to the registry that BuildCommandRegistry returns.
void DescribePlayerFPS() { BuildCommandRegistry().Describe(kPlayerFPSType); }

}  // namespace tge
