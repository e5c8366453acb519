// Input's command table, event and axis lists, per-frame update and file
// record.
#include "objects/ui/Input.h"

#include <type_traits>
#include <utility>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/SerializeRecords.h"
#include "services/EngineServices.h"

namespace tge {
namespace {
// Records older than this version hold only the flags. Reading one leaves both lists empty.
constexpr int kFirstVersionWithLists = 26;
// id, name length, flags.
constexpr std::uint64_t kMinEventBytes = 3 * 4;
// id, path length, command length, multiplier, flags.
constexpr std::uint64_t kMinAxisBytes = 5 * 4;
// The size of the input service's action maps and name table.
constexpr std::int32_t kActionCount = 512;
// The action MovieSkipCallback checks for player 0. The poll time below is what it hands to
// PollInput on each call.
constexpr int kMovieSkipAction = 46;
constexpr float kMovieSkipPollTime = 0.033f;

// Ids 0 to 511 index the action maps. A negative id or 512 and up is rejected before any lookup.
bool IsAction(std::int32_t id) { return id >= 0 && id < kActionCount; }

// Edges and values of player 0; an id outside the action maps never fires
// and reads 0.
bool Fired(const InputEvent& event) {
  // The OnRelease flag chooses between a release edge and a press edge of the same action. Without
  // services, nothing fires.
  EngineServices* services = GetEngineServices();
  if (services == nullptr || !IsAction(event.id)) return false;
  return ((event.eventFlags & kInputEventOnRelease) != 0 ? services->IsInputActionReleased(0, event.id)
                                                         : services->IsInputActionPressed(0, event.id)) != 0;
}

float ActionValue(std::int32_t id) {
  EngineServices* services = GetEngineServices();
  // An id outside the maps, or a call without services, reads as 0. An axis on such an id
  // therefore sends 0 times its multiplier.
  return services != nullptr && IsAction(id) ? services->GetInputActionValue(0, id) : 0.0f;
}

std::string InputName(std::int32_t id) {
  EngineServices* services = GetEngineServices();
  // An unnamed or out-of-range id gives an empty string, so its event name is just "OnInput" plus
  // any "Release" suffix.
  const char* name = services != nullptr && IsAction(id) ? services->GetInputName(id) : nullptr;
  return name != nullptr ? name : "";
}

// Only a command of exactly one Float can take the value: a block of one
// float read as anything else would be read past its end.
bool TakesOneFloat(int commandId) {
  // Looked up by id in the command registry. A missing record counts as not taking a float.
  const CommandRecord* record = FindCommand(commandId);
  return record != nullptr && record->argumentTypes.size() == 1 && record->argumentTypes[0] == kValueFloat;
}

template <class Record>
const Record* Selected(const ChargedList<Record>& records, std::int32_t index) {
  // The unsigned cast turns a negative selection into a huge value. For example, -1 becomes
  // 4294967295, which fails the bound, so it selects nothing like any other out-of-range index.
  return static_cast<std::uint32_t>(index) < records.size() ? &records[static_cast<std::size_t>(index)] : nullptr;
}

template <class Record>
void EraseSelected(ChargedList<Record>& records, std::int32_t& selection) {
  // After the erase, nothing is selected. The selection is not moved to a neighbouring record.
  if (Selected(records, selection) == nullptr) return;
  records.Erase(static_cast<std::size_t>(selection));
  selection = -1;
}

// Changes the selected record through edit(Record&), what its texts grow
// by charged; false when nothing is selected or the growth is refused.
template <class Record, class Change>
bool EditSelected(const Object& owner, ChargedList<Record>& records, std::int32_t selection,
                  std::string_view operation, Change&& edit) {
  // The edit runs only on a valid selection. Whether the change is kept depends on
  // ChargedList::Edit accepting the growth under this operation name.
  return Selected(records, selection) != nullptr &&
         records.Edit(owner, operation, static_cast<std::size_t>(selection), std::forward<Change>(edit));
}

// A String argument's block is the text itself; the others are values.
template <class T>
T ReadArgument(CommandArgs args) {
  // Chosen at compile time, so each field type reads its argument in its own way.
  if constexpr (std::is_same_v<T, std::string>) {
    return args.AsString();
  } else {
    return args.Get<T>();
  }
}

template <class T>
void WriteArgument(CommandArgs args, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    args.AsString() = value;
  } else {
    args.Set(value);
  }
}

}  // namespace

