// Sound's command table, entry list, playing by name and by chance, the
// sound update of its Draw pass and its file record.
#include "objects/ui/sound/Sound.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "core/object/ChargedList.h"
#include "core/object/StorageCharge.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/SerializeRecords.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"

namespace tge {
namespace {

// An entry held: its slot, room for the list to double, and its name.
std::size_t EntryBytes(const std::string& name) { return 2 * sizeof(SoundEntry) + name.capacity(); }

// Shorthands for the setter and getter flags used in the table below.
constexpr int S = kCommandSetter;
constexpr int G = kCommandGetter;

// The amount of accumulated frame time between two auto-play and voice-position updates in Draw.
constexpr float kUpdatePeriod = 0.066f;
// Both margins are added to maxRange_. Because the stop margin is the larger one, the start and
// stop distances leave a band between them.
constexpr float kAutoPlayStartMargin = 2.0f;
constexpr float kAutoPlayStopMargin = 4.0f;
// Precalculate looks for name_01 up to name_20 and stops at the first number that has no entry.
constexpr int kMaxAlternatives = 20;
// Bits 8 to 15 of an entry's entryFlags hold its name-prefix length, as ComputePrefixLengths
// stores it.
constexpr std::uint32_t kPrefixLengthMask = 0xFF00;
// Name length, flags, volume, pan and frequency.
constexpr std::uint64_t kMinEntryBytes = 5 * 4;

// Null for an index out of range, -1 included.
template <class Entries>
auto EntryAt(Entries& entries, int index) -> decltype(&entries[0]) {
  // The index is compared as an int, so any negative value fails the first test before the size is
  // checked.
  return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[static_cast<std::size_t>(index)] : nullptr;
}

std::string AlternativeName(const std::string& name, int number) {
  char suffix[16];
  // The "%02d" format pads to two digits, so "step" with 3 becomes "step_03" and with 12 becomes
  // "step_12".
  std::snprintf(suffix, sizeof(suffix), "_%02d", number);
  return name + suffix;
}

}  // namespace

// clang-format off
using Speaker = Sound;
// The volume, pan and frequency setters write the selected entry's field and then pass the value
// to the matching service call. The Speaker setters write members directly. SoundHasNamePrefix and
// SoundAutoPlay are properties backed by bits of soundFlags_. GetSoundList takes a pointer to a
// vector of strings in an object block.
constexpr CommandEntry<Sound> Sound::kCommands[] = {
    {kSetSoundVolume, "SetSoundVolume", C, S, {kValueFloat}, Member<&Sound::SetEntryFieldCommand<&SoundEntry::volume, &EngineServices::UpdateSoundVolume>>},
    {kGetSoundVolume, "GetSoundVolume", C, G, {kValueFloat}, Member<&Sound::GetEntryFieldCommand<&SoundEntry::volume>>},
    {kSetSoundPan, "SetSoundPan", C, S, {kValueFloat}, Member<&Sound::SetEntryFieldCommand<&SoundEntry::pan, &EngineServices::SetSoundPan>>},
    {kGetSoundPan, "GetSoundPan", C, G, {kValueFloat}, Member<&Sound::GetEntryFieldCommand<&SoundEntry::pan>>},
    {kSetSoundFrequency, "SetSoundFrequency", C, S, {kValueFloat}, Member<&Sound::SetEntryFieldCommand<&SoundEntry::frequency, &EngineServices::SetSoundFrequency>>},
    {kGetSoundFrequency, "GetSoundFrequency", C, G, {kValueFloat}, Member<&Sound::GetEntryFieldCommand<&SoundEntry::frequency>>},
    {kSetSpeakerMinRange, "SetSpeakerMinRange", C, S, {kValueFloat}, FieldSetter<&Speaker::minRange_>},
    {kGetSpeakerMinRange, "GetSpeakerMinRange", C, G, {kValueFloat}, FieldGetter<&Speaker::minRange_>},
    {kSetSpeakerMaxRange, "SetSpeakerMaxRange", C, S, {kValueFloat}, FieldSetter<&Speaker::maxRange_>},
    {kGetSpeakerMaxRange, "GetSpeakerMaxRange", C, G, {kValueFloat}, FieldGetter<&Speaker::maxRange_>},
    {kSetSpeakerConeInsideAngle, "SetSpeakerConeInsideAngle", C, S, {kValueFloat}, FieldSetter<&Speaker::coneInsideAngle_>},
    {kGetSpeakerConeInsideAngle, "GetSpeakerConeInsideAngle", C, G, {kValueFloat}, FieldGetter<&Speaker::coneInsideAngle_>},
    {kSetSpeakerConeOutsideAngle, "SetSpeakerConeOutsideAngle", C, S, {kValueFloat}, FieldSetter<&Speaker::coneOutsideAngle_>},
    {kGetSpeakerConeOutsideAngle, "GetSpeakerConeOutsideAngle", C, G, {kValueFloat}, FieldGetter<&Speaker::coneOutsideAngle_>},
    {kSetSpeakerConeOutsideVolume, "SetSpeakerConeOutsideVolume", C, S, {kValueFloat}, FieldSetter<&Speaker::coneOutsideVolume_>},
    {kGetSpeakerConeOutsideVolume, "GetSpeakerConeOutsideVolume", C, G, {kValueFloat}, FieldGetter<&Speaker::coneOutsideVolume_>},
    {kSetSound, "SetSound", C, S, {kValueString}, Member<&Sound::SetSoundCommand>},
    {kGetSound, "GetSound", C, G, {kValueString}, Member<&Sound::GetSoundCommand>},
    {kSetSoundHasNamePrefix, "SoundHasNamePrefix", P, 0, {kValueBool}, LowBitFlagSetter<&Sound::soundFlags_, kSoundHasNamePrefix>, FlagGetter<&Sound::soundFlags_, kSoundHasNamePrefix>},
    {kSetSoundAutoPlay, "SoundAutoPlay", P, 0, {kValueBool}, LowBitFlagSetter<&Sound::soundFlags_, kSoundAutoPlay>, FlagGetter<&Sound::soundFlags_, kSoundAutoPlay>},
    {kSoundPlay, "SoundPlay", C, S, {kValueString}, Member<&Sound::SoundPlayCommand>},
    {kSoundStop, "SoundStop", C, S, {kValueString}, Member<&Sound::SoundStopCommand>},
    {kAddSound, "AddSound", C, 0, {kValueString}, Member<&Sound::AddSoundCommand>},
    {kSetSoundList, "SetSoundList", C, 0, {kValueDword}, Member<&Sound::SetSoundListCommand>},
    {kGetSoundList, "GetSoundList", C, kCommandObjectBlock, {kValuePointer}, Member<&Sound::GetSoundListCommand>},
    {kDeleteSound, "DeleteSound", C, 0, {}, Member<&Sound::DeleteSoundCommand>},
};

std::span<const CommandEntry<Sound>> Sound::Commands() { return kCommands; }
// clang-format on

Sound::Sound() : Object(kClassSound) {}

// Any entry still playing is faded out when the Sound is destroyed.
Sound::~Sound() { StopAllEntries(); }

// Ids the table answers return early. Every other id first runs its side effect below and then
// still goes on to Object::ExecuteCommand.
int Sound::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Sound> handlers(kClassSound, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandActionStartStep && (soundFlags_ & kSoundAutoPlay) == 0) {
    PlayRandomEntry(0);
  } else if (id == kCommandActionStopPost || id == kEventOnStopWorld) {
    StopAllEntries();
  } else if (id == kCommandSoundGroupsChanged) {
    ApplyGroupVolumes();
  } else if (id == kEventOnStopDraw && (soundFlags_ & kSoundAutoPlay) != 0 && run_.autoPlaying) {
    StopAllEntries();
  }
  return Object::ExecuteCommand(id, args);
}

