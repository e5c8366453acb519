// Getters whose arguments start with inputs give the value of their last
// argument, in a condition and in place of another command's arguments: a
// score counted in a Data object shows on a Text and is compared in an `if`.
#include <algorithm>
#include <string>
#include <vector>

#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ObjectRecords.h"
#include "core/script/ScriptArguments.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/engine/EngineTestFixture.h"
#include "objects/ui/widgets/Window.h"

namespace tge::test {
namespace {

class ScriptGettersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = &Add(*engine, "Game");
    score = &Add(*game, "Score", kClassData);
    shown = &Add(*game, "ScoreText", kClassText);
    flag = &Add(*game, "Flag");
    Add(*game, "Pool", kClassAmmunitionPool);
    Run("/Game/Score.AddData(); /Game/Score.SetDataType(2); /Game/Score.SetDataName(Gems);"
        "/Game/Score.AddData(); /Game/Score.SetDataName(Speed);");
  }

  void Run(const std::string& text) { RunScriptText(*game, text, nullptr); }

  std::string Shown() {
    std::string text;
    shown->ExecuteCommand(Window::kGetWindowText, &text);
    return text;
  }

  Object* game = nullptr;
  Object* score = nullptr;
  Object* shown = nullptr;
  Object* flag = nullptr;
};

TEST_F(ScriptGettersTest, ScoreCountedShownAndCompared) {
  const std::string pick =
      "/Game/Score.AddDataUInt(Gems, 1); /Game/ScoreText.SetTextByUInt(/Game/Score.GetDataUInt(Gems));"
      "if ( /Game/Score.GetDataUInt(Gems) = 3 ) { /Game/Flag.SetActive(0); }";
  const std::size_t faults = ScriptFaultCount();
  for (const char* expected : {"1", "2", "3"}) {
    EXPECT_TRUE(flag->GetActive());
    Run(pick);
    EXPECT_EQ(Shown(), expected);
  }
  EXPECT_FALSE(flag->GetActive());
  EXPECT_EQ(ScriptFaultCount(), faults);
}

// Each getter with inputs, in a condition, alone in a condition, and as
// another command's argument (the value lands at the block's start).
TEST_F(ScriptGettersTest, EveryGetterWithInputsGivesItsValue) {
  Run("/Game/Score.SetDataUInt(Gems, 7); /Game/Score.SetDataFloat(Speed, 2.5);"
      "/Game/Pool.SetAmmunitionPoolCount(3, 12);");
  struct Case {
    const char* condition;
    bool holds;
  };
  const Case cases[] = {
      {"/Game/Score.GetDataUInt(Gems) = 7", true},
      {"/Game/Score.GetDataUInt(Gems) > 7", false},
      {"/Game/Score.GetDataUInt(Gems)", true},
      {"/Game/Score.GetDataUInt(Nothing)", false},
      {"/Game/Score.GetDataFloat(Speed) = 2.5", true},
      {"/Game/Score.GetDataFloat(Speed) < this/Score.GetDataUInt(Gems)", true},
      {"/Game/Pool.GetAmmunitionPoolCount(3) = 12", true},
      {"/Game/Pool.GetAmmunitionPoolCount(4) = 0", true},
      {"/Game.FindObject(Pool) = 1", true},
      {"/Game.FindObject(Lamp)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    flag->SetActive(true);
    Run(std::string("if ( ") + c.condition + " ) { /Game/Flag.SetActive(0); }");
    EXPECT_EQ(flag->GetActive(), !c.holds);
  }
  Run("/Game/ScoreText.SetTextByUInt(/Game/Pool.GetAmmunitionPoolCount(3));");
  EXPECT_EQ(Shown(), "12");
  Run("/Game/ScoreText.SetTextByUInt(/Game.FindObject(Score));");
  EXPECT_EQ(Shown(), "1");
  Run("/Game/Flag.SetScaleX(/Game/Score.GetDataFloat(Speed));");
  EXPECT_FLOAT_EQ(flag->GetScale().x, 2.5f);
}

// A single-argument getter still gives its first bytes, its text copied raw.
TEST_F(ScriptGettersTest, SingleArgumentGettersAreUnchanged) {
  flag->SetPosition({1, 2, 3}, false);
  Run("/Game/ScoreText.SetPosition(/Game/Flag.GetPosition());");
  EXPECT_EQ(shown->GetPosition().z, 3);
  Run("if ( /Game/Flag.GetActive() ) { /Game/Flag.SetActive(0); }");
  EXPECT_FALSE(flag->GetActive());
}

// The registry's getters whose arguments start with inputs; a new one is
// added here once its value is known to land in its last argument.
TEST_F(ScriptGettersTest, TheRegistrysGettersWithInputs) {
  std::vector<std::string> names;
  for (int id = 0; id < kCommandIdCount; ++id) {
    const CommandRecord* record = FindCommand(id);
    if (record != nullptr && GetterHasInputs(*record)) names.push_back(record->name);
  }
  const std::vector<std::string> expected = {"FindObject",    "GetDataFloat",  "GetDataUInt",
                                             "GetDataColor",  "GetDataColorR", "GetDataColorG",
                                             "GetDataColorB", "GetAmmunitionPoolCount"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace tge::test
