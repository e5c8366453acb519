// SpawnPoint: the weighted choice and its limits, the probability, spawning
// on ActionStart, placement in the Space or under the spawn point, in a box
// or at a child, the events and their senders, the extern list, a spawn
// point in no Space, and its file record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "core/registry/CommandRegistry.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/SpawnPoint.h"
#include "tests/engine/WorldTestScene.h"
#include "tests/support/ObjectRecordBytes.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Fixture that builds spawn points and inactive templates under the scene's cell, fills a point's
// entry list through its commands, and attaches event scripts.
class SpawnPointTest : public WorldTestScene {
 protected:
  // Each point is made active here, because an inactive point does nothing when started.
  SpawnPoint& AddSpawnPoint(Object& parent, const std::string& name, const Vector3& at = {}) {
    auto& point = static_cast<SpawnPoint&>(Placed(parent, kClassSpawnPoint, name, at));
    point.SetActive(true);
    return point;
  }

  // A template kept inactive under the cell.
  Object& AddTemplate(const std::string& name, int classId = kClassObject) {
    Object& made = Placed(*cell, classId, name, {});
    // Templates stay inactive; the first test checks that a clone still comes out active while its
    // template does not.
    made.SetActive(false);
    return made;
  }

  // The order matters: the new entry is appended, then selected as index size minus one, so the
  // following Set commands change that entry and no earlier one. The path goes through
  // ExecuteCommand as a std::string pointer. The tests use paths such as parent/A, naming a
  // template beside the point under the cell, or absolute paths such as /Cell/A.
  static void AddEntry(SpawnPoint& point, const std::string& path, std::uint32_t weight, std::uint32_t max) {
    Send(point, SpawnPoint::kAddSpawnPointObject);
    const auto index = static_cast<std::int32_t>(point.GetEntries().size()) - 1;
    Send(point, SpawnPoint::kSetSpawnPointObjectList, index);
    std::string text = path;
    point.ExecuteCommand(SpawnPoint::kSetSpawnPointObjectPath, &text);
    Send(point, SpawnPoint::kSetSpawnPointObjectRandWeight, weight);
    Send(point, SpawnPoint::kSetSpawnPointObjectMaxSpawnCount, max);
  }

  static void AddEventScript(Object& object, const std::string& event, const std::string& text) {
    object.SetUseScript(true);
    // Each script record holds the event name, the text and the command id found for that name on
    // the object.
    object.GetScripts()->push_back({event, text, FindCommandId(&object, event), 0});
  }

  // How many children of parent carry each name.
  static std::map<std::string, int> CountByName(const Object& parent) {
    std::map<std::string, int> counts;
    // Only names that occur get a key, so at() on a name that never spawned would throw.
    for (int i = 0; i < parent.GetChildCount(); ++i) ++counts[parent.GetChild(i)->GetName()];
    return counts;
  }
};

// Weights 3 and 1 over 400 spawns should give about 300 A within 30. Limits per entry cap the
// total below the point's own maximum. A probability of 0 blocks every spawn, and a path that
// names nothing spawns and counts nothing.
TEST_F(SpawnPointTest, WeightsLimitsAndTheProbabilityDecideWhatSpawns) {
  Object& a = AddTemplate("A");
  AddTemplate("B");
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 1000);
  AddEntry(point, "parent/A", 3, 1000);
  AddEntry(point, "parent/B", 1, 1000);
  // A fixed seed keeps the tolerance check repeatable.
  SeedRand(11);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(point.SpawnObject(), 1);
  const std::map<std::string, int> counts = CountByName(point);
  EXPECT_NEAR(counts.at("A"), 300, 30);
  EXPECT_EQ(counts.at("A") + counts.at("B"), 400);
  // The entry's spawnCount follows the number of clones made from it.
  EXPECT_EQ(point.GetEntries()[0].spawnCount, static_cast<std::uint32_t>(counts.at("A")));
  EXPECT_TRUE(point.GetChild(0)->GetActive());
  EXPECT_FALSE(a.GetActive());

  SpawnPoint& limited = AddSpawnPoint(*cell, "Limited");
  Send(limited, SpawnPoint::kSetSpawnPointMaxSpawnCount, 10);
  // The point allows 10, but the entries allow 1 A and 2 B, so three spawns use up everything
  // whatever the weights pick.
  AddEntry(limited, "parent/A", 5, 1);
  AddEntry(limited, "parent/B", 1, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limited.SpawnObject(), 1);
  // A fourth call returns 0 with both entries exhausted.
  EXPECT_EQ(limited.SpawnObject(), 0);
  EXPECT_EQ(limited.GetCurrentSpawnCount(), 3);
  EXPECT_EQ(CountByName(limited), (std::map<std::string, int>{{"A", 1}, {"B", 2}}));

  SpawnPoint& never = AddSpawnPoint(*cell, "Never");
  Send(never, SpawnPoint::kSetSpawnPointMaxSpawnCount, 100);
  AddEntry(never, "parent/A", 1, 100);
  Send(never, SpawnPoint::kSetSpawnPointSpawnProbability, 0u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(never.SpawnObject(), 0);

  SpawnPoint& unnamed = AddSpawnPoint(*cell, "Unnamed");
  // No object is called Nothing, so the pick finds nothing to clone.
  AddEntry(unnamed, "parent/Nothing", 1, 1);
  EXPECT_EQ(unnamed.SpawnObject(), 0);
  EXPECT_EQ(unnamed.GetCurrentSpawnCount(), 0);
}

