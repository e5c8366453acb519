// The bits a running object sets in a flag word its file record holds: an
// object that has run saves the record it saved before it ran, and the save
// leaves it running as it was. Each case puts one type into running state
// through its own path (a link, the pointer over a widget, a contact).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/registry/ClassIds.h"
#include "objects/gameplay/props/Door.h"
#include "objects/scene/animation/NodeAnimation.h"
#include "objects/ui/widgets/Button.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/ObjectRecordBytes.h"

namespace tge::test {
namespace {

// The settings a case gives, the running state it sets, and whether the
// object still has it.
struct RunningCase {
  int classId;
  std::function<void(Object&)> setUp;
  std::function<void(Object&)> run;
  std::function<bool(Object&)> stillRunning;
};

void PointerOver(Object& widget) { static_cast<Window&>(widget).OnPointerEnter({}); }

bool StillOver(Object& button) { return static_cast<Button&>(button).IsPointerOver(); }

// A node walk heads for a child of its start node once linked.
void AddNode(Object& walk) { CreateObject(kClassObject, nullptr, *walk.GetParent(), "Node"); }
void Link(Object& object) { object.Precalculate(); }

bool HeadsForTheNode(Object& walk) { return static_cast<NodeAnimation&>(walk).GetNextNode() != nullptr; }

// A trigger with an enter script notes at its link that it has one.
void AddEnterScript(Object& trigger) { trigger.ScriptRecord("OnTriggerEnter").text = "this.SetActive(1);"; }

void Bump(Object& door) { static_cast<Door&>(door).HandleContact(nullptr, nullptr, nullptr, 0); }

const std::vector<RunningCase>& Cases() {
  static const std::vector<RunningCase> cases = {
      {kClassNodeAnimation, AddNode, Link, HeadsForTheNode},
      {kClassButton, nullptr, PointerOver, StillOver},
      {kClassCheckBox, nullptr, PointerOver, nullptr},
      {kClassListBox, nullptr, PointerOver, nullptr},
      {kClassSlider, nullptr, PointerOver, nullptr},
      {kClassTrigger, AddEnterScript, Link, nullptr},
      {kClassDoor, nullptr, Bump, nullptr},
  };
  return cases;
}

using RunningBitsTest = EngineTest;

TEST_F(RunningBitsTest, AnObjectThatRanSavesTheRecordItSavedBeforeAndRunsOn) {
  for (const RunningCase& c : Cases()) {
    SCOPED_TRACE(GetClassName(c.classId));
    Object& holder = Add(*engine, "Holder");
    Object& object = *CreateObject(c.classId, nullptr, holder, "Running");
    if (c.setUp) c.setUp(object);
    const std::vector<std::uint8_t> before = SaveRecord(object);
    c.run(object);
    EXPECT_EQ(SaveRecord(object), before);
    if (c.stillRunning) EXPECT_TRUE(c.stillRunning(object)) << "the save left the running state alone";
  }
}

}  // namespace
}  // namespace tge::test
