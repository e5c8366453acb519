/*
 * Checks ChargedList, a list that charges its element slots and each element's held bytes to the
 * global memory budget, and charges script work for element moves and searches. Named's
 * StorageBytes gives the held bytes, here the string's capacity. The fixture raises the budget
 * limit to 64 KiB above current use for each test and restores it afterwards, so a 128 KiB string
 * cannot be charged. Refused Try and Edit calls leave the list and its charge unchanged, while
 * PushLoaded and a read through SerializeEach take elements even past the budget.
 */
#include "core/object/ChargedList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/MemoryBudget.h"
#include "core/object/Object.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptWork.h"
#include "tests/core/ObjectTestTypes.h"

namespace tge::test {
namespace {

struct Named {
  std::string name;
  int value = 0;
};
// The string's capacity is what counts, so each 100-character name in the first test adds at least
// 100 bytes.
std::size_t StorageBytes(const Named& element) { return element.name.capacity(); }

class ChargedListTest : public ::testing::Test {
 protected:
  // SetLimit returns the limit it replaces, which TearDown puts back.
  void SetUp() override { limitBefore_ = GetMemoryBudget().SetLimit(GetMemoryBudget().Used() + (64 << 10)); }
  void TearDown() override { GetMemoryBudget().SetLimit(limitBefore_); }

