#include "core/object/ChildList.h"

#include <algorithm>

#include "core/object/ElementsMoved.h"
#include "core/object/Object.h"

namespace tge {
void ChargeChildrenMoved(std::size_t moved) { ChargeElementsMoved<Object*>(moved); }

ChildList::ChildList() = default;

ChildList::~ChildList() = default;

std::uint64_t ChildList::NextOrder() const { return slots_.empty() ? 0 : slots_.back().order + 1; }

void ChildList::Append(std::unique_ptr<Object> child, std::uint64_t order) {
  slots_.push_back({order, std::move(child)});
}

std::unique_ptr<Object> ChildList::Take(const Object& child, std::uint64_t order) {
  const auto at = std::lower_bound(slots_.begin(), slots_.end(), order,
                                   [](const Slot& slot, std::uint64_t wanted) { return slot.order < wanted; });
  if (at == slots_.end() || at->child.get() != &child) return nullptr;
  std::unique_ptr<Object> taken = std::move(at->child);
  ++holes_;
  for (; first_ < slots_.size() && !slots_[first_].child; ++first_) --holes_;
  // Holes at the back are dropped, so that children taken from the last
  // leave none behind for a place asked for to close.
  for (; slots_.size() > first_ && !slots_.back().child; slots_.pop_back()) --holes_;
  if (first_ + holes_ > Count()) Close();
  return taken;
}

std::vector<std::unique_ptr<Object>> ChildList::TakeAll() {
  std::vector<std::unique_ptr<Object>> taken;
  taken.reserve(Count());
  for (Slot& slot : slots_) {
    if (slot.child) taken.push_back(std::move(slot.child));
  }
  slots_.clear();
  first_ = 0;
  holes_ = 0;
  return taken;
}

// One pass over the places, charged whole: the children after the first
// empty place move along once each.
void ChildList::Close() const {
  const auto kept = std::remove_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.child; });
  ChargeElementsMoved<Slot>(slots_.size());
  slots_.erase(kept, slots_.end());
  first_ = 0;
  holes_ = 0;
}

}  // namespace tge
