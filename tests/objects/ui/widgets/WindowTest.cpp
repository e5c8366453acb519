// Window's properties, layout, focus moves and its place in the World.
#include "core/registry/BaseCommandIds.h"
#include "core/world/World.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/Window.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

using WindowTest = UiFixture;

TEST_F(WindowTest, FreshWindowIsA256SquareWhiteEnabledAndTranslated) {
  Window& window = Add<Window>(kClassWindow);
  EXPECT_FLOAT_EQ(window.GetWidth(), 256.0f);
  EXPECT_FLOAT_EQ(window.GetHeight(), 256.0f);
  // The whole flag word is compared, so a default flag added or dropped fails here.
  EXPECT_EQ(window.GetWindowFlags(), 0x1400000u);
  EXPECT_EQ(Get<std::uint32_t>(window, Window::kGetWindowAlignX), 0u);
  EXPECT_EQ(Get<std::int32_t>(window, Window::kGetWindowEnable), 1);
  EXPECT_EQ(Get<std::int32_t>(window, Window::kGetWindowEnableTextTranslation), 1);
  EXPECT_FLOAT_EQ(window.GetBackColor().g, 1.0f);
}

TEST_F(WindowTest, FullscreenSetsSizeFlagsAndScale) {
  Window& window = Add<Window>(kClassWindow);
  Send<std::int32_t>(window, Window::kSetWindowFullscreen, 1);
  EXPECT_FLOAT_EQ(window.GetWidth(), 800.0f);
  EXPECT_FLOAT_EQ(window.GetHeight(), 600.0f);
  EXPECT_TRUE(window.HasWindowFlag(kWindowMainWindow | kWindowAdjustSize | kWindowFullscreen));
  // The scale is set while the window is fullscreen. Turning fullscreen off must then reset the
  // scale to 1 on both axes and leave a window of 300 by 200.
  window.SetScale({2, 3, 1}, true);
  Send<std::int32_t>(window, Window::kSetWindowFullscreen, 0);
  EXPECT_FLOAT_EQ(window.GetWidth(), 300.0f);
  EXPECT_FLOAT_EQ(window.GetHeight(), 200.0f);
  EXPECT_FALSE(window.HasWindowFlag(kWindowMainWindow));
  EXPECT_FALSE(window.HasWindowFlag(kWindowAdjustSize));
  EXPECT_FLOAT_EQ(window.GetScale().x, 1.0f);
  EXPECT_FLOAT_EQ(window.GetScale().y, 1.0f);
}

TEST_F(WindowTest, StylePresetsSetTheSizeAndOtherCodesOnlyStore) {
  struct Case {
    std::int32_t style;
    float width, height;
  };
  // Styles 1 and 3 give 800 by 600, and 10 and 12 give 400 by 300. Style 5 keeps the default 256
  // square. Every style reads back as sent.
  const Case cases[] = {{1, 800, 600}, {3, 800, 600}, {10, 400, 300}, {12, 400, 300}, {5, 256, 256}};
  for (const Case& c : cases) {
    Window& window = Add<Window>(kClassWindow);
    Send(window, Window::kSetWindowStyle, c.style);
    EXPECT_EQ(Get<std::int32_t>(window, Window::kGetWindowStyle), c.style);
    EXPECT_FLOAT_EQ(window.GetWidth(), c.width) << c.style;
    EXPECT_FLOAT_EQ(window.GetHeight(), c.height) << c.style;
  }
}

