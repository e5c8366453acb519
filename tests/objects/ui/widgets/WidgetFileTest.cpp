// The file records of the check box, list box, slider, text input, dialog,
// dialog window and keyboard: save, load and save again gives the same
// bytes; older versions read only their fields; bad counts are refused.
#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/ListBox.h"
#include "objects/ui/widgets/TextInput.h"
#include "services/resources/ResourceSet.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

using WidgetFileTest = UiFixture;

// Each case sets up one widget class through its script commands, then compares a first save with
// a save of the reloaded copy. A field that the load drops or misreads would change the second
// save, so comparing bytes catches it where checks of single getters could miss it.
TEST_F(WidgetFileTest, EveryTypeSavesLoadsAndSavesTheSameBytes) {
  const WidgetSetUp cases[] = {
      {kClassCheckBox, "this.SetCheckBoxChecked(1); this.SetUseStandardCheckBoxCheckedSprite(0); "
                       "this.SetCheckBoxCheckedSprite(\"Mark\"); this.SetCheckBoxCheckedDimension(8, 9, 2);"},
      {kClassListBox, "this.AddListBoxItem(); this.SetListBoxItemText(\"One\"); this.SetListBoxItemFloat(1.5); "
                      "this.AddListBoxItem(); this.SetListBoxItemUInt(-4); this.SetListBoxItemMaterial(\"M\"); "
                      "this.SetListBoxNextMaterial(\"Next\"); this.SetListBoxVertical(1);"},
      {kClassSlider, "this.SetSliderMax(10); this.SetSliderPosition(4); this.SetSliderStepSize(2); "
                     "this.SetSliderPositionSprite(\"Knob\"); this.SetSliderPositionDimension(4, 5, 6);"},
      {kClassTextInput, "this.SetTextInputText(\"Name\"); this.SetTextInputMaxLetters(8); "
                        "this.SetTextInputColor(1, 0, 0, 1); this.SetTextInputFont(\"Font\");"},
      {kClassTextDialog, "this.SetTextDialogDialog(\"Talk\"); this.SetTextDialogUseGlobalDialogWindow(0);"},
      {kClassTextDialogWindow, "this.SetTextDialogWindowGlobal(1); this.SetTextDialogWindowSprite(\"Back\");"},
      {kClassVirtualKeyboard, "this.SetWindowText(\"Keys\");"},
  };
  for (const WidgetSetUp& c : cases) {
    // One loop covers all seven classes, so the trace tags any failure with the class id.
    SCOPED_TRACE(c.classId);
    const auto [first, second] = SaveAndResave(c);
    EXPECT_EQ(second, first);
  }
}

// At version 7 an item keeps its text but not its float or uint value, and the navigation
// dimension is set only so that the record carries more than the item.
TEST_F(WidgetFileTest, AVersion7ListBoxHasNoItemValues) {
  auto& list = Add<ListBox>(kClassListBox);
  RunScriptText(list, "this.AddListBoxItem(); this.SetListBoxItemText(\"One\"); this.SetListBoxItemFloat(1.5); "
                      "this.SetListBoxItemUInt(3); this.SetListBoxNavigationDimension(5, 5, 5);", nullptr);
  // Save and Load both take the version, so the writer and the reader use the same version-7
  // layout.
  std::vector<std::uint8_t> bytes = Save(list, 7);
  std::unique_ptr<ListBox> loaded = Load<ListBox>(kClassListBox, bytes, 7);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetItems().size(), 1u);
  EXPECT_EQ(loaded->GetItems()[0].text, "One");
  // The 1.5 the script set is not stored at version 7, so the loaded item's value is 0 and its
  // flags are just kEnabled.
  EXPECT_FLOAT_EQ(loaded->GetItems()[0].value, 0.0f);
  EXPECT_EQ(loaded->GetItems()[0].itemFlags, ListBoxItem::kEnabled);
  // Saving the loaded copy at version 7 must give back the same bytes, which shows that the reader
  // consumed exactly what the writer wrote.
  EXPECT_EQ(Save(*loaded, 7), bytes);
}

TEST_F(WidgetFileTest, AVersion49TextInputSkipsItsOldCopies) {
  auto& input = Add<TextInput>(kClassTextInput);
  RunScriptText(input, "this.SetTextInputText(\"Old\"); this.SetTextInputColor(0, 1, 0, 1); "
                       "this.SetTextInputFont(\"Font\");", nullptr);
  // The text, colour and font are saved at version 49. The loaded copy must report all three and
  // then resave to the same bytes.
  std::vector<std::uint8_t> bytes = Save(input, 49);
  std::unique_ptr<TextInput> loaded = Load<TextInput>(kClassTextInput, bytes, 49);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetInputText(), "Old");
  std::string font;
  // The font getter writes its answer into the string passed by pointer.
  loaded->ExecuteCommand(TextInput::kGetTextInputFont, &font);
  EXPECT_EQ(font, "Font");
  // The script set colour (0, 1, 0, 1), so the green channel shows that the colour came through
  // the load.
  EXPECT_FLOAT_EQ(Get<Color>(*loaded, TextInput::kGetTextInputColor).g, 1.0f);
  EXPECT_EQ(Save(*loaded, 49), bytes);
}

// A file keeps the arrows' names only; the resource pass acquires them.
TEST_F(WidgetFileTest, ALoadedListBoxGetsItsArrowsWithItsResources) {
  // Both materials are registered first, so that the names the script sets refer to resources that
  // exist.
  AddMaterial("Prev");
  AddMaterial("Next");
  auto& list = Add<ListBox>(kClassListBox);
  RunScriptText(list, "this.SetListBoxPrevMaterial(Prev); this.SetListBoxNextMaterial(Next);", nullptr);
  std::unique_ptr<ListBox> loaded = RoundTrip(list);
  ASSERT_NE(loaded, nullptr);
  // The set is sized to the registry's slot count. Collecting from the loaded copy must add both
  // arrow materials, which gives a size of 2.
  ResourceSet set(false, Resources().GetSlotCount());
  loaded->ExecuteCommand(kCommandCollectResources, &set);
  EXPECT_EQ(set.GetResourceSetSize(), 2u);
}

TEST_F(WidgetFileTest, AListBoxWithMoreItemsThanItsBytesIsRefused) {
  auto& list = Add<ListBox>(kClassListBox);
  for (int i = 0; i < 3; ++i) list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  std::vector<std::uint8_t> bytes = Save(list);
  // Cutting the last 30 bytes leaves an item count that promises more item data than remains. Load
  // must then return null instead of a partly read list.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 30);
  EXPECT_EQ(Load<ListBox>(kClassListBox, cut, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
