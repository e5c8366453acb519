// SoundMixer's command tables, channel operations, fade pass and file
// record.
#include "objects/ui/sound/SoundMixer.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "objects/ui/SerializeRecords.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Marks a table row as a setter in the column after the kind; the selected-channel rows and the
// count and list rows leave it 0.
constexpr int S = kCommandSetter;
// Value types of the argument blocks: the sound name travels as a 128-byte string, channels and
// counts as dwords, fades and settings as floats.
constexpr std::int32_t kText = kValueString128;
constexpr std::int32_t kDword = kValueDword;
constexpr std::int32_t kFloat = kValueFloat;

// Seconds between fade passes in Update, about 15 passes a second; a pass runs only once more than
// this has gathered.
constexpr float kUpdatePeriod = 0.066f;
// Added to the fade time of a channel's sound moved to a fade-out record, so its rate is 1 / (t +
// 0.0001): a fade time of 0.5 s gives about 2 per second.
constexpr float kCrossFadeBias = 0.0001f;
// Files of this version and later carry the channel settings after the reserved word; older ones
// load the default channels.
constexpr int kFirstVersionWithChannels = 24;
// Volume, pan, frequency and the refcount switch.
constexpr std::uint64_t kChannelBytes = 4 * 4;
// The first channels have an end event each, OnSoundMixerChannelEnd1 on.
constexpr std::size_t kEndEventCount = SoundMixer::kOnSoundMixerChannelEnd8 - SoundMixer::kOnSoundMixerChannelEnd1 + 1;
// The argument offsets of the play commands (String128 name, channel, fade
// time, variant count) and of the channel commands (channel, value, time).
constexpr std::size_t kPlayChannelOffset = 128;
// Offsets after the 128-byte name: the channel dword at 128, the fade float at 132 and, for the
// random plays, the variant count at 136.
constexpr std::size_t kPlayFadeOffset = 132;
constexpr std::size_t kPlayCountOffset = 136;

// A negative fade time would never end its fade.
float FadeTime(CommandArgs args, std::size_t offset) { return std::max(0.0f, args.Get<float>(offset)); }

bool HasSound(const MixerChannel& record) { return static_cast<bool>(record.playing.sound); }

// Runs `call` with the engine services, or does nothing when GetEngineServices returns null, so
// each sound call is skipped rather than made on null.
template <class Call>
void WithServices(Call call) {
  if (EngineServices* services = GetEngineServices()) call(*services);
}

}  // namespace

