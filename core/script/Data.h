// Data (class 48): a script-visible list of named, typed values (counters,
// flags, colours) that scripts set, add to and read by name. With its change
// event on, every change by name runs the Data object's script that bears the
// value's name. Entries are edited by index, the way an editor's list works:
// select one, then set its name or type.
//
// A value holds 16 bytes whatever its type says: a larger type never makes an
// entry read, write or save more.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/NamedEntries.h"

namespace tge {

inline constexpr std::size_t kDataValueBytes = 16;

struct DataEntry {
  std::int32_t type = 0;  // a ValueTypeId
  std::int32_t size = 0;  // bytes of the value that count, at most 16
  std::array<std::uint8_t, kDataValueBytes> value{};
  std::string name;
  // Grows along the entries: an added entry takes one past the last's
  // (DataNames finds entries by it).
  std::uint64_t order = 0;
};

using DataNames = NamedEntries<DataEntry, &DataEntry::name>;

class Data : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetEnableOnDataChangeEvent = 12000,
    kGetEnableOnDataChangeEvent = 12001,
    kAddData = 12002,
    kSetDataList = 12003,
    kGetDataList = 12004,
    kDeleteData = 12005,
    kEditorCreateDataChangeScript = 12006,
    kSetDataName = 12007,
    kGetDataName = 12008,
    kSetDataType = 12009,
    kGetDataType = 12010,
    kSetDataFloat = 12011,
    kGetDataFloat = 12012,
    kAddDataFloat = 12013,
    kSetDataUInt = 12016,
    kGetDataUInt = 12017,
    kAddDataUInt = 12018,
    kSetDataColor = 12030,
    kGetDataColor = 12031,
    kSetDataColorR = 12032,
    kGetDataColorR = 12033,
    kSetDataColorG = 12034,
    kGetDataColorG = 12035,
    kSetDataColorB = 12036,
    kGetDataColorB = 12037,
    kEditorSetDataValueText = 12038,
    kEditorGetDataValueText = 12039,
  };

  static const CommandEntry<Data> kCommands[];
  static const CommandEntry<Data> kEditorCommands[];
  Data();
  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  std::size_t GetChargedBytes() const override { return Object::GetChargedBytes() + entryBytes_.Bytes(); }

  const std::vector<DataEntry>& GetEntries() const { return entries_; }
  int GetSelectedEntry() const { return selectedEntry_; }

  // Registered commands.
  int SetEnableOnDataChangeEvent(CommandArgs args);
  int GetEnableOnDataChangeEvent(CommandArgs args);
  int AddData(CommandArgs args);
  int SetDataList(CommandArgs args);
  int GetDataList(CommandArgs args);
  int DeleteData(CommandArgs args);
  int SetDataName(CommandArgs args);
  int GetDataName(CommandArgs args);
  int SetDataType(CommandArgs args);
  int GetDataType(CommandArgs args);
  int SetDataFloat(CommandArgs args);
  int GetDataFloat(CommandArgs args);
  int AddDataFloat(CommandArgs args);
  int SetDataUInt(CommandArgs args);
  int GetDataUInt(CommandArgs args);
  int AddDataUInt(CommandArgs args);
  int SetDataColor(CommandArgs args);
  int GetDataColor(CommandArgs args);
  int SetDataColorR(CommandArgs args);
  int GetDataColorR(CommandArgs args);
  int SetDataColorG(CommandArgs args);
  int GetDataColorG(CommandArgs args);
  int SetDataColorB(CommandArgs args);
  int GetDataColorB(CommandArgs args);
  // Sent by the editor, never registered.
  int CreateChangeScript(CommandArgs args);
  int SetValueText(CommandArgs args);
  int GetValueText(CommandArgs args);

 protected:
  friend class ObjectFactory;
  Data(const Data&) = default;

 private:
  // The first entry with exactly this name (the String128 at the block's
  // start); null when none has it.
  DataEntry* FindByName(CommandArgs args);
  // Names the selected entry.
  void Rename(DataEntry& entry, const std::string& name);
  DataEntry* Selected();
  // Writes count floats from the block after the name at component first.
  int SetFloats(CommandArgs args, std::size_t first, std::size_t count);
  int GetFloats(CommandArgs args, std::size_t first, std::size_t count);
  void Changed(const DataEntry& entry);
  void ChargeLoadedEntries();

  std::vector<DataEntry> entries_;
  MemoryCharge entryBytes_;
  DataNames names_;
  std::uint32_t dataFlags_ = 0;
  std::int32_t selectedEntry_ = -1;
};

// Adds Data's commands to the registry and Data to the object factory.
void RegisterDataCommands();
// Hands the type's reference text (DataDocs.cpp) to the registry.
void DescribeData();

}  // namespace tge
