// The reference text of Terrain's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Terrain.h"

namespace tge {
namespace {

// The defaults match Terrain.h's initialisers: fog colour 0.4 in all four channels, near 10, far
// 600. Unlike Sky's table, the getter for the name has an entry of its own.
constexpr CommandDoc kTerrainDocs[] = {
    {Terrain::kSetTerrainTerrain, "Names the terrain resource (a height map) drawn; it is loaded at the first draw."},
    {Terrain::kGetTerrainTerrain, "The terrain resource's name."},
    {Terrain::kSetTerrainFogColor, "The colour of the terrain's fog.", "colour; default 0.4, 0.4, 0.4, 0.4"},
    {Terrain::kSetTerrainFogNear, "Where the terrain's fog begins.", "metres from the camera; default 10"},
    {Terrain::kSetTerrainFogFar, "Where it is full.", "metres from the camera; default 600"},
};

// There is no values table here, so .values keeps its default.
constexpr TypeDoc kTerrainType = {
    .classId = kClassTerrain,
    .baseClassId = kClassObject,
    .about = "Draws a terrain resource (a height map in tiles, with levels of detail by distance) with its own fog. "
             "Place it in a Space that is drawn. It takes no contacts: walking on terrain needs collision of its own.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kTerrainDocs,
};

}  // namespace

// Passes kTerrainType to the registry, as DescribeSky does for Sky.
void DescribeTerrain() { BuildCommandRegistry().Describe(kTerrainType); }

}  // namespace tge