// clang-format off
constexpr CommandEntry<SoundMixer> SoundMixer::kCommands[] = {
    {kSoundMixerPlay, "SoundMixerPlay", C, S, {kText, kDword, kFloat}, Member<&SoundMixer::PlayCommand>},
    {kSoundMixerPlayLooping, "SoundMixerPlayLooping", C, S, {kText, kDword, kFloat}, Member<&SoundMixer::PlayLoopingCommand>},
    {kSoundMixerPlayRandom, "SoundMixerPlayRandom", C, S, {kText, kDword, kFloat, kDword}, Member<&SoundMixer::PlayRandomCommand>},
    {kSoundMixerPlayRandomLooping, "SoundMixerPlayRandomLooping", C, S, {kText, kDword, kFloat, kDword}, Member<&SoundMixer::PlayRandomLoopingCommand>},
    {kSoundMixerStop, "SoundMixerStop", C, S, {kDword, kFloat}, Member<&SoundMixer::StopCommand>},
    {kSoundMixerPause, "SoundMixerPause", C, S, {kDword, kFloat}, Member<&SoundMixer::PauseCommand>},
    {kSoundMixerResume, "SoundMixerResume", C, S, {kDword, kFloat}, Member<&SoundMixer::ResumeCommand>},
    {kSetSoundMixerVolume, "SetSoundMixerVolume", C, S, {kDword, kFloat, kFloat}, Member<&SoundMixer::SetVolumeCommand>},
    {kSetSoundMixerPan, "SetSoundMixerPan", C, S, {kDword, kFloat, kFloat}, Member<&SoundMixer::SetPanCommand>},
    {kSetSoundMixerFrequency, "SetSoundMixerFrequency", C, S, {kDword, kFloat, kFloat}, Member<&SoundMixer::SetFrequencyCommand>},
    {kSetSoundMixerChannelCount, "SetSoundMixerChannelCount", C, 0, {kDword}, Member<&SoundMixer::SetChannelCountCommand>},
    {kSetSoundMixerChannelList, "SetSoundMixerChannelList", C, 0, {kDword}, Member<&SoundMixer::SetChannelListCommand>},
    {kSetSoundMixerChannelVolume, "SetSoundMixerChannelVolume", C, 0, {kFloat}, Member<&SoundMixer::SetSelectedFieldCommand<&MixerChannel::volume>>},
    {kSetSoundMixerChannelPan, "SetSoundMixerChannelPan", C, 0, {kFloat}, Member<&SoundMixer::SetSelectedFieldCommand<&MixerChannel::pan>>},
    {kSetSoundMixerChannelFrequency, "SetSoundMixerChannelFrequency", C, 0, {kFloat}, Member<&SoundMixer::SetSelectedFieldCommand<&MixerChannel::frequency>>},
    {kSetSoundMixerChannelUseRefcount, "SetSoundMixerChannelUseRefcount", C, 0, {kValueBool}, Member<&SoundMixer::SetSelectedFieldCommand<&MixerChannel::useRefcount>>},
    {kSetSoundMixerChannelEnable, "SetSoundMixerChannelEnable", C, 0, {kValueBool}, Member<&SoundMixer::SetSelectedFieldCommand<&MixerChannel::enabled>>},
    {kOnSoundMixerChannelEnd1, "OnSoundMixerChannelEnd1", E, 0, {}},
    {kOnSoundMixerChannelEnd2, "OnSoundMixerChannelEnd2", E, 0, {}},
    {kOnSoundMixerChannelEnd3, "OnSoundMixerChannelEnd3", E, 0, {}},
    {kOnSoundMixerChannelEnd4, "OnSoundMixerChannelEnd4", E, 0, {}},
    {kOnSoundMixerChannelEnd5, "OnSoundMixerChannelEnd5", E, 0, {}},
    {kOnSoundMixerChannelEnd6, "OnSoundMixerChannelEnd6", E, 0, {}},
    {kOnSoundMixerChannelEnd7, "OnSoundMixerChannelEnd7", E, 0, {}},
    {kOnSoundMixerChannelEnd8, "OnSoundMixerChannelEnd8", E, 0, {}},
};

std::span<const CommandEntry<SoundMixer>> SoundMixer::Commands() { return kCommands; }

// Getters answered only with an argument block to write into (BlockRule::kEvery in
// ExecuteCommand); GetSoundMixerChannelList takes a pointer to a std::vector<std::string>.
constexpr CommandEntry<SoundMixer> SoundMixer::kInternalCommands[] = {
    {kGetSoundMixerChannelCount, "GetSoundMixerChannelCount", C, 0, {kDword}, Member<&SoundMixer::GetChannelCountCommand>},
    {kGetSoundMixerChannelList, "GetSoundMixerChannelList", C, 0, {kValuePointer}, Member<&SoundMixer::GetChannelListCommand>},
    {kGetSoundMixerChannelVolume, "GetSoundMixerChannelVolume", C, 0, {kFloat}, Member<&SoundMixer::GetSelectedFieldCommand<&MixerChannel::volume>>},
    {kGetSoundMixerChannelPan, "GetSoundMixerChannelPan", C, 0, {kFloat}, Member<&SoundMixer::GetSelectedFieldCommand<&MixerChannel::pan>>},
    {kGetSoundMixerChannelFrequency, "GetSoundMixerChannelFrequency", C, 0, {kFloat}, Member<&SoundMixer::GetSelectedFieldCommand<&MixerChannel::frequency>>},
    {kGetSoundMixerChannelUseRefcount, "GetSoundMixerChannelUseRefcount", C, 0, {kValueBool}, Member<&SoundMixer::GetSelectedFieldCommand<&MixerChannel::useRefcount>>},
    {kGetSoundMixerChannelEnable, "GetSoundMixerChannelEnable", C, 0, {kValueBool}, Member<&SoundMixer::GetSelectedFieldCommand<&MixerChannel::enabled>>},
};

