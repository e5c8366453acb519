#include "demo/places/DemoWalk.h"

#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "demo/assets/DemoTerrain.h"
#include "services/render/MaterialType.h"
#include "tools/BitmapFontWriter.h"
#include "tools/GameResources.h"

namespace tge {
namespace {

constexpr const char* kHudFont = "HudFont";
constexpr const char* kBarMaterial = "HudBar";
// The key that starts the walk: input 255 + the set-1 code of F.
constexpr int kKeyF = 255 + 0x21;

// Where the walk starts: on the ground slab behind the camera, facing the
// crates. The player's look follows the mouse and the right stick the way
// they move: up looks up. It is in the global list, where the menus find
// it.
constexpr const char* kStart =
    "this.SetPosition(0, 0.2, -9); this.SetPlayerFPSInverseLook(1); this.SetGlobalScriptAccess(1);";

bool AddWalkResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  AddMaterialOfType(resources, kBarMaterial, kMaterialSolidColor);
  return AddBitmapFont(resources, dataFolder, kHudFont);
}

// Where a HUD window stands: held to a corner of the screen by its margins
// from that corner's edges, so that it keeps its corner at every window
// size.
struct HudPlace {
  bool right, bottom;
  float marginX, marginY, width, height, depth;
};

std::string PlaceScript(const HudPlace& p) {
  return "this.SetPosition(0, 0, " + std::to_string(p.depth) + "); this.SetWindowAlignToScreen(1); " +
         "this.SetWindowAlignX(" + (p.right ? "2" : "0") + "); this.SetWindowAlignY(" + (p.bottom ? "2" : "0") +
         "); this.SetWindowMarginX(" + std::to_string(p.marginX) + "); this.SetWindowMarginY(" +
         std::to_string(p.marginY) + "); this.SetWindowWidth(" + std::to_string(p.width) +
         "); this.SetWindowHeight(" + std::to_string(p.height) + "); ";
}

// A flat rectangle of the HUD. Screen items are drawn in order of depth,
// the highest last, and a Text shows only at depths from -1 to 0
// (docs/GAME_RULES.md): a backing stands below what it lies under, the
// radar's frame below its backing.
struct HudRectangle {
  const char* name;
  HudPlace place;
  const char* colour;
};

constexpr float kBarDepth = 1;
constexpr float kTextBackingDepth = -0.5f;
// The radar draws its marks at depth -2.
constexpr float kRadarBackingDepth = -2.5f;
constexpr float kRadarFrameDepth = -2.6f;
constexpr const char* kBacking = "0.05, 0.06, 0.1, 0.6";

constexpr HudPlace kRadarPlace{true, true, 10, 30, 100, 100, 1};
constexpr HudPlace kClockPlace{true, false, 14, 20, 108, 20, 0};
constexpr HudPlace kHealthPlace{false, true, 20, 50, 120, 20, 0};

// The bars along the bottom; dark backings under the health number, the
// clock and the radar keep them legible against a bright sky, and a pale
// frame marks the radar's edge.
constexpr HudRectangle kHudRectangles[] = {
    {"PlayerHealthBar", {false, true, 20, 24, 200, 16, kBarDepth}, "0.8, 0.1, 0.1, 0.8"},
    {"PlayerExhaustionBar", {false, true, 240, 24, 90, 16, kBarDepth}, "0.2, 0.6, 0.9, 0.8"},
    {"PlayerHandExhaustionBar", {false, true, 340, 24, 90, 16, kBarDepth}, "0.2, 0.9, 0.6, 0.8"},
    {"HealthBacking", {false, true, 14, 50, 72, 28, kTextBackingDepth}, kBacking},
    {"ClockBacking", {true, false, 10, 12, 116, 34, kTextBackingDepth}, kBacking},
    {"RadarBacking", {true, true, 10, 30, 100, 100, kRadarBackingDepth}, kBacking},
    {"RadarFrame", {true, true, 7, 27, 106, 106, kRadarFrameDepth}, "0.85, 0.88, 0.95, 0.9"},
};

void AddRectangle(Object& hud, const HudRectangle& r) {
  AddPlaced(hud, kClassSprite, r.name,
            PlaceScript(r.place) + "this.SetSpriteMaterial(" + kBarMaterial + "); this.SetSpriteColor(" + r.colour +
                ");");
}

void AddText(Object& hud, const char* name, const HudPlace& place) {
  AddPlaced(hud, kClassText, name, PlaceScript(place) + "this.SetTextFont(" + kHudFont + ");");
}

// The HUD's windows sit in the stage's Space and take its placement with
// them: the Inventory, placed back by the stage's offset, puts them on the
// screen.
Object& AddHud(Object& walk) {
  const std::string back = std::to_string(-kDemoStageOffset);
  Object& hud = AddPlaced(walk, kClassInventory, "Inventory",
                          "this.SetPosition(" + back + ", 0, " + back + "); this.SetGlobalScriptAccess(1);");
  AddScript(hud, "OnPrecalculate", "this.StartGame();");
  for (const HudRectangle& rectangle : kHudRectangles) AddRectangle(hud, rectangle);
  AddText(hud, "HealthText", kHealthPlace);
  AddText(hud, "GameTimeText", kClockPlace);
  return hud;
}

// The radar, on the HUD, follows the copied player and the stage's crates;
// what it tracks is set when it links, as files do not keep it.
void AddRadar(Object& hud, const std::string& worldName) {
  Object& radar = AddPlaced(hud, kClassPlayerRadar, "Radar",
                            PlaceScript(kRadarPlace) +
                                "this.SetPlayerRadarObjectSprite(CrateMat); this.SetPlayerRadarRange(30);");
  const std::string stage = "/" + worldName + "/Stage/";
  std::string track = "this.SetPlayerRadarPlayer(" + stage + "Mission/Walk/Walker);";
  for (const char* crate : {"Crate", "Left1", "Left2", "Left3", "Right1", "Right2", "Right3"}) {
    track += " this.AddPlayerRadarObject(" + stage + crate + ");";
  }
  AddScript(radar, "OnPrecalculate", track);
}

// Under a menu the player stands still: an inactive player reads no input
// and gives its ground no motion. The game gives it its legs back while its
// HUD shows, which is while the walk has the view. Both are found by their
// global names wherever they are, waiting or copied into the game; another
// place taking the view (the World's "LeaveView") puts them aside.
void PauseUnderMenus(Object& world) {
  AppendToScript(world, "ShowTitle", "global/Walker.SetActive(0);");
  AppendToScript(world, "Play", "if ( global/Inventory.GetActive() ) { global/Walker.SetActive(1); }");
  AppendToScript(world, "LeaveView", "global/Inventory.SetActive(0); global/Walker.SetActive(0);");
}

// The walk takes the view from the stage's camera or from whichever place
// has it: the HUD shows, the player walks and its camera shows.
constexpr const char* kTakeView =
    "parent/parent.RunScript(LeaveView); parent/Mission/Walk/Inventory.SetActive(1); "
    "parent/Mission/Walk/Walker.SetActive(1); parent/Mission/Walk/Walker/Look/LookBase/Camera.SetCameraActive();";

void BuildWalk(Object& world, const std::string& worldName) {
  Object* stage = world.FindChildByName("Stage");
  if (stage == nullptr) return;
  AddPlaced(*stage, kClassObject, "Mission", "this.SetPosition(0, 0, 0);");
  Object& walk = AddPlaced(*stage, kClassObject, "Walk", "this.SetPosition(0, 0, 0);");
  walk.SetActive(false);
  Object& walker = *CreateObject(kClassPlayerFPS, nullptr, walk, "Walker");
  walker.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(walker, kStart);
  AddRadar(AddHud(walk), worldName);
  PauseUnderMenus(world);
  Object& keys = *CreateObject(kClassInput, nullptr, *stage, "WalkKeys");
  RunScript(keys, "this.AddInputEvent(Walk); this.SetInputEventID(" + std::to_string(kKeyF) +
                      "); this.SetInputEventName(OnInputWalk);");
  // A copied window lets go of its sprite and font; collecting the copy's
  // resources takes them up again (they were loaded with the World's). The
  // first F brings the walk out; from then on F only takes the view back
  // for it (after T, say). A place that took the view before (T) put the
  // waiting walker aside by its global name: it is given back before the
  // copy, since the physics is started for active objects only, and a
  // walker copied inactive would have no body to walk with.
  AddScript(keys, "OnInputWalk",
            "parent/Walk/Walker.SetActive(1); parent/Walk.Copy(parent/Mission); parent/Walk.Delete(); "
            "parent/parent/parent.LoadResources(/" +
                worldName + "/Stage/Mission); "
                "this.SetInputEventList(0); this.SetInputEventName(OnInputWalkView); this.RunScript(OnInputWalkView);");
  AddScript(keys, "OnInputWalkView", kTakeView);
}

}  // namespace

void AddDemoWalk(SceneDescription& scene, const std::string& worldName) {
  scene.addResources = [resources = scene.addResources](ResourceDatabase& database,
                                                       const std::filesystem::path& dataFolder) {
    return resources(database, dataFolder) && AddWalkResources(database, dataFolder);
  };
  scene.buildObjects = [build = scene.buildObjects, worldName](Object& root) {
    build(root);
    if (Object* world = root.FindChildByName(worldName, kClassWorld)) BuildWalk(*world, worldName);
  };
}

}  // namespace tge
