// Text's commands, pages and letter-by-letter reveal.
#include <random>

#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/Text.h"
#include "objects/ui/widgets/TextFormat.h"
#include "services/resources/FontResource.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

class TextTest : public UiFixture {
 protected:
  Text& AddText() {
    Text& text = Place(*engine, std::make_unique<Logged<Text>>(log), "T", {0, 0, 1});
    Send<std::int32_t>(text, Window::kSetWindowEnableTextTranslation, 0);
    return text;
  }
  // A text with a font that reveals its letters one a frame.
  Text& AddRevealingText(const std::string& content) {
    auto font = std::make_unique<FontResource>();
    font->SetName("Font");
    Resources().RegisterResource(std::move(font));
    Text& text = AddText();
    Send(text, Text::kSetTextFont, std::string("Font"));
    Send<std::int32_t>(text, Text::kSetTextEnableLetterDisplayDelay, 1);
    Send(text, Text::kSetTextText, content);
    text.StartLetterDisplay();
    return text;
  }
  // The page events' entries in the log.
  const std::string change = Raised("T", Text::kOnTextChangePage);
  const std::string first = Raised("T", Text::kOnTextShowFirstPage);
  const std::string mid = Raised("T", Text::kOnTextShowMidPage);
  const std::string last = Raised("T", Text::kOnTextShowLastPage);
};

TEST_F(TextTest, NumberCommandsSetAndAppendUntranslated) {
  Text& text = AddText();
  Send<std::int32_t>(text, Window::kSetWindowEnableTextTranslation, 1);
  Send(text, Text::kSetTextByFloat, 2.5f);
  EXPECT_EQ(text.GetText(), "2.50");
  Send<std::int32_t>(text, Text::kSetTextByInt, -1);
  EXPECT_EQ(text.GetText(), "4294967295");
  Send(text, Text::kAddTextByUInt, 7u);
  EXPECT_EQ(text.GetText(), "42949672957");
  Send(text, Text::kSetTextByTimeMinSec, 75.5f);
  Send(text, Text::kAddTextByTimeMinSecHun, 75.5f);
  EXPECT_EQ(text.GetText(), "1:151:15:50");
  Send(text, Text::kSetTextByFloat, 1e38f);
  EXPECT_EQ(text.GetText(), "99999996802856924650656260769173209088.00");
}

// A text set is laid out whole, an addition as far as it reaches: the script
// at work pays for the bytes either reads.
TEST_F(TextTest, ATextSetOrAddedIsChargedTheBytesItLaysOut) {
  const std::string words(4000, 'w');
  for (const Text::CommandId id : {Text::kSetTextText, Text::kAddTextText}) {
    Text& text = AddText();
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    Send(text, id, words);
    EXPECT_GE(before - ScriptWorkLeft(), static_cast<long long>(words.size() / kBytesLaidOutPerWorkUnit)) << id;
  }
}

TEST_F(TextTest, SetTextWrapsAtTheLetterCount) {
  Text& text = AddText();
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 10u);
  Send(text, Text::kSetTextText, std::string("aaaa bbbb cccc dddd"));
  EXPECT_EQ(text.GetText(), "aaaa bbbb\ncccc dddd");
}

// What an append must give: the text so far with the piece added, wrapped
// whole again, as at every append.
std::string WrappedWhole(std::string& whole, const std::string& piece, std::uint32_t count) {
  whole += piece;
  WrapText(whole, count, false);
  return whole;
}

