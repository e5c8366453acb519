// Trees stored as lists in which each entry names its parent by its index
// in the list, or -1 for the root the list hangs from (object files, the
// text database). A list is sound when every index is in range and every
// chain of parents reaches the root; each entry is walked once, so a chain
// as long as the list costs no more than a flat list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tge {

struct ParentIndexCheck {
  enum class Fault { kNone, kOutOfRange, kLoop };
  Fault fault = Fault::kNone;
  // The entry whose parent index is out of range, or one of a loop.
  std::size_t entry = 0;
  // Without a fault, each entry's level: an entry under the root is at 1.
  std::vector<std::uint32_t> levels;
};

ParentIndexCheck CheckParentIndices(std::span<const std::int32_t> parents);

}  // namespace tge
