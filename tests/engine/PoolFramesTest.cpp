// Pooled copies through whole frames: handed out by the engine's global hit
// effects as a script asks, drawn by the null device, and sent back by what
// ends their use, on a clock the test steps.
#include <gtest/gtest.h>

#include <string>

#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "objects/gameplay/world/Space.h"
#include "platform/gfx/NullDevice.h"
#include "tests/support/ManualWorldClock.h"
#include "tests/support/NullScene.h"

namespace tge::test {
namespace {

class PoolFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartNullScene(scene, 1.0f));
    ManualWorldClock::Install();
    CreateObject(kClassObject, nullptr, *scene.space, "Spot");
    PrepareNullSceneFrames(scene);
  }
  void TearDown() override {
    World::SetClock(nullptr);
    ShutdownNullScene();
  }

  // A pool the engine knows as a global hit effect (the first by default),
  // in the scene.
  ObjectPool& AddPool(std::uint32_t size, const char* name = "GHE_01") {
    auto& pool = static_cast<ObjectPool&>(*CreateObject(kClassObjectPool, nullptr, *scene.space, name));
    pool.ExecuteCommand(ObjectPool::kSetObjectPoolMaxSize, &size);
    return pool;
  }
  static Object& AddBox(Object& parent, const std::string& name, const std::string& setUp = "") {
    Object& box = *CreateObject(kClassMesh, nullptr, parent, name.c_str());
    Run(box, "this.AddMesh(Box); " + setUp);
    return box;
  }
  static void On(Object& object, const char* event, const std::string& text) { object.ScriptRecord(event).text = text; }
  static void Run(Object& object, const std::string& text) { RunScriptText(object, text, nullptr); }
  void Link() { Run(*scene.engine, "this.InitializeGlobalHitEffects();"); }
  void Request(int effect = 1) {
    Run(*scene.engine, "this.CreateGlobalHitEffect(/Room/Spot, " + std::to_string(effect) + ");");
  }
  // One frame of 1/60 s; the meshes it drew.
  std::uint64_t Frame() {
    ManualWorldClock::Now() += 1.0 / 60;
    scene.device->ClearCounts();
    scene.engine->RunFrame();
    return scene.device->Draws();
  }
  void Remove(Object& object) {
    object.Delete(false);
    scene.engine->GetServices().DeletePendingObjects();
  }

  NullScene scene;
};

// A pool of one whose copy kills itself 0.2 s into its use, asked for a copy
// every 40 frames for 3,000 frames, by each road a kill ends: every hand-out
// draws the whole copy, as the first did, and the kill has sent it back
// before the next.
TEST_F(PoolFramesTest, ACopyEndedByAKillComesBackWholeAtEveryHandOut) {
  struct Road {
    const char* name;
    const char* setUp;
    const char* onKill;
    bool withChild;
  };
  const Road roads[] = {
      {"the kill's own delete", "", "", false},
      {"a script on ActionKill that deletes", "", "this.Delete();", false},
      {"a kill fade", "this.SetUseAction(1); this.SetActionKillTime(0.1);", "", false},
      {"a child the kill deletes", "", "", true},
      {"a child, deleted by a script on ActionKill", "", "this.Delete();", true},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ObjectPool& pool = AddPool(1);
    Object& blast = AddBox(pool, "Blast", road.setUp);
    On(blast, "ActionStartPre", "this.TimerCommand(Kill, 0.2);");
    if (*road.onKill != '\0') On(blast, "ActionKill", road.onKill);
    if (road.withChild) AddBox(blast, "Ring");
    Link();
    const std::uint64_t whole = road.withChild ? 2 : 1;
    int handOuts = 0, drawnWhole = 0;
    for (int frame = 0; frame < 3000; ++frame) {
      if (frame % 40 == 0) {
        Request();
        ++handOuts;
      }
      const std::uint64_t draws = Frame();
      if (frame % 40 == 0 && draws == whole) ++drawnWhole;
      if (frame % 40 == 39) ASSERT_EQ(draws, 0u) << "frame " << frame;
    }
    EXPECT_EQ(drawnWhole, handOuts);
    Remove(pool);
  }
}

// A request the pool cannot serve is said once for the pool, with its size;
// a pool that never had a copy to give (its template deleted by a script
// before the first request) says so, and hands out nothing drawn.
TEST_F(PoolFramesTest, APoolWithNothingToGiveSaysSoOnce) {
  AddBox(AddPool(1), "Blast");
  Link();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) Request();
  EXPECT_EQ(Frame(), 1u);
  const std::string busy = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(busy,
            "ObjectPool /Room/GHE_01: GetObject hands out nothing: every copy is in use (1 made, "
            "ObjectPoolMaxSize 1)\n");

  AddBox(AddPool(4, "GHE_02"), "Blast");
  Link();
  Run(*scene.engine, "/Room/GHE_02/Blast.Delete();");
  ::testing::internal::CaptureStderr();
  Request(2);
  Request(2);
  EXPECT_EQ(Frame(), 1u);  // the first pool's copy alone
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ObjectPool /Room/GHE_02: GetObject hands out nothing: no copy was made (ObjectPoolMaxSize 4, "
            "templates 0)\n");
}

// A copy without a transform of its own cannot take the place asked for:
// said once for the pool, and the copy is handed out all the same.
TEST_F(PoolFramesTest, ACopyThePoolCannotPlaceIsSaidOnce) {
  AddBox(AddPool(2, "GHE_03"), "Blast", "this.SetInheritOrientation(1);");
  Link();
  ::testing::internal::CaptureStderr();
  Request(3);
  Request(3);
  EXPECT_EQ(Frame(), 2u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ObjectPool /Room/GHE_03: GetObject cannot place its copy of \"Blast\": it has no transform of its own "
            "(InheritOrientation is on), so it stands where its new parent stands; SetInheritOrientation(0) on the "
            "template gives it one\n");
}

// Copies are made whole from the template at the first request: deleting
// the template after it leaves them to be handed out and drawn.
TEST_F(PoolFramesTest, CopiesOutliveTheirTemplate) {
  AddBox(AddPool(2), "Blast");
  Link();
  Request();
  EXPECT_EQ(Frame(), 1u);
  Run(*scene.engine, "/Room/GHE_01/Blast.Delete();");
  EXPECT_EQ(Frame(), 1u);
  Request();
  EXPECT_EQ(Frame(), 2u);
}

}  // namespace
}  // namespace tge::test