// Texts of words of many lengths (some of two-byte letters), blanks single
// and double and a newline now and then, cut into appends of one word or
// of a few letters.
std::vector<std::vector<std::string>> AppendedTexts() {
  std::minstd_rand random(87);
  std::vector<std::vector<std::string>> texts;
  for (int t = 0; t < 40; ++t) {
    std::string whole;
    for (int word = 0; word < 30; ++word) {
      const int letters = static_cast<int>(random() % (word % 3 == 0 ? 18 : 6));
      for (int l = 0; l < letters; ++l) whole += random() % 5 == 0 ? "\xC3\xA9" : "b";
      const unsigned gap = random() % 12;
      whole += gap == 0 ? "\n" : gap == 1 ? "  " : " ";
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < whole.size();) {
      const std::size_t blank = whole.find(' ', at + 1);
      std::size_t end = t % 2 == 0 ? blank : at + 1 + random() % 7;
      end = std::min(end, whole.size());
      while (end < whole.size() && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) ++end;
      pieces.push_back(whole.substr(at, end - at));
      at = end;
    }
    texts.push_back(pieces);
  }
  return texts;
}

// Appends with word wrap lay the text out as wrapping the whole text again
// at each append does, line count and first page included, at every letter
// count: a line an earlier append broke is broken again where the whole
// wrap breaks it.
TEST_F(TextTest, AppendsLayOutAsTheWholeTextWrappedAtEachAppend) {
  Text& text = AddText();
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 10u);
  Send(text, Text::kAddTextText, std::string("aa bbbbbbbbbbbb"));
  Send(text, Text::kAddTextText, std::string(" c"));
  EXPECT_EQ(text.GetText(), "aa\nbbbbbbbbbbbb\nc");

  Send(text, Text::kSetTextPageLineCount, 3u);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  for (const std::uint32_t count : {0u, 1u, 3u, 5u, 10u, 16u, 25u}) {
    Send(text, Text::kSetTextWordWrapLetterCount, count);
    for (const std::vector<std::string>& pieces : AppendedTexts()) {
      Send(text, Window::kSetWindowText, std::string());
      std::string whole;
      for (const std::string& piece : pieces) {
        Send(text, Text::kAddTextText, piece);
        ASSERT_EQ(text.GetText(), WrappedWhole(whole, piece, count)) << "count " << count << ", after " << piece;
        ASSERT_EQ(text.GetLineCount(), CountNewlines(whole));
        ASSERT_EQ(text.GetPageText(), PageLines(whole, 0, 3));
      }
    }
  }
}

// A text set whole, or replaced by the window's own command, and a change
// of the letter count or of the wrap between appends: the next append wraps
// the whole text with what is set then.
TEST_F(TextTest, AppendsAfterAReplacedTextOrChangedWrapWrapTheWholeText) {
  Text& text = AddText();
  Send(text, Text::kSetTextPageLineCount, 2u);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 10u);
  Send(text, Text::kSetTextText, std::string("aaaa bbbb cccc dddd"));
  std::string whole = "aaaa bbbb\ncccc dddd";
  EXPECT_EQ(text.GetText(), whole);
  Send(text, Text::kAddTextText, std::string(" eeee ffff gggg"));
  EXPECT_EQ(text.GetText(), WrappedWhole(whole, " eeee ffff gggg", 10));

  Send(text, Window::kSetWindowText, std::string("iiii jjjj kkkk"));
  whole = "iiii jjjj kkkk";
  Send(text, Text::kAddTextText, std::string(" llll"));
  EXPECT_EQ(text.GetText(), WrappedWhole(whole, " llll", 10));

  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 0);
  Send(text, Text::kAddTextText, std::string(" mmmm nnnn oooo pppp"));
  whole += " mmmm nnnn oooo pppp";
  EXPECT_EQ(text.GetText(), whole);
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 4u);
  Send(text, Text::kAddTextText, std::string(" q"));
  EXPECT_EQ(text.GetText(), WrappedWhole(whole, " q", 4));
  EXPECT_EQ(text.GetLineCount(), CountNewlines(whole));
  EXPECT_EQ(text.GetPageText(), PageLines(whole, 0, 2));
}

