#include "core/trees/ParentIndices.h"

namespace tge {
namespace {

// A level no entry reaches: the entry is on the walk now being made.
constexpr std::uint32_t kOnWalk = UINT32_MAX;

}  // namespace

// A walk climbs from an entry until the root or an entry already measured,
// then gives every entry it passed its level on the way back.
ParentIndexCheck CheckParentIndices(std::span<const std::int32_t> parents) {
  ParentIndexCheck check;
  check.levels.assign(parents.size(), 0);
  std::vector<std::size_t> walk;
  for (std::size_t start = 0; start < parents.size(); ++start) {
    std::int64_t at = static_cast<std::int64_t>(start);
    while (at != -1 && check.levels[static_cast<std::size_t>(at)] == 0) {
      walk.push_back(static_cast<std::size_t>(at));
      check.levels[walk.back()] = kOnWalk;
      at = parents[walk.back()];
      if (at < -1 || at >= static_cast<std::int64_t>(parents.size())) {
        return {ParentIndexCheck::Fault::kOutOfRange, walk.back(), {}};
      }
    }
    if (at != -1 && check.levels[static_cast<std::size_t>(at)] == kOnWalk) {
      return {ParentIndexCheck::Fault::kLoop, static_cast<std::size_t>(at), {}};
    }
    std::uint32_t level = at == -1 ? 0 : check.levels[static_cast<std::size_t>(at)];
    for (auto entry = walk.rbegin(); entry != walk.rend(); ++entry) check.levels[*entry] = ++level;
    walk.clear();
  }
  return check;
}

}  // namespace tge