TEST_F(WindowTest, AlignmentValuesReadBackAndUnknownOnesReadAsLeftOrTop) {
  struct Property {
    std::uint32_t set, get;
  };
  constexpr Property kX{Window::kSetWindowAlignX, Window::kGetWindowAlignX};
  constexpr Property kY{Window::kSetWindowAlignY, Window::kGetWindowAlignY};
  struct Case {
    Property property;
    std::uint32_t value, flags, readBack;
  };
  // X values 0 to 2 set a flag and read back as sent. X 5 sets 0x40 but reads back 0, and 7 and 99
  // set nothing. On Y, 3 sets 0x8000 but reads 0, and 4 sets nothing.
  const Case cases[] = {{kX, 0, 0x02, 0},   {kX, 1, 0x04, 1},   {kX, 2, 0x08, 2},   {kX, 5, 0x40, 0},
                        {kX, 7, 0x00, 0},   {kX, 99, 0x00, 0},  {kY, 0, 0x1000, 0}, {kY, 1, 0x2000, 1},
                        {kY, 2, 0x4000, 2}, {kY, 3, 0x8000, 0}, {kY, 4, 0x0000, 0}};
  for (const Case& c : cases) {
    Window& window = Add<Window>(kClassWindow);
    Send(window, c.property.set, c.value);
    // The 0xFFFF mask keeps the low half of the flags, where the alignment bits land. The default
    // 0x1400000 has nothing there, since 0x1400000 & 0xFFFF is 0.
    EXPECT_EQ(window.GetWindowFlags() & 0xFFFF, c.flags) << c.property.set << " " << c.value;
    EXPECT_EQ(Get<std::uint32_t>(window, c.property.get), c.readBack) << c.property.set << " " << c.value;
  }
}

TEST_F(WindowTest, LayoutPlacesTheRectangleAndTextAnchor) {
  struct Case {
    const char* what;
    std::uint32_t alignX, alignY;
    bool toScreen;
    Vector3 position;
    ScreenRect rect;
    float textX, textY;
  };
  // 100 x 50, margins 10 and 5, text margins 3 and 4.
  const Case cases[] = {
      {"left top anchor", 0, 0, false, {200, 100, 1}, {200, 100, 300, 150}, 203, 104},
      {"centred anchor", 1, 1, false, {200, 100, 1}, {150, 75, 250, 125}, 200, 100},
      {"right bottom anchor", 2, 2, false, {200, 100, 1}, {100, 50, 200, 100}, 197, 96},
      {"right of the screen", 2, 0, true, {0, 0, 1}, {690, 5, 790, 55}, 787, 9},
      {"screen centre", 1, 1, true, {0, 0, 1}, {360, 280, 460, 330}, 410, 305},
      {"screen bottom", 0, 2, true, {0, 0, 1}, {10, 545, 110, 595}, 13, 591},
  };
  // Take the right-of-screen case on the 800 by 600 screen. The right edge is 800 - 10 = 790 and
  // the left edge is 690, with the top at margin 5. The text anchor is 790 - 3 = 787 across and 5
  // + 4 = 9 down. On the screen centre, the margins still add: (800 - 100) / 2 + 10 = 360 and (600
  // - 50) / 2 + 5 = 280.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& window = Add<Window>(kClassWindow);
    window.SetPosition(c.position, true);
    Send(window, Window::kSetWindowTextMarginX, 3.0f);
    Send(window, Window::kSetWindowTextMarginY, 4.0f);
    Send(window, Window::kSetWindowMarginX, 10.0f);
    Send(window, Window::kSetWindowMarginY, 5.0f);
    Send<std::int32_t>(window, Window::kSetWindowAlignToScreen, c.toScreen ? 1 : 0);
    Send(window, Window::kSetWindowAlignX, c.alignX);
    Send(window, Window::kSetWindowAlignY, c.alignY);
    Send(window, Window::kSetWindowWidth, 100.0f);
    Send(window, Window::kSetWindowHeight, 50.0f);
    const ScreenRect& rect = window.GetScreenRect();
    EXPECT_FLOAT_EQ(rect.left, c.rect.left);
    EXPECT_FLOAT_EQ(rect.top, c.rect.top);
    EXPECT_FLOAT_EQ(rect.right, c.rect.right);
    EXPECT_FLOAT_EQ(rect.bottom, c.rect.bottom);
    EXPECT_FLOAT_EQ(window.GetTextAnchor().x, c.textX);
    EXPECT_FLOAT_EQ(window.GetTextAnchor().y, c.textY);
    // The text anchor's depth is one above the window's own z.
    EXPECT_FLOAT_EQ(window.GetTextAnchor().z, c.position.z + 1);
  }
}

