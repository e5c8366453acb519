// The on-screen keyboard, focused in its window and driven by pad codes:
// the selection's limits, the special keys, when Up and Down leave it, and
// where the typed line stands.
#include <algorithm>
#include <vector>

#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/VirtualKeyboard.h"
#include "services/RenderCommand.h"
#include "services/resources/FontResource.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

class VirtualKeyboardTest : public UiFixture {
 protected:
  // A menu with a button above and below the keyboard; the keyboard has
  // the focus.
  VirtualKeyboard& AddKeyboard() {
    menu_ = &AddMenu({0, 400});
    VirtualKeyboard& keyboard = Place(*menu_, std::make_unique<Logged<VirtualKeyboard>>(log), "K", {0, 100, 2});
    keyboard.Precalculate();
    menu_->SetFocus();
    menu_->SetFocusChild(&keyboard);
    log.clear();
    return keyboard;
  }
  void Press(int code, int times = 1) {
    for (int i = 0; i < times; ++i) menu_->InputDown({}, code);
  }
  Window* menu_ = nullptr;
};

TEST_F(VirtualKeyboardTest, TheSelectionStopsAtTheFirstAndLastKey) {
  VirtualKeyboard& keyboard = AddKeyboard();
  Press(kWidgetRight, 40);
  EXPECT_EQ(keyboard.GetKeyIndex(), VirtualKeyboard::kLastKey);
  Press(kWidgetLeft, 29);
  EXPECT_EQ(keyboard.GetKeyIndex(), 3);
  Press(kWidgetUp);
  EXPECT_EQ(keyboard.GetKeyIndex(), 0);
  EXPECT_EQ(menu_->GetFocusedWidget(), &keyboard);
}

TEST_F(VirtualKeyboardTest, SpecialKeysSwitchSetsDeleteAndTypeABlank) {
  VirtualKeyboard& keyboard = AddKeyboard();
  Press(kWidgetRight, 31);  // DEL with nothing typed
  Press(kWidgetOk);
  EXPECT_EQ(keyboard.GetTypedText(), "");
  Press(kWidgetLeft, 3);  // SPACE
  Press(kWidgetOk);
  Press(kWidgetRight);  // "."
  Press(kWidgetOk);
  Press(kWidgetRight);  // abc
  Press(kWidgetOk);
  EXPECT_EQ(keyboard.GetKeySet(), 1);
  EXPECT_EQ(keyboard.GetKeyIndex(), 0);
  Press(kWidgetOk);
  EXPECT_EQ(keyboard.GetTypedText(), " .a");
  EXPECT_EQ(std::count(log.begin(), log.end(), Raised("K", kEventOnInputDown)), 41);
}

// Below key 30 the keyboard keeps Down; at 32 Down moves the focus on.
TEST_F(VirtualKeyboardTest, DownFromTheLastRowMovesTheFocusOn) {
  VirtualKeyboard& keyboard = AddKeyboard();
  Press(kWidgetRight, 29);
  Press(kWidgetDown);
  EXPECT_EQ(keyboard.GetKeyIndex(), VirtualKeyboard::kLastKey);
  EXPECT_EQ(menu_->GetFocusedWidget(), &keyboard);
  Press(kWidgetDown);
  EXPECT_EQ(menu_->GetFocusedWidget(), &ButtonOf(*menu_, 1));
  EXPECT_EQ(keyboard.GetKeyIndex(), VirtualKeyboard::kLastKey);
}

TEST_F(VirtualKeyboardTest, InTheDigitSetTheLastKeyIsDelete) {
  VirtualKeyboard& keyboard = AddKeyboard();
  Press(kWidgetRight, 30);  // abc
  Press(kWidgetOk);
  Press(kWidgetRight, 30);  // 123
  Press(kWidgetOk);
  EXPECT_EQ(keyboard.GetKeySet(), 2);
  Press(kWidgetOk);
  Press(kWidgetRight, 40);
  Press(kWidgetOk);
  EXPECT_EQ(keyboard.GetTypedText(), "");
}

// Scaled up, as on a screen larger than the layout's, the typed line still
// stands below the last row of keys.
TEST_F(VirtualKeyboardTest, TheTypedLineStaysBelowTheKeysWhenScaled) {
  auto font = std::make_unique<FontResource>();
  font->SetName("Font");
  Resources().RegisterResource(std::move(font));
  RunScriptText(*engine, "this.SetUIWindowBigFont(Font);", nullptr);
  engine->ResolveUISkin();
  VirtualKeyboard& keyboard = AddKeyboard();
  Press(kWidgetOk);
  keyboard.SetScale({1.5f, 1.5f, 1}, true);
  keyboard.UpdateLayout();
  Queue().Reset();
  keyboard.Draw();
  // The typed line is queued first, then the keys.
  std::vector<float> heights;
  for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
    if (c->kind == RenderCommandKind::kText) heights.push_back(static_cast<const TextCommand&>(*c).position.y);
  }
  ASSERT_GT(heights.size(), 30u);
  const float typedLine = heights.front();
  const float lowestKey = *std::max_element(heights.begin() + 1, heights.end());
  EXPECT_GT(typedLine, lowestKey + 20);
}

}  // namespace
}  // namespace tge::test
