// Sound speakers: entries played by name, with their numbered variants and
// name prefixes; the sound update of the Draw pass (auto-play by camera
// distance, ended entries); group volumes; silence on deletion and copy.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectRef.h"
#include "core/math/Random.h"
#include "objects/ui/sound/Sound.h"
#include "tests/objects/ui/UiObjectFixture.h"
#include "tests/objects/ui/sound/SoundSources.h"
#include "engine/Engine.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

class SoundTest : public UiObjectTest {
 protected:
  Sound& AddSpeaker(std::initializer_list<const char*> entries, double seconds = 2.0) {
    Sound& speaker = Add<Sound>(kClassSound, "Speaker");
    speaker.SetInheritOrientation(false);
    speaker.SetPosition({0, 0, 0}, false);
    for (const char* name : entries) {
      AddSound(name, seconds);
      Send(speaker, Sound::kAddSound, name);
    }
    speaker.Precalculate();
    return speaker;
  }
  // The entries playing, by name.
  static std::vector<std::string> Playing(const Sound& speaker) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < speaker.GetEntryCount(); ++i) {
      if (speaker.IsEntryPlaying(static_cast<int>(i))) names.push_back(speaker.GetEntryName(static_cast<int>(i)));
    }
    return names;
  }
  // Frames of a sixtieth of a second, each with the speaker's Draw pass.
  void DrawFrames(Sound& speaker, int count) {
    for (int i = 0; i < count; ++i) {
      Frame();
      speaker.Draw();
    }
  }
  SoundResource& Resource(const std::string& name) {
    return *static_cast<SoundResource*>(Services().GetResources().LookupResource(name, kSoundResource));
  }
};

// Shot_04 is not consecutive with Shot_02, so it is no variant.
TEST_F(SoundTest, PlayingAnEntryChoosesItOrAVariantByTheSeededGenerator) {
  Sound& speaker = AddSpeaker({"Shot", "Shot_01", "Shot_02", "Shot_04"});
  EXPECT_EQ(speaker.GetEntry(0)->alternatives, (std::vector<std::int32_t>{1, 2}));
  const struct {
    std::uint32_t seed;
    const char* played;
  } cases[] = {{2, "Shot"}, {6, "Shot_01"}, {0, "Shot_02"}};
  for (const auto& c : cases) {
    SeedRand(c.seed);
    Send(speaker, Sound::kSoundPlay, "Shot");
    EXPECT_EQ(Playing(speaker), std::vector<std::string>{c.played}) << c.seed;
    EXPECT_TRUE(IsPlaying(Resource(c.played)));
    Send(speaker, Sound::kSoundStop, "Shot");
    EXPECT_TRUE(Playing(speaker).empty());
    EXPECT_FALSE(IsPlaying(Resource(c.played)));
  }
  std::map<std::string, int> counts;
  SeedRand(1);
  for (int i = 0; i < 300; ++i) {
    speaker.PlaySoundEntry("Shot");
    ++counts[Playing(speaker).at(0)];
    speaker.StopSoundEntry("Shot");
  }
  EXPECT_EQ(counts.size(), 3u);
  for (const auto& [name, count] : counts) EXPECT_NEAR(count, 100, 30) << name;
}

TEST_F(SoundTest, NamePrefixesAreSkippedWhenMatching) {
  Sound& speaker = Add<Sound>(kClassSound);
  Send(speaker, Sound::kSetSoundHasNamePrefix, 1);
  AddSound("Metal_Hit");
  Send(speaker, Sound::kAddSound, "Metal_Hit");
  Send(speaker, Sound::kSoundPlay, "Metal_Hit");
  EXPECT_FALSE(speaker.IsEntryPlaying(0));
  Send(speaker, Sound::kSoundPlay, "Hit");
  EXPECT_TRUE(speaker.IsEntryPlaying(0));
  EXPECT_TRUE(IsPlaying(Resource("Metal_Hit")));
  // A shorter name keeps the old prefix length: the whole name is skipped.
  Send(speaker, Sound::kSetSoundList, 0);
  Send(speaker, Sound::kSetSound, "Ab");
  EXPECT_FALSE(IsPlaying(Resource("Metal_Hit")));
  speaker.StopSoundEntry("");
  Send(speaker, Sound::kAddSound, "Metal_Hit");
  EXPECT_EQ(speaker.GetEntryCount(), 2u);
  Send(speaker, Sound::kAddSound, "Metal_Hit");
  EXPECT_EQ(speaker.GetEntryCount(), 2u);
}

