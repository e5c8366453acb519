// A level's scripts run from one button through the frame step, as a menu
// starts a game: a crowd started or killed, a level opened whose every
// object has an OnFileLoaded script, and chains of scripts each running the
// next. Every script adds one to a tally, so a script that did not run is
// counted out.
#include <SDL.h>

#include <string>

#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ObjectRecords.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/engine/EngineFrameFixture.h"
#include "tests/support/SlowClock.h"
#include "core/script/Data.h"
#include "objects/ui/widgets/Window.h"

namespace tge::test {
namespace {
// Each script's share of the tally.
const char* const kCountMe = "/Tally.AddDataFloat(Float, 1);";

class LevelScriptsTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    engine->GetEngineWorld().SetActive(true);
    CreateObject(kClassData, nullptr, *engine, "Tally")->ExecuteCommand(Data::kAddData, nullptr);
    Object& menu = Add(*engine, "Menu", kClassWindow);
    button_ = &Add(menu, "Go", kClassButton);
    for (Object* widget : {&menu, button_}) widget->SetWorld(&engine->GetEngineWorld());
    menu.Precalculate();
    menu.ExecuteCommand(Window::kSetWindowFocus, nullptr);
  }

  static void AddScript(Object& object, const std::string& name, const std::string& text) {
    object.SetUseScript(true);
    object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
  }
  // count objects under parent, each counting itself when its event runs.
  static void AddCrowd(Object& parent, int count, const std::string& event) {
    for (int i = 0; i < count; ++i) {
      AddScript(*CreateObject(kClassObject, nullptr, parent, ("M" + std::to_string(i)).c_str()), event, kCountMe);
    }
  }
  // Presses Return on the focused button, whose OnInputUp runs the script.
  void Press(const std::string& script) {
    button_->SetUseScript(false);
    AddScript(*button_, "OnInputUp", script);
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
  }
  int Tally() {
    ArgumentBlock block;
    block.PushText128("Float").Push(0.0f);
    engine->FindChildByName("Tally")->ExecuteCommand(Data::kGetDataFloat, block.Data());
    return static_cast<int>(CommandArgs(block.Data()).Get<float>(128));
  }

 private:
  Object* button_ = nullptr;
};

TEST_F(LevelScriptsTest, ACrowdStartedOrKilledFromAButtonRunsEveryScript) {
  constexpr int kCrowd = 5000;
  struct Case {
    const char* statement;
    const char* event;
  };
  for (const Case& c : {Case{"/Crowd.StartGame();", "OnStartGame"}, Case{"/Crowd.Kill();", "ActionKillPre"}}) {
    SCOPED_TRACE(c.statement);
    Object& crowd = Add(*engine, "Crowd");
    AddCrowd(crowd, kCrowd, c.event);
    const int before = Tally();
    Press(c.statement);
    EXPECT_EQ(Tally() - before, kCrowd);
    DestroyObjectTree(engine->DetachChild(crowd));
  }
}

TEST_F(LevelScriptsTest, ALevelOpenedFromAButtonRunsEveryOnFileLoaded) {
  constexpr int kLevel = 4200;
  Object& made = Add(*engine, "Made");
  AddCrowd(made, kLevel, "OnFileLoaded");
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(made, "level.sac"));
  DestroyObjectTree(engine->DetachChild(made));
  Add(*engine, "Level", kClassFile);
  Press("/Level.FileOpen(level.sac);");
  EXPECT_EQ(engine->FindChildByName("Level")->GetChildCount(), kLevel);
  EXPECT_EQ(Tally(), kLevel);
}

