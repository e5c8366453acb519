// The reference text of Space's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {

// This is the shared range text for flags that are off by default. SpaceCollision, whose default
// is on, spells out its own.
constexpr const char* kSpaceOff = "on or off; default off";

// There is one entry for each registered command, in table order. The hidden commands have none.
// Entries with a third string give the value range; plain commands have only a description.
constexpr CommandDoc kSpaceDocs[] = {
    {Space::kSetSpaceBoxMin, "The lowest corner of the cell's box, in the Space's own axes.", "metres; default -1, -1, -1"},
    {Space::kSetSpaceBoxMax, "The highest corner of the cell's box.", "metres; default 1, 1, 1"},
    {Space::kAddSpaceSubBox, "Adds an extra box to the cell (-1, -1, -1 to 1, 1, 1) and selects it."},
    {Space::kDeleteSpaceSubBox, "Removes the selected extra box."},
    {Space::kSetSpaceSubBoxList, "Selects extra box number n (from 0)."},
    {Space::kGetSpaceSubBoxList, "Lists the extra boxes (code only)."},
    {Space::kSetSpaceCollision, "On: the Space has a collision space of its own; its collision resources and the geometry of the objects in it collide there.", "on or off; default on"},
    {Space::kSetSpaceConnection, "On: the Space is a doorway between cells, linked at start with every cell its box overlaps.", kSpaceOff},
    {Space::kSetSpaceConnectionOpen, "On: an open doorway lets collisions, rays and drawing through to the cells beyond; a Door in it sets this.", kSpaceOff},
    {Space::kSetSpacePortal, "On: a portal doorway; closed, it stops the drawing beyond it.", kSpaceOff},
    {Space::kSetSpaceGlobal, "On: the World's global Space: collided and drawn with every other.", kSpaceOff},
    {Space::kSetSpaceInherit, "On: the Space uses its parent Space's collision and drawing instead of its own.", kSpaceOff},
    {Space::kSetSpaceExterior, "On: an outdoor cell, where weather falls.", kSpaceOff},
    {Space::kAddSpaceCollision, "Adds a collision resource (the level's static collision) of that name to the cell."},
    {Space::kDeleteSpaceCollision, "Removes the selected collision resource."},
    {Space::kSetSpaceCollisionList, "Selects collision resource number n (from 0)."},
    {Space::kGetSpaceCollisionList, "Lists the collision resources' names (code only)."},
    {Space::kAddSpaceMesh, "Adds a mesh resource of that name, drawn as part of the cell (the level's static geometry)."},
    {Space::kDeleteSpaceMesh, "Removes the selected mesh."},
    {Space::kSetSpaceMeshList, "Selects mesh number n (from 0)."},
    {Space::kGetSpaceMeshList, "Lists the meshes' names (code only)."},
    {Space::kCalculateSpaceBox, "Sets the cell's box to enclose its meshes."},
};

// The type text is tied to the Space class id, with Object as its base, and its command list
// points at kSpaceDocs.
constexpr TypeDoc kSpaceType = {
    .classId = kClassSpace,
    .baseClassId = kClassObject,
    .about = "A box-shaped cell of the level (a room, a corridor, an outdoor area). What a camera shows is drawn "
             "from the Spaces: every object must stand inside a Space of its World to be drawn, to collide and to "
             "be found by rays, and a camera must stand in one to show anything. Objects below a Space are filed "
             "in it; Spaces link through doorways (SpaceConnection). The level's static geometry hangs on Spaces "
             "as collision and mesh resources.",
    .initialize = "Nothing.",
    .events = "OnFirstTimeDrawn, OnStartDraw and OnStopDraw in its subtree as it comes into and out of view.",
    .commands = kSpaceDocs,
};

}  // namespace

// Hands the type description, with its command texts, to the registry that BuildCommandRegistry
// returns.
void DescribeSpace() { BuildCommandRegistry().Describe(kSpaceType); }

}  // namespace tge
