/*
 * Builds a title menu into a scene. AddMenuSkin registers three solid-colour materials and a
 * bitmap font under the names that the World's OnEngineStarted script from AddTitleMenu passes to
 * the engine, so both must keep to the same names. AddTitleMenu puts its show script in two World
 * events and builds the Title window through AddMenuWindow. AddMenuWindow sizes a window from the
 * text widths of its caption and buttons, then stacks the buttons down its middle.
 */
#include "tools/TitleMenuWriter.h"

#include <algorithm>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "services/render/MaterialType.h"
#include "tools/BitmapFontWriter.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {

bool AddMenuSkin(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  for (const char* sprite : {"MenuPanel", "MenuButton", "MenuHilite"}) {
    AddMaterialOfType(resources, sprite, kMaterialSolidColor);
  }
  return AddBitmapFont(resources, dataFolder, "MenuFont");
}

void AddTitleMenu(Object& world, const TitleMenu& menu) {
  // The same show script runs at start and on Escape; onShow is joined with a space only when it
  // is given.
  const std::string show =
      "this/Title.SetWindowFocus(); parent.SetCursorActive(1);" + (menu.onShow.empty() ? "" : " " + menu.onShow);
  AddScript(world, "OnEngineStarted",
            "parent.SetUIWindowFont(MenuFont); parent.SetUIWindowBgSprite(MenuPanel); "
            "parent.SetUIButtonBgSprite(MenuButton); parent.SetUIButtonHiliteSprite(MenuHilite); "
            "parent.LoadResources(" + world.GetTreePath() + "); " + show);
  // Start comes first because the Start button stopped the window, and a stopped window cannot
  // take the focus.
  AddScript(world, "OnInputExitToMenu", "this/Title.Start(); " + show);
  // A button's script runs on the button, so parent is Title, parent/parent the World and
  // parent/parent/parent the engine, which holds the pointer and Exit.
  Object& title = AddMenuWindow(world, "Title", menu.backColor,
                                {{"Start", "parent.Stop(); parent/parent/parent.SetCursorActive(0);" +
                                               (menu.onStart.empty() ? "" : " " + menu.onStart)},
                                 {"Quit", "parent/parent/parent.Exit();"}});
  // The caption goes in quotes so a caption with spaces stays one text; it replaces the name that
  // AddMenuWindow set.
  RunScript(title, "this.SetWindowText(\"" + menu.caption + "\");");
}

namespace {

// The menu's measures at 800 x 600, which the window's scale follows.
constexpr int kButtonMinWidth = 120;
constexpr int kButtonTextMargin = 16;  // each side of a button's text
constexpr int kMenuMinWidth = 300;
constexpr int kMenuSideMargin = 30;    // each side of the widest button
constexpr int kFirstButtonY = 70;
constexpr int kButtonStep = 55;

int ButtonWidth(const std::string& text) {
  // A button is its text's width plus 16 on each side, and never less than 120.
  return std::max(kButtonMinWidth, kBitmapFontAdvance * static_cast<int>(text.size()) + 2 * kButtonTextMargin);
}

}  // namespace

Object& AddMenuWindow(Object& world, const std::string& name, const std::string& colour,
                      const std::vector<MenuButton>& buttons) {
  int widest = kBitmapFontAdvance * static_cast<int>(name.size());  // the caption
  for (const MenuButton& button : buttons) widest = std::max(widest, ButtonWidth(button.name));
  // With two buttons, the height is 70 + 55 × 2 = 180, and the width is at least 300.
  const int width = std::max(kMenuMinWidth, widest + 2 * kMenuSideMargin);
  Object& menu = AddPlaced(
      world, kClassWindow, name,
      "this.SetPosition(0, 0, 10); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1); "
      "this.SetWindowAlignToScreen(1); this.SetWindowAlignX(1); this.SetWindowMarginY(20); this.SetWindowWidth(" +
          std::to_string(width) + "); this.SetWindowHeight(" +
          std::to_string(kFirstButtonY + kButtonStep * static_cast<int>(buttons.size())) +
          "); this.SetWindowUseSystemSprite(1); this.SetWindowBackColor(" + colour +
          "); this.SetWindowUseSystemFont(1); this.SetWindowText(" + name + "); this.SetWindowTextMarginY(20);");
  // The buttons sit at y 70, 125 and so on; at 36 high, each leaves a gap of 19 above the next.
  int y = kFirstButtonY;
  for (const MenuButton& button : buttons) {
    Object& made = AddPlaced(menu, kClassButton, button.name,
                             "this.SetPosition(" + std::to_string(width / 2) + ", " + std::to_string(y) +
                                 ", 1); this.SetWindowAlignX(1); this.SetWindowWidth(" +
                                 std::to_string(ButtonWidth(button.name)) +
                                 "); this.SetWindowHeight(36); this.SetWindowUseSystemSprite(1); "
                                 "this.SetWindowBackColor(0.3, 0.4, 0.8, 1); this.SetWindowUseSystemFont(1); "
                                 "this.SetWindowText(" + button.name + ");");
    AddScript(made, "OnInputUp", button.script);
    y += kButtonStep;
  }
  return menu;
}

}  // namespace tge
