// Keys, wheel, pad and mouse reaching a menu of buttons through the frame
// step, as pushed SDL events.
#include <algorithm>
#include <functional>

#include "core/registry/BaseCommandIds.h"
#include "objects/ui/Input.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/Window.h"
#include "tests/engine/EngineFrameFixture.h"
#include "services/input/KeyCodes.h"
#include "tests/objects/ui/widgets/LoggedWidget.h"
#include "tests/support/Send.h"
#include "tests/platform/window/VirtualPad.h"

namespace tge::test {
namespace {

class WidgetInputTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    engine->GetEngineWorld().SetActive(true);
  }

  // A focused menu of 40 x 10 buttons B0, B1 ... at the given heights.
  Window& AddFocusedMenu(const std::vector<float>& heights) {
    auto& menu = static_cast<Window&>(*engine->AddChild(std::make_unique<Logged<Window>>(log)));
    Prepare(menu, "Menu", {0, 0, 1});
    for (std::size_t i = 0; i < heights.size(); ++i) {
      Object& button = *menu.AddChild(std::make_unique<Logged<Button>>(log));
      Prepare(button, "B" + std::to_string(i), {0, heights[i], 2});
      float width = 40;
      float height = 10;
      button.ExecuteCommand(Window::kSetWindowWidth, &width);
      button.ExecuteCommand(Window::kSetWindowHeight, &height);
    }
    menu.Precalculate();
    menu.ExecuteCommand(Window::kSetWindowFocus, nullptr);
    log.clear();
    return menu;
  }
  void Prepare(Object& object, const std::string& name, const Vector3& position) {
    object.SetWorld(&engine->GetEngineWorld());
    object.SetName(name);
    object.SetInheritOrientation(false);
    object.SetPosition(position, false);
  }
  // The cursor on a point of the screen.
  void PointAt(float x, float y) { SetCursor(true, x / engine->GetScreenScaleX(), y / engine->GetScreenScaleY()); }
  EventLog TakeLog() {
    EventLog taken;
    taken.swap(log);
    return taken;
  }

  EventLog log;
};

TEST_F(WidgetInputTest, KeysAndWheelWorkTheMenu) {
  struct Case {
    const char* what;
    std::function<void()> press;
    std::function<void()> release;
    EventLog expected;
    int focused;
  };
  const EventLog moveDown{Raised("B0", kEventOnInputOut), Raised("B0", Window::kOnWindowKillFocus),
                          Raised("B2", kEventOnInputOver), Raised("B2", Window::kOnWindowFocus)};
  auto key = [](SDL_Scancode code, bool down) { return [=] { platform::PushKey(code, down); }; };
  const Case cases[] = {
      {"Return", key(SDL_SCANCODE_RETURN, true), key(SDL_SCANCODE_RETURN, false),
       {"B0:nav 46", Raised("B0", kEventOnInputDown), Raised("Menu", Window::kOnWindowInputOk), "B0:in 46",
        Raised("B0", kEventOnInputUp)},
       0},
      {"Down", key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_DOWN, false),
       {Raised("B0", kEventOnInputOut), Raised("B0", Window::kOnWindowKillFocus), Raised("B2", kEventOnInputOver),
        Raised("B2", Window::kOnWindowFocus), Raised("Menu", Window::kOnWindowInputDown)},
       2},
      {"Tab", key(SDL_SCANCODE_TAB, true), key(SDL_SCANCODE_TAB, false), moveDown, 2},
      {"wheel", [] { platform::PushWheel(-1); }, [] {}, moveDown, 2},
      {"Left", key(SDL_SCANCODE_LEFT, true), key(SDL_SCANCODE_LEFT, false),
       {"B0:nav 50", Raised("Menu", Window::kOnWindowInputLeft), "B0:in 50"}, 0},
      {"Right", key(SDL_SCANCODE_RIGHT, true), key(SDL_SCANCODE_RIGHT, false),
       {"B0:nav 51", Raised("Menu", Window::kOnWindowInputRight), "B0:in 51"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& menu = AddFocusedMenu({100, 200, 200});
    c.press();
    Frame();
    c.release();
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(menu.GetFocusedWidget(), menu.GetChild(c.focused));
    DestroyObjectTree(engine->DetachChild(menu));
  }
}

// Return held while the focus moves on (a button's press opening the next
// menu, or a load bringing one) and let go there acts on nothing that did
// not see its press: neither the window nor the widget that now has the
// focus.
TEST_F(WidgetInputTest, AReleaseActsOnlyWhereItsPressWasSeen) {
  struct Case {
    const char* what;
    std::function<void(Window& menu, Window& next)> moveFocus;
    EventLog expected;
  };
  const Case cases[] = {
      {"another window", [](Window&, Window& next) { next.SetFocus(); }, {}},
      {"a load, then another window",
       [](Window&, Window& next) {
         GetEngineServices()->DiscardWaitingInput();
         next.SetFocus();
       },
       {}},
      {"another widget of the window", [](Window& menu, Window&) { menu.SetFocusChild(static_cast<Window*>(menu.GetChild(1))); },
       {Raised("Menu", Window::kOnWindowInputOk)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& menu = AddFocusedMenu({100, 200});
    Window& next = AddFocusedMenu({100, 200});
    next.SetName("Next");
    menu.SetFocus();
    TakeLog();
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(TakeLog(), (EventLog{"B0:nav 46", Raised("B0", kEventOnInputDown)}));
    c.moveFocus(menu, next);
    TakeLog();
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    EXPECT_EQ(TakeLog(), c.expected);
    // The next press and release act as ever.
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    const EventLog events = TakeLog();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.ends_with(":in 46"); }), 1);
    for (Window* window : {&menu, &next}) DestroyObjectTree(engine->DetachChild(*window));
  }
}