SoundEntry* Sound::Entry(int index) { return EntryAt(entries_, index); }

const SoundEntry* Sound::GetEntry(int index) const { return EntryAt(entries_, index); }

template <float SoundEntry::*Field, void (EngineServices::*Apply)(Resource*, float)>
int Sound::SetEntryFieldCommand(CommandArgs args) {
  // If the selection addresses no entry, SetEntryField returns and nothing is set.
  SetEntryField(selectedEntry_, Field, Apply, args.Get<float>());
  return 1;
}

template <float SoundEntry::*Field>
int Sound::GetEntryFieldCommand(CommandArgs args) {
  const SoundEntry* entry = GetEntry(selectedEntry_);
  // With no valid selection the getter answers 0.
  args.Set(entry != nullptr ? entry->*Field : 0.0f);
  return 1;
}

int Sound::SetSoundCommand(CommandArgs args) {
  SetEntrySound(selectedEntry_, args.AsString());
  return 1;
}

int Sound::GetSoundCommand(CommandArgs args) {
  args.AsString() = GetEntryName(selectedEntry_);
  return 1;
}

int Sound::SoundPlayCommand(CommandArgs args) {
  PlaySoundEntry(args.AsString());
  return 1;
}

int Sound::SoundStopCommand(CommandArgs args) {
  StopSoundEntry(args.AsString());
  return 1;
}

