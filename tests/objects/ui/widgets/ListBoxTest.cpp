// ListBox: its item list, the selection the item properties act on, steps
// that wrap and skip disabled items, the arrows, and what it draws.
#include <algorithm>

#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/ListBox.h"
#include "objects/ui/widgets/Window.h"
#include "services/resources/FontResource.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

// Fixture that builds logged lists of named items in a menu.
class ListBoxTest : public UiFixture {
 protected:
  // A list of items named I0, I1 ... with the given enable bits, item
  // `selected` selected, focused in a started menu.
  ListBox& AddList(Window& menu, const std::vector<bool>& enabled, int selected) {
    ListBox& list = Place(menu, std::make_unique<Logged<ListBox>>(log), "L", {100, 100, 2});
    list.SetWidth(200);
    Send(list, Window::kSetWindowHeight, 40.0f);
    // Adding selects the new item, so the text and enable commands that follow act on that item.
    for (std::size_t i = 0; i < enabled.size(); ++i) {
      list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
      std::string text = "I" + std::to_string(i);
      list.ExecuteCommand(ListBox::kSetListBoxItemText, &text);
      Send<std::int32_t>(list, ListBox::kSetListBoxItemEnable, enabled[i] ? 1 : 0);
    }
    list.Precalculate();
    // Selection is set after Precalculate, which selects the default item.
    Send<std::uint32_t>(list, ListBox::kSetSelectedListBoxItem, static_cast<std::uint32_t>(selected));
    menu.SetFocus();
    log.clear();
    return list;
  }
  // Seeded with none, so a call that writes nothing shows up as none.
  static std::string ItemText(ListBox& list) {
    std::string text = "none";
    list.ExecuteCommand(ListBox::kGetListBoxItemText, &text);
    return text;
  }
};

TEST_F(ListBoxTest, AddingSelectsTheNewItemAndDeletingSelectsTheFirst) {
  ListBox& list = Add<ListBox>(kClassListBox);
  list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  // Each add selects the item just added: two adds leave index 1, with the default text New Item.
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(ItemText(list), "New Item");
  // Deleting removes the selected item and selects the first that remains. With none left the
  // index is -1, and a further delete leaves the empty list as it is.
  list.ExecuteCommand(ListBox::kDeleteListBoxItem, nullptr);
  EXPECT_EQ(list.GetItems().size(), 1u);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  list.ExecuteCommand(ListBox::kDeleteListBoxItem, nullptr);
  EXPECT_EQ(list.GetSelectedIndex(), -1);
  list.ExecuteCommand(ListBox::kDeleteListBoxItem, nullptr);
  EXPECT_TRUE(list.GetItems().empty());
}

