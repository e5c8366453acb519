// SoundMixer channels: plays, fades and cross-fades driven by the World's
// update with fed frame times, reference counts, end events, and the
// mixer letting go of its sounds whenever it drops their records.
#include <gtest/gtest.h>

#include <cmath>

#include "core/object/ObjectRef.h"
#include "core/math/Random.h"
#include "objects/ui/sound/SoundMixer.h"
#include "tests/objects/ui/UiObjectFixture.h"
#include "tests/objects/ui/sound/SoundSources.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

class SoundMixerTest : public UiObjectTest {
 protected:
  // Creates the mixer under the engine and precalculates it at once; tests that attach end scripts
  // create the mixer themselves and call Precalculate only after pushing their scripts.
  SoundMixer& AddMixer() {
    SoundMixer& mixer = Add<SoundMixer>(kClassSoundMixer, "Mixer");
    mixer.Precalculate();
    return mixer;
  }
  // Arguments are packed in order: the name through PushText128, the channel, then the fade time
  // in seconds. Channels are numbered from 1, while records are indexed from 0, so channel 1 is
  // Record(mixer, 0). Looping play is the default.
  void Play(SoundMixer& mixer, const std::string& name, std::uint32_t channel, float fade, bool loop = true) {
    ArgumentBlock block;
    block.PushText128(name).Push(channel).Push(fade);
    mixer.ExecuteCommand(loop ? SoundMixer::kSoundMixerPlayLooping : SoundMixer::kSoundMixerPlay, block.Data());
  }
  // Same layout as Play, on channel 1 with no fade, followed by the count of numbered variants to
  // choose among.
  void PlayRandom(SoundMixer& mixer, const std::string& name, std::uint32_t count) {
    ArgumentBlock block;
    block.PushText128(name).Push(std::uint32_t{1}).Push(0.0f).Push(count);
    mixer.ExecuteCommand(SoundMixer::kSoundMixerPlayRandom, block.Data());
  }
  // Serves the per-channel commands such as stop, pause and resume: the command id, then the
  // 1-based channel and a fade time.
  void Channel(SoundMixer& mixer, std::uint32_t id, std::uint32_t channel, float time) {
    Send(mixer, id, channel, time);
  }
  // Two sends: the first selects a record by its 0-based index, and the second sets that record's
  // setting. For example, Select(mixer, 1, ...) changes channel 2.
  void Select(SoundMixer& mixer, std::uint32_t selected, std::uint32_t id, std::int32_t value) {
    Send(mixer, SoundMixer::kSetSoundMixerChannelList, selected);
    Send(mixer, id, value);
  }
  // Dereferences the lookup unchecked, so the name must already be registered through AddSound.
  SoundResource& Resource(const std::string& name) {
    return *static_cast<SoundResource*>(Services().GetResources().LookupResource(name, kSoundResource));
  }
  // Frames of a sixtieth of a second.
  void Seconds(double seconds) {
    // lround turns the time into a whole frame count: 1.5 s runs 90 frames and 0.1 s runs 6, while
    // anything under half a frame runs none.
    for (long frame = std::lround(seconds * 60); frame > 0; --frame) Frame();
  }
  // at() throws for an index past the channel count instead of reading past the end.
  static const MixerChannel& Record(const SoundMixer& mixer, std::size_t index) {
    return mixer.GetChannels().at(index);
  }
};