int Sound::AddSoundCommand(CommandArgs args) {
  AddSoundEntry(args.AsString());
  return 1;
}

int Sound::SetSoundListCommand(CommandArgs args) {
  // The selection is stored without a range check. Entry() then returns null for an out-of-range
  // value, so commands that use it do nothing.
  selectedEntry_ = args.Get<std::int32_t>();
  return 1;
}

int Sound::GetSoundListCommand(CommandArgs args) {
  // Names are appended to whatever the vector already holds, in entry order.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const SoundEntry& entry : entries_) names.push_back(entry.name);
  return 1;
}

int Sound::DeleteSoundCommand(CommandArgs) {
  DeleteEntry(selectedEntry_);
  // After a delete, the selection moves to the first entry, or to -1 when the list is empty.
  selectedEntry_ = entries_.empty() ? -1 : 0;
  return 1;
}

void Sound::SetEntryField(int index, float SoundEntry::*field, void (EngineServices::*apply)(Resource*, float),
                          float value) {
  SoundEntry* entry = Entry(index);
  if (entry == nullptr) return;
  entry->*field = value;
  // The field is stored even without services; it reaches the voice only when services exist.
  if (EngineServices* services = GetEngineServices()) (services->*apply)(entry->sound.Get(), value);
}

void Sound::SetEntryVolume(int index, float volume) {
  SetEntryField(index, &SoundEntry::volume, &EngineServices::UpdateSoundVolume, volume);
}

void Sound::SetEntryFrequency(int index, float frequency) {
  SetEntryField(index, &SoundEntry::frequency, &EngineServices::SetSoundFrequency, frequency);
}

bool Sound::IsEntryPlaying(int index) const {
  const SoundEntry* entry = GetEntry(index);
  return entry != nullptr && entry->IsPlaying();
}

std::string Sound::GetEntryName(int index) const {
  const SoundEntry* entry = GetEntry(index);
  return entry != nullptr ? entry->name : std::string();
}

// A prefix length beyond the name (loaded, or left from a longer name)
// skips the whole name.
int Sound::FindEntry(const std::string& name) const {
  const bool prefixed = (soundFlags_ & kSoundHasNamePrefix) != 0;
  std::size_t at = 0;
  for (; at < entries_.size(); ++at) {
    const std::string& own = entries_[at].name;
    // When the prefix flag is set, the comparison skips the entry's stored prefix. For example,
    // "amb_wind" with prefix length 4 matches "wind". Without the flag, only the full name
    // "amb_wind" matches.
    const std::size_t skip = prefixed ? std::min(entries_[at].PrefixLength(), own.size()) : 0;
    if (own.compare(skip, std::string::npos, name) == 0) break;
  }
  // The charge uses the index where the search stopped, which is the full entry count on a miss.
  charged_list::ChargeNamesCompared(at);
  return at < entries_.size() ? static_cast<int>(at) : -1;
}

void Sound::PlaySoundEntry(const std::string& name) { PlayEntry(FindEntry(name)); }

void Sound::PlaySoundEntryEx(const std::string& name, int loop) { PlayEntryEx(FindEntry(name), loop); }

void Sound::StopSoundEntry(const std::string& name) {
  SoundEntry* entry = Entry(FindEntry(name));
  if (entry == nullptr) return;
  // PlayEntry may have started an alternative rather than the entry itself, so the recorded
  // variant is stopped first and then the entry.
  if (SoundEntry* variant = Entry(entry->playing.startedVariant)) StopEntry(*variant, &EngineServices::StopSound);
  StopEntry(*entry, &EngineServices::StopSound);
}