// The letter count changed or the wrap turned off and on between appends,
// at random: each append lays the text out as a fresh layout of the whole
// text with what is set then does, its line count and first page included.
TEST_F(TextTest, AppendsAfterWrapChangesLayOutAsAFreshLayoutOfTheWholeText) {
  Text& text = AddText();
  Send(text, Text::kSetTextPageLineCount, 3u);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  std::minstd_rand random(23);
  const std::uint32_t counts[] = {0, 3, 5, 10, 16, 25, 40};
  for (const std::vector<std::string>& pieces : AppendedTexts()) {
    Send(text, Window::kSetWindowText, std::string());
    std::string whole;
    bool wrap = false;
    std::uint32_t count = 10;
    for (const std::string& piece : pieces) {
      if (random() % 3 == 0) wrap = !wrap;
      if (random() % 2 == 0) count = counts[random() % std::size(counts)];
      Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, wrap ? 1 : 0);
      Send(text, Text::kSetTextWordWrapLetterCount, count);
      Send(text, Text::kAddTextText, piece);
      if (wrap) {
        WrappedWhole(whole, piece, count);
      } else {
        whole += piece;
      }
      ASSERT_EQ(text.GetText(), whole) << "count " << count << ", after " << piece;
      ASSERT_EQ(text.GetLineCount(), CountNewlines(whole));
      ASSERT_EQ(text.GetPageText(), PageLines(whole, 0, 3));
    }
  }
}

TEST_F(TextTest, PagesRaiseTheirEventsAndStopAtTheEnds) {
  Text& text = AddText();
  Send(text, Text::kSetTextPageLineCount, 2u);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  Send(text, Text::kSetTextText, std::string("l0\nl1\nl2\nl3\nl4"));
  EXPECT_EQ(Get<std::uint32_t>(text, Text::kGetTextLastPage), 2u);
  EXPECT_EQ(text.GetPageText(), "l0\nl1");
  EXPECT_EQ(TakeLog(), (EventLog{change, first}));
  EXPECT_EQ(text.ShowNextPage(), 1);
  EXPECT_EQ(text.GetPageText(), "l2\nl3");
  EXPECT_EQ(text.ShowNextPage(), 1);
  EXPECT_EQ(text.GetPageText(), "l4");
  EXPECT_EQ(TakeLog(), (EventLog{change, mid, change, last}));
  EXPECT_EQ(text.ShowNextPage(), 0);
  EXPECT_EQ(text.ShowPreviousPage(), 1);
  EXPECT_EQ(text.GetPageText(), "l2\nl3");
  EXPECT_EQ(TakeLog(), (EventLog{mid, change}));
  EXPECT_EQ(text.ShowPreviousPage(), 1);
  EXPECT_EQ(text.GetCurrentPage(), 0u);
  EXPECT_EQ(TakeLog(), (EventLog{change, first}));
  EXPECT_EQ(text.ShowPreviousPage(), 0);
  Send(text, Text::kSetTextPageLineCount, 0u);
  EXPECT_EQ(Get<std::uint32_t>(text, Text::kGetTextLastPage), 0u);
  EXPECT_EQ(text.ShowFirstPage(), 0);
}

// One letter a frame with no delay; the count is in characters, so no
// prefix ends inside one.
TEST_F(TextTest, RevealShowsWholeCharactersAndEnds) {
  Text& text = AddRevealingText("\xC3\xA9\xE2\x82\xAC!");
  std::vector<std::string> shown;
  for (int frame = 0; frame < 4; ++frame) {
    text.Draw();
    shown.push_back(text.GetRevealedText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"\xC3\xA9", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC",
                                             "\xC3\xA9\xE2\x82\xAC"}));
  EXPECT_EQ(text.GetLettersShown(), 0u);
}

// A text cut shorter than the letters shown ends the reveal at once.
TEST_F(TextTest, RevealOfAShortenedTextEnds) {
  Text& text = AddRevealingText("abcdef");
  for (int frame = 0; frame < 4; ++frame) text.Draw();
  Send(text, Text::kSetTextText, std::string("ab"));
  text.Draw();
  EXPECT_EQ(text.GetLettersShown(), 0u);
}

}  // namespace
}  // namespace tge::test
