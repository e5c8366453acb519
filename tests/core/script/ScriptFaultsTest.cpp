// A statement that fails does nothing, as before, but is said once on
// standard error with the object's path, the event and the statement, however
// often its script runs; the statements around it run as they always did.
#include "core/script/CompiledScript.h"
#include "tests/core/script/ScriptProbe.h"

namespace tge::scripttest {
namespace {

constexpr int kOnFault = kProbeFirst + 210;

class ScriptFaultsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterEvent(kOnFault, "OnFaultProbe", kProbeClass, 0);
  }

  // Fires the event on Door three times; what standard error received.
  std::string FireThrice(const std::string& text) {
    door->SetUseScript(true);
    door->GetScripts()->clear();
    door->GetScripts()->push_back({"OnFaultProbe", text, kOnFault, 0});
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) door->FireEvent(kOnFault, nullptr);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(ScriptFaultsTest, EachFailingStatementIsSaidOnceWithItsPlace) {
  struct Case {
    const char* text;
    const char* line;
    int sent;  // ProbeInt calls of the three runs
  };
  const Case cases[] = {
      {"this.ProbeInnt(1); this.ProbeInt(2);",
       "Script: /Level/Door, OnFaultProbe: \"this.ProbeInnt(1)\": the object has no command of that name\n", 3},
      {"this.ProbeInt(1)\nthis.ProbeInt(2); this.ProbeInt(3);",
       "Script: /Level/Door, OnFaultProbe: \"this.ProbeInt(1) this.ProbeInt(2)\": another call follows before the "
       "';' (a ';' left out?) and is skipped\n",
       6},
      {"/Level/Nobody.ProbeInt(1); this.ProbeInt(2);",
       "Script: /Level/Door, OnFaultProbe: \"/Level/Nobody.ProbeInt(1)\": the path names no object\n", 3},
      {"ProbeInt(1); this.ProbeInt(2);",
       "Script: /Level/Door, OnFaultProbe: \"ProbeInt(1)\": the path names no object\n", 3},
      {"this.ProbeInt(2); ProbeInt(1);",
       "Script: /Level/Door, OnFaultProbe: \"ProbeInt(1)\": no object path and '.' before the command\n", 3},
      {"this.ProbeInt; this.ProbeInt(2);",
       "Script: /Level/Door, OnFaultProbe: \"this.ProbeInt\": no '(' after the command's name\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    EXPECT_EQ(FireThrice(c.text), c.line);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const Call& call) { return call.id == kProbeInt; }), c.sent);
  }
}

// Records of one text share its steps, but each says its own failures,
// with its own object and event, once.
TEST_F(ScriptFaultsTest, RecordsOfOneTextSayTheirFailuresEach) {
  const std::string text = "this.ProbeInnt(1); this.ProbeInt(2);";
  FireThrice(text);
  player->SetUseScript(true);
  player->GetScripts()->push_back({"OnOtherProbe", text});
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) player->RunScript("OnOtherProbe", nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Script: /Level/Player, OnOtherProbe: \"this.ProbeInnt(1)\": the object has no command of that name\n");
  EXPECT_TRUE(player->GetScripts()->front().compiled->SharesSteps(*door->GetScripts()->front().compiled));
}

// A text run directly says where it ran; the same failure run again, even
// from a text compiled afresh, is not said twice.
TEST_F(ScriptFaultsTest, ScriptTextFailureIsSaidOnceAcrossRuns) {
  ::testing::internal::CaptureStderr();
  Run("this.ProbeFaultOnce(1);");
  Run("this.ProbeFaultOnce(1);");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Script: /Level/Door, script text: \"this.ProbeFaultOnce(1)\": the object has no command of that name\n");
}

// A condition the language reads otherwise than it was written is said the
// same way; its script runs as the language reads it.
TEST_F(ScriptFaultsTest, EachMalformedConditionIsSaidOnceWithItsPlace) {
  const std::string malformed =
      "a condition is written \"( A op B )\" or \"( A )\", with a blank after '(' and its ')' before the '{' of its "
      "block (a ')' left out?); it is read otherwise\n";
  struct Case {
    const char* text;
    std::string line;
  };
  const Case cases[] = {
      {"if ( this.GetProbeInt() = 0 { this.ProbeInt(1); }",
       "Script: /Level/Door, OnFaultProbe: \"if ( this.GetProbeInt() = 0 \": " + malformed},
      {"if ( this.GetProbeInt( = 0 ) { this.ProbeInt(1); }",
       "Script: /Level/Door, OnFaultProbe: \"if ( this.GetProbeInt( = 0 ) \": " + malformed},
      {"if (this.GetProbeInt() = 0) { this.ProbeInt(1); }",
       "Script: /Level/Door, OnFaultProbe: \"if (this.GetProbeInt() = 0) \": " + malformed},
      {"this.ProbeInt(1); if ( this.GetProbeInt() != 0 ) { this.ProbeInt(1); }",
       "Script: /Level/Door, OnFaultProbe: \"if ( this.GetProbeInt() != 0 ) \": '!' is no operator of the language: "
       "the condition tests its left side alone\n"},
      {"if ( this.GetProbeIntt() = 0 ) { this.ProbeInt(1); }",
       "Script: /Level/Door, OnFaultProbe: \"if ( this.GetProbeIntt() = 0 ) \": the object has no getter of that name: "
       "the condition is false\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FireThrice(c.text), c.line);
  }
}

// Arguments the language cannot hold are cut, and said.
TEST_F(ScriptFaultsTest, ArgumentsPastTheLanguagesLimitsAreSaid) {
  RegisterCommand(kProbeFirst + 211, "ProbeMatrices", kProbeClass, 0,
                  {kValueMatrix4, kValueMatrix4, kValueMatrix4, kValueMatrix4, kValueMatrix4, kValueMatrix4,
                   kValueMatrix4, kValueMatrix4, kValueFloat});
  RegisterCommand(kProbeFirst + 212, "ProbeLongText", kProbeClass, 0, {kValueString, kValueFloat});
  const std::string longText(1100, 'a');
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"this.ProbeMatrices(1);",
       "Script: /Level/Door, OnFaultProbe: \"this.ProbeMatrices(1)\": the statement passes a limit of the language "
       "and is cut: ProbeMatrices takes more than 128 values; those past them are left out\n"},
      {"this.ProbeLongText(" + longText + ", 1);",
       "Script: /Level/Door, OnFaultProbe: \"this.ProbeLongText(" + longText.substr(0, 141) +
           "...\": the statement passes a limit of the language and is cut: the arguments pass the 1024-byte block "
           "at \"" + longText.substr(0, 40) + "...\"; from there they are cut\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FireThrice(c.text), c.line);
  }
}

TEST_F(ScriptFaultsTest, GoodScriptsSayNothing) {
  EXPECT_EQ(FireThrice("this.ProbeInt(1); if ( this.GetProbeInt() == 0 ) { this.ProbeVector3(/Level/Player."
                       "GetProbeVector3()); }"),
            "");
  EXPECT_EQ(FireThrice("if ( this.GetProbeInt() ) { this.ProbeInt(1); } else if ( this.GetProbeInt() >= 1 )\n{ "
                       "this.ProbeInt(2); } else { this.ProbeInt(3); }"),
            "");
}

}  // namespace
}  // namespace tge::scripttest