TEST_F(SoundMixerTest, APlayFadesInAndANewSoundCrossFadesTheOldOneOut) {
  SoundMixer& mixer = AddMixer();
  AddSound("A");
  AddSound("B");
  // The lowercase name still reaches the sound registered as A, as the fade-out record checked
  // below shows.
  Play(mixer, "a", 1, 2);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFadingIn);
  EXPECT_EQ(Record(mixer, 0).playing.fade, 0.0f);
  Seconds(1);
  // One second into the two-second fade-in, the fade lies strictly between its start and full
  // level.
  EXPECT_GT(Record(mixer, 0).playing.fade, 0.3f);
  EXPECT_LT(Record(mixer, 0).playing.fade, 1.0f);
  Seconds(1.5);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kPlaying);
  EXPECT_EQ(Record(mixer, 0).playing.fade, 1.0f);

  // A new sound on a busy channel moves the old record into the fade-out list, stopping when done,
  // and the new sound takes the channel record, fading in over its own one second.
  Play(mixer, "B", 1, 1);
  ASSERT_EQ(mixer.GetFadeOutRecords().size(), 1u);
  EXPECT_EQ(mixer.GetFadeOutRecords()[0].playing.sound.Registered(), &Resource("A"));
  EXPECT_EQ(mixer.GetFadeOutRecords()[0].playing.state, MixerState::kFadingOutToStop);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFadingIn);
  EXPECT_EQ(Record(mixer, 0).playing.name, "B");
  // Half a second into the one-second cross-fade, A is still heard. After one more second its
  // fade-out record is gone and its voice has stopped.
  Seconds(0.5);
  EXPECT_TRUE(IsPlaying(Resource("A")));
  Seconds(1);
  EXPECT_TRUE(mixer.GetFadeOutRecords().empty());
  EXPECT_FALSE(IsPlaying(Resource("A")));
  EXPECT_TRUE(IsPlaying(Resource("B")));
}

TEST_F(SoundMixerTest, ReferenceCountedChannelsStopAtTheLastUser) {
  SoundMixer& mixer = AddMixer();
  AddSound("Music");
  // Turns on reference counting for record index 1, which is channel 2, the channel both plays
  // below use.
  Select(mixer, 1, SoundMixer::kSetSoundMixerChannelUseRefcount, 1);
  Play(mixer, "Music", 2, 0);
  // A second play of the same name on a counted channel adds a user instead of starting a
  // cross-fade.
  Play(mixer, "Music", 2, 0);
  EXPECT_EQ(Record(mixer, 1).playing.refCount, 2);
  EXPECT_TRUE(mixer.GetFadeOutRecords().empty());
  // The first stop only lowers the count. The second stop reaches zero, stops the sound and frees
  // the record.
  Channel(mixer, SoundMixer::kSoundMixerStop, 2, 0);
  EXPECT_TRUE(IsPlaying(Resource("Music")));
  Channel(mixer, SoundMixer::kSoundMixerStop, 2, 0);
  EXPECT_FALSE(IsPlaying(Resource("Music")));
  EXPECT_EQ(Record(mixer, 1).playing.state, MixerState::kFree);
}

// N = 3 plays name, name_02 or name_03; N = 0 plays the name itself.
TEST_F(SoundMixerTest, PlayRandomChoosesAmongTheNameAndItsNumberedVariants) {
  SoundMixer& mixer = AddMixer();
  for (const char* name : {"Bird", "Bird_01", "Bird_02", "Bird_03"}) AddSound(name);
  const struct {
    std::uint32_t seed;
    std::uint32_t count;
    const char* played;
  } cases[] = {{2, 3, "Bird"}, {6, 3, "Bird_02"}, {0, 3, "Bird_03"}, {0, 0, "Bird"}};
  for (const auto& c : cases) {
    // Each seed is paired with the name the mixer is expected to choose under it; reseeding makes
    // every case repeatable.
    SeedRand(c.seed);
    PlayRandom(mixer, "Bird", c.count);
    EXPECT_EQ(Record(mixer, 0).playing.name, c.played) << c.seed;
    EXPECT_EQ(Record(mixer, 0).playing.sound.Registered(), &Resource(c.played));
    // Stopping with no fade frees record 0, so the next case starts on a free channel.
    Channel(mixer, SoundMixer::kSoundMixerStop, 1, 0);
  }
}

TEST_F(SoundMixerTest, ChannelSettingsChangeOnlyAtOnceAndOnlyOnRealChannels) {
  SoundMixer& mixer = AddMixer();
  AddSound("Hum");
  Play(mixer, "Hum", 1, 0);
  // Captured while the channel volume is still 1, as the reference for the checks below.
  const std::int32_t full = VolumeOf(Resource("Hum"));
  const auto setVolume = [&](std::uint32_t channel, float value, float time) {
    ArgumentBlock block;
    block.Push(channel).Push(value).Push(time);
    mixer.ExecuteCommand(SoundMixer::kSetSoundMixerVolume, block.Data());
  };
  // With a time of 0.5, the record still reads full volume right after the call.
  setVolume(1, 0.5f, 0.5f);
  EXPECT_EQ(Record(mixer, 0).volume, 1.0f);
  // Channels 0 and 9 lie outside the eight channels and leave the voice's volume untouched.
  setVolume(0, 0.5f, 0);
  setVolume(9, 0.5f, 0);
  EXPECT_EQ(VolumeOf(Resource("Hum")), full);
  // A time of 0 applies at once, to the record and to the voice alike.
  setVolume(1, 0.5f, 0);
  EXPECT_EQ(Record(mixer, 0).volume, 0.5f);
  EXPECT_LT(VolumeOf(Resource("Hum")), full);
}

