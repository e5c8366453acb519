#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"
#include "tests/core/WorldTestUtil.h"

namespace tge::scripttest {
namespace {

using test::kProbeFloat;
using test::Probe;
using test::ProbeCall;

class TimerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterTimerCommands();
    log = &AddProbe("log");
    timer = static_cast<Timer*>(CreateObject(kClassTimer, nullptr, *world, "Timer"));
    ASSERT_NE(timer, nullptr);
    timer->SetWorld(world.get());
  }

  void On(const std::string& text) { RunScriptText(*timer, text, nullptr); }

  // Adds a key at time that sends value to the log probe.
  void AddKey(const std::string& name, float time, int value) {
    On("this.AddTimerKey();");
    const int index = static_cast<int>(timer->GetKeys().size()) - 1;
    On("this.SetTimerKeyList(" + std::to_string(index) + "); this.SetTimerKeyName(" + name +
       "); this.SetTimerKeyTime(" + std::to_string(time) + ");");
    for (ObjectScript& script : timer->GetScripts()->Edit()) {
      if (script.name == name) script.text = "parent/log.ProbeFloat(" + std::to_string(value) + ");";
    }
  }

  void SetEventScript(const std::string& name, int value) {
    for (ObjectScript& script : timer->GetScripts()->Edit()) {
      if (script.name == name) script.text = "parent/log.ProbeFloat(" + std::to_string(value) + ");";
    }
  }

  std::vector<float> Logged() const {
    std::vector<float> values;
    for (const ProbeCall& call : log->calls) {
      if (call.id == kProbeFloat) values.push_back(call.value);
    }
    return values;
  }

  // Runs the World's clock on in ticks of 0.05 s.
  void RunFor(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.05) Tick(0.05);
  }

  // Length 2, keys Open at 0.5 (logs 1) and Close at 1.5 (logs 2), the end
  // event logs 9.
  void BuildTimeLine() {
    On("this.SetTimerLength(2); this.SetTimerEndEvent(1);");
    SetEventScript("OnTimerEnd", 9);
    AddKey("Open", 0.5f, 1);
    AddKey("Close", 1.5f, 2);
  }

  std::vector<std::string> KeyList() {
    std::vector<std::string> names;
    timer->ExecuteCommand(Timer::kGetTimerKeyList, &names);
    return names;
  }

  Probe* log = nullptr;
  Timer* timer = nullptr;
};

TEST_F(TimerTest, KeysRunInTurnAndTheEndEventLast) {
  BuildTimeLine();
  On("this.TimerStart(); this.TimerStart();");
  EXPECT_TRUE(timer->IsRunning());
  RunFor(0.4);
  EXPECT_TRUE(Logged().empty());
  RunFor(0.2);
  EXPECT_EQ(Logged(), (std::vector<float>{1}));
  RunFor(1.0);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2}));
  RunFor(0.5);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2, 9}));
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_GT(timer->GetTimerTime(), 2.0f);  // it keeps counting after the end
}

// A frame long enough to reach several keys and the end (a long frame at a
// high game speed) runs every key it reaches, in the order of their times,
// and the end after them; a key at the Timer's very length runs too. Keys
// are added out of time order.
TEST_F(TimerTest, ALongFrameRunsEveryKeyItReachesInTimeOrderBeforeTheEnd) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // seconds of game time
  };
  const Case cases[] = {
      {"even frames", std::vector<double>(50, 0.05)},
      {"one frame over all", {2.5}},
      {"the last key and the end in one frame", {1.9, 0.3}},
  };
  On("this.SetTimerLength(2); this.SetTimerEndEvent(1);");
  SetEventScript("OnTimerEnd", 9);
  AddKey("Last", 2.0f, 4);
  AddKey("Second", 1.0f, 2);
  AddKey("First", 0.5f, 1);
  AddKey("AlsoAtOne", 1.0f, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->calls.clear();
    On("this.TimerStart();");
    // A World's frame is at most 0.1 s of the clock; the game speed makes
    // it longer.
    for (double frame : c.frames) {
      world->SetTimeMul(static_cast<float>(frame / 0.1));
      Tick(0.1);
    }
    EXPECT_EQ(Logged(), (std::vector<float>{1, 2, 3, 4, 9}));
  }
}