// Each of the entry and its n alternatives is chosen with chance 1 / (n + 1).
void Sound::PlayEntry(int index) {
  SoundEntry* entry = Entry(index);
  if (entry == nullptr) return;
  int chosen = index;
  if (!entry->alternatives.empty()) {
    // With two alternatives, r is 0, 1 or 2. A value of 0 keeps the entry, 1 plays alternatives[0]
    // and 2 plays alternatives[1].
    const int r = Rand() % static_cast<int>(entry->alternatives.size() + 1);
    if (r > 0) chosen = entry->alternatives[static_cast<std::size_t>(r - 1)];
  }
  SoundEntry* played = Entry(chosen);
  if (played == nullptr) return;
  // The started variant is recorded on the entry that was asked for, not on the one played, so
  // StopSoundEntry can find it by the requested name.
  entry->playing.startedVariant = chosen;
  // When the played entry has no sound yet, the sounds of all entries are loaded together.
  if (!played->sound) LoadEntrySounds();
  // The loop bit is masked from the played entry's flags and passed as loop; it is nonzero when
  // the bit is set.
  StartEntry(*played, static_cast<int>(played->entryFlags & kSoundEntryLoop));
}

// Unlike PlayEntry, this plays exactly the given index, chooses no alternative, and uses the
// caller's loop value.
void Sound::PlayEntryEx(int index, int loop) {
  SoundEntry* entry = Entry(index);
  if (entry == nullptr) return;
  if (!entry->sound) LoadEntrySounds();
  StartEntry(*entry, loop);
}

void Sound::LoadEntrySounds() {
  for (SoundEntry& entry : entries_) {
    // An entry with an empty name gets no sound.
    if (!entry.sound && !entry.name.empty()) entry.sound.Acquire(entry.name);
  }
}

// The pan is applied only when it is set. The voice is placed before it
// starts, so its first moment is heard from where the Sound is.
void Sound::StartEntry(SoundEntry& entry, int loop) {
  if (EngineServices* services = GetEngineServices()) {
    PlaceVoice(*services, entry.sound.Get());
    // The voice is placed, then started, and only after that are its frequency and volume applied.
    services->StartSound(entry.sound.Get(), loop);
    services->SetSoundFrequency(entry.sound.Get(), entry.frequency);
    services->UpdateSoundVolume(entry.sound.Get(), entry.volume);
  }
  // The play state is set even when no services exist.
  entry.playing.stateFlags = kSoundEntryPlaying | (loop != 0 ? kSoundEntryLooping : 0);
}

void Sound::StopEntry(SoundEntry& entry, void (EngineServices::*stop)(Resource*)) {
  if (EngineServices* services = GetEngineServices()) (services->*stop)(entry.sound.Get());
  entry.playing.stateFlags &= ~kSoundEntryPlaying;
}

void Sound::PlayRandomEntry(int loop) {
  if (entries_.empty()) return;
  if (!entries_[0].sound) LoadEntrySounds();
  // A single entry always plays index 0. With three entries, for example, a Rand of 7 picks index
  // 7 % 3 = 1.
  const std::size_t choice = entries_.size() >= 2 ? static_cast<std::size_t>(Rand()) % entries_.size() : 0;
  SoundEntry& entry = entries_[choice];
  // An entry that is already playing is stopped and started again from the beginning.
  if (entry.IsPlaying()) StopEntry(entry, &EngineServices::StopSound);
  StartEntry(entry, loop);
}

void Sound::StopAllEntries() {
  for (SoundEntry& entry : entries_) {
    // Voices are faded out rather than cut off; entries that have no sound are skipped.
    if (entry.sound && entry.IsPlaying()) StopEntry(entry, &EngineServices::FadeOutSound);
  }
  // This flag is cleared even when nothing was playing, so UpdateAutoPlay can start the sound
  // again once the camera is in range.
  run_.autoPlaying = false;
}

int Sound::AddSoundEntry(const std::string& name) {
  charged_list::ChargeNamesCompared(entries_.size());
  // A name that already exists is refused with -1, and the list is left unchanged.
  if (std::any_of(entries_.begin(), entries_.end(), [&name](const SoundEntry& entry) { return entry.name == name; })) {
    return -1;
  }
  const std::size_t count = entries_.size() + 1;
  // The charge covers the new entry's bytes and is capped at kMaxEntries. If the charge is
  // refused, the entry is not added and the call returns -1.
  if (!ChargeStorageGrowth(*this, entriesCharge_, count, entriesCharge_.Bytes() + EntryBytes(name),
                           {kMaxEntries, "sounds"}, "AddSound")) {
    return -1;
  }
  SoundEntry entry;
  entry.name = name;
  entries_.push_back(std::move(entry));
  // While the prefix flag is on, adding an entry recomputes the prefix lengths of every entry.
  if ((soundFlags_ & kSoundHasNamePrefix) != 0) ComputePrefixLengths();
  return static_cast<int>(entries_.size()) - 1;
}

