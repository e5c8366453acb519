// first_game_writer STAGING_DIR: writes a small game's resource library and
// global scene into STAGING_DIR/Data with the engine's own writers. Four
// crates, one of them turning by a Timer's keys, a lamp the L key switches,
// a title window with Start and Quit, and a board of nine switches played by
// the arrows and Return. Pack STAGING_DIR with tge_pack and start tarnwick
// beside the archive and init.txt.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

constexpr float kCrateSize = 1.5f;
// A key event's input id: 255 + the key's set-1 scan code (L is 0x26).
constexpr int kKeyL = 255 + 0x26;

// Resources: files written into the data folder, records into the library.
bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  MaterialResource& wood = AddMaterial(resources, "Wood", {0.75f, 0.5f, 0.25f, 1});
  return AddTexturedBox(resources, dataFolder, "Crate", {kCrateSize, kCrateSize, kCrateSize}, &wood) != nullptr &&
         AddMenuSkin(resources, dataFolder);
}

// A Timer that runs again whenever it ends; its three keys each turn the
// crate on by a third of a turn over the Timer's next two seconds.
void AddTurn(Object& crate) {
  Object& timer = AddTimer(crate, "Turn", 6, "this.TimerStart();");
  for (int step = 0; step < 3; ++step) {
    // Half the angle turned so far: a turn about y as a quaternion.
    const float half = std::numbers::pi_v<float> * float(step + 1) / 3;
    const std::string key = "Step" + std::to_string(step + 1);
    RunScript(timer, "this.AddTimerKey(); this.SetTimerKeyList(" + std::to_string(step) + "); this.SetTimerKeyTime(" +
                         std::to_string(step * 2) + "); this.SetTimerKeyName(" + key + ");");
    SetScriptText(timer, key,
                  "parent.LerpToRotation(0, " + std::to_string(std::sin(half)) + ", 0, " +
                      std::to_string(std::cos(half)) + ", 2);");
  }
}

void BuildStage(Object& world) {
  Object& stage = AddPlaced(world, kClassSpace, "Stage",
                            "this.SetSpaceBoxMin(-20, -20, -20); this.SetSpaceBoxMax(20, 20, 20);");
  AddPlaced(stage, kClassCamera, "Eye",
            "this.SetPosition(0, 2.5, -9); this.SetRotationX(0.12); this.SetCameraFov(1.0); "
            "this.SetCameraAspect(1.3333); this.SetCameraNear(0.5); this.SetCameraFar(60);");
  AddPlaced(stage, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.2, 0.3, 0.5, 1); this.SetEnvironmentFogNear(15); "
            "this.SetEnvironmentFogFar(40); this.SetEnvironmentFogEnable(1);");
  AddPlaced(stage, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.6); this.SetLightColor(1, 1, 0.9, 1); "
            "this.SetLightAmbient(0.3, 0.3, 0.35, 1);");
  AddPlaced(stage, kClassLight, "Lamp",
            "this.SetLightType(1); this.SetPosition(0, 1, -2.5); this.SetLightColor(1, 0.3, 0.1, 1); "
            "this.SetLightRadius(4); this.SetLightFalloff0(1); this.SetLightFalloff1(0.5);");
  const char* crates[][2] = {{"Left", "-3, 0, 2"}, {"Right", "3, 0, 2"}, {"Back", "0, 0, 5"}};
  for (const auto& [name, place] : crates) {
    AddPlaced(stage, kClassMesh, name, std::string("this.SetPosition(") + place + "); this.AddMesh(Crate);");
  }
  AddTurn(AddPlaced(stage, kClassMesh, "Spinner", "this.SetPosition(0, 0, 0); this.AddMesh(Crate);"));
  // A key script: an Input object runs the event named for the key.
  Object& keys = AddPlaced(stage, kClassInput, "Keys",
                           "this.AddInputEvent(Lamp); this.SetInputEventID(" + std::to_string(kKeyL) +
                               "); this.SetInputEventName(OnInputLamp);");
  AddScript(keys, "OnInputLamp",
            "if ( parent/Lamp.GetActive() ) { parent/Lamp.SetActive(0); } else { parent/Lamp.SetActive(1); }");
}

// A title window over the stage (tools/TitleMenuWriter.h); Escape (the
// World's OnInputExitToMenu) brings it back, and Start gives the board the
// focus. The engine's UI skin, set when the World starts, gives every window
// that uses the system sprite and font its look; each window tints it with
// its own back colour.
void BuildTitle(Object& world) {
  AddTitleMenu(world, {"First Game", "0.1, 0.5, 0.2, 1", "", "parent/parent/Board.SetWindowFocus();"});
}

