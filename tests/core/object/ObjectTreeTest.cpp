#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/ObjectTestTypes.h"

namespace tge {
namespace {

using test::Named;

Space* FakeSpace(int& storage) { return reinterpret_cast<Space*>(&storage); }

// root
//   a (class 2)
//     x (class 3)
//   x (class 2)
//     b (class 5)
class ObjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Named("root");
    a_ = root_->AddChild(Named("a", 2));
    grandchild_ = a_->AddChild(Named("x", 3));
    secondX_ = root_->AddChild(Named("x", 2));
    b_ = secondX_->AddChild(Named("b", 5));
  }

  std::unique_ptr<Object> root_;
  Object* a_ = nullptr;
  Object* grandchild_ = nullptr;
  Object* secondX_ = nullptr;
  Object* b_ = nullptr;
};

TEST_F(ObjectTreeTest, FindChildByNameIsDepthFirstPreOrder) {
  EXPECT_EQ(root_->FindChildByName("x"), grandchild_);
  EXPECT_EQ(root_->FindChildByName("x", 2), secondX_);
  EXPECT_EQ(root_->FindChildByName("X"), nullptr);
  EXPECT_EQ(root_->FindChildByName("root"), nullptr);
  EXPECT_EQ(root_->FindChildByClass(5), b_);
  EXPECT_EQ(root_->FindChildByClass(0), nullptr);
}

TEST_F(ObjectTreeTest, CollectSkipsDeletingSubtreesAndStopsBelowStopClass) {
  std::vector<Object*> all;
  root_->CollectDescendants(all, -1, -1);
  EXPECT_EQ(all, (std::vector<Object*>{a_, grandchild_, secondX_, b_}));

  std::vector<Object*> stopped;
  root_->CollectDescendants(stopped, -1, 2);
  EXPECT_EQ(stopped, (std::vector<Object*>{a_, secondX_}));

  a_->SetFlag(kFlagDeleting, true);
  std::vector<Object*> byClass;
  const int classes[] = {2, 3, 5};
  root_->CollectDescendantsByClass(byClass, classes, -1);
  EXPECT_EQ(byClass, (std::vector<Object*>{secondX_, b_}));
}

TEST_F(ObjectTreeTest, TreePathLeavesOutTheRoot) {
  EXPECT_EQ(b_->GetTreePath(), "/x/b");
  EXPECT_EQ(root_->GetTreePath(), "");
}

TEST_F(ObjectTreeTest, AddChildMovesBetweenParentsAndTakesTheSpace) {
  int spaceStorage = 0;
  a_->SetSpace(FakeSpace(spaceStorage));
  ASSERT_TRUE(a_->AddChild(*b_));
  EXPECT_EQ(b_->GetParent(), a_);
  EXPECT_EQ(a_->GetChild(1), b_);
  EXPECT_EQ(b_->GetSpace(), FakeSpace(spaceStorage));
  EXPECT_EQ(secondX_->GetChildCount(), 0);
  EXPECT_EQ(a_->GetChild(2), nullptr);
  EXPECT_EQ(a_->GetChild(-1), nullptr);
}

TEST_F(ObjectTreeTest, AddChildRefusesCycles) {
  EXPECT_FALSE(grandchild_->AddChild(*a_));
  EXPECT_FALSE(a_->AddChild(*a_));
  EXPECT_EQ(a_->GetParent(), root_.get());
  // The root handed to its own descendant stays with the caller.
  EXPECT_EQ(b_->AddChild(std::move(root_)), nullptr);
  ASSERT_NE(root_, nullptr);
  EXPECT_EQ(root_->GetChildCount(), 2);
}