TEST_F(WindowTest, ChildWindowsFollowAParentPlacedOnTheScreen) {
  Window& parent = Add<Window>(kClassWindow);
  Window& child = Add<Window>(parent, kClassButton);
  child.SetPosition({5, 6, 1}, true);
  child.SetWidth(10);
  Send<std::int32_t>(parent, Window::kSetWindowAlignToScreen, 1);
  Send(parent, Window::kSetWindowAlignX, 2u);
  Send(parent, Window::kSetWindowWidth, 100.0f);
  // The parent, aligned right with no margin, starts at 800 - 100 = 700, so the child's local x of
  // 5 lands at 705. The child's top is its own 6.
  EXPECT_FLOAT_EQ(child.GetScreenRect().left, 705.0f);
  EXPECT_FLOAT_EQ(child.GetScreenRect().top, 6.0f);
}

TEST_F(WindowTest, HitTestIsStrict) {
  Window& window = Add<Window>(kClassWindow);
  window.SetPosition({10, 20, 1}, true);
  Send(window, Window::kSetWindowWidth, 100.0f);
  Send(window, Window::kSetWindowHeight, 50.0f);
  // All four edges are excluded: points on x 10, y 20, x 110 or y 70 miss, while 11, 21 and 109.5,
  // 69.5 hit. The z of 99 does not matter.
  EXPECT_TRUE(window.ContainsPoint({11, 21, 0}));
  EXPECT_TRUE(window.ContainsPoint({109.5f, 69.5f, 99}));
  EXPECT_FALSE(window.ContainsPoint({10, 30, 0}));
  EXPECT_FALSE(window.ContainsPoint({50, 70, 0}));
  EXPECT_FALSE(window.ContainsPoint({110, 30, 0}));
  EXPECT_FALSE(window.ContainsPoint({50, 20, 0}));
}

TEST_F(WindowTest, MoveFocusPicksTheNearestWidgetInTheDirectionAndTheLaterOfEquals) {
  // The buttons stand at y 100, 200 and 200. Moving down from B0, B1 and B2 tie, and the later
  // one, B2, wins.
  Window& menu = AddMenu({100, 200, 200});
  ASSERT_EQ(menu.GetWidgetCount(), 3u);
  menu.SetFocus();
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 0));
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", Window::kOnWindowFocus), Raised("B0", kEventOnInputOver)}));
  menu.MoveFocus(+1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 2));
  // Leaving B0 raises its out event before its kill focus, and entering B2 raises its over event
  // before its focus event.
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", kEventOnInputOut), Raised("B0", Window::kOnWindowKillFocus),
                                 Raised("B2", kEventOnInputOver), Raised("B2", Window::kOnWindowFocus)}));
  EXPECT_FALSE(ButtonOf(menu, 0).HasFocus());
  EXPECT_TRUE(ButtonOf(menu, 2).HasFocus());
  menu.MoveFocus(+1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 2));
  // Nothing lies below B2, so the focus stays and no events are raised.
  EXPECT_TRUE(TakeLog().empty());
  menu.MoveFocus(-1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 0));
}

TEST_F(WindowTest, MoveFocusSkipsDisabledAndHiddenWidgetsAndStartsAtTheDefaultOne) {
  // B1 is disabled, B2 is the default focus, and B3 is inactive. The first move, with nothing
  // focused yet, goes straight to B2. The next move down skips B3, and the move up skips B1 and
  // reaches B0.
  Window& menu = AddMenu({100, 200, 300, 400});
  Send<std::int32_t>(ButtonOf(menu, 1), Window::kSetWindowEnable, 0);
  Send<std::int32_t>(ButtonOf(menu, 2), Window::kSetWindowDefaultFocus, 1);
  ButtonOf(menu, 3).SetActive(false);
  menu.MoveFocus(+1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 2));
  menu.MoveFocus(+1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 2)) << "the inactive button below is not shown";
  menu.MoveFocus(-1);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 0));
}

