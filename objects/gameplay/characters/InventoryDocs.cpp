// The reference text of Inventory's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/characters/PlayerFPS.h"

namespace tge {
namespace {

// One reference row per documented command, keyed by Inventory's command id.
constexpr CommandDoc kInventoryDocs[] = {
    {Inventory::kInventoryFadeDownPlayMovie, "Plays the movie Data/NAME.mpg over the whole screen, waiting till it ends or Return skips it; the number is not used."},
};

// Describes the type for the registry, naming Object as its base and pointing at the rows above.
constexpr TypeDoc kInventoryType = {
    .classId = kClassInventory,
    .baseClassId = kClassObject,
    .about = "The first-person player's head-up display: it finds the PlayerFPS when the game starts and each frame "
             "it is drawn scales the health and exhaustion bars, writes the health, the right weapon's ammunition "
             "and the game clock into its Text children, and shows a blood splash when health drops.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kInventoryDocs,
};

}  // namespace

// Builds the command registry and hands it this type's description.
void DescribeInventory() { BuildCommandRegistry().Describe(kInventoryType); }

}  // namespace tge