// clang-format off
constexpr CommandEntry<Input> Input::kCommands[] = {
    {kAddInputEvent, "AddInputEvent", C, 0, {kValueString}, Member<&Input::AddInputEvent>},
    {kDeleteInputEvent, "DeleteInputEvent", C, 0, {}, Member<&Input::DeleteInputEvent>},
    {kSetInputEventList, "SetInputEventList", C, 0, {kValueDword}, Member<&Input::SetSelection<&Input::selectedEvent_>>},
    {kGetInputEventList, "GetInputEventList", C, kCommandObjectBlock, {kValuePointer}, Member<&Input::GetInputEventList>},
    {kSetInputEventID, "InputEventID", P, 0, {kValueDword}, Member<&Input::SetInputEventId>, Member<&Input::GetEventField<&InputEvent::id>>},
    {kSetInputEventName, "InputEventName", P, 0, {kValueString}, Member<&Input::SetEventField<&InputEvent::name>>, Member<&Input::GetEventField<&InputEvent::name>>},
    {kSetInputEventOnRelease, "InputEventOnRelease", P, 0, {kValueBool}, Member<&Input::SetInputEventOnRelease>, Member<&Input::GetInputEventOnRelease>},
    {kCreateInputEventScript, "CreateInputEventScript", C, 0, {}, Member<&Input::CreateInputEventScript>},
    {kAddInputAxis, "AddInputAxis", C, 0, {kValueString}, Member<&Input::AddInputAxis>},
    {kDeleteInputAxis, "DeleteInputAxis", C, 0, {}, Member<&Input::DeleteInputAxis>},
    {kSetInputAxisList, "SetInputAxisList", C, 0, {kValueDword}, Member<&Input::SetSelection<&Input::selectedAxis_>>},
    {kGetInputAxisList, "GetInputAxisList", C, kCommandObjectBlock, {kValuePointer}, Member<&Input::GetInputAxisList>},
    {kSetInputAxisID, "InputAxisID", P, 0, {kValueDword}, Member<&Input::SetAxisField<&InputAxis::id>>, Member<&Input::GetAxisField<&InputAxis::id>>},
    {kSetInputAxisTreePath, "InputAxisTreePath", P, 0, {kValueString}, Member<&Input::SetAxisField<&InputAxis::treePath>>, Member<&Input::GetAxisField<&InputAxis::treePath>>},
    {kSetInputAxisCommand, "InputAxisCommand", P, 0, {kValueString}, Member<&Input::SetAxisField<&InputAxis::command>>, Member<&Input::GetAxisField<&InputAxis::command>>},
    {kSetInputAxisMul, "InputAxisMul", P, 0, {kValueFloat}, Member<&Input::SetAxisField<&InputAxis::mul>>, Member<&Input::GetAxisField<&InputAxis::mul>>},
    {kSetInputEnableDebugInput, "InputEnableDebugInput", P, 0, {kValueBool}, Member<&Input::SetEnableDebugInput>, Member<&Input::GetEnableDebugInput>},
};

std::span<const CommandEntry<Input>> Input::Commands() { return kCommands; }
// clang-format on

Input::Input() : Object(kClassInput) {}

