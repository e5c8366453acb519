// Walks over an object's own list of records (input bindings, sound
// channels) that the work done for one record may change: a script or
// command run from the walk may add, erase or replace records of the very
// list walked. Each record carries a ListEntryKey, a number no other record
// was given; copies and moves keep it, so a record keeps its key when the
// list reallocates. A walk takes the keys as they are when it begins into
// storage shared by every walk and reused from walk to walk, so a warm walk
// allocates nothing, and at each turn looks its record up by key: every
// record there when the walk began and still there at its turn is reached
// once, in order. Records added meanwhile wait for the next walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tge {

class ListEntryKey {
 public:
  ListEntryKey();
  bool operator==(const ListEntryKey&) const = default;

 private:
  std::uint64_t value_;
};

class ListSnapshot {
 public:
  ListSnapshot();
  ~ListSnapshot();
  ListSnapshot(const ListSnapshot&) = delete;
  ListSnapshot& operator=(const ListSnapshot&) = delete;

  void Add(ListEntryKey key);
  std::size_t GetCount() const;
  ListEntryKey Get(std::size_t index) const;

 private:
  std::size_t begin_;
};

// The index of the record with the key, or the list's size when it has
// gone. Records keep their order and new ones go at the end, so the one
// taken at `taken` is looked for there and below first.
template <class Record>
std::size_t FindEntry(const std::vector<Record>& list, ListEntryKey key, std::size_t taken) {
  for (std::size_t i = taken < list.size() ? taken + 1 : list.size(); i-- > 0;) {
    if (list[i].key == key) return i;
  }
  for (std::size_t i = taken + 1; i < list.size(); ++i) {
    if (list[i].key == key) return i;
  }
  return list.size();
}

// Calls visit(index) for each record still there; visit must look the
// record up again by index after anything it runs.
template <class Record, class Visit>
void ForEachEntry(const std::vector<Record>& list, Visit&& visit) {
  ListSnapshot keys;
  for (const Record& record : list) keys.Add(record.key);
  for (std::size_t i = 0; i < keys.GetCount(); ++i) {
    const std::size_t index = FindEntry(list, keys.Get(i), i);
    if (index < list.size()) visit(index);
  }
}

}  // namespace tge
