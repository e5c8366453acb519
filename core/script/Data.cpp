/*
 * Keeps a Data object's list of typed values and answers its script and editor commands. Commands
 * come in through ExecuteCommand's tables. Index commands act on the entry at selectedEntry_,
 * which AddData, SetDataList and DeleteData set. By-name commands find an entry through names_,
 * then read or write the raw 16-byte value and run the change script. Every step that adds,
 * removes or renames an entry keeps three things in step: entries_, the name index names_, and the
 * memory charge entryBytes_. Serialize rebuilds all three when it loads.
 */
#include "core/script/Data.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/object/ElementsMoved.h"
#include "core/object/StorageCharge.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptText.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// The one bit of dataFlags_ used here; Serialize saves dataFlags_ from version 1 on, so the switch
// is kept in files.
constexpr std::uint32_t kEnableOnDataChangeEvent = 0x1;
// The by-name commands carry the entry's name first; the value follows it.
constexpr std::size_t kValueOffset = 128;
// Serialize rejects an entry count that could not fit in the bytes left, at this much per entry,
// before it allocates anything: 100 entries need 1200 bytes.
constexpr std::int64_t kMinEntryBytes = 3 * 4;

// Short names that keep the table rows narrow; by-name rows are marked S when they set and G when
// they read.
constexpr int S = kCommandSetter;
constexpr int G = kCommandGetter;

// The positions "GetDataType" reports, in its list order.
constexpr std::int32_t kTypeListOrder[] = {kValueFloat,   kValueBool,       kValueDword, kValueInt,
                                           kValueVector3, kValueVector4, kValueQuaternion, kValueColor};

// A value's size in files keeps the original's 32-bit widths, and a value
// never holds more than 16 bytes.
std::int32_t EntrySize(std::int32_t type) {
  // A string or pointer entry counts 4 bytes in files, whatever it holds in memory.
  if (type == kValueString || type == kValuePointer) return 4;
  // The type must be a known one, since its description is read without a check; any size over 16
  // is cut to 16.
  return std::min<std::int32_t>(FindValueType(type)->size, kDataValueBytes);
}

// Reads the first 4 bytes of the value through memcpy, so the byte array's alignment does not
// matter.
std::int32_t ReadInt(const DataEntry& entry) {
  std::int32_t value = 0;
  std::memcpy(&value, entry.value.data(), sizeof(value));
  return value;
}

// Clamps to 0 through the largest 32-bit value before storing: -5 stores 0 and 3000000000 stores
// 2147483647.
void WriteInt(DataEntry& entry, std::int64_t value) {
  const auto clamped = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
  std::memcpy(entry.value.data(), &clamped, sizeof(clamped));
}

// Component n starts at byte 4n, so component 2 covers bytes 8 to 11; callers pass components 0 to
// 3, which stay within the 16 bytes.
float ReadFloat(const DataEntry& entry, std::size_t component) {
  float value = 0;
  std::memcpy(&value, entry.value.data() + component * sizeof(float), sizeof(value));
  return value;
}

void WriteFloat(DataEntry& entry, std::size_t component, float value) {
  std::memcpy(entry.value.data() + component * sizeof(float), &value, sizeof(value));
}

// What an entry is charged to the memory budget.
std::size_t EntryBytes(const DataEntry& entry) { return sizeof(DataEntry) + entry.name.size(); }

}  // namespace

