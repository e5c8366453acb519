// An object inactive when its tree starts is never started: made active
// later by a script it stays unarmed, and that is said once for it, with
// what it went without. Objects active at the start, and copies of the
// inactive one, run as always and nothing is said of them.
#include <string>

#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/props/Trigger.h"
#include "tests/engine/props/PropsFixture.h"

namespace tge::test {
namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class InactiveAtStartTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    Place<SimObject>(*room, "Crate", {0, 0.5f, 0});
  }

  // A tower at the origin whose Trigger "Eyes" sees the crate and moves the
  // object hits along x at each OnTriggerCollision.
  Object& AddTower(const std::string& name, Object& hits) {
    Object& tower = Add(*room, name);
    tower.SetPosition({0, 0, 0}, false);
    Trigger& eyes = Place<Trigger>(tower, "Eyes", {0, 1.2f, 0});
    RunScriptText(eyes, "this.SetGeometryCollisionBits(3); this.SetCollisionRepeatTime(0.05);", nullptr);
    eyes.ScriptRecord("OnTriggerCollision").text = hits.GetTreePath() + ".AddPosition(1, 0, 0);";
    return tower;
  }

  Object& AddCounter(const std::string& name) {
    Object& counter = Add(*room, name);
    counter.SetPosition({0, 0, 0}, false);
    return counter;
  }

  // What standard error received while the script ran on the room.
  std::string Said(const std::string& script) {
    ::testing::internal::CaptureStderr();
    RunScriptText(*room, script, nullptr);
    return ::testing::internal::GetCapturedStderr();
  }
};

// The tower written inactive, made active and its physics started, notices
// the crate but never raises OnTriggerCollision; a copy of it does, as the
// tower written active does, and only the first is said, once.
TEST_F(InactiveAtStartTest, ATowerWrittenInactiveStaysUnarmedAndSaysSoOnceWhileItsCopyAndALiveTowerFire) {
  Object& unarmedHits = AddCounter("UnarmedHits");
  Object& liveHits = AddCounter("LiveHits");
  AddTower("Tower", unarmedHits).SetActive(false);
  Object& live = AddTower("Live", liveHits);
  Add(*room, "Built").SetPosition({0, 0, 0}, false);
  Start();

  const std::string said = Said(
      "this/Tower.SetActive(1); this/Tower.StartPhysics(); this/Tower.SetActive(0); this/Tower.SetActive(1); "
      "this/Live.SetActive(0); this/Live.SetActive(1);");
  EXPECT_EQ(CountOf(said, "Object /Room/Tower: made active, but it was inactive when its tree was started"), 1)
      << said;
  EXPECT_NE(said.find("never raises OnTriggerCollision), no physics built"), std::string::npos);
  EXPECT_NE(said.find("Copy or SpawnObjectInPlace"), std::string::npos);
  EXPECT_EQ(CountOf(said, "\n"), 1) << said;
  RunFrames(30);
  EXPECT_EQ(unarmedHits.GetPosition().x, 0.0f);
  EXPECT_GT(liveHits.GetPosition().x, 0.0f);
  EXPECT_TRUE(live.GetActive());

  EXPECT_EQ(Said("this/Tower.SetActive(0); this/Tower.Copy(this/Built); this/Tower.SetActive(1);"), "");
  RunFrames(30);
  EXPECT_GT(unarmedHits.GetPosition().x, 0.0f) << "the copy raises OnTriggerCollision";
}

// What is said follows what the object went without: nothing for a marker
// without children, the physics alone for a Trigger written inactive (its
// own start ran; StartPhysics arms it), nothing of the start for a tree a
// widget starts when shown.
TEST_F(InactiveAtStartTest, WhatIsSaidFollowsWhatTheObjectWentWithout) {
  Add(*room, "Marker").SetActive(false);
  auto& pad = Place<Trigger>(*room, "Pad", {0, 1.2f, 0});
  RunScriptText(pad, "this.SetGeometryCollisionBits(3);", nullptr);
  pad.SetActive(false);
  Object& menu = Add(*room, "Menu");
  menu.SetActive(false);
  Add(menu, "Panel", kClassWindow);
  Object& gate = Add(*room, "Gate");
  gate.SetActive(false);
  gate.ScriptRecord("OnPrecalculate").text = "this.SetPosition(0, 0, 0);";
  Start();

  struct Case {
    const char* name;
    const char* said;
  };
  const Case cases[] = {
      {"Marker", ""},
      {"Pad", "Trigger /Room/Pad: made active, but it was inactive when its tree was started, so its physics was not "
              "built; call StartPhysics() on it once it is active\n"},
      {"Menu", ""},
      {"Gate", "Object /Room/Gate: made active, but it was inactive when its tree was started, so it was never "
               "started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = Said(std::string("this/") + c.name + ".SetActive(1);");
    EXPECT_EQ(said.substr(0, std::string(c.said).size()), c.said);
    EXPECT_EQ(said.empty(), std::string(c.said).empty()) << said;
  }
  EXPECT_EQ(Said("this/Pad.StartPhysics();"), "");
  RunFrames(2);
  EXPECT_EQ(Count(Trigger::kOnTriggerEnter), 1);
}

}  // namespace
}  // namespace tge::test