// The sound is acquired again, under the new name, at the next play.
void Sound::SetEntrySound(int index, const std::string& name) {
  SoundEntry* entry = Entry(index);
  // Setting the name the entry already has changes nothing, not even the loaded sound.
  if (entry == nullptr || entry->name == name) return;
  // The charge swaps the old name's bytes for the new name's bytes. If that is refused, the entry
  // is left as it was.
  const std::size_t bytes = entriesCharge_.Replaced(EntryBytes(entry->name), EntryBytes(name));
  if (!ChargeStorageGrowth(*this, entriesCharge_, bytes, "Sound")) return;
  entry->sound.Reset();
  entry->playing.stateFlags &= ~kSoundEntryPlaying;
  entry->name = name;
}

// Every index above the deleted one moves down by one, in the other
// entries' alternatives and started variants, so none points past the list.
void Sound::DeleteEntry(int index) {
  if (Entry(index) == nullptr) return;
  // The charge drops by the bytes of the deleted entry.
  entriesCharge_.Set(entriesCharge_.Replaced(EntryBytes(entries_[static_cast<std::size_t>(index)].name), 0));
  entries_.erase(entries_.begin() + index);
  for (SoundEntry& entry : entries_) {
    std::erase(entry.alternatives, index);
    // For example, deleting index 2 when an entry's alternatives are {1, 2, 3} gives {1, 3} after
    // the erase and then {1, 2} after the shift down.
    for (std::int32_t& alternative : entry.alternatives) alternative -= alternative > index ? 1 : 0;
    if (entry.playing.startedVariant == index) entry.playing.startedVariant = -1;
    // A variant set to -1 on the line above is not shifted, because -1 is never greater than the
    // deleted index.
    entry.playing.startedVariant -= entry.playing.startedVariant > index ? 1 : 0;
  }
}

void Sound::ComputePrefixLengths() {
  for (SoundEntry& entry : entries_) {
    const std::size_t underscore = entry.name.find('_');
    if (underscore == std::string::npos) continue;
    // The prefix length is the first underscore's position plus one, capped at 255; for "amb_wind"
    // that gives 4. Names without an underscore keep whatever length bits they already had.
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(underscore + 1, 0xFF));
    // The length goes into bits 8 to 15; the other flag bits, including the loop bit, are kept.
    entry.entryFlags = (entry.entryFlags & ~kPrefixLengthMask) | (length << 8);
  }
}

// Each entry's alternatives are rebuilt from the names. If "step_01" and "step_03" exist, "step"
// gets only step_01, because the search stops at the missing step_02. The alternatives store
// positions in entries_.
void Sound::Precalculate() {
  for (SoundEntry& entry : entries_) {
    entry.alternatives.clear();
    for (int k = 1; k <= kMaxAlternatives; ++k) {
      const std::string wanted = AlternativeName(entry.name, k);
      const auto found = std::find_if(entries_.begin(), entries_.end(),
                                      [&wanted](const SoundEntry& other) { return other.name == wanted; });
      if (found == entries_.end()) break;
      entry.alternatives.push_back(static_cast<std::int32_t>(found - entries_.begin()));
    }
  }
  Object::Precalculate();
}

void Sound::CollectResources(void* set) {
  auto& resources = *static_cast<ResourceSet*>(set);
  for (SoundEntry& entry : entries_) {
    // Every named entry's sound is acquired here, so it is already loaded before it first plays.
    if (!entry.sound && !entry.name.empty()) entry.sound.Acquire(entry.name);
    resources.AddToResourceSet(entry.sound.Get());
  }
}

void Sound::ApplyGroupVolumes() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  for (SoundEntry& entry : entries_) {
    // When the sound groups change, the stored volume is sent again to each playing voice.
    if (entry.IsPlaying()) services->UpdateSoundVolume(entry.sound.Get(), entry.volume);
  }
}

// A copy acquires its own sounds when it first plays.
void Sound::Draw() {
  // An inactive Sound neither advances its timer nor calls the base Draw.
  if (!GetActive()) return;
  updateTimer_ += GetFrameTime();
  // With frames of 0.016, the timer reaches 0.080 on the fifth frame, so one update runs then and
  // 0.014 is carried over. At most one update runs per Draw, however long the frame was.
  if (updateTimer_ > kUpdatePeriod) {
    UpdateAutoPlay();
    UpdatePlayingEntries();
    updateTimer_ -= kUpdatePeriod;
  }
  Object::Draw();
}