// Weights {2, 0, 3, 1, 4} expand to T0 T0 T2 T2 T2 T3 T4 T4 T4 T4, which is 10 slots, and weight 0
// gives T1 none. Reseeding with 5 and expecting expanded[Rand() % 10] for each spawn means each
// spawn must draw exactly one Rand value and map it through the cumulative weights. A draw of 6
// falls past the cumulative sums 2, 2, 5 and 6, so it gives T4.
TEST_F(SpawnPointTest, TheCumulativePickGivesTheEntryOfTheExpandedList) {
  const std::vector<std::uint32_t> weights = {2, 0, 3, 1, 4};
  std::vector<std::string> expanded;
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 1000);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const std::string name = "T" + std::to_string(i);
    AddTemplate(name);
    AddEntry(point, "parent/" + name, weights[i], 1000);
    expanded.insert(expanded.end(), weights[i], name);
  }
  SeedRand(5);
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) expected.push_back(expanded[static_cast<std::size_t>(Rand()) % expanded.size()]);
  SeedRand(5);
  for (int i = 0; i < 60; ++i) point.SpawnObject();
  ASSERT_EQ(point.GetChildCount(), 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(point.GetChild(i)->GetName(), expected[static_cast<std::size_t>(i)]) << i;

  SpawnPoint& heavy = AddSpawnPoint(*cell, "Heavy");
  // The two weights sum to 8000000000, which is more than a uint32 holds. The test still expects
  // each entry to be picked once under its limit of 1.
  AddEntry(heavy, "parent/T0", 4000000000u, 1);
  AddEntry(heavy, "parent/T2", 4000000000u, 1);
  Send(heavy, SpawnPoint::kSetSpawnPointMaxSpawnCount, 2);
  EXPECT_EQ(heavy.SpawnObject(), 1);
  EXPECT_EQ(heavy.SpawnObject(), 1);
  EXPECT_EQ(CountByName(heavy), (std::map<std::string, int>{{"T0", 1}, {"T2", 1}}));
}

// An inactive point neither spawns nor runs its ActionStart script. Once active, Start spawns one
// clone and the script sets y to 3. A later Start spawns nothing more until the current count is
// set back to 0.
TEST_F(SpawnPointTest, ActionStartSpawnsOnceUntilTheCountIsResetAndAnInactivePointDoesNothing) {
  AddTemplate("A");
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  AddEntry(point, "parent/A", 1, 5);
  AddEventScript(point, "ActionStart", "this.SetPositionY(3);");
  point.SetActive(false);
  point.Start();
  EXPECT_EQ(point.GetChildCount(), 0);
  EXPECT_EQ(point.GetPosition().y, 0);
  point.Stop();
  point.SetActive(true);
  point.Start();
  EXPECT_EQ(point.GetChildCount(), 1);
  EXPECT_EQ(point.GetPosition().y, 3);
  point.Stop();
  point.Start();
  EXPECT_EQ(point.GetChildCount(), 1);
  Send(point, SpawnPoint::kSetSpawnPointCurrentSpawnCount, 0);
  // SpawnObject is also reachable from script text.
  RunScriptText(point, "this.SpawnObject();", nullptr);
  EXPECT_EQ(point.GetChildCount(), 2);
}

