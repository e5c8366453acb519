#include "demo/places/DemoWalk.h"

#include <string>

#include "core/ClassIds.h"
#include "core/Object.h"
#include "core/ObjectFactory.h"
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

// A flat rectangle of the HUD. Screen items are drawn in order of depth,
// the highest last, and texts show only at depth 0: a backing stands below
// what it lies under, the radar's frame below its backing.
struct HudRectangle {
  const char* name;
  float x, y, width, height, depth;
  const char* colour;
};

constexpr float kBarDepth = 1;
constexpr float kTextBackingDepth = -0.5f;
// The radar draws its marks at depth -2.
constexpr float kRadarBackingDepth = -2.5f;
constexpr float kRadarFrameDepth = -2.6f;
constexpr const char* kBacking = "0.05, 0.06, 0.1, 0.6";

// The bars along the bottom; dark backings under the health number, the
// clock and the radar keep them legible against a bright sky, and a pale
// frame marks the radar's edge.
constexpr HudRectangle kHudRectangles[] = {
    {"PlayerHealthBar", 20, 560, 200, 16, kBarDepth, "0.8, 0.1, 0.1, 0.8"},
    {"PlayerExhaustionBar", 240, 560, 90, 16, kBarDepth, "0.2, 0.6, 0.9, 0.8"},
    {"PlayerHandExhaustionBar", 340, 560, 90, 16, kBarDepth, "0.2, 0.9, 0.6, 0.8"},
    {"HealthBacking", 14, 522, 72, 28, kTextBackingDepth, kBacking},
    {"ClockBacking", 674, 12, 116, 34, kTextBackingDepth, kBacking},
    {"RadarBacking", 690, 470, 100, 100, kRadarBackingDepth, kBacking},
    {"RadarFrame", 687, 467, 106, 106, kRadarFrameDepth, "0.85, 0.88, 0.95, 0.9"},
};

void AddRectangle(Object& hud, const HudRectangle& r) {
  AddPlaced(hud, kClassSprite, r.name,
            "this.SetPosition(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.depth) +
                "); this.SetWindowWidth(" + std::to_string(r.width) + "); this.SetWindowHeight(" +
                std::to_string(r.height) + "); this.SetSpriteMaterial(" + kBarMaterial + "); this.SetSpriteColor(" +
                r.colour + ");");
}

void AddText(Object& hud, const char* name, float x, float y) {
  AddPlaced(hud, kClassText, name,
            "this.SetPosition(" + std::to_string(x) + ", " + std::to_string(y) +
                ", 0); this.SetWindowWidth(120); this.SetWindowHeight(20); this.SetTextFont(" + kHudFont + ");");
}

// The HUD's windows sit in the stage's Space and take its placement with
// them: the Inventory, placed back by the stage's offset, puts them on the
// screen.
Object& AddHud(Object& walk) {
  const std::string back = std::to_string(-kDemoStageOffset);
  Object& hud = AddPlaced(walk, kClassInventory, "Inventory", "this.SetPosition(" + back + ", 0, " + back + ");");
  AddScript(hud, "OnPrecalculate", "this.StartGame();");
  for (const HudRectangle& rectangle : kHudRectangles) AddRectangle(hud, rectangle);
  AddText(hud, "HealthText", 20, 530);
  AddText(hud, "GameTimeText", 680, 20);
  return hud;
}

// The radar, on the HUD, follows the copied player and the stage's crates;
// what it tracks is set when it links, as files do not keep it.
void AddRadar(Object& hud, const std::string& worldName) {
  Object& radar = AddPlaced(hud, kClassPlayerRadar, "Radar",
                            "this.SetPosition(690, 470, 1); this.SetWindowWidth(100); this.SetWindowHeight(100); "
                            "this.SetPlayerRadarObjectSprite(CrateMat); this.SetPlayerRadarRange(30);");
  const std::string stage = "/" + worldName + "/Stage/";
  std::string track = "this.SetPlayerRadarPlayer(" + stage + "Mission/Walk/Walker);";
  for (const char* crate : {"Crate", "Left1", "Left2", "Left3", "Right1", "Right2", "Right3"}) {
    track += " this.AddPlayerRadarObject(" + stage + crate + ");";
  }
  AddScript(radar, "OnPrecalculate", track);
}

// Under a menu the player stands still: an inactive player reads no input
// and gives its ground no motion. It is found by its global name wherever
// it is, waiting or copied into the game.
void PauseUnderMenus(Object& world) {
  AppendToScript(world, "ShowTitle", "global/Walker.SetActive(0);");
  AppendToScript(world, "Play", "global/Walker.SetActive(1);");
}

void BuildWalk(Object& world, const std::string& worldName) {
  Object* stage = world.FindChildByName("Stage");
  if (stage == nullptr) return;
  AddPlaced(*stage, kClassObject, "Mission", "this.SetPosition(0, 0, 0);");
  Object& walk = AddPlaced(*stage, kClassObject, "Walk", "this.SetPosition(0, 0, 0);");
  walk.SetActive(false);
  Object& walker = *CreateObject(kClassPlayerFPS, nullptr, walk, "Walker");
  walker.ExecuteCommand(177, nullptr);
  RunScript(walker, kStart);
  AddRadar(AddHud(walk), worldName);
  PauseUnderMenus(world);
  Object& keys = *CreateObject(kClassInput, nullptr, *stage, "WalkKeys");
  RunScript(keys, "this.AddInputEvent(Walk); this.SetInputEventID(" + std::to_string(kKeyF) +
                      "); this.SetInputEventName(OnInputWalk);");
  // A copied window lets go of its sprite and font; collecting the copy's
  // resources takes them up again (they were loaded with the World's). A
  // copy is not in the global list until its access is set again. The key
  // goes with the walk it brought out, so a second F names nothing.
  AddScript(keys, "OnInputWalk",
            "parent/Walk.Copy(parent/Mission); parent/Walk.Delete(); parent/parent/parent.LoadResources(/" +
                worldName + "/Stage/Mission); parent/Mission/Walk/Walker.SetGlobalScriptAccess(1); "
                "this.SetInputEventList(0); this.DeleteInputEvent();");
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