// A key whose press opens a menu (an Input's press script focuses it) is no
// press of that menu: the focus came after the press, in its own frame, so
// neither the press nor its release, in the next frame or in the same one,
// moves or presses anything there. Whatever had the focus before acts on
// nothing, having lost it. A press script that focuses another button of
// the focused menu leaves the menu its press (it had the focus) but not the
// button. The next press works the menu.
TEST_F(WidgetInputTest, AKeyWhosePressOpensAMenuDoesNotPressIt) {
  struct Case {
    const char* what;
    const char* focusedBefore;
    const char* script;
    bool tapInOneFrame;
    const char* pressedAgain;
  };
  const Case cases[] = {
      {"no window focused", nullptr, "/Menu.SetWindowFocus();", false, "B0"},
      {"another window focused", "Hud", "/Menu.SetWindowFocus();", false, "B0"},
      {"tapped inside one frame", "Hud", "/Menu.SetWindowFocus();", true, "B0"},
      {"another button of the focused menu", "Menu", "/Menu/B1.SetWindowFocus();", false, "B1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& menu = AddFocusedMenu({100, 200});
    Window& hud = AddFocusedMenu({100});
    hud.SetName("Hud");
    engine->GetEngineWorld().SetFocusWindow(nullptr);
    if (c.focusedBefore != nullptr) static_cast<Window&>(*engine->FindChildByName(c.focusedBefore)).SetFocus();
    auto& keys = static_cast<Input&>(*CreateObject(kClassInput, nullptr, *engine, "Keys"));
    Send(keys, kCommandInitializeNewObject);
    Send(keys, Input::kAddInputEvent, "");
    Send(keys, Input::kSetInputEventID, KeyInput(kKeyCodeReturn));
    std::string event;
    keys.ExecuteCommand(Input::kGetInputEventName, &event);
    keys.GetScripts()->push_back({event, c.script, -1, 0});
    keys.Precalculate();
    TakeLog();

    platform::PushKey(SDL_SCANCODE_RETURN, true);
    if (c.tapInOneFrame) platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    ASSERT_EQ(World::GetGlobalFocus(), &menu);
    if (!c.tapInOneFrame) platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    Frame();
    const EventLog opened = TakeLog();
    const bool menuHadIt = c.focusedBefore != nullptr && std::string(c.focusedBefore) == "Menu";
    for (const std::string& e : opened) {
      EXPECT_FALSE(e.ends_with(":in 46") || e.ends_with(":nav 46")) << e;
      EXPECT_NE(e, Raised(c.pressedAgain, kEventOnInputUp));
      EXPECT_NE(e, Raised("Hud", Window::kOnWindowInputOk));
    }
    EXPECT_EQ(std::count(opened.begin(), opened.end(), Raised("Menu", Window::kOnWindowInputOk)), menuHadIt ? 1 : 0);

    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    const EventLog again = TakeLog();
    EXPECT_EQ(std::count(again.begin(), again.end(), Raised("Menu", Window::kOnWindowInputOk)), 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), Raised(c.pressedAgain, kEventOnInputUp)), 1);
    DestroyObjectTree(engine->DetachChild(keys));
    for (Window* window : {&menu, &hud}) DestroyObjectTree(engine->DetachChild(*window));
  }
}

// Slow frames and quick taps: three Down taps, two of them inside one frame,
// move the focus three steps, and the Return tapped after them presses the
// button they reached, once.
TEST_F(WidgetInputTest, EveryTapInsideOneFrameMovesTheFocus) {
  Window& menu = AddFocusedMenu({100, 200, 300, 400});
  auto tap = [](SDL_Scancode code) {
    platform::PushKey(code, true);
    platform::PushKey(code, false);
  };
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_DOWN);
  Frame();
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  for (int frame = 0; frame < 8; ++frame) Frame();
  EXPECT_EQ(menu.GetFocusedWidget(), menu.GetChild(3));
  const EventLog events = TakeLog();
  EXPECT_EQ(std::count(events.begin(), events.end(), Raised("B3", kEventOnInputUp)), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), Raised("Menu", Window::kOnWindowInputOk)), 1);
}