TEST_F(ListBoxTest, SelectionStepsWrapAndSkipDisabledItems) {
  struct Case {
    std::vector<bool> enabled;
    int from;
    int delta;
    int expected;
  };
  // With items 0 and 2 enabled: from 2 a step up wraps to 0, from 0 a step down wraps to 2, and
  // from 0 a step up skips item 1. With no enabled item, or only one item, the selection stays.
  const Case cases[] = {
      {{true, false, true}, 2, +1, 0},
      {{true, false, true}, 0, -1, 2},
      {{true, false, true}, 0, +1, 2},
      {{false, false, false}, 1, +1, 1},
      {{true}, 0, +1, 0},
  };
  Window& menu = AddMenu({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ListBox& list = AddList(menu, c.enabled, c.from);
    list.ChangeSelection(c.delta);
    EXPECT_EQ(list.GetSelectedIndex(), c.expected);
    // The change event is raised on every step, even when the selection stays where it was.
    EXPECT_EQ(TakeLog(), EventLog{Raised("L", ListBox::kOnListBoxSelectionChange)});
    // Each case's list is deleted so the next one is built alone in the same menu.
    list.Delete(false);
  }
}

TEST_F(ListBoxTest, AnyStoredIndexIsSafe) {
  Window& menu = AddMenu({});
  ListBox& list = AddList(menu, {true, true, true}, 0);
  // Selecting past the end clamps to the last item: 10 becomes 2.
  Send<std::uint32_t>(list, ListBox::kSetSelectedListBoxItem, 10);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  // This property stores 7 as it is, out of range for three items. The item getter then leaves the
  // seed, and the text setter renames nothing.
  Send<std::uint32_t>(list, ListBox::kSetListBoxItemList, 7);
  EXPECT_EQ(ItemText(list), "none");
  std::string renamed = "X";
  list.ExecuteCommand(ListBox::kSetListBoxItemText, &renamed);
  // A step from the out-of-range index keeps it and raises no event, and Draw then runs with that
  // index.
  list.ChangeSelection(+1);
  EXPECT_EQ(list.GetSelectedIndex(), 7);
  EXPECT_TRUE(TakeLog().empty());
  list.Draw();
  for (const ListBoxItem& item : list.GetItems()) EXPECT_NE(item.text, "X");
  ListBox& empty = Add<ListBox>(kClassListBox);
  // An empty list turns 10 into -1.
  Send<std::uint32_t>(empty, ListBox::kSetSelectedListBoxItem, 10);
  EXPECT_EQ(empty.GetSelectedIndex(), -1);
}

TEST_F(ListBoxTest, ItemListNamesEveryItemAndNameSelects) {
  Window& menu = AddMenu({});
  ListBox& list = AddList(menu, {true, false, true}, 0);
  std::vector<std::string> names = {"kept"};
  // The names are appended after what the vector already holds, disabled items included; a null
  // destination is also accepted.
  list.ExecuteCommand(ListBox::kGetListBoxItemList, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "I0", "I1", "I2"}));
  list.ExecuteCommand(ListBox::kGetListBoxItemList, nullptr);
  std::string name = "I2";
  // Selecting by name raises no selection change event.
  list.ExecuteCommand(ListBox::kSelectListBoxItemByName, &name);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  EXPECT_TRUE(TakeLog().empty());
}

// A name selects the first item bearing it through items added, renamed
// and deleted, in a short list searched in place and in a long one (padded
// with items of another name after the first four) found by its index.
TEST_F(ListBoxTest, ANameSelectsTheFirstItemOfThatTextThroughEveryEdit) {
  for (const int padding : {0, 12}) {
    SCOPED_TRACE(padding);
    ListBox& list = Add<ListBox>(kClassListBox);
    // The last step gives item 0 the text B and a material named A, so only the text may count for
    // a match.
    std::string steps[] = {
        "this.AddListBoxItem(); this.AddListBoxItem(); this.AddListBoxItem(); this.AddListBoxItem();",
        "this.SetSelectedListBoxItem(0); this.SetListBoxItemText(A); this.SetSelectedListBoxItem(2); "
        "this.SetListBoxItemText(A);",
        "this.SetSelectedListBoxItem(0); this.DeleteListBoxItem();",
        "this.SetSelectedListBoxItem(1); this.SetListBoxItemText(B); this.AddListBoxItem(); "
        "this.SetListBoxItemText(A);",
        "this.SetSelectedListBoxItem(0); this.SetListBoxItemText(B); this.SetListBoxItemMaterial(A);",
    };
    // Padding goes after the first four adds, so items 0 to 3 stay the ones the later steps edit,
    // and 12 items of text P make the list long.
    for (int i = 0; i < padding; ++i) steps[0] += " this.AddListBoxItem(); this.SetListBoxItemText(P);";
    for (const std::string& step : steps) {
      // After each step the expected index is found with find_if over the current items: the first
      // one whose text matches.
      RunScriptText(list, step, nullptr);
      const std::vector<ListBoxItem>& items = list.GetItems();
      for (std::string name : {"A", "B", "New Item", "Missing"}) {
        const auto first =
            std::find_if(items.begin(), items.end(), [&](const ListBoxItem& item) { return item.text == name; });
        // Clearing the selection first means a name that isn't found must leave -1, not an earlier
        // match.
        Send<std::int32_t>(list, ListBox::kSetSelectedListBoxItem, -1);
        list.ExecuteCommand(ListBox::kSelectListBoxItemByName, &name);
        EXPECT_EQ(list.GetSelectedIndex(), first != items.end() ? first - items.begin() : -1) << step << ", " << name;
      }
    }
  }
}

