// A menu window opened from a level file and shown only after the World
// has started, worked by pushed keys: whether it was written inactive or
// kept active and stopped, and whether or not the World loaded its
// resources, its widgets draw, its focused button wears the focus frame
// and Return presses it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "engine/Engine.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/CheckBox.h"
#include "services/RenderCommand.h"
#include "services/resources/MaterialResource.h"
#include "tests/objects/ui/UiObjectFixture.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace tge::test {
namespace {

// One way to keep the menu hidden until after the World has started, as three script fragments:
// setUp is appended to the window's placement script, atStart to the World's OnEngineStarted
// script after the optional load, and show to "/Game/Menu." once the start event has been raised.
struct ShownLater {
  const char* name;
  const char* setUp;    // written with the window
  const char* atStart;  // run by the World as it starts
  const char* show;     // run later, to show the window
};

// Index 0 writes the window inactive and later activates, starts and focuses it; index 1 leaves it
// active but stops it from the World's start script, then starts and focuses it.
constexpr ShownLater kWays[] = {
    {"WrittenInactive", "this.SetActive(0);", "", "SetActive(1); /Game/Menu.Start(); /Game/Menu.SetWindowFocus();"},
    {"StoppedAtStart", "", "this/Menu.Stop(); ", "Start(); /Game/Menu.SetWindowFocus();"},
};

// The parameter is (index into kWays, whether the World's start script loads /Game's resources),
// giving four cases.
class MenuShownLaterTest : public UiObjectTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  // The show script runs only after OnEngineStarted and two frames, so the widgets are first shown
  // after the World started; one more frame lets the shown window take effect before the test body
  // checks it.
  void SetUp() override {
    const ShownLater& way = kWays[std::get<0>(GetParam())];
    // The load is placed before way.atStart, so in the stopped case the resources are loaded
    // before the menu stops.
    const std::string load = std::get<1>(GetParam()) ? "parent.LoadResources(/Game); " : "";
    SceneDescription scene;
    scene.addResources = AddMenuSkin;
    scene.buildObjects = [&way, load](Object& root) {
      Object& world = *CreateObject(kClassWorld, nullptr, root, "Game");
      AddScript(world, "OnEngineStarted",
                "parent.SetUIWindowFont(MenuFont); parent.SetUIButtonBgSprite(MenuButton); "
                "parent.SetUIButtonHiliteSprite(MenuHilite); parent.SetUICheckBoxBgSprite(MenuButton); " +
                    load + way.atStart);
      Object& menu = ::tge::AddPlaced(world, kClassWindow, "Menu",
                               std::string("this.SetPosition(100, 100, 1); this.SetWindowMainWindow(1); "
                                           "this.SetWindowWidth(300); this.SetWindowHeight(200); ") +
                                   way.setUp);
      Object& go = ::tge::AddPlaced(menu, kClassButton, "Go",
                             "this.SetPosition(50, 50, 1); this.SetWindowWidth(100); this.SetWindowHeight(30); "
                             "this.SetWindowUseSystemSprite(1); this.SetWindowFont(MenuFont); "
                             "this.SetWindowText(Go);");
      AddScript(go, "OnInputUp", "parent.SetWindowText(Pressed);");
      ::tge::AddPlaced(menu, kClassCheckBox, "Box",
                "this.SetPosition(50, 100, 1); this.SetWindowWidth(28); this.SetWindowHeight(28); "
                "this.SetWindowUseSystemSprite(1);");
    };
    std::string error;
    ASSERT_TRUE(WriteSceneFiles(folder.Path("Data"), scene, error)) << error;
    Start(true);
    // The library written here must report 1 before the data path is set and Global.sac is opened
    // from that folder.
    ASSERT_EQ(Services().SerializeLibrary(folder.Folder() + "Data/Library.sli", 1), 1);
    engine->SetDataPath(folder.Folder() + "Data/");
    std::string file = "Global.sac";
    engine->ExecuteCommand(Engine::kATessaryOpen, &file);
    RaiseEventInTree(*engine, kEventOnEngineStarted);
    Frame();
    Frame();
    menu = static_cast<Window*>(ResolveScriptPath(*engine, "/Game/Menu", nullptr));
    ASSERT_NE(menu, nullptr);
    // For StoppedAtStart this runs "/Game/Menu.Start(); /Game/Menu.SetWindowFocus();".
    RunScriptText(*engine, std::string("/Game/Menu.") + way.show, nullptr);
    Frame();
  }

  // A full key stroke: the press and the release each get their own frame, so Go's OnInputUp
  // script can run on release.
  void TapKey(SDL_Scancode key) {
    for (const bool down : {true, false}) {
      platform::PushKey(key, down);
      Frame();
    }
  }
  // Whether the window, drawn now, queues a sprite of that material over
  // the rectangle grown by border on each side.
  bool DrawsOver(const ScreenRect& rect, const std::string& material, float border) {
    RenderQueue& queue = Services().GetRenderQueue();
    // Emptied first, so only the commands of this one Draw are searched.
    queue.Reset();
    menu->Draw();
    for (const RenderCommand* c = queue.GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind != RenderCommandKind::kScreenQuad) continue;
      const auto& quad = static_cast<const ScreenQuadCommand&>(*c);
      const ScreenVertex& first = quad.vertices[0];
      // Vertex 0 is matched against the top-left corner and vertex 3 against the bottom-right,
      // with exact float equality; with border 2 on Go's 100-wide rect the quad must span 104.
      const ScreenVertex& last = quad.vertices[3];
      if (quad.material != nullptr && quad.material->GetName() == material && first.x == rect.left - border &&
          first.y == rect.top - border && last.x == rect.right + border && last.y == rect.bottom + border) {
        return true;
      }
    }
    return false;
  }

  Window* menu = nullptr;
};

// Return reaches Go only if it holds focus; Down then moves focus to Box, so the second Return
// checks it.
TEST_P(MenuShownLaterTest, ItsWidgetsDrawAndReturnPressesTheFocusedButton) {
  auto& go = *static_cast<Button*>(ResolveScriptPath(*menu, "this/Go", nullptr));
  auto& box = *static_cast<CheckBox*>(ResolveScriptPath(*menu, "this/Box", nullptr));
  const ScreenRect& rect = go.GetScreenRect();
  EXPECT_FLOAT_EQ(rect.right - rect.left, 100.0f);
  EXPECT_TRUE(DrawsOver(rect, "MenuButton", 0));
  // The focus frame is the hilite sprite drawn 2 pixels outside the button's rect on each side.
  EXPECT_TRUE(DrawsOver(rect, "MenuHilite", 2)) << "the focus frame";
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(menu->GetText(), "Pressed");
  TapKey(SDL_SCANCODE_DOWN);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(box.IsChecked());
  EXPECT_TRUE(DrawsOver(box.GetScreenRect(), "MenuButton", 0));
}

// Names join the way's name with Loaded or Unloaded, e.g. "StoppedAtStartUnloaded".
INSTANTIATE_TEST_SUITE_P(Ways, MenuShownLaterTest, ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kWays[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "Loaded" : "Unloaded");
                         });

}  // namespace
}  // namespace tge::test
