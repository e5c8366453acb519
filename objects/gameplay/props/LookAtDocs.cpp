// The reference text of LookAt's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/LookAt.h"

namespace tge {
namespace {

// Shared by the four axis flags, which start off because lookFlags_ starts with only kEnable set.
constexpr const char* kLookOff = "on or off; default off";

// One entry for each command and event in LookAt's table, in the same order. Each entry holds the
// id and its description, and most also hold a text for the value and its default. The two events
// and ForceLookAt take no value and carry only a description.
constexpr CommandDoc kLookAtDocs[] = {
    {LookAt::kSetLookAtEnable, "Off: the sensor is switched off and the nodes stay as they are.", "on or off; default on"},
    {LookAt::kSetLookAtRadius, "The radius of the sensor sphere (geometry 0) that notices whom to look at.", "metres; 0 and up, kept within; default 4 after InitializeNewObject"},
    {LookAt::kSetLookAtLimitX, "How far the nodes may pitch (the full range, centred on ahead); 0 no limit.", "radians; default pi / 2"},
    {LookAt::kSetLookAtLimitY, "How far they may turn (the full range); 0 no limit.", "radians; default pi / 2"},
    {LookAt::kSetLookAtMinRange, "Kept and saved.", "metres; 0 and up; default 1"},
    {LookAt::kSetLookAtMaxRange, "Kept and saved.", "metres; 0 and up; default 8"},
    {LookAt::kSetLookAtSpeedX, "The fastest pitch change.", "radians per second; default pi / 2"},
    {LookAt::kSetLookAtSpeedY, "The fastest turn.", "radians per second; default pi / 2"},
    {LookAt::kSetLookAtEventLimitX, "How near to straight at the target the pitch must be for the events (kept within LookAtLimitX).", "radians; at most LookAtLimitX, kept within; default 0.1745 (10 degrees)"},
    {LookAt::kSetLookAtEventLimitY, "How near the turn must be for the events (kept within LookAtLimitY).", "radians; at most LookAtLimitY, kept within; default 0.1745"},
    {LookAt::kSetLookAtEventLimitTime, "How long the nodes must look at the target before OnLookAtEnter.", "seconds; default 0.5"},
    {LookAt::kSetLookAtControl1, "The first node turned (a head), by path.", "object path; default empty"},
    {LookAt::kSetLookAtControl2, "The second node turned (the eyes), by path.", "object path; default empty"},
    {LookAt::kSetLookAtControl1RotateX, "On: the first node pitches.", kLookOff},
    {LookAt::kSetLookAtControl1RotateY, "On: the first node turns.", kLookOff},
    {LookAt::kSetLookAtControl2RotateX, "On: the second node pitches.", kLookOff},
    {LookAt::kSetLookAtControl2RotateY, "On: the second node turns.", kLookOff},
    {LookAt::kSetLookAtTarget, "Whom to look at when nothing is in the sensor, by path.", "object path; default empty"},
    {LookAt::kForceLookAt, "Turns the nodes straight to LookAtTarget at once."},
    {LookAt::kOnLookAtEnter, "Raised when the nodes have looked at someone for LookAtEventLimitTime; the sender is who."},
    {LookAt::kOnLookAtExit, "Raised when they look away."},
};

// Describes the class as a whole: its id and base class, a summary, what happens at
// InitializeNewObject, its events, and the per-command entries above.
constexpr TypeDoc kLookAtType = {
    .classId = kClassLookAt,
    .baseClassId = kClassObject,
    .about = "Turns up to two nodes of the scene (a head and its eyes) towards whoever is in its sensor sphere, or "
             "else towards LookAtTarget, within limits and at limited speeds.",
    .initialize = "Turns UseScript on, stores an empty OnLookAtEnter script, adds the sensor (a sphere of radius 4 "
                  "that reports contacts only, collision bits 2) and gives it its own transform. Without it nothing "
                  "enters its sensor, which is said when its physics starts.",
    .events = "OnLookAtEnter and OnLookAtExit.",
    .commands = kLookAtDocs,
};

}  // namespace

// Hands the type description, with its command entries, to the registry returned by
// BuildCommandRegistry.
void DescribeLookAt() { BuildCommandRegistry().Describe(kLookAtType); }

}  // namespace tge
