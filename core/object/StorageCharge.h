// What an object's storage may grow to by commands: for all objects
// together, the memory budget (core/MemoryBudget.h), and for the few whose
// every frame or schedule walks what they hold, a set number of items (a
// Text's characters, laid out and drawn; a Timer's keys, ordered at each
// start). A growth past either is refused whole and said once, in one line
// naming the object and the command:
//   Text /Game/Log: AddTextText refused: a Text holds at most 1048576 characters
#pragma once
#include <cstddef>
#include <string_view>

#include "core/MemoryBudget.h"

namespace tge {

class Object;

struct StorageLimit {
  std::size_t most;
  const char* items;  // "characters", "values", "keys"
};

// The storage of object, charged to charge, grown by operation to hold
// items items in bytes: false, and nothing charged, past the limit or the
// budget.
bool ChargeStorageGrowth(const Object& object, MemoryCharge& charge, std::size_t items, std::size_t bytes,
                         StorageLimit limit, std::string_view operation);
// The same for storage the budget alone bounds (a Data's values, a
// recording's keys).
bool ChargeStorageGrowth(const Object& object, MemoryCharge& charge, std::size_t bytes, std::string_view operation);
// A change in place (a value or a key renamed, an item's text set) makes
// no item: only the bytes it adds are charged, and the budget may refuse
// it.
bool ChargeStorageChange(const Object& object, MemoryCharge& charge, std::size_t bytes, std::string_view operation);

}  // namespace tge
