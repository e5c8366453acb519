// Check boxes, list boxes, sliders and text inputs worked through the frame
// step by pushed SDL events: keys, typed text and the mouse. The test
// screen is 64 units wide, so the widgets are small.
#include <algorithm>
#include <cstring>

#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/CheckBox.h"
#include "objects/ui/widgets/ListBox.h"
#include "objects/ui/widgets/Slider.h"
#include "objects/ui/widgets/TextInput.h"
#include "services/resources/MaterialResource.h"
#include "tests/engine/EngineFrameFixture.h"
#include "tests/objects/ui/widgets/LoggedWidget.h"
#include "objects/ui/widgets/Window.h"

namespace tge::test {
namespace {

// The value-initialized event keeps a terminator, because at most size minus one bytes are copied.
// Longer text is cut.
void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  platform::PushSdlEvent(event);
}

// Fixture with a logged main-window menu whose widgets are driven by pushed SDL events and frames.
class WidgetControlsTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    engine->GetEngineWorld().SetActive(true);
    auto knob = std::make_unique<MaterialResource>();
    knob->SetName("Knob");
    // The Knob material gives the slider test a sprite name to set on the slider knob.
    GetEngineServices()->GetResources().RegisterResource(std::move(knob));
    menu = &static_cast<Window&>(*engine->AddChild(std::make_unique<Logged<Window>>(log)));
    Prepare(*menu, "Menu", {0, 0, 1});
    std::int32_t on = 1;
    menu->ExecuteCommand(Window::kSetWindowMainWindow, &on);  // drawn every frame as a main window
  }

  // A 40 x 10 widget of the menu at height y, with a logged name.
  template <class T>
  T& AddWidget(const std::string& name, float y) {
    T& widget = static_cast<T&>(*menu->AddChild(std::make_unique<Logged<T>>(log)));
    Prepare(widget, name, {0, y, 2});
    widget.SetWidth(40);
    // The height is passed by pointer through the window command.
    float height = 10;
    widget.ExecuteCommand(Window::kSetWindowHeight, &height);
    return widget;
  }
  // Starts the menu with the first widget focused.
  void Focus() {
    // The menu is precalculated before it takes focus. The log is cleared after one frame, so each
    // test sees only its own events.
    menu->Precalculate();
    menu->ExecuteCommand(Window::kSetWindowFocus, nullptr);
    Frame();
    log.clear();
  }
  void Prepare(Object& object, const std::string& name, const Vector3& position) {
    object.SetWorld(&engine->GetEngineWorld());
    object.SetName(name);
    object.SetInheritOrientation(false);
    object.SetPosition(position, false);
  }
  // Each press and each release gets its own frame.
  void Key(SDL_Scancode code, int times = 1) {
    for (int i = 0; i < times; ++i) {
      platform::PushKey(code, true);
      Frame();
      platform::PushKey(code, false);
      Frame();
    }
  }
  void Click(float x, float y, bool down) {
    PointAt(x, y);
    // A frame with the pointer already in place lets hover be seen before the button changes.
    Frame();
    platform::PushButton(SDL_BUTTON_LEFT, down);
    Frame();
  }
  void PointAt(float x, float y) { SetCursor(true, x / engine->GetScreenScaleX(), y / engine->GetScreenScaleY()); }
  // The log since the last call, without the entries of the given names.
  EventLog TakeLog(const std::string& without = "Menu") {
    EventLog kept;
    for (const std::string& entry : log) {
      // Drops entries that begin with the name and a colon, such as Menu:.
      if (entry.compare(0, without.size() + 1, without + ":") != 0) kept.push_back(entry);
    }
    log.clear();
    return kept;
  }

  Window* menu = nullptr;
  EventLog log;
};

// Each Return logs nav 46, down, in 46, the checked or unchecked event, then up. After two presses
// the box is unchecked.
TEST_F(WidgetControlsTest, TwoReturnsCheckThenUncheckABox) {
  CheckBox& box = AddWidget<CheckBox>("C", 10);
  Focus();
  Key(SDL_SCANCODE_RETURN, 2);
  const std::string down = Raised("C", kEventOnInputDown), up = Raised("C", kEventOnInputUp);
  EXPECT_EQ(TakeLog(), (EventLog{"C:nav 46", down, "C:in 46", Raised("C", CheckBox::kOnCheckBoxChecked), up,
                                 "C:nav 46", down, "C:in 46", Raised("C", CheckBox::kOnCheckBoxUnchecked), up}));
  EXPECT_FALSE(box.IsChecked());
}

