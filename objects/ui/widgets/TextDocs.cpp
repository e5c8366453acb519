// The reference text of Text's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/Text.h"

namespace tge {
namespace {

// This is the shared range-and-default text for the flag properties that start off.
constexpr const char* kTextOff = "on or off; default off";

// The number texts match TextFormat.cpp. FormatFloat prints fixed with two decimals, so 2.5 gives
// "2.50". FormatMinSecHun splits 75.5 into 1 minute, a remainder of 15.5, 15 seconds and 50
// hundredths, giving "1:15:50". Seconds and hundredths are padded to two digits, so 5 seconds
// gives "0:05". In wrapping, the break happens at the first letter after the count is reached:
// with a count of 3, "ab cd ef" becomes "ab\ncd\nef". A line without a blank stays whole however
// long it is.
constexpr CommandDoc kTextDocs[] = {
    {Text::kSetTextFont, "The font the text is drawn with (WindowFont); nothing is drawn without one.", "resource name; default empty (none)"},
    {Text::kSetTextText, "The text shown; with text translation on it names an entry of the text database (matched exactly), and a text that names none is shown as written, not said. A getter in its place is not called: its words are shown, and said (SetTextByUInt and SetTextByFloat show a getter's number). A newline starts a new line.", "text; default empty"},
    {Text::kAddTextText, "Appends to the text; an addition that would take it past 1 MiB (1,048,576 bytes) or past the memory budget is refused whole, said once."},
    {Text::kSetTextType, "A text type number kept and saved for a game's own use; the drawing does not read it.", "0 to 255, kept within as a byte; default 0"},
    {Text::kSetTextTranslation, "Text translation (WindowEnableTextTranslation): on, TextText is looked up in the text database.", "on or off; default on"},
    {Text::kSetTextColor, "The text's colour; its alpha fades it.", "colour; default 1, 1, 1, 1"},
    {Text::kSetTextLineSpace, "Extra space between lines.", "screen units; default 0"},
    {Text::kSetTextLetterSpace, "Extra space between letters.", "screen units; default 0"},
    {Text::kSetText3DMaxDistance, "A distance kept and saved for text placed in the scene; the drawing does not read it.", "metres; 0 and up; default 0"},
    {Text::kSetText3DFadeDistance, "A distance kept and saved for text placed in the scene; the drawing does not read it.", "metres; 0 and up; default 0"},
    {Text::kSetTextByFloat, "Shows a number with two decimals (2.50)."},
    {Text::kSetTextByInt, "Shows a whole number (a negative one wraps round as unsigned)."},
    {Text::kSetTextByUInt, "Shows a whole number from 0."},
    {Text::kSetTextByTimeMinSec, "Shows seconds as minutes and seconds (75.5 shows 1:15)."},
    {Text::kSetTextByTimeMinSecHun, "Shows seconds as minutes, seconds and hundredths (75.5 shows 1:15:50)."},
    {Text::kAddTextByFloat, "Appends a number with two decimals."},
    {Text::kAddTextByInt, "Appends a whole number."},
    {Text::kAddTextByUInt, "Appends a whole number from 0."},
    {Text::kAddTextByTimeMinSec, "Appends seconds as minutes and seconds."},
    {Text::kAddTextByTimeMinSecHun, "Appends seconds as minutes, seconds and hundredths."},
    {Text::kSetTextEnableWordWrap, "On: a blank becomes a line break once a line reaches TextWordWrapLetterCount letters.", kTextOff},
    {Text::kSetTextWordWrapLetterCount, "How many letters a line holds before word wrap breaks it (a loaded Text takes 25).", "letters; default 16"},
    {Text::kSetTextEnablePages, "On: the text is shown a page of TextPageLineCount lines at a time.", kTextOff},
    {Text::kSetTextPageLineCount, "Lines per page.", "lines; default 1"},
    {Text::kSetTextCurrentPage, "The page shown (set stores the number only: use the Show commands to turn pages).", "page from 0; default 0"},
    {Text::kTextShowFirstPage, "Shows the first page; raises OnTextChangePage and OnTextShowFirstPage."},
    {Text::kTextShowNextPage, "Shows the next page; raises OnTextChangePage and then OnTextShowLastPage or OnTextShowMidPage. Nothing on the last page."},
    {Text::kTextShowPreviousPage, "Shows the previous page; nothing on the first."},
    {Text::kGetTextLastPage, "The last page's number (from 0)."},
    {Text::kSetTextEnableLetterDisplayDelay, "On: the text appears letter by letter (as a TextDialogWindow starts it), one letter every TextLetterDisplayFade seconds.", kTextOff},
    {Text::kSetTextEnableLetterDisplayFade, "Kept and saved; the drawing does not read it.", kTextOff},
    {Text::kSetTextLetterDisplayFade, "How long each letter waits before it appears.", "seconds; default 0 (a letter a frame)"},
    {Text::kOnTextShowLastPage, "Raised when the last page is shown."},
    {Text::kOnTextShowMidPage, "Raised when a page between the first and the last is shown."},
    {Text::kOnTextShowFirstPage, "Raised when the first page is shown."},
    {Text::kOnTextChangePage, "Raised whenever the page changes."},
};

// By the depth rule stated here, a Text's depth is 1 plus its world z. So z 0 lands at depth 1,
// the far edge, and z -1 lands at depth 0. Window's initialize puts the Text at z 1, which is
// depth 2, off screen. Under a Window at 0.5, the world z becomes at least 0.5, giving depth 1.5,
// so the Text is not drawn. This is why the initialize text warns against calling it for a Text.
constexpr TypeDoc kTextType = {
    .classId = kClassText,
    .baseClassId = kClassWindow,
    .about = "A text drawn by its own transform: its position is the text's place on the screen (x, y in screen units "
             "of an 800 x 600 screen), its scale the letters' size, and it can be turned. It formats numbers and "
             "times, wraps words, shows pages and reveals letters one by one. It takes no input and needs no window "
             "above it. Its letters lie at depth 1 + its world z, and the screen keeps depths 0 to 1, so a Text shows "
             "only while its world z (its parents' included) is from -1 to 0: under a Window at depth 0.5 it is not "
             "drawn (GAME_RULES.md has the rules).",
    .initialize = "As Window's: its own transform at (0, 0, 1), a depth at which a Text is not drawn; do not call it "
                  "for a Text (place it at z 0 instead).",
    .events = "OnTextChangePage, OnTextShowFirstPage, OnTextShowMidPage and OnTextShowLastPage when its pages turn.",
    .commands = kTextDocs,
};

}  // namespace

// kTextType and kTextDocs have static storage in the anonymous namespace, so the registry can
// refer to them after this call returns.
void DescribeText() { BuildCommandRegistry().Describe(kTextType); }

}  // namespace tge
