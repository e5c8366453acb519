// The reference text of Timer's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/Timer.h"

namespace tge {
namespace {

// Holds one entry for each id a script names. The optional second text gives the unit, the range
// and the default. A property's text sits under its setter's id, and the getter ids of properties
// have no entry of their own; GetTimerInverseTime has one because it is a command. The entries
// state what the run does as scripts see it, so a change to starting, stopping or the callbacks
// means a change here.
constexpr CommandDoc kTimerDocs[] = {
    {Timer::kSetTimerLength, "How long one run lasts; OnTimerEnd comes at its end.", "seconds; 0 and up; default 0"},
    {Timer::kAddTimerKey, "Adds a key at time 0 with a stored script named NewTimeKey; select it to set its time and name."},
    {Timer::kSetTimerKeyList, "Selects key number n (from 0) for TimerKeyTime and TimerKeyName."},
    {Timer::kGetTimerKeyList, "Lists the keys as NAME <TIME> (code only)."},
    {Timer::kDeleteTimerKey, "Removes the selected key and its script."},
    {Timer::kSetTimerKeyTime, "When the selected key's script runs, from the start.", "seconds; 0 to TimerLength, kept within; default 0"},
    {Timer::kSetTimerKeyName, "The selected key's name: the name of the stored script it runs (SetScriptText under that name).", "text; default NewTimeKey"},
    {Timer::kTimerStart, "Starts the run: each key's script at its time, OnTimer every TimerEventTime, OnTimerEnd at TimerLength. Nothing when running or inactive. Starting the object (Start) does the same; a Timer a File loads waits for one of them."},
    {Timer::kTimerStop, "Stops the run: no more keys or events; TimerTime runs on. Stopping or killing the object does the same."},
    {Timer::kTimerKeyCallback, "Runs key n's script (the run's own, sent at the key's time)."},
    {Timer::kTimerCallback, "Runs the OnTimer script (the run's own tick)."},
    {Timer::kTimerEndCallback, "Ends the run and raises OnTimerEnd (the run's own)."},
    {Timer::kSetTimerEvent, "On: the Timer raises OnTimer every TimerEventTime while running, and keeps an OnTimer script record.", "on or off; default off"},
    {Timer::kSetTimerEndEvent, "On: the Timer keeps an OnTimerEnd script record for the end of a run.", "on or off; default off"},
    {Timer::kSetTimerEventTime, "How often OnTimer comes while running; 0 is every frame.", "seconds; 0 and up; default 0"},
    {Timer::kAddTimerTime, "Jumps the run forward (or back) by a number of seconds, skipping the keys before the new time."},
    {Timer::kSetTimerTime, "The time since the run started, in its World's time; it keeps growing after the end and after TimerStop. Setting it jumps there and runs on, starting a stopped Timer; at or past TimerLength the run stops.", "seconds; default 0"},
    {Timer::kGetTimerInverseTime, "The time left: TimerLength minus TimerTime."},
    {Timer::kOnTimer, "Raised every TimerEventTime while running, with TimerEvent on."},
    {Timer::kOnTimerEnd, "Raised when a run reaches TimerLength."},
};

// Describes the type as a whole. It sits under Object, and its about text ties the Timer's clock
// to its World's time: that clock stands while the World is stopped, scales with WorldTimeMul and
// caps a long frame at 0.1 s. The text also says what InitializeNewObject does for a Timer and
// which flags keep the event records. The commands field points at kTimerDocs, so the per-command
// texts above are given with the type.
constexpr TypeDoc kTimerType = {
    .classId = kClassTimer,
    .baseClassId = kClassObject,
    .about = "A time line of named keys, each running a stored script of the Timer at its time, with an optional "
             "tick and an end event: doors that open after a delay, a sequence of a cut scene. Its time is its "
             "World's: it stands while the World is stopped (StopWorld; the first frame after StartWorld counts "
             "at most 0.1 s), runs at WorldTimeMul (0 holds it) and counts a frame longer than 0.1 s as 0.1 s. "
             "So a game pauses a clock by stopping the World it is in, or by WorldTimeMul 0. Each World a File "
             "loads starts its time afresh.",
    .initialize = "Turns UseScript on, so the keys' and events' scripts can be stored; call it for a Timer a game "
                  "makes, or SetUseScript(1).",
    .events = "OnTimer (with TimerEvent) and OnTimerEnd; TimerEvent and TimerEndEvent store the records for them.",
    .commands = kTimerDocs,
};

}  // namespace

// Gets the registry from BuildCommandRegistry and hands it the type's description.
// RegisterTimerCommands passes this function along with the command table, so the text is
// described when the type is registered.
void DescribeTimer() { BuildCommandRegistry().Describe(kTimerType); }

}  // namespace tge