// Keys of few distinct times (many equal, one with no number, added and
// deleted between starts) run in one frame over all in the order of their
// times, equal times in the order of the keys, as each start orders them
// anew; a start at a later time leaves the earlier keys out.
TEST_F(TimerTest, EachStartRunsTheKeysInTheOrderOfTheirTimesThenOfTheirPlaces) {
  struct Key {
    float time;
    int id;
  };
  std::vector<Key> keys;  // the Timer's keys, in their order
  std::minstd_rand random(11);
  int made = 0;
  const auto add = [&](float time) {
    AddKey("K" + std::to_string(made), 0, made);
    timer->ExecuteCommand(Timer::kSetTimerKeyTime, &time);
    keys.push_back({time, made++});
  };
  const auto expected = [&](float from) {
    std::vector<Key> due;
    for (const Key& key : keys) {
      if (key.time >= from) due.push_back(key);  // a time with no number is never due
    }
    std::stable_sort(due.begin(), due.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    std::vector<float> ids;
    for (const Key& key : due) ids.push_back(static_cast<float>(key.id));
    return ids;
  };
  const auto runAll = [&](const std::string& start) {
    log->calls.clear();
    On(start);
    world->SetTimeMul(100);
    Tick(0.1);
    world->SetTimeMul(1);
    std::vector<float> logged = Logged();
    EXPECT_EQ(logged.back(), -1.0f);  // the end comes last
    logged.pop_back();
    return logged;
  };
  On("this.SetTimerLength(4); this.SetTimerEndEvent(1);");
  SetEventScript("OnTimerEnd", -1);
  for (int i = 0; i < 60; ++i) add(static_cast<float>(random() % 9) / 2);
  add(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(runAll("this.TimerStart();"), expected(0));

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 10; ++i) {
      const auto at = static_cast<std::size_t>(random() % keys.size());
      On("this.SetTimerKeyList(" + std::to_string(at) + "); this.DeleteTimerKey();");
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
      add(static_cast<float>(random() % 9) / 2);
    }
    EXPECT_EQ(runAll("this.TimerStart();"), expected(0));
  }
  EXPECT_EQ(runAll("this.SetTimerTime(2.5);"), expected(2.5f));
}

TEST_F(TimerTest, SettingTheTimeSkipsEarlierKeys) {
  BuildTimeLine();
  On("this.SetTimerTime(1.0);");
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_NEAR(timer->GetTimerTime(), 1.0f, 1e-4f);
  RunFor(0.6);
  EXPECT_EQ(Logged(), (std::vector<float>{2}));
  RunFor(0.5);
  EXPECT_EQ(Logged(), (std::vector<float>{2, 9}));

  log->calls.clear();
  On("this.SetTimerTime(2.0);");
  EXPECT_FALSE(timer->IsRunning());
  RunFor(3);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(TimerTest, StopStartAndTheActionSteps) {
  BuildTimeLine();
  EXPECT_EQ(timer->GetTimerTime(), 0.0f);  // never started
  timer->SetActive(false);
  On("this.TimerStart();");
  EXPECT_FALSE(timer->IsRunning());
  timer->SetActive(true);
  timer->ExecuteCommand(kCommandActionStartStep, nullptr);
  EXPECT_TRUE(timer->IsRunning());
  RunFor(0.7);
  timer->ExecuteCommand(kCommandActionKillStep, nullptr);
  EXPECT_FALSE(timer->IsRunning());
  RunFor(3);
  EXPECT_EQ(Logged(), (std::vector<float>{1}));

  On("this.TimerStart(); this.AddTimerTime(1.0);");
  RunFor(0.6);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2}));
  float inverse = 0;
  timer->ExecuteCommand(Timer::kGetTimerInverseTime, &inverse);
  EXPECT_NEAR(inverse, 2.0f - timer->GetTimerTime(), 1e-4f);
  On("this.TimerStop();");
  RunFor(3);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2}));
}