std::span<const CommandEntry<SoundMixer>> SoundMixer::InternalCommands() { return kInternalCommands; }
// clang-format on

SoundMixer::SoundMixer() : Object(kClassSoundMixer), channels_(kDefaultChannelCount) {}

// Deleting the mixer fades out and frees every channel and fade-out record.
SoundMixer::~SoundMixer() { FadeOutAllRecords(); }

// Every id of both tables reads its block; the internal ones are answered
// only with one.
int SoundMixer::ExecuteCommand(std::uint32_t id, void* args) {
  // Tried in order: the public table, then the internal one; an id neither answers goes on below.
  static constexpr CommandHandlers<SoundMixer> commands(kClassSoundMixer, {kCommands});
  static constexpr CommandHandlers<SoundMixer> internal(kClassSoundMixer, {kInternalCommands}, BlockRule::kEvery);
  if (const auto answer = commands.Run(*this, id, args)) return *answer;
  if (const auto answer = internal.Run(*this, id, args)) return *answer;
  // A change of the sound-group volumes resends every sounding record's volume, then still reaches
  // Object::ExecuteCommand.
  if (id == kCommandSoundGroupsChanged) {
    ApplyGroupVolumes();
  }
  return Object::ExecuteCommand(id, args);
}

// Channels are numbered from 1 and must lie within both channelCount_ and the vector: with four
// channels, 4 gives channels_[3], while 0 and 5 give null and the command does nothing.
MixerChannel* SoundMixer::Channel(std::uint32_t channel) {
  return channel >= 1 && channel <= channelCount_ && channel <= channels_.size() ? &channels_[channel - 1] : nullptr;
}

std::uint32_t SoundMixer::RealChannelCount() const {
  return std::min(channelCount_, static_cast<std::uint32_t>(channels_.size()));
}

// Unlike Channel, the selection is an index from 0 and is checked only against the vector, so
// SetSoundMixerChannelList 0 picks the channel SoundMixerPlay calls 1.
MixerChannel* SoundMixer::SelectedRecord() {
  return selectedChannel_ < channels_.size() ? &channels_[selectedChannel_] : nullptr;
}

int SoundMixer::PlayCommand(CommandArgs args) {
  PlayOnChannel(args.GetText128(), args.Get<std::uint32_t>(kPlayChannelOffset), args.Get<float>(kPlayFadeOffset), false);
  return 1;
}

int SoundMixer::PlayLoopingCommand(CommandArgs args) {
  PlayOnChannel(args.GetText128(), args.Get<std::uint32_t>(kPlayChannelOffset), args.Get<float>(kPlayFadeOffset), true);
  return 1;
}

int SoundMixer::PlayRandomCommand(CommandArgs args) {
  PlayRandom(args, false);
  return 1;
}

int SoundMixer::PlayRandomLoopingCommand(CommandArgs args) {
  PlayRandom(args, true);
  return 1;
}

// Variant r of N is the name itself for r = 0, else name_02 to name_N; with
// N = 0 there is only the name.
void SoundMixer::PlayRandom(CommandArgs args, bool loop) {
  const std::string name = args.GetText128();
  const std::uint32_t count = args.Get<std::uint32_t>(kPlayCountOffset);
  // Example: count 3 and Rand() 7 give r = 1, so Door_02 plays; r = 0 plays Door itself, and a
  // count of 0 or 1 always plays the bare name.
  const std::uint32_t r = count > 0 ? static_cast<std::uint32_t>(Rand()) % count : 0;
  std::string chosen = name;
  if (r > 0) {
    char suffix[16];
    // The suffix is r + 1 in at least two digits: _02 to _09, then _10 and up.
    std::snprintf(suffix, sizeof(suffix), "_%02u", r + 1);
    chosen += suffix;
  }
  PlayOnChannel(chosen, args.Get<std::uint32_t>(kPlayChannelOffset), args.Get<float>(kPlayFadeOffset), loop);
}