  // The object passed with a command name to every charged change.
  Recorder owner_;
  std::size_t limitBefore_ = 0;
};

TEST_F(ChargedListTest, ChargesRoomAndHeldBytesAndGivesThemBack) {
  const std::size_t before = GetMemoryBudget().Used();
  {
    ChargedList<Named> list;
    ASSERT_TRUE(list.TryPushBack(owner_, "Add", {std::string(100, 'a'), 1}));
    ASSERT_TRUE(list.TryPushBack(owner_, "Add", {std::string(100, 'b'), 2}));
    ASSERT_TRUE(list.TryInsert(owner_, "Add", 0, {"c", 3}));
    EXPECT_EQ(list[0].value, 3);
    EXPECT_EQ(list[2].value, 2);
    EXPECT_GE(list.ChargedBytes(), 3 * sizeof(Named) + 200);
    // The budget rises by exactly the list's charge, slots and held bytes together.
    EXPECT_EQ(GetMemoryBudget().Used() - before, list.ChargedBytes());
    ChargedList<Named> copy = list;
    // A copy is charged on its own, so the budget carries both lists.
    EXPECT_EQ(GetMemoryBudget().Used() - before, 2 * list.ChargedBytes());
    // Edit charges again for the element as the lambda leaves it.
    ASSERT_TRUE(list.Edit(owner_, "Set", 1, [](Named& element) { element.name = "short"; }));
    list.Erase(0);
    EXPECT_EQ(list[0].name, "short");
  }
  // Destroying both lists hands every charged byte back.
  EXPECT_EQ(GetMemoryBudget().Used(), before);
}

TEST_F(ChargedListTest, RefusesGrowthPastTheMostOrTheBudgetWhole) {
  ChargedList<Named> list;
  // {1, "items"} allows at most one element, so the second push is refused.
  ASSERT_TRUE(list.TryPushBack(owner_, "Add", {"a", 1}, {1, "items"}));
  EXPECT_FALSE(list.TryPushBack(owner_, "Add", {"b", 2}, {1, "items"}));
  EXPECT_FALSE(list.TryPushBack(owner_, "Add", {std::string(128 << 10, 'x'), 3}));
  // A refused Edit leaves the element as it was: the name is still "a" below.
  EXPECT_FALSE(list.Edit(owner_, "Set", 0, [](Named& element) { element.name.assign(128 << 10, 'y'); }));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "a");
  list.PushLoaded({std::string(128 << 10, 'z'), 4});
  EXPECT_EQ(list.size(), 2u);
  EXPECT_GE(list.ChargedBytes(), std::size_t{128 << 10});
}

// The units a script is charged for the elements moved when the first of 512
// elements like element is erased and one is put back in its place (besides
// the item made and its place).
template <class T>
long long UnitsToEraseTheFirstOf512(const Object& owner, const T& element) {
  ChargedList<T> list;
  for (int i = 0; i < 512; ++i) list.PushLoaded(element);
  const ScriptWorkScope scope;
  const long long before = ScriptWorkLeft();
  list.Erase(0);
  EXPECT_TRUE(list.TryInsert(owner, "Add", 0, element));
  // The charge for the item added and for its own bytes is taken off, leaving only the elements
  // moved.
  return before - ScriptWorkLeft() - kWorkPerItemAdded - static_cast<long long>(sizeof(T) / kBytesPerWorkUnit);
}

// Elements moved are charged by their bytes, twice over for one moved member
// by member (a string): 511 moved out and 511 back.
TEST_F(ChargedListTest, ChargesTheElementsMovedByWhatMovingOneCosts) {
  struct Wide {
    std::uint64_t words[8] = {};
  };
  static_assert(sizeof(Named) == 40 && sizeof(Wide) == 64);
  // For 8-byte elements, 2 × (511 / 64) = 14 units; 64-byte Wide gives 2 × 63 = 126; Named gives 2
  // × 85 = 170.
  EXPECT_EQ(UnitsToEraseTheFirstOf512(owner_, std::uint64_t{1}), 2 * (511 / 64));
  EXPECT_EQ(UnitsToEraseTheFirstOf512(owner_, Wide{}), 2 * (511 / 8));
  EXPECT_EQ(UnitsToEraseTheFirstOf512(owner_, Named{"a", 1}), 2 * (511 / 6));
}

TEST_F(ChargedListTest, AMoveToLargerRoomTheWorkLeftCannotPayForIsNotDone) {
  ChargedList<Named> list;
  for (int i = 0; i < 1000; ++i) list.PushLoaded({"", i});
  // SetScriptWorkBound returns the bound it replaces, restored after the scope.
  const long long bound = SetScriptWorkBound(100);
  {
    const ScriptWorkScope scope;
    while (list.size() < list.Items().capacity()) ASSERT_TRUE(list.TryPushBack(owner_, "Add", {"", -1}));
    const std::size_t full = list.size();
    const std::size_t charged = list.ChargedBytes();
    // Moving well over a thousand elements costs more than the 100 units allow, so the push is
    // refused, with size and charge unchanged.
    EXPECT_FALSE(list.TryPushBack(owner_, "Add", {"", -2}));
    EXPECT_EQ(list.size(), full);
    EXPECT_EQ(list.ChargedBytes(), charged);
  }
  SetScriptWorkBound(bound);
}

TEST_F(ChargedListTest, ChargesTheElementsASearchComparesAsNames) {
  ChargedList<Named> list;
  for (int i = 0; i < 200; ++i) list.PushLoaded({"", i});
  const ScriptWorkScope scope;
  const long long before = ScriptWorkLeft();
  EXPECT_EQ(list.FindIf([](const Named& element) { return element.value == 150; }), 150u);
  // Finding index 150 compares 151 elements, so at least 150 / kNamesComparedPerUnit units are
  // charged.
  EXPECT_GE(before - ScriptWorkLeft(), 150 / charged_list::kNamesComparedPerUnit);
  // When nothing matches, FindIf returns size().
  EXPECT_EQ(list.FindIf([](const Named& element) { return element.value < 0; }), list.size());
}

TEST_F(ChargedListTest, AFilesElementsReplaceTheListChargedAndWritingLeavesThemAsTheyWere) {
  ChargedList<Named> list;
  ASSERT_TRUE(list.TryPushBack(owner_, "Add", {"old", 1}));
  // Reading (false) with a count of 3 replaces the one old element with three elements filled by
  // the callback.
  list.SerializeEach(false, 3, [](Named& element) { element.name.assign(64 << 10, 'f'); });
  ASSERT_EQ(list.size(), 3u);
  EXPECT_GE(list.ChargedBytes(), std::size_t{3 * (64 << 10)}) << "a file's elements pass the budget, never refused";
  std::size_t walked = 0;
  // Writing (true) walks the elements already there; the count is not used and the size stays 3.
  list.SerializeEach(true, 0, [&walked](Named& element) { walked += element.name.size(); });
  EXPECT_EQ(walked, std::size_t{3 * (64 << 10)});
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace tge::test
