// The reference text of CheckBox's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/CheckBox.h"

namespace tge {
namespace {

// The stated defaults match CheckBox.h: the flags start with the standard sprite and both sounds
// on, and the dimension starts at 32, 32, 1. The highlight-sound text reflects that OnPointerEnter
// never reads that flag.
constexpr CommandDoc kCheckBoxDocs[] = {
    {CheckBox::kSetCheckBoxChecked, "Whether the box is ticked; setting it raises no event.", "0 or 1; default 0"},
    {CheckBox::kSetUseStandardCheckBoxCheckedSprite, "1: the tick is the skin's UICheckBoxCheckedSprite (setting it forgets CheckBoxCheckedSprite).", "0 or 1; default 1"},
    {CheckBox::kSetCheckBoxCheckedSprite, "The material drawn as the tick in place of the skin's.", "resource name; default empty"},
    {CheckBox::kSetCheckBoxCheckedDimension, "The tick's width and height, and how far above the box it lies.", "screen units; default 32, 32, 1"},
    {CheckBox::kSetUseStandardCheckBoxFocusHilite, "On: the skin's highlight frames the box while it has the focus.", "on or off; default on"},
    {CheckBox::kSetUseStandardCheckBoxOverHilite, "On: the highlight frames it at half strength under the pointer.", "on or off; default on"},
    {CheckBox::kSetUseStandardCheckBoxHiliteSound, "Kept and saved; the box plays no sound when the pointer comes over it.", "on or off; default on"},
    {CheckBox::kSetUseStandardCheckBoxActionSound, "On: the skin's UIButtonActionSound plays when the box is clicked.", "on or off; default on"},
    {CheckBox::kOnCheckBoxChecked, "Raised when a click ticks the box."},
    {CheckBox::kOnCheckBoxUnchecked, "Raised when a click clears the box."},
};

// The order in .events follows OnInput: first the checked or unchecked event, then OnInputUp.
// OnInputUp is skipped when the first event's call reports false.
constexpr TypeDoc kCheckBoxType = {
    .classId = kClassCheckBox,
    .baseClassId = kClassWindow,
    .about = "A box that a click (or Ok while it has the focus) ticks and clears. Its window text is a label drawn "
             "left of it. It registers at start with the top-level Window above it, like a Button.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "OnCheckBoxChecked or OnCheckBoxUnchecked and then OnInputUp on each click; OnInputOver, OnInputOut and "
              "OnInputDown as a Button.",
    .commands = kCheckBoxDocs,
};

}  // namespace

// Like DescribeButton, passes the constant TypeDoc to the registry as this type's reference text.
void DescribeCheckBox() { BuildCommandRegistry().Describe(kCheckBoxType); }

}  // namespace tge
