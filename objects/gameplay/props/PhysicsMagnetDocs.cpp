// The reference text of PhysicsMagnet's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/PhysicsMagnet.h"

namespace tge {
namespace {

// One row per command or event, keyed by PhysicsMagnet's ids. Each row has the text, and property
// rows add a third string with the unit, range and default. Rows with two strings have no value
// column: the release command and the three events.
constexpr CommandDoc kPhysicsMagnetDocs[] = {
    {PhysicsMagnet::kSetPhysicsMagnetRadius, "The radius of the magnet's sensor sphere (its geometry 0); the pull follows at the next start.", "metres; 0 and up, kept within; default 1 after InitializeNewObject"},
    {PhysicsMagnet::kSetPhysicsMagnetEnable, "Off: the magnet's sensor is switched off and it holds nothing.", "on or off; default on"},
    {PhysicsMagnet::kPhysicsMagnetReleaseObjects, "Throws what the magnet holds along its +z axis with a strength."},
    {PhysicsMagnet::kOnPhysicsMagnetEnter, "Never raised."},
    {PhysicsMagnet::kOnPhysicsMagnetExit, "Never raised."},
    {PhysicsMagnet::kOnPhysicsMagnetCollision, "Never raised."},
};

// The type's whole entry: its class and base class ids, the about, initialize and events texts,
// and the command rows above, reached through .commands.
constexpr TypeDoc kPhysicsMagnetType = {
    .classId = kClassPhysicsMagnet,
    .baseClassId = kClassObject,
    .about = "Picks up one physics body (a SimObject) that touches its sensor sphere and holds it: each frame it "
             "cancels its weight, damps it and pulls it towards the magnet, harder the nearer; "
             "PhysicsMagnetReleaseObjects throws it. A glow (the material LightFlare_01Mat) shows at the held "
             "object. A weapon with a PhysicsMagnet child pushes with it (the first-person player's C).",
    .initialize = "Needed for a magnet a game makes: adds its sensor (a sphere of radius 1 that reports contacts only, "
                  "collision bits 0x80000, meeting SimObjects) and gives it its own transform. Without it the magnet "
                  "has no shape and holds nothing, which is said when its physics starts.",
    .events = "None.",
    .commands = kPhysicsMagnetDocs,
};

}  // namespace

// Describe receives only the type entry, and the command rows travel inside it. Each call builds
// the registry through BuildCommandRegistry before describing.
void DescribePhysicsMagnet() { BuildCommandRegistry().Describe(kPhysicsMagnetType); }

}  // namespace tge
