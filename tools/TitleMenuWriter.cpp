#include "tools/TitleMenuWriter.h"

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
  const std::string show = "this/Title.SetWindowFocus();" + (menu.onShow.empty() ? "" : " " + menu.onShow);
  AddScript(world, "OnEngineStarted",
            "parent.SetUIWindowFont(MenuFont); parent.SetUIWindowBgSprite(MenuPanel); "
            "parent.SetUIButtonBgSprite(MenuButton); parent.SetUIButtonHiliteSprite(MenuHilite); "
            "parent.LoadResources(" + world.GetTreePath() + "); " + show);
  AddScript(world, "OnInputExitToMenu", "this/Title.Start(); " + show);
  Object& title = AddMenuWindow(world, "Title", menu.backColor,
                                {{"Start", "parent.Stop();" + (menu.onStart.empty() ? "" : " " + menu.onStart)},
                                 {"Quit", "parent/parent/parent.Exit();"}});
  RunScript(title, "this.SetWindowText(\"" + menu.caption + "\");");
}

Object& AddMenuWindow(Object& world, const std::string& name, const std::string& colour,
                      const std::vector<MenuButton>& buttons) {
  Object& menu = AddPlaced(
      world, kClassWindow, name,
      "this.SetPosition(0, 0, 10); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1); "
      "this.SetWindowAlignToScreen(1); this.SetWindowAlignX(1); this.SetWindowMarginY(20); this.SetWindowWidth(300); "
      "this.SetWindowHeight(" + std::to_string(70 + 55 * buttons.size()) + "); this.SetWindowUseSystemSprite(1); "
      "this.SetWindowBackColor(" + colour + "); this.SetWindowUseSystemFont(1); this.SetWindowText(" + name +
      "); this.SetWindowTextMarginY(20);");
  int y = 70;
  for (const MenuButton& button : buttons) {
    Object& made = AddPlaced(menu, kClassButton, button.name,
                             "this.SetPosition(150, " + std::to_string(y) +
                                 ", 1); this.SetWindowAlignX(1); this.SetWindowWidth(120); this.SetWindowHeight(36); "
                                 "this.SetWindowUseSystemSprite(1); this.SetWindowBackColor(0.3, 0.4, 0.8, 1); "
                                 "this.SetWindowUseSystemFont(1); this.SetWindowText(" + button.name + ");");
    AddScript(made, "OnInputUp", button.script);
    y += 55;
  }
  return menu;
}

}  // namespace tge
