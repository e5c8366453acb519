// The reference text of TextInput's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/TextInput.h"

namespace tge {
namespace {

// Each entry documents a property under its setter id, with a description and then the values and
// default.
constexpr CommandDoc kTextInputDocs[] = {
    {TextInput::kSetTextInputFont, "The font of the typed text; nothing typed shows without one (loaded with the resources).", "resource name; default empty"},
    {TextInput::kSetTextInputColor, "The colour of the typed text.", "colour; default 1, 1, 1, 1"},
    {TextInput::kSetTextInputLineSpace, "Extra space between lines of the typed text.", "screen units; default 1"},
    {TextInput::kSetTextInputLetterSpace, "Extra space between letters of the typed text.", "screen units; default 1"},
    {TextInput::kSetTextInputText, "The text typed so far; scripts read it here.", "text; default empty"},
    {TextInput::kSetTextInputMaxLetters, "The most letters the field takes.", "letters; default 64"},
    {TextInput::kSetTextInputNumbersOnly, "Kept and saved; the field takes any letter.", "on or off; default off"},
    {TextInput::kSetUseStandardTextInputFocusHilite, "On: the skin's highlight frames the field while it has the focus.", "on or off; default on"},
    {TextInput::kSetUseStandardTextInputOverHilite, "On: the highlight frames it at half strength under the pointer.", "on or off; default on"},
    {TextInput::kSetUseStandardTextInputHilitSound, "Kept and saved.", "on or off; default off"},
    {TextInput::kSetUseStandardTextInputActionSound, "Kept and saved.", "on or off; default off"},
};

// The type entry links the class to Window as its base and carries the command table above.
constexpr TypeDoc kTextInputType = {
    .classId = kClassTextInput,
    .baseClassId = kClassWindow,
    .about = "A line of text the player types while the field has the focus in its window, shown with a blinking "
             "bar; Backspace deletes. Its window text is a label left of it. It registers with the top-level "
             "Window above it, like a Button.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "The widget events of its window (OnWindowFocus, OnWindowKillFocus).",
    .commands = kTextInputDocs,
};

}  // namespace

// The type's description is registered with the command registry; registering the type with the
// object factory is not done here.
void DescribeTextInput() { BuildCommandRegistry().Describe(kTextInputType); }

}  // namespace tge
