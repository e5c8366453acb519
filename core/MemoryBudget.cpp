/*
 * Holds the one program-wide budget and moves an owner's charge on it, either checked or forced.
 */
#include "core/MemoryBudget.h"

#include <utility>

namespace tge {

std::size_t MemoryBudget::SetLimit(std::size_t limit) { return std::exchange(limit_, limit); }

MemoryBudget& GetMemoryBudget() {
  static MemoryBudget budget;
  return budget;
}

std::string BudgetPassed() {
  return "the memory scripts make would pass its budget of " + std::to_string(GetMemoryBudget().Limit() >> 20) +
         " MB";
}

// Only growth is checked, and only by its difference: going from 100 to 150 bytes asks Fits(50).
bool MemoryCharge::TrySet(std::size_t bytes) {
  if (bytes > bytes_ && !GetMemoryBudget().Fits(bytes - bytes_)) return false;
  Set(bytes);
  return true;
}

void MemoryCharge::Set(std::size_t bytes) {
  MemoryBudget& budget = GetMemoryBudget();
  // Give comes before Take, so the peak sees only the new size and never the old and new sizes
  // together.
  budget.Give(bytes_);
  budget.Take(bytes);
  bytes_ = bytes;
}

}  // namespace tge
