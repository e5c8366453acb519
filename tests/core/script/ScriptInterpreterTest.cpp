/*
 * Runs script texts through the ScriptTest fixture, whose Run executes a text on the door object,
 * with the player as sender where a case asks, and returns the calls the probe commands recorded:
 * each with its target, command id, packed argument bytes and text. The cases check which object a
 * path reaches, how each value type packs its arguments, which statements are dropped, how nested
 * getters and if / else chains behave, and that a text reads the same whatever text ran before it.
 * The last two tests hold the number readers ParseFloat, ReadsAsNumber and ParseLong32 against
 * strtod_l in the C locale and under a locale whose decimal point is a comma.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <bit>
#include <clocale>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/script/ScriptText.h"
#include "tests/core/script/ScriptProbe.h"
#include "tests/support/TempFolder.h"

namespace tge::scripttest {
namespace {

// One call a text should produce, matched field by field against a recorded Call; text stays empty
// for commands whose arguments are all bytes.
struct Expected {
  const Object* target;
  std::uint32_t id;
  Bytes bytes;
  std::string text = {};
};

// Stops the test when the counts differ, since the loop indexes both vectors by the same i;
// otherwise every field is compared and each failure names the script and the call's index.
void ExpectCalls(const std::vector<Call>& calls, const std::vector<Expected>& expected, const std::string& script) {
  ASSERT_EQ(calls.size(), expected.size()) << script;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].target, expected[i].target) << script << " call " << i;
    EXPECT_EQ(calls[i].id, expected[i].id) << script << " call " << i;
    EXPECT_EQ(calls[i].bytes, expected[i].bytes) << script << " call " << i;
    EXPECT_EQ(calls[i].text, expected[i].text) << script << " call " << i;
  }
}

// Reads the first four bytes of a call's block as an int32; a shorter block fills only the bytes
// it has, so an empty block gives 0.
std::int32_t IntOf(const Call& call) {
  std::int32_t value = 0;
  std::memcpy(&value, call.bytes.data(), std::min(sizeof(value), call.bytes.size()));
  return value;
}

// Each case runs one ProbeInt statement from the door and checks which object received it.
TEST_F(ScriptTest, PathsNameTheirObjects) {
  struct Case {
    const char* script;
    bool withSender;
    const Object* target;  // null: nothing is sent
  };
  // From the door, parent is Level and parent/parent the root, so parent/parent/Hub reaches the
  // same object as global/Hub; an empty segment, an unknown name, a leading line break, or local
  // without a sender each leave the text unsent.
  const Case cases[] = {
      {"this.ProbeInt(1);", false, door},
      {"parent.ProbeInt(1);", false, level},
      {"/Level.ProbeInt(1);", false, level},
      {"sysLevel.ProbeInt(1);", false, level},
      {"/Level/Player.ProbeInt(1);", false, player},
      {"this/parent/Player.ProbeInt(1);", false, player},
      {"parent/parent/Hub.ProbeInt(1);", false, other},
      {"global/Hub.ProbeInt(1);", false, other},
      {"global/Hub/parent/Level.ProbeInt(1);", false, level},
      {"local.ProbeInt(1);", true, player},
      {"local/parent.ProbeInt(1);", true, level},
      {"/.ProbeInt(1);", false, root.get()},
      {"sys.ProbeInt(1);", false, root.get()},
      {"local.ProbeInt(1);", false, nullptr},
      {"global/Nobody.ProbeInt(1);", false, nullptr},
      {"/Level/Nobody.ProbeInt(1);", false, nullptr},
      {"/Level//Door.ProbeInt(1);", false, nullptr},
      {"that.ProbeInt(1);", false, nullptr},
      {"\r\nthis.ProbeInt(1);", false, nullptr},
  };
  for (const Case& c : cases) {
    // local names the sender, so the player is passed only where a case asks for it.
    const auto calls = Run(c.script, c.withSender ? player : nullptr);
    if (c.target == nullptr) {
      EXPECT_TRUE(calls.empty()) << c.script;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.script;
    EXPECT_EQ(calls[0].target, c.target) << c.script;
  }
}

// A child with a 300-character name does exist under the door, yet the path naming it sends
// nothing, nor does a run of 1100 slashes.
TEST_F(ScriptTest, OverlongPathSegmentsAreRefused) {
  const std::string name(300, 'x');
  Add(*door, name);
  EXPECT_TRUE(Run("this/" + name + ".ProbeInt(1);").empty());
  EXPECT_TRUE(Run("this" + std::string(1100, '/') + ".ProbeInt(1);").empty());
  std::size_t consumed = 0;
  // ResolveObjectPath stops at the '.' and reports how much it read: "parent/Player" is 6 + 1 + 6
  // = 13 characters.
  EXPECT_EQ(Object::ResolveObjectPath(door, "parent/Player.X", nullptr, &consumed), player);
  EXPECT_EQ(consumed, 13u);
}

// Each case's bytes are the block the command receives: Int clamps to the int32 range, 4294967295
// as a Dword gives 0x7FFFFFFF while -1 gives 0xFFFFFFFF, a float overflow is infinity, missing
// vector parts are zero and extra ones dropped, and a String128 of 200 characters keeps 127.
TEST_F(ScriptTest, ArgumentsArePackedByValueType) {
  struct Case {
    std::string script;
    std::uint32_t id;
    Bytes bytes;
    std::string text = {};
  };
  const Case cases[] = {
      {"this.ProbeNone();", kProbeNone, {}},
      {"this.ProbeInt(-12);", kProbeInt, Pack(std::int32_t{-12})},
      {"this.ProbeInt(  7 );", kProbeInt, Pack(std::int32_t{7})},
      {"this.ProbeInt(99999999999);", kProbeInt, Pack(std::int32_t{2147483647})},
      {"this.ProbeInt(-99999999999);", kProbeInt, Pack(std::int32_t{-2147483647 - 1})},
      {"this.ProbeDword(-1);", kProbeDword, Pack(std::uint32_t{0xFFFFFFFF})},
      {"this.ProbeDword(4294967295);", kProbeDword, Pack(std::uint32_t{0x7FFFFFFF})},
      {"this.ProbeFloat(1.5);", kProbeFloat, Pack(1.5f)},
      {"this.ProbeFloat(-2.5e1);", kProbeFloat, Pack(-25.0f)},
      {"this.ProbeFloat(1e300);", kProbeFloat, Pack(std::numeric_limits<float>::infinity())},
      {"this.ProbeFloat();", kProbeFloat, Pack(0.0f)},
      {"this.ProbeBool(1);", kProbeBool, Pack(std::int32_t{1})},
      {"this.ProbeString(\"Hello there\");", kProbeString, {}, "Hello there"},
      {"this.ProbeString( spaced);", kProbeString, {}, "spaced"},  // blanks after the parenthesis go
      {"this.ProbeString();", kProbeString, {}, ""},
      {"this.ProbeFloatString(2);", kProbeFloatString, {}, ""},  // the block up to its first zero
      {"this.ProbeVector2(1, 2);", kProbeVector2, Pack(1.0f, 2.0f)},
      {"this.ProbeVector3(1, 2);", kProbeVector3, Pack(1.0f, 2.0f, 0.0f)},
      {"this.ProbeVector3(1,2,3,4,5);", kProbeVector3, Pack(1.0f, 2.0f, 3.0f)},
      {"this.ProbeVector4(1, 2, 3, 4);", kProbeVector4, Pack(1.0f, 2.0f, 3.0f, 4.0f)},
      {"this.ProbeQuaternion(0, 0, 0, 1);", kProbeQuaternion, Pack(0.0f, 0.0f, 0.0f, 1.0f)},
      {"this.ProbeColor(1, 0.5, 0, 1);", kProbeColor, Pack(1.0f, 0.5f, 0.0f, 1.0f)},
      {"this.ProbePlane(0, 1, 0, 2);", kProbePlane, Pack(0.0f, 1.0f, 0.0f, 2.0f)},
      {"this.ProbeSphere(1, 2, 3, 4);", kProbeSphere, Pack(1.0f, 2.0f, 3.0f, 4.0f)},
      {"this.ProbeAABox(1, 2, 3, 4, 5, 6);", kProbeAABox, Pack(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f)},
      {"this.ProbeString128(\"Box01\");", kProbeString128, Text128("Box01")},
      {"this.ProbeTwoStrings(FX_CLSID_SA_MESH, Box01);", kProbeTwoStrings,
       [] {
         // The second String128 keeps the blank after the comma: only blanks right after '(' are
         // dropped.
         Bytes both = Text128("FX_CLSID_SA_MESH");
         const Bytes second = Text128(" Box01");
         both.insert(both.end(), second.begin(), second.end());
         return both;
       }()},
      {"this.ProbeString128(" + std::string(200, 'a') + ");", kProbeString128, Text128(std::string(127, 'a'))},
      {"this.ProbeTreePath(/Level/Player);", kProbeTreePath, Pack(static_cast<const void*>(player))},
      {"this.ProbeTreePath(\"parent);", kProbeTreePath, Pack(static_cast<const void*>(level))},
      {"this.ProbeTreePath(/Level/Nobody);", kProbeTreePath, Pack(static_cast<const void*>(nullptr))},
      {"this.ProbeMixed(3, name, 2.5);", kProbeMixed,
       [] {
         // The mixed block lays Int, String128 and Float end to end in argument order, the name
         // keeping its leading blank.
         Bytes bytes = Pack(std::int32_t{3});
         const Bytes name = Text128(" name");
         bytes.insert(bytes.end(), name.begin(), name.end());
         const Bytes number = Pack(2.5f);
         bytes.insert(bytes.end(), number.begin(), number.end());
         return bytes;
       }()},
  };
  // Every text here must produce exactly one call, on the door, with the listed bytes and text.
  for (const Case& c : cases) {
    ExpectCalls(Run(c.script), {{door, c.id, c.bytes, c.text}}, c.script);
  }
}

TEST_F(ScriptTest, TreePathsSeeTheSender) {
  // With the player as sender, local packs the player's pointer and local/parent the level's.
  const auto calls = Run("this.ProbeTreePath(local); this.ProbeTreePath(local/parent);", player);
  ExpectCalls(calls,
              {{door, kProbeTreePath, Pack(static_cast<const void*>(player))},
               {door, kProbeTreePath, Pack(static_cast<const void*>(level))}},
              "local tree paths");
}

// Only the number of calls is checked: where two statements give 1, one was dropped and the other
// still ran; a missing ';' costs a call, while line breaks and tabs between statements cost none.
TEST_F(ScriptTest, StatementsThatCannotBeSentAreSkipped) {
  struct Case {
    const char* script;
    std::size_t calls;
  };
  const Case cases[] = {
      {"this.NoSuchCommand(1); this.ProbeInt(2);", 1},
      {"this.ProbeInt; this.ProbeInt(2);", 1},
      {"this.probeint(1);", 0},
      {"this.ProbePointer(1); this.ProbeInt(2);", 1},
      {"this.ProbeBool(true);", 0},  // a word is read as a getter path
      {"this.ProbeInt(1) this.ProbeInt(2)", 1},
      {"this.ProbeInt(1);\n\tthis.ProbeInt(2);\n", 2},
      {"nothing here", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script).size(), c.calls) << c.script;
}

// A getter inside the arguments is sent first, to its own target, and its reply fills the outer
// block, so two calls are recorded: the getter's on the player, then the door's with the vector.
TEST_F(ScriptTest, NestedGetterFillsTheBlock) {
  player->vectorValue = {1, 2, 3};
  auto calls = Run("this.ProbeVector3(/Level/Player.GetProbeVector3());");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].target, player);
  EXPECT_EQ(calls[1].bytes, Pack(1.0f, 2.0f, 3.0f));

  // The raw text goes in unconverted: a named getter finds its entry.
  level->stringValue = "Score";
  level->floatValue = 4.5f;
  // GetProbeNamed is handed the word Score as raw text, and the outer call's block begins with
  // that zero-ended text.
  calls = Run("this.ProbeMixed(/Level.GetProbeNamed(Score));");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(calls[1].bytes.data())), "Score");

  // Getters and targets that take objects or text-string objects are refused.
  EXPECT_TRUE(Run("this.ProbeVector3(/Level.GetProbeString());").empty());
  EXPECT_TRUE(Run("this.ProbeVector3(/Level.GetProbeTreePath());").empty());
  EXPECT_TRUE(Run("this.ProbeFloatString(/Level.GetProbeFloat());").empty());
  // Even a vector getter is refused when its path is local, and then neither call is sent.
  EXPECT_TRUE(Run("this.ProbeVector3(local.GetProbeVector3());", player).empty());
}

// The if / else chain picks one branch by a getter compared with a number.
TEST_F(ScriptTest, IfElseChainsRunOneBranch) {
  // ProbeInt(4) stands outside the chain, so it runs whichever branch is taken; 7 matches neither
  // test and falls to the else.
  const std::string chain =
      "if ( this.GetProbeInt() = 1 ) { this.ProbeInt(1); }\n"
      "else if ( this.GetProbeInt() = 2 ) { this.ProbeInt(2); this.ProbeInt(22); }\n"
      "else { this.ProbeInt(3); }\n"
      "this.ProbeInt(4);";
  // Pairs of the door's value and the ProbeInt arguments sent, in order.
  const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> cases = {
      {1, {1, 4}}, {2, {2, 22, 4}}, {7, {3, 4}}};
  for (const auto& [value, expected] : cases) {
    door->intValue = value;
    std::vector<std::int32_t> sent;
    // The chain's getters are recorded as calls too, so only ProbeInt calls are kept.
    for (const Call& call : Run(chain)) {
      if (call.id == kProbeInt) sent.push_back(IntOf(call));
    }
    EXPECT_EQ(sent, expected) << "value " << value;
  }
}

// Texts whose steps share their far ends, read in one pass: a long else-if
// chain, blocks whose statements all end at the last ';', braces never
// closed, and paths that run across ';' to one '.'.
TEST_F(ScriptTest, TextsWhoseStepsOverlapRunByTheLanguagesRules) {
  // A thousand-link chain: only the link whose number equals the door's value runs, and 5000
  // matches none and has no else, leaving only the trailing -1.
  std::string chain = "if ( this.GetProbeInt() = 0 ) { this.ProbeInt(0); }";
  for (int i = 1; i < 1000; ++i) {
    const std::string n = std::to_string(i);
    chain += " else if ( this.GetProbeInt() = " + n + " ) { this.ProbeInt(" + n + "); }";
  }
  chain += " this.ProbeInt(-1);";
  struct Case {
    std::string script;
    std::int32_t value;
    std::vector<std::int32_t> sent;
  };
  // The inner '{' is never closed on its own: with 0 nothing is sent at all, and with 1 only
  // ProbeInt(2) is sent, not the ProbeInt(1) inside the inner braces.
  const std::string openBraces = "if ( this.GetProbeInt() = 1 ) { { this.ProbeInt(1); } this.ProbeInt(2);";
  // Statements without ';' inside blocks still run: all three calls are sent.
  const std::string blocks =
      "if ( this.GetActive() ) { this.ProbeInt(1) } if ( this.GetActive() ) { this.ProbeInt(2) } this.ProbeInt(3);";
  const Case cases[] = {
      {chain, 0, {0, -1}},
      {chain, 700, {700, -1}},
      {chain, 999, {999, -1}},
      {chain, 5000, {-1}},
      {openBraces, 0, {}},
      {openBraces, 1, {2}},
      {blocks, 0, {1, 2, 3}},
      {"a;b;this.ProbeInt(1);", 0, {1}},
      {"this;this.ProbeInt(1);", 0, {1}},
  };
  for (const Case& c : cases) {
    door->intValue = c.value;
    std::vector<std::int32_t> sent;
    for (const Call& call : Run(c.script)) {
      if (call.id == kProbeInt) sent.push_back(IntOf(call));
    }
    // Only the first 80 characters go to the message, since the chain runs to tens of thousands.
    EXPECT_EQ(sent, c.sent) << c.script.substr(0, 80) << " with " << c.value;
  }
}

// Texts are read one after another into the same room: each must read as if
// it were the first, whatever shape and length the one before it had.
TEST_F(ScriptTest, ATextReadsTheSameAfterAnyOther) {
  // The texts differ in shape and size, up to 400 statements, so anything a longer text left
  // behind would show in a shorter one read next.
  std::string longList;
  for (int i = 0; i < 400; ++i) longList += "this.ProbeInt(0); ";
  const std::vector<std::pair<std::string, std::vector<std::int32_t>>> texts = {
      {"if ( this.GetProbeInt() = 1 ) { this.ProbeInt(1); } else { this.ProbeInt(2); } this.ProbeInt(3);", {2, 3}},
      {"this.ProbeInt(4); this.ProbeInt(5); this.ProbeInt(6); this.ProbeInt(7); this.ProbeInt(8);", {4, 5, 6, 7, 8}},
      {"if ( this.GetProbeInt() = 0 ) { this.ProbeInt(9); } else if ( this.GetActive() ) { this.ProbeInt(10); } "
       "this.ProbeInt(11);",
       {9, 11}},
      {"a.b;c.d;this.ProbeInt(12);", {12}},
      {";;;{}{}}{", {}},
      {longList, std::vector<std::int32_t>(400, 0)},
  };
  // With 0, every condition below picks a fixed branch: the first text takes its else (2, 3), the
  // third its if (9, 11).
  door->intValue = 0;
  // Every ordered pair, each text after itself too: 6 × 6 = 36 runs of a text after another.
  for (const auto& previous : texts) {
    const std::string& before = previous.first;
    for (const auto& [text, expected] : texts) {
      Run(before);
      std::vector<std::int32_t> sent;
      for (const Call& call : Run(text)) {
        if (call.id == kProbeInt) sent.push_back(IntOf(call));
      }
      EXPECT_EQ(sent, expected) << text.substr(0, 60) << " after " << before.substr(0, 60);
    }
  }
}

TEST_F(ScriptTest, ConditionsCompareByValueType) {
  // Worked case: the door's -1 read unsigned is 4294967295, so it stands above the level's Dword 5
  // though below its Int 5.
  door->intValue = -1;
  level->intValue = 5;
  level->dwordValue = 5;
  door->floatValue = 2.5f;
  door->vectorValue = {1, 0, 0};
  struct Case {
    const char* condition;
    bool expected;
  };
  const Case cases[] = {
      {"( this.GetActive() = 1 )", false},  // a Bool compares only with a Bool
      {"( this.GetActive() )", true},
      {"( this.GetActive() = parent.GetActive() )", true},
      {"( this.GetActive() >= parent.GetActive() )", true},
      {"( this.GetActive() > parent.GetActive() )", false},
      {"( this.GetClassID() >= 2 )", true},  // Dword against Float
      {"( this.GetClassID() < 2 )", false},
      {"( this.GetProbeInt() < parent.GetProbeInt() )", true},     // Int with Int: signed
      {"( this.GetProbeInt() > parent.GetProbeDword() )", true},   // Int with Dword: unsigned
      {"( this.GetProbeInt() = -1 )", true},
      {"( this.GetProbeInt() <= -2 )", false},
      {"( this.GetProbeFloat() > 2.4 )", true},
      {"( this.GetProbeFloat() < 2.5 )", false},
      {"( this.GetProbeFloat() <= 2.5 )", true},
      {"( this.GetProbeFloat() > parent.GetProbeInt() )", false},
      {"( this.GetProbeVector3() = 1 )", false},  // not a number
      {"( this.GetProbeVector3() )", true},
      {"( this.GetProbeString() )", false},
      {"( this.GetProbeIndexed(3) = 30 )", true},  // Dword argument by long conversion
      {"( this.GetProbeNamed(Score) > 0 )", false},  // typed as its String128 argument
      {"( this.GetProbeNamed >= 0 )", false},  // no argument text at all
      {"( this.GetNoSuchThing() )", false},
      {"( this.GetProbeTreePath() )", false},
      {"( nobody.GetActive() )", false},
      {"( local.GetActive() )", true},
      {"( this.GetProbeInt() > /Level.GetProbeInt() )", false},  // '/' is not above '9': a number
  };
  for (const Case& c : cases) {
    // Each condition is wrapped in an if whose block sends ProbeNone; whether that block ran is
    // the answer.
    const std::string script = std::string("if ") + c.condition + " { this.ProbeNone(); }";
    const auto calls = Run(script, player);
    // The condition's own getters are recorded too, so the block is recognised by its ProbeNone
    // id.
    const bool ran = std::any_of(calls.begin(), calls.end(), [](const Call& call) { return call.id == kProbeNone; });
    EXPECT_EQ(ran, c.expected) << c.condition;
  }
}

TEST_F(ScriptTest, BlocksHoldPlainStatementsOnly) {
  // An "if" inside a block is an unknown path; its block's '}' ends the outer one.
  const auto calls = Run(
      "if ( this.GetActive() ) { this.ProbeInt(1); if ( this.GetActive() ) { this.ProbeInt(2); } this.ProbeInt(3); }");
  std::vector<std::uint32_t> ids;
  for (const Call& call : calls) ids.push_back(call.id);
  // Two of the three ProbeInt are sent; the runs after it check counts loosely, at least one call
  // for an unclosed block or a bare statement after the condition, at most one for a condition cut
  // short.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), static_cast<std::uint32_t>(kProbeInt)), 2);
  EXPECT_TRUE(Run("if ( this.GetActive() ) { this.ProbeInt(1);").size() >= 1);
  EXPECT_TRUE(Run("if ( this.GetActive() ) this.ProbeInt(1);").size() >= 1);
  EXPECT_FALSE(Run("if ( this.GetActive( ").size() > 1);
}

// Numbers are read as strtod reads them in the C locale, whichever way the
// reading goes: plain integers, plain decimals and everything else.
TEST(ScriptText, FloatsReadAsStrtodReadsThem) {
  // strtod_l with its own C locale gives the reference whatever locale the process has.
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  ASSERT_NE(c, static_cast<locale_t>(nullptr));
  const std::string longDigits(64, '7');
  for (const std::string& text : std::vector<std::string>{
           "1", "-0", "+7", "007", "999999999999999", "9999999999999999", "123456789012345678901", "12x", "3abc",
        "0.1", "+1.5", "-.5", ".5", "5.", ".", "-", "+-1", "--1", "1e", "1e+", "2.5e-3", "1E5", "1.5.2",
        "3.4028235e38", "1e39", "1.17549435e-38", "1e-50", "1e-400", "1e400", "0x10", "0X1p4", "0x", "inf",
        "-Infinity", "nan", "  7  ", "7 8", longDigits, longDigits + "1", std::string("1\0" "5", 3)}) {
    SCOPED_TRACE(text);
    // The reference reads the same text cut to 64 characters, in a zeroed buffer so it always
    // finds an end; a text with a zero inside ends there for strtod.
    char buffer[80] = {};
    std::memcpy(buffer, text.data(), std::min(text.size(), std::size_t{64}));
    char* end = buffer;
    const double expected = strtod_l(buffer, &end, c);
    const float value = ParseFloat(text);
    // NaN equals nothing, so only its kind is checked.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      // Beyond float's range the reference becomes infinity of its sign, so the cast never meets a
      // value it cannot hold; bits are compared so that -0 and 0 differ.
      const float narrowed = std::fabs(expected) > std::numeric_limits<float>::max()
                                 ? std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(expected))
                                 : static_cast<float>(expected);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(narrowed));
    }
    // Text past 64 characters is never a number.
    const std::string_view rest = std::string_view(text).substr(std::min(text.size(), std::size_t(end - buffer)));
    const bool whole = end != buffer && rest.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
    EXPECT_EQ(ReadsAsNumber(text, false), whole && text.size() <= 64);
  }
  freelocale(c);
}

// A locale that writes its decimal point as a comma, made for the test: most
// machines have none installed. Empty when the system cannot make one.
std::string MakeCommaLocale(const testing::TempFolder& folder) {
  // localedef builds the locale into the temporary folder and LOCPATH points setlocale there; any
  // failure of the command gives the empty name.
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  ::setenv("LOCPATH", folder.Path().c_str(), 1);
  return "de_DE.UTF-8";
}

TEST(ScriptText, NumbersReadInTheCLocale) {
  // ParseLong32 takes a leading blank and sign, stops at the first other character, gives 0 for no
  // digits, and clamps -2147483649 to the int32 minimum.
  EXPECT_EQ(ParseLong32(" +42xyz"), 42);
  EXPECT_EQ(ParseLong32("abc"), 0);
  EXPECT_EQ(ParseLong32("-2147483649"), std::numeric_limits<std::int32_t>::min());
  EXPECT_FLOAT_EQ(ParseFloat("  3.25abc"), 3.25f);
  EXPECT_EQ(ParseFloat("-1e400"), -std::numeric_limits<float>::infinity());

  testing::TempFolder folder;
  const std::string locale = MakeCommaLocale(folder);
  // LOCPATH is unset before skipping, so no later test looks for locales in a folder about to be
  // removed.
  if (locale.empty() || std::setlocale(LC_NUMERIC, locale.c_str()) == nullptr) {
    ::unsetenv("LOCPATH");
    GTEST_SKIP() << "no locale with a decimal comma could be made (localedef and the locales sources are needed)";
  }
  // The comma locale has taken effect, yet "1.5" still reads as 1.5: ParseFloat does not follow
  // LC_NUMERIC.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_FLOAT_EQ(ParseFloat("1.5"), 1.5f);
  // Back to C, so the tests after this one read and print numbers as before.
  std::setlocale(LC_NUMERIC, "C");
  ::unsetenv("LOCPATH");
}

}  // namespace
}  // namespace tge::scripttest