// Each row gives the id, the script name, the kind, the flags and the argument types, then the
// handler; property rows also carry the getter. By-name rows take a String128 first, which is why
// the value sits at kValueOffset.
constexpr CommandEntry<Data> Data::kCommands[] = {
    {kSetEnableOnDataChangeEvent, "EnableOnDataChangeEvent", P, 0, {kValueBool}, Member<&Data::SetEnableOnDataChangeEvent>,
     Member<&Data::GetEnableOnDataChangeEvent>},
    {kAddData, "AddData", C, 0, {}, Member<&Data::AddData>},
    {kSetDataList, "SetDataList", C, 0, {kValueDword}, Member<&Data::SetDataList>},
    {kGetDataList, "GetDataList", C, kCommandObjectBlock, {kValuePointer}, Member<&Data::GetDataList>},
    {kDeleteData, "DeleteData", C, 0, {}, Member<&Data::DeleteData>},
    {kSetDataName, "DataName", P, 0, {kValueString}, Member<&Data::SetDataName>, Member<&Data::GetDataName>},
    {kSetDataType, "DataType", P, 0, {kValueDword}, Member<&Data::SetDataType>, Member<&Data::GetDataType>},
    {kSetDataFloat, "SetDataFloat", C, S, {kValueString128, kValueFloat}, Member<&Data::SetDataFloat>},
    {kGetDataFloat, "GetDataFloat", C, G, {kValueString128, kValueFloat}, Member<&Data::GetDataFloat>},
    {kAddDataFloat, "AddDataFloat", C, S, {kValueString128, kValueFloat}, Member<&Data::AddDataFloat>},
    {kSetDataUInt, "SetDataUInt", C, S, {kValueString128, kValueInt}, Member<&Data::SetDataUInt>},
    {kGetDataUInt, "GetDataUInt", C, G, {kValueString128, kValueDword}, Member<&Data::GetDataUInt>},
    {kAddDataUInt, "AddDataUInt", C, S, {kValueString128, kValueInt}, Member<&Data::AddDataUInt>},
    {kSetDataColor, "SetDataColor", C, S, {kValueString128, kValueColor}, Member<&Data::SetDataColor>},
    {kGetDataColor, "GetDataColor", C, G, {kValueString128, kValueColor}, Member<&Data::GetDataColor>},
    {kSetDataColorR, "SetDataColorR", C, S, {kValueString128, kValueFloat}, Member<&Data::SetDataColorR>},
    {kGetDataColorR, "GetDataColorR", C, G, {kValueString128, kValueFloat}, Member<&Data::GetDataColorR>},
    {kSetDataColorG, "SetDataColorG", C, S, {kValueString128, kValueFloat}, Member<&Data::SetDataColorG>},
    {kGetDataColorG, "GetDataColorG", C, G, {kValueString128, kValueFloat}, Member<&Data::GetDataColorG>},
    {kSetDataColorB, "SetDataColorB", C, S, {kValueString128, kValueFloat}, Member<&Data::SetDataColorB>},
    {kGetDataColorB, "GetDataColorB", C, G, {kValueString128, kValueFloat}, Member<&Data::GetDataColorB>},
};

// Handled, never registered: the editor sends them by id. The value text
// travels as a text-string object.
constexpr CommandEntry<Data> Data::kEditorCommands[] = {
    {kEditorCreateDataChangeScript, "", C, 0, {}, Member<&Data::CreateChangeScript>},
    {kEditorSetDataValueText, "", C, 0, {kValueString}, Member<&Data::SetValueText>},
    {kEditorGetDataValueText, "", C, 0, {kValueString}, Member<&Data::GetValueText>},
};

// Starts empty, with nothing selected and the change event off.
Data::Data() : Object(kClassData) {}

