// Walks over an object's children that the work inside them may change: a
// child's command, event or script may delete, move or add children of the
// object walked. A walk takes the children as they are when it begins into
// storage shared by every walk and reused from walk to walk, so a warm walk
// allocates nothing, and reaches each of them, in order and once, that is
// still a child of the object when its turn comes. Children added meanwhile
// wait for the next walk. Each child is the object at work while it is
// visited (core/object/ObjectAtWork.h). The walk holds deletions: what left the tree under
// it keeps its memory until the walk is done, so its turn can be checked.
// Walks run for every object drawn and stepped, so only a thread's outermost
// walk takes the hold (the walks inside it are under it) and the turn's
// check is inline.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/object/Object.h"
#include "core/object/ObjectAtWork.h"
#include "core/object/ObjectHooks.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {

class ChildSnapshot {
 public:
  explicit ChildSnapshot(const Object& parent);
  ~ChildSnapshot();
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  std::size_t GetCount() const { return end_ - begin_; }
  // The child taken at index, or null once it has left the parent. A child
  // retired on its own has left the parent; one that still names it went
  // with the parent's whole subtree.
  Object* GetStillThere(std::size_t index) const {
    Object* child = stack_[begin_ + index];
    return child->GetParent() == &parent_ && !parent_.IsRetired() ? child : nullptr;
  }

 private:
  std::optional<DeletionHold> hold_;
  // The thread's walk stack (ChildWalk.cpp), which every walk shares.
  std::vector<Object*>& stack_;
  const Object& parent_;
  std::size_t begin_;
  std::size_t end_;
};

// The children in turn get the command, as Object::SendToChildren sends it,
// until the work of the scripts running is spent: for commands that raise
// events, whose scripts could not run by then.
void FanOutToChildren(const Object& parent, std::uint32_t id, void* args, std::uint32_t unlessFlag = 0);
// True while a walk passing the command down (args: its block) may go on to
// the next object; once the work of the scripts running is spent, false,
// and the first thing to stop says so, naming the command or the event the
// walk passed and where it stopped.
// The check is inline, as the walk runs it for every object; the saying is
// not (SayWalkStopped).
void SayWalkStopped(const Object& next, std::uint32_t id, void* args);
inline bool WalkGoesOn(const Object& next, std::uint32_t id, void* args) {
  if (!ScriptWorkSpent()) return true;
  SayWalkStopped(next, id, args);
  return false;
}

template <typename Visit>
void ForEachChild(const Object& parent, Visit&& visit) {
  if (parent.GetChildCount() == 0) return;
  const ChildSnapshot children(parent);
  for (std::size_t i = 0; i < children.GetCount(); ++i) {
    if (Object* child = children.GetStillThere(i)) {
      const ObjectAtWork atWork(*child);
      visit(*child);
    }
  }
}

}  // namespace tge