TEST_F(WindowTest, SetWindowFocusOnAWidgetAsksItsWindowAndNothingWhenDisabled) {
  Window& menu = AddMenu({100, 200});
  // Sending kSetWindowFocus to a button makes its menu focus that button. Only the button's focus
  // event is raised, with no over event.
  ButtonOf(menu, 1).ExecuteCommand(Window::kSetWindowFocus, nullptr);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 1));
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B1", Window::kOnWindowFocus)}));
  Send<std::int32_t>(ButtonOf(menu, 0), Window::kSetWindowEnable, 0);
  // A disabled button's request leaves the focus where it was.
  ButtonOf(menu, 0).ExecuteCommand(Window::kSetWindowFocus, nullptr);
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 1));
}

// The World drops the old window's focus without an event.
TEST_F(WindowTest, FocusMovingToAnotherWindowClearsTheOldOneSilently) {
  Window& first = AddMenu({100});
  // The second window is logged too, so any event it raised on taking the focus would show up.
  Window& second = Place(*engine, std::make_unique<Logged<Window>>(log), "Second", {0, 0, 1});
  second.Precalculate();
  first.SetFocus();
  EXPECT_TRUE(first.HasFocus());
  TakeLog();
  second.ExecuteCommand(Window::kSetWindowFocus, nullptr);
  EXPECT_EQ(engine->GetEngineWorld().GetFocusWindow(), &second);
  // The engine's World and the global focus both point at the second window.
  EXPECT_EQ(World::GetGlobalFocus(), &second);
  EXPECT_FALSE(first.HasFocus());
  EXPECT_TRUE(second.HasFocus());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(WindowTest, StoppingTheActionGivesTheFocusUpAndLeavesTheFocusedWidget) {
  Window& menu = AddMenu({100});
  menu.SetFocus();
  TakeLog();
  menu.ExecuteCommand(kCommandActionStopPost, nullptr);
  EXPECT_EQ(engine->GetEngineWorld().GetFocusWindow(), nullptr);
  // The focused button gets its out event before the menu raises its own stop event.
  EXPECT_EQ(TakeLog(), (EventLog{Raised("B0", kEventOnInputOut), Raised("Menu", kCommandActionStopPost)}));
}

TEST_F(WindowTest, DeletedFocusedAndHoveredWidgetsAreForgotten) {
  Window& menu = AddMenu({100, 200});
  menu.SetFocus();
  menu.OnPointerMove({50, 110, 0}, {});
  ASSERT_EQ(menu.GetHoveredWidget(), &ButtonOf(menu, 0));
  // Destroying the button that is both focused and hovered clears both pointers, and the widget
  // count drops to 1.
  DestroyObjectTree(menu.DetachChild(ButtonOf(menu, 0)));
  EXPECT_EQ(menu.GetFocusedWidget(), nullptr);
  EXPECT_EQ(menu.GetHoveredWidget(), nullptr);
  EXPECT_EQ(menu.GetWidgetCount(), 1u);
  TakeLog();
  menu.OnNavigate({50, 110, 0}, kWidgetOk);
  menu.OnInput({50, 110, 0}, kWidgetOk);
  menu.OnPointerMove({50, 210, 0}, {});
  // Input at the old spot now reaches only the menu's Ok event, and moving the pointer to y 210
  // hovers B1.
  EXPECT_EQ(TakeLog(), (EventLog{Raised("Menu", Window::kOnWindowInputOk), Raised("B1", kEventOnInputOver)}));
}

// A copy starts with no widgets of the source: its own buttons register
// with it when it starts.
TEST_F(WindowTest, ACopiedMenuDrivesOnlyItsOwnButtons) {
  Window& menu = AddMenu({100, 200});
  menu.SetFocus();
  Object* copy = engine->GetServices().CloneObject(menu, *engine, true, true, false);
  ASSERT_NE(copy, nullptr);
  auto& clone = static_cast<Window&>(*copy);
  // The clone has no owner window and lists its own two buttons.
  EXPECT_EQ(clone.GetOwnerWindow(), nullptr);
  ASSERT_EQ(clone.GetWidgetCount(), 2u);
  TakeLog();
  clone.SetFocus();
  clone.OnNavigate({}, kWidgetDown);
  clone.OnNavigate({}, kWidgetOk);
  // Focusing the clone and navigating Down and Ok in it leaves the log empty, so neither the
  // source menu nor its buttons react.
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(clone.GetFocusedWidget(), clone.GetChild(1));
  EXPECT_EQ(menu.GetFocusedWidget(), &ButtonOf(menu, 0));
  // The source keeps B0 as its focused widget but loses the window focus to the clone.
  EXPECT_FALSE(menu.HasFocus());
}

TEST_F(WindowTest, AWindowStartedAgainIsListedOnce) {
  auto& world = static_cast<World&>(Add<Object>(kClassWorld, "Level"));
  Window& window = Add<Window>(world, kClassWindow, "Title");
  window.SetActive(false);
  Send<std::int32_t>(window, Window::kSetWindowMainWindow, 1);
  // Precalculate runs twice while the window is inactive. One queued quad after the pass shows the
  // window is listed once, not once per Precalculate.
  world.Precalculate();
  world.Precalculate();
  window.SetActive(true);
  AddMaterial("Skin");
  Send(window, Window::kSetWindowSprite, std::string("Skin"));
  world.SetActive(true);
  world.PostPass();
  EXPECT_EQ(Queued<ScreenQuadCommand>(kListOverlay).size(), 1u);
}

TEST_F(WindowTest, TheWorldDrawsMainAndFullscreenWindowsWhileTheirActionRuns) {
  struct Case {
    std::uint32_t flags;
    bool started;
    std::size_t drawn;
  };
  // A window is drawn only if it is a main or fullscreen window and its action has started.
  const Case cases[] = {{0, true, 0},       {kWindowMainWindow, true, 1}, {kWindowFullscreen, true, 1},
                        {kWindowMainWindow, false, 0}, {kWindowFullscreen, false, 0}};
  AddMaterial("Skin");
  for (const Case& c : cases) {
    auto& world = static_cast<World&>(Add<Object>(kClassWorld, "Level"));
    Window& window = Add<Window>(world, kClassWindow, "Title");
    Send(window, Window::kSetWindowSprite, std::string("Skin"));
    Send<std::int32_t>(window, Window::kSetWindowMainWindow, (c.flags & kWindowMainWindow) ? 1 : 0);
    Send<std::int32_t>(window, Window::kSetWindowFullscreen, (c.flags & kWindowFullscreen) ? 1 : 0);
    // The main-window command is sent again after fullscreen, because turning fullscreen off
    // clears kWindowMainWindow.
    Send<std::int32_t>(window, Window::kSetWindowMainWindow, (c.flags & kWindowMainWindow) ? 1 : 0);
    window.SetFlag(kFlagActionStarted, c.started);
    world.Precalculate();
    world.SetActive(true);
    Queue().Reset();
    world.PostPass();
    EXPECT_EQ(Queued<ScreenQuadCommand>(kListOverlay).size(), c.drawn) << c.flags << " " << c.started;
    // Each case's Level world is detached and destroyed, so the next case starts with no earlier
    // world under the engine.
    DestroyObjectTree(engine->DetachChild(world));
  }
}

}  // namespace
}  // namespace tge::test
