// The reference text of the World's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/world/World.h"

namespace tge {
namespace {

// One entry per World command, keyed by its id: what it does and, for the value commands, a third
// text with the unit or range and the default. The plain commands (Start, Stop, and the effect
// commands) carry only the first text.
constexpr CommandDoc kWorldDocs[] = {
    {World::kSetWorldEnablePhysics, "On: the World simulates physics (bodies, joints, contacts); takes effect when the World starts up.", "on or off; default off: a game's World sets it"},
    {World::kSetWorldPhysicsGravity, "The pull on every body.", "metres per second squared; default 0, -9.81, 0"},
    {World::kSetWorldPhysicsERP, "How fast joints and contacts correct their errors each step.", "0 to 1; default 0.2"},
    {World::kSetWorldPhysicsCFM, "How soft joints and contacts are (handed on times 0.00001).", "number; default 1"},
    {World::kSetWorldPhysicsEnableQuickStep, "1: the fast iterative stepper; 0: the exact one.", "0 or 1; default 1"},
    {World::kSetWorldPhysicsStepItarations, "Iterations of the fast stepper.", "count; default 20"},
    {World::kSetWorldPhysicsMaxContactVelocity, "The fastest a contact pushes bodies apart.", "metres per second; default 100"},
    {World::kSetWorldPhysicsSurfaceLayerDepth, "How far bodies may sink into each other before contacts push.", "metres; default 0.005"},
    {World::kSetWorldPhysicsMaxLinerarVelocity, "Kept and saved; nothing limits bodies by it.", "metres per second; default 10"},
    {World::kSetWorldPhysicsMaxAngularVelocity, "Kept and saved; nothing limits bodies by it.", "radians per second; default 4"},
    {World::kSetWorldTimeMul, "Scales the World's time: 0.5 is slow motion, 0 freezes every Timer, Lerp and motion.", "factor; default 1"},
    {World::kStartWorld, "Starts the World: its clock, scheduler and updates run, the first frame counting at most 0.1 s of the pause; raises OnStartWorld in its subtree."},
    {World::kStopWorld, "Stops the World: raises OnStopWorld, then holds its clock, Timers, Lerps and updates."},
    {World::kSetGraphicsBlureEffect, "Sets the screen's motion blur at once, stopping a running blur animation."},
    {World::kSetGraphicsBloomEffect, "Sets the screen's bloom at once, stopping a running bloom animation."},
    {World::kUpdateGraphicsBlureEffect, "One step of a blur animation (the World's own)."},
    {World::kUpdateGraphicsBloomEffect, "One step of a bloom animation (the World's own)."},
    {World::kAnimateGraphicsBlureEffect, "Fades the blur from a value to another over a number of seconds."},
    {World::kAnimateGraphicsBloomEffect, "Fades the bloom from a value to another over a number of seconds."},
};

// The ranges and meanings of the two effect amounts, keyed by the Set command ids; the Update and
// Animate commands have no entry here.
constexpr ValueDoc kWorldValues[] = {
    {World::kSetGraphicsBlureEffect, "0 to 1", "no blur to the most: each frame keeps that share of the one before"},
    {World::kSetGraphicsBloomEffect, "0 to 1", "no bloom to the most"},
};

// The base class is kClassFile, matching World::ExecuteCommand, which hands any id its own table
// does not answer to File. The text states that time is the sum of frames capped at 0.1 s and
// scaled by WorldTimeMul, and that initialization does nothing.
constexpr TypeDoc kWorldType = {
    .classId = kClassWorld,
    .baseClassId = kClassFile,
    .about = "A part of the game with its own time and physics: it reads the clock each frame, runs its objects' "
             "Timers, Lerps, delayed commands and updates, steps its physics, draws its Spaces through its active "
             "cameras and then its main windows, and holds its windows' input focus. A stopped World holds all of "
             "that, so a pause menu in another World stops the play's World and starts it again. Its time starts "
             "at 0 when it is made or loaded and is the sum of its frames (each at most 0.1 s, times "
             "WorldTimeMul): its Timers read it. A game usually has one World for the play and may have more (a title, a menu). As a File it can "
             "load its contents from an object file.",
    .initialize = "Nothing.",
    .events = "OnStartWorld and OnStopWorld in its subtree, with the World as sender.",
    .commands = kWorldDocs,
    .values = kWorldValues,
};

}  // namespace

// The type's text, with its command and value tables, is given to the command registry that
// BuildCommandRegistry returns.
void DescribeWorld() { BuildCommandRegistry().Describe(kWorldType); }

}  // namespace tge
