#include "core/trees/ParentIndices.h"

namespace tge {
namespace {

// A level no entry reaches: the entry is on the walk now being made.
constexpr std::uint32_t kOnWalk = UINT32_MAX;

}  // namespace

// A walk climbs from an entry until the root or an entry already measured,
// then climbs the same way again giving every entry it passes its level.
ParentIndexCheck CheckParentIndices(std::span<const std::int32_t> parents) {
  ParentIndexCheck check;
  std::vector<std::uint32_t>& levels = check.levels;
  levels.assign(parents.size(), 0);
  const auto count = static_cast<std::int64_t>(parents.size());
  for (std::size_t start = 0; start < parents.size(); ++start) {
    std::uint32_t length = 0;
    std::int64_t at = static_cast<std::int64_t>(start);
    while (at != -1 && levels[static_cast<std::size_t>(at)] == 0) {
      const auto entry = static_cast<std::size_t>(at);
      levels[entry] = kOnWalk;
      ++length;
      at = parents[entry];
      if (at < -1 || at >= count) return {ParentIndexCheck::Fault::kOutOfRange, entry, {}};
    }
    if (at != -1 && levels[static_cast<std::size_t>(at)] == kOnWalk) {
      return {ParentIndexCheck::Fault::kLoop, static_cast<std::size_t>(at), {}};
    }
    std::uint32_t level = (at == -1 ? 0 : levels[static_cast<std::size_t>(at)]) + length;
    for (std::size_t entry = start; length > 0; --length, entry = static_cast<std::size_t>(parents[entry])) {
      levels[entry] = level--;
    }
  }
  return check;
}

}  // namespace tge
