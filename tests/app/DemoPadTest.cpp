// The demo's menus worked by a pad alone, loaded from the files the demo
// writer makes.
#include <memory>

#include "core/world/World.h"
#include "objects/ui/widgets/CheckBox.h"
#include "objects/ui/widgets/ListBox.h"
#include "objects/ui/widgets/Slider.h"
#include "objects/ui/widgets/TextDialog.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "objects/ui/widgets/TextInput.h"
#include "objects/ui/widgets/VirtualKeyboard.h"
#include "tests/app/DemoFixture.h"
#include "tests/platform/window/VirtualPad.h"

namespace tge::test {
namespace {

// Opens a virtual pad before the demo, so each test drives the menus through the pad's buttons and
// advances the world by whole frames.
class DemoPadTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    pad_ = std::make_unique<VirtualPad>();
    // One frame runs between making the pad and opening it, and the demo opens only after the pad
    // is open.
    Frame();
    ASSERT_TRUE(pad_->Open()) << SDL_GetError();
    OpenDemo();
    Frame();
  }
  void TearDown() override {
    // The pad is released before the base fixture's own teardown runs.
    pad_.reset();
    DemoTest::TearDown();
  }

  // One press and release, a frame each.
  void Tap(SDL_GameControllerButton button, int times = 1) {
    // The press and the release each get a frame of their own, so times 2 runs four frames and
    // times 0 runs none.
    for (int i = 0; i < times; ++i) {
      pad_->Set(button, true);
      Frame();
      pad_->Set(button, false);
      Frame();
    }
  }
  // The window name is taken under /DemoWorld: "Title" looks up /DemoWorld/Title.
  Object* FocusedWidget(const std::string& window) {
    return Find<Window>("/DemoWorld/" + window).GetFocusedWidget();
  }

 private:
  std::unique_ptr<VirtualPad> pad_;
};

constexpr auto kUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr auto kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr auto kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr auto kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
constexpr auto kCross = SDL_CONTROLLER_BUTTON_A;
constexpr auto kCircle = SDL_CONTROLLER_BUTTON_B;

TEST_F(DemoPadTest, TheDpadMovesTheTitlesFocusAndCrossPressesTheFocusedButton) {
  auto& title = Find<Window>("/DemoWorld/Title");
  EXPECT_EQ(World::GetGlobalFocus(), &title);
  EXPECT_EQ(FocusedWidget("Title"), &Find("/DemoWorld/Title/Start"));
  Tap(kDown, 2);
  EXPECT_EQ(FocusedWidget("Title"), &Find("/DemoWorld/Title/Options"));
  // Up from Options lands on Quit, and Down from Quit returns to Options, so the Cross below
  // presses Options.
  Tap(kUp);
  EXPECT_EQ(FocusedWidget("Title"), &Find("/DemoWorld/Title/Quit"));
  Tap(kDown);
  Tap(kCross);
  EXPECT_FALSE(title.HasFlag(kFlagActionStarted));
  EXPECT_EQ(World::GetGlobalFocus(), &Find("/DemoWorld/Options"));
}

TEST_F(DemoPadTest, ThePadWorksEveryOptionAndTypesOnTheOnScreenKeyboard) {
  Tap(kDown, 2);
  Tap(kCross);
  auto& fog = Find<CheckBox>("/DemoWorld/Options/Fog");
  EXPECT_EQ(FocusedWidget("Options"), &fog);
  // Cross toggles the box, and afterwards it reads unchecked.
  Tap(kCross);
  EXPECT_FALSE(fog.IsChecked());
  Tap(kDown);
  auto& pace = Find<Slider>("/DemoWorld/Options/Pace");
  EXPECT_EQ(FocusedWidget("Options"), &pace);
  // Each press moves the slider by 1: Right gives 3, so it started at 2, and two Lefts then give
  // 1.
  Tap(kRight);
  EXPECT_EQ(pace.GetPosition(), 3.0f);
  Tap(kLeft, 2);
  EXPECT_EQ(pace.GetPosition(), 1.0f);
  Tap(kDown);
  auto& scope = Find<ListBox>("/DemoWorld/Options/Scope");
  EXPECT_EQ(FocusedWidget("Options"), &scope);
  Tap(kRight);
  EXPECT_EQ(scope.GetSelectedIndex(), 2);
  // Two Downs from Scope reach the keyboard.
  Tap(kDown, 2);
  auto& keys = Find<VirtualKeyboard>("/DemoWorld/Options/Keys");
  EXPECT_EQ(FocusedWidget("Options"), &keys);
  // Cross types the lit key, and Right and Down move the lit key; the three letters typed land in
  // Name.
  Tap(kCross);
  Tap(kRight);
  Tap(kCross);
  Tap(kDown);
  Tap(kCross);
  EXPECT_EQ(Find<TextInput>("/DemoWorld/Options/Name").GetInputText(), "ABH") << "typed into the name";
  // Circle leaves Options and hands the focus back to the title.
  Tap(kCircle);
  EXPECT_EQ(World::GetGlobalFocus(), &Find("/DemoWorld/Title"));
}

// Each Cross moves on a phrase; Circle ends the conversation and the title
// comes back.
TEST_F(DemoPadTest, CrossPlaysTheConversationAndCircleEndsIt) {
  Tap(kDown, 3);
  Tap(kCross);
  auto& dialog = Find<TextDialogWindow>("/DemoWorld/Dialog");
  ASSERT_EQ(World::GetGlobalFocus(), &dialog);
  EXPECT_EQ(dialog.GetPhraseIndex(), 0);
  Tap(kCross);
  EXPECT_EQ(dialog.GetPhraseIndex(), 1);
  // Circle ends the conversation at once, leaving no current dialog.
  Tap(kCircle);
  EXPECT_EQ(dialog.GetCurrentDialog(), nullptr);
  EXPECT_EQ(World::GetGlobalFocus(), &Find("/DemoWorld/Title"));
}

}  // namespace
}  // namespace tge::test