int SoundMixer::StopCommand(CommandArgs args) {
  StopChannel(args.Get<std::uint32_t>(0), FadeTime(args, 4));
  return 1;
}

int SoundMixer::PauseCommand(CommandArgs args) {
  PauseChannel(args.Get<std::uint32_t>(0), FadeTime(args, 4));
  return 1;
}

int SoundMixer::ResumeCommand(CommandArgs args) {
  ResumeChannel(args.Get<std::uint32_t>(0), FadeTime(args, 4));
  return 1;
}

// The three channel settings change only at once (a time of 0); there is
// no timed change.
int SoundMixer::SetVolumeCommand(CommandArgs args) {
  MixerChannel* channel = Channel(args.Get<std::uint32_t>(0));
  // Arguments: channel at 0, value at 4, time at 8; the stored value is set only when the time is
  // exactly 0.
  if (channel == nullptr || args.Get<float>(8) != 0) return 1;
  channel->volume = args.Get<float>(4);
  // Pushes volume times the current fade, so a channel half way through a fade-in at volume 0.8
  // sounds at 0.4.
  UpdateVolume(*channel);
  return 1;
}

int SoundMixer::SetPanCommand(CommandArgs args) {
  MixerChannel* channel = Channel(args.Get<std::uint32_t>(0));
  if (channel == nullptr || args.Get<float>(8) != 0) return 1;
  channel->pan = args.Get<float>(4);
  WithServices(
      [channel](EngineServices& services) { services.SetSoundPan(channel->playing.sound.Get(), channel->pan); });
  return 1;
}

int SoundMixer::SetFrequencyCommand(CommandArgs args) {
  MixerChannel* channel = Channel(args.Get<std::uint32_t>(0));
  if (channel == nullptr || args.Get<float>(8) != 0) return 1;
  channel->frequency = args.Get<float>(4);
  WithServices([channel](EngineServices& services) {
    services.SetSoundFrequency(channel->playing.sound.Get(), channel->frequency);
  });
  return 1;
}

int SoundMixer::SetChannelCountCommand(CommandArgs args) {
  SetChannelCount(args.Get<std::uint32_t>());
  return 1;
}

int SoundMixer::GetChannelCountCommand(CommandArgs args) {
  args.Set(channelCount_);
  return 1;
}

int SoundMixer::SetChannelListCommand(CommandArgs args) {
  selectedChannel_ = args.Get<std::uint32_t>();
  return 1;
}

int SoundMixer::GetChannelListCommand(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  // Appends one name per channel in the vector, Channel 1 first, so list position n is the index
  // SetSoundMixerChannelList takes.
  for (std::size_t i = 1; i <= channels_.size(); ++i) names.push_back("Channel " + std::to_string(i));
  return 1;
}

template <auto Field>
int SoundMixer::SetSelectedFieldCommand(CommandArgs args) {
  if (MixerChannel* record = SelectedRecord()) {
    // The argument is read as the field's own type, so the float fields take a float and the
    // switches take their stored type.
    record->*Field = args.Get<std::remove_reference_t<decltype(record->*Field)>>();
  }
  return 1;
}

template <auto Field>
int SoundMixer::GetSelectedFieldCommand(CommandArgs args) {
  if (MixerChannel* record = SelectedRecord()) args.Set(record->*Field);
  return 1;
}

// The fade-out records end first, so none of them becomes a channel; the
// channels dropped stop their sounds.
void SoundMixer::SetChannelCount(std::uint32_t count) {
  // A count above kMaxChannelCount changes nothing.
  if (count > kMaxChannelCount) return;
  EndFadeOutRecords();
  // Channels past the new count stop their sounds before the vector shrinks; a larger count adds
  // default channels.
  for (std::size_t i = count; i < channels_.size(); ++i) FreeRecord(channels_[i]);
  channels_.resize(count);
  channelCount_ = count;
}

void SoundMixer::EndFadeOutRecords() {
  for (MixerChannel& record : run_.fadeOuts) FreeRecord(record);
  run_.fadeOuts.clear();
}