int Input::ExecuteCommand(std::uint32_t id, void* args) {
  // Commands in the table are answered here. Every other id, including the initialization below,
  // goes on to the base handler.
  static constexpr CommandHandlers<Input> handlers(kClassInput, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A new Input turns on its script use before the base sets it up. The inner call passes through
  // this same handler, which leaves SetUseScript to the base.
  if (id == kCommandInitializeNewObject) {
    std::int32_t on = 1;
    ExecuteCommand(kCommandSetUseScript, &on);
  }
  return Object::ExecuteCommand(id, args);
}

const InputEvent* Input::SelectedEvent() const { return Selected(events_, selectedEvent_); }
const InputAxis* Input::SelectedAxis() const { return Selected(axes_, selectedAxis_); }

int Input::AddInputEvent(CommandArgs) {
  InputEvent event;
  // A new event starts named "Unknown" with id 0 and stays so until its id is set.
  event.name = "Unknown";
  // Only an event that was actually added becomes selected. If the push is refused at kMaxEntries,
  // the old selection stays.
  if (events_.TryPushBack(*this, "AddInputEvent", std::move(event), {kMaxEntries, "events"})) {
    selectedEvent_ = static_cast<std::int32_t>(events_.size()) - 1;
  }
  return 1;
}

int Input::DeleteInputEvent(CommandArgs) {
  EraseSelected(events_, selectedEvent_);
  return 1;
}

template <auto Selection>
int Input::SetSelection(CommandArgs args) {
  // Any value is stored unchecked. Because Selected bounds it on every use, an out-of-range value
  // simply means nothing is selected.
  this->*Selection = args.Get<std::int32_t>();
  return 1;
}

int Input::GetInputEventList(CommandArgs args) {
  // Names are appended to the caller's vector, which is not cleared first.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const InputEvent& event : events_) names.push_back(event.name);
  return 1;
}

template <auto Field>
int Input::SetEventField(CommandArgs args) {
  using Value = std::remove_reference_t<decltype(std::declval<InputEvent&>().*Field)>;
  // In the table this serves only the name field, hence the fixed operation name.
  EditSelected(*this, events_, selectedEvent_, "InputEventName",
               [args](InputEvent& event) { event.*Field = ReadArgument<Value>(args); });
  return 1;
}

template <auto Field>
int Input::GetEventField(CommandArgs args) {
  if (const InputEvent* event = SelectedEvent()) WriteArgument(args, event->*Field);
  return 1;
}

// The id decides the name: any name given before is replaced.
int Input::SetInputEventId(CommandArgs args) {
  const std::int32_t id = args.Get<std::int32_t>();
  // For example, if the action's name is N and the event has the OnRelease flag, its name becomes
  // "OnInputNRelease"; without the flag it becomes "OnInputN".
  EditSelected(*this, events_, selectedEvent_, "InputEventID", [id](InputEvent& event) {
    event.id = id;
    event.name = "OnInput" + InputName(id) + ((event.eventFlags & kInputEventOnRelease) != 0 ? "Release" : "");
  });
  return 1;
}

int Input::SetInputEventOnRelease(CommandArgs args) {
  if (SelectedEvent() == nullptr) return 1;
  // Only a flag changes here, so the record is changed in place without going through a charged
  // edit.
  InputEvent& event = events_.Fixed(static_cast<std::size_t>(selectedEvent_));
  const bool on = (args.Get<std::uint32_t>() & 1) != 0;
  // The flag must be set before the id is sent again, because the name rebuilt from the id reads
  // it.
  event.eventFlags = on ? (event.eventFlags | kInputEventOnRelease) : (event.eventFlags & ~kInputEventOnRelease);
  std::int32_t id = event.id;
  // Sends the unchanged id back through the table so that the name gains or loses its "Release"
  // suffix.
  ExecuteCommand(Input::kSetInputEventID, &id);
  return 1;
}

int Input::GetInputEventOnRelease(CommandArgs args) {
  if (const InputEvent* event = SelectedEvent()) {
    args.Set<std::int32_t>((event->eventFlags & kInputEventOnRelease) != 0 ? 1 : 0);
  }
  return 1;
}

int Input::CreateInputEventScript(CommandArgs) {
  const InputEvent* event = SelectedEvent();
  // Nothing happens without a selected event or without the object's script store.
  if (event != nullptr && GetScripts() != nullptr) {
    ScriptRecord(event->name, kScriptEntryRecord);
  }
  return 1;
}

int Input::AddInputAxis(CommandArgs) {
  InputAxis axis;
  axis.treePath = "Unknown";
  axis.command = "Unknown";
  // Both texts start as "Unknown", so the new axis resolves to no target until its path and
  // command are set.
  if (axes_.TryPushBack(*this, "AddInputAxis", std::move(axis), {kMaxEntries, "axes"})) {
    selectedAxis_ = static_cast<std::int32_t>(axes_.size()) - 1;
  }
  return 1;
}

int Input::DeleteInputAxis(CommandArgs) {
  EraseSelected(axes_, selectedAxis_);
  return 1;
}

int Input::GetInputAxisList(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  // Each entry reads as path.command(Axis). For example, path P with command C gives "P.C(Axis)".
  for (const InputAxis& axis : axes_) names.push_back(axis.treePath + "." + axis.command + "(Axis)");
  return 1;
}

// The axis's two texts, its path and its command, resolve it again.
template <auto Field>
int Input::SetAxisField(CommandArgs args) {
  using Value = std::remove_reference_t<decltype(std::declval<InputAxis&>().*Field)>;
  const char* operation = "InputAxis";
  if constexpr (std::is_same_v<Value, std::string>) {
    // Chosen at compile time. The id and the multiplier share the plain "InputAxis" operation
    // name.
    operation = Field == &InputAxis::command ? "InputAxisCommand" : "InputAxisTreePath";
  }
  EditSelected(*this, axes_, selectedAxis_, operation, [&](InputAxis& axis) {
    axis.*Field = ReadArgument<Value>(args);
    // Only the path or the command can change the target. Changing the id or the multiplier keeps
    // the resolved one.
    if constexpr (std::is_same_v<Value, std::string>) ResolveAxis(axis);
  });
  return 1;
}

template <auto Field>
int Input::GetAxisField(CommandArgs args) {
  if (const InputAxis* axis = SelectedAxis()) WriteArgument(args, axis->*Field);
  return 1;
}

int Input::SetEnableDebugInput(CommandArgs args) {
  const bool on = (args.Get<std::uint32_t>() & 1) != 0;
  inputFlags_ = on ? (inputFlags_ | kInputEnableDebugInput) : (inputFlags_ & ~kInputEnableDebugInput);
  return 1;
}

int Input::GetEnableDebugInput(CommandArgs args) {
  args.Set<std::int32_t>((inputFlags_ & kInputEnableDebugInput) != 0 ? 1 : 0);
  return 1;
}

void Input::ResolveAxis(InputAxis& axis) {
  // The path is resolved from this object.
  Object* target = ResolveObjectPath(this, axis.treePath, nullptr, nullptr);
  // The command id is -1 when either the path or the command name is not found.
  axis.commandId = target != nullptr ? FindCommandId(target, axis.command) : -1;
  // A target is kept only for a found command of exactly one Float. Otherwise it is cleared and
  // SendAxes skips the axis.
  axis.target.Set(axis.commandId != -1 && TakesOneFloat(axis.commandId) ? target : nullptr);
}

void Input::Precalculate() {
  // Targets are not saved, so each axis is resolved again here after loading and before updates
  // are enabled.
  for (std::size_t i = 0; i < axes_.size(); ++i) ResolveAxis(axes_.Fixed(i));
  EnableUpdate();
  Object::Precalculate();
}

// Scripts and commands run from here may edit both lists or delete this
// object: each walk reaches the records there when it began that are still
// there, and does nothing more once the object is deleting; its memory
// waits until the update has returned.
void Input::Update() {
  // An inactive Input neither runs events nor sends axes.
  if (!GetActive()) return;
  // Keeps the object's memory until Update returns, while both walks run.
  DeletionHold hold;
  // Events run before axes, so a script may change or delete axes before they are sent in the same
  // frame.
  RunFiredEvents();
  SendAxes();
}

void Input::RunFiredEvents() {
  ForEachEntry(events_.Items(), [this](std::size_t i) {
    // Once the object is deleting, each remaining record is skipped.
    if (HasFlag(kFlagDeleting) || !Fired(events_[i])) return;
    // The name is copied because the script it names may edit or erase this record.
    const std::string name = events_[i].name;
    RunScript(name, nullptr);
  });
}

void Input::SendAxes() {
  ForEachEntry(axes_.Items(), [this](std::size_t i) {
    const InputAxis& axis = axes_[i];
    Object* target = axis.target.Get();
    if (HasFlag(kFlagDeleting) || target == nullptr) return;
    // The action value is scaled by the multiplier. For example, 0.5 with mul 2 sends 1.0. The
    // block is one float, which ResolveAxis checked the command takes.
    float value = ActionValue(axis.id) * axis.mul;
    target->ExecuteCommand(static_cast<std::uint32_t>(axis.commandId), &value);
  });
}

void Input::Draw() {
  // An inactive Input draws nothing, including anything drawn by the base.
  if (GetActive()) Object::Draw();
}

bool Input::MovieSkipCallback() {
  EngineServices* services = GetEngineServices();
  // Without services, the movie is never skipped.
  if (services == nullptr) return false;
  // Polls input itself each call, because the check can run while the normal frame update is not
  // running.
  services->PollInput(kMovieSkipPollTime);
  return services->IsInputActionPressed(0, kMovieSkipAction) != 0;
}

// Layout: the base record; [version >= 1] the flags; [version >= 26] the
// events (id, name, flags) and the axes (id, path, command, multiplier,
// flags). Targets are found again by Precalculate.
bool Input::Serialize(SerializeStream& stream) {
  // If the base record fails, nothing after it is read or written.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Version 0 records have no flags, so on reading inputFlags_ keeps its current value.
  if (version >= 1) stream.Serialize(inputFlags_);
  if (version < kFirstVersionWithLists) {
    if (!stream.IsWriting()) {
      events_.Clear();
      axes_.Clear();
    }
    // Returns any failure from the flags.
    return !stream.Failed();
  }
  // The event list comes before the axis list. The second list is handled only if the first
  // succeeds.
  return SerializeRecords(stream, events_, kMinEventBytes,
                          [&stream](InputEvent& event) {
                            stream.Serialize(event.id);
                            stream.SerializeString(event.name);
                            stream.Serialize(event.eventFlags);
                          }) &&
         SerializeRecords(stream, axes_, kMinAxisBytes, [&stream](InputAxis& axis) {
           stream.Serialize(axis.id);
           stream.SerializeString(axis.treePath);
           stream.SerializeString(axis.command);
           stream.Serialize(axis.mul);
           // The resolved command id and target are not part of the record.
           stream.Serialize(axis.axisFlags);
         });
}

}  // namespace tge
