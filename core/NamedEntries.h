// A list's entries by name (Entry::*Name), so that a look-up by name costs
// the same however many entries there are and whatever was deleted before
// it: for each name, the order numbers of the entries bearing it
// (core/NamedInOrder.h). Each entry carries a number (Entry::order) that
// grows along the entries, an added one taking one past the last's, so
// deleting an entry changes no other's number and the index is kept in
// place; an entry is found from its number by a binary search. A list of a
// few entries, as most are, is searched in place, which costs less than
// hashing the name; the index is built as an entry added takes the list
// past them, so a list grown entry by entry pays for its index as it grows,
// a copy copies it, and a long list whose entries were loaded builds it at
// once, charged with the entries as the grown list's is.
//
// A Data's values and a ListBox's items are found through it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NamedInOrder.h"

namespace tge {

template <class Entry, std::string Entry::*Name>
class NamedEntries {
 public:
  // Entries up to this many are compared in place.
  static constexpr std::size_t kScannedEntries = 8;

  // The entry (one of entries) was added, is renamed to another name, or
  // is deleted: each answers how many entries of the index it moved.
  std::size_t Added(const Entry& entry, const std::vector<Entry>& entries) {
    if (!stale_) return orders_.Add(entry.*Name, entry.order);
    if (entries.size() > kScannedEntries) Rebuild(entries);
    return 0;
  }
  std::size_t Renamed(const Entry& entry, const std::string& to) {
    if (stale_ || entry.*Name == to) return 0;
    return orders_.Remove(entry.*Name, entry.order) + orders_.Add(to, entry.order);
  }
  std::size_t Removed(const Entry& entry) { return stale_ ? 0 : orders_.Remove(entry.*Name, entry.order); }
  // The entries are being replaced: the index stands for none of them.
  void Changed() { stale_ = true; }
  // The entries were replaced: a long list's index is built now.
  void Replaced(const std::vector<Entry>& entries) {
    stale_ = true;
    if (entries.size() > kScannedEntries) Rebuild(entries);
  }
  // The first entry bearing the name; -1 when none does.
  std::int32_t Find(std::string_view name, const std::vector<Entry>& entries) {
    if (entries.size() <= kScannedEntries) {
      stale_ = true;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].*Name == name) return static_cast<std::int32_t>(i);
      }
      return -1;
    }
    if (stale_) Rebuild(entries);
    const std::vector<std::uint64_t>* named = orders_.Find(name);
    if (named == nullptr) return -1;
    const auto at = std::lower_bound(entries.begin(), entries.end(), named->front(),
                                     [](const Entry& entry, std::uint64_t order) { return entry.order < order; });
    return static_cast<std::int32_t>(at - entries.begin());
  }

 private:
  static std::uint64_t OrderOf(const std::uint64_t& order) { return order; }
  void Rebuild(const std::vector<Entry>& entries) {
    orders_.Clear();
    stale_ = false;
    for (const Entry& entry : entries) orders_.Add(entry.*Name, entry.order);
  }

  NamedInOrder<std::uint64_t, &NamedEntries::OrderOf> orders_;
  bool stale_ = true;
};

}  // namespace tge