bool SoundMixer::FadeOutRecordHolds(const Resource* sound) const {
  return std::any_of(run_.fadeOuts.begin(), run_.fadeOuts.end(),
                     [sound](const MixerChannel& record) { return record.playing.sound.Registered() == sound; });
}

void SoundMixer::MoveToFadeOutRecord(MixerChannel& channel, float fadeTime) {
  MixerChannel record;
  record.loop = channel.loop;
  record.playing.name = channel.playing.name;
  record.volume = channel.volume;
  record.playing.state = MixerState::kFadingOutToStop;
  // A channel already fading out to stop hands on its fade and rate, so the record carries on
  // where it was instead of jumping back to full volume.
  const bool fadingOut = channel.playing.state == MixerState::kFadingOutToStop;
  record.playing.fade = fadingOut ? channel.playing.fade : 1.0f;
  record.fadeRate = fadingOut ? channel.fadeRate : 1.0f / (fadeTime + kCrossFadeBias);
  record.playing.sound = std::move(channel.playing.sound);
  run_.fadeOuts.push_back(std::move(record));
}

void SoundMixer::PlayOnChannel(const std::string& name, std::uint32_t number, float fadeTime, bool loop) {
  EngineServices* services = GetEngineServices();
  MixerChannel* channel = Channel(number);
  // A missing services object, a channel number out of range or a disabled channel makes the play
  // do nothing.
  if (services == nullptr || channel == nullptr || channel->enabled == 0) return;
  Resource* sound = services->GetResources().LookupResource(name, kSoundResource);
  if (sound == nullptr) return;
  services->GetResources().LoadResource(sound);
  // A sound still fading out on a fade-out record is not started again; the play is dropped before
  // the refcount counts it.
  if (FadeOutRecordHolds(sound)) return;
  // With the refcount switch on, every accepted play counts, including one of the sound already on
  // the channel, and StopChannel stops only once the count falls back to 0: two plays need two
  // stops.
  if (channel->useRefcount != 0) ++channel->playing.refCount;
  if (channel->playing.sound.Registered() == sound) return;
  if (channel->playing.sound) {
    channel->channelIndex = static_cast<std::int32_t>(number - 1);
    // With a fade time the old sound cross-fades out on its own record; without one it stops at
    // once.
    if (fadeTime > 0) {
      MoveToFadeOutRecord(*channel, fadeTime);
    } else {
      FreeRecord(*channel);
    }
  }
  channel->playing.sound.Acquire(sound->GetName());
  channel->playing.name = name;
  // With fade time t the new sound starts at fade 0 and rises at 1/t per second in the fade pass;
  // with none it plays at full fade and keeps the channel's previous rate.
  channel->playing.fade = fadeTime > 0 ? 0.0f : 1.0f;
  channel->fadeRate = fadeTime > 0 ? 1.0f / fadeTime : channel->fadeRate;
  channel->playing.state = fadeTime > 0 ? MixerState::kFadingIn : MixerState::kPlaying;
  services->StartSound(channel->playing.sound.Get(), loop ? 1 : 0);
  channel->loop = loop ? 1 : 0;
  Apply(*channel);
}

void SoundMixer::StopChannel(std::uint32_t number, float fadeTime) {
  MixerChannel* channel = Channel(number);
  if (channel == nullptr || !HasSound(*channel)) return;
  // Here the count drops by one; while any remain, the stop is ignored.
  if (channel->useRefcount != 0 && --channel->playing.refCount > 0) return;
  // A nonzero fade time lowers the fade from where it stands at 1/t per second; the fade pass ends
  // the channel, with its end event, once the fade drops below 0.
  if (fadeTime != 0) {
    channel->fadeRate = 1.0f / fadeTime;
    channel->playing.state = MixerState::kFadingOutToStop;
    return;
  }
  EndChannel(number - 1);
}

void SoundMixer::PauseChannel(std::uint32_t number, float fadeTime) {
  MixerChannel* channel = Channel(number);
  if (channel == nullptr || !HasSound(*channel) || channel->playing.state == MixerState::kPaused) return;
  if (fadeTime != 0) {
    channel->fadeRate = 1.0f / fadeTime;
    channel->playing.state = MixerState::kFadingOutToPause;
    return;
  }
  WithServices([channel](EngineServices& services) { services.PauseSound(channel->playing.sound.Get()); });
  channel->playing.state = MixerState::kPaused;
}

