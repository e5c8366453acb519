// A Data's entries by name, so that a look-up by name costs the same however
// many entries there are and whatever was deleted before it: for each name,
// the order numbers of the entries bearing it (core/NamedInOrder.h). Each
// entry carries a number that grows along the entries, an added one taking
// one past the last's, so deleting an entry changes no other's number and
// the index is kept in place; an entry is found from its number by a binary
// search. A Data of a few entries, as most are, is searched in place, which
// costs less than hashing the name; the index is built once it holds more,
// and again only when the entries are replaced (a load).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NamedInOrder.h"

namespace tge {

struct DataEntry;

class DataNames {
 public:
  // Entries up to this many are compared in place.
  static constexpr std::size_t kScannedEntries = 8;

  // The entry was added last, is renamed to another name, or is deleted:
  // each answers how many entries of the index it moved.
  std::size_t Added(const DataEntry& entry);
  std::size_t Renamed(const DataEntry& entry, const std::string& to);
  std::size_t Removed(const DataEntry& entry);
  // The entries were replaced: the next look-up builds the index.
  void Changed() { stale_ = true; }
  // The first entry bearing the name; -1 when none does.
  std::int32_t Find(std::string_view name, const std::vector<DataEntry>& entries);

 private:
  static std::uint64_t OrderOf(const std::uint64_t& order) { return order; }

  NamedInOrder<std::uint64_t, &DataNames::OrderOf> orders_;
  bool stale_ = true;
};

}  // namespace tge
