// Text's commands, pages and letter-by-letter reveal.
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

TEST_F(TextTest, SetTextWrapsAtTheLetterCount) {
  Text& text = AddText();
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 10u);
  Send(text, Text::kSetTextText, std::string("aaaa bbbb cccc dddd"));
  EXPECT_EQ(text.GetText(), "aaaa bbbb\ncccc dddd");
}

// Appends lay out only what they add, and the text, its line count and its
// first page are those of the whole text wrapped in one go. A text the
// window's own command replaced is laid out whole at the next append.
TEST_F(TextTest, AppendsLayOutAsTheWholeTextWrappedAtOnce) {
  Text& text = AddText();
  Send<std::int32_t>(text, Text::kSetTextEnableWordWrap, 1);
  Send(text, Text::kSetTextWordWrapLetterCount, 10u);
  Send(text, Text::kSetTextPageLineCount, 2u);
  Send<std::int32_t>(text, Text::kSetTextEnablePages, 1);
  for (const char* piece : {"aaaa bbbb c", "ccc dddd eeee ", "ffff", " gggg hhhh"}) {
    Send(text, Text::kAddTextText, std::string(piece));
  }
  std::string whole = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
  WrapText(whole, 10, false);
  EXPECT_EQ(text.GetText(), whole);
  EXPECT_EQ(text.GetLineCount(), CountNewlines(whole));
  EXPECT_EQ(text.GetPageText(), PageLines(whole, 0, 2));

  Send(text, Window::kSetWindowText, std::string("iiii jjjj kkkk"));
  Send(text, Text::kAddTextText, std::string(" llll"));
  std::string replaced = "iiii jjjj kkkk llll";
  WrapText(replaced, 10, false);
  EXPECT_EQ(text.GetText(), replaced);
  EXPECT_EQ(text.GetLineCount(), CountNewlines(replaced));
  EXPECT_EQ(text.GetPageText(), PageLines(replaced, 0, 2));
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
