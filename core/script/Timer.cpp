// Timer's key list, event flags, properties and file record. Starting,
// stopping and the callbacks the scheduler sends are in TimerSchedule.cpp.
#include "core/script/Timer.h"

#include <algorithm>
#include <charconv>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/object/StorageCharge.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// Files older than this version carry no tick period, so Serialize reads eventTime_ only from this
// version on and otherwise leaves it as it stood.
constexpr int kFirstVersionWithEventTime = 7;
// Each key takes three 4-byte values on file: its time and the two reserved words. Serialize
// checks the count against the bytes left using this size, so 10 keys need 120 bytes.
constexpr std::int64_t kKeyBytes = 3 * 4;
// The name every added key's record starts with; it keeps that name until TimerKeyName renames it.
constexpr const char* kNewKeyName = "NewTimeKey";

// The limit AddTimerKey hands to TryPushBack, so keys_ never grows past kMaxTimerKeys; the text
// names what is limited.
constexpr StorageLimit kKeyLimit{Timer::kMaxTimerKeys, "keys"};

// What a key's script record named name is charged to the memory budget,
// beside the key.
std::size_t RecordCharge(const std::string& name) { return sizeof(ObjectScript) + name.size(); }

// One function serves both saving and loading, so both keep the same order of time, then the two
// reserved words.
void SerializeKey(SerializeStream& stream, TimerKey& key) {
  stream.Serialize(key.time);
  stream.Serialize(key.reserved[0]);
  stream.Serialize(key.reserved[1]);
}

// Builds a GetTimerKeyList entry such as "Door <1.50>", with the time in fixed notation and two
// decimals. Should to_chars fail, the span is empty and the entry reads "Door <>".
std::string FormatKey(const std::string& name, float time) {
  char digits[64] = {};
  const auto written = std::to_chars(digits, digits + sizeof(digits), double{time}, std::chars_format::fixed, 2);
  return name + " <" + std::string(digits, written.ec == std::errc() ? written.ptr : digits) + ">";
}

}  // namespace

// Each entry ties an id and a script name to its flags, argument types and handlers. Entries with
// two handlers pair a property's setter and getter, and the last two carry no handler because they
// name the events.
constexpr CommandEntry<Timer> Timer::kCommands[] = {
    {kSetTimerLength, "TimerLength", P, 0, {kValueFloat}, Member<&Timer::SetTimerLength>, Member<&Timer::GetTimerLength>},
    {kAddTimerKey, "AddTimerKey", C, 0, {}, Member<&Timer::AddTimerKey>},
    {kSetTimerKeyList, "SetTimerKeyList", C, 0, {kValueDword}, Member<&Timer::SetTimerKeyList>},
    {kGetTimerKeyList, "GetTimerKeyList", C, kCommandObjectBlock, {kValuePointer}, Member<&Timer::GetTimerKeyList>},
    {kDeleteTimerKey, "DeleteTimerKey", C, 0, {}, Member<&Timer::DeleteTimerKey>},
    {kSetTimerKeyTime, "TimerKeyTime", P, 0, {kValueFloat}, Member<&Timer::SetTimerKeyTime>, Member<&Timer::GetTimerKeyTime>},
    {kSetTimerKeyName, "TimerKeyName", P, 0, {kValueString}, Member<&Timer::SetTimerKeyName>, Member<&Timer::GetTimerKeyName>},
    {kTimerStart, "TimerStart", C, 0, {}, Member<&Timer::TimerStart>},
    {kTimerStop, "TimerStop", C, 0, {}, Member<&Timer::TimerStop>},
    {kTimerKeyCallback, "TimerKeyCallback", C, 0, {kValueDword}, Member<&Timer::TimerKeyCallback>},
    {kTimerCallback, "TimerCallback", C, 0, {}, Member<&Timer::TimerCallback>},
    {kTimerEndCallback, "TimerEndCallback", C, 0, {}, Member<&Timer::TimerEndCallback>},
    {kSetTimerEvent, "TimerEvent", P, 0, {kValueBool}, Member<&Timer::SetTimerEvent>, Member<&Timer::GetTimerEvent>},
    {kSetTimerEndEvent, "TimerEndEvent", P, 0, {kValueBool}, Member<&Timer::SetTimerEndEvent>, Member<&Timer::GetTimerEndEvent>},
    {kSetTimerEventTime, "TimerEventTime", P, 0, {kValueFloat}, Member<&Timer::SetTimerEventTime>, Member<&Timer::GetTimerEventTime>},
    {kAddTimerTime, "AddTimerTime", C, kCommandSetter, {kValueFloat}, Member<&Timer::AddTimerTime>},
    {kSetTimerTime, "TimerTime", P, 0, {kValueFloat}, Member<&Timer::SetTimerTime>, Member<&Timer::GetTimerTimeCommand>},
    {kGetTimerInverseTime, "GetTimerInverseTime", C, kCommandGetter, {kValueFloat}, Member<&Timer::GetTimerInverseTime>},
    {kOnTimer, "OnTimer", E, 0, {}},
    {kOnTimerEnd, "OnTimerEnd", E, 0, {}},
};

