// Trigger: enter and exit in the frame their contacts change, the 0.1 s
// rule, group events, a held object deleted, switching off, and rings of
// triggers that find the nearest of several.
#include <string>
#include <utility>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/props/Trigger.h"
#include "tests/engine/props/PropsFixture.h"

namespace tge::test {
namespace {

class TriggerTest : public PropsTest {
 protected:
  // A trigger above the floor that sees the crates' category bit 0, and a
  // crate resting inside it.
  void SetUp() override {
    PropsTest::SetUp();
    trigger = &Place<Trigger>(*room, "Trigger", {0, 1.2f, 0});
    RunScriptText(*trigger, "this.SetGeometryCollisionBits(3);", nullptr);
    crate = &Place<SimObject>(*room, "Crate", {0, 0.5f, 0});
  }

  void MoveCrate(float x) { crate->SetPosition({x, 0.5f, 0}, true); }

  Trigger* trigger = nullptr;
  SimObject* crate = nullptr;
};

TEST_F(TriggerTest, TheEnterComesInTheTickOfTheFirstContactAndTheExitAfterIt) {
  Start();
  Step();
  EXPECT_TRUE(events.empty()) << "HandleContact raised an event";
  Tick();
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
  RunFrames(10);
  EXPECT_TRUE(events.empty());

  MoveCrate(8);
  RunFrames(1);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit, crate}}));
  RunFrames(5);
  EXPECT_TRUE(events.empty());
}

// A trigger whose sphere reaches into the floor: the level's geometry never
// enters, so the crate's coming and going still raise the events.
TEST_F(TriggerTest, TheFloorInsideTheSphereNeverEnters) {
  trigger->SetPosition({0, 0.6f, 0}, false);
  MoveCrate(8);
  Start();
  RunFrames(10);
  EXPECT_TRUE(events.empty());
  MoveCrate(0);
  RunFrames(10);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
  MoveCrate(8);
  RunFrames(1);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit, crate}}));
}

TEST_F(TriggerTest, ContactLostAndRegainedWithinATenthOfASecondChangesNothing) {
  Start();
  RunFrames(1);
  ASSERT_EQ(Take().size(), 1u);
  MoveCrate(8);
  RunFrames(2);
  MoveCrate(0);
  RunFrames(10);
  EXPECT_TRUE(events.empty());
}

// An object deleted while inside still lets the trigger empty: the pending
// exit is raised without a sender.
TEST_F(TriggerTest, ACrateDeletedInsideRaisesTheExitWithNoSender) {
  Start();
  RunFrames(10);
  ASSERT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
  Step();
  DestroyObjectTree(room->DetachChild(*crate));
  Tick();
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit, nullptr}}));
  RunFrames(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, StopRaisesTheExitWithThePreviousFramesContactAndReleasesTheSensor) {
  Start();
  RunFrames(3);
  Take();
  trigger->Stop();
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit, crate}}));
  EXPECT_FALSE(trigger->GetPhysics()->geometries[0]->HasLiveGeometry());
  EXPECT_EQ(trigger->GetTriggerFlags() & Trigger::kEnable, 0u);

  // Started again: the sensor is back and the next contact enters at once.
  trigger->Start();
  EXPECT_TRUE(trigger->GetPhysics()->geometries[0]->HasLiveGeometry());
  RunFrames(1);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
}

// A pool's template stands in no scene: the start-up gives it no body, and
// a trigger reaching over the pool never meets it, but meets the crate that
// comes to the same place.
TEST_F(TriggerTest, APoolsTemplateNeverEnters) {
  RunScriptText(*trigger, "this.SetTriggerRadius(3);", nullptr);
  Object& pool = Add(*room, "Crates", kClassObjectPool);
  Object& spare = Place<SimObject>(pool, "Spare", {2.5f, 0.5f, 0});
  MoveCrate(8);
  Start();
  EXPECT_EQ(spare.GetBody(), nullptr);
  EXPECT_FALSE(spare.GetPhysics()->HasLiveHandles());
  RunFrames(10);
  EXPECT_TRUE(events.empty());
  MoveCrate(2.5f);
  RunFrames(10);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
}

