// The reference text of PlayerRadar's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/PlayerRadar.h"

namespace tge {
namespace {

// Holds PlayerRadar's reference text: one entry per command with its meaning and value notes, plus
// a type record giving the class, its Window base and its initial state. DescribePlayerRadar hands
// the type record to the command registry.
constexpr CommandDoc kPlayerRadarDocs[] = {
    {PlayerRadar::kSetPlayerRadarSprite, "The radar's backdrop (WindowSprite).", "resource name; default empty"},
    {PlayerRadar::kSetPlayerRadarObjectSprite, "The sprite drawn for each tracked object.", "resource name; default empty"},
    {PlayerRadar::kSetPlayerRadarRange, "How far from the player tracked objects show.", "metres; 0 and up; default 20"},
    {PlayerRadar::kSetPlayerRadarPlayer, "The player the radar centres on, by path (set only; reads back nothing).", "object path; default none"},
    {PlayerRadar::kAddPlayerRadarObject, "Tracks an object (by path) on the radar."},
    {PlayerRadar::kRemovePlayerRadarObject, "Stops tracking an object (by path)."},
};

constexpr TypeDoc kPlayerRadarType = {
    .classId = kClassPlayerRadar,
    .baseClassId = kClassWindow,
    .about = "A HUD widget that shows inside its window a small sprite for each tracked object within range of a "
             "player, turned so that the player's camera heading points up.",
    .initialize = "As Window's: its own transform at (0, 0, 1).",
    .events = "None.",
    .commands = kPlayerRadarDocs,
};

}  // namespace

// Builds the registry and adds this type's description to it.
void DescribePlayerRadar() { BuildCommandRegistry().Describe(kPlayerRadarType); }

}  // namespace tge
