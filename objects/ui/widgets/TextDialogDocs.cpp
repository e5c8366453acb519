// The reference text of TextDialog's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/TextDialog.h"

namespace tge {
namespace {

// Entries are keyed by the setter ids only. Empty is the default and plays nothing silently,
// because FindEntry reports a missing name only when the path is non-empty. The default "on"
// matches dialogFlags_ starting as kUseGlobalWindow. Cancel follows End because EndDialog tests
// reachedEnd after raising End.
constexpr CommandDoc kTextDialogDocs[] = {
    {TextDialog::kSetTextDialogDialog, "The conversation: the name of a text-database entry whose child entries are its phrases (each one's name the speaker, its text what is said). A name no entry has plays nothing, and is said when the dialog starts.", "entry name; default empty"},
    {TextDialog::kSetTextDialogUseGlobalDialogWindow, "On: starting the TextDialog plays it in the global TextDialogWindow (and starts that window).", "on or off; default on"},
    {TextDialog::kOnTextDialogEnd, "Raised when its conversation ends."},
    {TextDialog::kOnTextDialogCancel, "Raised after OnTextDialogEnd when the conversation was cut short (Cancel, or a stop before the last page)."},
};

// The initialize text says nothing because TextDialog has no transform or drawing of its own.
constexpr TypeDoc kTextDialogType = {
    .classId = kClassTextDialog,
    .baseClassId = kClassObject,
    .about = "A conversation to play: Start it and the global TextDialogWindow shows its phrases one by one; stop "
             "or kill it to end the conversation.",
    .initialize = "Nothing.",
    .events = "OnTextDialogEnd, and OnTextDialogCancel when cut short.",
    .commands = kTextDialogDocs,
};

}  // namespace

// kTextDialogType has static storage, so it outlives this call whatever Describe keeps.
void DescribeTextDialog() { BuildCommandRegistry().Describe(kTextDialogType); }

}  // namespace tge
