/*
 * Tests Door, whose leaves (children named Door1 and Door2) turn about the up axis or slide along
 * it over the set open and close times, raising open, opened, close and closed events in that
 * order. LoggedDoor logs the door's events, and MakeDoor builds a door with a 1 s opening, a 0.5 s
 * closing, a length of 2 and a quarter-turn angle. Run advances the scene in 0.1 s ticks. The
 * tests cover reversing a moving door, zero times, locks, auto close, opening away from the
 * opener, doorway spaces, reloading an open door, the speaker, a deleted leaf, repeated SetType
 * and save round trips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "core/math/Quaternion.h"
#include "objects/gameplay/props/Door.h"
#include "objects/ui/sound/Sound.h"
#include "tests/engine/WorldTestScene.h"
#include "tests/support/ObjectRecordBytes.h"

namespace tge::test {
namespace {

// π / 2 ≈ 1.5708 radians, the open angle MakeDoor gives every door.
constexpr float kQuarter = std::numbers::pi_v<float> / 2;

using RaisedLog = std::vector<std::pair<int, Object*>>;

// Records the door's own events.
class LoggedDoor : public Door {
 public:
  int FireEvent(int eventId, Object* sender) override {
    // Any id from kSetDoorType up is logged, so events numbered below it are left out.
    if (eventId >= Door::kSetDoorType) raised.emplace_back(eventId, sender);
    return Door::FireEvent(eventId, sender);
  }
  RaisedLog raised;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Equal rotations up to sign.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // A unit quaternion q and its negation -q describe the same rotation, so a dot product near +1
  // or -1 accepts either sign.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
}

// The turn of a leaf about the world's up axis, from its rotation.
float TurnAboutUp(const Quaternion& q) { return 2 * std::atan2(q.y, q.w); }

class DoorTest : public WorldTestScene {
 protected:
  // The name and world are set before SetType creates the leaves, and the timing settings come
  // after it.
  LoggedDoor& MakeDoor(Object& parent, std::int32_t type) {
    auto* door = static_cast<LoggedDoor*>(parent.AddChild(std::make_unique<LoggedDoor>()));
    door->SetName("Door");
    door->SetWorld(world);
    door->SetType(type);
    float open = 1.0f, close = 0.5f, length = 2.0f, angle = kQuarter;
    door->ExecuteCommand(Door::kSetDoorOpenTime, &open);
    door->ExecuteCommand(Door::kSetDoorCloseTime, &close);
    door->ExecuteCommand(Door::kSetDoorOpenLength, &length);
    door->ExecuteCommand(Door::kSetDoorOpenAngle, &angle);
    return *door;
  }

  // Ticks of 0.1 s for the given time.
  void Run(double seconds) {
    // Rounds rather than truncates, so 1.1 s gives 11 ticks whatever floating error 1.1 * 10
    // carries.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) Tick(0.1);
  }

  static std::vector<int> Ids(const RaisedLog& raised) {
    std::vector<int> ids;
    for (const auto& [id, sender] : raised) ids.push_back(id);
    return ids;
  }
};

// With a 1 s opening, after 0.5 s a turning leaf stands at half the quarter turn and a sliding
// leaf at 1 of its 2 units. Type 3's leaves turn opposite ways, type 4's slide opposite ways, and
// type 7's leaves move in neither way. 1.1 s in total finishes the opening; the 0.5 s closing is
// unfinished at 0.3 s and done at 0.6 s.
TEST_F(DoorTest, EachTypeOpensAndClosesBackToItsClosedPlacement) {
  struct Case {
    std::int32_t type;
    float turn1, turn2;      // after half the opening, about the up axis
    float slide1, slide2;    // along the up axis
  };
  for (const Case& c : {Case{1, kQuarter / 2, 0, 0, 0}, Case{2, 0, 0, 1, 0}, Case{3, kQuarter / 2, -kQuarter / 2, 0, 0},
                        Case{4, 0, 0, 1, -1}, Case{7, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.type);
    LoggedDoor& door = MakeDoor(*cell, c.type);
    door.Precalculate();
    Object* leaf1 = door.GetLeaf1();
    Object* leaf2 = door.FindChildByName("Door2");
    ASSERT_NE(leaf1, nullptr);
    // Only types 3 and 4 make a second leaf named Door2.
    EXPECT_EQ(leaf2 != nullptr, c.type == 3 || c.type == 4);
    // The probe is passed as the opener, and the first event must carry it as sender.
    Object probe;
    door.Open(&probe);
    EXPECT_EQ(door.GetState(), DoorState::kOpening);
    Run(0.5);
    EXPECT_NEAR(TurnAboutUp(leaf1->GetRotation()), c.turn1, 1e-3f);
    EXPECT_NEAR(leaf1->GetPosition().y, c.slide1, 1e-3f);
    if (leaf2 != nullptr) {
      EXPECT_NEAR(TurnAboutUp(leaf2->GetRotation()), c.turn2, 1e-3f);
      EXPECT_NEAR(leaf2->GetPosition().y, c.slide2, 1e-3f);
    }
    Run(0.6);
    EXPECT_EQ(door.GetState(), DoorState::kOpen);
    door.Close();
    EXPECT_EQ(door.GetState(), DoorState::kClosing);
    Run(0.3);
    EXPECT_EQ(door.GetState(), DoorState::kClosing);
    Run(0.3);
    EXPECT_EQ(door.GetState(), DoorState::kClosed);
    ExpectSameRotation(leaf1->GetRotation(), Quaternion{});
    ExpectNear(leaf1->GetPosition(), {});
    EXPECT_EQ(Ids(door.raised),
              (std::vector<int>{Door::kOnDoorOpen, Door::kOnDoorOpened, Door::kOnDoorClose, Door::kOnDoorClosed}));
    EXPECT_EQ(door.raised[0].second, &probe);
    door.Delete(false);
  }
}

// A second pull turns a moving leaf back from where it stands (a lift
// stopped half way): closing takes the part of the closing time the opening
// covered, and opening again the rest of the opening; the closed placement
// stays the first.
TEST_F(DoorTest, ASecondPullTurnsAMovingDoorBackFromWhereItIs) {
  // Opening covers 2 units in 1 s, so after 0.5 s the leaf is at 1.
  LoggedDoor& door = MakeDoor(*cell, 2);  // slides 2 up, opening in 1 s, closing in 0.5 s
  door.Precalculate();
  Object* leaf = door.GetLeaf1();
  door.Open(nullptr);
  Run(0.5);
  ASSERT_NEAR(leaf->GetPosition().y, 1.0f, 1e-3f);
  door.Close();
  EXPECT_EQ(door.GetState(), DoorState::kClosing);
  Run(0.2);
  // Closing covers 2 units in 0.5 s, which is 4 per second, so 0.2 s from 1 leaves 1 - 0.8 = 0.2.
  EXPECT_NEAR(leaf->GetPosition().y, 0.2f, 1e-3f);
  door.Open(nullptr);
  EXPECT_EQ(door.GetState(), DoorState::kOpening);
  Run(0.5);
  // Opening again at 2 per second for 0.5 s moves the leaf from 0.2 to 1.2.
  EXPECT_NEAR(leaf->GetPosition().y, 1.2f, 1e-3f);
  EXPECT_EQ(door.GetState(), DoorState::kOpening);
  door.Open(nullptr);  // opening already: nothing
  door.Close();
  // From 1.2 at 4 per second, closing needs 0.3 s, so 0.4 s finishes it. The second Open while
  // opening adds no event.
  Run(0.4);
  EXPECT_EQ(door.GetState(), DoorState::kClosed);
  ExpectNear(leaf->GetPosition(), {});
  EXPECT_EQ(Ids(door.raised), (std::vector<int>{Door::kOnDoorOpen, Door::kOnDoorClose, Door::kOnDoorOpen,
                                                Door::kOnDoorClose, Door::kOnDoorClosed}));
}

// With both times zero, a single 0.05 s tick finishes each move.
TEST_F(DoorTest, ZeroTimesFinishOnTheNextUpdate) {
  LoggedDoor& door = MakeDoor(*cell, 1);
  float zero = 0;
  door.ExecuteCommand(Door::kSetDoorOpenTime, &zero);
  door.ExecuteCommand(Door::kSetDoorCloseTime, &zero);
  door.Precalculate();
  door.Open(nullptr);
  Tick(0.05);
  EXPECT_EQ(door.GetState(), DoorState::kOpen);
  ExpectSameRotation(door.GetLeaf1()->GetRotation(), Quaternion{});
  door.Close();
  Tick(0.05);
  EXPECT_EQ(door.GetState(), DoorState::kClosed);
}

// A locked door stays closed and raises only kOnDoorLocked, with the opener as sender.
TEST_F(DoorTest, ALockedDoorOnlyReportsTheOpener) {
  LoggedDoor& door = MakeDoor(*cell, 1);
  std::int32_t on = 1;
  door.ExecuteCommand(Door::kSetDoorLocked, &on);
  door.Precalculate();
  Object opener;
  door.Open(&opener);
  EXPECT_EQ(door.GetState(), DoorState::kClosed);
  ASSERT_EQ(door.raised.size(), 1u);
  EXPECT_EQ(door.raised[0], RaisedLog::value_type(Door::kOnDoorLocked, &opener));
}

// The 1 s opening is done within 1.1 s. Six ticks with a contact each keep the door open, although
// 0.6 s is past the 0.3 s wait. The first tick without a contact starts the closing.
TEST_F(DoorTest, AutoCloseWaitsForTheFirstFrameWithoutAContact) {
  LoggedDoor& door = MakeDoor(*cell, 2);
  std::int32_t on = 1;
  door.ExecuteCommand(Door::kSetDoorAutoClose, &on);
  door.ExecuteCommand(Door::kSetDoorNoAutoCloseOnCollision, &on);
  float wait = 0.3f;
  door.ExecuteCommand(Door::kSetDoorAutoCloseTime, &wait);
  door.Precalculate();
  door.Open(nullptr);
  Run(1.1);
  ASSERT_EQ(door.GetState(), DoorState::kOpen);
  for (int i = 0; i < 6; ++i) {
    door.HandleContact(nullptr, nullptr, nullptr, 0);
    Tick(0.1);
  }
  EXPECT_EQ(door.GetState(), DoorState::kOpen);
  Tick(0.1);
  EXPECT_EQ(door.GetState(), DoorState::kClosing);
}

// An opener at z = 2 must make the leaf turn positive, and one at -2 negative. An opener at 0 must
// not give a positive turn.
TEST_F(DoorTest, OpeningAwayFromTheOpenerPicksTheSide) {
  for (float side : {2.0f, -2.0f, 0.0f}) {
    SCOPED_TRACE(side);
    LoggedDoor& door = MakeDoor(*cell, 1);
    std::int32_t on = 1;
    door.ExecuteCommand(Door::kSetDoorOpenAwayFromOpener, &on);
    door.Precalculate();
    Object& opener = Placed(*cell, kClassObject, "Opener", {0, 0, side});
    door.Open(&opener);
    Tick(0.1);
    const float turn = TurnAboutUp(door.GetLeaf1()->GetRotation());
    EXPECT_EQ(turn > 0, side > 0);
    door.Delete(false);
    opener.Delete(false);
  }
}

// Under a space marked as a connection, the door reports 1 and takes kDoorNoAutoCloseOnCollision.
// The connection starts closed even though kSpaceConnectionOpen was set, opens on Open, stays open
// through the 0.5 s closing and shuts once it ends. A door placed straight under the cell reports
// 0.
TEST_F(DoorTest, ADoorwayOpensAndClosesWithItsDoor) {
  auto& doorway = static_cast<Space&>(Placed(*cell, kClassSpace, "Doorway", {}));
  doorway.SetSpaceFlag(kSpaceConnection, true);
  doorway.SetSpaceFlag(kSpaceConnectionOpen, true);
  LoggedDoor& door = MakeDoor(doorway, 1);
  door.Precalculate();
  EXPECT_EQ(door.IsInConnectionSpace(), 1);
  EXPECT_TRUE(door.GetDoorFlags() & kDoorNoAutoCloseOnCollision);
  EXPECT_FALSE(doorway.IsConnectionOpen());
  door.Open(nullptr);
  EXPECT_TRUE(doorway.IsConnectionOpen());
  Run(1.1);
  door.Close();
  EXPECT_TRUE(doorway.IsConnectionOpen());
  Run(0.6);
  EXPECT_FALSE(doorway.IsConnectionOpen());

  LoggedDoor& outside = MakeDoor(*cell, 1);
  outside.Precalculate();
  EXPECT_EQ(outside.IsInConnectionSpace(), 0);
}

// A door saved open with its leaves one full opening from where they stood
// closed: the loaded door closes them back there.
TEST_F(DoorTest, ADoorLoadedOpenClosesToItsClosedPlacement) {
  // The closed placement is a 0.3 rad turn about x at (1, 0, 0). Each new leaf is placed fully
  // open from there: its rotation is start times the opening turn, and its position is shifted up
  // by the slide. Door2 gets the opposite sign, and the loaded door must close every leaf back to
  // start and at.
  Quaternion start;
  QuaternionFromAxisAngle(start, {1, 0, 0}, 0.3f);
  const Vector3 at{1, 0, 0};
  struct Case {
    std::int32_t type;
    float turn;   // Door1's opening turn about the up axis; Door2 the other way
    float slide;  // Door1's opening slide up; Door2 down
  };
  for (const Case& c : {Case{1, kQuarter, 0}, Case{3, kQuarter, 0}, Case{4, 0, 2}}) {
    SCOPED_TRACE(c.type);
    LoggedDoor& source = MakeDoor(*cell, c.type);
    source.Precalculate();
    source.Open(nullptr);
    Run(1.1);
    ASSERT_EQ(source.GetState(), DoorState::kOpen);
    const std::vector<std::uint8_t> saved = SaveRecord(source);
    std::unique_ptr<Door> record = LoadRecord<Door>(kClassDoor, saved);
    ASSERT_NE(record, nullptr);
    // The loaded record must resave to the same bytes before it is attached and given leaves.
    EXPECT_EQ(SaveRecord(*record), saved);
    auto& loaded = static_cast<Door&>(*cell->AddChild(std::move(record)));
    loaded.SetWorld(world);
    float sign = 1;
    for (const char* name : {"Door1", "Door2"}) {
      if (source.FindChildByName(name) == nullptr) continue;
      // The loaded door gets new mesh leaves under the names the source used, set fully open by
      // hand.
      Object& leaf = *CreateObject(kClassMesh, nullptr, loaded, name);
      leaf.SetInheritOrientation(false);
      Quaternion turn, open;
      QuaternionFromAxisAngle(turn, {0, 1, 0}, sign * c.turn);
      leaf.SetRotation(QuaternionMultiply(open, start, turn), true);
      leaf.SetPosition({at.x, at.y + sign * c.slide, at.z}, true);
      sign = -1;
    }
    loaded.Precalculate();
    ASSERT_EQ(loaded.GetState(), DoorState::kOpen);
    loaded.Close();
    Run(0.6);
    ASSERT_EQ(loaded.GetState(), DoorState::kClosed);
    for (const char* name : {"Door1", "Door2"}) {
      Object* leaf = loaded.FindChildByName(name);
      if (leaf == nullptr) continue;
      ExpectSameRotation(leaf->GetRotation(), start);
      ExpectNear(leaf->GetPosition(), at);
    }
    source.Delete(false);
    loaded.Delete(false);
  }
}

// An object named DoorSpeaker that is not a Sound, even one nested under Holder, is not taken as
// the speaker. A Sound child with that name is taken after the next Precalculate.
TEST_F(DoorTest, TheSpeakerIsTheSoundNamedDoorSpeaker) {
  auto* door = static_cast<Door*>(CreateObject(kClassDoor, nullptr, *cell, "Door"));
  Object& holder = *CreateObject(kClassObject, nullptr, *door, "Holder");
  CreateObject(kClassMesh, nullptr, holder, "DoorSpeaker");
  door->Precalculate();
  EXPECT_EQ(door->GetSpeaker(), nullptr);
  door->Open(nullptr);  // plays nothing

  auto* sound = static_cast<Sound*>(CreateObject(kClassSound, nullptr, *door, "DoorSpeaker"));
  door->Precalculate();
  EXPECT_EQ(door->GetSpeaker(), sound);
}

TEST_F(DoorTest, ADeletedGrandchildLeafIsForgotten) {
  LoggedDoor& door = MakeDoor(*cell, 1);
  // Renaming the leaf that SetType made leaves the grandchild under Holder as the only Door1, and
  // that is the one Precalculate links.
  door.FindChildByName("Door1")->SetName("Old");
  Object& holder = *CreateObject(kClassObject, nullptr, door, "Holder");
  Object& leaf = *CreateObject(kClassMesh, nullptr, holder, "Door1");
  leaf.SetInheritOrientation(false);
  door.Precalculate();
  ASSERT_EQ(door.GetLeaf1(), &leaf);
  // Deleting the linked leaf clears GetLeaf1, and the door still cycles through opening and
  // closing to closed with no leaf.
  leaf.Delete(false);
  EXPECT_EQ(door.GetLeaf1(), nullptr);
  door.Open(nullptr);
  Run(1.1);
  door.Close();
  Run(0.6);
  EXPECT_EQ(door.GetState(), DoorState::kClosed);

  // The DoorSpeaker child here is the one the door built itself, since this test adds none;
  // deleting it clears GetSpeaker.
  Object* speaker = door.FindChildByName("DoorSpeaker");
  speaker->Delete(false);
  EXPECT_EQ(door.GetSpeaker(), nullptr);
}

// Two calls to SetType(3) leave 8 children, 4 from each call, and Door1 now links to child 5,
// which comes from the second set.
TEST_F(DoorTest, SetTypeTwiceLinksTheNewestChildren) {
  LoggedDoor& door = MakeDoor(*cell, 3);
  Object* first = door.GetLeaf1();
  door.SetType(3);
  EXPECT_EQ(door.GetChildCount(), 8);
  EXPECT_NE(door.GetLeaf1(), first);
  EXPECT_EQ(door.GetLeaf1(), door.GetChild(5));
}

// Sets a type-4 door with open on collision, lock group 7 and an open axis along x, then checks
// that a save, load and resave gives identical bytes.
TEST_F(DoorTest, SaveLoadSaveGivesIdenticalBytes) {
  LoggedDoor& door = MakeDoor(*cell, 4);
  std::int32_t on = 1;
  door.ExecuteCommand(Door::kSetDoorOpenOnCollision, &on);
  std::int32_t group = 7;
  door.ExecuteCommand(Door::kSetDoorLockGroup, &group);
  Vector3 axis{1, 0, 0};
  door.ExecuteCommand(Door::kSetDoorOpenAxis, &axis);
  const std::vector<std::uint8_t> first = SaveRecord(door);
  const std::unique_ptr<Door> copy = LoadRecord<Door>(kClassDoor, first);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SaveRecord(*copy), first);
}

}  // namespace
}  // namespace tge::test
