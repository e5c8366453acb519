// Where the engine departs on purpose from what its types first did, every
// caller the change was not meant for keeps its meaning, or the row says why
// it cannot and checks what it gets instead. Each row names the callers that
// relied on the earlier behaviour (stored levels, scripts, the engine's own
// types, the demo, the examples).
#include <filesystem>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/SpawnPoint.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "services/ResourceDatabase.h"
#include "services/input/InputActions.h"
#include "services/resources/ResourceType.h"
#include "tests/engine/EngineFrameFixture.h"
#include "tests/engine/WorldPool.h"
#include "tests/engine/WorldTestScene.h"

namespace tge::test {
namespace {

class KeptMeaningTest : public WorldTestSceneOn<EngineFrameTest> {
 protected:
  void SetUp() override {
    WorldTestSceneOn<EngineFrameTest>::SetUp();
    GetEngineServices()->SetEventPump(&Pump());
    GetEngineServices()->SetDataFolder(folder.Path().string() + "/");
    Object& scratch = Add(*engine, "Scratch");
    Add(scratch, "Crate");
    ASSERT_TRUE(engine->GetServices().SaveObjectFile(scratch, "level.sac"));
    engine->GetServices().DeleteObject(scratch, false);
  }
  void TearDown() override {
    GetEngineServices()->SetEventPump(nullptr);
    WorldTestSceneOn<EngineFrameTest>::TearDown();
  }

  ObjectPool& MakePool(const char* name) { return MakeWorldPool(*engine, world, name); }
  Object* HandOut(ObjectPool& pool) { return GetPoolHandOut()(pool, *cell, Matrix4{}, nullptr, 1); }

  // A spawn point with room for one spawn of one template, the Ember.
  SpawnPoint& MakeSpawnPoint(Object& parent) {
    auto& point = static_cast<SpawnPoint&>(*CreateObject(kClassSpawnPoint, nullptr, parent, "Point"));
    point.SetWorld(world);
    RunScriptText(point, "this.AddSpawnPointObject(); this.SetSpawnPointObjectList(0); "
                         "this.SetSpawnPointObjectPath(/Cell/Ember);", nullptr);
    return point;
  }

  // The rows' checks, public for the table to name them.
 public:
  // Spawn counts: a spawn point out of a pool counts as it always did, and
  // only a pooled one starts each use at 0 (its first use has what a fresh
  // copy of the template has).
  void SpawnCountsGrowOutsidePools() {
    Placed(*cell, kClassObject, "Ember", {}).SetActive(false);
    SpawnPoint& point = MakeSpawnPoint(*cell);
    for (int i = 0; i < 2; ++i) point.ExecuteCommand(SpawnPoint::kSpawnObject, nullptr);
    EXPECT_EQ(point.GetChildCount(), 1);
    RunScriptText(point, "this.SetSpawnPointCurrentSpawnCount(0); this.SpawnObject();", nullptr);
    EXPECT_EQ(point.GetChildCount(), 1) << "the entry's own count still bars it until the point is loaded again";
    Object* copy = engine->GetServices().CloneObject(point, *cell, true, true, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<SpawnPoint&>(*copy).GetEntries()[0].spawnCount, 1u) << "a copy takes the counts";
    ObjectPool& pool = MakePool("Spawners");
    MakeSpawnPoint(pool);
    for (int use = 1; use <= 2; ++use) {
      Object* clone = HandOut(pool);
      ASSERT_NE(clone, nullptr);
      Tick(0.1);
      EXPECT_EQ(clone->GetChildCount(), use);
      clone->ExecuteCommand(kCommandDelete, nullptr);
    }
  }