TEST_F(SoundMixerTest, AnEndedSoundRaisesItsChannelsEndEventAtTheNextPass) {
  Object& counter = AddPlaced("Counter");
  SoundMixer& mixer = Add<SoundMixer>(kClassSoundMixer, "Mixer");
  mixer.SetUseScript(true);
  // The script moves Counter along x by 1, so Counter's x counts the raised end events. Scripts
  // must be pushed before Precalculate.
  mixer.GetScripts()->push_back({"OnSoundMixerChannelEnd3", "/Counter.AddPosition(1, 0, 0);",
                                 FindCommandId(&mixer, "OnSoundMixerChannelEnd3"), 0});
  mixer.Precalculate();
  AddSound("Knock", 0.05);
  Play(mixer, "Knock", 3, 0, false);
  // Waits until the 0.05 s voice has ended. The record still reads playing until the mixer's next
  // pass sees the end.
  ASSERT_TRUE(WaitFor([&] { return !IsPlaying(Resource("Knock")); }));
  EXPECT_EQ(Record(mixer, 2).playing.state, MixerState::kPlaying);
  // Six frames give the World update passes that notice the end, free the record and run the end
  // script.
  Seconds(0.1);
  EXPECT_EQ(Record(mixer, 2).playing.state, MixerState::kFree);
  EXPECT_EQ(counter.GetPosition().x, 1.0f);
  Play(mixer, "Knock", 3, 0, false);
  // A stop raises the end event at once, with no frames in between, taking x to 2.
  Channel(mixer, SoundMixer::kSoundMixerStop, 3, 0);
  EXPECT_EQ(counter.GetPosition().x, 2.0f);
}

// Channels 1 and 2 end in the same pass; channel 1's end script changes
// the channels. Channel 2's event is raised only while its record is still
// there: a record dropped, or dropped and made again, raises nothing.
TEST_F(SoundMixerTest, AnEndScriptChangingTheChannelsRaisesEachRemainingEndOnce) {
  struct Case {
    const char* edit;
    float expected;
  };
  // Channel 1's script adds 1 and channel 2's adds 10. Every edit that changes the count drops
  // channel 2's record first, so only the 1 remains.
  const Case cases[] = {
      {"", 11},
      {"this.SetSoundMixerChannelCount(1);", 1},
      {"this.SetSoundMixerChannelCount(0);", 1},
      {"this.SetSoundMixerChannelCount(1); this.SetSoundMixerChannelCount(8);", 1},
  };
  AddSound("Knock", 0.05);
  for (const Case& test : cases) {
    // A fresh counter and mixer in each case, both deleted at its end, so the scripts' /Counter
    // path reaches this case's object.
    Object& counter = AddPlaced("Counter");
    SoundMixer& mixer = Add<SoundMixer>(kClassSoundMixer, "Mixer");
    mixer.SetUseScript(true);
    const std::string scripts[] = {std::string("/Counter.AddPosition(1, 0, 0); ") + test.edit,
                                   "/Counter.AddPosition(10, 0, 0);"};
    for (int i = 0; i < 2; ++i) {
      const std::string event = "OnSoundMixerChannelEnd" + std::to_string(i + 1);
      mixer.GetScripts()->push_back({event, scripts[i], FindCommandId(&mixer, event), 0});
    }
    mixer.Precalculate();
    Play(mixer, "Knock", 1, 0, false);
    Play(mixer, "Knock", 2, 0, false);
    // Each channel holds an instance of its own: both must have ended
    // before the frames whose pass raises the ends.
    const auto ended = [&mixer](std::size_t index) {
      // Get() returns null once the record has let go of its sound; that counts as ended.
      auto* sound = Record(mixer, index).playing.sound.Get();
      return sound == nullptr || GetEngineServices()->IsSoundPlaying(sound) == 0;
    };
    ASSERT_TRUE(WaitFor([&] { return ended(0) && ended(1); }));
    Seconds(0.1);
    EXPECT_EQ(counter.GetPosition().x, test.expected) << test.edit;
    mixer.Delete(false);
    counter.Delete(false);
  }
}