TEST_F(ListBoxTest, StartSelectsTheDefaultItem) {
  ListBox& list = Add<ListBox>(kClassListBox);
  for (int i = 0; i < 3; ++i) list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  Send<std::uint32_t>(list, ListBox::kSetSelectedListBoxItem, 1);
  // The default is set while item 1 is selected. Moving the selection to 2 does not survive
  // Precalculate, which selects item 1.
  Send<std::int32_t>(list, ListBox::kSetListBoxItemDefaultItem, 1);
  Send<std::uint32_t>(list, ListBox::kSetSelectedListBoxItem, 2);
  list.Precalculate();
  EXPECT_EQ(list.GetSelectedIndex(), 1);
}

TEST_F(ListBoxTest, LeftAndRightThroughTheWindowStepTheSelection) {
  Window& menu = AddMenu({});
  ListBox& list = AddList(menu, {true, false, true}, 0);
  // Right from 0 skips the disabled item to reach 2. The log shows only the navigate code, the
  // input-down event and the change.
  menu.InputDown({}, kWidgetRight);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  EXPECT_EQ(TakeLog(),
            (EventLog{"L:nav 51", Raised("L", kEventOnInputDown), Raised("L", ListBox::kOnListBoxSelectionChange)}));
  // From 2, Right wraps to 0, and Left from 0 wraps back to 2.
  menu.InputDown({}, kWidgetRight);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  menu.InputDown({}, kWidgetLeft);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
}

// The arrows are 32 wide at either end of the 200-unit list at x 100.
TEST_F(ListBoxTest, AClickOnAnArrowStepsTheSelection) {
  Window& menu = AddMenu({});
  ListBox& list = AddList(menu, {true, true, true}, 1);
  // With the cursor active, the pointer counts as a place on the list.
  RunScriptText(*engine, "this.SetCursorActive(1);", nullptr);
  // x 290 is inside the right arrow, 268 to 300, so 1 steps to 2; y 120 is inside the 40-high
  // list.
  menu.InputDown({290, 120, 0}, kWidgetOk);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  // x 110 is inside the left arrow, 100 to 132, so two clicks take 2 to 1 and then to 0.
  menu.InputDown({110, 120, 0}, kWidgetOk);
  menu.InputDown({110, 120, 0}, kWidgetOk);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  // x 200 lies between the arrows, so the selection stays.
  menu.InputDown({200, 120, 0}, kWidgetOk);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
}

TEST_F(ListBoxTest, DrawsTheArrowsAndTheSelectedTextCentred) {
  AddMaterial("Prev");
  AddMaterial("Next");
  auto font = std::make_unique<FontResource>();
  font->SetName("Font");
  Resources().RegisterResource(std::move(font));
  Window& menu = AddMenu({});
  // Item 1 is selected, so I1 is the text to draw.
  ListBox& list = AddList(menu, {true, true}, 1);
  RunScriptText(list, "this.SetListBoxPrevMaterial(Prev); this.SetListBoxNextMaterial(Next); this.SetWindowFont(Font);",
                nullptr);
  list.Draw();
  const auto quads = Queued<ScreenQuadCommand>(kListOverlay);
  std::vector<float> lefts;
  std::string text;
  float textX = 0;
  // Walks the overlay list through its next links, gathering each quad's left edge and the text
  // command for I1.
  for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
    if (c->kind == RenderCommandKind::kScreenQuad) {
      lefts.push_back(static_cast<const ScreenQuadCommand*>(c)->vertices[0].x);
    } else if (c->kind == RenderCommandKind::kText && static_cast<const TextCommand*>(c)->text == std::string("I1")) {
      text = "I1";
      textX = static_cast<const TextCommand*>(c)->position.x;
    }
  }
  // Two quads, one per arrow.
  EXPECT_EQ(lefts.size(), 2u);
  EXPECT_EQ(text, "I1");
  // The selected text sits at the list's centre: 100 + 200 / 2 = 200.
  EXPECT_FLOAT_EQ(textX, 200.0f);
}

}  // namespace
}  // namespace tge::test
