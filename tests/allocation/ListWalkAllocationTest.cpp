// A walk over a list of records takes its snapshot into storage kept from
// walk to walk: once a walk of that size has run, walking allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/AllocationCount.h"
#include "core/ListWalk.h"

namespace tge::test {
namespace {

struct Keyed {
  int value = 0;
  ListEntryKey key;
};

TEST(ListWalkAllocationTest, AWarmWalkAllocatesNothing) {
  std::vector<Keyed> list(64);
  int sum = 0;
  const auto walk = [&] { ForEachEntry(list, [&](std::size_t i) { sum += list[i].value + 1; }); };
  walk();
  const long before = AllocationCount();
  for (int frame = 0; frame < 100; ++frame) walk();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(sum, 64 * 101);
}

}  // namespace
}  // namespace tge::test