// A disabled channel lets its sound go. The new volume reaches the sound at
// the next fade pass.
void SoundMixer::ResumeChannel(std::uint32_t number, float fadeTime) {
  MixerChannel* channel = Channel(number);
  if (channel == nullptr) return;
  if (channel->enabled == 0) {
    FreeRecord(*channel);
    return;
  }
  if (!HasSound(*channel)) return;
  WithServices([channel](EngineServices& services) { services.ResumeSound(channel->playing.sound.Get()); });
  // A nonzero fade time restarts the fade from 0 at 1/t per second; zero sets the fade straight to
  // full.
  channel->playing.fade = fadeTime != 0 ? 0.0f : 1.0f;
  if (fadeTime != 0) channel->fadeRate = 1.0f / fadeTime;
  channel->playing.state = fadeTime != 0 ? MixerState::kFadingIn : MixerState::kPlaying;
}

void SoundMixer::Apply(MixerChannel& channel) {
  WithServices([&channel](EngineServices& services) {
    services.UpdateSoundVolume(channel.playing.sound.Get(), channel.volume * channel.playing.fade);
    services.SetSoundFrequency(channel.playing.sound.Get(), channel.frequency);
    services.SetSoundPan(channel.playing.sound.Get(), channel.pan);
  });
}

void SoundMixer::UpdateVolume(MixerChannel& channel) {
  WithServices([&channel](EngineServices& services) {
    services.UpdateSoundVolume(channel.playing.sound.Get(), channel.volume * channel.playing.fade);
  });
}

void SoundMixer::ApplyGroupVolumes() {
  // Both channels and fade-out records are refreshed, so a cross-fading old sound follows the new
  // group volumes too.
  for (std::vector<MixerChannel>* records : {&channels_, &run_.fadeOuts}) {
    for (MixerChannel& record : *records) {
      if (HasSound(record)) UpdateVolume(record);
    }
  }
}

// The settings and switches stay with the record for its next sound.
void SoundMixer::FreeRecord(MixerChannel& record) {
  if (HasSound(record)) {
    WithServices([&record](EngineServices& services) { services.StopSound(record.playing.sound.Get()); });
  }
  record.playing.sound.Reset();
  record.playing.name.clear();
  record.playing.state = MixerState::kFree;
}

void SoundMixer::FadeOutAllRecords() {
  for (std::vector<MixerChannel>* records : {&channels_, &run_.fadeOuts}) {
    for (MixerChannel& record : *records) {
      if (HasSound(record)) {
        WithServices([&record](EngineServices& services) { services.FadeOutSound(record.playing.sound.Get()); });
      }
      FreeRecord(record);
    }
  }
  run_.fadeOuts.clear();
}

// The channel is freed and raises its end event, which may run a script
// that changes the channels.
void SoundMixer::EndChannel(std::size_t index) {
  FreeRecord(channels_[index]);
  // Only channels with an index below eight have end events, and only those whose event
  // Precalculate found a script for fire one: channel 3 (index 2) fires OnSoundMixerChannelEnd3.
  if (channels_[index].hasScript != 0 && index < kEndEventCount) {
    FireEvent(kOnSoundMixerChannelEnd1 + static_cast<int>(index), nullptr);
  }
}

// The end events may run scripts that change the channels or delete the
// mixer: the pass reaches the records there when it began that are still
// there, and does nothing more once the mixer is deleting; its memory
// waits until the pass has returned.
void SoundMixer::Update() {
  if (!GetActive()) return;
  // Frame times gather until they pass kUpdatePeriod; the pass then fades by the whole gathered
  // time but takes off only one period, so frames of 0.05 and 0.05 run a pass with elapsed 0.1 and
  // leave 0.034.
  updateTimer_ += GetFrameTime();
  if (updateTimer_ <= kUpdatePeriod) return;
  DeletionHold hold;
  const float elapsed = updateTimer_;
  // A fade-out record whose fade has run out is freed and taken from the list; the others stay.
  std::erase_if(run_.fadeOuts, [this, elapsed](MixerChannel& record) {
    if (!FadeRecord(record, elapsed)) return false;
    FreeRecord(record);
    return true;
  });
  ForEachEntry(channels_, [this, elapsed](std::size_t i) {
    if (!HasFlag(kFlagDeleting) && FadeRecord(channels_[i], elapsed)) EndChannel(i);
  });
  updateTimer_ -= kUpdatePeriod;
}

