// The reference text of PlayerTP's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/PlayerTP.h"

namespace tge {
namespace {

// Value text shared by the six option flags, the pause settings and the close-up setting.
constexpr const char* kTpOff = "on or off; default off";
// Description shared by every property whose text says the player keeps and saves it without
// reading it.
constexpr const char* kTpKept = "Kept and saved for a game's own use; the player does not read it.";

// One entry per setter, command and event id; getter ids have no entry of their own. Commands
// without a value, such as AddPlayerTPHealth or PlayerTPPlayAnimation, give only the id and
// description. Defaults written here must match the member initializers in PlayerTP.h, for example
// 8, 12, 18 and 25 for the four speeds.
constexpr CommandDoc kPlayerTPDocs[] = {
    {PlayerTP::kSetPlayerTPCrouchSpeed, kTpKept, "default 8"},
    {PlayerTP::kSetPlayerTPWalkSpeed, "Kept and saved; the walk's speed comes from the Walk animation's root motion.", "default 12"},
    {PlayerTP::kSetPlayerTPRunSpeed, "Kept and saved; the run's speed comes from the Run animation's root motion.", "default 18"},
    {PlayerTP::kSetPlayerTPJumpForce, "Kept and saved; the jump has its own push.", "default 25"},
    {PlayerTP::kSetPlayerTPAutoAim, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPInverseLook, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPAutoLookahead, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPAutoModeHold, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPCrouchModeHold, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPVibration, kTpKept, kTpOff},
    {PlayerTP::kSetPlayerTPVibrationMode, kTpKept, "0 to 255, kept within as a byte; default 0"},
    {PlayerTP::kSetPlayerTPWeaponChangeMode, kTpKept, "0 to 255, kept within as a byte; default 0"},
    {PlayerTP::kSetPlayerTPIdleAnimation, "The SkinMesh animation played standing still.", "animation name; default Idle"},
    {PlayerTP::kSetPlayerTPWalkAnimation, "The animation played walking (its root motion moves the player).", "animation name; default Walk"},
    {PlayerTP::kSetPlayerTPRunAnimation, "The animation played running (input above 0.8, Shift held).", "animation name; default Run"},
    {PlayerTP::kSetPlayerTPJumpAnimation, "The animation of a standing jump (Space).", "animation name; default Jump"},
    {PlayerTP::kSetPlayerTPJumpWalkAnimation, "The animation of a jump while walking.", "animation name; default JumpWalk"},
    {PlayerTP::kSetPlayerTPJumpRunAnimation, "The animation of a jump while running.", "animation name; default JumpRun"},
    {PlayerTP::kSetPlayerTPHealth, "The player's health.", "default 1"},
    {PlayerTP::kSetPlayerTPMaxHealth, "The most health.", "default 1"},
    {PlayerTP::kSetPlayerTPEndurance, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPMaxEndurance, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPVision, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPMaxVision, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPHearing, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPMaxHearing, kTpKept, "default 1"},
    {PlayerTP::kSetPlayerTPExhaustion, kTpKept, "default 0"},
    {PlayerTP::kSetPlayerTPMaxExhaustion, kTpKept, "default 1"},
    {PlayerTP::kAddPlayerTPHealth, "Adds health (negative takes it), kept from 0 to the maximum."},
    {PlayerTP::kSetPlayerTPEnableAction, "On: releasing the use key (E, the left mouse button, pad Cross) lets triggers and objects notice the player's use geometry. Ignored while riding.", "on or off; default on"},
    {PlayerTP::kSetPlayerTPPauseMovement, "On: the player ignores its movement keys (a cut scene).", kTpOff},
    {PlayerTP::kSetPlayerTPPauseCamera, "On: the mouse no longer turns the camera round the player.", kTpOff},
    {PlayerTP::kSetPlayerTPCameraCloseUp, "On: the camera comes close (to PlayerTPCameraCloseUpDistance); off: back to its own distance.", kTpOff},
    {PlayerTP::kSetPlayerTPCameraCloseUpDistance, "How near the close-up camera stands.", "metres; 0 and up; default 1.8"},
    {PlayerTP::kPlayerTPPlayAnimation, "Plays a SkinMesh animation once at once, then goes back to Idle; movement waits for it."},
    {PlayerTP::kPlayerTPNextAnimation, "Queues a SkinMesh animation after the one playing."},
    {PlayerTP::kPlayerTPEnterTransport, "Mounts a Vehicle or Horse (by path) that has a child PlayerPosition."},
    {PlayerTP::kPlayerTPExitTransport, "Dismounts the transport being ridden."},
    {PlayerTP::kSetPlayerTPEnableExitTransport, "Off: the right mouse button cannot dismount (OnPlayerTPRefuseExitTransport instead).", "on or off; default on"},
    {PlayerTP::kOnPlayerTPEnableExitTransport, "Raise it (from the transport's scripts) to allow dismounting."},
    {PlayerTP::kOnPlayerTPDisableExitTransport, "Raise it to forbid dismounting."},
    {PlayerTP::kOnPlayerTPRefuseExitTransport, "Raised when the right mouse button asks to dismount but dismounting is not allowed."},
    {PlayerTP::kOnPlayerTPEnterTransport, "Raised when the player starts mounting."},
    {PlayerTP::kOnPlayerTPExitTransport, "Raised when the player has dismounted."},
};

// The text for the type as a whole, with kClassObject as its base and kPlayerTPDocs as its command
// list. The child names and the camera's "3 behind and 1 above" in the initialize text repeat what
// BuildTree creates, so they change together.
constexpr TypeDoc kPlayerTPType = {
    .classId = kClassPlayerTP,
    .baseClassId = kClassObject,
    .about = "The third-person player: an upright capsule body walked by its SkinMesh's animations (their root "
             "motion), with a follow camera that orbits it, jumps, door opening and riding a Vehicle or Horse. "
             "Keyboard and mouse: W, A, S, D walk relative to the camera (Shift runs), Space jumps, the mouse turns "
             "and tilts the camera, E, the left mouse button or pad Cross use (open a door in reach), the right "
             "button dismounts. It reads those keys directly, not through remappable actions; the pad's right stick "
             "turns the camera. See GAME_RULES.md.",
    .initialize = "Needed for a PlayerTP a game makes: the same capsule body as a PlayerFPS, and the children "
                  "SkinMesh, PlayerSpeaker, Camera (a follow camera 3 behind and 1 above), Items and CameraTarget. "
                  "PlayerSpeaker plays, whenever the player starts an animation, its entry named after that "
                  "animation (a variant NAME_01 plays NAME's) when it has one: the jump's entry is that of "
                  "PlayerTPJumpAnimation, PlayerTPJumpWalkAnimation or PlayerTPJumpRunAnimation, and sounds only "
                  "when the skin has that animation.",
    .events = "OnPlayerTPEnterTransport, OnPlayerTPExitTransport and OnPlayerTPRefuseExitTransport; none for a "
              "jump (an Input object on Space, input id 312, runs a script on the key instead).",
    .commands = kPlayerTPDocs,
};

}  // namespace

// Called by RegisterPlayerTPCommands right after the command table is registered in the same
// registry.
void DescribePlayerTP() { BuildCommandRegistry().Describe(kPlayerTPType); }

}  // namespace tge
