#include "core/ChildWalk.h"

#include <vector>

namespace tge {
namespace {

// One stack for every walk of a thread: a nested walk takes the entries
// above those of the walk around it and gives them back when it ends.
std::vector<Object*>& WalkStack() {
  thread_local std::vector<Object*> stack;
  return stack;
}

}  // namespace

ChildSnapshot::ChildSnapshot(const Object& parent) : parent_(parent) {
  std::vector<Object*>& stack = WalkStack();
  begin_ = stack.size();
  end_ = begin_ + static_cast<std::size_t>(parent.GetChildCount());
  stack.resize(end_);
  for (std::size_t i = begin_; i < end_; ++i) stack[i] = parent.GetChild(static_cast<int>(i - begin_));
}

ChildSnapshot::~ChildSnapshot() { WalkStack().resize(begin_); }

// A child retired on its own has left the parent; one that still names it
// went with the parent's whole subtree.
Object* ChildSnapshot::GetStillThere(std::size_t index) const {
  Object* child = WalkStack()[begin_ + index];
  return child->GetParent() == &parent_ && !parent_.IsRetired() ? child : nullptr;
}

}  // namespace tge