// Under a bound of 4,000 a room of 100 objects, each counting itself 40
// times when loaded, takes more work than the bound alone: its scripts run
// under work of their own, so all run however it is loaded, from code or
// from a button's script. A room whose objects load the room again, twice,
// into Files outside it ends all the same (each file it opens is charged),
// and says so once.
TEST_F(LevelScriptsTest, ARoomRunsAllItsScriptsHoweverItIsLoaded) {
  constexpr int kBound = 4000;
  const long long bound = SetScriptWorkBound(kBound);
  Object& made = Add(*engine, "Made");
  std::string counts;
  for (int i = 0; i < kBound / 100; ++i) counts += kCountMe;
  AddCrowd(made, 100, "OnFileLoaded");
  for (int i = 0; i < made.GetChildCount(); ++i) made.GetChild(i)->GetScripts()->At(0).text = counts;
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(made, "room.sac"));
  DestroyObjectTree(engine->DetachChild(made));
  Object& again = Add(*engine, "Again");
  AddScript(*CreateObject(kClassObject, nullptr, again, "Loop"), "OnFileLoaded",
            std::string(kCountMe) + "/Inner.FileOpen(loop.sac); /Outer.FileOpen(loop.sac);");
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(again, "loop.sac"));
  DestroyObjectTree(engine->DetachChild(again));
  for (const char* name : {"Level", "Inner", "Outer"}) Add(*engine, name, kClassFile);

  ASSERT_TRUE(engine->OpenObjectFile(Add(*engine, "Code"), "room.sac"));
  EXPECT_EQ(Tally(), kBound);
  Press("/Level.FileOpen(room.sac);");
  EXPECT_EQ(Tally(), 2 * kBound);

  ::testing::internal::CaptureStderr();
  Press("/Level.FileOpen(loop.sac);");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  const bool bounded = said.find("reached its bound of " + std::to_string(kBound)) != std::string::npos ||
                       said.find("scripts nest only as deep as the thread's") != std::string::npos;
  EXPECT_TRUE(bounded) << said;
  EXPECT_GT(Tally(), 2 * kBound + 1);
  EXPECT_LT(Tally(), 3 * kBound);
  SetScriptWorkBound(bound);
}

// The largest level a game holds runs whole with the watch of the thread's
// processor time on, on a clock ten times slower than the machine's (the
// shell's -slowclock; tests/support/SlowClock.h): 100,000 objects, each with a script for its load,
// its start and its end, in 100 rooms of 1,000, loaded by code, started from a button,
// loaded then started by one button's script, and killed; and 2,000 Meshes made
// and placed by one button. Nothing is said.
TEST_F(LevelScriptsTest, TheLargestLevelRunsWholeOnAClockTenTimesSlower) {
  constexpr int kLevel = 100'000;
  Object& made = Add(*engine, "Made");
  Object* room = nullptr;
  for (int i = 0; i < kLevel; ++i) {
    if (i % 1000 == 0) room = CreateObject(kClassObject, nullptr, made, ("R" + std::to_string(i / 1000)).c_str());
    Object& object = *CreateObject(kClassObject, nullptr, *room, ("M" + std::to_string(i)).c_str());
    for (const char* event : {"OnFileLoaded", "OnStartGame", "ActionKillPre"}) AddScript(object, event, kCountMe);
  }
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(made, "big.sac"));
  DestroyObjectTree(engine->DetachChild(made));
  WatchThreadProcessorTime();
  SetThreadProcessorClockScale(kSlowClock);
  ::testing::internal::CaptureStderr();
  Object& level = Add(*engine, "Level", kClassFile);
  ASSERT_TRUE(engine->OpenObjectFile(level, "big.sac"));
  const int loaded = Tally();
  Press("/Level.StartGame();");
  const int started = Tally();
  Add(*engine, "Again", kClassFile);
  Press("/Again.FileOpen(big.sac); /Again.StartGame();");
  const int again = Tally();
  Press("/Level.Kill();");
  const int killed = Tally();
  std::string meshes;
  for (int i = 0; i < 2000; ++i) {
    meshes += "/Meshes.CreateObject(FX_CLSID_SA_MESH,Mesh" + std::to_string(i) + "); /Meshes/Mesh" +
              std::to_string(i) + ".SetPosition(" + std::to_string(i) + ",0,1);";
  }
  Object& placed = Add(*engine, "Meshes");
  Press(meshes);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetThreadProcessorClockScale(1);
  EXPECT_EQ(loaded, kLevel);
  EXPECT_EQ(started - loaded, kLevel);
  EXPECT_EQ(again - started, 2 * kLevel);
  EXPECT_EQ(killed - again, kLevel);
  EXPECT_EQ(placed.GetChildCount(), 2000);
  EXPECT_EQ(said, "");
}

// Each link's "Fall" runs the next link's, one run inside the other.
TEST_F(LevelScriptsTest, AChainOfScriptsRunsToItsEnd) {
  for (int links : {40, 1000}) {
    SCOPED_TRACE(links);
    Object& chain = Add(*engine, "Chain");
    for (int i = 0; i < links; ++i) {
      Object* link = CreateObject(kClassObject, nullptr, chain, ("D" + std::to_string(i)).c_str());
      const std::string next = i + 1 < links ? " parent/D" + std::to_string(i + 1) + ".RunScript(Fall);" : "";
      AddScript(*link, "Fall", kCountMe + next);
    }
    const int before = Tally();
    Press("/Chain/D0.RunScript(Fall);");
    EXPECT_EQ(Tally() - before, links);
    DestroyObjectTree(engine->DetachChild(chain));
  }
}

}  // namespace
}  // namespace tge::test