// Group i is bit i of the sensor's collision bits and the toucher's category
// bits, tracked only with a script for it, frame by frame.
TEST_F(TriggerTest, GroupsWithScriptsEnterAndExitFrameByFrame) {
  RunScriptText(*trigger, "this.SetTriggerEnableGroupEvent(1);", nullptr);
  for (const char* name : {"OnTriggerEnter1", "OnTriggerExit1", "OnTriggerEnter2"}) {
    trigger->GetScripts()->push_back({name, "", FindCommandId(trigger, name)});
  }
  Start();
  ASSERT_TRUE(trigger->HasGroups());
  RunFrames(1);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter1, crate}, {Trigger::kOnTriggerEnter, crate}}));
  RunFrames(10);
  MoveCrate(8);
  RunFrames(1);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit1, crate}, {Trigger::kOnTriggerExit, crate}}));
}

// The set-up's empty OnTriggerEnter is the event's one record: a second
// set-up adds no other, and a script put in its record runs on the enter.
TEST_F(TriggerTest, TheEnterHasOneRecordThatItsScriptGoesInto) {
  trigger->ExecuteCommand(kCommandInitializeNewObject, nullptr);
  ASSERT_EQ(trigger->GetScripts()->size(), 1u);
  trigger->ScriptRecord("OnTriggerEnter").text = "/Room/Crate.SetActive(0);";
  EXPECT_EQ(&trigger->ScriptRecord("OnTriggerEnter"), &trigger->GetScripts()->front());
  EXPECT_EQ(trigger->GetScripts()->size(), 1u);
  trigger->FireEvent(Trigger::kOnTriggerEnter, crate);
  EXPECT_FALSE(crate->GetActive());
}

TEST_F(TriggerTest, GroupEventNamesAreRegisteredForAllThirtyTwoGroups) {
  constexpr int kLast = Trigger::kGroupCount - 1;
  EXPECT_EQ(FindCommandId(trigger, "OnTriggerEnter1"), Trigger::kOnTriggerEnter1);
  EXPECT_EQ(FindCommandId(trigger, "OnTriggerExit1"), Trigger::kOnTriggerExit1);
  EXPECT_EQ(FindCommandId(trigger, "OnTriggerEnter32"), Trigger::kOnTriggerEnter1 + kLast);
  EXPECT_EQ(FindCommandId(trigger, "OnTriggerExit32"), Trigger::kOnTriggerExit1 + kLast);
}

// The sensor's transform is its own place relative to its parent: a trigger
// placed under a moving object (a guard) rides with it and notices what the
// object carries it to, and what it leaves behind goes out.
TEST_F(TriggerTest, ATriggerUnderAMovingObjectRidesWithIt) {
  Object& guard = Add(*room, "Guard");
  guard.SetInheritOrientation(false);
  guard.SetPosition({-8, 0, 0}, false);
  Trigger& eyes = Place<Trigger>(guard, "Eyes", {0, 1.2f, 0});
  RunScriptText(eyes, "this.SetGeometryCollisionBits(3);", nullptr);
  DestroyObjectTree(room->DetachChild(*trigger));
  trigger = nullptr;
  Start();
  RunFrames(10);
  EXPECT_TRUE(events.empty());
  guard.SetPosition({0.5f, 0, 0}, true);
  RunFrames(2);
  EXPECT_NEAR(eyes.GetPositionWS().x, 0.5f, 1e-4f);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerEnter, crate}}));
  guard.SetPosition({8, 0, 0}, true);
  RunFrames(10);
  EXPECT_EQ(Take(), (RaisedEvents{{Trigger::kOnTriggerExit, crate}}));
}

