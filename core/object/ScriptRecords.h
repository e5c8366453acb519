// An object's script records in their order, found by name and by event id
// at the same cost however many there are: the first record of a name or
// an event is the one that runs. A list of a few records, as most are, is
// searched in place, which costs less than hashing a name; past that, an
// index of each name and each event id (core/NamedInOrder.h) is kept with
// the records as they are added, inserted, erased and renamed, each record
// carrying an order number that grows along the list. Code that edits the
// records wholesale (a load, a tool) takes them through Edit, and the index
// is built again at the next look-up.
//
// A record's name and event id change only through Rename or Edit; its
// text and flags through At or a look-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NamedInOrder.h"
#include "core/object/ObjectRecords.h"

namespace tge {

class ScriptRecords {
 public:
  // Records up to this many are compared in place.
  static constexpr std::size_t kScannedRecords = 8;

  ScriptRecords() = default;
  // A copy builds its index at its first look-up.
  ScriptRecords(const ScriptRecords& other) : records_(other.records_), orders_(other.orders_) {}
  ScriptRecords& operator=(const ScriptRecords&) = delete;

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  std::vector<ObjectScript>::const_iterator begin() const { return records_.begin(); }
  std::vector<ObjectScript>::const_iterator end() const { return records_.end(); }
  const ObjectScript& operator[](std::size_t at) const { return records_[at]; }
  const ObjectScript& front() const { return records_.front(); }
  const ObjectScript& back() const { return records_.back(); }
  ObjectScript& At(std::size_t at) { return records_[at]; }
  const std::vector<ObjectScript>& All() const { return records_; }

  ObjectScript& push_back(ObjectScript record) { return Insert(records_.size(), std::move(record)); }
  // Puts the record at position at (at most size()).
  ObjectScript& Insert(std::size_t at, ObjectScript record);
  void Erase(std::size_t at);
  void clear();
  void Rename(std::size_t at, std::string name, std::int32_t eventId);
  // Every record, to change at will: the index is built again at the next
  // look-up.
  std::vector<ObjectScript>& Edit();

  // The first record of the name or of the event id; null when none.
  ObjectScript* FindByName(std::string_view name);
  ObjectScript* FindByEvent(std::int32_t eventId);
  // The position of a record of this list.
  std::size_t IndexOf(const ObjectScript& record) const {
    return static_cast<std::size_t>(&record - records_.data());
  }

 private:
  static std::uint64_t OrderOf(const std::uint64_t& order) { return order; }
  void Index(std::size_t at);
  void Unindex(std::size_t at);
  void Number();
  // The index as the records stand, built when it went stale.
  bool Indexed();
  ObjectScript* First(const std::vector<std::uint64_t>* orders);

  // The room left between two records' numbers: a record put between two
  // halves it, so many may go at one place before the numbers are laid out
  // again.
  static constexpr std::uint64_t kOrderGap = std::uint64_t{1} << 20;
  std::vector<ObjectScript> records_;
  std::vector<std::uint64_t> orders_;
  NamedInOrder<std::uint64_t, &ScriptRecords::OrderOf> byName_;
  NamedInOrder<std::uint64_t, &ScriptRecords::OrderOf, std::int32_t> byEvent_;
  bool stale_ = true;
};

}  // namespace tge
