// What scripts make and grow is charged by its bytes to one memory budget:
// each Text, Data and Timer grows only to its documented most, a growth or
// a copy that would pass the budget is refused whole in one line, and what
// goes gives its bytes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/MemoryBudget.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/Timer.h"
#include "objects/ui/widgets/Text.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

class ScriptMemoryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = &Add(*engine, "Game");
  }
  void TearDown() override {
    GetMemoryBudget().SetLimit(kMemoryBudgetBytes);
    EngineTest::TearDown();
  }

  // The budget lowered to room bytes beside what is charged now.
  void LeaveRoom(std::size_t room) { GetMemoryBudget().SetLimit(GetMemoryBudget().Used() + room); }

  Object* game = nullptr;
};

std::string Said(const std::function<void()>& work) {
  ::testing::internal::CaptureStderr();
  work();
  return ::testing::internal::GetCapturedStderr();
}

// A Text and a Timer grow by commands to their most and no further, said
// once; what each holds stays whole. A Data has no most but the budget: a
// million values go in, and nothing is said.
TEST_F(ScriptMemoryTest, TextAndTimerStopAtTheirMostADataAtTheBudgetAlone) {
  auto& text = static_cast<Text&>(Add(*game, "Log", kClassText));
  auto& data = static_cast<Data&>(Add(*game, "Table", kClassData));
  auto& timer = static_cast<Timer&>(Add(*game, "Clock", kClassTimer));
  const std::string line(900, 'x');
  const std::string said = Said([&] {
    for (std::size_t i = 0; i <= Text::kMaxTextBytes / line.size(); ++i) text.AddText(line, true);
    for (std::size_t i = 0; i < 1'000'000; ++i) data.ExecuteCommand(Data::kAddData, nullptr);
    for (std::size_t i = 0; i <= Timer::kMaxTimerKeys; ++i) timer.ExecuteCommand(Timer::kAddTimerKey, nullptr);
  });
  EXPECT_EQ(text.GetText().size(), Text::kMaxTextBytes / line.size() * line.size());
  EXPECT_EQ(data.GetEntries().size(), 1'000'000u);
  EXPECT_EQ(timer.GetKeys().size(), Timer::kMaxTimerKeys);
  EXPECT_EQ(said,
            "Text /Game/Log: AddText refused: a Text holds at most 1048576 bytes of text\n"
            "Timer /Game/Clock: AddTimerKey refused: a Timer holds at most 65536 keys\n");
}

// Near the budget every way a script grows memory is refused whole, in one
// line, and the script goes on; nothing is charged past the budget. (A line
// is said once a run: these objects are named apart from the test above.)
TEST_F(ScriptMemoryTest, GrowthAndCopiesPastTheBudgetAreRefusedWhole) {
  auto& text = static_cast<Text&>(Add(*game, "Notes", kClassText));
  text.AddText(std::string(200000, 'x'), true);
  Add(*game, "Scores", kClassData);
  Add(*game, "Alarm", kClassTimer);
  Object& bin = Add(*game, "Bin");
  LeaveRoom(500000);
  struct Case {
    const char* script;
    const char* said;
  };
  const Case cases[] = {
      {"/Game/Notes.Copy(/Game/Bin);", ""},
      {"/Game/Notes.Copy(/Game/Bin);", ""},
      {"/Game/Notes.Copy(/Game/Bin);", "Objects: Copy of \"Notes\" under \"/Game/Bin\" refused: the memory scripts make"},
      {"/Game/Notes.AddTextText(\"more than the room left\");",
       "Text /Game/Notes: AddText refused: the memory scripts make would pass its budget"},
      {"/Game/Scores.AddData();", "Data /Game/Scores: AddData refused: the memory scripts make"},
      {"/Game/Alarm.AddTimerKey();", "Timer /Game/Alarm: AddTimerKey refused: the memory scripts make"},
      {"/Game.CreateObject(FX_CLSID_SA_BASE,Made);", "Objects: CreateObject under \"/Game\" refused: the memory"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (i == 3) LeaveRoom(10);
    const std::size_t length = text.GetText().size();
    const std::string script = std::string(c.script) + " /Game/Bin.SetActive(0);";
    const std::string said = Said([&] { RunScriptText(*game, script, nullptr); });
    EXPECT_EQ(said.substr(0, std::string(c.said).size()), c.said) << c.script;
    EXPECT_FALSE(bin.GetActive()) << "the script goes on after " << c.script;
    bin.SetActive(true);
    EXPECT_EQ(text.GetText().size(), length);
    EXPECT_LE(GetMemoryBudget().Used(), GetMemoryBudget().Limit()) << c.script;
  }
  EXPECT_EQ(bin.GetChildCount(), 2);
  EXPECT_EQ(static_cast<Text*>(bin.GetChild(0))->GetText(), text.GetText());
}

// A copy charges what its source holds again, and what goes gives its
// bytes back.
TEST_F(ScriptMemoryTest, WhatGoesGivesItsBytesBack) {
  const std::size_t before = GetMemoryBudget().Used();
  auto& text = static_cast<Text&>(Add(*game, "Log", kClassText));
  text.AddText(std::string(100000, 'x'), true);
  auto& data = static_cast<Data&>(Add(*game, "Table", kClassData));
  for (int i = 0; i < 100; ++i) data.ExecuteCommand(Data::kAddData, nullptr);
  const std::size_t held = GetMemoryBudget().Used() - before;
  EXPECT_GT(held, 100000u);
  RunScriptText(*game, "/Game/Log.Copy(/Game); /Game/Table.Copy(/Game);", nullptr);
  EXPECT_EQ(GetMemoryBudget().Used() - before, 2 * held);
  DestroyObjectTree(engine->DetachChild(*game));
  EXPECT_EQ(GetMemoryBudget().Used(), before - GetObjectFactory().GetMadeBytes(kClassObject, nullptr));
}

}  // namespace
}  // namespace tge::test
