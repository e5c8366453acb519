/*
 * Keeps the records and a parallel vector of order numbers that rises along the list, so an order
 * number found in the name or event index leads back to a position by binary search. Every change
 * first calls Number, so both vectors have the same length. While the index is current (stale_
 * false), Insert, Erase and Rename keep it up to date one record at a time. Once stale, they leave
 * it alone, and Indexed either searches the list in place or rebuilds the whole index at the next
 * look-up.
 */
#include "core/object/ScriptRecords.h"

#include <algorithm>

#include "core/object/ElementsMoved.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// Numbering or indexing this many records anew takes about a script step's
// time.
constexpr std::size_t kRecordsIndexedPerUnit = 16;

// Integer division, so a list of fewer than 16 records is renumbered or indexed at no charge.
void ChargeRecordsIndexed(std::size_t indexed) {
  ChargeScriptWork(static_cast<long long>(indexed / kRecordsIndexedPerUnit));
}

}  // namespace

// The new number is the midpoint of its neighbours: inserting between kOrderGap and 2*kOrderGap
// gives 1.5*kOrderGap. An append after a last order o gives o + kOrderGap, and an append to an
// empty list gives kOrderGap.
ObjectScript& ScriptRecords::Insert(std::size_t at, ObjectScript record) {
  Number();
  // A position past the end is taken as an append.
  at = std::min(at, records_.size());
  const std::uint64_t before = at > 0 ? orders_[at - 1] : 0;
  const std::uint64_t after = at < orders_.size() ? orders_[at] : before + 2 * kOrderGap;
  ChargeElementsMoved<ObjectScript>(records_.size() - at);
  ChargeElementsMoved<std::uint64_t>(orders_.size() - at);
  records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
  orders_.insert(orders_.begin() + static_cast<std::ptrdiff_t>(at), before + (after - before) / 2);
  // A gap under 2 makes the midpoint equal to before, a duplicate, so every record is renumbered
  // and Number marks the index stale for a rebuild.
  if (after - before < 2) {
    // No room left at that place: the numbers are laid out again.
    orders_.clear();
    Number();
  } else if (!stale_) {
    Index(at);
  }
  return records_[at];
}

void ScriptRecords::Erase(std::size_t at) {
  Number();
  if (at >= records_.size()) return;
  // Unindexing before the erase, while records_[at] still holds the name and event id the entries
  // were keyed by.
  if (!stale_) Unindex(at);
  ChargeElementsMoved<ObjectScript>(records_.size() - at - 1);
  ChargeElementsMoved<std::uint64_t>(orders_.size() - at - 1);
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
  orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(at));
}

void ScriptRecords::clear() {
  records_.clear();
  orders_.clear();
  // The index is not emptied here; Indexed clears it before any rebuild.
  stale_ = true;
}

// The record keeps its order number, so only its two index entries move: out under the old name
// and event id, back in under the new.
void ScriptRecords::Rename(std::size_t at, std::string name, std::int32_t eventId) {
  Number();
  if (at >= records_.size()) return;
  if (!stale_) Unindex(at);
  records_[at].name = std::move(name);
  records_[at].eventId = eventId;
  if (!stale_) Index(at);
}

std::vector<ObjectScript>& ScriptRecords::Edit() {
  // Set before the caller gets the vector, so even a change that keeps the length forces a full
  // rebuild at the next look-up.
  stale_ = true;
  return records_;
}

ObjectScript* ScriptRecords::FindByName(std::string_view name) {
  // In both branches the result is the first record of that name in list order; the indexed branch
  // maps the front order number back through First.
  if (Indexed()) return First(byName_.Find(name));
  const auto found = std::find_if(records_.begin(), records_.end(),
                                  [name](const ObjectScript& record) { return record.name == name; });
  return found != records_.end() ? &*found : nullptr;
}

ObjectScript* ScriptRecords::FindByEvent(std::int32_t eventId) {
  if (Indexed()) return First(byEvent_.Find(eventId));
  const auto found = std::find_if(records_.begin(), records_.end(),
                                  [eventId](const ObjectScript& record) { return record.eventId == eventId; });
  return found != records_.end() ? &*found : nullptr;
}

void ScriptRecords::Index(std::size_t at) {
  ChargeElementsMoved<std::uint64_t>(byName_.Add(records_[at].name, orders_[at]) +
                                     byEvent_.Add(records_[at].eventId, orders_[at]));
}

void ScriptRecords::Unindex(std::size_t at) {
  ChargeElementsMoved<std::uint64_t>(byName_.Remove(records_[at].name, orders_[at]) +
                                     byEvent_.Remove(records_[at].eventId, orders_[at]));
}

// After an edit that changed the list's length, or with no room left
// between two numbers, every record is numbered again and the index built
// again at the next look-up.
void ScriptRecords::Number() {
  // Only a change in length triggers renumbering: after Edit, if the length is unchanged, the old
  // numbers still rise along the list. Example: after three pushes and an Edit that drops one
  // record, the two survivors get kOrderGap and 2*kOrderGap.
  if (orders_.size() == records_.size()) return;
  ChargeRecordsIndexed(records_.size());
  orders_.resize(records_.size());
  for (std::size_t i = 0; i < orders_.size(); ++i) orders_[i] = (i + 1) * kOrderGap;
  stale_ = true;
}

bool ScriptRecords::Indexed() {
  // Marking the index stale while the list is short makes it be built whole once the list grows
  // past kScannedRecords. While stale, Insert and Erase skipped its upkeep.
  if (records_.size() <= kScannedRecords) {
    stale_ = true;
    return false;
  }
  if (!stale_) return true;
  Number();
  ChargeRecordsIndexed(records_.size());
  byName_.Clear();
  byEvent_.Clear();
  stale_ = false;
  for (std::size_t i = 0; i < records_.size(); ++i) Index(i);
  return true;
}

ObjectScript* ScriptRecords::First(const std::vector<std::uint64_t>* orders) {
  if (orders == nullptr) return nullptr;
  // Valid because orders_ rises along the list; the position found is that of the record carrying
  // that number.
  const auto at = std::lower_bound(orders_.begin(), orders_.end(), orders->front());
  return &records_[static_cast<std::size_t>(at - orders_.begin())];
}

}  // namespace tge