// Between the two distances nothing changes, so a camera at the edge does
// not start and stop the sound every update.
void Sound::UpdateAutoPlay() {
  EngineServices* services = GetEngineServices();
  // Auto-play needs the AutoPlay flag, the action-started flag and available services.
  if ((soundFlags_ & kSoundAutoPlay) == 0 || !HasFlag(kFlagActionStarted) || services == nullptr) return;
  Vector3 offset;
  // The distance is measured from the Sound's world position to the camera.
  const float distance = Vector3Length(Vector3Subtract(offset, GetPositionWS(), services->GetView().GetCameraPosition()));
  const bool playing = run_.autoPlaying;
  // With maxRange_ 10, the sound starts closer than 12 and stops beyond 14. Anywhere between 12
  // and 14 leaves the current state unchanged.
  if (!playing && distance < maxRange_ + kAutoPlayStartMargin) {
    // Auto-play always starts a random entry looping.
    PlayRandomEntry(1);
    run_.autoPlaying = true;
  } else if (playing && distance > maxRange_ + kAutoPlayStopMargin) {
    StopAllEntries();
  }
}

void Sound::ChargeEntries() {
  std::size_t bytes = 0;
  for (const SoundEntry& entry : entries_) bytes += EntryBytes(entry.name);
  // The charge is recomputed from all entry names instead of being adjusted step by step.
  entriesCharge_.Set(bytes);
}

void Sound::UpdatePlayingEntries() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  for (SoundEntry& entry : entries_) {
    if (!entry.IsPlaying()) continue;
    Resource* sound = entry.sound.Get();
    // A non-looping voice that the service no longer reports as playing is marked stopped and is
    // not placed again.
    if ((entry.playing.stateFlags & kSoundEntryLooping) == 0 && services->IsSoundPlaying(sound) == 0) {
      entry.playing.stateFlags &= ~kSoundEntryPlaying;
      continue;
    }
    // Playing voices are placed again at every update, so they follow a Sound that moves.
    PlaceVoice(*services, sound);
  }
}

void Sound::PlaceVoice(EngineServices& services, Resource* sound) {
  const Vector3 position = GetPositionWS();
  services.SetSoundPosition(sound, &position);
  services.SetSoundDistances(sound, minRange_, maxRange_);
  // The cone orientation is sent only when the outside angle is positive. The inside angle and the
  // outside volume are not sent here.
  if (coneOutsideAngle_ > 0) {
    const Vector3 axisZ = GetAxisZWS();
    services.SetSoundConeOrientation(sound, &axisZ);
  }
}

// Layout: the base record; [version >= 1] the flags, the ranges and cone,
// then the entries (name, flags with the loop bit and prefix length,
// volume, pan, frequency). Sounds and play states are not stored.
bool Sound::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // A record older than version 1 ends after the base fields.
  if (stream.GetVersion() < 1) return !stream.Failed();
  // The flags are copied, so a write saves the current flags and a load replaces them only after
  // StopAllEntries.
  std::uint32_t flags = soundFlags_;
  stream.Serialize(flags);
  stream.Serialize(minRange_);
  stream.Serialize(maxRange_);
  stream.Serialize(coneInsideAngle_);
  stream.Serialize(coneOutsideAngle_);
  stream.Serialize(coneOutsideVolume_);
  if (!stream.IsWriting()) {
    StopAllEntries();
    // The auto-playing bit from the file is cleared, so a loaded Sound starts out not
    // auto-playing.
    soundFlags_ = flags & ~kSoundAutoPlaying;
  }
  // If the entry count is refused, the entries stay as they were, but the flags, ranges and cone
  // read above have already been replaced.
  const bool read = SerializeRecords(stream, entries_, kMinEntryBytes, [&stream](SoundEntry& entry) {
    stream.SerializeString(entry.name);
    stream.Serialize(entry.entryFlags);
    stream.Serialize(entry.volume);
    stream.Serialize(entry.pan);
    stream.Serialize(entry.frequency);
  });
  // Prefix lengths are recomputed after a load only while the flag is set; otherwise the loaded
  // length bits stay.
  if (read && !stream.IsWriting() && (soundFlags_ & kSoundHasNamePrefix) != 0) ComputePrefixLengths();
  // The storage charge is rebuilt to match the loaded names.
  if (read && !stream.IsWriting()) ChargeEntries();
  return read;
}

}  // namespace tge
