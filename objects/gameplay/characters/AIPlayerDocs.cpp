// The reference text of AIPlayer's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/AIPlayer.h"

namespace tge {
namespace {

// One text shared by the eight endurance, vision, hearing and exhaustion setters and their maxima,
// so their wording stays identical and changes in one place.
constexpr const char* kAIKept = "Kept, saved and scriptable; the behaviour does not read it.";
// The text of the five task-group commands (begin, end, delete and the two group clears). It
// points scripts to the main-list commands listed further down, so it must name them as they are
// spelled there.
constexpr const char* kAINothing = "Does nothing (kept for the editor): the main task list is the one list; build its tasks with the AIPlayerBeginTask commands and AIPlayerInsertTaskFirst or AIPlayerInsertTaskLast, and empty it with AIPlayerClearTaskList.";
// Shared by the eight enter and exit events of the four sensor ranges. OnAIPlayerChangeHealth is
// the one event that has its own text instead.
constexpr const char* kAIRangeEvent = "Never raised by this type (kept for scripts).";

// The reference entries, in the order of the command ids. Each is keyed by an id and carries a
// description and, where a third string is given, the text of the parameter's range and default.
// The default in that text repeats the initial value of the matching AIPlayerSettings field
// (sensorCategory 6, sensorFar 20, damage 20, damageGroup 1, and so on), so a changed default
// there needs the same change here. Getters that pair with a listed setter have no entry of their
// own. kAIPlayerBeginTaskObject has none either, as the header lists it among the ids only code
// sends.
constexpr CommandDoc kAIPlayerDocs[] = {
    {AIPlayer::kSetAIPlayerIdleAnimation, "The SkinMesh animation played standing.", "animation name; default Idle"},
    {AIPlayer::kSetAIPlayerWalkAnimation, "The animation played walking (its root motion moves the character).", "animation name; default Walk"},
    {AIPlayer::kSetAIPlayerRunAnimation, "The animation played running.", "animation name; default Run"},
    {AIPlayer::kSetAIPlayerJumpAnimation, "Kept and saved.", "animation name; default Jump"},
    {AIPlayer::kSetAIPlayerJumpWalkAnimation, "Kept and saved.", "animation name; default JumpWalk"},
    {AIPlayer::kSetAIPlayerJumpRunAnimation, "Kept and saved.", "animation name; default JumpRun"},
    {AIPlayer::kSetAIPlayerHealth, "The character's health; hits take from it and at 0 it dies.", "default 100"},
    {AIPlayer::kSetAIPlayerMaxHealth, "The most health.", "default 100"},
    {AIPlayer::kSetAIPlayerEndurance, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerMaxEndurance, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerVision, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerMaxVision, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerHearing, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerMaxHearing, kAIKept, "default 100"},
    {AIPlayer::kSetAIPlayerExhaustion, kAIKept, "default 0"},
    {AIPlayer::kSetAIPlayerMaxExhaustion, kAIKept, "default 100"},
    {AIPlayer::kGetAIPlayerNormalizedHealth, "Health over the most health (0 to 1)."},
    {AIPlayer::kGetAIPlayerNormalizedExhaustion, "Exhaustion over the most exhaustion."},
    {AIPlayer::kSetAIPlayerEnableIdleLod, "On: far from the camera a character standing still reuses its last pose.", "on or off; default on"},
    {AIPlayer::kSetAIPlayerCharacterGroup, "The groups the character belongs to.", "32 bits; default 0"},
    {AIPlayer::kSetAIPlayerFightGroup, "The groups it fights.", "32 bits; default 0"},
    {AIPlayer::kAIPlayerBeginTaskGroup, kAINothing},
    {AIPlayer::kAIPlayerEndTaskGroup, kAINothing},
    {AIPlayer::kAIPlayerDeleteTaskGroup, kAINothing},
    {AIPlayer::kAIPlayerClearTaskGroupTaskList, kAINothing},
    {AIPlayer::kAIPlayerClearTaskGroupSubTaskList, kAINothing},
    {AIPlayer::kAIPlayerSuspendPrimaryTaskGroup, "Puts every task list aside (the character stops what it does) until resumed."},
    {AIPlayer::kAIPlayerResumePrimaryTaskGroup, "Takes the lists put aside back; the first task goes on where it was."},
    {AIPlayer::kAIPlayerBeginTaskWalkTo, "Starts building a task: walk to an object (by path), finding the way through the Space's VisionGraph."},
    {AIPlayer::kAIPlayerBeginTaskRunTo, "Starts building a task: run to an object."},
    {AIPlayer::kAIPlayerBeginTaskGoTo, "Starts building a task: go (run) to an object."},
    {AIPlayer::kAIPlayerBeginTaskAnimation, "Starts building a task: play a SkinMesh animation of that name."},
    {AIPlayer::kAIPlayerBeginTaskIdle, "Starts building a task: stand idle (the idle animation's length unless timed)."},
    {AIPlayer::kAIPlayerBeginTaskPerform, "Starts building a task: perform an animation of that name."},
    {AIPlayer::kAIPlayerBeginTaskAlign, "Starts building a task: take an object's place and turn (by path)."},
    {AIPlayer::kAIPlayerBeginTaskTurnAt, "Starts building a task: turn towards an object (for 1 second unless timed)."},
    {AIPlayer::kAIPlayerBeginTaskEnterTransport, "Starts building a task: mount a Horse or Vehicle (by path) at its PlayerPosition."},
    {AIPlayer::kAIPlayerBeginTaskExitTransport, "Starts building a task: dismount."},
    {AIPlayer::kSetAIPlayerTaskTime, "Sets the task being built to last a number of seconds."},
    {AIPlayer::kSetAIPlayerTaskTimeInfinite, "Makes the task being built last for ever (a turn) or end at once (an idle)."},
    {AIPlayer::kSetAIPlayerTaskLoop, "Makes the task being built run a number of times: each time it finishes "
                                      "with runs left it goes to the end of its list, so the tasks after it run "
                                      "first."},
    {AIPlayer::kSetAIPlayerTaskLoopInfinite, "Makes the task being built repeat for ever, going to the end of its "
                                             "list each time it finishes: walks to path points, each repeating, "
                                             "make a route that loops."},
    {AIPlayer::kAIPlayerInsertTaskFirst, "Puts the task being built first in the main list and starts it."},
    {AIPlayer::kAIPlayerInsertTaskLast, "Puts the task being built last in the main list (it starts when it comes first)."},
    {AIPlayer::kAIPlayerClearTaskList, "Deletes every task of the main list."},
    {AIPlayer::kAIPlayerClearSubTaskList, "Deletes every task of side list n + 1 (n from 0 to 3)."},
    {AIPlayer::kAIPlayerBeginSubTaskLookAt, "Starts building a side task: look at an object (by path) for 20 seconds."},
    {AIPlayer::kAIPlayerInsertSubTaskFirst, "Puts the task being built first in list n (0 the main list, 1 to 4 side lists)."},
    {AIPlayer::kAIPlayerInsertSubTaskLast, "Puts the task being built last in list n."},
    {AIPlayer::kSetAIPlayerSensorCollisionCategory, "The category bits the character's sensor notices.", "32 bits; default 6"},
    {AIPlayer::kSetAIPlayerSensorFar, "The farthest range the sensor notices (its radius).", "metres; 0 and up; default 20"},
    {AIPlayer::kSetAIPlayerSensorMid, "The mid range.", "metres; 0 and up; default 10"},
    {AIPlayer::kSetAIPlayerSensorClose, "The close range.", "metres; 0 and up; default 4"},
    {AIPlayer::kSetAIPlayerSensorNear, "The near range (it attacks a first-person player it reaches).", "metres; 0 and up; default 2"},
    {AIPlayer::kSetAIPlayerCurrentGroupDamage, "Which damage group AIPlayerGroupDamageMul sets and reads.", "0 to 31; default 0"},
    {AIPlayer::kSetAIPlayerGroupDamageMul, "The damage factor of the current damage group.", "factor; default 1"},
    {AIPlayer::kSetAIPlayerDamage, "The damage of its attacks.", "number; default 20"},
    {AIPlayer::kSetAIPlayerDamageGroup, "The damage group its attacks carry.", "0 to 31; default 1"},
    {AIPlayer::kOnAIPlayerEnterSensorFar, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerExitSensorFar, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerEnterSensorMid, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerExitSensorMid, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerEnterSensorClose, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerExitSensorClose, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerEnterSensorNear, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerExitSensorNear, kAIRangeEvent},
    {AIPlayer::kOnAIPlayerChangeHealth, "Raised when AIPlayerHealth is set."},
};

// The type's page: its class id, the base class it documents under, its description, the text on
// how it is initialized, its events and the entry table above. The about text states behaviour
// found in AIPlayer.cpp: that a SkinMesh child with root motion is needed to move, and that
// vision, sensor values and range events are unread or never raised. It has to be edited whenever
// that behaviour changes. The events line names only the one event whose entry is not
// kAIRangeEvent.
constexpr TypeDoc kAIPlayerType = {
    .classId = kClassAIPlayer,
    .baseClassId = kClassObject,
    .about = "A computer-controlled character that runs scripted tasks: a body walked by its SkinMesh's animations, "
             "finding its way through its Space's VisionGraph. A script builds one task with an AIPlayerBeginTask "
             "command, adjusts it with the SetAIPlayerTask commands and puts it into a list with an insert command; "
             "the first task of each list runs. It also attacks a first-person player it reaches and takes hits. It "
             "needs a SkinMesh child with its animations (root motion walks it): without one it stands still "
             "whatever its task. It notices nothing by itself: its vision and sensor values are kept and unread "
             "and its range events are never raised. A guard that notices the player carries a Trigger as a "
             "child, which rides with it (MAKING_A_GAME.md, \"A guard that notices the player\").",
    .initialize = "Nothing: its body, SkinMesh and children are set up by the game.",
    .events = "OnAIPlayerChangeHealth.",
    .commands = kAIPlayerDocs,
};

}  // namespace

// Passes the page to the registry by reference. kAIPlayerType, the kAIPlayerDocs table it points
// to and the string literals are namespace-scope constexpr data with static storage duration, so
// any pointer the registry keeps into them stays valid for the program's life.
void DescribeAIPlayer() { BuildCommandRegistry().Describe(kAIPlayerType); }

}  // namespace tge
