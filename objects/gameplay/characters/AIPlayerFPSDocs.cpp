// The reference text of AIPlayerFPS's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/AIPlayerFPS.h"

namespace tge {
namespace {

// One string is shared by every setting entry that uses it, so the wording changes in one place.
// Entries that use it still give their default through the third field.
constexpr const char* kAiKept = "Kept, saved and scriptable; the behaviour does not read it.";
// Shared by the seven states that have events: Idle, Follow, Fight, Attack, GetHit, Scared and
// Dead. EnterState fires a state's start event after its entry work, and LeaveState fires the
// event one past the start as the stop.
constexpr const char* kAiStateStart = "Raised when the character enters this state.";
constexpr const char* kAiStateStop = "Raised when it leaves this state.";
// The range texts say the sender is the target because SetRange and SensorStep pass the current
// target to FireEvent. Each range has one enter entry and one exit entry, and kOutside has none.
constexpr const char* kAiRangeEnter = "Raised when its target comes within this range; the sender is the target.";
constexpr const char* kAiRangeExit = "Raised when its target leaves this range; the sender is the target.";

// Each entry pairs a command id with its description and, for settings, an optional third string
// giving the value's kind, range and default. Commands and events with no value leave that field
// out. The table is constexpr, so it is fixed at compile time and referenced directly by the
// type's record below.
constexpr CommandDoc kAIPlayerFPSDocs[] = {
    {AIPlayerFPS::kSetAIPlayerFPSType, kAiKept, "number; default 0"},
    {AIPlayerFPS::kSetAIPlayerFPSHealth, "The character's health; at 0 it dies. Setting it raises OnAIPlayerFPSChangeHealth.", "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSMaxHealth, "The most health.", "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSEndurance, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSMaxEndurance, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSVision, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSMaxVision, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSHearing, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSMaxHearing, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSExhaustion, kAiKept, "default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSMaxExhaustion, kAiKept, "default 1"},
    {AIPlayerFPS::kAddAIPlayerHealth, "Adds health; a negative value is a hit of that much damage."},
    {AIPlayerFPS::kGetAIPlayerFPSNormalizedHealth, "Health over the most health (0 to 1)."},
    {AIPlayerFPS::kGetAIPlayerFPSNormalizedExhaustion, "Exhaustion over the most exhaustion."},
    {AIPlayerFPS::kSetAIPlayerFPSUseDieAnimation, "On: it plays a die animation when it dies.", "on or off; default off"},
    {AIPlayerFPS::kSetAIPlayerFPSCharacterGroup, "The groups the character belongs to; a character whose group is 1 counts as an enemy to fighters.", "32 bits; default 0"},
    {AIPlayerFPS::kSetAIPlayerFPSFightGroup, "Nonzero: the character fights; 0: it flees from characters whose fight groups share a bit with its group.", "32 bits; default 0"},
    {AIPlayerFPS::kSetAIPlayerFPSCurrentGroupDamage, "Which damage group AIPlayerFPSGroupDamageMul sets and reads.", "0 to 31; default 0"},
    {AIPlayerFPS::kSetAIPlayerFPSGroupDamageMul, "The damage factor of the current damage group.", "factor; default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSDamage, "The damage of its own attacks.", "number; default 20"},
    {AIPlayerFPS::kSetAIPlayerFPSDamageGroup, "The damage group its attacks carry.", "0 to 31; default 1"},
    {AIPlayerFPS::kSetAIPlayerFPSSensorFar, "The farthest range it notices (also its sensor's radius).", "metres; 0 and up; default 20"},
    {AIPlayerFPS::kSetAIPlayerFPSSensorMid, "The mid range.", "metres; 0 and up; default 10"},
    {AIPlayerFPS::kSetAIPlayerFPSSensorClose, "The close range (a follower fights from here).", "metres; 0 and up; default 4"},
    {AIPlayerFPS::kSetAIPlayerFPSSensorNear, "The near range.", "metres; 0 and up; default 2"},
    {AIPlayerFPS::kSetAIPlayerFPSStateIdle, "Puts the character into Idle (while alive)."},
    {AIPlayerFPS::kSetAIPlayerFPSStateMotion, "Plays a SkinMesh animation of that name over and over in the Motion state (while alive)."},
    {AIPlayerFPS::kAIPlayerPause, "Pauses its behaviour."},
    {AIPlayerFPS::kAIPlayerResume, "Resumes its behaviour."},
    {AIPlayerFPS::kSetAIPlayerFPSAttackEvaluationTime, "How long after an attack starts its hit lands.", "seconds; default 0"},
    {AIPlayerFPS::kOnAIPlayerFPSStartIdle, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopIdle, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartFollow, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopFollow, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartFight, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopFight, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartAttack, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopAttack, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartGetHit, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopGetHit, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartScared, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopScared, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSStartDead, kAiStateStart},
    {AIPlayerFPS::kOnAIPlayerFPSStopDead, kAiStateStop},
    {AIPlayerFPS::kOnAIPlayerFPSEnterSensorFar, kAiRangeEnter},
    {AIPlayerFPS::kOnAIPlayerFPSExitSensorFar, kAiRangeExit},
    {AIPlayerFPS::kOnAIPlayerFPSEnterSensorMid, kAiRangeEnter},
    {AIPlayerFPS::kOnAIPlayerFPSExitSensorMid, kAiRangeExit},
    {AIPlayerFPS::kOnAIPlayerFPSEnterSensorClose, kAiRangeEnter},
    {AIPlayerFPS::kOnAIPlayerFPSExitSensorClose, kAiRangeExit},
    {AIPlayerFPS::kOnAIPlayerFPSEnterSensorNear, kAiRangeEnter},
    {AIPlayerFPS::kOnAIPlayerFPSExitSensorNear, kAiRangeExit},
    {AIPlayerFPS::kOnAIPlayerFPSChangeHealth, "Raised when its health is set."},
};

// Designated initializers fill the type record: its own class id, the base it derives from, the
// long description, what it needs at start, the events it raises and the command table above.
constexpr TypeDoc kAIPlayerFPSType = {
    .classId = kClassAIPlayerFPS,
    .baseClassId = kClassObject,
    .about = "An enemy or companion of the first-person game: a capsule body walked by its SkinMesh's animations, "
             "with health, a sensor sphere that notices players and other characters by distance alone (a wall "
             "between hides nothing), and a behaviour of "
             "ten states (idle, path, fight, attack, get hit, follow, scared, inactive, motion, dead). It attacks "
             "with hits of AIPlayerFPSDamage; the player's use key (pad Cross) near it makes it follow or stop. It "
             "needs a SkinMesh child with its animations (root motion walks it): without one it does nothing, in "
             "Idle too.",
    .initialize = "Nothing: its body, SkinMesh and children are set up by the game.",
    .events = "The OnAIPlayerFPSStart and Stop events of its states, the range events of its target and "
              "OnAIPlayerFPSChangeHealth.",
    .commands = kAIPlayerFPSDocs,
};

}  // namespace

// The record is handed to the registry returned by BuildCommandRegistry(). Nothing else is done
// here, so the registry's Describe decides how the record is stored or printed.
void DescribeAIPlayerFPS() { BuildCommandRegistry().Describe(kAIPlayerFPSType); }

}  // namespace tge