// A parent finds a child by name as the first of that name in child order,
// whether it compares its few children's names or keeps the index of a
// large parent: children join, leave, are renamed and move to the end at
// random, the count swinging across the index's threshold both ways, and
// every name is looked up after each step against a plain list.
TEST(ObjectTree, AChildFoundByNameIsTheFirstOfThatNameInOrder) {
  auto parent = Named("parent");
  std::vector<Object*> children;
  const std::string names[] = {"a", "b", "c", "dd", ""};
  std::mt19937 random(7);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const auto checkNames = [&](int step) {
    for (const std::string& name : names) {
      std::vector<Object*> named;
      std::copy_if(children.begin(), children.end(), std::back_inserter(named),
                   [&name](const Object* child) { return child->GetName() == name; });
      Object* first = name.empty() || named.empty() ? nullptr : named[0];
      Object* second = name.empty() || named.size() < 2 ? nullptr : named[1];
      ASSERT_EQ(parent->FindDirectChild(name), first) << "step " << step << ", name " << name;
      ASSERT_EQ(parent->FindDirectChild(name, first), second) << "step " << step << ", name " << name;
    }
  };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t target = (step / 250) % 2 == 0 ? 3 * Object::kChildrenIndexedFrom / 2 : 4;
    const std::size_t action = pick(4);
    const bool grows = action == 0 ? children.size() < target : pick(2) == 0;
    if (children.empty() || (action <= 1 && grows)) {
      children.push_back(parent->AddChild(Named(names[pick(5)])));
    } else if (action <= 1) {
      const std::size_t at = pick(children.size());
      ASSERT_NE(parent->DetachChild(*children[at]), nullptr);
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (action == 2) {
      children[pick(children.size())]->SetName(names[pick(5)]);
    } else {
      const std::size_t at = pick(children.size());
      ASSERT_TRUE(parent->AddChild(*children[at]));
      std::rotate(children.begin() + static_cast<std::ptrdiff_t>(at),
                  children.begin() + static_cast<std::ptrdiff_t>(at) + 1, children.end());
    }
    ASSERT_EQ(parent->GetChildCount(), static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) ASSERT_EQ(parent->GetChild(static_cast<int>(i)), children[i]);
    checkNames(step);
  }
}

// A path's step is charged the same however many siblings its names stand
// among, and so is a child leaving from the far end of a large parent.
TEST(ObjectTree, APathCostsTheSameAmongFewOrManySiblings) {
  const auto charged = [](int siblings) {
    auto root = Named("root");
    Object* crowd = root->AddChild(Named("Crowd"));
    for (int i = 0; i < siblings; ++i) crowd->AddChild(Named("O" + std::to_string(i)));
    const std::string last = "O" + std::to_string(siblings - 1);
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    EXPECT_EQ(Object::ResolveObjectPath(root.get(), "/Crowd/" + last, nullptr, nullptr), crowd->GetChild(siblings - 1));
    EXPECT_EQ(Object::ResolveObjectPath(root.get(), "/Crowd/Missing", nullptr, nullptr), nullptr);
    EXPECT_NE(crowd->DetachChild(*crowd->GetChild(siblings - 1)), nullptr);
    return before - ScriptWorkLeft();
  };
  EXPECT_EQ(charged(10), charged(20'000));
}

// Children leaving one after another from the front, as a level's kill
// deletes them, cost one pass over them all rather than a pass each; the
// count, the order and the names stay true between them.
TEST(ObjectTree, ChildrenLeavingInARowCostOnePassOverThem) {
  const auto charged = [](int siblings) {
    auto crowd = Named("Crowd");
    std::vector<Object*> children;
    for (int i = 0; i < siblings; ++i) children.push_back(crowd->AddChild(Named("O" + std::to_string(i))));
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    for (int i = 0; i < siblings; ++i) {
      EXPECT_NE(crowd->DetachChild(*children[static_cast<std::size_t>(i)]), nullptr);
      if ((i + 1) % (siblings / 8) != 0 || i + 1 == siblings) continue;
      Object* next = children[static_cast<std::size_t>(i) + 1];
      EXPECT_EQ(crowd->GetChildCount(), siblings - i - 1);
      EXPECT_EQ(crowd->FindDirectChild(next->GetName()), next);
      EXPECT_EQ(crowd->GetChild(0), next);
      EXPECT_EQ(crowd->GetChild(siblings - i - 2), children.back());
    }
    EXPECT_EQ(crowd->GetChildCount(), 0);
    EXPECT_EQ(crowd->GetChild(0), nullptr);
    return before - ScriptWorkLeft();
  };
  // Two passes' moves at most (16 places a unit), where a pass for each
  // would charge about siblings squared over 32.
  for (const int siblings : {2'000, 20'000}) EXPECT_LE(charged(siblings), siblings / 8) << siblings;
}

TEST(ObjectTree, DestroyObjectTreeDestroysChildrenFirstInOrder) {
  const int before = Object::GetLiveObjectCount();
  std::vector<std::string> destroyed;
  {
    auto root = Named("root", 0, &destroyed);
    Object* a = root->AddChild(Named("a", 0, &destroyed));
    a->AddChild(Named("a1", 0, &destroyed));
    root->AddChild(Named("b", 0, &destroyed));
    EXPECT_EQ(Object::GetLiveObjectCount(), before + 4);
    DestroyObjectTree(std::move(root));
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"a1", "a", "b", "root"}));
  EXPECT_EQ(Object::GetLiveObjectCount(), before);
}

