// AmmunitionPool: counters by 1-based pool number through the commands,
// the change events, taking, saturation and the file record.
#include <limits>

#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "tests/engine/props/PropsFixture.h"
#include "tests/support/ObjectRecordBytes.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Checks an ammunition pool's counters through two interfaces: the commands address them by a
// 1-based pool number, while the C++ SetCount, GetCount and Take calls take a 0-based index. Each
// test builds a fresh pool wrapped in Recorded under the engine, so every event the pool raises is
// appended to the fixture's events list and compared as a whole. Counter index i raises the first
// change event's id plus i. For example, pool number 3 is index 2 and raises kChange + 2.
constexpr int kChange = AmmunitionPool::kOnAmmunitionPoolChange1;

class AmmunitionPoolTest : public EngineTest {
 protected:
  AmmunitionPool& MakePool() {
    // Recorded<AmmunitionPool> logs each raised event into events. AddChild takes the unique_ptr,
    // so the engine owns the pool and the returned reference lives as long as the engine child
    // does.
    auto& pool = static_cast<AmmunitionPool&>(*engine->AddChild(std::make_unique<Recorded<AmmunitionPool>>(events)));
    return pool;
  }
  // Sends a two-field block whose first field holds the 1-based pool number. The value returned is
  // whatever that first field holds after the command has run.
  static std::int32_t Get(Object& object, std::uint32_t pool) {
    struct {
      std::uint32_t pool;
      std::int32_t count;
    } block{pool, 77};
    object.ExecuteCommand(AmmunitionPool::kGetAmmunitionPoolCount, &block);
    return static_cast<std::int32_t>(block.pool);
  }

  // Filled by the Recorded wrapper. Tests clear it to begin a fresh window of expected events.
  RaisedEvents events;
};

TEST_F(AmmunitionPoolTest, CommandsWorkByPoolNumberAndRaiseTheCountersEvent) {
  AmmunitionPool& pool = MakePool();
  Send(pool, AmmunitionPool::kSetAmmunitionPoolCount, 3, 10);
  // Setting 10 and then adding -100 leaves 0. Each call raises counter 2's event once, which gives
  // the first two entries expected below.
  Send(pool, AmmunitionPool::kAddAmmunitionPoolCount, 3, -100);  // never below 0
  EXPECT_EQ(Get(pool, 3), 0);
  Send(pool, AmmunitionPool::kAddAmmunitionPoolCount, 32, 7);
  EXPECT_EQ(pool.GetCount(31), 7);
  EXPECT_EQ(events, (RaisedEvents{{kChange + 2, nullptr}, {kChange + 2, nullptr}, {kChange + 31, nullptr}}));
  events.clear();
  // Number 0, anything above 32 and values with the top bit set all fall outside the 1-based
  // range. Set, add and get ignore them, raise nothing, and the read gives 0.
  for (std::uint32_t outside : {0u, 33u, 40u, 0x80000000u, 0xFFFFFFFFu}) {
    Send(pool, AmmunitionPool::kSetAmmunitionPoolCount, outside, 5);
    Send(pool, AmmunitionPool::kAddAmmunitionPoolCount, outside, 5);
    EXPECT_EQ(Get(pool, outside), 0) << outside;
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(AmmunitionPoolTest, TheCurrentCounterIsNoneUntilChosen) {
  AmmunitionPool& pool = MakePool();
  std::int32_t count = 9;
  // No current counter has been chosen yet, so setting the current count is dropped, the read
  // yields 0 and no event is raised.
  pool.ExecuteCommand(AmmunitionPool::kSetAmmunitionPoolCurrentCount, &count);
  pool.ExecuteCommand(AmmunitionPool::kGetAmmunitionPoolCurrentCount, &count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(events.empty());
  std::int32_t current = 4;
  // Unlike the numbered commands, this choice is used as a 0-based index: after it, GetCount(4)
  // reads 9 and the event is kChange + 4.
  pool.ExecuteCommand(AmmunitionPool::kSetAmmunitionPool, &current);
  count = 9;
  pool.ExecuteCommand(AmmunitionPool::kSetAmmunitionPoolCurrentCount, &count);
  EXPECT_EQ(pool.GetCount(4), 9);
  EXPECT_EQ(events, (RaisedEvents{{kChange + 4, nullptr}}));
}

TEST_F(AmmunitionPoolTest, TakingGivesWhatThereIsWithoutAnEvent) {
  AmmunitionPool& pool = MakePool();
  pool.SetCount(0, 5);
  // SetCount raises counter 0's event; it is cleared here so that the expected list shows that
  // Take raises nothing.
  events.clear();
  // Asking 7 from 5 gives the 5 there are and empties the counter. A negative request gives 0, and
  // index 32 lies past the last counter (31), so it also gives 0.
  EXPECT_EQ(pool.Take(0, 7), 5);
  EXPECT_EQ(pool.GetCount(0), 0);
  pool.SetCount(1, 10);
  EXPECT_EQ(pool.Take(1, 4), 4);
  EXPECT_EQ(pool.GetCount(1), 6);
  EXPECT_EQ(pool.Take(1, -3), 0);
  EXPECT_EQ(pool.Take(32, 1), 0);
  EXPECT_EQ(events, (RaisedEvents{{kChange + 1, nullptr}}));
}

TEST_F(AmmunitionPoolTest, CountersSaturateInsteadOfWrapping) {
  AmmunitionPool& pool = MakePool();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Send(pool, AmmunitionPool::kSetAmmunitionPoolCount, 1, kMax - 1);
  // (max - 1) + max would overflow int32, so the add stops at the maximum instead of wrapping.
  // Adding the minimum stops at 0, and a negative set is raised to 0.
  Send(pool, AmmunitionPool::kAddAmmunitionPoolCount, 1, kMax);
  EXPECT_EQ(pool.GetCount(0), kMax);
  Send(pool, AmmunitionPool::kAddAmmunitionPoolCount, 1, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(pool.GetCount(0), 0);
  Send(pool, AmmunitionPool::kSetAmmunitionPoolCount, 1, -4);
  EXPECT_EQ(pool.GetCount(0), 0);
}

TEST_F(AmmunitionPoolTest, TheRecordKeepsTheCountersButNotTheCurrentOne) {
  AmmunitionPool& pool = MakePool();
  pool.SetCount(0, 12);
  pool.SetCount(31, 3);
  std::int32_t current = 0;
  pool.ExecuteCommand(AmmunitionPool::kSetAmmunitionPool, &current);
  // The record keeps every counter but not the current choice. After loading, kGetAmmunitionPool
  // reports -1, and re-saving gives identical bytes.
  const auto bytes = SaveRecord(pool);
  auto loaded = LoadRecord<AmmunitionPool>(kClassAmmunitionPool, bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetCount(0), 12);
  EXPECT_EQ(loaded->GetCount(31), 3);
  std::int32_t read = 5;
  loaded->ExecuteCommand(AmmunitionPool::kGetAmmunitionPool, &read);
  EXPECT_EQ(read, -1);
  EXPECT_EQ(SaveRecord(*loaded), bytes);
  // Losing the last 8 bytes makes the record too short, so loading returns null.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 8);
  EXPECT_EQ(LoadRecord<AmmunitionPool>(kClassAmmunitionPool, cut), nullptr);
}

}  // namespace
}  // namespace tge::test
