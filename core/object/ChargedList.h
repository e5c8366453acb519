// The one kind of list a script can grow through an object's commands (a
// widget's items, a Timer's keys, a mesh's geometries, an Input's events, a
// spline's points, a terrain's layers): what it holds is charged as it
// grows, so that no Add command grows memory outside the budget or does
// work the count does not see.
//
// - Each element added is charged to the script work under way as an item
//   made, with the bytes its storage grows by (ChargeStorageGrowth), and the
//   list's bytes (its room, sizeof(T) a slot, and what each element holds
//   besides, StorageBytes) are charged to the memory budget. A growth past
//   the budget, or past the most a type holds, is refused whole and said once
//   naming the object and the command.
// - Elements a file brings are charged without a refusal: the file's own
//   size bounds them.
// - Opening or closing a gap charges the elements moved by what moving one
//   costs (core/object/ElementsMoved.h), and a search (FindIf, a search by
//   name) the elements it compares. Moving the list to larger room is
//   charged by its bytes before it is done, and not done when the work left
//   cannot pay for it.
//
// What an element holds besides its own bytes (a name, a list of its own) is
// told by a function StorageBytes(const T&) found beside T; an element with
// none holds only sizeof(T). An element whose held bytes change in place is
// changed through Edit, which charges the difference.
#pragma once
#include <concepts>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/object/ElementsMoved.h"
#include "core/object/StorageCharge.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {

class Object;

namespace charged_list {

template <class T>
concept HoldsBytes = requires(const T& element) {
  { StorageBytes(element) } -> std::convertible_to<std::size_t>;
};

template <class T>
std::size_t HeldBytes(const T& element) {
  if constexpr (HoldsBytes<T>) {
    return StorageBytes(element);
  } else {
    return 0;
  }
}

// Comparing this many names takes about a script step's time: a name may be
// as long as a statement's text argument, and names alike but for their
// ends are compared to the end.
inline constexpr std::size_t kNamesComparedPerUnit = 4;

// Charges the names a search compared to the script work under way.
inline void ChargeNamesCompared(std::size_t compared) {
  ChargeScriptWork(static_cast<long long>(compared / kNamesComparedPerUnit));
}

}  // namespace charged_list

// No most but the budget's.
inline constexpr StorageLimit kBudgetOnly{std::numeric_limits<std::size_t>::max(), "items"};

template <class T>
class ChargedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](std::size_t index) const { return items_[index]; }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const std::vector<T>& Items() const { return items_; }
  // The bytes charged to the budget for the list.
  std::size_t ChargedBytes() const { return charge_.Bytes(); }

  // A script's command adds element at index at (the end when past it);
  // false, and nothing added, past limit or the budget.
  bool TryInsert(const Object& owner, std::string_view operation, std::size_t at, T element,
                 StorageLimit limit = kBudgetOnly) {
    const std::size_t held = charged_list::HeldBytes(element);
    const std::size_t room = items_.size() < items_.capacity() ? items_.capacity() : Grown(items_.capacity());
    const std::size_t before = charge_.Bytes();
    if (!ChargeStorageGrowth(owner, charge_, items_.size() + 1, room * sizeof(T) + heldBytes_ + held, limit,
                             operation)) {
      return false;
    }
    // Moving the elements to larger room is charged before it is done; a
    // move the work left cannot pay for is not done, and the script stops
    // there, as its bound says.
    if (room != items_.capacity() && ScriptWorkSpent()) {
      charge_.Set(before);
      return false;
    }
    // The room's growth paid for moving the elements there; the element
    // pays for its own place in it.
    ChargeBytesMoved(sizeof(T));
    at = at < items_.size() ? at : items_.size();
    ChargeElementsMoved<T>(items_.size() - at);
    items_.reserve(room);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(element));
    heldBytes_ += held;
    return true;
  }
  bool TryPushBack(const Object& owner, std::string_view operation, T element, StorageLimit limit = kBudgetOnly) {
    return TryInsert(owner, operation, items_.size(), std::move(element), limit);
  }
  // An element a file brings: charged, never refused.
  void PushLoaded(T element) {
    heldBytes_ += charged_list::HeldBytes(element);
    items_.push_back(std::move(element));
    Recharge();
  }
  // Elements a file brings in place of what the list held.
  void AssignLoaded(std::vector<T> items) {
    items_ = std::move(items);
    heldBytes_ = 0;
    for (const T& element : items_) heldBytes_ += charged_list::HeldBytes(element);
    Recharge();
  }

  // A file's walk over the elements through each(T&): when writing, the
  // elements held (each leaves what they hold as it was); when reading,
  // count new ones in place of what the list held.
  template <class Each>
  void SerializeEach(bool writing, std::size_t count, Each&& each) {
    if (writing) {
      for (T& element : items_) each(element);
      return;
    }
    std::vector<T> read(count);
    for (T& element : read) each(element);
    AssignLoaded(std::move(read));
  }

  // Changes the element at index through edit(T&); what it holds besides
  // its own bytes is charged again, and a growth past the budget is
  // refused whole (the element stays as it was).
  template <class Change>
  bool Edit(const Object& owner, std::string_view operation, std::size_t index, Change&& edit) {
    // The change is made on a copy, charged by its bytes, so that a refusal
    // leaves the element whole.
    const std::size_t before = charged_list::HeldBytes(items_[index]);
    ChargeBytesMoved(sizeof(T) + before);
    T changed = items_[index];
    edit(changed);
    const std::size_t after = charged_list::HeldBytes(changed);
    if (!ChargeStorageChange(owner, charge_, charge_.Bytes() - before + after, operation)) return false;
    items_[index] = std::move(changed);
    heldBytes_ = heldBytes_ - before + after;
    return true;
  }
  // An element whose fields change in place, holding no more bytes than
  // before (a position, a flag, a number).
  T& Fixed(std::size_t index) { return items_[index]; }
  // The index of the first element that predicate takes (size() for none),
  // the elements looked at charged to the script work under way as names
  // compared.
  template <class Predicate>
  std::size_t FindIf(Predicate&& predicate) const {
    std::size_t at = 0;
    while (at < items_.size() && !predicate(items_[at])) ++at;
    charged_list::ChargeNamesCompared(at);
    return at;
  }

  void Erase(std::size_t index) { EraseRange(index, index + 1); }
  void EraseRange(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) heldBytes_ -= charged_list::HeldBytes(items_[i]);
    ChargeElementsMoved<T>(items_.size() - last);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.begin() + static_cast<std::ptrdiff_t>(last));
    Recharge();
  }
  template <class Predicate>
  std::size_t EraseIf(Predicate&& predicate) {
    ChargeElementsMoved<T>(items_.size());
    const std::size_t erased = std::erase_if(items_, [&](const T& element) {
      if (!predicate(element)) return false;
      heldBytes_ -= charged_list::HeldBytes(element);
      return true;
    });
    Recharge();
    return erased;
  }
  void Clear() {
    items_ = std::vector<T>();
    heldBytes_ = 0;
    charge_.Set(0);
  }

 private:
  static std::size_t Grown(std::size_t capacity) { return capacity == 0 ? 1 : capacity * 2; }
  void Recharge() { charge_.Set(items_.capacity() * sizeof(T) + heldBytes_); }

  std::vector<T> items_;
  std::size_t heldBytes_ = 0;
  MemoryCharge charge_;
};

}  // namespace tge
