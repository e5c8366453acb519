// The reference text of ListBox's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/ListBox.h"

namespace tge {
namespace {

// One entry per setter, command or event. Entries with a third string are properties, and that
// string gives the value's kind and default. Getter ids are not listed; in CommandId each sits one
// above its setter. The defaults here are plain text, not read from the code. They have to match
// ListBox.h by hand: navigationDimension_ 32, 32, 1; selectedItem_ -1; listBoxFlags_ with both
// sounds on; a new item's itemFlags set to kEnabled only.
constexpr CommandDoc kListBoxDocs[] = {
    {ListBox::kSetListBoxNextMaterial, "The material of the next-item arrow at the right end.", "resource name; default empty"},
    {ListBox::kSetListBoxPrevMaterial, "The material of the previous-item arrow at the left end.", "resource name; default empty"},
    {ListBox::kSetListBoxNavigationDimension, "The arrows' width and height, and how far above the box they lie.", "screen units; default 32, 32, 1"},
    {ListBox::kSetListBoxVertical, "Kept and saved; the box is always laid out across.", "on or off; default off"},
    {ListBox::kSetUseStandardListBoxFocusHilite, "On: the skin's highlight frames the box while it has the focus.", "on or off; default on"},
    {ListBox::kSetUseStandardListBoxOverHilite, "On: the highlight frames it at half strength under the pointer.", "on or off; default on"},
    {ListBox::kSetUseStandardListBoxHiliteSound, "On: the skin's UIButtonHiliteSound plays when the pointer comes over it.", "on or off; default on"},
    {ListBox::kSetUseStandardListBoxActionSound, "On: the skin's UIButtonActionSound plays when the selection changes.", "on or off; default on"},
    {ListBox::kAddListBoxItem, "Adds an item (text New Item, enabled) and selects it."},
    {ListBox::kSetListBoxItemList, "Selects item number n (from 0), for the ListBoxItem properties too."},
    {ListBox::kGetListBoxItemList, "Lists the items' texts (code only)."},
    {ListBox::kDeleteListBoxItem, "Removes the selected item."},
    {ListBox::kSetListBoxItemMaterial, "The selected item's material (kept for a game's use).", "resource name; default empty"},
    {ListBox::kSetListBoxItemText, "The selected item's text, shown in the middle of the box in its WindowFont.", "text; default New Item"},
    {ListBox::kSetListBoxItemDefaultItem, "On: the item is selected at start.", "on or off; default off"},
    {ListBox::kSetListBoxItemEnable, "Off: stepping skips the item.", "on or off; default on"},
    {ListBox::kSetListBoxItemFloat, "A number kept with the selected item for scripts (a setting's value).", "number; default 0"},
    {ListBox::kSetListBoxItemUInt, "A whole number kept with the selected item for scripts.", "number; default 0"},
    {ListBox::kSetSelectedListBoxItem, "The selected item; setting it raises no event.", "index from 0; default -1 (none)"},
    {ListBox::kSelectListBoxItemByName, "Selects the first item with that text (no event)."},
    {ListBox::kOnListBoxSelectionChange, "Raised when a click on an arrow or Left and Right step the selection."},
    {ListBox::kOnListBoxItemInputOver, "Never raised."},
    {ListBox::kOnListBoxItemInputOut, "Never raised."},
    {ListBox::kOnListBoxItemInputDown, "Never raised."},
    {ListBox::kOnListBoxItemInputUp, "Never raised."},
};

// The class and base class ids let the registry place ListBox under Window. The commands field
// points at the table above, so both must stay constexpr and live in this file.
constexpr TypeDoc kListBoxType = {
    .classId = kClassListBox,
    .baseClassId = kClassWindow,
    .about = "A choice among items (a setting's values): it shows the selected item's text between a previous and a "
             "next arrow; a click on an arrow, or Left and Right while it has the focus, steps to the next enabled "
             "item, wrapping round. Its window text is a label left of it. It registers with the top-level Window "
             "above it, like a Button.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "OnListBoxSelectionChange; OnInputOver, OnInputOut, OnInputDown and OnInputUp as a Button.",
    .commands = kListBoxDocs,
};

}  // namespace

// kListBoxDocs and kListBoxType sit in an anonymous namespace, so this function is the only way
// their text leaves the file. It hands the type description to the registry that
// BuildCommandRegistry returns.
void DescribeListBox() { BuildCommandRegistry().Describe(kListBoxType); }

}  // namespace tge
