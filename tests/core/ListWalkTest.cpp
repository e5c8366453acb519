/*
 * Checks ForEachEntry, which calls back with indices into a vector of records while the callback
 * may change that vector. WalkChangingAtB logs each name reached and applies one change during the
 * visit of b. The expected strings show which records the walk still reaches after each change,
 * and that a nested walk leaves the outer one's place intact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ListWalk.h"

namespace tge::test {
namespace {

// Each record carries a default ListEntryKey beside its name. The replaced-list case shows that
// equal names alone do not make new records count as the old ones.
struct WalkedRecord {
  std::string name;
  ListEntryKey key;
};

using WalkedList = std::vector<WalkedRecord>;

WalkedList FourWalkedRecords() { return {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}}; }

void EraseWalked(WalkedList& list, const char* name) {
  std::erase_if(list, [name](const WalkedRecord& entry) { return entry.name == name; });
}

// Walks a, b, c, d; the visit of b changes the list.
std::string WalkChangingAtB(WalkedList& list, const std::function<void(WalkedList&)>& change) {
  std::string reached;
  ForEachEntry(list, [&](std::size_t index) {
    reached += list[index].name;
    if (list[index].name == "b") change(list);
  });
  return reached;
}

// The rules the expected strings trace: a record erased before its turn is skipped (c, giving
// "abd"), and records added during the walk are not reached (e, x). A wholly new list ends the
// walk after b, even with the same names.
TEST(ListWalkTest, EveryRecordThatStaysIsReachedOnceWhateverTheVisitDoes) {
  struct Case {
    const char* what;
    std::function<void(WalkedList&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing", [](WalkedList&) {}, "abcd"},
      {"b erases itself", [](WalkedList& l) { EraseWalked(l, "b"); }, "abcd"},
      {"b erases c", [](WalkedList& l) { EraseWalked(l, "c"); }, "abd"},
      {"b erases a and itself", [](WalkedList& l) { l.erase(l.begin(), l.begin() + 2); }, "abcd"},
      {"b erases everything", [](WalkedList& l) { l.clear(); }, "ab"},
      {"b appends e and reallocates", [](WalkedList& l) { l.reserve(l.capacity() * 4 + 8); l.push_back({"e", {}}); },
       "abcd"},
      {"b replaces the list with equal names", [](WalkedList& l) { l = FourWalkedRecords(); }, "ab"},
      {"b erases d and c and inserts x first",
       [](WalkedList& l) {
         l.resize(2);
         l.insert(l.begin(), WalkedRecord{"x", {}});
       },
       "ab"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, since every change leaves the list altered.
    WalkedList list = FourWalkedRecords();
    EXPECT_EQ(WalkChangingAtB(list, c.change), c.expected) << c.what;
  }
}

TEST(ListWalkTest, AWalkInsideAWalkLeavesTheOuterOneItsRecords) {
  WalkedList outer = FourWalkedRecords();
  WalkedList inner = FourWalkedRecords();
  std::string reached;
  ForEachEntry(outer, [&](std::size_t index) {
    reached += outer[index].name;
    if (index == 0) {
      // Erasing c during a's visit and then walking inner in full still lets the outer walk go on
      // to b and d: "a(a)(b)(c)(d)bd".
      EraseWalked(outer, "c");
      ForEachEntry(inner, [&](std::size_t i) { reached += "(" + inner[i].name + ")"; });
    }
  });
  EXPECT_EQ(reached, "a(a)(b)(c)(d)bd");
}

}  // namespace
}  // namespace tge::test
