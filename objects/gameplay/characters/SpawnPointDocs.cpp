// The reference text of SpawnPoint's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/SpawnPoint.h"

namespace tge {
namespace {

// The shared value text of the six on/off properties (spawn box, extern spawn point, children as
// spawn points, first-time drawn, in Space, in player Space), so all six read alike and change
// together.
constexpr const char* kSpawnOff = "on or off; default off";

// Each entry is keyed by a property's setter id or a command's id, with the getter left to share
// its setter's text; GetSpawnPointObjectList is the one getter given its own entry. The third
// field, where present, gives the value's kind and default, and those defaults must be kept in
// step with SpawnPoint's and SpawnObjectEntry's member initializers (count 1, current 0,
// probability 100, path Tree Path, weight 1). The entry commands act on the template chosen with
// SetSpawnPointObjectList, so their text says "selected".
constexpr CommandDoc kSpawnPointDocs[] = {
    {SpawnPoint::kSetSpawnPointMaxSpawnCount, "How many objects the spawn point makes in all.", "count; default 1"},
    {SpawnPoint::kSetSpawnPointCurrentSpawnCount, "How many it has made; set it to 0 to let it spawn again.", "count; default 0"},
    {SpawnPoint::kSetSpawnPointMinSpawnTime, "Kept and saved; nothing reads it.", "seconds; default 0"},
    {SpawnPoint::kSetSpawnPointUseSpawnBox, "On: each copy lands at a random point of SpawnPointSpawnBox round the spawn point.", kSpawnOff},
    {SpawnPoint::kSetSpawnPointSpawnBox, "The size of the random box, in the spawn point's own axes.", "metres; default 0, 0, 0"},
    {SpawnPoint::kSetSpawnPointUseExternSpawnPoint, "On: the templates, limits and chance come from another spawn point (SpawnPointExternSpawnPoint).", kSpawnOff},
    {SpawnPoint::kSetSpawnPointExternSpawnPoint, "The other spawn point, by path.", "object path; default empty"},
    {SpawnPoint::kSetSpawnPointUseChildrenAsSpawnPoints, "On: a copy lands at one of the spawn point's children, picked at random.", kSpawnOff},
    {SpawnPoint::kSetSpawnPointSpawnOnFirstTimeDrawn, "On: the spawn point spawns when its Space is first drawn (as well as when started).", kSpawnOff},
    {SpawnPoint::kSetSpawnPointSpawnInSpace, "On: every copy goes into the Space (players, AI players and SimObjects always do); off: other copies become the spawn point's children.", kSpawnOff},
    {SpawnPoint::kSetSpawnPointSpawnInPlayerSpace, "On: copies go into the player's Space.", kSpawnOff},
    {SpawnPoint::kSetSpawnPointSpawnProbability, "The chance that a spawn happens.", "percent 0 to 100; default 100"},
    {SpawnPoint::kAddSpawnPointObject, "Adds a template (path Tree Path, weight 1, at most 1 copy); select it with SetSpawnPointObjectList to set it."},
    {SpawnPoint::kDeleteSpawnPointObject, "Removes the selected template."},
    {SpawnPoint::kSetSpawnPointObjectList, "Selects template number n (from 0)."},
    {SpawnPoint::kGetSpawnPointObjectList, "Lists the templates' paths (code only)."},
    {SpawnPoint::kSetSpawnPointObjectPath, "The selected template: an object of the scene (kept inactive) to copy, by path from the spawn point.", "object path; default Tree Path"},
    {SpawnPoint::kSetSpawnPointObjectRandWeight, "The selected template's share of the random choice; 0 never.", "weight; default 1"},
    {SpawnPoint::kSetSpawnPointObjectMaxSpawnCount, "How many copies of the selected template may be made.", "count; default 1"},
    {SpawnPoint::kSpawnObject, "Spawns now: copies a template picked at random into place; raises OnSpawnObject here and OnSpawn on the copy. Starting the spawn point does the same."},
};

// Designated initializers must follow TypeDoc's declaration order, so a reordered or added field
// here must match that struct. The class ids tie this text to SpawnPoint and its Object base, and
// the commands field points at the table above.
constexpr TypeDoc kSpawnPointType = {
    .classId = kClassSpawnPoint,
    .baseClassId = kClassObject,
    .about = "Makes objects in the running game by copying templates the scene already holds (kept inactive "
             "elsewhere): a weighted list of templates with limits per template and in all, a chance, and a box or "
             "children to place the copies. It spawns when started, when sent SpawnObject and, with "
             "SpawnPointSpawnOnFirstTimeDrawn, when first seen. An inactive spawn point does nothing.",
    .initialize = "Nothing.",
    .events = "OnSpawnObject on itself and OnSpawn on the copy.",
    .commands = kSpawnPointDocs,
};

}  // namespace

// The tables sit in an anonymous namespace, so this call is the only way their text reaches the
// registry returned by BuildCommandRegistry.
void DescribeSpawnPoint() { BuildCommandRegistry().Describe(kSpawnPointType); }

}  // namespace tge
