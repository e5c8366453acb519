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
  Object& title = AddPlaced(world, kClassWindow, "Title",
                            "this.SetPosition(0, 0, 10); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1); "
                            "this.SetWindowAlignToScreen(1); this.SetWindowAlignX(1); this.SetWindowMarginY(20); "
                            "this.SetWindowWidth(300); this.SetWindowHeight(180); this.SetWindowUseSystemSprite(1); "
                            "this.SetWindowBackColor(" + menu.backColor + "); this.SetWindowUseSystemFont(1); "
                            "this.SetWindowText(\"" + menu.caption + "\"); this.SetWindowTextMarginY(20);");
  const char* buttons[][2] = {{"Start", "70"}, {"Quit", "125"}};
  for (const auto& [name, y] : buttons) {
    AddPlaced(title, kClassButton, name,
              std::string("this.SetPosition(150, ") + y +
                  ", 1); this.SetWindowAlignX(1); this.SetWindowWidth(120); this.SetWindowHeight(36); "
                  "this.SetWindowUseSystemSprite(1); this.SetWindowBackColor(0.3, 0.4, 0.8, 1); "
                  "this.SetWindowUseSystemFont(1); this.SetWindowText(" + name + ");");
  }
  AddScript(*title.FindChildByName("Start"), "OnInputUp",
            "parent.Stop();" + (menu.onStart.empty() ? "" : " " + menu.onStart));
  AddScript(*title.FindChildByName("Quit"), "OnInputUp", "parent/parent/parent.Exit();");
}

}  // namespace tge