// The mixer lets go of, and so stops, every sound whose record it drops.
TEST_F(SoundMixerTest, DroppedRecordsStopTheirSounds) {
  AddSound("A");
  AddSound("B");
  AddSound("C");
  SoundMixer& mixer = AddMixer();
  Play(mixer, "A", 1, 0);
  // The five-second fade moves A into the fade-out list while B fades in on channel 1.
  Play(mixer, "B", 1, 5);
  Play(mixer, "C", 2, 0);
  ASSERT_EQ(mixer.GetFadeOutRecords().size(), 1u);
  std::uint32_t count = 1;
  // Shrinking to one channel drops channel 2's record (C) and the fade-out list (A), stopping
  // both. B keeps its channel.
  mixer.ExecuteCommand(SoundMixer::kSetSoundMixerChannelCount, &count);
  EXPECT_EQ(mixer.GetChannels().size(), 1u);
  EXPECT_TRUE(mixer.GetFadeOutRecords().empty());
  EXPECT_FALSE(IsPlaying(Resource("A")));
  EXPECT_TRUE(IsPlaying(Resource("B")));
  EXPECT_FALSE(IsPlaying(Resource("C")));
  // After a request for 1025 channels, the count reads back as 1.
  count = 1025;
  mixer.ExecuteCommand(SoundMixer::kSetSoundMixerChannelCount, &count);
  mixer.ExecuteCommand(SoundMixer::kGetSoundMixerChannelCount, &count);
  EXPECT_EQ(count, 1u);

  // Disabling the only channel makes a resume on it stop B and free the record.
  Select(mixer, 0, SoundMixer::kSetSoundMixerChannelEnable, 0);
  Channel(mixer, SoundMixer::kSoundMixerResume, 1, 0);
  EXPECT_FALSE(IsPlaying(Resource("B")));
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFree);

  // The mixer deleted while C is heard fades it out before it stops.
  Select(mixer, 0, SoundMixer::kSetSoundMixerChannelEnable, 1);
  Play(mixer, "C", 1, 0);
  std::vector<ALuint> playing;
  // Polls until exactly one OpenAL source plays, and keeps its id for the gain checks.
  ASSERT_TRUE(WaitFor([&] { return (playing = PlayingSources()).size() == 1; }));
  ASSERT_GT(SourceGain(playing[0]), 0.0f);
  ObjectRef<Object> watched(&mixer);
  mixer.Delete(false);
  ASSERT_FALSE(watched);
  EXPECT_FALSE(IsPlaying(Resource("C")));
  // After the deletion the source's gain reads 0. SourceGain also returns 0 for a source that no
  // longer exists.
  EXPECT_EQ(SourceGain(playing[0]), 0.0f);
}

TEST_F(SoundMixerTest, NegativeFadeTimesActAtOnce) {
  SoundMixer& mixer = AddMixer();
  AddSound("Hum");
  Play(mixer, "Hum", 1, 0);
  // A negative time applies pause, resume and stop at once, without passing through any fading
  // state.
  Channel(mixer, SoundMixer::kSoundMixerPause, 1, -1);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kPaused);
  Channel(mixer, SoundMixer::kSoundMixerResume, 1, -1);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kPlaying);
  Channel(mixer, SoundMixer::kSoundMixerStop, 1, -1);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFree);
  EXPECT_FALSE(IsPlaying(Resource("Hum")));
}