Timer::Timer() : Object(kClassTimer) {}

// Besides its own ids Timer answers the Action machine's start, stop and
// kill steps and InitializeNewObject; every id goes on to the base handler
// afterwards.
int Timer::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once. Run answers the ids in kCommands; any other id yields nothing and falls to the
  // checks below.
  static constexpr CommandHandlers<Timer> handlers(kClassTimer, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandActionStartStep) {
    // Passes no arguments, as the script command would be called with none.
    TimerStart(CommandArgs(nullptr));
  } else if (id == kCommandActionStopStep || id == kCommandActionKillStep) {
    // Both stop and kill end in Stop; neither touches the keys or their records here.
    Stop();
  } else if (id == kCommandInitializeNewObject) {
    // Goes through the command path, so the base handler turns UseScript on and the records of
    // keys and events have a list to go in.
    std::int32_t on = 1;
    ExecuteCommand(kCommandSetUseScript, &on);
  }
  return Object::ExecuteCommand(id, args);
}

bool Timer::IsRunning() const { return run_.running; }

int Timer::RecordsBeforeKeys() const {
  // Gives 0, 1 or 2. With both flags on, key 0's record sits at index 2.
  return ((timerFlags_ & kTimerEvent) != 0 ? 1 : 0) + ((timerFlags_ & kTimerEndEvent) != 0 ? 1 : 0);
}

ObjectScript* Timer::KeyRecord(int index) const {
  ScriptRecords* scripts = GetScripts();
  // The key index is checked before the record index. A record list shorter than expected
  // therefore yields null rather than some other script. For example, index 1 with OnTimer on
  // looks at record 2.
  if (scripts == nullptr || index < 0 || index >= static_cast<int>(keys_.size())) return nullptr;
  const std::size_t at = static_cast<std::size_t>(index + RecordsBeforeKeys());
  return at < scripts->size() ? &scripts->At(at) : nullptr;
}

// SetTimerKeyList stores any number, so each key command checks the selection against keys_ here
// first.
bool Timer::HasSelectedKey() const { return selectedKey_ >= 0 && selectedKey_ < static_cast<int>(keys_.size()); }

int Timer::SetTimerLength(CommandArgs args) {
  // Stored as given, with no range check. If the length is negative, SetTimerKeyTime clamps every
  // key time to 0.
  timerLength_ = args.Get<float>();
  return 1;
}

int Timer::GetTimerLength(CommandArgs args) {
  args.Set(timerLength_);
  return 1;
}

// The new key's record goes right after the last key's, so records of other
// scripts after the keys keep their places. The key and its record are
// made together or not at all.
int Timer::AddTimerKey(CommandArgs) {
  // When TryPushBack refuses, nothing was added and the command ends; like every handler here, it
  // returns 1 either way.
  if (!keys_.TryPushBack(*this, "AddTimerKey", TimerKey{}, kKeyLimit)) return 1;
  // The record's bytes are charged after the key. If that charge fails, the key just pushed is
  // erased, so keys and records stay paired.
  if (!ChargeStorageGrowth(*this, recordBytes_, recordBytes_.Bytes() + RecordCharge(kNewKeyName), "AddTimerKey")) {
    keys_.Erase(keys_.size() - 1);
    return 1;
  }
  // GetScripts can be null, as KeyRecord allows, so UseScript is turned on before the list is
  // used.
  SetUseScript(true);
  // With 3 keys and OnTimer on, the new key has index 3, and its record goes in at 3 + 1 = 4.
  GetScripts()->Insert(keys_.size() - 1 + static_cast<std::size_t>(RecordsBeforeKeys()),
                       ObjectScript{kNewKeyName, "", FindCommandId(this, kNewKeyName), kScriptEntryRecord});
  return 1;
}

