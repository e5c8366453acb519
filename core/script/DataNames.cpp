/*
 * Finds an entry's index by its name. Short lists are scanned from the start. Longer lists use a
 * map from each name to the orders of the entries that bear it. While the list is short the map is
 * marked stale and the update calls do nothing. The first lookup on a longer list rebuilds the map
 * from all entries.
 */
#include "core/script/DataNames.h"

#include <algorithm>

#include "core/script/Data.h"

namespace tge {

std::size_t DataNames::Added(const DataEntry& entry) { return stale_ ? 0 : orders_.Add(entry.name, entry.order); }

std::size_t DataNames::Renamed(const DataEntry& entry, const std::string& to) {
  if (stale_ || entry.name == to) return 0;
  return orders_.Remove(entry.name, entry.order) + orders_.Add(to, entry.order);
}

std::size_t DataNames::Removed(const DataEntry& entry) { return stale_ ? 0 : orders_.Remove(entry.name, entry.order); }

std::int32_t DataNames::Find(std::string_view name, const std::vector<DataEntry>& entries) {
  if (entries.size() <= kScannedEntries) {
    stale_ = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  if (stale_) {
    orders_.Clear();
    stale_ = false;
    for (const DataEntry& entry : entries) Added(entry);
  }
  const std::vector<std::uint64_t>* named = orders_.Find(name);
  if (named == nullptr) return -1;
  // The binary search over orders works because entries' orders rise along the list.
  const auto at = std::lower_bound(entries.begin(), entries.end(), named->front(),
                                   [](const DataEntry& entry, std::uint64_t order) { return entry.order < order; });
  return static_cast<std::int32_t>(at - entries.begin());
}

}  // namespace tge
