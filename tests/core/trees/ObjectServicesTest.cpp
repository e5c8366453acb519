/*
 * Checks how the object services delete, clone, copy, move and index objects in the World tree.
 * Each test builds a small tree under the fixture's World with AddProbe, then drives it through
 * the services, object commands or script text. It then checks child counts, live-object counts,
 * memory-budget use, the tree messages a parent logged, or which object a global-access lookup
 * returns. Deferred deletions sit in a queue until services.DeletePendingObjects runs, which
 * stands in for the frame step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/object/ChildIndex.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/world/CommandScheduler.h"
#include "core/world/File.h"
#include "core/MemoryBudget.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/ObjectTestTypes.h"
#include "tests/core/WorldTestUtil.h"

namespace tge::test {
namespace {

using ObjectServicesTest = WorldTest;

// Scans the probe's recorded calls in order and stops at the first one with the id; an empty call
// list gives false.
bool Received(const Probe& probe, int id) {
  for (const ProbeCall& call : probe.calls) {
    if (call.id == id) return true;
  }
  return false;
}

// Logs the internal tree messages a parent gets.
class Parent : public Probe {
 public:
  // Logs only the three tree messages, in the order they arrive, then hands every id to Probe so
  // its usual recording still happens.
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kCommandChildDeleted || id == kCommandChildMoved || id == kCommandChildAdded) messages.push_back(id);
    return Probe::ExecuteCommand(id, args);
  }
  // Tests compare this with an exact vector, so a missing, extra or repeated tree message fails
  // them.
  std::vector<std::uint32_t> messages;
};

// The second Delete(true) returns false, and the later services.DeleteObject call adds no second
// queue entry: the pending count stays at 1 and the object stays a child until the frame step.
TEST_F(ObjectServicesTest, ADeferredDeletionIsQueuedOnceAndWaitsForTheFrameStep) {
  Probe& probe = AddProbe();
  EXPECT_TRUE(probe.Delete(true));
  EXPECT_FALSE(probe.Delete(true)) << "already being deleted";
  services.DeleteObject(probe, true);
  EXPECT_EQ(services.GetPendingDeletionCount(), 1);
  EXPECT_EQ(world->GetChildCount(), 1);
  services.DeletePendingObjects();
  EXPECT_EQ(world->GetChildCount(), 0);
}

// A deletion queued for the frame step, and a subtree retired under a hold,
// are charged to the memory budget until they go.
TEST_F(ObjectServicesTest, DeletionsAreChargedWhileTheyWait) {
  // own sums the charged bytes of five objects: the parent, its three children and the queued
  // probe.
  Probe& parent = AddProbe("parent");
  std::size_t own = parent.GetChargedBytes();
  for (int i = 0; i < 3; ++i) own += AddProbe(parent, "child").GetChargedBytes();
  Probe& queued = AddProbe("queued");
  own += queued.GetChargedBytes();
  const MemoryBudget& budget = GetMemoryBudget();
  const std::size_t before = budget.Used();
  queued.Delete(true);
  const std::size_t waiting = budget.Used();
  // Queuing a deferred deletion adds its own charge on top of the object's.
  EXPECT_GT(waiting, before);
  services.HoldDeletions();
  parent.Delete(false);
  // Deleting the parent under a hold retires four objects, the parent and three children, at 32
  // bytes or more each, so the budget rises by at least 128 over waiting.
  EXPECT_GE(budget.Used(), waiting + 4 * 32) << "an anchor for each object retired";
  services.ReleaseDeletions();
  services.DeletePendingObjects();
  // After the release and the frame step, the queue charge, the anchors and all five objects' own
  // bytes are gone together.
  EXPECT_EQ(budget.Used(), before - own);
}

// The grandchild, the parent and then the child are queued, but destroying the parent takes the
// other two with it; their queue entries must be dropped, not deleted again, so the live count
// falls by exactly 3.
TEST_F(ObjectServicesTest, QueuedObjectsInsideADestroyedSubtreeAreDropped) {
  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe(parent, "child");
  Probe& grandchild = AddProbe(child, "grandchild");
  grandchild.Delete(true);
  parent.Delete(true);
  child.Delete(true);
  const int before = Object::GetLiveObjectCount();
  services.DeletePendingObjects();
  EXPECT_EQ(Object::GetLiveObjectCount(), before - 3);
  EXPECT_EQ(world->GetChildCount(), 0);
}

// The parent is flagged killed, so deleting its last child queues the parent too; that entry is
// made while the queue is being worked and waits for the following step.
TEST_F(ObjectServicesTest, DeletionsQueuedWhileTheQueueIsWorkedWaitAFrame) {
  auto parent = std::make_unique<Parent>();
  parent->SetWorld(world.get());
  Parent& killed = static_cast<Parent&>(*world->AddChild(std::move(parent)));
  Probe& child = AddProbe(killed, "last child");
  killed.SetFlag(kFlagKilled, true);
  child.Delete(true);
  services.DeletePendingObjects();
  EXPECT_EQ(killed.messages, (std::vector<std::uint32_t>{kCommandChildDeleted}));
  EXPECT_EQ(world->GetChildCount(), 1) << "the killed parent goes at the next frame step";
  EXPECT_EQ(services.GetPendingDeletionCount(), 1);
  services.DeletePendingObjects();
  EXPECT_EQ(world->GetChildCount(), 0);
}

// A File unloaded with DeleteObjectsNextFrame: its child leaves the tree at
// once and works until the next frame step; what is deleted meanwhile keeps
// its memory as long, since the child may still point at it.
TEST_F(ObjectServicesTest, ADetachedChildWorksUntilTheFrameStepAndHoldsWhatGoesMeanwhile) {
  // With DeleteObjectsNextFrame set, the crate has a call 0.1 s away when the File is unloaded.
  auto& file = static_cast<File&>(*world->AddChild(std::make_unique<File>()));
  file.SetWorld(world.get());
  file.SetFileFlag(kFileDeleteObjectsNextFrame, true);
  Probe& crate = AddProbe(file, "crate");
  world->DelayCommand(crate, kProbeNone, nullptr, 0.1f, kScheduleGeneral);
  Probe& room = AddProbe("room");
  const int live = Object::GetLiveObjectCount();
  // The unload takes the crate out of the File at once but does not retire it.
  file.FileUnload();
  EXPECT_EQ(file.GetChildCount(), 0);
  EXPECT_EQ(crate.GetParent(), nullptr);
  EXPECT_FALSE(crate.IsRetired());
  // Room is deleted at once and retired, yet the live count below stays the same: its memory is
  // kept until the frame step because the detached crate may still point at it.
  room.Delete(false);
  EXPECT_TRUE(room.IsRetired());
  // Four ticks of 0.0625 s come to 0.25 s, past the 0.1 s delay, so the detached crate's call
  // still fires exactly once.
  for (int i = 0; i < 4; ++i) Tick(0.0625);
  EXPECT_EQ(crate.CountCalls(kProbeNone), 1);
  EXPECT_EQ(Object::GetLiveObjectCount(), live) << "the room waits for the crate";
  services.DeletePendingObjects();
  // The frame step frees both the crate and the room.
  EXPECT_EQ(Object::GetLiveObjectCount(), live - 2);
}

// Second is flagged first, so it stands before first in the list; flagging first twice and adding
// second again make no duplicate entries, and the lookup returns the earliest joiner.
TEST_F(ObjectServicesTest, TheGlobalAccessListHoldsAnObjectOnceAndForgetsItWhenItGoes) {
  Probe& first = AddProbe("shared");
  Probe& second = AddProbe("shared");
  std::int32_t on = 1;
  second.ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
  first.ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
  first.ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
  services.AddGlobalAccessObject(second);
  EXPECT_EQ(services.FindGlobalAccessObject("shared"), &second);
  second.Delete(false);
  EXPECT_EQ(services.FindGlobalAccessObject("shared"), &first);
  std::int32_t off = 0;
  first.ExecuteCommand(kCommandSetGlobalScriptAccess, &off);
  EXPECT_EQ(services.FindGlobalAccessObject("shared"), nullptr);
  EXPECT_EQ(services.FindGlobalAccessObject("Shared"), nullptr);
}

// Global access follows the object: a copy joins the list, a renamed
// object is found by its new name only, un-flagging or deleting takes it
// out.
TEST_F(ObjectServicesTest, GlobalAccessFollowsCopiesRenamesAndDeletions) {
  // The copy keeps the global-access flag and joins after the door, so "Door" still finds the
  // door.
  Probe& door = AddProbe("Door");
  Probe& room = AddProbe("Room2");
  RunScriptText(door, "this.SetGlobalScriptAccess(1); this.Copy(/Room2);", nullptr);
  ASSERT_EQ(room.GetChildCount(), 1);
  Object& copy = *room.GetChild(0);
  EXPECT_EQ(services.FindGlobalAccessObject("Door"), &door) << "the first of the two";
  RunScriptText(copy, "this.SetName(Door2);", nullptr);
  // global/Door2 is resolved through the list by the current name, so it reaches the renamed copy
  // and leaves the door active.
  RunScriptText(door, "global/Door2.SetActive(0);", nullptr);
  EXPECT_FALSE(copy.GetActive());
  EXPECT_TRUE(door.GetActive());

  RunScriptText(door, "this.SetName(Gate);", nullptr);
  EXPECT_EQ(services.FindGlobalAccessObject("Gate"), &door);
  EXPECT_EQ(services.FindGlobalAccessObject("Door"), nullptr);
  RunScriptText(copy, "this.SetGlobalScriptAccess(0); this.SetName(Door3);", nullptr);
  EXPECT_EQ(services.FindGlobalAccessObject("Door3"), nullptr) << "renaming does not bring it back";
  // Kill defers the deletion, but the object leaves the list at once, and the rename that follows
  // does not put it back.
  RunScriptText(door, "this.Kill(); this.SetName(Door4);", nullptr);
  EXPECT_FALSE(door.IsRetired()) << "its deletion waits for the next frame step";
  EXPECT_EQ(services.FindGlobalAccessObject("Gate"), nullptr);
  EXPECT_EQ(services.FindGlobalAccessObject("Door4"), nullptr) << "an object being deleted stays out";
}

// Deleting objects, alone or with the subtree around them, leaves the first
// of a name that is still there found, in the order the objects joined; a
// new object may take a gone one's place in memory and joins last.
TEST_F(ObjectServicesTest, GlobalAccessFindsTheFirstOfANameStillThereAfterDeletions) {
  // This makes 41 keys: keys[0] under Room and keys[1] to keys[40] directly under the World, all
  // flagged in that order.
  std::int32_t on = 1;
  Probe& room = AddProbe("Room");
  std::vector<Probe*> keys = {&AddProbe(room, "Key")};
  for (int i = 0; i < 40; ++i) keys.push_back(&AddProbe("Key"));
  for (Probe* key : keys) key->ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), keys[0]);
  room.Delete(false);
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), keys[1]) << "gone with its parent";
  // This deletes the odd keys 1 to 39; those with i % 4 == 1 (1, 5, 9 and so on) are deferred, the
  // rest (3, 7 and so on) are deleted at once.
  for (int i = 1; i < 40; i += 2) keys[static_cast<std::size_t>(i)]->Delete(i % 4 == 1);
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), keys[2]) << "a deferred deletion leaves at once too";
  services.DeletePendingObjects();
  // The new key may reuse a freed key's memory, but it joins at the end of the list, behind
  // keys[40].
  Probe& late = AddProbe("Key");
  late.ExecuteCommand(kCommandSetGlobalScriptAccess, &on);
  // The even keys are found in joining order, 2, 4, … 38, each deleted once it has been found.
  for (int i = 2; i < 40; i += 2) {
    EXPECT_EQ(services.FindGlobalAccessObject("Key"), keys[static_cast<std::size_t>(i)]);
    keys[static_cast<std::size_t>(i)]->Delete(false);
  }
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), keys[40]);
  keys[40]->Delete(false);
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), &late);
  late.SetName("Lock");
  EXPECT_EQ(services.FindGlobalAccessObject("Key"), nullptr);
  EXPECT_EQ(services.FindGlobalAccessObject("Lock"), &late);
}

// The source is inactive and has children a and b, with c under b; the clone is made under a
// target in a second World.
TEST_F(ObjectServicesTest, ACloneCopiesTheSubtreeIntoTheParentsWorld) {
  Probe& source = AddProbe("source");
  source.SetActive(false);
  AddProbe(source, "a");
  AddProbe(AddProbe(source, "b"), "c");
  World other;
  Object* target = CreateObject(kClassObject, nullptr, other, "target");
  Object* clone = services.CloneObject(source, *target, true, false, false);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->GetActive());
  EXPECT_EQ(clone->GetTreePath(), "/target/source");
  ASSERT_EQ(clone->GetChildCount(), 2);
  Object* c = clone->FindChildByName("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetWorld(), &other);
  EXPECT_EQ(source.GetChildCount(), 2) << "the source is untouched";
}

// Copy and Move take a pointer to the target Object pointer. A target inside the source's subtree,
// or the source itself, is refused, leaving both trees unchanged.
TEST_F(ObjectServicesTest, CopyAndMoveIntoTheObjectsOwnSubtreeAreRefused) {
  Probe& source = AddProbe("source");
  Probe& inside = AddProbe(source, "inside");
  Object* ownTree = &inside;
  source.ExecuteCommand(kCommandCopy, &ownTree);
  source.ExecuteCommand(kCommandMove, &ownTree);
  EXPECT_EQ(source.GetChildCount(), 1);
  EXPECT_EQ(inside.GetChildCount(), 0);
  EXPECT_EQ(source.GetParent(), world.get());
  Object* self = &source;
  source.ExecuteCommand(kCommandCopy, &self);
  EXPECT_EQ(source.GetChildCount(), 1);
}

// A chain down to the tree's last level (the World being the first): every
// way a script grows the tree stops there and says so, leaving both places
// as they were; one level up the same growth is taken.
TEST_F(ObjectServicesTest, CopyMoveAndCreateObjectStopAtTheTreesLastLevel) {
  // levels[0] is a placeholder, so each index equals a tree level with the World at level 1; the
  // loop stops once levels[kMaxTreeDepth] exists.
  std::vector<Object*> levels{nullptr, world.get()};  // levels[n] stands at level n
  while (static_cast<int>(levels.size()) <= Object::kMaxTreeDepth) {
    levels.push_back(&AddProbe(*levels.back(), "L" + std::to_string(levels.size())));
  }
  for (const int level : {998, 999, 1000}) RunScriptText(*levels[level], "this.SetGlobalScriptAccess(1);", nullptr);
  Probe& pair = AddProbe("Pair");
  AddProbe(pair, "Inner");
  struct Case {
    const char* script;
    int level;
    bool grows;
    const char* said;
  };
  // Pair carries Inner one level below it. Under L998, Inner lands at level 1000 and fits; under
  // L999 it would stand at 1001 and is refused. Made under L999 stands at 1000; under L1000 it is
  // refused. The Move at L999 runs before the Move at L998, so Pair ends under L998.
  const Case cases[] = {
      {"this.CreateObject(FX_CLSID_SA_BASE,Made);", 999, true, ""},
      {"this.CreateObject(FX_CLSID_SA_BASE,Made);", 1000, false,
       "Object tree: CreateObject of \"Made\" under \"L1000\" refused: it would stand deeper than the 1000 "
       "levels a tree holds (\"L1000\" is at level 1000)\n"},
      {"global/Pair.Copy(this);", 998, true, ""},
      {"global/Pair.Copy(this);", 999, false, "Object tree: Copy of \"Pair\" under \"L999\" refused"},
      {"global/Pair.Move(this);", 999, false, "Object tree: Move of \"Pair\" under \"L999\" refused"},
      {"global/Pair.Move(this);", 998, true, ""},
  };
  RunScriptText(pair, "this.SetGlobalScriptAccess(1);", nullptr);
  for (const Case& c : cases) {
    Object& target = *levels[static_cast<std::size_t>(c.level)];
    const int children = target.GetChildCount();
    ::testing::internal::CaptureStderr();
    RunScriptText(target, c.script, nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(target.GetChildCount(), children + (c.grows ? 1 : 0)) << c.script << " at " << c.level;
    // Only the start of the output is compared; for the growing cases the expected text is empty,
    // so any output passes.
    EXPECT_EQ(said.substr(0, std::string(c.said).size()), c.said) << c.script << " at " << c.level;
    if (!c.grows) {
      EXPECT_NE(pair.GetParent(), &target);
    }
  }
  EXPECT_EQ(pair.GetParent(), levels[998]);
  EXPECT_EQ(pair.GetChild(0)->GetTreeLevel(), 1000);
  // AddChild returns nullptr once the new child would pass the last level.
  EXPECT_EQ(levels[1000]->AddChild(std::make_unique<Probe>()), nullptr) << "the tree's own primitive refuses too";
  // Pair moved under L999 would put Inner at level 1001, so this is refused as well.
  EXPECT_FALSE(levels[999]->AddChild(pair));
}

// Past the memory budget (lowered here to what is used) every way a script
// makes objects is refused and said, and the script goes on.
TEST_F(ObjectServicesTest, ScriptsMakeNoObjectsPastTheBudget) {
  Probe& b = AddProbe("B");
  Object* made = CreateObject(kClassObject, nullptr, *world, "A");
  ASSERT_NE(made, nullptr);
  // SetLimit returns the previous limit, which is restored at the end so later tests see the
  // normal budget.
  const std::size_t limit = GetMemoryBudget().SetLimit(GetMemoryBudget().Used());
  const char* cases[][2] = {
      {"this.CreateObject(FX_CLSID_SA_BASE,Made);", "Objects: CreateObject under \"/B\" refused"},
      {"this.SpawnObjectInPlace(/A,0);", "Objects: Copy of \"A\" under \"/B\" refused"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // The SetActive(0) appended after the refused call shows that the script kept running after
    // the refusal.
    RunScriptText(b, std::string(c[0]) + " this.SetActive(0);", nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.substr(0, std::string(c[1]).size()), c[1]) << said;
    EXPECT_EQ(b.GetChildCount(), 0);
    EXPECT_FALSE(b.GetActive()) << "the script goes on";
  }
  GetMemoryBudget().SetLimit(limit);
}

// A copy is one step, weighed whole before it is made: a runaway of copies
// ends at its bound, never a whole copy past it. The bound pays for one copy
// of the group, not two.
TEST_F(ObjectServicesTest, ACopyTheWorkLeftCannotPayForIsNotMade) {
  // One copy of Group makes 201 objects (Group and 200 children) and indexes 200 children; the
  // bound is 1.5 times that cost.
  constexpr int kGroup = 200;
  Probe& group = AddProbe("Group");
  for (int i = 0; i < kGroup; ++i) AddProbe(group, "G" + std::to_string(i));
  Probe& bin = AddProbe("Bin");
  bin.SetUseScript(true);
  bin.GetScripts()->push_back({"Go", "global/Group.Copy(this); global/Group.Copy(this); this.SetActive(0);",
                               FindCommandId(&bin, "Go"), 0});
  RunScriptText(group, "this.SetGlobalScriptAccess(1);", nullptr);
  const long long weight = kWorkPerObjectMade * (kGroup + 1) + kWorkPerChildIndexed * kGroup;
  // The first copy fits inside the bound; the second would pass it, so it is refused whole before
  // it starts.
  const long long bound = SetScriptWorkBound(weight * 3 / 2);
  ::testing::internal::CaptureStderr();
  bin.RunScript("Go", nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(bound);
  EXPECT_EQ(bin.GetChildCount(), 1);
  // Unlike a budget refusal, reaching the work bound stops the script, so SetActive(0) never runs.
  EXPECT_TRUE(bin.GetActive()) << "the script stopped at the copy it could not pay for";
  EXPECT_NE(said.find("reached its bound"), std::string::npos) << said;
}

// The moved probe and its child switch from the fixture's World to other.
TEST_F(ObjectServicesTest, MovingUnderAnotherWorldUpdatesTheWholeSubtree) {
  auto oldParent = std::make_unique<Parent>();
  auto newParent = std::make_unique<Parent>();
  World other;
  newParent->SetWorld(&other);
  Parent& from = static_cast<Parent&>(*world->AddChild(std::move(oldParent)));
  Parent& to = static_cast<Parent&>(*other.AddChild(std::move(newParent)));
  from.SetWorld(world.get());
  Probe& moving = AddProbe(from, "moving");
  Probe& below = AddProbe(moving, "below");
  Object* target = &to;
  moving.ExecuteCommand(kCommandMove, &target);
  EXPECT_EQ(moving.GetParent(), &to);
  EXPECT_EQ(below.GetWorld(), &other);
  // The old parent logs only ChildMoved and the new parent only ChildAdded; the moved object
  // itself gets no kProbeNone call.
  EXPECT_EQ(from.messages, (std::vector<std::uint32_t>{kCommandChildMoved}));
  EXPECT_EQ(to.messages, (std::vector<std::uint32_t>{kCommandChildAdded}));
  EXPECT_FALSE(Received(moving, kProbeNone));
}

TEST_F(ObjectServicesTest, MovingUnderAnotherWorldCarriesTheUpdateRegistration) {
  World other;
  Probe& holder = AddProbe(other, "holder");
  Probe& moving = AddProbe("moving");
  Probe& below = AddProbe(moving, "below");
  moving.EnableUpdate();
  below.EnableUpdate();
  Object* target = &holder;
  moving.ExecuteCommand(kCommandMove, &target);
  // Ticking the fixture's World after the move updates neither object; only the World they moved
  // into updates each of them once.
  Tick(0.1);
  EXPECT_EQ(moving.updates, 0);
  EXPECT_EQ(below.updates, 0);
  other.WorldTick();
  EXPECT_EQ(moving.updates, 1);
  EXPECT_EQ(below.updates, 1);
}

TEST_F(ObjectServicesTest, DeletingAtOnceDestroysChildrenFirstAndTellsTheParent) {
  std::vector<std::string> destroyed;
  auto parent = std::make_unique<Parent>();
  Parent& holder = static_cast<Parent&>(*world->AddChild(std::move(parent)));
  // Named records each object's name in destroyed as it is destroyed.
  Object* doomed = holder.AddChild(test::Named("doomed", 0, &destroyed));
  doomed->AddChild(test::Named("first", 0, &destroyed));
  doomed->AddChild(test::Named("second", 0, &destroyed));
  services.DeleteObject(*doomed, false);
  // Deleting at once destroys the children in their order before the object itself, and the holder
  // gets one ChildDeleted.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"first", "second", "doomed"}));
  EXPECT_EQ(holder.messages, (std::vector<std::uint32_t>{kCommandChildDeleted}));
}

}  // namespace
}  // namespace tge::test