// Three items, the middle one disabled, with the last selected. Right goes from 2 to 0, and Left
// from 0 goes back to 2. Down then moves the focus to the slider.
TEST_F(WidgetControlsTest, LeftAndRightStepAListAndASlider) {
  ListBox& list = AddWidget<ListBox>("L", 10);
  Slider& slider = AddWidget<Slider>("S", 25);
  for (int i = 0; i < 3; ++i) list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  std::int32_t off = 0;
  std::uint32_t middle = 1, last = 2;
  list.ExecuteCommand(ListBox::kSetSelectedListBoxItem, &middle);
  list.ExecuteCommand(ListBox::kSetListBoxItemEnable, &off);
  list.ExecuteCommand(ListBox::kSetSelectedListBoxItem, &last);
  Focus();
  Key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  Key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  Key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(menu->GetFocusedWidget(), &slider);
  Key(SDL_SCANCODE_RIGHT, 2);
  // Right twice and Left once should leave the slider at 10.
  Key(SDL_SCANCODE_LEFT);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 10.0f);
}

// The list's arrows and the knob are 8 units square.
TEST_F(WidgetControlsTest, TheMouseClicksAListArrowAndDragsTheKnobToTheEnd) {
  ListBox& list = AddWidget<ListBox>("L", 10);
  Slider& slider = AddWidget<Slider>("S", 25);
  for (int i = 0; i < 3; ++i) list.ExecuteCommand(ListBox::kAddListBoxItem, nullptr);
  Vector3 square{8, 8, 1};
  list.ExecuteCommand(ListBox::kSetListBoxNavigationDimension, &square);
  std::string knob = "Knob";
  slider.ExecuteCommand(Slider::kSetSliderPositionSprite, &knob);
  slider.ExecuteCommand(Slider::kSetSliderPositionDimension, &square);
  Focus();
  // A press and release at x 36, y 15, near the right edge of the 40 x 10 list, selects item 0.
  Click(36, 15, true);
  Click(36, 15, false);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  // Pressing at the slider's left end starts a drag; moving to x 36 puts it at 100, and a release
  // elsewhere ends it.
  Click(4, 30, true);
  EXPECT_TRUE(slider.IsDragging());
  PointAt(36, 30);
  Frame();
  EXPECT_FLOAT_EQ(slider.GetPosition(), 100.0f);
  Click(60, 45, false);
  EXPECT_FALSE(slider.IsDragging());
}

TEST_F(WidgetControlsTest, TypedTextLandsInTheFocusedInputAsUtf8) {
  AddWidget<Button>("B", 10);
  TextInput& input = AddWidget<TextInput>("T", 25);
  Focus();
  // The button has no text to take this letter, so it never reaches the input.
  PushText("w");  // typed while the button has the focus
  Frame();
  Key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(menu->GetFocusedWidget(), &input);
  PushText("\xC3\xA9\xE2\x82\xAC");  // é€
  Frame();
  Frame();
  EXPECT_EQ(input.GetInputText(), "\xC3\xA9\xE2\x82\xAC");
  // The backspace release is pushed without a frame of its own; the Return's frames process it.
  // One backspace removes the whole euro sign, all three bytes.
  platform::PushKey(SDL_SCANCODE_BACKSPACE, true);
  Frame();
  platform::PushKey(SDL_SCANCODE_BACKSPACE, false);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(input.GetInputText(), "\xC3\xA9");
  std::uint32_t three = 3;
  input.ExecuteCommand(TextInput::kSetTextInputMaxLetters, &three);
  // The limit counts letters, not bytes. The input already holds é, so only a and é fit, giving
  // three letters in five bytes, and b and the euro sign are dropped.
  PushText("a\xC3\xA9" "b\xE2\x82\xAC");
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(input.GetInputText(), "\xC3\xA9" "a\xC3\xA9");
}

}  // namespace
}  // namespace tge::test
