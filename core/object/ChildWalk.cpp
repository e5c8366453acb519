#include "core/object/ChildWalk.h"

#include <string>
#include <vector>

#include "core/SaidOnce.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// One stack for every walk of a thread: a nested walk takes the entries
// above those of the walk around it and gives them back when it ends.
std::vector<Object*>& WalkStack() {
  thread_local std::vector<Object*> stack;
  return stack;
}

// The command a walk passes down, or the event it raises.
std::string PassedName(std::uint32_t id, void* args) {
  const bool event = id == kCommandRaiseEvent && args != nullptr;
  const std::int32_t shown = event ? CommandArgs(args).Get<std::int32_t>() : static_cast<std::int32_t>(id);
  const CommandRecord* record = FindCommand(shown);
  return std::string(event ? "event \"" : "\"") + (record != nullptr ? record->name : std::to_string(shown)) + "\"";
}

}  // namespace

void SayWalkStopped(const Object& next, std::uint32_t id, void* args) {
  std::string why;
  if (ClaimScriptStopLine(why)) {
    SayOnce("Script: the walk passing " + PassedName(id, args) + " down stopped before " + next.GetTreePath() + ": " +
            why + "; the rest is not run\n");
  }
}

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
    if (WalkGoesOn(child, id, args) && (unlessFlag == 0 || !child.HasFlag(unlessFlag))) child.ExecuteCommand(id, args);
  });
}

}  // namespace tge