int Timer::SetTimerKeyList(CommandArgs args) {
  selectedKey_ = args.Get<std::int32_t>();
  return 1;
}

int Timer::GetTimerKeyList(CommandArgs args) {
  // The caller passes a vector of strings through the argument block. Entries are appended, so a
  // reused vector keeps what it held.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    const ObjectScript* record = KeyRecord(i);
    // A key with no record still lists, with an empty name, as " <0.50>".
    names.push_back(FormatKey(record != nullptr ? record->name : std::string(), keys_[static_cast<std::size_t>(i)].time));
  }
  return 1;
}

int Timer::DeleteTimerKey(CommandArgs) {
  if (HasSelectedKey()) {
    const ObjectScript* record = KeyRecord(selectedKey_);
    // The charge is released even when the record is missing, using the empty name's charge. This
    // matches how ChargeLoadedRecords counted such a key.
    recordBytes_.Set(recordBytes_.Replaced(RecordCharge(record != nullptr ? record->name : std::string()), 0));
    // The record is removed while its key still exists, because KeyRecord's position depends on
    // the key count.
    if (record != nullptr) GetScripts()->Erase(GetScripts()->IndexOf(*record));
    keys_.Erase(static_cast<std::size_t>(selectedKey_));
  }
  // Cleared even when nothing was deleted, since the keys after a deleted one shift down by one
  // index.
  selectedKey_ = -1;
  return 1;
}

int Timer::SetTimerKeyTime(CommandArgs args) {
  if (HasSelectedKey()) {
    // The time is kept within 0 and TimerLength. With TimerLength 2, a time of 3.5 becomes 2 and
    // -1 becomes 0.
    keys_.Fixed(static_cast<std::size_t>(selectedKey_)).time =
        std::clamp(args.Get<float>(), 0.0f, std::max(0.0f, timerLength_));
  }
  return 1;
}

int Timer::GetTimerKeyTime(CommandArgs args) {
  args.Set(HasSelectedKey() ? keys_[static_cast<std::size_t>(selectedKey_)].time : 0.0f);
  return 1;
}

// A rename adds no key: only the budget may refuse it.
int Timer::SetTimerKeyName(CommandArgs args) {
  // An index of -1 makes KeyRecord return null. With no selection or no record, the name stays as
  // it was.
  ObjectScript* record = KeyRecord(HasSelectedKey() ? selectedKey_ : -1);
  const std::string& name = args.AsString();
  if (record != nullptr &&
      ChargeStorageChange(*this, recordBytes_, recordBytes_.Replaced(record->name.size(), name.size()), "TimerKeyName")) {
    GetScripts()->Rename(GetScripts()->IndexOf(*record), name, FindCommandId(this, name));
  }
  return 1;
}

int Timer::GetTimerKeyName(CommandArgs args) {
  if (const ObjectScript* record = KeyRecord(HasSelectedKey() ? selectedKey_ : -1)) {
    args.AsString() = record->name;
  }
  return 1;
}

void Timer::SetEventFlag(std::uint32_t flag, const char* eventName, bool on) {
  // Returns when the flag is unchanged, so a record is never added twice or removed when it is
  // absent.
  if (((timerFlags_ & flag) != 0) == on) return;
  timerFlags_ = on ? (timerFlags_ | flag) : (timerFlags_ & ~flag);
  if (on) {
    SetUseScript(true);
    // Event records go in at 0, ahead of the keys. Turning a flag on moves every key record up by
    // one, which RecordsBeforeKeys accounts for.
    GetScripts()->Insert(0, ObjectScript{eventName, "", FindCommandId(this, eventName), 0});
    return;
  }
  // The record is found by its name, not its position. With no script list, there is nothing to
  // remove.
  if (ScriptRecords* scripts = GetScripts()) {
    if (const ObjectScript* record = scripts->FindByName(eventName)) scripts->Erase(scripts->IndexOf(*record));
  }
}