// Deleting Shot_01 moves Shot_02 down to index 1 in Shot's variants.
TEST_F(SoundTest, DeletingAnEntryKeepsTheOtherEntriesVariantsInTheList) {
  Sound& speaker = AddSpeaker({"Shot", "Shot_01", "Shot_02"});
  Send(speaker, Sound::kSetSoundList, 1);
  speaker.ExecuteCommand(Sound::kDeleteSound, nullptr);
  EXPECT_EQ(speaker.GetEntry(0)->alternatives, (std::vector<std::int32_t>{1}));
  for (std::uint32_t seed : {2u, 6u, 0u}) {
    SeedRand(seed);
    speaker.PlaySoundEntry("Shot");
    EXPECT_EQ(Playing(speaker).size(), 1u);
    speaker.StopSoundEntry("Shot");
  }
  speaker.DeleteEntry(0);
  speaker.DeleteEntry(5);
  EXPECT_EQ(speaker.GetEntryCount(), 1u);
  Send(speaker, Sound::kSetSoundList, 0);
  speaker.ExecuteCommand(Sound::kDeleteSound, nullptr);
  EXPECT_EQ(speaker.GetEntryCount(), 0u);
}

TEST_F(SoundTest, AutoPlayStartsWithinRangePlusTwoAndStopsBeyondRangePlusFour) {
  Sound& speaker = AddSpeaker({"Hum"});
  Send(speaker, Sound::kSetSoundAutoPlay, 1);
  const struct {
    float distance;
    bool playing;
  } steps[] = {{12.5f, false}, {11.5f, true}, {13.5f, true}, {14.5f, false}, {13.0f, false}};
  for (const auto& step : steps) {
    Services().GetView().SetCameraLookAt({0, 0, step.distance}, {0, 0, 0});
    DrawFrames(speaker, 5);
    EXPECT_EQ(speaker.IsEntryPlaying(0), step.playing) << step.distance;
    EXPECT_EQ(IsPlaying(Resource("Hum")), step.playing) << step.distance;
  }
}

// The entry reads as playing until the update after its sound ended.
TEST_F(SoundTest, AnEndedEntryStopsPlayingAtTheNextUpdate) {
  Sound& speaker = AddSpeaker({"Knock"}, 0.05);
  speaker.PlaySoundEntry("Knock");
  ASSERT_TRUE(WaitFor([&] { return !IsPlaying(Resource("Knock")); }));
  EXPECT_TRUE(speaker.IsEntryPlaying(0));
  DrawFrames(speaker, 5);
  EXPECT_FALSE(speaker.IsEntryPlaying(0));
}

TEST_F(SoundTest, AGroupVolumeChangeReachesAPlayingSound) {
  Sound& speaker = AddSpeaker({"Hum"});
  speaker.PlaySoundEntry("Hum");
  const std::int32_t before = VolumeOf(Resource("Hum"));
  float half = 0.5f;
  engine->ExecuteCommand(Engine::kSetSoundGroupNormalVolume, &half);
  EXPECT_LT(VolumeOf(Resource("Hum")), before);
}

// The voice is placed before it starts: the source holds the speaker's
// position and ranges once it plays, with no sound commit between (the
// frame's listener update makes them), for the first play as for the next,
// static or streamed.
TEST_F(SoundTest, APositionalEntryStartsWhereTheSpeakerIsWithItsRanges) {
  for (const std::uint16_t streamed : {std::uint16_t{0}, SoundResource::kStreamed}) {
    SCOPED_TRACE(streamed);
    Sound& speaker = Add<Sound>(kClassSound);
    speaker.SetInheritOrientation(false);
    speaker.SetPosition({4, 1, -6}, false);
    float minRange = 5, maxRange = 10;
    speaker.ExecuteCommand(Sound::kSetSpeakerMinRange, &minRange);
    speaker.ExecuteCommand(Sound::kSetSpeakerMaxRange, &maxRange);
    const std::string name = streamed != 0 ? "Knock2" : "Knock";
    AddSound(name, 1.0, static_cast<std::uint16_t>(SoundResource::k3D | streamed));
    Send(speaker, Sound::kAddSound, name);
    for (int play = 0; play < 2; ++play) {
      speaker.PlaySoundEntry(name);
      std::vector<ALuint> playing;
      ASSERT_TRUE(WaitFor([&] { return !(playing = PlayingSources()).empty(); })) << "play " << play;
      ASSERT_EQ(playing.size(), 1u) << "play " << play;
      ALfloat x = 0, y = 0, z = 0, reference = 0, maximum = 0;
      alGetSource3f(playing[0], AL_POSITION, &x, &y, &z);
      alGetSourcef(playing[0], AL_REFERENCE_DISTANCE, &reference);
      alGetSourcef(playing[0], AL_MAX_DISTANCE, &maximum);
      EXPECT_FLOAT_EQ(x, 4) << "play " << play;
      EXPECT_FLOAT_EQ(y, 1) << "play " << play;
      EXPECT_FLOAT_EQ(std::abs(z), 6) << "play " << play;
      EXPECT_FLOAT_EQ(reference, 5) << "play " << play;
      EXPECT_FLOAT_EQ(maximum, 10) << "play " << play;
      Send(speaker, Sound::kSoundStop, name);
    }
    speaker.Delete(false);
  }
}