TEST_F(TimerTest, TheTickRunsOnTimerEveryPeriod) {
  On("this.SetTimerLength(1); this.SetTimerEventTime(0.25); this.SetTimerEvent(1); this.TimerStart();");
  SetEventScript("OnTimer", 5);
  RunFor(1.2);
  EXPECT_EQ(Logged().size(), 3u);  // at 0.25, 0.5 and 0.75: the end stops the tick
  EXPECT_FALSE(timer->IsRunning());
}

// A Timer's time is its World's, the time its keys wait on: a frame longer
// than 0.1 s counts 0.1 s, it stands while the World is stopped (the first
// frame after StartWorld counts at most 0.1 s), runs at WorldTimeMul and
// stands at 0. Read at any moment, it says how far the keys and the end are.
TEST_F(TimerTest, ItsTimeStandsWithAStoppedWorldAndRunsAtTheWorldsTimeFactorAsItsKeysDo) {
  BuildTimeLine();
  On("this.TimerStart();");
  RunFor(0.2);
  Tick(0.5);
  EXPECT_NEAR(timer->GetTimerTime(), 0.3f, 1e-4f) << "a long frame counts 0.1 s";
  world->ExecuteCommand(World::kStopWorld, nullptr);
  RunFor(2);
  EXPECT_NEAR(timer->GetTimerTime(), 0.3f, 1e-4f) << "held by StopWorld";
  world->ExecuteCommand(World::kStartWorld, nullptr);
  RunFor(0.05);
  EXPECT_NEAR(timer->GetTimerTime(), 0.4f, 1e-4f) << "a pause of 2 s counts as one frame of 0.1 s";

  world->SetTimeMul(0);
  RunFor(1);
  EXPECT_NEAR(timer->GetTimerTime(), 0.4f, 1e-4f) << "frozen by WorldTimeMul 0";
  EXPECT_TRUE(Logged().empty());
  world->SetTimeMul(0.5f);
  RunFor(1);
  EXPECT_NEAR(timer->GetTimerTime(), 0.9f, 1e-4f) << "at half speed";
  EXPECT_EQ(Logged(), (std::vector<float>{1}));
  world->SetTimeMul(1);
  RunFor(0.7);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2}));
  float left = 0;
  timer->ExecuteCommand(Timer::kGetTimerInverseTime, &left);
  EXPECT_NEAR(left, 0.4f, 1e-4f);
  RunFor(0.35);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2})) << "the end not yet";
  RunFor(0.1);
  EXPECT_EQ(Logged(), (std::vector<float>{1, 2, 9})) << "the end when the time left runs out";
}

// One clock paused while its World runs on: its time read into a Float
// property that nothing runs (another Timer's TimerLength) and set back
// with TimerTime, which starts the stopped Timer there. A stopped Timer's
// own time runs on, so it cannot hold the pause itself.
TEST_F(TimerTest, AClockIsPausedByKeepingItsTimeInAnotherTimersLength) {
  auto& held = static_cast<Timer&>(*CreateObject(kClassTimer, nullptr, *world, "Held"));
  held.SetWorld(world.get());
  On("this.SetTimerLength(100); this.TimerStart();");
  RunFor(1);
  On("parent/Held.SetTimerLength(this.GetTimerTime()); this.TimerStop();");
  RunFor(2);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_NEAR(timer->GetTimerTime(), 3.0f, 1e-3f);
  On("this.SetTimerTime(parent/Held.GetTimerLength());");
  EXPECT_TRUE(timer->IsRunning());
  RunFor(0.5);
  EXPECT_NEAR(timer->GetTimerTime(), 1.5f, 1e-3f);
  EXPECT_FALSE(held.IsRunning());
}