// The board: nine switches, Cell0 to Cell8 in three rows of three.
constexpr int kSide = 3;
constexpr const char* kCellOff = "0.2, 0.2, 0.3, 1";
constexpr const char* kCellOn = "1, 0.8, 0.2, 1";

std::string Cell(int row, int column) { return "Cell" + std::to_string(row * kSide + column); }

// The board's Data: At (the focused cell), Col (the column the focus keeps
// from row to row) and Lit0 to Lit8 (each switch, 0 or 1).
std::string GridValues() {
  std::string setUp;
  auto add = [&setUp](const std::string& name) {
    setUp += "this.AddData(); this.SetDataType(2); this.SetDataName(" + name + "); ";
  };
  add("At");
  add("Col");
  for (int cell = 0; cell < kSide * kSide; ++cell) add("Lit" + std::to_string(cell));
  return setUp;
}

// Up, Down and Tab move the focus to the row above or below, but land on
// whichever cell of it the engine picks (it measures heights only). The
// cell that gets the focus notes itself in At and hands the focus on to
// its row's cell in the column Col keeps.
std::string CellFocusScript(int row, int column) {
  std::string script = "parent/Grid.SetDataUInt(At, " + std::to_string(row * kSide + column) + ");";
  const char* branch = " if";
  for (int other = 0; other < kSide; ++other) {
    if (other == column) continue;
    script += std::string(branch) + " ( parent/Grid.GetDataUInt(Col) = " + std::to_string(other) + " ) { parent/" +
              Cell(row, other) + ".SetWindowFocus(); }";
    branch = " else if";
  }
  return script;
}

// Left and Right move nothing by themselves: the board's own events move
// along the row from the cell in At (step -1 or +1), and Col follows.
std::string SideScript(int step) {
  std::string script;
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const int to = column + step;
      if (to < 0 || to >= kSide) continue;
      script += std::string(script.empty() ? "if" : " else if") + " ( this/Grid.GetDataUInt(At) = " +
                std::to_string(row * kSide + column) + " ) { this/Grid.SetDataUInt(Col, " + std::to_string(to) +
                "); this/" + Cell(row, to) + ".SetWindowFocus(); }";
    }
  }
  return script;
}

// A press (Return, or a click) switches the cell's light.
std::string SwitchScript(int cell) {
  const std::string lit = "Lit" + std::to_string(cell);
  return "if ( parent/Grid.GetDataUInt(" + lit + ") = 1 ) { parent/Grid.SetDataUInt(" + lit +
         ", 0); this.SetWindowBackColor(" + kCellOff + "); } else { parent/Grid.SetDataUInt(" + lit +
         ", 1); this.SetWindowBackColor(" + kCellOn + "); }";
}

// In the screen's bottom right corner. A widget's position is measured from
// its window's position, which a window kept to the screen has at its top
// left corner.
void BuildBoard(Object& world) {
  Object& board = AddPlaced(world, kClassWindow, "Board",
                            "this.SetPosition(0, 0, 5); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1); "
                            "this.SetWindowAlignToScreen(1); this.SetWindowAlignX(2); this.SetWindowAlignY(2); "
                            "this.SetWindowMarginX(20); this.SetWindowMarginY(20); this.SetWindowWidth(190); "
                            "this.SetWindowHeight(190); this.SetWindowUseSystemSprite(1); "
                            "this.SetWindowBackColor(0.1, 0.1, 0.2, 1);");
  AddPlaced(board, kClassData, "Grid", GridValues());
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      Object& cell = AddPlaced(board, kClassButton, Cell(row, column),
                               "this.SetPosition(" + std::to_string(10 + 60 * column) + ", " +
                                   std::to_string(10 + 60 * row) +
                                   ", 1); this.SetWindowWidth(50); this.SetWindowHeight(50); "
                                   "this.SetWindowUseSystemSprite(1); this.SetWindowBackColor(" + kCellOff + ");");
      AddScript(cell, "OnWindowFocus", CellFocusScript(row, column));
      AddScript(cell, "OnInputUp", SwitchScript(row * kSide + column));
    }
  }
  AddScript(board, "OnWindowInputLeft", SideScript(-1));
  AddScript(board, "OnWindowInputRight", SideScript(+1));
}

}  // namespace

int main(int argc, char** argv) {
  const auto build = [](Object& engine) {
    Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
    BuildStage(world);
    BuildBoard(world);
    BuildTitle(world);
  };
  return RunSceneWriter(argc, argv, "first_game_writer", &AddResources, {{"Global.sac", build}});
}