int Data::ExecuteCommand(std::uint32_t id, void* args) {
  // The handler table is built once from both tables; that is how the editor's ids reach their
  // handlers without being registered.
  static constexpr CommandHandlers<Data> handlers(kClassData, {kCommands, kEditorCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

DataEntry* Data::FindByName(CommandArgs args) {
  const char* name = static_cast<const char*>(args.Data());
  // strnlen stops at 128 characters, so a name block with no terminator is still read within the
  // block.
  const std::int32_t found = names_.Find(std::string_view(name, strnlen(name, kValueOffset)), entries_);
  // The pointer is into entries_; any add, delete or change script can make it stale.
  return found >= 0 ? &entries_[static_cast<std::size_t>(found)] : nullptr;
}

void Data::Rename(DataEntry& entry, const std::string& name) {
  // The index is updated first, while entry.name still holds the old name it must remove.
  ChargeElementsMoved<std::uint64_t>(names_.Renamed(entry, name));
  entry.name = name;
}

DataEntry* Data::Selected() {
  // SetDataList stores any number, so every index command goes through this range check and does
  // nothing for an index out of range, such as -1.
  if (selectedEntry_ < 0 || selectedEntry_ >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(selectedEntry_)];
}

// The script may change the list, so nothing of the entry is used after it.
void Data::Changed(const DataEntry& entry) {
  if ((dataFlags_ & kEnableOnDataChangeEvent) == 0) return;
  // A copy, because the script may delete or rename the entry while it runs.
  const std::string name = entry.name;
  RunScript(name, nullptr);
}

int Data::SetEnableOnDataChangeEvent(CommandArgs args) {
  // Any nonzero value turns the event on; other bits of dataFlags_ are kept.
  dataFlags_ = args.Get<std::int32_t>() != 0 ? (dataFlags_ | kEnableOnDataChangeEvent)
                                             : (dataFlags_ & ~kEnableOnDataChangeEvent);
  return 1;
}

int Data::GetEnableOnDataChangeEvent(CommandArgs args) {
  args.Set<std::int32_t>((dataFlags_ & kEnableOnDataChangeEvent) != 0 ? 1 : 0);
  return 1;
}


int Data::AddData(CommandArgs) {
  DataEntry entry;
  entry.type = kValueFloat;
  entry.size = EntrySize(kValueFloat);
  entry.name = FindValueType(kValueFloat)->name;
  // The order is one past the last entry's, so orders rise along the list even after deletions,
  // for example 0, 1, 5 and then 6; DataNames' binary search relies on this.
  entry.order = entries_.empty() ? 0 : entries_.back().order + 1;
  // When the budget refuses, the list is left unchanged and the command still reports 1.
  if (!ChargeStorageGrowth(*this, entryBytes_, entryBytes_.Bytes() + EntryBytes(entry), "AddData")) return 1;
  // The value's share of moving the values to larger room, as they double.
  ChargeBytesMoved(sizeof(DataEntry));
  entries_.push_back(std::move(entry));
  selectedEntry_ = static_cast<std::int32_t>(entries_.size()) - 1;
  // Indexed only after the push, since it refers to the stored entry.
  names_.Added(entries_.back(), entries_);
  return 1;
}

int Data::SetDataList(CommandArgs args) {
  // Not checked here; Selected checks it when it is used.
  selectedEntry_ = args.Get<std::int32_t>();
  return 1;
}

int Data::GetDataList(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  // Appends to the caller's vector without clearing it first.
  for (const DataEntry& entry : entries_) names.push_back(entry.name);
  return 1;
}

int Data::DeleteData(CommandArgs) {
  if (const DataEntry* entry = Selected()) {
    // The charge drops by the entry's bytes without asking the budget.
    entryBytes_.Set(entryBytes_.Replaced(EntryBytes(*entry), 0));
    // The entries after it are the ones erase moves: with 5 entries, deleting index 1 moves 3.
    const std::size_t later = entries_.size() - static_cast<std::size_t>(selectedEntry_) - 1;
    ChargeElementsMoved<DataEntry>(later);
    // Removed from the index while the entry is still valid, before erase.
    ChargeElementsMoved<std::uint64_t>(names_.Removed(*entry));
    entries_.erase(entries_.begin() + selectedEntry_);
  }
  // The first entry is selected whatever was selected before, or none when the list is empty.
  selectedEntry_ = entries_.empty() ? -1 : 0;
  return 1;
}

int Data::SetDataName(CommandArgs args) {
  DataEntry* entry = Selected();
  if (entry == nullptr) return 1;
  const std::string& name = args.AsString();
  // A rename adds no value: only the budget may refuse it.
  if (ChargeStorageChange(*this, entryBytes_, entryBytes_.Replaced(entry->name.size(), name.size()), "DataName")) {
    Rename(*entry, name);
  }
  return 1;
}

int Data::GetDataName(CommandArgs args) {
  // When nothing is selected, the caller's string is left as it was.
  if (DataEntry* entry = Selected()) args.AsString() = entry->name;
  return 1;
}

int Data::SetDataType(CommandArgs args) {
  const std::int32_t type = args.Get<std::int32_t>();
  DataEntry* entry = Selected();
  // Unknown types and types at or below kValueNone are ignored; the value bytes stay as they were
  // and are read under the new type.
  if (entry == nullptr || type <= kValueNone || FindValueType(type) == nullptr) return 1;
  entry->type = type;
  entry->size = EntrySize(type);
  // Measured before the rename, so the charge changes only by the difference in name length.
  const std::size_t before = EntryBytes(*entry);
  // Setting the type renames the entry after the type, so a name set earlier is lost.
  Rename(*entry, FindValueType(type)->name);
  entryBytes_.Set(entryBytes_.Replaced(before, EntryBytes(*entry)));
  return 1;
}

int Data::GetDataType(CommandArgs args) {
  // Reports 0 when nothing is selected or the type is not in the list, which is the same answer as
  // for Float; a Color entry reports 7.
  std::uint32_t position = 0;
  if (const DataEntry* entry = Selected()) {
    const auto* found = std::find(std::begin(kTypeListOrder), std::end(kTypeListOrder), entry->type);
    if (found != std::end(kTypeListOrder)) position = static_cast<std::uint32_t>(found - std::begin(kTypeListOrder));
  }
  args.Set(position);
  return 1;
}

int Data::SetFloats(CommandArgs args, std::size_t first, std::size_t count) {
  DataEntry* entry = FindByName(args);
  if (entry == nullptr) return 1;
  // Floats are read at 128, 132 and on, so SetDataColor takes its four from offsets 128 to 140;
  // the entry's type is not checked.
  for (std::size_t i = 0; i < count; ++i) WriteFloat(*entry, first + i, args.Get<float>(kValueOffset + 4 * i));
  Changed(*entry);
  return 1;
}

int Data::GetFloats(CommandArgs args, std::size_t first, std::size_t count) {
  const DataEntry* entry = FindByName(args);
  if (entry == nullptr) return 1;
  // Answers are written back into the caller's block at the same offsets; reading runs no change
  // script.
  for (std::size_t i = 0; i < count; ++i) args.Set(ReadFloat(*entry, first + i), kValueOffset + 4 * i);
  return 1;
}

int Data::SetDataFloat(CommandArgs args) { return SetFloats(args, 0, 1); }
int Data::GetDataFloat(CommandArgs args) { return GetFloats(args, 0, 1); }
int Data::SetDataColor(CommandArgs args) { return SetFloats(args, 0, 4); }
int Data::GetDataColor(CommandArgs args) { return GetFloats(args, 0, 4); }
// The same as SetDataFloat: red is component 0.
int Data::SetDataColorR(CommandArgs args) { return SetFloats(args, 0, 1); }
int Data::GetDataColorR(CommandArgs args) { return GetFloats(args, 0, 1); }
int Data::SetDataColorG(CommandArgs args) { return SetFloats(args, 1, 1); }
int Data::GetDataColorG(CommandArgs args) { return GetFloats(args, 1, 1); }
int Data::SetDataColorB(CommandArgs args) { return SetFloats(args, 2, 1); }
int Data::GetDataColorB(CommandArgs args) { return GetFloats(args, 2, 1); }

int Data::AddDataFloat(CommandArgs args) {
  DataEntry* entry = FindByName(args);
  if (entry == nullptr) return 1;
  // Only component 0 is added to, whatever the entry's type.
  WriteFloat(*entry, 0, ReadFloat(*entry, 0) + args.Get<float>(kValueOffset));
  Changed(*entry);
  return 1;
}

// Counters never go below 0 and stop at the largest 32-bit value.
int Data::SetDataUInt(CommandArgs args) {
  DataEntry* entry = FindByName(args);
  if (entry == nullptr) return 1;
  WriteInt(*entry, args.Get<std::int32_t>(kValueOffset));
  Changed(*entry);
  return 1;
}

int Data::AddDataUInt(CommandArgs args) {
  DataEntry* entry = FindByName(args);
  if (entry == nullptr) return 1;
  // The sum is taken in 64 bits before clamping, so 2147483647 + 1 stops at 2147483647 and 5 + -8
  // stores 0.
  WriteInt(*entry, std::int64_t{ReadInt(*entry)} + args.Get<std::int32_t>(kValueOffset));
  Changed(*entry);
  return 1;
}

int Data::GetDataUInt(CommandArgs args) {
  const DataEntry* entry = FindByName(args);
  if (entry != nullptr) args.Set(static_cast<std::uint32_t>(ReadInt(*entry)), kValueOffset);
  return 1;
}

int Data::CreateChangeScript(CommandArgs) {
  const DataEntry* entry = Selected();
  if (entry == nullptr) return 1;
  // Copied before the command runs, so nothing of the entry is used after it.
  const std::string name = entry->name;
  std::int32_t on = 1;
  ExecuteCommand(kCommandSetUseScript, &on);
  // If turning scripts on left the object with none, no record is made.
  if (GetScripts() == nullptr) return 1;
  // The record bears the entry's name, which is the script that Changed runs for it.
  ScriptRecord(name, kScriptEntryRecord);
  return 1;
}

int Data::SetValueText(CommandArgs args) {
  DataEntry* entry = Selected();
  if (entry == nullptr) return 1;
  const std::string& text = args.AsString();
  if (entry->type == kValueFloat) {
    // Float text goes into component 0; no change script runs for editor edits.
    WriteFloat(*entry, 0, ParseFloat(text));
  } else if (entry->type == kValueInt || entry->type == kValueDword || entry->type == kValueBool) {
    // Int, Dword and Bool take the parsed 32 bits as they are, without the clamp the by-name
    // commands apply; other types ignore the text.
    const std::int32_t value = ParseLong32(text);
    std::memcpy(entry->value.data(), &value, sizeof(value));
  }
  return 1;
}

int Data::GetValueText(CommandArgs args) {
  std::string& text = args.AsString();
  // Cleared first, so the answer is empty when nothing is selected or the type has no text form.
  text.clear();
  const DataEntry* entry = Selected();
  if (entry == nullptr) return 1;
  char digits[64] = {};
  // Starts as an empty success, so the default case assigns an empty string.
  std::to_chars_result written{digits, {}};
  switch (entry->type) {
    case kValueInt:
    case kValueDword:
    case kValueBool:
      written = std::to_chars(digits, digits + sizeof(digits), ReadInt(*entry));
      break;
    case kValueFloat:
    case kValueVector3:
    case kValueVector4:
    case kValueQuaternion:
    case kValueColor:
      // Vectors and colours show only their first float, with six decimals: 0.5 becomes
      // "0.500000".
      written = std::to_chars(digits, digits + sizeof(digits), double{ReadFloat(*entry, 0)},
                              std::chars_format::fixed, 6);
      break;
    default:
      break;
  }
  if (written.ec == std::errc()) text.assign(digits, written.ptr);
  return 1;
}

// Layout: the base record; [version >= 1] flags; entry count; per entry its
// type, size, the value's first size bytes and its name. A stored size over
// 16 bytes is read past; only 16 bytes of it are kept.
bool Data::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const bool writing = stream.IsWriting();
  if (stream.GetVersion() >= 1) stream.Serialize(dataFlags_);
  std::int32_t count = static_cast<std::int32_t>(entries_.size());
  stream.Serialize(count);
  if (!writing) {
    // The bytes left after the count; a reading stream checks every count and size against this.
    const std::int64_t left = stream.GetSize() - stream.Tell();
    // For example, with 100 bytes left, 9 entries need 108 and the load fails before entries_ is
    // touched.
    if (stream.Failed() || count < 0 || count * kMinEntryBytes > left) return false;
    entries_.assign(static_cast<std::size_t>(count), DataEntry{});
    // Loaded entries take orders 0 to count-1, which keeps the orders rising for the name index.
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].order = i;
    names_.Changed();
    // An index from before the load would point into the old list.
    selectedEntry_ = -1;
  }
  for (DataEntry& entry : entries_) {
    stream.Serialize(entry.type);
    stream.Serialize(entry.size);
    // Checked before any value bytes are read; the list is emptied and its charge drops to zero.
    if (!writing && (entry.size < 0 || entry.size > stream.GetSize() - stream.Tell())) {
      entries_.clear();
      ChargeLoadedEntries();
      return false;
    }
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(entry.size), kDataValueBytes);
    stream.SerializeBytes(entry.value.data(), kept);
    std::array<std::uint8_t, kDataValueBytes> padding{};
    // Stored bytes past the 16 kept are read and thrown away 16 at a time: a size of 40 keeps 16,
    // then skips 16 and then 8; the loop stops once the stream fails.
    for (std::size_t skipped = kept; skipped < static_cast<std::size_t>(entry.size) && !stream.Failed();) {
      const std::size_t chunk = std::min(padding.size(), static_cast<std::size_t>(entry.size) - skipped);
      stream.SerializeBytes(padding.data(), chunk);
      skipped += chunk;
    }
    // The size becomes the kept count, so the next save writes at most 16 bytes.
    if (!writing) entry.size = static_cast<std::int32_t>(kept);
    stream.SerializeString(entry.name);
  }
  // A failed read leaves an empty list rather than a partial one.
  if (stream.Failed() && !writing) entries_.clear();
  if (!writing) {
    // The loaded entries are charged as they stand, without a budget check, and the name index is
    // rebuilt over them.
    ChargeLoadedEntries();
    names_.Replaced(entries_);
  }
  return !stream.Failed();
}

void Data::ChargeLoadedEntries() {
  std::size_t bytes = 0;
  // Adds each entry's fixed size and name length, as EntryBytes counts them.
  for (const DataEntry& entry : entries_) bytes += EntryBytes(entry);
  entryBytes_.Set(bytes);
}

void RegisterDataCommands() {
  // Passes DescribeData so the registry can take the reference text along with the command table.
  RegisterTableType<Data>(kClassData, Data::kCommands, &DescribeData);
}

}  // namespace tge