  // Input across loads: a key held through a load and let go after it is
  // released, as with no load; only what went down during the load is
  // dropped.
  void InputAcrossALoad() {
    AddFile(*engine, "Level", "level.sac");
    const EngineServices& services = *GetEngineServices();
    platform::PushKey(SDL_SCANCODE_W, true);
    Frame();
    ASSERT_EQ(services.IsInputActionPressed(0, kActionMoveY), 1);
    platform::PushKey(SDL_SCANCODE_TAB, true);
    RunScriptText(*engine, "/Level.FileLoad();", nullptr);
    Frame();
    EXPECT_EQ(services.IsInputActionPressed(0, 52), 0) << "Tab went down during the load";
    platform::PushKey(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_EQ(services.IsInputActionReleased(0, kActionMoveY), 1);
    platform::PushKey(SDL_SCANCODE_TAB, false);
    Frame();
  }

  // Updates at each hand-out: a door out of a pool registers as it always
  // did; a pooled one registers at each hand-out and never while it waits.
  void UpdatesAtEachHandOut() {
    Door& plain = static_cast<Door&>(Placed(*cell, kClassDoor, "Plain", {}));
    plain.Precalculate();
    EXPECT_TRUE(plain.HasFlag(kFlagUpdateRegistered));
    ObjectPool& pool = MakePool("Doors");
    CreateObject(kClassDoor, nullptr, pool, "Door")->SetWorld(world);
    for (int use = 1; use <= 2; ++use) {
      Object* clone = HandOut(pool);
      ASSERT_NE(clone, nullptr);
      EXPECT_TRUE(clone->HasFlag(kFlagUpdateRegistered)) << use;
      clone->ExecuteCommand(kCommandDelete, nullptr);
      EXPECT_FALSE(clone->HasFlag(kFlagUpdateRegistered)) << use;
    }
  }

  // The work bound: a level's own scripts run whole however many there are
  // (each load brings the work its scripts need); only a runaway is cut.
  void WorkBoundLeavesLevelsWhole() {
    constexpr int kThings = 3000;
    Object& room = Add(*engine, "Room");
    for (int i = 0; i < kThings; ++i) {
      Object& thing = Add(room, "Thing" + std::to_string(i));
      thing.SetUseScript(true);
      thing.GetScripts()->push_back({"OnFileLoaded", "this.SetScaleX(2);"});
    }
    ASSERT_TRUE(engine->GetServices().SaveObjectFile(room, "room.sac"));
    engine->GetServices().DeleteObject(room, false);
    File& file = AddFile(*engine, "Rooms", "room.sac");
    file.ExecuteCommand(File::kFileLoad, nullptr);
    ASSERT_EQ(file.GetChildCount(), kThings);
    int ran = 0;
    for (int i = 0; i < kThings; ++i) ran += file.GetChild(i)->GetScale().x == 2 ? 1 : 0;
    EXPECT_EQ(ran, kThings);
  }

  // OnFileLoaded after a failed load: it cannot keep its meaning, since the
  // File keeps what it held and raising the event would start those objects
  // a second time; the failure is said instead, naming the file.
  void FailedLoadRaisesNoOnFileLoaded() {
    File& file = AddFile(*engine, "Level", "level.sac");
    file.SetUseScript(true);
    file.GetScripts()->push_back({"OnFileLoaded", "this.SetScaleX(3);", static_cast<std::int32_t>(File::kOnFileLoaded), 0});
    file.ExecuteCommand(File::kFileLoad, nullptr);
    ASSERT_EQ(file.GetScale().x, 3);
    RunScriptText(file, "this.SetScaleX(1); this.SetFileName(Levl1.sac);", nullptr);
    ::testing::internal::CaptureStderr();
    file.ExecuteCommand(File::kFileLoad, nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(file.GetScale().x, 1);
    EXPECT_EQ(file.GetChildCount(), 1);
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_NE(said.find("File /Level: FileLoad(Levl1.sac): Error Opening File: "), std::string::npos) << said;
  }

  // A failed file read is kept until the resource is unloaded (draws ask at
  // every frame): a game that writes the file later unloads the resource
  // (UnloadResources) before it is read again, as it would for a file
  // changed on disk.
  void FailedReadKeptUntilUnloaded() {
    ResourceDatabase& resources = GetEngineServices()->GetResources();
    std::unique_ptr<Resource> made = resources.CreateResource(kRawFileResource);
    Resource& notes = *made;
    notes.SetName("Notes");
    notes.SetFileName("notes.txt");
    resources.RegisterResource(std::move(made));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(notes.Load(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("notes.txt: no such file"), std::string::npos);
    std::filesystem::create_directories(folder.Path() / "Data");
    folder.WriteFile("Data/notes.txt", "found");
    EXPECT_EQ(notes.Load(), 0);
    notes.Unload();
    EXPECT_EQ(notes.Load(), 1);
  }
};

TEST_F(KeptMeaningTest, EachDepartureKeepsEveryOtherCallersMeaningOrSaysWhy) {
  const struct {
    const char* departure;
    const char* callers;
    void (KeptMeaningTest::*check)();
  } rows[] = {
      {"spawn counts start at 0 at each pooled use",
       "SpawnPoints out of pools: the demo's chase spawn, scripts setting SpawnPointCurrentSpawnCount, Copy",
       &KeptMeaningTest::SpawnCountsGrowOutsidePools},
      {"input across loads", "the demo's walk held through a load, every key let go after a load",
       &KeptMeaningTest::InputAcrossALoad},
      {"updates at each hand-out", "every type out of a pool; the demo's GHE_01 hit-effect pool",
       &KeptMeaningTest::UpdatesAtEachHandOut},
      {"the work bound", "stored levels' OnFileLoaded scripts, however many", &KeptMeaningTest::WorkBoundLeavesLevelsWhole},
      {"OnFileLoaded not raised after a failed load", "a File's own OnFileLoaded script",
       &KeptMeaningTest::FailedLoadRaisesNoOnFileLoaded},
      {"a failed file read kept until unloaded", "a game writing a resource's file after asking for it",
       &KeptMeaningTest::FailedReadKeptUntilUnloaded},
  };
  const int before = engine->GetChildCount();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.departure) + "; callers: " + row.callers);
    (this->*row.check)();
    while (engine->GetChildCount() > before) engine->GetChild(engine->GetChildCount() - 1)->Delete(false);
    engine->GetServices().DeletePendingObjects();
  }
}

}  // namespace
}  // namespace tge::test
