// The reference text of ObjectPool's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/world/ObjectPool.h"

namespace tge {
namespace {

// Each entry pairs a setter id with its description and a note on its value; the getters are not
// listed. MaxSize is divided among the templates by integer division before any clone is made, so
// 10 across 3 templates gives 3 each and 9 in all.
constexpr CommandDoc kObjectPoolDocs[] = {
    {ObjectPool::kSetObjectPoolMaxSize, "How many copies the pool makes in all, shared evenly among its templates (its children).", "count; default 0"},
    {ObjectPool::kSetObjectPoolGrowSize, "Kept and saved; the pool never grows.", "count; default 0"},
};

// The whole entry for the type: its class and base class, the about text, and the two command docs
// above as its commands. The about text follows what the pool code does. For example, ActionStart
// runs at every hand-out because GetObject calls Start on each clone it gives out.
constexpr TypeDoc kObjectPoolType = {
    .classId = kClassObjectPool,
    .baseClassId = kClassObject,
    .about = "Keeps ready-made copies of its children (the templates: hit effects, debris, sparks) so short-lived "
             "objects show without being made during play. On the first request it copies each template into an "
             "inactive child Pool; each request takes a random free copy, places and starts it, and a copy that is "
             "deleted comes back, stopped and out of sight, and what its use left pending on it and its children "
             "(a TimerCommand, a Lerp) is cancelled. A copy runs at every use as at its first: what updated "
             "then updates again, a spawn point in it counts its spawns anew, a Kill reaches it again however "
             "its last use ended, and one that came back short of a child (a kill deletes the children that have "
             "none of their own) is made afresh from its template. The engine's global hit effects are pools "
             "named GHE_01 to GHE_32 (InitializeGlobalHitEffects). A pool, its templates and the copies waiting in "
             "it are never drawn or updated and get no physics: nothing collides with them. A copy is started but "
             "given no physics: a copy a Trigger must notice or that must collide (a pooled enemy) needs collision "
             "geometry on its template (a rigid body only if it is to fall or be pushed) and "
             "`this.StartPhysics();` in its ActionStart script, which runs at every hand-out; a copy that comes "
             "back loses its physics again. A request the pool cannot serve is said once for the pool.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kObjectPoolDocs,
};

}  // namespace

// RegisterObjectPoolCommands passes this function to RegisterTableType, so the text reaches the
// registry together with the command table.
void DescribeObjectPool() { BuildCommandRegistry().Describe(kObjectPoolType); }

}  // namespace tge