// The point sits at x 10, turned a quarter turn about Y, with a 4 x 2 box. After the turn, the
// box's 4 lies along world z and its 2 along world x. Clones should therefore fall within 1 of x
// 10 and within 2 of z 0. The lower bounds check that 200 draws reach near those edges, so the
// axes really were swapped. The SimObject clones join the cell and not the point.
TEST_F(SpawnPointTest, CharactersJoinTheSpaceAtTheSpawnBoxInTheSpawnPointsOwnAxes) {
  AddTemplate("Prop", kClassSimObject);
  SpawnPoint& point = AddSpawnPoint(*cell, "Point", {10, 0, 0});
  Quaternion quarter;
  point.SetRotation(QuaternionFromAxisAngle(quarter, {0, 1, 0}, std::numbers::pi_v<float> / 2), false);
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 200);
  AddEntry(point, "parent/Prop", 1, 200);
  Send(point, SpawnPoint::kSetSpawnPointUseSpawnBox, 1);
  Send(point, SpawnPoint::kSetSpawnPointSpawnBox, Vector3{4, 0, 2});
  const int before = cell->GetChildCount();
  float maxX = 0, maxZ = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(point.SpawnObject(), 1);
    // Each new clone is the cell's last child.
    Object& clone = *cell->GetChild(cell->GetChildCount() - 1);
    const Vector3 at = clone.GetPositionWS();
    maxX = std::max(maxX, std::abs(at.x - 10));
    maxZ = std::max(maxZ, std::abs(at.z));
  }
  EXPECT_EQ(cell->GetChildCount(), before + 200);
  EXPECT_EQ(point.GetChildCount(), 0);
  EXPECT_LE(maxX, 1.0f + 1e-4f);
  EXPECT_GT(maxX, 0.8f);
  EXPECT_LE(maxZ, 2.0f + 1e-4f);
  EXPECT_GT(maxZ, 1.6f);
}

// With children used as places, the spline child from the origin to (4, 0, 0) should put every
// clone on the x segment from 0 to 4 with z at 0.
TEST_F(SpawnPointTest, ChildrenServeAsPlacesAndASplineChildGivesAPointAlongIt) {
  AddTemplate("A");
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 20);
  AddEntry(point, "parent/A", 1, 20);
  Send(point, SpawnPoint::kSetSpawnPointSpawnInSpace, 1);
  Send(point, SpawnPoint::kSetSpawnPointUseChildrenAsSpawnPoints, 1);
  Object& spline = Placed(point, kClassSpline, "Track", {});
  RunScriptText(spline, "this.AddSplinePoint(); this.AddSplinePoint(); this.SetSplinePointList(1); "
                        "this.SetSplinePoint(4, 0, 0);", nullptr);
  // The spline is precalculated after its points are set and before any spawn reads it.
  spline.Precalculate();
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(point.SpawnObject(), 1);
    const Vector3 at = cell->GetChild(cell->GetChildCount() - 1)->GetPositionWS();
    EXPECT_GE(at.x, -1e-4f);
    EXPECT_LE(at.x, 4.0f + 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
  }
}

// In the template's OnSpawn script, local is the spawn point, which ends at y 7. In the point's
// OnSpawnObject script, local is the clone, which is renamed Spawned.
TEST_F(SpawnPointTest, TheEventsCarryTheCloneAndTheSpawnPointAsSenders) {
  Object& a = AddTemplate("A");
  AddEventScript(a, "OnSpawn", "local.SetPositionY(7);");
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  AddEventScript(point, "OnSpawnObject", "local.SetName(Spawned);");
  AddEntry(point, "parent/A", 1, 1);
  ASSERT_EQ(point.SpawnObject(), 1);
  EXPECT_EQ(point.GetChild(0)->GetName(), "Spawned");
  EXPECT_FLOAT_EQ(point.GetPosition().y, 7);
}