// Two navigation inputs' changes made inside one frame, in every order two
// taps can come, act on the menu as they do one change a frame: the press
// that follows a release reaches the widget that release focused, two
// rolled keys are two presses, a wheel turned back is two steps. As on a
// board, Left and Right focus a button when let go (the menu's scripts).
TEST_F(WidgetInputTest, TwoInputsInsideOneFrameActAsOneChangeAFrame) {
  struct Tap {
    const char* what;
    std::function<void(bool)> push;
  };
  const auto key = [](SDL_Scancode code) { return [code](bool down) { platform::PushKey(code, down); }; };
  const auto wheel = [](int step) { return [step](bool down) { if (down) platform::PushWheel(step); }; };
  const Tap taps[] = {{"Up", key(SDL_SCANCODE_UP)},         {"Down", key(SDL_SCANCODE_DOWN)},
                      {"Left", key(SDL_SCANCODE_LEFT)},     {"Right", key(SDL_SCANCODE_RIGHT)},
                      {"Tab", key(SDL_SCANCODE_TAB)},       {"Return", key(SDL_SCANCODE_RETURN)},
                      {"wheel up", wheel(1)},               {"wheel down", wheel(-1)}};
  // Which tap each change is of: a tap's first change is its press.
  struct Order {
    const char* what;
    std::vector<int> taps;
  };
  const Order orders[] = {{"one after the other", {0, 0, 1, 1}}, {"rolled", {0, 1, 0, 1}}, {"one inside the other", {0, 1, 1, 0}}};
  const auto play = [&](const Tap& first, const Tap& second, const Order& order, bool oneFrame) {
    Window& menu = AddFocusedMenu({100, 200, 300, 400});
    menu.SetFocusChild(static_cast<Window*>(menu.GetChild(1)));
    menu.SetUseScript(true);
    menu.GetScripts()->push_back({"OnWindowInputLeft", "/Menu/B0.SetWindowFocus();", Window::kOnWindowInputLeft, 0});
    menu.GetScripts()->push_back({"OnWindowInputRight", "/Menu/B3.SetWindowFocus();", Window::kOnWindowInputRight, 0});
    menu.Precalculate();
    TakeLog();
    bool pressed[2] = {};
    for (const int tap : order.taps) {
      (tap == 0 ? first : second).push(!pressed[tap]);
      pressed[tap] = true;
      if (!oneFrame) Frame();
    }
    for (int frame = 0; frame < 6; ++frame) Frame();
    EventLog events = TakeLog();
    events.push_back("focused " + menu.GetFocusedWidget()->GetName());
    DestroyObjectTree(engine->DetachChild(menu));
    return events;
  };
  for (const Tap& first : taps) {
    for (const Tap& second : taps) {
      if (&first == &second) continue;
      for (const Order& order : orders) {
        SCOPED_TRACE(::testing::Message() << first.what << " and " << second.what << ", " << order.what);
        EXPECT_EQ(play(first, second, order, true), play(first, second, order, false));
      }
    }
  }
  // Right, then Return: the button Right focused is pressed.
  const EventLog rightReturn = play(taps[3], taps[5], orders[0], true);
  EXPECT_EQ(rightReturn.back(), "focused B3");
  EXPECT_EQ(std::count(rightReturn.begin(), rightReturn.end(), Raised("B3", kEventOnInputUp)), 1);
  // Down and Return rolled: Down moves, then Return presses B2.
  const EventLog downReturn = play(taps[1], taps[5], orders[1], true);
  EXPECT_EQ(std::count(downReturn.begin(), downReturn.end(), Raised("B2", kEventOnInputUp)), 1);
}

TEST_F(WidgetInputTest, PadButtonsRaiseTheWindowsPadEvents) {
  VirtualPad pad;
  Frame();
  ASSERT_TRUE(pad.Open()) << SDL_GetError();
  AddFocusedMenu({100, 200});
  struct Case {
    SDL_GameControllerButton button;
    std::string event;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, Raised("Menu", Window::kOnWindowInputButtonCross)},
                        {SDL_CONTROLLER_BUTTON_START, Raised("Menu", Window::kOnWindowInputButtonStart)},
                        {SDL_CONTROLLER_BUTTON_Y, Raised("Menu", Window::kOnWindowInputButtonTriangle)}};
  for (const Case& c : cases) {
    pad.Set(c.button, true);
    Frame();
    pad.Set(c.button, false);
    Frame();
    const EventLog events = TakeLog();
    EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end()) << c.event;
  }
}

