/*
 * Checks World settings sent through ExecuteCommand: properties that store and read back with no
 * physics world, a blur set that stops a running blur animation, and save and load across stream
 * versions. Save writes a World into a memory buffer and trims it to the bytes written. Load reads
 * such a record back and fails unless every byte is consumed. SetSavedSettings moves each saved
 * setting off its default, so a loaded value shows whether that version carried the field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/world/File.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "tests/core/WorldTestUtil.h"

namespace tge::test {
namespace {

class WorldPhysicsSettingsTest : public WorldTest {};

TEST_F(WorldPhysicsSettingsTest, PropertiesStoreAndReadBackWithoutAPhysicsWorld) {
  float cfm = 1.0f;
  world->ExecuteCommand(World::kSetWorldPhysicsCFM, &cfm);
  float read = 0;
  world->ExecuteCommand(World::kGetWorldPhysicsCFM, &read);
  EXPECT_FLOAT_EQ(read, 1.0f);

  std::uint32_t quick = 6;  // only bit 0 counts
  world->ExecuteCommand(World::kSetWorldPhysicsEnableQuickStep, &quick);
  // Starting at 9 shows the getter wrote the 0, since 6 has bit 0 clear.
  std::uint32_t flag = 9;
  world->ExecuteCommand(World::kGetWorldPhysicsEnableQuickStep, &flag);
  EXPECT_EQ(flag, 0u);

  std::int32_t on = 1;
  world->ExecuteCommand(World::kSetWorldEnablePhysics, &on);
  std::int32_t enabled = 0;
  world->ExecuteCommand(World::kGetWorldEnablePhysics, &enabled);
  EXPECT_EQ(enabled, 1);
  // Comparing the whole flags word shows enabling physics set only that bit, with quick steps
  // cleared just before.
  EXPECT_EQ(world->GetPhysicsSettings().flags, kWorldEnablePhysics);
  // Enabling physics only sets the flag; no physics world is made until something else builds one.
  EXPECT_EQ(world->GetPhysicsWorld(), nullptr);

  Vector3 gravity{0, -1, 0};
  world->ExecuteCommand(World::kSetWorldPhysicsGravity, &gravity);
  Vector3 out;
  EXPECT_FLOAT_EQ(world->GetPhysicsGravity(out).y, -1.0f);
  // A getter sent without a block does nothing.
  EXPECT_EQ(world->ExecuteCommand(World::kGetWorldPhysicsGravity, nullptr), 1);
}

TEST_F(WorldPhysicsSettingsTest, SettingBlurStopsARunningAnimation) {
  const float animate[3] = {0, 1, 2};
  world->ExecuteCommand(World::kAnimateGraphicsBlureEffect, const_cast<float*>(animate));
  // Two ticks move the animation past its start so the blur is above zero.
  Tick(0.05);
  Tick(0.5);
  EXPECT_GT(world->GetBlurAmount(), 0.0f);
  float half = 0.5f;
  // Setting a blur amount ends the animation: the ticks after it leave exactly 0.5 and the bloom
  // untouched.
  world->ExecuteCommand(World::kSetGraphicsBlureEffect, &half);
  Tick(0.05);
  Tick(0.5);
  EXPECT_FLOAT_EQ(world->GetBlurAmount(), 0.5f);
  EXPECT_FLOAT_EQ(world->GetBloomAmount(), 0.0f);
}

using Bytes = std::vector<std::uint8_t>;

Bytes Save(World& world, int version) {
  // The record must fit in 4096 bytes; the buffer is sized before writing.
  Bytes bytes(4096);
  SerializeStream stream;
  EXPECT_TRUE(stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
  stream.SetVersion(version);
  EXPECT_TRUE(world.Serialize(stream));
  // Trimming to Tell lets Load's end check and the byte comparisons see only written bytes.
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

// Loads the whole record: false when it fails or leaves bytes unread.
bool Load(World& world, Bytes bytes, int version) {
  SerializeStream stream;
  if (!stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data())) return false;
  stream.SetVersion(version);
  // Requiring Tell to reach the end catches a reader that stops short of what the writer wrote.
  return world.Serialize(stream) && stream.Tell() == static_cast<std::int64_t>(bytes.size());
}

// Every saved setting away from its default; quick steps off.
void SetSavedSettings(World& world) {
  float erp = 0.7f;
  world.ExecuteCommand(World::kSetWorldPhysicsERP, &erp);
  float cfm = 3.0f;
  world.ExecuteCommand(World::kSetWorldPhysicsCFM, &cfm);
  std::uint32_t off = 0;
  // Quick steps are off so a version that stores ERP and CFM shows the flag cleared, while older
  // ones show it set.
  world.ExecuteCommand(World::kSetWorldPhysicsEnableQuickStep, &off);
  Vector3 gravity{0, -3, 0};
  world.ExecuteCommand(World::kSetWorldPhysicsGravity, &gravity);
  float angular = 6.0f;
  world.ExecuteCommand(World::kSetWorldPhysicsMaxAngularVelocity, &angular);
  float timeMul = 0.5f;
  world.ExecuteCommand(World::kSetWorldTimeMul, &timeMul);
}

// The physics settings came with version 1, ERP and CFM with 36. Worlds
// written before ERP and CFM were stored run with quick steps and the
// default ERP and CFM, whatever the World held.
TEST_F(WorldPhysicsSettingsTest, OlderFilesLoadTheSettingsTheirVersionHeld) {
  struct Case {
    int version;
    bool settings;
    bool erpAndCfm;
  };
  const Case cases[] = {
      {0, false, false}, {1, true, false}, {33, true, false}, {34, true, false},
      {35, true, false}, {36, true, true}, {64, true, true},  {SerializeStream::kLatestVersion, true, true},
  };
  World saved;
  SetSavedSettings(saved);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each case loads into a World holding other values first: at version 35 gravity reads -3 from
    // the file, but ERP becomes 0.2 and CFM 1.0 despite the 0.9 and 4.0 set here; at version 0
    // gravity stays -5.
    World loaded;
    float erp = 0.9f;
    loaded.ExecuteCommand(World::kSetWorldPhysicsERP, &erp);
    float cfm = 4.0f;
    loaded.ExecuteCommand(World::kSetWorldPhysicsCFM, &cfm);
    Vector3 gravity{0, -5, 0};
    loaded.ExecuteCommand(World::kSetWorldPhysicsGravity, &gravity);
    // Save and Load use the same version, as a file and its reader would.
    ASSERT_TRUE(Load(loaded, Save(saved, c.version), c.version));
    const WorldPhysicsSettings& settings = loaded.GetPhysicsSettings();
    EXPECT_FLOAT_EQ(settings.erp, c.erpAndCfm ? 0.7f : 0.2f);
    EXPECT_FLOAT_EQ(settings.cfm, c.erpAndCfm ? 3.0f : 1.0f);
    EXPECT_EQ((settings.flags & kWorldQuickStep) != 0, !c.erpAndCfm);
    EXPECT_FLOAT_EQ(settings.gravity.y, c.settings ? -3.0f : -5.0f);
    EXPECT_FLOAT_EQ(settings.maxAngularVelocity, c.settings ? 6.0f : 4.0f);
    EXPECT_FLOAT_EQ(loaded.GetTimeMul(), c.settings ? 0.5f : 1.0f);
  }
}

TEST_F(WorldPhysicsSettingsTest, SavingWhatWasLoadedGivesTheSameBytes) {
  const int version = SerializeStream::kLatestVersion;
  SetSavedSettings(*world);
  std::string name = "level.sac";
  // A file name is set so it also goes through the round trip.
  world->ExecuteCommand(File::kSetFileName, &name);
  const Bytes first = Save(*world, version);
  World once;
  ASSERT_TRUE(Load(once, first, version));
  const Bytes second = Save(once, version);
  World twice;
  ASSERT_TRUE(Load(twice, second, version));
  // Matching bytes show loading kept every field the save wrote, and the third save shows the
  // output stays the same.
  EXPECT_EQ(second, first);
  EXPECT_EQ(Save(twice, version), second);
}

}  // namespace
}  // namespace tge::test