// The point borrows Source's entries together with their limit of 1. The second spawn therefore
// fails although the point allows 5, and both points count one. The clone goes under the point
// that spawned it.
TEST_F(SpawnPointTest, AnExternListIsBorrowedWithItsLimitsAndCounts) {
  AddTemplate("A");
  SpawnPoint& source = AddSpawnPoint(*cell, "Source");
  AddEntry(source, "parent/A", 1, 1);
  SpawnPoint& point = AddSpawnPoint(*cell, "Point");
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 5);
  Send(point, SpawnPoint::kSetSpawnPointUseExternSpawnPoint, 1);
  std::string path = "parent/Source";
  point.ExecuteCommand(SpawnPoint::kSetSpawnPointExternSpawnPoint, &path);
  EXPECT_EQ(point.SpawnObject(), 1);
  EXPECT_EQ(point.SpawnObject(), 0);
  EXPECT_EQ(source.GetCurrentSpawnCount(), 1);
  EXPECT_EQ(point.GetCurrentSpawnCount(), 1);
  EXPECT_EQ(point.GetChildCount(), 1);
  path = "parent/A";  // not a spawn point
  // A path to an object that is not a spawn point leaves nothing to spawn from.
  point.ExecuteCommand(SpawnPoint::kSetSpawnPointExternSpawnPoint, &path);
  EXPECT_EQ(point.SpawnObject(), 0);
}

TEST_F(SpawnPointTest, APointInNoSpaceSpawnsNoCharacterAndCountsNothing) {
  AddTemplate("Walker", kClassAIPlayer);
  AddTemplate("A");
  // Created with a null parent, so the point is in no Space.
  SpawnPoint& point = static_cast<SpawnPoint&>(*CreateObject(kClassSpawnPoint, nullptr, *engine, "Adrift"));
  Send(point, SpawnPoint::kSetSpawnPointMaxSpawnCount, 5);
  // Walker is an AIPlayer; spawning it from a point in no Space returns 0 and leaves both counters
  // at 0.
  AddEntry(point, "/Cell/Walker", 1, 5);
  EXPECT_EQ(point.SpawnObject(), 0);
  EXPECT_EQ(point.GetCurrentSpawnCount(), 0);
  EXPECT_EQ(point.GetEntries()[0].spawnCount, 0u);
  AddEntry(point, "/Cell/A", 1, 5);
  // Entry 0 is reselected and its weight set to 0, so only the A entry can be picked, and A lands
  // under the point.
  Send(point, SpawnPoint::kSetSpawnPointObjectList, 0);
  Send(point, SpawnPoint::kSetSpawnPointObjectRandWeight, 0u);
  EXPECT_EQ(point.SpawnObject(), 1);
  EXPECT_EQ(point.GetChildCount(), 1);
}

// A save, load and save must give identical bytes. The entry with an empty path survives the round
// trip.
TEST_F(SpawnPointTest, RecordSavesLoadsAndSavesTheSameBytesAndRefusesAHugeEntryCount) {
  SpawnPoint& point = AddSpawnPoint(*engine, "Point");
  AddEntry(point, "parent/A", 7, 3);
  AddEntry(point, "", 1, 1);
  Send(point, SpawnPoint::kSetSpawnPointSpawnProbability, 40u);
  Send(point, SpawnPoint::kSetSpawnPointSpawnBox, Vector3{1, 2, 3});
  std::vector<std::uint8_t> first = SaveRecord(point, SerializeStream::kLatestVersion);
  std::unique_ptr<SpawnPoint> loaded = LoadRecord<SpawnPoint>(kClassSpawnPoint, first, SerializeStream::kLatestVersion);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SaveRecord(*loaded, SerializeStream::kLatestVersion), first);
  ASSERT_EQ(loaded->GetEntries().size(), 2u);
  EXPECT_EQ(loaded->GetEntries()[1].path, "");

  std::vector<std::uint8_t> huge = first;
  // The offset lies 36 bytes before the end of the saved record. Writing 0x40000000, which is
  // 1073741824, there as the entry count must make the load fail and return nullptr.
  const std::size_t countAt = huge.size() - (4 + 8 + 8) - (4 + 8) - 4;
  const std::uint32_t count = 0x40000000;
  std::memcpy(huge.data() + countAt, &count, 4);
  EXPECT_EQ(LoadRecord<SpawnPoint>(kClassSpawnPoint, huge, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
