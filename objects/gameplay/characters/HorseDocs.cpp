// The reference text of Horse's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/Horse.h"

namespace tge {
namespace {

// Shared description for the nine commands whose values are only stored and scripted. The horse's
// motion never reads them.
constexpr const char* kHorseKept = "Kept, saved and scriptable; the horse does not read it.";

// Each row holds a command id, its description and, where present, the units and default. The
// speed defaults follow the gait order: reverse -10, walk 10, trot 30, canter 60, gallop 80, up to
// the maximum of 100. The step of 20 named for riders is the value ReadRiderInput writes over
// SetHorseSpeedChangeStep on every ridden frame.
constexpr CommandDoc kHorseDocs[] = {
    {Horse::kSetHorseHealth, "The horse's health (AddHorseHealth keeps it within 0 and the maximum).", "default 100"},
    {Horse::kSetHorseMaxHealth, "The most health.", "default 100"},
    {Horse::kSetHorseEndurance, kHorseKept, "default 100"},
    {Horse::kSetHorseMaxEndurance, kHorseKept, "default 100"},
    {Horse::kSetHorseVision, kHorseKept, "default 100"},
    {Horse::kSetHorseMaxVision, kHorseKept, "default 100"},
    {Horse::kSetHorseHearing, kHorseKept, "default 100"},
    {Horse::kSetHorseMaxHearing, kHorseKept, "default 100"},
    {Horse::kSetHorseExhaustion, kHorseKept, "default 0"},
    {Horse::kSetHorseMaxExhaustion, kHorseKept, "default 0"},
    {Horse::kAddHorseHealth, "Adds health (negative takes it), kept from 0 to the maximum."},
    {Horse::kSetHorseMinSpeed, "The slowest the rider can ask for (backwards).", "speed units; default -20"},
    {Horse::kSetHorseMaxSpeed, "The fastest the rider can ask for.", "speed units; default 100"},
    {Horse::kSetHorseSpeedChangeStep, "How much each press of W or S changes the asked speed (a rider sets 20).", "speed units; default 1"},
    {Horse::kSetHorseMinSpeedChangeTime, kHorseKept, "seconds; default 0.2"},
    {Horse::kSetHorseWalkTreshold, "The speed from which the horse walks.", "speed units; default 10"},
    {Horse::kSetHorseTrotTreshold, "The speed from which it trots.", "speed units; default 30"},
    {Horse::kSetHorseCanterTreshold, "The speed from which it canters.", "speed units; default 60"},
    {Horse::kSetHorseGallopTreshold, "The speed from which it gallops.", "speed units; default 80"},
    {Horse::kSetHorseReverseTreshold, "The speed below which it steps back.", "speed units; default -10"},
    {Horse::kSetHorseCurrentMaxSpeed, "A cap on the asked speed (0 holds the horse still); reset to HorseMaxSpeed when loaded.", "speed units"},
    {Horse::kSetHorseSpeed, "The horse's speed now (negative backwards).", "speed units; default 0"},
    {Horse::kSetHorseJumpEnable, "On: Space jumps (from a canter or gallop; slower, the horse rears).", "on or off; default on"},
    {Horse::kSetHorseState, "The horse's state (values below); setting it starts that state's animation.", "0 to 14; default 0"},
    {Horse::kHorsePlayAnimation, "Plays a SkinMesh animation once, then goes back to Idle."},
    {Horse::kHorseNextAnimation, "Queues a SkinMesh animation after the current one."},
    {Horse::kHorseBreak, "Reins in: from a gallop the horse stops; otherwise it rears."},
    {Horse::kOnHorseStartIdle, "Raised when the horse starts standing still."},
    {Horse::kOnHorseStopIdle, "Raised when it stops standing still."},
    {Horse::kOnHorseChangeState, "Raised whenever its state changes."},
};

// All rows expand the single SetHorseState command, whose range is given as 0 to 14 above. Values
// are grouped by meaning rather than by number, so the left and right variants 7/12 and 8/13 share
// a row.
constexpr ValueDoc kHorseValues[] = {
    {Horse::kSetHorseState, "0 to 5", "Idle, Walk, Trot, Canter, Gallop, Reverse"},
    {Horse::kSetHorseState, "6", "Jump"},
    {Horse::kSetHorseState, "7, 12", "Mount from the left, from the right"},
    {Horse::kSetHorseState, "8, 13", "Dismount to the left, to the right"},
    {Horse::kSetHorseState, "9, 10", "Rearing, Break (reining in from a gallop)"},
    {Horse::kSetHorseState, "11", "a script-played animation"},
    {Horse::kSetHorseState, "14", "Kick"},
};

// Static description of the Horse class as a child of Object. It points at the two tables above,
// so everything is constexpr and nothing is built at run time. The initialize text lists what a
// game must set up itself before the horse can move.
constexpr TypeDoc kHorseType = {
    .classId = kClassHorse,
    .baseClassId = kClassObject,
    .about = "A horse a PlayerTP rides: a capsule body walked by its SkinMesh's gait animations, its speed stepped "
             "up and down by the rider (W, S), steered with A and D, reined in with X and jumping with Space. "
             "Children: HorseSkinMesh, HorseSpeaker, HorseItems, PlayerPosition (the rider's seat) and the camera "
             "target.",
    .initialize = "Needed for a Horse a game makes: its capsule body (collision bits 2, category bits 7) with a "
                  "space of its own, and the children HorseSkinMesh, HorseSpeaker, HorseItems and PlayerPosition.",
    .events = "OnHorseStartIdle, OnHorseStopIdle and OnHorseChangeState; it tells its rider when dismounting is "
              "allowed.",
    .commands = kHorseDocs,
    .values = kHorseValues,
};

}  // namespace

// Passes the fixed Horse description to the registry that BuildCommandRegistry returns. The text
// only reaches that registry through this call.
void DescribeHorse() { BuildCommandRegistry().Describe(kHorseType); }

}  // namespace tge
