// A NotCopied member: a copy starts with a default value, a move carries
// the value along.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/NotCopied.h"

namespace tge {
namespace {

// Holds a unique_ptr, so the struct itself cannot be copied. A copy of the NotCopied wrapper still
// compiles, and it yields the defaults below.
struct RunningState {
  std::string phase = "idle";
  std::vector<int> pool;
  std::unique_ptr<int> handle;
};

// Moves every member away from its default, so a copy that kept any of them would show.
NotCopied<RunningState> Running() {
  NotCopied<RunningState> state;
  state.phase = "walking";
  state.pool = {1, 2, 3};
  state.handle = std::make_unique<int>(7);
  return state;
}

TEST(NotCopiedTest, ACopyStartsFromTheDefault) {
  const NotCopied<RunningState> source = Running();
  const NotCopied<RunningState> copy(source);
  EXPECT_EQ(copy.phase, "idle");
  EXPECT_TRUE(copy.pool.empty());
  EXPECT_EQ(copy.handle, nullptr);
  EXPECT_EQ(source.phase, "walking");
  // Copy assignment is refused at compile time, while copy construction is allowed.
  static_assert(!std::is_copy_assignable_v<NotCopied<RunningState>>);
}

TEST(NotCopiedTest, AMoveCarriesTheValue) {
  NotCopied<RunningState> source = Running();
  const int* handle = source.handle.get();
  NotCopied<RunningState> moved(std::move(source));
  EXPECT_EQ(moved.phase, "walking");
  EXPECT_EQ(moved.pool, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(moved.handle.get(), handle);

  NotCopied<RunningState> assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.phase, "walking");
  EXPECT_EQ(assigned.handle.get(), handle);
  // The vector below needs this. std::vector moves elements on growth only when the move cannot
  // throw, or when there is no copy; a copy here would reset each owner.
  static_assert(std::is_nothrow_move_constructible_v<NotCopied<RunningState>>);
}

// Owners grow in a vector by moving: each keeps its state.
TEST(NotCopiedTest, AGrowingVectorOfOwnersKeepsTheirState) {
  std::vector<NotCopied<RunningState>> owners;
  for (int i = 0; i < 20; ++i) {
    owners.push_back(Running());
    owners.back().pool = {i};
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(owners[static_cast<std::size_t>(i)].pool, (std::vector<int>{i}));
    // A non-null handle in every owner shows that growth moved the owners rather than copied them.
    EXPECT_NE(owners[static_cast<std::size_t>(i)].handle, nullptr);
  }
}

}  // namespace
}  // namespace tge
