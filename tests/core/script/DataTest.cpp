/*
 * Tests the Data object, a list of named, typed value entries driven by script commands and by
 * direct ExecuteCommand calls. The fixture creates one Data under the level and runs scripts with
 * it as "this". Direct calls pass argument blocks that hold a 128-byte name, then a value that the
 * command reads or overwrites. Save and Load round-trip objects through an in-memory
 * SerializeStream. Append and AppendText build raw stream bytes by hand, so that stored sizes and
 * counts can be forged. The tests cover clamping, change scripts, selection, text values, loading,
 * work charges, and lookup by name across edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/script/ScriptProbe.h"

namespace tge::scripttest {
namespace {

// Saves into a fixed 8192-byte buffer, then trims it to the stream position, so that only the
// bytes written are returned.
Bytes Save(Object& object) {
  Bytes buffer(8192);
  SerializeStream stream;
  EXPECT_TRUE(stream.OpenMemoryBuffer(buffer.size(), "wb", buffer.data()));
  // Save and Load set the same version, so the bytes written are read back with the same layout.
  stream.SetVersion(81);
  EXPECT_TRUE(object.Serialize(stream));
  buffer.resize(static_cast<std::size_t>(stream.Tell()));
  stream.Close();
  return buffer;
}

// Takes the bytes by value, so the stream reads from a buffer of its own. Returns what Serialize
// reported, so that rejected streams can be tested.
bool Load(Object& object, Bytes bytes) {
  SerializeStream stream;
  EXPECT_TRUE(stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data()));
  stream.SetVersion(81);
  const bool loaded = object.Serialize(stream);
  stream.Close();
  return loaded;
}

// Appends the value's object bytes in host order, the way the forged streams below lay out counts,
// types, sizes and floats.
template <class T>
void Append(Bytes& bytes, const T& value) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), data, data + sizeof(T));
}

// A 32-bit length, then the characters with no terminator. The forged entries use this form for
// their names.
void AppendText(Bytes& bytes, const std::string& text) {
  Append(bytes, static_cast<std::int32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

class DataTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The Data commands must be registered before scripts can name them.
    RegisterDataCommands();
    data = static_cast<Data*>(CreateObject(kClassData, nullptr, *level, "Stats"));
    ASSERT_NE(data, nullptr);
  }

  // Runs on the Data object; what the probes received.
  std::vector<Call> On(const std::string& text) { return Run(text, nullptr, data); }

  std::uint32_t GetUInt(const std::string& name) {
    ArgumentBlock block;
    // 0xDEAD sits where the value is written back, at offset 128, so a name that is not found
    // leaves it visible.
    block.PushText128(name).Push(std::uint32_t{0xDEAD});
    data->ExecuteCommand(Data::kGetDataUInt, block.Data());
    return block.Args().Get<std::uint32_t>(128);
  }

  float GetFloat(const std::string& name, std::uint32_t id = Data::kGetDataFloat) {
    ArgumentBlock block;
    // -1 is the marker for a name that is not found. The id parameter lets the colour-channel
    // getters share this helper.
    block.PushText128(name).Push(-1.0f);
    data->ExecuteCommand(id, block.Data());
    return block.Args().Get<float>(128);
  }

  std::string ValueText() {
    // "stale" shows whether the command wrote anything; an entry with no text form, or no
    // selection, comes back as "".
    std::string text = "stale";
    data->ExecuteCommand(Data::kEditorGetDataValueText, &text);
    return text;
  }

  void FindFirstByNameThroughEdits(std::size_t padding);

  Data* data = nullptr;
};

TEST_F(DataTest, CountersStayWithinZeroAndTheLargestInt) {
  On("this.AddData(); this.SetDataType(1); this.SetDataName(Lives); this.SetDataUInt(Lives, 3);");
  EXPECT_EQ(GetUInt("Lives"), 3u);
  // Adding -5 to 3 stops at 0 instead of wrapping the unsigned value.
  On("this.AddDataUInt(Lives, -5);");
  EXPECT_EQ(GetUInt("Lives"), 0u);
  On("this.SetDataUInt(Lives, -2);");
  EXPECT_EQ(GetUInt("Lives"), 0u);
  // 2147483647 + 5 stays at 2147483647, the largest int.
  On("this.SetDataUInt(Lives, 2147483647); this.AddDataUInt(Lives, 5);");
  EXPECT_EQ(GetUInt("Lives"), 2147483647u);
  EXPECT_EQ(GetUInt("lives"), 0xDEADu);  // names are exact
}

TEST_F(DataTest, ChangesByNameRunTheScriptOfThatName) {
  data->SetUseScript(true);
  data->GetScripts()->push_back({"Tint", "parent.ProbeInt(1);", -1, 0});
  auto calls =
      On("this.AddData(); this.SetDataType(11); this.SetDataName(Tint); this.SetDataColor(Tint, 1, 0.5, 0.25, 1);");
  EXPECT_TRUE(calls.empty());  // the change event is off

  // Once the event is on, changing Tint runs the script named Tint. That script runs on the Data,
  // so "parent" is the level. The red and blue channels keep their values.
  calls = On("this.SetEnableOnDataChangeEvent(1); this.SetDataColorG(Tint, 0.75);");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, level);
  EXPECT_FLOAT_EQ(GetFloat("Tint", Data::kGetDataColorR), 1.0f);
  EXPECT_FLOAT_EQ(GetFloat("Tint", Data::kGetDataColorG), 0.75f);
  EXPECT_FLOAT_EQ(GetFloat("Tint", Data::kGetDataColorB), 0.25f);

  // Nothing is named "Nothing", so the first command changes nothing and fires nothing. Red was
  // 1.0, and the test expects the float read of Tint to give 2.0 after adding 1.
  calls = On("this.SetDataFloat(Nothing, 2); this.AddDataFloat(Tint, 1);");
  EXPECT_EQ(calls.size(), 1u);  // only the change of Tint
  EXPECT_FLOAT_EQ(GetFloat("Tint"), 2.0f);
  EXPECT_FLOAT_EQ(GetFloat("Nothing"), -1.0f);
}

TEST_F(DataTest, TypeAndSelection) {
  On("this.AddData(); this.SetDataType(7);");
  ASSERT_EQ(data->GetEntries().size(), 1u);
  EXPECT_EQ(data->GetEntries()[0].name, "Vector3");
  std::uint32_t position = 99;
  data->ExecuteCommand(Data::kGetDataType, &position);
  EXPECT_EQ(position, 4u);

  On("this.SetDataType(10);");  // a Matrix4 keeps to the 16 value bytes
  EXPECT_EQ(data->GetEntries()[0].size, 16);
  // An unknown type number leaves the entry's type as it was.
  On("this.SetDataType(99);");
  EXPECT_EQ(data->GetEntries()[0].type, kValueMatrix4);

  // Without a valid selection the entry commands do nothing.
  On("this.SetDataList(5); this.SetDataName(Lost); this.SetDataType(3); this.DeleteData();");
  ASSERT_EQ(data->GetEntries().size(), 1u);
  EXPECT_EQ(data->GetEntries()[0].name, "Matrix4");
  std::string name = "kept";
  data->ExecuteCommand(Data::kGetDataName, &name);
  EXPECT_EQ(name, "Matrix4");  // DeleteData selected the first entry
  // Adds a script record named after the selected entry and marked as an entry record.
  data->ExecuteCommand(Data::kEditorCreateDataChangeScript, nullptr);
  ASSERT_NE(data->GetScripts(), nullptr);
  EXPECT_EQ(data->GetScripts()->back().name, "Matrix4");
  EXPECT_EQ(data->GetScripts()->back().flags, kScriptEntryRecord);

  std::vector<std::string> names;
  On("this.AddData();");
  data->ExecuteCommand(Data::kGetDataList, &names);
  // A new entry starts as a Float and is named after its type.
  EXPECT_EQ(names, (std::vector<std::string>{"Matrix4", "Float"}));
  // Two deletes from index 0 empty the list, and the selection becomes -1.
  On("this.SetDataList(0); this.DeleteData(); this.DeleteData();");
  EXPECT_TRUE(data->GetEntries().empty());
  EXPECT_EQ(data->GetSelectedEntry(), -1);
}

TEST_F(DataTest, ValuesAsText) {
  std::string text = "42";
  On("this.AddData(); this.SetDataType(2);");
  data->ExecuteCommand(Data::kEditorSetDataValueText, &text);
  EXPECT_EQ(ValueText(), "42");
  On("this.SetDataType(3);");
  text = "1.5";
  data->ExecuteCommand(Data::kEditorSetDataValueText, &text);
  // Float values come back as text with six decimals.
  EXPECT_EQ(ValueText(), "1.500000");
  On("this.SetDataType(16);");
  EXPECT_EQ(ValueText(), "");
  On("this.SetDataList(-1);");
  EXPECT_EQ(ValueText(), "");
}

TEST_F(DataTest, SaveLoadRoundTrip) {
  On("this.SetEnableOnDataChangeEvent(1); this.AddData(); this.SetDataName(Speed); this.SetDataFloat(Speed, 2.5);"
     "this.AddData(); this.SetDataType(11); this.SetDataName(Tint); this.SetDataColor(Tint, 1, 2, 3, 4);");
  const Bytes saved = Save(*data);
  Data copy;
  ASSERT_TRUE(Load(copy, saved));
  ASSERT_EQ(copy.GetEntries().size(), 2u);
  EXPECT_EQ(copy.GetEntries()[1].name, "Tint");
  EXPECT_EQ(copy.GetEntries()[1].value, data->GetEntries()[1].value);
  // Saving the loaded copy must give the same bytes.
  EXPECT_EQ(Save(copy), saved);
}

TEST_F(DataTest, StoredSizesAreCheckedAndCut) {
  Data empty;
  Bytes bytes = Save(empty);
  bytes.resize(bytes.size() - 4);  // the entry count
  Bytes good = bytes;
  // Two entries are forged. The first is a Matrix4 stored with 64 value bytes (16 floats, 1 to
  // 16).
  Append(good, std::int32_t{2});
  Append(good, std::int32_t{kValueMatrix4});
  Append(good, std::int32_t{64});
  for (int i = 0; i < 16; ++i) Append(good, static_cast<float>(i + 1));
  AppendText(good, "M");
  Append(good, std::int32_t{kValueFloat});
  Append(good, std::int32_t{4});
  Append(good, 2.5f);
  AppendText(good, "F");
  Data loaded;
  ASSERT_TRUE(Load(loaded, good));
  ASSERT_EQ(loaded.GetEntries().size(), 2u);
  // The Matrix4 value is cut to 16 bytes: floats 1 to 4 are kept, and the fourth, at offset 12,
  // reads 4.0.
  EXPECT_EQ(loaded.GetEntries()[0].size, 16);
  float fourth = 0;
  std::memcpy(&fourth, loaded.GetEntries()[0].value.data() + 12, 4);
  EXPECT_EQ(fourth, 4.0f);
  // The second entry's name is read correctly, so the 48 bytes cut from the first were skipped in
  // the stream.
  EXPECT_EQ(loaded.GetEntries()[1].name, "F");

  struct Case {
    const char* what;
    std::int32_t count;
    std::int32_t size;
  };
  // Counts and sizes that are negative or run past the stream's end must fail the load.
  const Case bad[] = {{"count beyond the data", 1000000, 4}, {"negative count", -1, 4},
                      {"size beyond the data", 1, 100000}, {"negative size", 1, -4}};
  for (const Case& c : bad) {
    Bytes corrupt = bytes;
    Append(corrupt, c.count);
    Append(corrupt, std::int32_t{kValueFloat});
    Append(corrupt, c.size);
    Append(corrupt, 1.0f);
    AppendText(corrupt, "X");
    Data target;
    EXPECT_FALSE(Load(target, corrupt)) << c.what;
    // A failed load must leave no partly read entries behind.
    EXPECT_TRUE(target.GetEntries().empty()) << c.what;
  }
}

// A value added is charged as an item made with its bytes; a rename makes
// no item and is charged only the bytes it adds.
TEST_F(DataTest, ARenameIsChargedTheBytesItAddsNotAValueMade) {
  // Measures the work units a single command uses, inside a scope of its own.
  const auto charged = [this](std::uint32_t id, std::string name) {
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    data->ExecuteCommand(id, &name);
    return before - ScriptWorkLeft();
  };
  EXPECT_GE(charged(Data::kAddData, ""), kWorkPerItemAdded);
  // The entry's default name "Float" and "Speed" are both 5 characters, so the rename adds no
  // bytes and costs nothing.
  EXPECT_EQ(charged(Data::kSetDataName, "Speed"), 0);
  // Going from 5 to 325 characters adds 320 bytes, charged at one unit per 32 bytes: 10.
  EXPECT_EQ(charged(Data::kSetDataName, std::string(5 + 320, 'n')), 320 / 32);
  EXPECT_EQ(data->GetEntries().back().name.size(), 325u);
}

// A command by name reaches the first entry bearing the name, through
// entries added, renamed (by name and by type), deleted (the first, one
// between others, one after another), loaded and copied: each name is
// written a value of its own, and the entry that took it must be the first
// of that name a walk of the entries finds. A few entries are searched in
// place, more through the index: the edits run on both.
TEST_F(DataTest, ByNameTheFirstEntryOfTheNameIsFoundThroughEveryEdit) {
  // With no padding the names are searched in place. With kScannedEntries padding entries the
  // search goes through the index.
  for (const std::size_t padding : {std::size_t{0}, DataNames::kScannedEntries}) {
    SCOPED_TRACE(padding);
    // Each pass creates a Data with a name of its own under the level and points the fixture's
    // data at it.
    const std::string name = "Stats" + std::to_string(padding);
    data = static_cast<Data*>(CreateObject(kClassData, nullptr, *level, name.c_str()));
    ASSERT_NE(data, nullptr);
    FindFirstByNameThroughEdits(padding);
  }
}

// The entries the steps name come first; padding entries of another name
// follow them.
void DataTest::FindFirstByNameThroughEdits(std::size_t padding) {
  float written = 0;
  const auto check = [&](Data& target, const std::string& step) {
    SCOPED_TRACE(step);
    for (const char* name : {"A", "B", "Float", "Dword", "Missing"}) {
      ArgumentBlock block;
      // Each write uses a new value, so an entry that holds it was written by this very command.
      block.PushText128(name).Push(++written);
      target.ExecuteCommand(Data::kSetDataFloat, block.Data());
      const std::vector<DataEntry>& entries = target.GetEntries();
      const auto first = std::find_if(entries.begin(), entries.end(), [&](const DataEntry& e) { return e.name == name; });
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        float value = 0;
        std::memcpy(&value, it->value.data(), sizeof(value));
        // Exactly the first entry of the name must hold the value. For "Missing", first is the
        // end, so no entry may hold it.
        EXPECT_EQ(value == written, it == first) << name << " at " << (it - entries.begin());
      }
    }
  };
  // For example, after the second step entries 0 and 2 are named A. After the third, entry 0
  // becomes B, so the first A is entry 2.
  const char* const steps[] = {
      "this.AddData(); this.AddData(); this.AddData(); this.AddData();",
      "this.SetDataList(0); this.SetDataName(A); this.SetDataList(2); this.SetDataName(A);",
      "this.SetDataList(0); this.SetDataName(B);",
      "this.SetDataList(1); this.SetDataType(2);",
      "this.SetDataList(0); this.DeleteData();",
      "this.AddData(); this.SetDataName(A); this.SetDataList(0); this.SetDataName(A);",
      "this.SetDataList(0); this.SetDataType(3);",
      "this.SetDataList(2); this.DeleteData(); this.AddData(); this.SetDataName(B);",
      "this.SetDataList(1); this.DeleteData(); this.SetDataList(0); this.DeleteData(); this.AddData();",
  };
  for (const char* step : steps) {
    On(step);
    // Padding is added only after the first step, so the named entries come before it.
    if (step == steps[0]) {
      for (std::size_t i = 0; i < padding; ++i) On("this.AddData(); this.SetDataName(Pad);");
    }
    check(*data, step);
  }
  Data loaded;
  // A loaded object rebuilds its lookup from the stream and must find the same first entries.
  ASSERT_TRUE(Load(loaded, Save(*data)));
  check(loaded, "loaded");
  // A copy made through the factory, with data as the source.
  std::unique_ptr<Object> copy = GetObjectFactory().Make(kClassData, data);
  ASSERT_NE(copy, nullptr);
  check(static_cast<Data&>(*copy), "copied");
  // Making the copy must not disturb the original's lookup.
  check(*data, "the original after the copy");
}

}  // namespace
}  // namespace tge::scripttest
