/*
 * Tests the object recording at two levels. Its byte form round-trips, and a bad key count or a
 * truncated buffer is refused. Sample holds at the ends and copes with keys that share a time. The
 * Start, Stop, Save and Play commands record a probe's movement, write it under the data path,
 * report failures on stderr and play it back on another probe. The last three tests check that a
 * recording's span follows the World's time, and that script runaways which save recordings or get
 * refused plays end at the script work bound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectRecording.h"
#include "core/files/FileWork.h"
#include "core/files/SerializeStream.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/WorldTestUtil.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a key with only the time and the x coordinate set.
ObjectRecordingKey Key(float time, float x) {
  ObjectRecordingKey key;
  key.time = time;
  key.position = {x, 0, 0};
  return key;
}

// The stream writes into a fixed 1024-byte buffer, which is then cut down to the number of bytes
// the stream reports as written.
Bytes Save(ObjectRecording& recording) {
  Bytes bytes(1024);
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
  EXPECT_TRUE(recording.Serialize(stream));
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

// Takes the bytes by value, so each call reads from its own copy. Returns whether Serialize
// accepted them.
bool Load(ObjectRecording& recording, Bytes bytes) {
  SerializeStream stream;
  stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  return recording.Serialize(stream);
}

TEST(ObjectRecording, AFileRoundTripsAndACountBeyondItsSizeIsRefused) {
  ObjectRecording recording;
  recording.startTime = 2;
  recording.endTime = 5;
  recording.keys = {Key(0, 1), Key(0.1f, 2)};
  Bytes bytes = Save(recording);
  // A 16-byte header plus 44 bytes per key: 16 + 2 × 44 = 104.
  EXPECT_EQ(bytes.size(), 16u + 2 * 44u);
  ObjectRecording loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  EXPECT_EQ(loaded.endTime, 5);
  ASSERT_EQ(loaded.keys.size(), 2u);
  EXPECT_EQ(loaded.keys[1].position.x, 2);

  for (std::int32_t count : {3, -1, 0x7FFFFFFF}) {
    Bytes bad = bytes;
    // The key count is the int32 at offset 12, the header's last four bytes. The values tried are
    // 3 (more keys than the 88 bytes hold), -1, and the largest int32, whose size in bytes cannot
    // fit the buffer.
    std::memcpy(bad.data() + 12, &count, 4);
    EXPECT_FALSE(Load(loaded, bad)) << count;
  }
  // A buffer one byte short of the last key is refused as well.
  EXPECT_FALSE(Load(loaded, Bytes(bytes.begin(), bytes.end() - 1)));
}

TEST(ObjectRecording, SamplingHoldsAtTheEndsAndNeverDividesByZero) {
  struct Case {
    std::vector<ObjectRecordingKey> keys;
    float playTime;
    bool sampled;
    float x;
  };
  // The cases, in order: no keys fails and leaves x at 0; before the first key holds it (3); at a
  // repeated time of 0.5 with a key after it takes the later key (4); 0.25 between keys at 0 and
  // 0.5 interpolates 1 to 2, giving 1.5; past the end holds the last key (3); two keys both at
  // time 0 give 7.
  const Case cases[] = {
      {{}, 0.5f, false, 0},
      {{Key(0.5f, 3), Key(1, 5)}, 0.0f, true, 3},
      {{Key(0, 1), Key(0.5f, 2), Key(0.5f, 4), Key(1, 6)}, 0.5f, true, 4},
      {{Key(0, 1), Key(0.5f, 2), Key(0.5f, 4)}, 0.25f, true, 1.5f},
      {{Key(0, 1), Key(0.5f, 3)}, 9.0f, true, 3},
      {{Key(0, 1), Key(0, 7)}, 0.0f, true, 7},
  };
  for (const Case& c : cases) {
    ObjectRecording recording;
    recording.keys = c.keys;
    recording.playTime = c.playTime;
    Vector3 position;
    Quaternion rotation;
    EXPECT_EQ(recording.Sample(position, rotation), c.sampled);
    EXPECT_FLOAT_EQ(position.x, c.x) << c.keys.size() << " keys at " << c.playTime;
    // The rotation is checked on every case, including those where two keys share a time.
    EXPECT_FALSE(std::isnan(rotation.w));
  }
}

using ObjectRecordingCommandsTest = WorldTest;

TEST_F(ObjectRecordingCommandsTest, AMovementIsRecordedSavedAndPlayedBack) {
  tge::testing::TempFolder folder;
  // The data path ends in a slash, so the file is written as that path followed by the recording's
  // name and the .oan extension.
  services.SetDataPath(folder.Path().string() + "/");
  Probe& probe = AddProbe();
  probe.SetInheritOrientation(false);
  std::string name = "walk";
  probe.ExecuteCommand(kCommandStartObjectRecording, &name);
  probe.ExecuteCommand(kCommandStartObjectRecording, &name);
  int keyCalls = 0;
  // Counts only the links not marked dead: starting a second time leaves just one live key-taking
  // call.
  for (int i = 0; i < probe.GetScheduleLinkCount(); ++i) keyCalls += probe.GetScheduleLink(i)->dead ? 0 : 1;
  EXPECT_EQ(keyCalls, 1) << "a new recording replaces the old one and its calls";
  // Ten ticks of 0.1 s move x from 1 to 10, so the recording spans 1.0 s and holds at least ten
  // keys.
  for (int i = 1; i <= 10; ++i) {
    probe.SetPosition({static_cast<float>(i), 0, 0}, true);
    Tick(0.1);
  }
  probe.ExecuteCommand(kCommandStopObjectRecording, nullptr);
  ObjectRecording* recording = probe.GetRecording();
  ASSERT_NE(recording, nullptr);
  EXPECT_NEAR(recording->endTime - recording->startTime, 1.0f, 1e-4f);
  EXPECT_GE(recording->keys.size(), 10u);
  std::string ignored;
  // Save returns 1 on success. The file takes the recording's name, walk, not this empty string,
  // as the error message below shows.
  EXPECT_EQ(probe.ExecuteCommand(kCommandSaveObjectRecording, &ignored), 1);
  services.SetDataPath(folder.Path().string() + "/missing/");
  ::testing::internal::CaptureStderr();
  // Save returns 0 when the data path's folder is missing, and prints one line naming the object,
  // the command, the recording and the missing folder.
  EXPECT_EQ(probe.ExecuteCommand(kCommandSaveObjectRecording, &ignored), 0);
  const std::string absent = folder.Path().string() + "/missing";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Object /probe: SaveObjectRecording(walk): Error Writing File: " + absent +
                                                          "/walk.oan: the folder " + absent + " does not exist\n");
  // Restores the data path so the play below finds walk.oan.
  services.SetDataPath(folder.Path().string() + "/");

  Probe& player = AddProbe("player");
  player.SetInheritOrientation(false);
  std::string missing = "nothing";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(player.ExecuteCommand(kCommandPlayObjectRecording, &missing), 0);
  EXPECT_EQ(player.ExecuteCommand(kCommandPlayObjectRecording, &name), 1);
  // A second play while one is running is refused with the second of the two lines checked below.
  EXPECT_EQ(player.ExecuteCommand(kCommandPlayObjectRecording, &name), 0) << "already playing";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Object /player: PlayObjectRecording(nothing): Error Opening File: " + folder.Path().string() +
                "/nothing.oan: no such file\n"
            "Object /player: PlayObjectRecording: a recording is playing already (StopObjectRecording ends it)\n");
  for (int i = 0; i < 5; ++i) Tick(0.1);
  // After 0.5 s of the 1 s recording, which ran x from 1 to 10, the player sits somewhere in the
  // middle.
  EXPECT_GT(player.GetPosition().x, 3.0f);
  EXPECT_LT(player.GetPosition().x, 7.0f);
  for (int i = 0; i < 10; ++i) Tick(0.1);
  // By 1.5 s the playback has passed its end, so it returns to idle and drops its schedule links.
  EXPECT_EQ(player.GetRecording()->state, RecordingState::kIdle);
  EXPECT_EQ(player.GetScheduleLinkCount(), 0);
}

// A recording's times are its World's, the time its playback runs on: a
// stop of the World counts as one frame and slow motion at its pace, so
// the playback has no standstill where the World stood and keeps the pace
// the play had.
TEST_F(ObjectRecordingCommandsTest, ARecordingTakesItsWorldsTimeThroughAStopAndSlowMotion) {
  Probe& probe = AddProbe();
  std::string name = "walk";
  probe.ExecuteCommand(kCommandStartObjectRecording, &name);
  for (int i = 0; i < 5; ++i) Tick(0.1);
  world->ExecuteCommand(World::kStopWorld, nullptr);
  Tick(2);
  world->ExecuteCommand(World::kStartWorld, nullptr);
  world->SetTimeMul(0.5f);
  for (int i = 0; i < 5; ++i) Tick(0.1);
  probe.ExecuteCommand(kCommandStopObjectRecording, nullptr);
  const ObjectRecording& recording = *probe.GetRecording();
  // The ticks add up to 3 s, yet the recording spans only 0.75 s, so almost none of the 2 s spent
  // stopped is counted.
  EXPECT_NEAR(recording.endTime - recording.startTime, 0.5f + 0.05f + 0.2f, 1e-4f);
  ASSERT_FALSE(recording.keys.empty());
  // Key times are measured from the start of the recording, so the last one falls within the span.
  EXPECT_LE(recording.keys.back().time, recording.endTime - recording.startTime + 1e-4f);
}

// A script that saves a recording of 1,000 keys (44 KB) at every step and
// runs itself twice is charged each write (the file opened, its bytes, the
// safe write's sync and rename): under a bound of 300,000 it saves no more
// than that many units allow and says its stop, where a charge for the
// statements alone would let it save some 60,000 times.
TEST_F(ObjectRecordingCommandsTest, ARunawaySavingARecordingEndsByTheCount) {
  tge::testing::TempFolder folder;
  services.SetDataPath(folder.Path().string() + "/");
  Probe& probe = AddProbe();
  std::string name = "walk";
  probe.ExecuteCommand(kCommandStartObjectRecording, &name);
  probe.ExecuteCommand(kCommandStopObjectRecording, nullptr);
  // A thousand keys make each save 16 + 1000 × 44 = 44,016 bytes.
  probe.GetRecording()->keys.assign(1000, Key(0, 1));
  probe.SetUseScript(true);
  // Each run saves, probes once, then runs itself twice, so the number of runs doubles at each
  // level and only the work bound stops it.
  probe.GetScripts()->push_back(
      {"Go", "this.SaveObjectRecording(walk); this.ProbeFloat(1); this.RunScript(Go); this.RunScript(Go);",
       FindCommandId(&probe, "Go"), 0});
  constexpr long long kBound = 300'000;
  constexpr std::size_t kFileBytes = 16 + 1000 * 44;
  // The units one save costs: two file opens, the safe write's own step, the synced bytes and the
  // bytes written.
  constexpr long long kPerSave = 2 * kWorkPerFileOpened + kWorkPerSafeWrite + kFileBytes / kSyncedBytesPerWorkUnit +
                                 kFileBytes / kFileBytesPerWorkUnit;
  // SetScriptWorkBound returns the previous bound, which is put back after the run so later tests
  // see it unchanged.
  const long long bound = SetScriptWorkBound(kBound);
  ::testing::internal::CaptureStderr();
  probe.RunScript("Go", nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(bound);
  EXPECT_NE(said.find("reached its bound of "), std::string::npos) << said;
  EXPECT_GE(probe.CountCalls(kProbeFloat), 1);
  // ProbeFloat runs once after each save, so its count cannot exceed the number of saves the bound
  // pays for, plus one.
  EXPECT_LE(probe.CountCalls(kProbeFloat), kBound / kPerSave + 1);
}

// A refused command builds its words at every send, though its statement
// says them once: each refusal pays for the line (64 units at least), so a
// runaway of one ends by the count as a runaway of lines said does.
TEST_F(ObjectRecordingCommandsTest, ARefusedPlayPaysForItsWordsAtEverySend) {
  // This probe is not under any World, so every play it sends is refused with the "under no World"
  // message.
  Probe probe;
  probe.SetName("loose");
  probe.SetUseScript(true);
  probe.GetScripts()->push_back(
      {"Go", "this.PlayObjectRecording(walk); this.ProbeFloat(1); this.RunScript(Go); this.RunScript(Go);",
       FindCommandId(&probe, "Go"), 0});
  constexpr long long kBound = 300'000;
  constexpr long long kPerLine = 64;
  const long long bound = SetScriptWorkBound(kBound);
  ::testing::internal::CaptureStderr();
  probe.RunScript("Go", nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(bound);
  EXPECT_NE(said.find("under no World"), std::string::npos) << said;
  EXPECT_GE(probe.CountCalls(kProbeFloat), 1);
  // At 64 units or more per refusal, 300,000 units allow at most 300,000 / 64 + 1 = 4,688
  // ProbeFloat calls.
  EXPECT_LE(probe.CountCalls(kProbeFloat), kBound / kPerLine + 1);
}

}  // namespace
}  // namespace tge::test
