/*
 * Checks that a command broadcast from a parent, and ForEachChild, reach each child still present
 * when its turn comes exactly once, even when a child's handler deletes, moves or adds objects.
 * The fixture builds "p" with probes a to d, counts each call by name and runs onA once when a is
 * reached. The nested test checks that a walk started inside another keeps its own child list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "tests/core/WorldTestUtil.h"

namespace tge::test {
namespace {

// Parent "p" with children a, b, c, d; a broadcast reaches the parent, then
// each child. What a's call does to the others is the case.
class ChildWalkTest : public WorldTest {
 public:
  using WorldTest::AddProbe;
  using WorldTest::services;
  using WorldTest::world;

  void SetUp() override {
    WorldTest::SetUp();
    Build();
  }

  void Build() {
    parent = &AddProbe("p");
    for (const char* name : {"a", "b", "c", "d"}) Count(AddProbe(*parent, name));
  }

  Probe& Count(Probe& probe) {
    probe.onCall = [this](Probe& self, const ProbeCall&) {
      ++reached[self.GetName()];
      // onA is checked because it is cleared before each change runs and is empty between cases.
      if (self.GetName() == "a" && onA) onA(self);
    };
    return probe;
  }
  // The cast assumes the child found is a Probe, which holds for children made by Build and Count.
  Probe& Child(const char* name) { return static_cast<Probe&>(*parent->FindChildByName(name)); }
  void Broadcast() { BroadcastCommand(*parent, kProbeNone, nullptr); }

  Probe* parent = nullptr;
  std::map<std::string, int> reached;
  std::function<void(Probe&)> onA;
};

TEST_F(ChildWalkTest, EveryChildThatStaysIsReachedOnceWhateverASiblingDoes) {
  struct Case {
    const char* what;
    std::function<void(ChildWalkTest&, Probe& a)> change;
    std::map<std::string, int> expected;
  };
  const Case cases[] = {
      {"a deletes itself", [](ChildWalkTest&, Probe& a) { a.Delete(false); }, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"a moves away", [](ChildWalkTest& t, Probe& a) { t.services.MoveObject(a, *t.world); },
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"a deletes c", [](ChildWalkTest& t, Probe&) { t.Child("c").Delete(false); }, {{"a", 1}, {"b", 1}, {"d", 1}}},
      {"a adds e", [](ChildWalkTest& t, Probe&) { t.Count(t.AddProbe(*t.parent, "e")); },
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"a moves b away and back",
       [](ChildWalkTest& t, Probe&) {
         t.services.MoveObject(t.Child("b"), *t.world);
         // b ends up back under p after a, so it is still reached once.
         t.services.MoveObject(*t.world->FindChildByName("b"), *t.parent);
       },
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
      {"a deletes the parent", [](ChildWalkTest& t, Probe&) { t.parent->Delete(false); }, {{"a", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (parent == nullptr) Build();
    reached.clear();
    // onA clears itself first, so the change runs only once even if a is reached again.
    onA = [&](Probe& a) {
      onA = nullptr;
      c.change(*this, a);
    };
    Broadcast();
    // e, added during the walk, is not reached; a deleted c is skipped; deleting p ends the walk
    // after a.
    EXPECT_EQ(reached, c.expected);
    // Each case empties the world, so Build makes a fresh parent on the next pass.
    parent = nullptr;
    while (world->GetChildCount() > 0) world->GetChild(0)->Delete(false);
  }
}

// The walks share one store: a walk nested in another gets its own share
// and hands it back.
TEST_F(ChildWalkTest, NestedWalksKeepTheirOwnChildren) {
  std::string order;
  ForEachChild(*parent, [&](Object& outer) {
    order += outer.GetName();
    if (outer.GetName() == "b") {
      for (const char* name : {"x", "y"}) AddProbe(outer, name);
      ForEachChild(outer, [&](Object& inner) { order += inner.GetName(); });
    }
  });
  // x and y, added to b during the outer walk, come between b and c, and the outer walk goes on to
  // c and d.
  EXPECT_EQ(order, "abxycd");
}

}  // namespace
}  // namespace tge::test
