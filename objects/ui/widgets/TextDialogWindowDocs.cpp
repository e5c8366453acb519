// The reference text of TextDialogWindow's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/TextDialog.h"
#include "objects/ui/widgets/TextDialogWindow.h"

namespace tge {
namespace {

// The sprite entry is forwarded to Window's own sprite command. Global defaults off, matching
// dialogWindowFlags_ starting at 0. Turning it on takes the engine-wide slot from any other
// window, and turning it off clears the slot only when this window holds it.
constexpr CommandDoc kTextDialogWindowDocs[] = {
    {TextDialogWindow::kSetTextDialogWindowSprite, "The window's backdrop material (WindowSprite).", "resource name; default empty"},
    {TextDialogWindow::kSetTextDialogWindowGlobal, "On: this is the global dialog window, where TextDialogs play.", "on or off; default off"},
    {TextDialogWindow::kOnTextDialogWindowFirstPhrase, "Raised when a conversation starts with its first phrase."},
    {TextDialogWindow::kOnTextDialogWindowLastPhrase, "Raised when the last page of the last phrase shows."},
    {TextDialogWindow::kOnTextDialogWindowChangePhrase, "Raised when the next phrase shows."},
};

// The Ok order follows Advance: first the letters are completed, then ShowNextPage, then the next
// phrase. Once phraseIndex passes the last phrase, OnInput stops the window. A lone phrase that
// fits on its first page raises LastPhrase at the start.
constexpr TypeDoc kTextDialogWindowType = {
    .classId = kClassTextDialogWindow,
    .baseClassId = kClassWindow,
    .about = "The top-level window that shows conversations: its descendant Text named DialogText shows each phrase "
             "letter by letter, page by page; Ok (Return, the left button) completes the letters, then turns the "
             "page, then goes to the next phrase, and past the last one stops the window; Cancel (the right button) "
             "stops it at once. Each phrase starts the descendant named after its speaker (and stops the one "
             "before). Give it the focus (SetWindowFocus) so Ok reaches it.",
    .initialize = "As Window's: its own transform at (0, 0, 1).",
    .events = "OnTextDialogWindowFirstPhrase, OnTextDialogWindowChangePhrase and OnTextDialogWindowLastPhrase; its "
              "TextDialog raises OnTextDialogEnd when it stops.",
    .commands = kTextDialogWindowDocs,
};

}  // namespace

// kTextDialogWindowType has static storage, so it outlives this call whatever Describe keeps.
void DescribeTextDialogWindow() { BuildCommandRegistry().Describe(kTextDialogWindowType); }

}  // namespace tge
