#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/world/ScheduleLinkPool.h"

namespace tge::test {
namespace {

// The bytes the pool's slabs grew by since held.
long Grown(long held) { return static_cast<long>(ScheduleLinkPool::HeldBytes()) - held; }

// Links taken past one slab: each in a slot of its own, at a slot's
// boundary, the budget holding the slabs' rest; given back, their slots
// serve the next links, and the slabs emptied are kept for the next links,
// still charged whole.
TEST(ScheduleLinkPoolTest, ChargesItsSlabsWholeAndReusesTheirSlots) {
  const long budget = static_cast<long>(GetMemoryBudget().Used());
  const long held = static_cast<long>(ScheduleLinkPool::HeldBytes());
  std::vector<ScheduleLinkPtr> links;
  std::set<ScheduleLink*> slots;
  for (int i = 0; i < 1200; ++i) {
    links.emplace_back(ScheduleLinkPool::Take());
    slots.insert(links.back().get());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(links.back().get()) % kScheduleLinkSlotBytes, 0u);
  }
  EXPECT_EQ(slots.size(), links.size());
  EXPECT_GE(Grown(held), 1200l * static_cast<long>(kScheduleLinkSlotBytes));
  EXPECT_EQ(static_cast<long>(GetMemoryBudget().Used()) - budget,
            Grown(held) - 1200l * static_cast<long>(sizeof(ScheduleLink)));

  ScheduleLink* given = links[700].get();
  links[700].reset();
  links[700].reset(ScheduleLinkPool::Take());
  EXPECT_EQ(links[700].get(), given);

  const long grown = Grown(held);
  links.clear();
  EXPECT_EQ(Grown(held), grown);
  EXPECT_EQ(static_cast<long>(GetMemoryBudget().Used()) - budget, Grown(held));
}

}  // namespace
}  // namespace tge::test
