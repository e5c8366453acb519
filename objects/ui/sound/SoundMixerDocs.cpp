// The reference text of SoundMixer's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/sound/SoundMixer.h"

namespace tge {
namespace {

// Shared by the eight end events: each channel from 1 to 8 has its own event id
// (kOnSoundMixerChannelEnd1 to 8), but all of them mean the same thing.
constexpr const char* kChannelEndDoc = "Raised when the sound of channel n (1 to 8) ends or is stopped.";

// One entry per script-visible id, keyed by SoundMixer's CommandId. Only the setters and the
// events appear, not the getters. These entries have no third, value-range text like the widget
// docs have, so the channel number and fade time that the play commands take are described in the
// main text instead.
constexpr CommandDoc kSoundMixerDocs[] = {
    {SoundMixer::kSoundMixerPlay, "Plays a sound resource (by name) once on channel n (from 1), fading in over a number of seconds; a sound already there fades out."},
    {SoundMixer::kSoundMixerPlayLooping, "Plays a sound looping on channel n, fading in over a number of seconds."},
    {SoundMixer::kSoundMixerPlayRandom, "Plays at random one of N sounds, NAME or NAME_02 to NAME_N, once on channel n."},
    {SoundMixer::kSoundMixerPlayRandomLooping, "Plays at random one of N sounds looping on channel n."},
    {SoundMixer::kSoundMixerStop, "Stops channel n, fading out over a number of seconds."},
    {SoundMixer::kSoundMixerPause, "Pauses channel n, fading out over a number of seconds."},
    {SoundMixer::kSoundMixerResume, "Resumes a paused channel n, fading in over a number of seconds."},
    {SoundMixer::kSetSoundMixerVolume, "Sets channel n's volume (0 to 1) at once; only with a time of 0."},
    {SoundMixer::kSetSoundMixerPan, "Sets channel n's balance (-1 left to 1 right) at once; only with a time of 0."},
    {SoundMixer::kSetSoundMixerFrequency, "Sets channel n's pitch ratio at once; only with a time of 0."},
    {SoundMixer::kSetSoundMixerChannelCount, "How many channels the mixer has (8 by default)."},
    {SoundMixer::kSetSoundMixerChannelList, "Selects channel number n (from 0) for the channel settings below."},
    {SoundMixer::kSetSoundMixerChannelVolume, "The selected channel's volume (0 to 1), used when a sound next starts."},
    {SoundMixer::kSetSoundMixerChannelPan, "The selected channel's balance (-1 to 1), used when a sound next starts."},
    {SoundMixer::kSetSoundMixerChannelFrequency, "The selected channel's pitch ratio, used when a sound next starts."},
    {SoundMixer::kSetSoundMixerChannelUseRefcount, "On: the channel counts its users; a stop only stops it when the last one stops."},
    {SoundMixer::kSetSoundMixerChannelEnable, "Off: the channel plays nothing."},
    {SoundMixer::kOnSoundMixerChannelEnd1, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd2, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd3, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd4, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd5, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd6, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd7, kChannelEndDoc},
    {SoundMixer::kOnSoundMixerChannelEnd8, kChannelEndDoc},
};

// Joins the reference text to the class ids, so that the registry can place SoundMixer under
// Object. The entries above become its command list through .commands.
constexpr TypeDoc kSoundMixerType = {
    .classId = kClassSoundMixer,
    .baseClassId = kClassObject,
    .about = "Plays sounds that come from nowhere in particular (music, ambience, speech) on numbered channels with "
             "fades: a new sound on a busy channel cross-fades with the old one. Its volumes follow the engine's "
             "sound-group volumes.",
    .initialize = "Nothing.",
    .events = "OnSoundMixerChannelEnd1 to 8 for the channels that have scripts.",
    .commands = kSoundMixerDocs,
};

}  // namespace

// Hands the constant TypeDoc to the registry that BuildCommandRegistry returns. The TypeDoc and
// its strings are namespace-scope constants with static storage, so they outlive this call.
void DescribeSoundMixer() { BuildCommandRegistry().Describe(kSoundMixerType); }

}  // namespace tge
