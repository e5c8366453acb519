// The reference text of TerrainSector's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/world/TerrainSector.h"

namespace tge {
namespace {

// One reference line for each command id, keyed by the ids of TerrainSector's CommandId enum.
constexpr CommandDoc kTerrainSectorDocs[] = {
    {TerrainSector::kSetTerrainSectorTerrain, "Names the terrain resource of the sector."},
    {TerrainSector::kGetTerrainSectorTerrain, "The terrain resource's name."},
};

// Names kClassSpace as the base class, while the about text says the Space commands never reach
// the sector.
constexpr TypeDoc kTerrainSectorType = {
    .classId = kClassTerrainSector,
    .baseClassId = kClassSpace,
    .about = "A Space cell of a terrain, drawn with its terrain; it is a Space wherever Spaces are walked, but the "
             "Space commands do not reach it.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kTerrainSectorDocs,
};

}  // namespace

// Hands the registry a constexpr record with static storage, so the command table it points at
// outlives the call.
void DescribeTerrainSector() { BuildCommandRegistry().Describe(kTerrainSectorType); }

}  // namespace tge
