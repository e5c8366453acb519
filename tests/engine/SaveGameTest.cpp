/*
 * Tests the SaveGame object against a temporary data folder. The fixture builds an engine with a
 * Level object and an EventProbe saver aimed at slot "slot1" and node "/Level". Each test marks
 * objects with kFlagSaveGameEnable, saves, then checks the raised events, the bytes in
 * SaveGame/slot1 and what standard error took. The stored answer reaches the saver only through
 * Update, so tests step frames with Poll before expecting the success or error event. Buffer
 * limits are checked both through a full save and directly on SaveGameBuffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/trees/ObjectFile.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/SaveGame.h"
#include "services/EngineServices.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

using SaveBytes = std::vector<std::uint8_t>;

// Records the events it raises.
class EventProbe : public SaveGame {
 public:
  // Appends the id before forwarding to SaveGame, so the saver behaves as usual while tests
  // compare the whole event sequence.
  int FireEvent(int eventId, Object* sender) override {
    events.push_back(eventId);
    return SaveGame::FireEvent(eventId, sender);
  }
  std::vector<int> events;
};

// Serializes an object into a 1,048,576-byte memory buffer and trims it to what was written, so a
// reloaded record and its original can be compared byte for byte.
SaveBytes WriteObject(Object& object) {
  SaveBytes bytes(1 << 20);
  SerializeStream stream;
  EXPECT_TRUE(stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
  std::string unused;
  ObjectFile writer(unused, unused);
  EXPECT_TRUE(writer.Save(object, "object", true, true, &stream));
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

// Public: the error cases arrange the scene through it.
class SaveGameTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(CreateEngineServices());
    // The trailing slash lets the services join file names straight onto the folder.
    GetEngineServices()->SetDataFolder(folder.Path().string() + "/");
    ASSERT_TRUE(CreateEngine());
    engine = GetEngine();
    level = CreateObject(kClassObject, nullptr, *engine, "Level");
    // The cast holds because the child was made as an EventProbe.
    saver = static_cast<EventProbe*>(engine->AddChild(std::make_unique<EventProbe>()));
    saver->SetWorld(&engine->GetEngineWorld());
    Set(SaveGame::kSetSaveGameName, "slot1");
    Set(SaveGame::kSetSaveGameNode, "/Level");
    saver->Precalculate();
    // Clearing after Precalculate makes each test's vector start empty, holding only events from
    // its own commands.
    saver->events.clear();
  }
  void TearDown() override {
    ShutdownEngine();
    DestroyEngineServices();
  }

  void Set(std::uint32_t id, std::string text) { saver->ExecuteCommand(id, &text); }

  // The set position gives the compared record a non-default position.
  Object& Enabled(Object& parent, const std::string& name) {
    Object* object = CreateObject(kClassObject, nullptr, parent, name.c_str());
    object->SetFlag(kFlagSaveGameEnable, true);
    object->SetInheritOrientation(false);
    object->SetPosition({1, 2, 3}, false);
    return *object;
  }

  // An empty string stands for no file yet, so a failed save can be checked against the earlier
  // contents.
  std::string SavedFile() const {
    const std::string path = GetEngineServices()->GetSaveStorage().GetSavePath("slot1");
    return std::filesystem::exists(path) ? folder.ReadFile("SaveGame/slot1") : std::string{};
  }

  // Runs the poll for seconds of 1/60 s frames.
  void Poll(float seconds) {
    // The frame count truncates: 1.5 s gives 90 frames, 2.5 s gives 150.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) saver->Update();
  }

  ::tge::testing::TempFolder folder;
  Engine* engine = nullptr;
  Object* level = nullptr;
  EventProbe* saver = nullptr;
};

TEST_F(SaveGameTest, EnabledObjectsAreStoredOneRecordEachAndLoadBackEqual) {
  Object& door = Enabled(*level, "Door");
  Object& box = *CreateObject(kClassObject, nullptr, *level, "Box");
  Object& key = Enabled(box, "Key");
  Enabled(key, "Inside");  // saved with its enabled parent, not on its own
  saver->ExecuteCommand(SaveGame::kSaveGameSave, nullptr);
  EXPECT_EQ(saver->events, (std::vector<int>{SaveGame::kOnSaveGameSave}));
  ASSERT_NE(saver->GetBuffer(), nullptr);
  // Two records, Door and Key: Box is not enabled, and Inside travels inside Key's record.
  EXPECT_EQ(saver->GetBuffer()->GetRecordCount(), 2);

  const std::string file = SavedFile();
  ASSERT_GE(file.size(), 8u);
  std::uint32_t header[2];
  std::memcpy(header, file.data(), 8);
  // The header is a 1 and then the byte length of everything after the 8 header bytes.
  EXPECT_EQ(header[0], 1u);
  ASSERT_EQ(header[1], file.size() - 8);
  SaveBytes data(file.begin() + 8, file.end());

  std::size_t at = 0;
  std::vector<std::string> paths;
  Object* originals[] = {&door, &key};
  for (Object* original : originals) {
    std::uint32_t length = 0;
    // Each record starts with a 4-byte path length, then the path bytes, then the object record.
    std::memcpy(&length, data.data() + at, 4);
    paths.emplace_back(reinterpret_cast<const char*>(data.data() + at + 4), length);
    at += 4 + length;
    SerializeStream stream;
    // The stream spans the rest of the data, so Tell after Load gives this record's length.
    ASSERT_TRUE(stream.OpenMemoryBuffer(data.size() - at, "rb", data.data() + at));
    std::string unused;
    ObjectFile reader(unused, unused);
    Object target;
    ASSERT_TRUE(reader.Load(target, stream, "record")) << reader.GetError();
    at += static_cast<std::size_t>(stream.Tell());
    // The loaded record arrives as the single child of target.
    ASSERT_EQ(target.GetChildCount(), 1);
    EXPECT_EQ(WriteObject(*target.GetChild(0)), WriteObject(*original));
  }
  // Reaching exactly the end shows no bytes follow the last record.
  EXPECT_EQ(at, data.size());
  EXPECT_EQ(paths, (std::vector<std::string>{"/Level/Door", "/Level/Box/Key"}));

  // The storage's answer comes no sooner than two seconds later.
  Poll(1.5f);
  EXPECT_EQ(saver->events.size(), 1u);
  Poll(1.0f);
  EXPECT_EQ(saver->events.back(), SaveGame::kOnSaveGameSaveSuccess);
  EXPECT_EQ(saver->GetOperation(), SaveGame::kNone);
}

TEST_F(SaveGameTest, ASaveThatCannotBeStoredRaisesTheErrorAndLeavesTheOldFile) {
  Enabled(*level, "Door");
  // A first good save writes the file that every failing case must leave unchanged.
  saver->Save();
  const std::string before = SavedFile();
  ASSERT_FALSE(before.empty());

  struct Case {
    const char* what;
    void (*arrange)(SaveGameTest& test);
    const char* said;  // the reason standard error takes
  };
  const Case cases[] = {
      {"a node that names nothing", [](SaveGameTest& t) { t.Set(SaveGame::kSetSaveGameNode, "/Nowhere"); },
       "SaveGameNode \"/Nowhere\" names no object"},
      {"nothing enabled",
       [](SaveGameTest& t) {
         CreateObject(kClassObject, nullptr, *t.level, "Plain");
         t.Set(SaveGame::kSetSaveGameNode, "/" + t.level->GetName() + "/Plain");
       },
       "has SaveGameEnable"},
      {"an object over 65,536 bytes",
       [](SaveGameTest& t) {
         Object& big = t.Enabled(*t.level, "Big");
         CreateObject(kClassObject, nullptr, big, std::string(70000, 'n').c_str());
       },
       "Big\" does not fit a save"},
      {"records over 262,144 bytes in all",
       [](SaveGameTest& t) {
         for (int i = 0; i < 5; ++i) {
           Object& part = t.Enabled(*t.level, "Part" + std::to_string(i));
           // Four parts of about 60,000 bytes fit the 262,144-byte total, and the fifth overflows
           // it, so the message names Part4.
           CreateObject(kClassObject, nullptr, part, std::string(60000, 'n').c_str());
         }
       },
       "Part4\" does not fit a save"},
      {"a path over 511 characters", [](SaveGameTest& t) { t.Enabled(*t.level, std::string(600, 'p')); },
       "pp\" does not fit a save"},
  };
  for (const Case& c : cases) {
    // Names run Case0 to Case4, so each case gets a fresh level and earlier cases' objects do not
    // reach it.
    const std::string name = "Case" + std::to_string(&c - cases);
    level = CreateObject(kClassObject, nullptr, *engine, name.c_str());
    Set(SaveGame::kSetSaveGameNode, "/" + name);
    Enabled(*level, "Door");
    c.arrange(*this);
    saver->events.clear();
    ::testing::internal::CaptureStderr();
    saver->Save();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    // A single newline means the failure is reported once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_EQ(saver->events, (std::vector<int>{SaveGame::kOnSaveGameSave, SaveGame::kOnSaveGameSaveError})) << c.what;
    EXPECT_EQ(saver->GetOperation(), SaveGame::kNone) << c.what;
    EXPECT_EQ(SavedFile(), before) << c.what;
  }
}

TEST_F(SaveGameTest, TheBufferRefusesWhatWouldOverrunItsBounds) {
  Object& big = Enabled(*level, "Big");
  CreateObject(kClassObject, nullptr, big, std::string(70000, 'n').c_str());
  Object& deep = Enabled(*level, std::string(600, 'p'));
  SaveGameBuffer buffer;
  // The engine root has no path to store, so it is refused first.
  EXPECT_EQ(buffer.Append(*engine), SaveGameBuffer::Result::kNoPath);
  EXPECT_EQ(buffer.Append(big), SaveGameBuffer::Result::kObjectTooLarge);
  EXPECT_EQ(buffer.Append(deep), SaveGameBuffer::Result::kPathTooLong);
  // Refused appends leave the buffer empty.
  EXPECT_EQ(buffer.GetSize(), 0u);
  for (int i = 0; i < 4; ++i) {
    Object& part = Enabled(*level, "Part" + std::to_string(i));
    CreateObject(kClassObject, nullptr, part, std::string(60000, 'n').c_str());
    EXPECT_EQ(buffer.Append(part), SaveGameBuffer::Result::kAppended);
  }
  const std::size_t full = buffer.GetSize();
  Object& last = Enabled(*level, "Last");
  CreateObject(kClassObject, nullptr, last, std::string(30000, 'n').c_str());
  // After four parts of about 60,000 bytes, another 30,000 would pass 262,144, so it is refused
  // and size and count stay as they were.
  EXPECT_EQ(buffer.Append(last), SaveGameBuffer::Result::kBufferFull);
  EXPECT_EQ(buffer.GetSize(), full);
  EXPECT_EQ(buffer.GetRecordCount(), 4);
}

TEST_F(SaveGameTest, AFailingStorageReachesThePollAsAnError) {
  Enabled(*level, "Door");
  // A folder in the file's place: the storage cannot write it.
  std::filesystem::create_directories(folder.Path() / "SaveGame" / "slot1" / "x");
  ::testing::internal::CaptureStderr();
  saver->Save();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "SaveGame /: SaveGameSave(slot1): File Open Error: " +
                                                          (folder / "SaveGame/slot1") + ": it is a folder\n");
  Poll(2.5f);
  EXPECT_EQ(saver->events, (std::vector<int>{SaveGame::kOnSaveGameSave, SaveGame::kOnSaveGameSaveError}));

  saver->events.clear();
  // The player save targets the same slot path, so it fails the same way.
  Set(SaveGame::kSetSaveGamePlayerName, "slot1");
  saver->ExecuteCommand(SaveGame::kSaveGameSavePlayer, nullptr);
  Poll(2.5f);
  EXPECT_EQ(saver->events, (std::vector<int>{SaveGame::kOnSaveGameSavePlayer, SaveGame::kOnSaveGameSavePlayerError}));
}

TEST_F(SaveGameTest, ThePlayerRecordHoldsNinetyNine) {
  Set(SaveGame::kSetSaveGamePlayerName, "player");
  saver->ExecuteCommand(SaveGame::kSaveGameSavePlayer, nullptr);
  EXPECT_EQ(saver->events, (std::vector<int>{SaveGame::kOnSaveGameSavePlayer}));
  const std::string file = folder.ReadFile("SaveGame/player");
  // 12 bytes: an 8-byte header and one 4-byte integer.
  ASSERT_EQ(file.size(), 12u);
  std::int32_t value = 0;
  std::memcpy(&value, file.data() + 8, 4);
  EXPECT_EQ(value, 99);
  saver->ExecuteCommand(SaveGame::kSaveGameLoad, nullptr);
  // The load command raises no event of its own before any polling.
  EXPECT_EQ(saver->events.size(), 1u);
}

}  // namespace
}  // namespace tge::test
