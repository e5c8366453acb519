// An object's children in child order. A child taken out leaves a hole;
// holes at the front are stepped past, and the others are closed together,
// in one pass, the next time a child is asked for by its place, or once
// the places left behind outnumber the children. Taking many children out
// (a level killed or unloaded, a crowd deleted) so costs a pass over them
// all, not a pass for each, and the count is true at once. Each place
// keeps its child's sibling order (Object::GetSiblingOrder), a hole's too,
// so a child's place is found by a binary search. Closing moves children
// along, charged to the script work under way by what moving a place costs
// (core/object/ElementsMoved.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tge {

class Object;

// Charges entries of a name moved in a parent's index to the script work
// under way.
void ChargeChildrenMoved(std::size_t moved);

class ChildList {
 public:
  ChildList();
  ~ChildList();
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  std::size_t Count() const { return slots_.size() - first_ - holes_; }
  // The child at index in child order (index below Count()).
  Object* At(std::size_t index) const {
    if (holes_ != 0) Close();
    return slots_[first_ + index].child.get();
  }
  // The sibling order a child appended now takes: one past the last's.
  std::uint64_t NextOrder() const;
  void Append(std::unique_ptr<Object> child, std::uint64_t order);
  // Room for count children in all, so that appending them moves none.
  void Reserve(std::size_t count) { slots_.reserve(first_ + holes_ + count); }
  // Takes child out by its order; null when it is not here.
  std::unique_ptr<Object> Take(const Object& child, std::uint64_t order);
  // Every child in order, the list left empty.
  std::vector<std::unique_ptr<Object>> TakeAll();
  // The first child in order that match accepts, or null. Both walks step
  // over the holes rather than close them.
  template <class Match>
  Object* FindFirst(const Match& match) const {
    for (std::size_t at = first_; at < slots_.size(); ++at) {
      Object* child = slots_[at].child.get();
      if (child != nullptr && match(*child)) return child;
    }
    return nullptr;
  }
  template <class Visit>
  void ForEach(const Visit& visit) const {
    FindFirst([&visit](Object& child) {
      visit(child);
      return false;
    });
  }

 private:
  struct Slot {
    std::uint64_t order = 0;
    std::unique_ptr<Object> child;
  };
  void Close() const;

  // The places before first_ are empty; holes_ counts those after it.
  mutable std::vector<Slot> slots_;
  mutable std::size_t first_ = 0;
  mutable std::size_t holes_ = 0;
};

}  // namespace tge