// A streamed sound is shared: the copy must not hold it, or deleting the
// copy would stop the original's sound.
TEST_F(SoundTest, DeletingASpeakerSilencesItAndACopyStartsSilent) {
  Sound& speaker = Add<Sound>(kClassSound);
  AddSound("Music", 2.0, SoundResource::kStreamed);
  Send(speaker, Sound::kAddSound, "Music");
  speaker.PlayEntryEx(0, 1);
  ASSERT_TRUE(IsPlaying(Resource("Music")));
  {
    std::unique_ptr<Object> copy = CreateObject(kClassSound, &speaker, "Copy");
    EXPECT_FALSE(static_cast<Sound&>(*copy).IsEntryPlaying(0));
    EXPECT_EQ(static_cast<Sound&>(*copy).GetEntry(0)->sound.Get(), nullptr);
  }
  EXPECT_TRUE(IsPlaying(Resource("Music")));
  ObjectRef<Object> watched(&speaker);
  speaker.Delete(false);
  ASSERT_FALSE(watched);
  EXPECT_FALSE(IsPlaying(Resource("Music")));
}

// A speaker that goes while heard, deleted or stopped with its world, fades
// its sounds out before they stop (a stop alone leaves the source at its
// volume, and is heard as a click); static or streamed. The silent source is
// stopped by a later commit of the device. Played again, the sound is heard
// at its volume.
TEST_F(SoundTest, ASpeakerThatGoesWhileHeardFadesItsSoundsOut) {
  for (const bool deleted : {true, false}) {
    for (const std::uint16_t streamed : {std::uint16_t{0}, SoundResource::kStreamed}) {
      const std::string name = std::string(deleted ? "Gone" : "Stopped") + (streamed != 0 ? "Stream" : "Static");
      SCOPED_TRACE(name);
      Sound& speaker = Add<Sound>(kClassSound);
      AddSound(name, 2.0, streamed);
      Send(speaker, Sound::kAddSound, name);
      speaker.PlayEntryEx(0, 1);
      std::vector<ALuint> heard;
      ASSERT_TRUE(WaitFor([&] { return !(heard = HeardSources()).empty(); }));
      ASSERT_EQ(heard.size(), 1u);
      ASSERT_GT(SourceGain(heard[0]), 0.5f);
      if (deleted) {
        speaker.Delete(false);
      } else {
        speaker.ExecuteCommand(kEventOnStopWorld, nullptr);
      }
      EXPECT_TRUE(HeardSources().empty());
      EXPECT_EQ(SourceGain(heard[0]), 0.0f);
      EXPECT_TRUE(WaitFor([&] {
        Services().UpdateSoundListener(nullptr);
        return PlayingSources().empty();
      }));
      if (deleted) continue;
      speaker.PlayEntryEx(0, 1);
      ASSERT_TRUE(WaitFor([&] { return !(heard = HeardSources()).empty(); }));
      EXPECT_GT(SourceGain(heard[0]), 0.5f);
      speaker.Delete(false);
    }
  }
}

// Speakers deleted together while heard (a level unloading, shots killed in
// one frame) wait for none of their fades: every source is silenced at once
// and plays its silence on until a later commit of the device stops it. A
// deletion that waited for its fade would have stopped its source.
TEST_F(SoundTest, SpeakersDeletedWhileHeardLeaveTheirFadesToTheDevice) {
  std::vector<Sound*> speakers;
  for (const char* name : {"LoopA", "LoopB", "LoopC", "LoopD", "LoopE"}) {
    Sound& speaker = Add<Sound>(kClassSound);
    AddSound(name);
    Send(speaker, Sound::kAddSound, name);
    speaker.PlayEntryEx(0, 1);
    speakers.push_back(&speaker);
  }
  std::vector<ALuint> heard;
  ASSERT_TRUE(WaitFor([&] { return (heard = HeardSources()).size() == speakers.size(); }));
  for (Sound* speaker : speakers) speaker->Delete(false);
  EXPECT_TRUE(HeardSources().empty());
  EXPECT_EQ(PlayingSources(), heard);
  EXPECT_TRUE(WaitFor([&] {
    Services().UpdateSoundListener(nullptr);
    return PlayingSources().empty();
  }));
}

TEST_F(SoundTest, SaveLoadSaveGivesTheSameBytesAndTheLoadRecomputesPrefixes) {
  Sound& speaker = Add<Sound>(kClassSound);
  Send(speaker, Sound::kSetSoundHasNamePrefix, 1);
  for (const char* name : {"Wood_Step", "Wood_Step_01"}) {
    AddSound(name);
    Send(speaker, Sound::kAddSound, name);
  }
  speaker.SetEntryVolume(1, 0.25f);
  speaker.SetSpeakerMaxRange(30);
  const std::vector<std::uint8_t> bytes = SaveRecord(speaker);
  std::unique_ptr<Sound> loaded = LoadRecord<Sound>(kClassSound, bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SaveRecord(*loaded), bytes);
  EXPECT_EQ(loaded->GetEntry(1)->volume, 0.25f);
  EXPECT_EQ(loaded->GetEntry(0)->PrefixLength(), 5u);
  loaded->PlaySoundEntry("Step");
  EXPECT_TRUE(loaded->IsEntryPlaying(0));
  loaded.reset();
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 2);
  EXPECT_EQ(LoadRecord<Sound>(kClassSound, cut), nullptr);
}

}  // namespace
}  // namespace tge::test
