// The reference text of Trigger's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/Trigger.h"

namespace tge {
namespace {

// The one enter text shared by all 32 OnTriggerEnterN entries that MakeTriggerGroupDocs builds;
// group n stands for bit n - 1, so OnTriggerEnter1 answers the lowest category bit and
// OnTriggerEnter32 the highest.
constexpr const char* kGroupEnterDoc =
    "Raised when something of collision group n (1 to 32: bit n - 1 of its category bits, met by the trigger's "
    "collision bits) comes in; needs TriggerEnableGroupEvent and a script under this name at start.";
// The one exit text shared by all 32 OnTriggerExitN entries; it refers to OnTriggerEnter1 for what
// n means rather than repeating it.
constexpr const char* kGroupExitDoc = "Raised when collision group n has left the trigger (see OnTriggerEnter1).";

// Each entry is keyed by a setter or event id; the getter ids are not listed. Only the properties
// carry a third text giving unit, range and default, while the three events carry a description
// alone.
constexpr CommandDoc kTriggerDocs[] = {
    {Trigger::kSetCollisionRepeatTime, "How often OnTriggerCollision is raised while something stays inside; 0 never.", "seconds; 0 and up; default 0"},
    {Trigger::kSetTriggerRadius, "The radius of the trigger's sphere (its geometry 0).", "metres; 0 and up, kept within; default 1 after InitializeNewObject"},
    {Trigger::kSetTriggerEnable, "Off: the trigger notices nothing and raises no event (not even an exit).", "on or off; default on"},
    {Trigger::kSetTriggerEnableGroupEvent, "On: the trigger raises the group events OnTriggerEnterN and OnTriggerExitN; takes effect at the next start.", "on or off; default off"},
    {Trigger::kOnTriggerEnter, "Raised when something first touches the empty trigger; the sender (`local`) is what came in (of several at once, the last contact). Not raised again until the trigger has emptied."},
    {Trigger::kOnTriggerExit, "Raised when nothing touches the trigger any more (at least 0.1 s after the enter); the sender is what came in, even when others left after it."},
    {Trigger::kOnTriggerCollision, "Raised every CollisionRepeatTime while something stays inside; the sender is one object inside: with several, the last contact the physics reported since the trigger's previous update (see the type's events). Needs a script under this name when the trigger starts."},
};

// Builds the 64 group entries at compile time: slot i holds enter i + 1 and slot 32 + i holds exit
// i + 1. Example: i = 2 puts id 4011 + 2 = 4013 (OnTriggerEnter3) in slot 2 and id 4043 + 2 = 4045
// (OnTriggerExit3) in slot 34. The enter ids 4011 to 4042 run straight into the exit ids from
// 4043.
constexpr auto MakeTriggerGroupDocs() {
  // Value-initialised so the whole array is a constant expression from the start; the loop then
  // fills every one of its 64 slots.
  std::array<CommandDoc, 2 * Trigger::kGroupCount> docs{};
  for (int i = 0; i < Trigger::kGroupCount; ++i) {
    // The index is cast because std::array takes a size_t while the loop counts with int to add i
    // to the enum ids.
    docs[static_cast<std::size_t>(i)] = {Trigger::kOnTriggerEnter1 + i, kGroupEnterDoc};
    docs[static_cast<std::size_t>(Trigger::kGroupCount + i)] = {Trigger::kOnTriggerExit1 + i, kGroupExitDoc};
  }
  return docs;
}

// Evaluated once at compile time, so DescribeTrigger only passes a finished table and builds
// nothing at run time.
constexpr auto kTriggerGroupDocs = MakeTriggerGroupDocs();

// The type's own command list is kTriggerDocs alone; the 64 group entries are not part of it and
// reach the registry through a separate call.
constexpr TypeDoc kTriggerType = {
    .classId = kClassTrigger,
    .baseClassId = kClassObject,
    .about = "An invisible sphere that raises events when things touch it: a pad that opens a door, a line that "
             "ends a level. What it notices is set by its geometry's collision bits (2 after InitializeNewObject: "
             "players, AI players and props of category 2 or 7). A player's capsule (radius 0.6, its axis "
             "running 0.5 to 1.5 above the feet) touches it once that axis comes nearer the centre than the radius "
             "plus 0.6. Its geometry is built when physics starts "
             "(StartPhysics, or the World's start), and only while it is enabled.",
    .initialize = "Needed for a Trigger a game makes: turns UseScript on, stores an empty OnTriggerEnter script for "
                  "the game to fill, and adds the sphere (radius 1, reports contacts only, collision bits 2), and gives "
                  "it a transform of its own: its place relative to its parent, so a Trigger under a moving "
                  "character rides with it. A Trigger made without it has no shape: nothing touches it and it raises no "
                  "event, which is said when its physics starts.",
    .events = "OnTriggerEnter, OnTriggerExit, OnTriggerCollision and the group events, each with the object "
              "concerned as sender; starting it again and stopping or killing it raise the pending exits. A trigger "
              "keeps one object, never a list: with several inside, OnTriggerCollision names the last contact the "
              "physics step reported, in the order the collision space tests its pairs, which has nothing to do "
              "with distance, and the others are not named; no command lists what is inside. For the nearest "
              "enemy, nest triggers of growing radius under the tower (rings, say Near 2, Mid 4, Far 6) and let "
              "the innermost ring that holds something shoot: a plain Object per inner ring, written active, "
              "stands for \"this ring is empty\" (the ring's OnTriggerEnter runs `parent/NearEmpty.SetActive(0);`, "
              "its OnTriggerExit `parent/NearEmpty.SetActive(1);`), Near's OnTriggerCollision shoots "
              "(`local.RunScript(Hit);`, Hit being the enemy's own script), Mid's runs "
              "`if ( parent/NearEmpty.GetActive() ) { local.RunScript(Hit); }` and Far's the same with MidEmpty "
              "(a ring holds everything its inner rings hold). The enemy shot is then no farther than the "
              "innermost occupied ring's radius: the nearest to within a ring's width.",
    .commands = kTriggerDocs,
};

}  // namespace

// Two calls to the same registry: first the type with its seven fixed entries, then the 64 group
// entries.
void DescribeTrigger() {
  BuildCommandRegistry().Describe(kTriggerType);
  BuildCommandRegistry().Describe(kTriggerGroupDocs);
}

}  // namespace tge
