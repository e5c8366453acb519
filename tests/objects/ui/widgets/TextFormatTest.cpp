#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "objects/ui/widgets/TextFormat.h"

namespace tge {
namespace {

TEST(TextFormatTest, NumbersAndTimesFormatWithoutLimit) {
  struct Case {
    std::string shown;
    std::string expected;
  };
  const Case cases[] = {
      {FormatFloat(2.5f), "2.50"},
      {FormatFloat(-0.125f), "-0.12"},
      {FormatFloat(1e38f), "99999996802856924650656260769173209088.00"},
      {FormatFloat(-FLT_MAX), "-340282346638528859811704183484516925440.00"},
      {FormatUnsigned(static_cast<std::uint32_t>(-1)), "4294967295"},
      {FormatUnsigned(0), "0"},
      {FormatMinSec(75.5f), "1:15"},
      {FormatMinSecHun(75.5f), "1:15:50"},
      {FormatMinSec(-3.0f), "0:00"},
      {FormatMinSecHun(-3.0f), "0:00:00"},
      {FormatMinSec(3599.0f), "59:59"},
      {FormatMinSec(1e38f), FormatMinSec(1e38f)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
  EXPECT_GT(FormatMinSec(1e38f).size(), 30u);
}

// The formats print what the C library's "%.2f" and "%.0f:%02.0f" print,
// digit for digit, for the values where a hand-made formatter slips: ties
// at the last decimal, a negative zero, what is not a number, and times so
// large that a float holds no fraction of a minute (their seconds fall
// outside 0 to 59 and print as they are).
TEST(TextFormatTest, NumbersPrintAsTheCLibraryPrintsThem) {
  for (const float value : {0.125f, 0.375f, 2.675f, 1.005f, -0.005f, -0.0f, 16777217.0f, 2147483648.0f, 1e9f,
                            FLT_MAX, FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY, NAN, -NAN}) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.2f", static_cast<double>(value));
    EXPECT_EQ(FormatFloat(value), printed) << value;
  }
  struct Case {
    float seconds;
    const char* minSec;
    const char* minSecHun;
  };
  const Case cases[] = {
      {65.999f, "1:05", "1:05:99"},
      {3600.5f, "60:00", "60:00:50"},
      {1e9f, "16666668:-64", "16666668:-64:00"},
      {0x1.38557ep+20f, "21322:00", "21322:00:-12"},
      {1e20f, "1666666800856694784:-8796093022208", "1666666800856694784:-8796093022208:00"},
      {FLT_MAX, "5671372443975480996861736391408615424:00", "5671372443975480996861736391408615424:00:00"},
      {INFINITY, "inf:-nan", "inf:-nan:-nan"},
      {NAN, "nan:nan", "nan:nan:nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMinSec(c.seconds), c.minSec) << c.seconds;
    EXPECT_EQ(FormatMinSecHun(c.seconds), c.minSecHun) << c.seconds;
  }
}

TEST(TextFormatTest, WordWrapTurnsTheLastBlankBeforeTheCountIntoANewline) {
  struct Case {
    std::string text;
    std::uint32_t count;
    bool rescan;
    std::string expected;
  };
  const Case cases[] = {
      {"aaaa bbbb cccc dddd", 10, true, "aaaa bbbb\ncccc dddd"},
      {"aaaa bbbb cccc dddd", 4, true, "aaaa\nbbbb\ncccc\ndddd"},
      {"aaaa bbbb cccc dddd", 4, false, "aaaa\nbbbb\ncccc\ndddd"},
      {"aaaaaaaaaaaa bb", 4, true, "aaaaaaaaaaaa\nbb"},
      {"ab\ncd ef gh", 4, true, "ab\ncd\nef\ngh"},
      {"ab\ncd ef gh", 6, true, "ab\ncd ef\ngh"},
      {"", 4, true, ""},
      // Counted in characters: four two-byte letters fill a line of 4.
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 4, true, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9 \xC3\xA9", 4, true, "\xC3\xA9\xC3\xA9 \xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    WrapText(text, c.count, c.rescan);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.count;
  }
}

// Scanning a text in the pieces it was appended in lays it out as scanning
// it whole in one go does, with its newlines counted.
TEST(TextFormatTest, ALayoutExtendedPieceByPieceIsTheWholeTextsLayout) {
  const std::vector<std::string> pieces = {"aaaa bb", "bb cc", "cc dddd\neeee ", "", "ffff gggg hhhh", " i"};
  for (const std::uint32_t count : {4u, 10u}) {
    for (const bool wrap : {true, false}) {
      std::string whole;
      for (const std::string& piece : pieces) whole += piece;
      if (wrap) WrapText(whole, count, false);
      std::string grown;
      TextLayout layout;
      for (const std::string& piece : pieces) {
        grown += piece;
        layout.Extend(grown, count, wrap, false);
      }
      EXPECT_EQ(grown, whole) << count;
      EXPECT_EQ(layout.Newlines(), CountNewlines(whole));
      EXPECT_EQ(layout.Scanned(), whole.size());
    }
  }
}

TEST(TextFormatTest, PagesTakeTheirLines) {
  const std::string text = "l0\nl1\nl2\nl3\nl4";
  EXPECT_EQ(CountNewlines(text), 4u);
  EXPECT_EQ(PageLines(text, 0, 2), "l0\nl1");
  EXPECT_EQ(PageLines(text, 1, 2), "l2\nl3");
  EXPECT_EQ(PageLines(text, 2, 2), "l4");
  EXPECT_EQ(PageLines(text, 9, 2), "l0\nl1");
  EXPECT_EQ(PageLines(text, 0, 1), "l0");
  EXPECT_EQ(PageLines(text, 0, 0), "");
  EXPECT_EQ(PageLines(text, 0xFFFFFFFFu, 0xFFFFFFFFu), text);
}

TEST(TextFormatTest, PrefixesCutOnlyBetweenCharacters) {
  const std::string text = "\xC3\xA9\xE2\x82\xAC!";  // é€!
  EXPECT_EQ(CountCharacters(text), 3u);
  EXPECT_EQ(CharacterPrefix(text, 0), "");
  EXPECT_EQ(CharacterPrefix(text, 1), "\xC3\xA9");
  EXPECT_EQ(CharacterPrefix(text, 2), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(CharacterPrefix(text, 7), text);
}

}  // namespace
}  // namespace tge
