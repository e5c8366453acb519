// The reference text of Sound's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/sound/Sound.h"

namespace tge {
namespace {

// Each row keys reference text to one of Sound's command ids; rows with a third string give the
// range and default of the value a setter takes. The getters other than kGetSoundList have no rows
// of their own, and the texts of kSetSoundAutoPlay and kSetSpeakerMaxRange tie the auto-play reach
// to the speaker's maximum range.
constexpr CommandDoc kSoundDocs[] = {
    {Sound::kSetSoundVolume, "The selected entry's volume; applied at once when it plays.", "0 (silent) to 1; default 1"},
    {Sound::kSetSoundPan, "The selected entry's balance.", "-1 (left) to 1 (right); default 0"},
    {Sound::kSetSoundFrequency, "The selected entry's pitch: a ratio to the sound's own rate.", "ratio; default 1"},
    {Sound::kSetSpeakerMinRange, "Within this distance the speaker plays at full volume.", "metres; 0 and up; default 5"},
    {Sound::kSetSpeakerMaxRange, "Beyond this distance the speaker is not heard; also the reach of SoundAutoPlay.", "metres; 0 and up; default 10"},
    {Sound::kSetSpeakerConeInsideAngle, "Kept and saved; the sound does not read it.", "radians; default 0"},
    {Sound::kSetSpeakerConeOutsideAngle, "Above 0: the speaker's sound is aimed along its +z axis.", "radians; default 0"},
    {Sound::kSetSpeakerConeOutsideVolume, "Kept and saved; the sound does not read it.", "0 to 1; default 0"},
    {Sound::kSetSound, "The selected entry's sound resource, by name; the name is also what SoundPlay plays it by.", "resource name; default the AddSound name"},
    {Sound::kSetSoundHasNamePrefix, "On: entries answer to their names without the part up to the first _ (Wood_Step answers to Step).", "on or off; default off"},
    {Sound::kSetSoundAutoPlay, "On: a random entry starts when the camera comes within reach and stops when it goes away; starting the speaker then plays nothing.", "on or off; default off"},
    {Sound::kSoundPlay, "Plays the entry of that name (or at random one of its variants NAME_01, NAME_02 ...); nothing when no entry has the name. A sound whose file cannot be opened plays nothing, and the sound and the file it looked for are said once."},
    {Sound::kSoundStop, "Stops the entry of that name."},
    {Sound::kAddSound, "Adds an entry playing the sound resource of that name (a name given twice is kept once)."},
    {Sound::kSetSoundList, "Selects entry number n (from 0) for the entry commands."},
    {Sound::kGetSoundList, "Lists the entries' names (code only)."},
    {Sound::kDeleteSound, "Removes the selected entry."},
};

// Places Sound under kClassObject in the reference and points its command list at kSoundDocs; the
// about, initialize and events texts describe the type as a whole, which has no events and nothing
// to initialize.
constexpr TypeDoc kSoundType = {
    .classId = kClassSound,
    .baseClassId = kClassObject,
    .about = "A speaker in the scene holding named sound entries that scripts and other types play by name (a door's "
             "Open, a footstep, a shot). Its sound comes from its place, heard by the active camera of viewport 0. "
             "Starting it plays a random entry; stopping it stops all. Its entries' volumes follow the engine's "
             "sound-group volumes.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kSoundDocs,
};

}  // namespace

// Hands kSoundType to the registry BuildCommandRegistry returns; kSoundDocs and kSoundType reach
// the registry only through this call, so they stay unseen until DescribeSound runs.
void DescribeSound() { BuildCommandRegistry().Describe(kSoundType); }

}  // namespace tge