TEST_F(SoundMixerTest, PauseAndResumeFade) {
  SoundMixer& mixer = AddMixer();
  AddSound("Hum");
  Play(mixer, "Hum", 1, 0);
  Channel(mixer, SoundMixer::kSoundMixerPause, 1, 0.5f);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFadingOutToPause);
  // 0.7 s runs past the 0.5 s pause fade. A paused voice reports not playing.
  Seconds(0.7);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kPaused);
  EXPECT_FALSE(IsPlaying(Resource("Hum")));
  // Resume restarts the voice at once and then fades it in from the paused state.
  Channel(mixer, SoundMixer::kSoundMixerResume, 1, 0.5f);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kFadingIn);
  EXPECT_TRUE(IsPlaying(Resource("Hum")));
  Seconds(0.7);
  EXPECT_EQ(Record(mixer, 0).playing.state, MixerState::kPlaying);
}

// A copy and a loaded mixer are silent; a save mid-cross-fade writes the
// real channels only and leaves the live mixer fading.
TEST_F(SoundMixerTest, CopiesAndSavesKeepSettingsOnlyAndLeaveTheLiveMixerAlone) {
  SoundMixer& mixer = AddMixer();
  AddSound("Music", 2.0, SoundResource::kStreamed);
  AddSound("Rain");
  Select(mixer, 3, SoundMixer::kSetSoundMixerChannelUseRefcount, 1);
  Play(mixer, "Rain", 1, 0);
  // The streamed Music cross-fades Rain out over two seconds, which leaves one fade-out record.
  Play(mixer, "Music", 1, 2);
  ASSERT_EQ(mixer.GetFadeOutRecords().size(), 1u);
  {
    // The copy keeps settings such as the counted channel at index 3, but has all eight records
    // free and no fade-out records.
    std::unique_ptr<Object> copy = CreateObject(kClassSoundMixer, &mixer, "Copy");
    const auto& copied = static_cast<SoundMixer&>(*copy);
    EXPECT_EQ(copied.GetChannels().size(), 8u);
    EXPECT_TRUE(copied.GetFadeOutRecords().empty());
    EXPECT_EQ(Record(copied, 0).playing.state, MixerState::kFree);
    EXPECT_EQ(Record(copied, 3).useRefcount, 1);
  }
  // Destroying the copy at the end of the scope leaves the original's streamed Music playing.
  EXPECT_TRUE(IsPlaying(Resource("Music")));
  const std::vector<std::uint8_t> bytes = SaveRecord(mixer);
  // Saving leaves the live cross-fade and the channel count as they were.
  EXPECT_EQ(mixer.GetFadeOutRecords().size(), 1u);
  EXPECT_EQ(mixer.GetChannelCount(), 8u);
  std::unique_ptr<SoundMixer> loaded = LoadRecord<SoundMixer>(kClassSoundMixer, bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetChannelCount(), 8u);
  EXPECT_EQ(Record(*loaded, 3).useRefcount, 1);
  // Saving the loaded mixer again must give identical bytes.
  EXPECT_EQ(SaveRecord(*loaded), bytes);
  std::vector<std::string> names;
  loaded->ExecuteCommand(SoundMixer::kGetSoundMixerChannelList, &names);
  EXPECT_EQ(names.back(), "Channel 8");

  // A record cut short by four bytes fails to load and yields null.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 4);
  EXPECT_EQ(LoadRecord<SoundMixer>(kClassSoundMixer, cut), nullptr);
  // A record written and read with the 23 argument still loads with eight channels.
  std::unique_ptr<SoundMixer> old = LoadRecord<SoundMixer>(kClassSoundMixer, SaveRecord(mixer, 23), 23);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetChannelCount(), 8u);
}

TEST_F(SoundMixerTest, PlaysNothingOnABadOrDisabledChannelOrForAnUnknownName) {
  SoundMixer& mixer = AddMixer();
  AddSound("Hum");
  // Channels 0 and 9 are outside 1 to 8, and the name below matches no registered sound.
  Play(mixer, "Hum", 0, 0);
  Play(mixer, "Hum", 9, 0);
  Play(mixer, "Nothing", 1, 0);
  // Disables record index 1, so the play on channel 2 starts nothing.
  Select(mixer, 1, SoundMixer::kSetSoundMixerChannelEnable, 0);
  Play(mixer, "Hum", 2, 0);
  EXPECT_FALSE(IsPlaying(Resource("Hum")));
  // Every record stays free after all the rejected plays.
  for (const MixerChannel& record : mixer.GetChannels()) EXPECT_EQ(record.playing.state, MixerState::kFree);
}

}  // namespace
}  // namespace tge::test
