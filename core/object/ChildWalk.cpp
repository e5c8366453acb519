#include "core/object/ChildWalk.h"

#include <vector>

#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// One stack for every walk of a thread: a nested walk takes the entries
// above those of the walk around it and gives them back when it ends.
std::vector<Object*>& WalkStack() {
  thread_local std::vector<Object*> stack;
  return stack;
}

}  // namespace

ChildSnapshot::ChildSnapshot(const Object& parent) : stack_(WalkStack()), parent_(parent) {
  begin_ = stack_.size();
  if (begin_ == 0) hold_.emplace();
  const int count = parent.GetChildCount();
  ChargeScriptWork(count);
  end_ = begin_ + static_cast<std::size_t>(count);
  for (int i = 0; i < count; ++i) stack_.push_back(parent.GetChild(i));
}

ChildSnapshot::~ChildSnapshot() { stack_.resize(begin_); }

void FanOutToChildren(const Object& parent, std::uint32_t id, void* args, std::uint32_t unlessFlag) {
  ForEachChild(parent, [&](Object& child) {
    if (!ScriptWorkSpent() && (unlessFlag == 0 || !child.HasFlag(unlessFlag))) child.ExecuteCommand(id, args);
  });
}

}  // namespace tge