TEST(ObjectRef, ReadsNullOnceTheObjectIsGone) {
  auto root = Named("root");
  Object* child = root->AddChild(Named("child"));
  ObjectRef<> toChild(child);
  ObjectRef<> toRoot(root.get());
  ObjectRef<> copyOfRef = toChild;
  EXPECT_EQ(toChild.Get(), child);
  DestroyObjectTree(root->DetachChild(*child));
  EXPECT_EQ(toChild.Get(), nullptr);
  EXPECT_EQ(copyOfRef.Get(), nullptr);
  EXPECT_FALSE(toChild);
  EXPECT_EQ(toRoot.Get(), root.get());
  root.reset();
  EXPECT_EQ(toRoot.Get(), nullptr);
  EXPECT_EQ(ObjectRef<>().Get(), nullptr);
}

TEST(ScheduleLinks, OwnerLinksIntoAListAndUnlinksWhenDestroyed) {
  ScheduleLink head;
  auto owner = Named("owner");
  ScheduleLink* call = owner->AddScheduleLink(head, kScheduledCallHeaderBytes + 12, 2);
  ScheduleLink* update = owner->AddScheduleLink(head, 0, 16);
  EXPECT_EQ(head.next, update);
  EXPECT_EQ(update->next, call);
  EXPECT_EQ(call->prev, update);
  ASSERT_NE(call->Call(), nullptr);
  EXPECT_EQ(call->Call()->argumentBytes.Size(), 12u);
  EXPECT_EQ(update->Call(), nullptr);
  EXPECT_EQ(owner->GetScheduleLinkCount(), 2);
  EXPECT_EQ(owner->GetScheduleLink(2), nullptr);

  owner->RemoveScheduleLink(update);
  EXPECT_EQ(head.next, call);
  EXPECT_EQ(call->prev, &head);
  EXPECT_EQ(owner->GetScheduleLinkCount(), 1);
  owner.reset();
  EXPECT_EQ(head.next, nullptr);
}

// A pool that goes first leaves its clone to be deleted like any object.
TEST(ObjectDelete, APooledObjectIsHandedBackToItsPool) {
  auto pool = std::make_unique<test::Recorder>(32);
  auto clone = Named("clone");
  clone->SetPool(pool.get());
  clone->SetFlag(kFlagKilled, true);
  EXPECT_TRUE(clone->Delete(true));
  ASSERT_EQ(pool->received.size(), 1u);
  EXPECT_EQ(pool->received[0].id, 180u);
  EXPECT_EQ(pool->received[0].args, clone.get());
  EXPECT_FALSE(clone->HasFlag(kFlagKilled));
  EXPECT_FALSE(clone->HasFlag(kFlagDeleting));
  pool.reset();
  EXPECT_EQ(clone->GetPool(), nullptr);
}

TEST(ObjectDelete, NothingIsMarkedWithoutAnEngineToTakeTheObject) {
  auto object = Named("lonely");
  EXPECT_FALSE(object->Delete(true));
  EXPECT_FALSE(object->HasFlag(kFlagDeleting));
}

}  // namespace
}  // namespace tge