int Timer::SetTimerEvent(CommandArgs args) {
  // Any nonzero value turns the event on.
  SetEventFlag(kTimerEvent, "OnTimer", args.Get<std::int32_t>() != 0);
  return 1;
}

int Timer::GetTimerEvent(CommandArgs args) {
  args.Set<std::int32_t>((timerFlags_ & kTimerEvent) != 0 ? 1 : 0);
  return 1;
}

int Timer::SetTimerEndEvent(CommandArgs args) {
  SetEventFlag(kTimerEndEvent, "OnTimerEnd", args.Get<std::int32_t>() != 0);
  return 1;
}

int Timer::GetTimerEndEvent(CommandArgs args) {
  args.Set<std::int32_t>((timerFlags_ & kTimerEndEvent) != 0 ? 1 : 0);
  return 1;
}

int Timer::SetTimerEventTime(CommandArgs args) {
  eventTime_ = args.Get<float>();
  return 1;
}

int Timer::GetTimerEventTime(CommandArgs args) {
  args.Set(eventTime_);
  return 1;
}

// Layout: the base record; [version >= 1] flags and length; [version > 6]
// the tick period; the key count and three 4-byte values per key. A timer
// is never running after a save or a load.
bool Timer::Serialize(SerializeStream& stream) {
  const bool writing = stream.IsWriting();
  // Calls posted for the old time line must not reach the loaded one.
  if (!writing) Stop();
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    stream.Serialize(timerFlags_);
    if (!writing) timerFlags_ &= ~kTimerRunning;
    stream.Serialize(timerLength_);
  }
  if (stream.GetVersion() >= kFirstVersionWithEventTime) stream.Serialize(eventTime_);
  // When writing, this is the key count; when reading, the file's value overwrites it.
  std::int32_t count = static_cast<std::int32_t>(keys_.size());
  stream.Serialize(count);
  if (writing) {
    for (std::size_t i = 0; i < keys_.size(); ++i) SerializeKey(stream, keys_.Fixed(i));
    return !stream.Failed();
  }
  const std::int64_t left = stream.GetSize() - stream.Tell();
  // The count is checked against the bytes left before the vector is made, so a wrong count cannot
  // force a huge allocation: 1000 keys need 12000 bytes. Multiplying by kKeyBytes widens the
  // product to 64 bits, so it cannot overflow.
  if (stream.Failed() || count < 0 || count * kKeyBytes > left) return false;
  std::vector<TimerKey> keys(static_cast<std::size_t>(count));
  for (TimerKey& key : keys) SerializeKey(stream, key);
  // A read that failed partway leaves no keys rather than half-read ones.
  keys_.AssignLoaded(stream.Failed() ? std::vector<TimerKey>() : std::move(keys));
  // The old selection may name no loaded key, and the run state starts afresh.
  selectedKey_ = -1;
  run_.started = false;
  // Loaded keys never went through AddTimerKey's charging, so their records are charged here.
  ChargeLoadedRecords();
  return !stream.Failed();
}

void Timer::ChargeLoadedRecords() {
  std::size_t bytes = 0;
  // Every key is counted, and a key with no record is charged as an empty name. DeleteTimerKey
  // releases the same amount, which keeps recordBytes_ balanced.
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    const ObjectScript* record = KeyRecord(i);
    bytes += RecordCharge(record != nullptr ? record->name : std::string());
  }
  // Set replaces the total rather than adding to it, so a second load does not double the charge.
  recordBytes_.Set(bytes);
}

void RegisterTimerCommands() {
  // DescribeTimer goes along with the table, so the registry can give the type its reference text.
  RegisterTableType<Timer>(kClassTimer, Timer::kCommands, &DescribeTimer);
}

}  // namespace tge
