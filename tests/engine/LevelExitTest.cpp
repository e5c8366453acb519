// A trigger inside a level ends it: the scene file holds the World "Game"
// with the level File "Level" (DeleteObjectsNextFrame, loading level1.sac),
// written and opened as a game does. level1 holds "Exit", reachable as
// global/Exit, and the Timer "Clock", whose key at 0.2 s starts the game on
// Exit and whose key at 0.21 s, in the same frame, calls back into Exit.
// However Exit's deletion comes (the level unloaded under it, its own Kill,
// the engine unloading the scene), it waits for the next frame: the rest of
// Exit's script runs, the later Timer key runs and reaches Exit, and then
// Exit goes.
#include <string>

#include "core/object/ObjectRef.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"
#include "tests/engine/EngineFrameFixture.h"

namespace tge::test {
namespace {

// A power of two: the stepped clock adds up exactly.
constexpr double kExitFrameTime = 0.0625;
constexpr int kMostExitFrames = 20;

double gExitNow = 0;
double ReadExitNow() { return gExitNow; }

void AddLevelScript(Object& object, const std::string& name, const std::string& text) {
  object.SetUseScript(true);
  object.GetScripts()->push_back({name, text, FindCommandId(&object, name), 0});
}

void SetLevelKeyScript(Object& timer, const std::string& key, const std::string& text) {
  for (ObjectScript& script : timer.GetScripts()->Edit()) {
    if (script.name == key) script.text = text;
  }
}

class LevelExitTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    gExitNow = 0;
    World::SetClock(&ReadExitNow);
  }
  void TearDown() override {
    World::SetClock(nullptr);
    EngineFrameTest::TearDown();
  }

  void TimedFrame() {
    gExitNow += kExitFrameTime;
    Frame();
  }

  // Writes what scratch holds as the object file name, then drops it.
  void WriteLevel(Object& scratch, const std::string& name) {
    ASSERT_TRUE(engine->SaveObjectFile(scratch, name, false, false));
    engine->GetServices().DeleteObject(scratch, false);
  }

  void WriteFiles(const std::string& onStartGame, const std::string& later) {
    Object& one = Add(*engine, "Scratch");
    Object& exit = Add(one, "Exit");
    RunScriptText(exit, "this.SetGlobalScriptAccess(1);", nullptr);
    AddLevelScript(exit, "OnStartGame", onStartGame);
    AddLevelScript(exit, "After", "/Game/Note.SetName(After);");
    Object& clock = Add(one, "Clock", kClassTimer);
    RunScriptText(clock,
                  "this.SetTimerLength(1); this.AddTimerKey(); this.SetTimerKeyList(0); this.SetTimerKeyName(Leave); "
                  "this.SetTimerKeyTime(0.2); this.AddTimerKey(); this.SetTimerKeyList(1); "
                  "this.SetTimerKeyName(Later); this.SetTimerKeyTime(0.21);",
                  nullptr);
    SetLevelKeyScript(clock, "Leave", "parent/Exit.StartGame();");
    SetLevelKeyScript(clock, "Later", later);
    AddLevelScript(clock, "OnPrecalculate", "this.TimerStart();");
    WriteLevel(one, "level1.sac");
    Object& two = Add(*engine, "Scratch");
    Add(two, "Hall2");
    WriteLevel(two, "level2.sac");

    Object& scene = Add(*engine, "Scratch");
    Object& game = Add(scene, "Game", kClassWorld);
    Add(game, "Mark");
    Add(game, "Note");
    File& level = AddFile(game, "Level", "level1.sac");
    RunScriptText(level, "this.SetDeleteObjectsNextFrame(1);", nullptr);
    WriteLevel(scene, "game.sac");
  }

  Object* Find(const std::string& path) { return Object::ResolveObjectPath(engine, path, nullptr, nullptr); }
};

TEST_F(LevelExitTest, AnObjectDeletedLaterGoesOnWorkingUntilTheNextFrame) {
  struct Case {
    const char* what;
    const char* onStartGame;
    const char* later;
    const char* levelHolds;  // the one child of /Game/Level afterwards; none when the scene went
  };
  const Case cases[] = {
      {"the level unloads under it",
       "/Game/Level.FileUnLoad(); /Game/Level.FileOpen(level2.sac); /Game/Mark.SetName(Reached);",
       "global/Exit.RunScript(After);", "Hall2"},
      {"it kills itself", "this.Kill(); /Game/Mark.SetName(Reached);", "/Game/Level/Exit.RunScript(After);",
       "Clock"},
      {"the engine unloads the scene", "/Game/parent.ATessaryUnload(); /Game/Mark.SetName(Reached);",
       "global/Exit.RunScript(After);", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFiles(c.onStartGame, c.later);
    ASSERT_TRUE(engine->OpenObjectFile(*engine, "game.sac"));
    ASSERT_NE(Find("/Game/Level/Exit"), nullptr) << "the nested File loaded its level";
    const ObjectRef<> exit(Find("/Game/Level/Exit"));
    const ObjectRef<> mark(Find("/Game/Mark"));
    const ObjectRef<> note(Find("/Game/Note"));
    int frame = 0;
    while (frame < kMostExitFrames && mark && mark->GetName() == "Mark") {
      TimedFrame();
      ++frame;
    }
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetName(), "Reached");
    EXPECT_EQ(note->GetName(), "After") << "the later key ran in the same frame and reached Exit";
    ASSERT_TRUE(exit) << "Exit stays until the next frame";
    EXPECT_FALSE(exit->IsRetired());

    TimedFrame();
    EXPECT_FALSE(exit);
    EXPECT_EQ(engine->GetServices().FindGlobalAccessObject("Exit"), nullptr);
    const Object* level = Find("/Game/Level");
    ASSERT_EQ(level != nullptr, c.levelHolds != nullptr);
    if (level != nullptr) {
      ASSERT_EQ(level->GetChildCount(), 1);
      EXPECT_EQ(level->GetChild(0)->GetName(), c.levelHolds);
    }
    TimedFrame();
    EXPECT_EQ(engine->GetServices().GetRetiredCount(), 0);
    if (Object* game = Find("/Game")) engine->GetServices().DeleteObject(*game, false);
    TimedFrame();
  }
}

}  // namespace
}  // namespace tge::test
