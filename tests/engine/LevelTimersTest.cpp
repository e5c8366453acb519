// Timers in the files a game loads, on a clock the test steps: a World a
// File loads mid-game counts its Timers from their start, each load afresh,
// and a Timer there waits for TimerStart; a time measured by one is kept in
// a File of records across a level and across runs.
#include <gtest/gtest.h>

#include <string>

#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"
#include "core/world/World.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/ManualWorldClock.h"

namespace tge::test {
namespace {

class LevelTimersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ManualWorldClock::Install();
  }

  // Saves what build puts under a scratch object as the object file name.
  template <class Build>
  void SaveFile(const std::string& name, Build build) {
    Object& scratch = Add(*engine, "Scratch");
    build(scratch);
    ASSERT_TRUE(engine->GetServices().SaveObjectFile(scratch, name));
    engine->GetServices().DeleteObject(scratch, false);
    engine->GetServices().DeletePendingObjects();
  }
  Timer& AddTimer(Object& parent, const std::string& name, float length) {
    auto& timer = static_cast<Timer&>(Add(parent, name, kClassTimer));
    RunScriptText(timer, "this.SetTimerLength(" + std::to_string(length) + ");", nullptr);
    return timer;
  }
  // seconds of the clock in frames of 0.05 s, every World ticking.
  void Run(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.05) {
      ManualWorldClock::Now() += 0.05;
      for (World* world : std::vector<World*>(World::GetWorldList())) world->WorldTick();
    }
  }
  void Skip(double seconds) { ManualWorldClock::Now() += seconds; }
  Timer& Find(const std::string& path) {
    Object* found = ResolveScriptPath(*engine, path, nullptr);
    EXPECT_NE(found, nullptr) << path;
    return static_cast<Timer&>(*found);
  }
  void On(const std::string& script) { RunScriptText(*engine, script, nullptr); }
};

// The race's World and its clock loaded 16 s into the game, as a title's
// Start does: the clock reads only the time since its start, and loading
// the file again starts it afresh. Until TimerStart it does not run.
TEST_F(LevelTimersTest, ALoadedWorldsTimerCountsFromItsStartAtEveryLoad) {
  SaveFile("race.sac", [this](Object& scratch) { AddTimer(Add(scratch, "Circuit", kClassWorld), "Clock", 5999); });
  AddFile(*engine, "Level", "race.sac");
  for (const double waited : {16.0, 7.0}) {
    SCOPED_TRACE(waited);
    Skip(waited);
    On("/Level.FileLoad();");
    EXPECT_FALSE(Find("/Level/Circuit/Clock").IsRunning()) << "a loaded Timer waits for TimerStart";
    EXPECT_EQ(Find("/Level/Circuit/Clock").GetTimerTime(), 0.0f);
    On("/Level/Circuit/Clock.TimerStart();");
    Run(1.0);
    EXPECT_NEAR(Find("/Level/Circuit/Clock").GetTimerTime(), 1.0f, 1e-3f);
  }
}

// A best time kept as the guide shows: a Timer that never runs holds it in
// its TimerLength, in a File of records that the level's loads leave alone;
// FileSave keeps it for the next run, which loads it again.
TEST_F(LevelTimersTest, ABestTimeIsKeptInATimersLengthInAFileOfRecords) {
  SaveFile("records.sac", [this](Object& scratch) { AddTimer(scratch, "BestTime", 5999); });
  SaveFile("race.sac", [this](Object& scratch) { AddTimer(scratch, "Clock", 5999); });
  AddFile(*engine, "Records", "records.sac");
  AddFile(*engine, "Level", "race.sac");
  On("/Records.FileLoad();");
  const std::string finish =
      "if ( /Records/BestTime.GetTimerLength() > this.GetTimerTime() ) "
      "{ /Records/BestTime.SetTimerLength(this.GetTimerTime()); /Records.FileSave(); }";
  for (const double lap : {12.5, 20.0, 9.0}) {
    On("/Level.FileLoad(); /Level/Clock.TimerStart();");
    Run(lap);
    RunScriptText(Find("/Level/Clock"), finish, nullptr);
  }
  float best = 0;
  Find("/Records/BestTime").ExecuteCommand(Timer::kGetTimerLength, &best);
  EXPECT_NEAR(best, 9.0f, 1e-3f) << "the best of three races";

  On("/Records.FileUnLoad(); /Records.FileLoad();");
  best = 0;
  Find("/Records/BestTime").ExecuteCommand(Timer::kGetTimerLength, &best);
  EXPECT_NEAR(best, 9.0f, 1e-3f) << "read back as the next run does";
}

}  // namespace
}  // namespace tge::test