TEST_F(TimerTest, KeyEditingKeepsRecordsBesideKeys) {
  Timer fresh;
  fresh.ExecuteCommand(kCommandInitializeNewObject, nullptr);  // turns scripts on
  EXPECT_NE(fresh.GetScripts(), nullptr);

  On("this.SetTimerLength(2); this.SetTimerEvent(1);");
  AddKey("Open", 0.5f, 1);
  On("this.SetTimerEndEvent(1); this.SetTimerEndEvent(1); this.SetTimerEvent(1);");
  AddKey("Close", 5.0f, 2);  // clamped to the length
  ASSERT_EQ(timer->GetScripts()->size(), 4u);
  EXPECT_EQ((*timer->GetScripts())[0].name, "OnTimerEnd");
  EXPECT_EQ((*timer->GetScripts())[0].eventId, Timer::kOnTimerEnd);
  EXPECT_EQ((*timer->GetScripts())[1].name, "OnTimer");
  EXPECT_EQ(KeyList(), (std::vector<std::string>{"Open <0.50>", "Close <2.00>"}));

  On("this.SetTimerEvent(0); this.SetTimerEvent(0);");
  EXPECT_EQ(KeyList(), (std::vector<std::string>{"Open <0.50>", "Close <2.00>"}));
  On("this.SetTimerKeyList(7); this.DeleteTimerKey(); this.SetTimerKeyList(0); this.DeleteTimerKey();");
  EXPECT_EQ(KeyList(), (std::vector<std::string>{"Close <2.00>"}));
  ASSERT_EQ(timer->GetScripts()->size(), 2u);
  std::string name = "kept";
  timer->ExecuteCommand(Timer::kGetTimerKeyName, &name);  // no key selected after a delete
  EXPECT_EQ(name, "kept");

  std::uint32_t badIndex = 40;
  timer->ExecuteCommand(Timer::kTimerKeyCallback, &badIndex);
  RunFor(0.1);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(TimerTest, SaveLoadRoundTripIsNeverRunning) {
  BuildTimeLine();
  On("this.SetTimerEventTime(0.3); this.TimerStart();");
  std::vector<std::uint8_t> buffer(4096);
  SerializeStream out;
  ASSERT_TRUE(out.OpenMemoryBuffer(buffer.size(), "wb", buffer.data()));
  out.SetVersion(81);
  ASSERT_TRUE(timer->Serialize(out));
  buffer.resize(static_cast<std::size_t>(out.Tell()));
  out.Close();
  EXPECT_TRUE(timer->IsRunning());  // saving leaves the live timer alone

  auto load = [&](Timer& target, std::vector<std::uint8_t> bytes, int version) {
    SerializeStream in;
    EXPECT_TRUE(in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data()));
    in.SetVersion(version);
    const bool loaded = target.Serialize(in);
    in.Close();
    return loaded;
  };
  Timer copy;
  ASSERT_TRUE(load(copy, buffer, 81));
  EXPECT_FALSE(copy.IsRunning());
  ASSERT_EQ(copy.GetKeys().size(), 2u);
  EXPECT_EQ(copy.GetKeys()[1].time, 1.5f);
  float eventTime = 0;
  copy.ExecuteCommand(Timer::kGetTimerEventTime, &eventTime);
  EXPECT_EQ(eventTime, 0.3f);

  // Loading over the running timer cancels its calls.
  ASSERT_TRUE(load(*timer, buffer, 81));
  RunFor(3);
  EXPECT_TRUE(Logged().empty());

  std::vector<std::uint8_t> corrupt = buffer;
  const std::size_t countAt = corrupt.size() - 2 * 12 - 4;
  corrupt[countAt + 2] = 0x7F;
  Timer refused;
  EXPECT_FALSE(load(refused, corrupt, 81));
  EXPECT_TRUE(refused.GetKeys().empty());
}

}  // namespace
}  // namespace tge::scripttest
