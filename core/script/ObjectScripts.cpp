// An object's script records: running them by event id or by name, and the
// base commands that run and disable them. The record chosen is always the
// first that matches; when it is disabled nothing runs and no later record is
// tried, so disabling the first record silences the event.
#include "core/registry/CommandArgs.h"
#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

constexpr std::size_t kSenderOffset = 128;

int RunRecord(Object& object, const ObjectScript* script, Object* sender) {
  if (script == nullptr || (script->flags & kScriptDisabled) != 0) return 0;
  return RunStoredScript(object, *script, sender);
}

}  // namespace

ObjectScript& Object::ScriptRecord(const std::string& name, std::int32_t flags) {
  SetUseScript(true);
  if (ObjectScript* found = scripts_->FindByName(name)) return *found;
  return scripts_->push_back(ObjectScript(name, "", FindCommandId(this, name), flags));
}

// A retired object runs nothing: it has left the tree.
int Object::RunScript(const std::string& name, Object* sender) {
  if (!scripts_ || !GetActive() || IsRetired()) return 0;
  return RunRecord(*this, scripts_->FindByName(name), sender);
}

ObjectScript* Object::FindEventScript(int eventId) const {
  return scripts_ ? scripts_->FindByEvent(eventId) : nullptr;
}

int Object::FireEvent(int eventId, Object* sender) {
  if (!scripts_ || !GetActive() || IsRetired()) return 0;
  return RunRecord(*this, FindEventScript(eventId), sender);
}

bool Object::FireEventStillHere(int eventId, Object* sender) {
  const DeletionHold hold;
  FireEvent(eventId, sender);
  return !IsRetired();
}

// The name is a String128; RunScriptEx's sender follows it.
int Object::RunScriptCommand(CommandArgs args) {
  RunScript(args.GetText128(), nullptr);
  return 1;
}

int Object::RunScriptExCommand(CommandArgs args) {
  RunScript(args.GetText128(), args.GetPointer<Object>(kSenderOffset));
  return 1;
}

// The record stays, flagged, and is saved so.
int Object::DeleteScriptCommand(CommandArgs args) {
  if (!scripts_) return 1;
  if (ObjectScript* found = scripts_->FindByName(args.GetText128())) found->flags |= kScriptDisabled;
  return 1;
}

}  // namespace tge
