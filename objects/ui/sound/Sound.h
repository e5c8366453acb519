// Sound (class 4): a 3D speaker placed in the scene, holding an ordered
// list of named sound entries. Scripts and other types play an entry by
// name; an entry Step with further entries Step_01, Step_02 ... plays one
// of them at random. An auto-play speaker starts a random entry when the
// camera comes within its range and stops when the camera leaves. While
// entries play, the speaker keeps their position, distances and cone
// direction up to date about 15 times a second (in its Draw pass).
//
// Sounds are acquired on first play and held as counted handles; a release
// stops the sound, so deleting the speaker or an entry silences it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "objects/ui/sound/SoundHandle.h"

namespace tge {

class EngineServices;

inline constexpr std::uint32_t kSoundHasNamePrefix = 0x1;
inline constexpr std::uint32_t kSoundAutoPlay = 0x2;
// Where older files may hold whether auto-play was sounding: read and
// dropped.
inline constexpr std::uint32_t kSoundAutoPlaying = 0x4;

inline constexpr std::uint32_t kSoundEntryLoop = 0x1;
inline constexpr std::uint32_t kSoundEntryPlaying = 0x1;
inline constexpr std::uint32_t kSoundEntryLooping = 0x2;

struct SoundEntry {
  SoundHandle sound;
  std::string name;
  float volume = 1.0f;
  float pan = 0.0f;
  float frequency = 1.0f;
  // Indices of the entries name_01, name_02 ..., built by Precalculate.
  std::vector<std::int32_t> alternatives;
  // Bits 0-7: Loop; bits 8-15: the length of the name prefix, up to and
  // including the first '_'.
  std::uint32_t entryFlags = 0;
  // What the entry is playing: a copy of it starts stopped.
  struct Playing {
    // kSoundEntryPlaying, kSoundEntryLooping.
    std::uint32_t stateFlags = 0;
    // The entry (this one or an alternative) its last PlayEntry started, so
    // stopping it by name stops that one too; -1 = none.
    std::int32_t startedVariant = -1;
  };
  NotCopied<Playing> playing;

  std::size_t PrefixLength() const { return (entryFlags >> 8) & 0xFF; }
  bool IsPlaying() const { return (playing.stateFlags & kSoundEntryPlaying) != 0; }
};

class Sound : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSoundVolume = 1000,
    kGetSoundVolume = 1001,
    kSetSoundPan = 1002,
    kGetSoundPan = 1003,
    kSetSoundFrequency = 1004,
    kGetSoundFrequency = 1005,
    kSetSpeakerMinRange = 1006,
    kGetSpeakerMinRange = 1007,
    kSetSpeakerMaxRange = 1008,
    kGetSpeakerMaxRange = 1009,
    kSetSpeakerConeInsideAngle = 1010,
    kGetSpeakerConeInsideAngle = 1011,
    kSetSpeakerConeOutsideAngle = 1012,
    kGetSpeakerConeOutsideAngle = 1013,
    kSetSpeakerConeOutsideVolume = 1014,
    kGetSpeakerConeOutsideVolume = 1015,
    kSetSound = 1016,
    kGetSound = 1017,
    kSetSoundHasNamePrefix = 1018,
    kGetSoundHasNamePrefix = 1019,
    kSetSoundAutoPlay = 1020,
    kGetSoundAutoPlay = 1021,
    kSoundPlay = 1022,
    kSoundStop = 1023,
    kAddSound = 1024,
    kSetSoundList = 1025,
    kGetSoundList = 1026,
    kDeleteSound = 1027,
  };

  static std::span<const CommandEntry<Sound>> Commands();
  static const CommandEntry<Sound> kCommands[];

  Sound();
  ~Sound() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  // By name (after the prefix when HasNamePrefix is set); nothing when no
  // entry matches.
  void PlaySoundEntry(const std::string& name);
  void PlaySoundEntryEx(const std::string& name, int loop);
  void StopSoundEntry(const std::string& name);
  // By index; nothing for an index out of range.
  void PlayEntry(int index);
  void PlayEntryEx(int index, int loop);
  void SetEntryVolume(int index, float volume);
  void SetEntryFrequency(int index, float frequency);
  bool IsEntryPlaying(int index) const;
  unsigned GetEntryCount() const { return static_cast<unsigned>(entries_.size()); }
  std::string GetEntryName(int index) const;
  void SetSpeakerMaxRange(float range) { maxRange_ = range; }

  // Each frame looks at every entry: a Sound holds at most this many.
  static constexpr std::size_t kMaxEntries = 4096;

  // The index of the new entry, or -1 when one of that name exists or the
  // entry would pass the most or the memory budget (said once).
  int AddSoundEntry(const std::string& name);
  void DeleteEntry(int index);
  const SoundEntry* GetEntry(int index) const;
  std::uint32_t GetSoundFlags() const { return soundFlags_; }

 protected:
  friend class ObjectFactory;
  Sound(const Sound&) = default;

 private:
  template <float SoundEntry::*Field, void (EngineServices::*Apply)(Resource*, float)>
  int SetEntryFieldCommand(CommandArgs args);
  template <float SoundEntry::*Field>
  int GetEntryFieldCommand(CommandArgs args);
  int SetSoundCommand(CommandArgs args);
  int GetSoundCommand(CommandArgs args);
  int SoundPlayCommand(CommandArgs args);
  int SoundStopCommand(CommandArgs args);
  int AddSoundCommand(CommandArgs args);
  int SetSoundListCommand(CommandArgs args);
  int GetSoundListCommand(CommandArgs args);
  int DeleteSoundCommand(CommandArgs args);

  SoundEntry* Entry(int index);
  int FindEntry(const std::string& name) const;
  void SetEntryField(int index, float SoundEntry::*field, void (EngineServices::*apply)(Resource*, float),
                     float value);
  void SetEntrySound(int index, const std::string& name);
  // The entries' bytes charged anew after a load.
  void ChargeEntries();
  void ComputePrefixLengths();
  void LoadEntrySounds();
  void StartEntry(SoundEntry& entry, int loop);
  // `stop` is StopSound for a script's stop, FadeOutSound where the sound
  // goes with the speaker.
  void StopEntry(SoundEntry& entry, void (EngineServices::*stop)(Resource*));
  void PlayRandomEntry(int loop);
  // Every entry fades out: the speaker is deleted, stopped, read anew or out
  // of its auto-play range.
  void StopAllEntries();
  void CollectResources(void* set);
  void ApplyGroupVolumes();
  void UpdateAutoPlay();
  void UpdatePlayingEntries();
  // The Sound's position, ranges and cone direction to the voice of `sound`.
  void PlaceVoice(EngineServices& services, Resource* sound);

  float minRange_ = 5.0f;
  float maxRange_ = 10.0f;
  float coneInsideAngle_ = 0;
  float coneOutsideAngle_ = 0;
  float coneOutsideVolume_ = 0;
  std::vector<SoundEntry> entries_;
  // What the entries hold, charged to the memory budget.
  MemoryCharge entriesCharge_;
  std::int32_t selectedEntry_ = -1;
  float updateTimer_ = 0;
  std::uint32_t soundFlags_ = 0;
  // Whether auto-play has started the sound: a copy starts silent.
  struct Runtime {
    bool autoPlaying = false;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (SoundDocs.cpp) to the registry.
void DescribeSound();

}  // namespace tge