// Returns true when the record is done and should be ended: a non-looping sound that has stopped
// playing, or a fade-out to stop whose fade went below 0.
bool SoundMixer::FadeRecord(MixerChannel& record, float elapsed) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr || !HasSound(record)) return false;
  switch (record.playing.state) {
    case MixerState::kPlaying:
      return record.loop == 0 && services->IsSoundPlaying(record.playing.sound.Get()) == 0;
    case MixerState::kFadingIn:
      // Example: rate 2 and elapsed 0.1 raise the fade by 0.2 per pass; past 1 it is held at 1 and
      // the record counts as playing.
      record.playing.fade += record.fadeRate * elapsed;
      if (record.playing.fade > 1) {
        record.playing.fade = 1;
        record.playing.state = MixerState::kPlaying;
      }
      UpdateVolume(record);
      return false;
    case MixerState::kFadingOutToStop:
    case MixerState::kFadingOutToPause:
      record.playing.fade -= record.fadeRate * elapsed;
      UpdateVolume(record);
      if (record.playing.fade >= 0) return false;
      // Fading to pause, a fade below 0 pauses the sound and the record waits as paused, not
      // ended.
      if (record.playing.state == MixerState::kFadingOutToStop) return true;
      services->PauseSound(record.playing.sound.Get());
      record.playing.state = MixerState::kPaused;
      return false;
    case MixerState::kFree:
    case MixerState::kPaused:
      break;
  }
  return false;
}

void SoundMixer::Precalculate() {
  EnableUpdate();
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // hasScript caches, for each of the first eight channels, whether its end event has a script,
    // so EndChannel fires only those; channels past eight get false.
    channels_[i].hasScript = i < kEndEventCount && HasScriptFor(kOnSoundMixerChannelEnd1 + static_cast<int>(i));
  }
  Object::Precalculate();
}

void SoundMixer::Draw() {
  // An inactive mixer skips the base drawing, as Update skips its fade pass.
  if (GetActive()) Object::Draw();
}

// Layout: the base record; [version >= 1] the reserved word; [version >=
// 24] the channel count and per channel its volume, pan, frequency and
// refcount switch. Only the real channels are written, and the live mixer
// stays as it is; a loaded mixer is silent.
bool SoundMixer::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) stream.Serialize(reserved_);
  const auto fields = [&stream](MixerChannel& channel) {
    stream.Serialize(channel.volume);
    stream.Serialize(channel.pan);
    stream.Serialize(channel.frequency);
    stream.Serialize(channel.useRefcount);
  };
  if (stream.IsWriting()) {
    if (version < kFirstVersionWithChannels) return !stream.Failed();
    std::uint32_t count = RealChannelCount();
    stream.Serialize(count);
    for (std::size_t i = 0; i < count; ++i) fields(channels_[i]);
    return !stream.Failed();
  }
  // A load builds into a fresh set of kDefaultChannelCount channels; for files older than version
  // 24 those defaults are what the mixer gets.
  std::vector<MixerChannel> loaded(kDefaultChannelCount);
  // A failure reading the channels returns before the live channels are touched.
  if (version >= kFirstVersionWithChannels && !SerializeRecords(stream, loaded, kChannelBytes, fields)) return false;
  // The live channels and fade-out records fade out before the loaded ones replace them, and
  // channelCount_ follows the loaded vector.
  FadeOutAllRecords();
  channels_ = std::move(loaded);
  channelCount_ = static_cast<std::uint32_t>(channels_.size());
  return !stream.Failed();
}

}  // namespace tge