// The d-pad navigates as the arrows do; Cross is Ok and Circle Cancel to
// the focused widget once the window has raised its pad event. S, which
// shares the d-pad's action, types and moves nothing.
TEST_F(WidgetInputTest, ThePadNavigatesAsTheArrowsAndReturnDo) {
  VirtualPad pad;
  Frame();
  ASSERT_TRUE(pad.Open()) << SDL_GetError();
  struct Case {
    const char* what;
    std::function<void(bool)> hold;
    EventLog expected;
    int focused;
  };
  auto button = [&pad](SDL_GameControllerButton b) { return [&pad, b](bool down) { pad.Set(b, down); }; };
  const Case cases[] = {
      {"d-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
       {Raised("B0", kEventOnInputOut), Raised("B0", Window::kOnWindowKillFocus), Raised("B1", kEventOnInputOver),
        Raised("B1", Window::kOnWindowFocus)},
       1},
      {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {"B0:nav 51"}, 0},
      {"Cross", button(SDL_CONTROLLER_BUTTON_A),
       {"B0:nav 46", Raised("B0", kEventOnInputDown), Raised("Menu", Window::kOnWindowInputButtonCross), "B0:in 46",
        Raised("B0", kEventOnInputUp)},
       0},
      {"Circle", button(SDL_CONTROLLER_BUTTON_B), {Raised("Menu", Window::kOnWindowInputButtonCircle), "B0:in 47"}, 0},
      {"S", [](bool down) { platform::PushKey(SDL_SCANCODE_S, down); }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& menu = AddFocusedMenu({100, 200});
    c.hold(true);
    Frame();
    c.hold(false);
    Frame();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(menu.GetFocusedWidget(), menu.GetChild(c.focused));
    DestroyObjectTree(engine->DetachChild(menu));
  }
}

// Keys press the focused button wherever the pointer is; a click presses
// only what the pointer is on: nothing over no button, nothing at all with
// the cursor off (there is no pointer then).
TEST_F(WidgetInputTest, KeysPressTheFocusAndAClickOnlyWhatItIsOn) {
  struct Case {
    const char* what;
    bool cursor;
    Vector3 pointer;
    std::function<void(bool)> push;
    EventLog expected;
  };
  const auto key = [](bool down) { platform::PushKey(SDL_SCANCODE_RETURN, down); };
  const auto click = [](bool down) { platform::PushButton(SDL_BUTTON_LEFT, down); };
  const Case cases[] = {
      {"Return with the pointer on another button", true, {20, 25, 0}, key,
       {"B0:nav 46", Raised("B0", kEventOnInputDown), Raised("Menu", Window::kOnWindowInputOk), "B0:in 46",
        Raised("B0", kEventOnInputUp)}},
      {"a click on no button", true, {200, 150, 0}, click, {Raised("Menu", Window::kOnWindowInputOk)}},
      {"a click with the cursor off", false, {20, 25, 0}, click, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& menu = AddFocusedMenu({10, 20});
    if (c.cursor) PointAt(c.pointer.x, c.pointer.y);
    else SetCursor(false, 0, 0);
    Frame();
    TakeLog();
    c.push(true);
    Frame();
    c.push(false);
    Frame();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(menu.GetFocusedWidget(), menu.GetChild(0));
    DestroyObjectTree(engine->DetachChild(menu));
  }
}

// A click presses the widget under the pointer, focusing it first.
TEST_F(WidgetInputTest, AClickFocusesAndPressesTheButtonUnderTheCursor) {
  Window& menu = AddFocusedMenu({10, 20});
  PointAt(20, 25);
  Frame();
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B1", kEventOnInputOver)}));
  platform::PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", Window::kOnWindowKillFocus), Raised("B1", Window::kOnWindowFocus),
                                 "B1:nav 46", Raised("B1", kEventOnInputDown)}));
  EXPECT_EQ(menu.GetFocusedWidget(), menu.GetChild(1));
  platform::PushButton(SDL_BUTTON_LEFT, false);
  Frame();
  EXPECT_EQ(TakeLog(),
            (EventLog{Raised("Menu", Window::kOnWindowInputOk), "B1:in 46", Raised("B1", kEventOnInputUp)}));
}

TEST_F(WidgetInputTest, CrossingBetweenTouchingButtonsLeavesTheFirstBeforeEnteringTheNext) {
  AddFocusedMenu({10, 20});
  PointAt(20, 15);
  Frame();
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", kEventOnInputOver)}));
  PointAt(20, 25);
  Frame();
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", kEventOnInputOut), Raised("B1", kEventOnInputOver)}));
  PointAt(50, 25);
  Frame();
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B1", kEventOnInputOut)}));
}

}  // namespace
}  // namespace tge::test
