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
  for (int i = 0; i < parent.GetChildCount(); ++i) stack.push_back(parent.GetChild(i));
  end_ = stack.size();
}

ChildSnapshot::~ChildSnapshot() { WalkStack().resize(begin_); }

// A retired child may still name the parent: its whole subtree left.
Object* ChildSnapshot::GetStillThere(std::size_t index) const {
  Object* child = WalkStack()[begin_ + index];
  return child->GetParent() == &parent_ && !child->IsRetired() ? child : nullptr;
}

}  // namespace tge