// A trigger names one object of several inside; rings of growing radius
// find the nearest (the reference's pattern): the inner ring's enter and
// exit keep a marker "NearEmpty", the outer ring shoots only while it is
// active, so the crate shot is the one in the innermost occupied ring.
TEST_F(TriggerTest, RingsOfTriggersShootTheNearerCrateFirst) {
  DestroyObjectTree(room->DetachChild(*trigger));
  trigger = nullptr;
  Object& tower = Add(*room, "Tower");
  tower.SetPosition({0, 0, 0}, false);
  Add(tower, "NearEmpty");
  struct Ring {
    const char* name;
    float radius;
    const char* collision;
  };
  for (const Ring& ring : {Ring{"Near", 2, "local.RunScript(Hit);"},
                           Ring{"Far", 5, "if ( parent/NearEmpty.GetActive() ) { local.RunScript(Hit); }"}}) {
    Trigger& sensor = Place<Trigger>(tower, ring.name, {0, 0.5f, 0});
    RunScriptText(sensor,
                  "this.SetGeometryCollisionBits(3); this.SetCollisionRepeatTime(0.05); this.SetTriggerRadius(" +
                      std::to_string(ring.radius) + ");",
                  nullptr);
    sensor.ScriptRecord("OnTriggerCollision").text = ring.collision;
  }
  tower.FindChildByName("Near")->ScriptRecord("OnTriggerEnter").text = "parent/NearEmpty.SetActive(0);";
  tower.FindChildByName("Near")->ScriptRecord("OnTriggerExit").text = "parent/NearEmpty.SetActive(1);";
  SimObject& far = Place<SimObject>(*room, "FarCrate", {3.8f, 0.5f, 0});
  MoveCrate(1.2f);
  Object& nearHits = Add(*room, "NearHits");
  Object& farHits = Add(*room, "FarHits");
  for (auto [target, hits] : {std::pair<Object*, Object*>{crate, &nearHits}, {&far, &farHits}}) {
    hits->SetPosition({0, 0, 0}, false);
    target->ScriptRecord("Hit").text = hits->GetTreePath() + ".AddPosition(1, 0, 0);";
  }
  Start();
  RunFrames(30);
  EXPECT_GT(nearHits.GetPosition().x, 0.0f);
  EXPECT_EQ(farHits.GetPosition().x, 0.0f) << "the farther crate is shot while a nearer one is in the inner ring";

  MoveCrate(15);
  RunFrames(30);
  EXPECT_GT(farHits.GetPosition().x, 0.0f);
}

// Trigger, PhysicsMagnet and LookAt: switched off, the physics-start message
// builds nothing of theirs but still reaches their children.
TEST_F(TriggerTest, SwitchedOffSensorsBuildNoGeometryWhileTheirChildrenDo) {
  for (int classId : {kClassTrigger, kClassPhysicsMagnet, kClassLookAt}) {
    SCOPED_TRACE(classId);
    Object* sensor = CreateObject(classId, nullptr, *room, "Sensor");
    sensor->ExecuteCommand(kCommandInitializeNewObject, nullptr);
    Object& child = AddBlock(*sensor, "Child", {3, 3, 3}, 1);
    Start();
    ASSERT_TRUE(sensor->GetPhysics()->geometries[0]->HasLiveGeometry());
    sensor->Stop();
    child.ExecuteCommand(kCommandReleasePhysics, nullptr);
    ASSERT_FALSE(child.GetPhysics()->geometries[0]->HasLiveGeometry());
    sensor->ExecuteCommand(kCommandCreatePhysics, nullptr);
    EXPECT_FALSE(sensor->GetPhysics()->geometries[0]->HasLiveGeometry());
    EXPECT_TRUE(child.GetPhysics()->geometries[0]->HasLiveGeometry());
    DestroyObjectTree(room->DetachChild(*sensor));
  }
}

}  // namespace
}  // namespace tge::test
