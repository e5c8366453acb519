// third_person_writer STAGING_DIR: writes a small third-person game into
// STAGING_DIR/Data with the engine's own writers. A yard under a sky: a
// figure the player walks with W, A, S and D, seen from behind; a gem that
// chimes and counts into a Data value shown at the top left when the player
// walks into it; a wall with a door that opens when the player comes near;
// a chaser behind a hedge that runs round it to the player over a
// navigation graph; and a title window with Start and Quit. Pack
// STAGING_DIR with tge_pack and start tarnwick beside the archive and
// init.txt.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "tools/FigureWriter.h"
#include "tools/GameResources.h"
#include "tools/NavMeshBuilder.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

// The yard: ground whose top is at height 0; across it at z = 3.5 a wall
// with a doorway 1.2 wide and 2.2 high, and from the wall's right end a
// hedge running back along x = 4, open at its far end (z = -5).
struct Box {
  const char* name;
  Vector3 centre;
  Vector3 size;
  const char* material;
};
constexpr Box kBoxes[] = {
    {"Ground", {0, -0.1f, 0}, {30, 0.2f, 30}, "Grass"},
    {"WallLeft", {-2.6f, 1.5f, 3.5f}, {4, 3, 0.4f}, "Stone"},
    {"WallRight", {2.5f, 1.5f, 3.5f}, {3.8f, 3, 0.4f}, "Stone"},
    {"WallOverDoor", {0, 2.6f, 3.5f}, {1.2f, 0.8f, 0.4f}, "Stone"},
    {"Hedge", {4.2f, 1, -0.6f}, {0.4f, 2, 8.6f}, "Leaves"},
};
// The ground ends 15 from the middle on every side. Fences along its edges,
// collision geometry with no mesh, keep the player and the chaser on it: a
// player who walked off would fall for good.
constexpr float kGroundEdge = 15.0f;
constexpr Box kFences[] = {
    {"FenceNear", {0, 1.5f, -kGroundEdge - 0.2f}, {30.8f, 3, 0.4f}, nullptr},
    {"FenceFar", {0, 1.5f, kGroundEdge + 0.2f}, {30.8f, 3, 0.4f}, nullptr},
    {"FenceLeft", {-kGroundEdge - 0.2f, 1.5f, 0}, {0.4f, 3, 30.8f}, nullptr},
    {"FenceRight", {kGroundEdge + 0.2f, 1.5f, 0}, {0.4f, 3, 30.8f}, nullptr},
};
constexpr Vector3 kLeafSize{1.2f, 2.2f, 0.1f};
constexpr Vector3 kGemSize{0.35f, 0.35f, 0.35f};

// The navigation graph covers the ground in cells of one unit from its
// corner; a cell within half a unit of a wall or the hedge is left out,
// so that the chaser's path keeps its body clear of them.
constexpr int kGraphCells = 30;
constexpr float kGraphCorner = -15.0f;
constexpr float kClearance = 0.5f;

std::string Triple(const Vector3& v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

// A chime: two bright tones, the second a fifth above, fading over half a
// second.
std::vector<float> MakeChime() {
  std::vector<float> samples(kSoundRate / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / kSoundRate;
    const float pitch = t < 0.12f ? 880.0f : 1320.0f;
    samples[i] = 0.4f * std::sin(2 * std::numbers::pi_v<float> * pitch * t) * (1 - t / 0.5f);
  }
  return samples;
}

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  AddMaterial(resources, "Grass", {0.35f, 0.6f, 0.3f, 1});
  AddMaterial(resources, "Stone", {0.7f, 0.68f, 0.62f, 1});
  AddMaterial(resources, "Leaves", {0.15f, 0.4f, 0.2f, 1});
  MaterialResource& wood = AddMaterial(resources, "Wood", {0.55f, 0.3f, 0.15f, 1});
  MaterialResource& gem = AddMaterial(resources, "GemGlow", {0.3f, 0.7f, 1, 1});
  gem.colors.emissive = {0.2f, 0.5f, 0.8f, 1};
  for (const Box& box : kBoxes) {
    auto* material = static_cast<MaterialResource*>(resources.LookupResource(box.material, kMaterialResource));
    if (AddTexturedBox(resources, dataFolder, box.name, box.size, material) == nullptr) return false;
  }
  return AddTexturedBox(resources, dataFolder, "Leaf", kLeafSize, &wood) != nullptr &&
         AddTexturedBox(resources, dataFolder, "GemMesh", kGemSize, &gem) != nullptr &&
         AddSound(resources, dataFolder, "Chime", MakeChime(), SoundPlace::kFlat) != nullptr &&
         AddFigureResources(resources, dataFolder) && AddMenuSkin(resources, dataFolder);
}

// A solid box's placement and collision geometry: the ground, the wall, the
// hedge and the fences stop the player and the chaser (collision bit 1 meets
// the player's category 7 and the chaser's 1).
std::string SolidBox(const Box& box) {
  return "this.SetPosition(" + Triple(box.centre) + "); this.AddGeometry(); this.SetGeometryType(1); "
         "this.SetGeometryDimension(" + Triple(box.size) + "); this.SetGeometryCollisionBits(1); "
         "this.SetGeometryCategoryBits(1);";
}

void AddBoxes(Object& yard) {
  for (const Box& box : kBoxes) {
    AddPlaced(yard, kClassMesh, box.name, "this.AddMesh(" + std::string(box.name) + "); " + SolidBox(box));
  }
  for (const Box& fence : kFences) AddPlaced(yard, kClassObject, fence.name, SolidBox(fence));
}

// The player: InitializeNewObject gives it its capsule body, its follow
// camera and its skin mesh, which DressCharacter dresses as the figure
// walking and running by its animations' root. The camera looks at the
// figure's chest from behind and above.
void AddPlayer(Object& yard) {
  Object& player = AddPlaced(yard, kClassPlayerTP, "Player", "this.InitializeNewObject(); this.SetPosition(0, 0.1, -4);");
  Object& skin = DressCharacter(player);
  RunScript(skin, "this.SetPosition(0, -0.1, 0);");
  RunScript(*player.FindChildByName("CameraTarget"), "this.SetPosition(0, 2, 0);");
  RunScript(*player.FindChildByClass(kClassCamera),
            "this.SetCameraPositionYOffset(0.8); this.SetCameraPositionDistance(6); "
            "this.SetCameraTarget(parent/CameraTarget);");
}

// The gem floats over the ground inside a Trigger, whose sensor (made by
// InitializeNewObject) notices the player's body. Walking into it chimes,
// adds one to the Data value Gems, shows the count and takes the gem away.
void AddGem(Object& yard) {
  AddPlaced(yard, kClassSound, "Chimes", "this.AddSound(Chime);");
  Object& pickUp = AddPlaced(yard, kClassTrigger, "GemPickUp",
                             "this.InitializeNewObject(); this.SetPosition(0, 0.8, -1.5); this.SetTriggerRadius(0.6);");
  AddPlaced(pickUp, kClassMesh, "Gem", "this.SetPosition(0, 0, 0); this.SetRotationY(0.8); this.AddMesh(GemMesh);");
  SetScriptText(pickUp, "OnTriggerEnter",
                "parent/Chimes.SoundPlay(Chime); /Game/Score.AddDataUInt(Gems, 1); "
                "/Game/Hud/GemCount.SetTextByUInt(/Game/Score.GetDataUInt(Gems)); this.Delete();");
}

// The door turns its leaf "Door1" about the hinge on the doorway's left
// edge; a Trigger before the doorway opens it as the player comes near.
void AddDoor(Object& yard) {
  Object& door = AddPlaced(yard, kClassDoor, "Door",
                           "this.SetPosition(0, 0, 3.5); this.SetDoorType(1); this.SetDoorOpenTime(1); "
                           "this.SetDoorOpenAngle(1.6);");
  Object& hinge = *door.FindChildByName("Door1");
  RunScript(hinge, "this.SetPosition(-0.6, 0, 0);");
  AddPlaced(hinge, kClassMesh, "Leaf", "this.SetPosition(0.6, 1.1, 0); this.AddMesh(Leaf);");
  Object& near = AddPlaced(yard, kClassTrigger, "DoorStep",
                           "this.InitializeNewObject(); this.SetPosition(0, 0.8, 1.5); this.SetTriggerRadius(0.8);");
  SetScriptText(near, "OnTriggerEnter", "parent/Door.DoorOpen();");
}

bool IsBlockedCell(int x, int z) {
  const float left = kGraphCorner + static_cast<float>(x), near = kGraphCorner + static_cast<float>(z);
  for (const Box& box : kBoxes) {
    if (box.centre.y < 0) continue;  // the ground
    const float halfX = box.size.x / 2 + kClearance, halfZ = box.size.z / 2 + kClearance;
    if (left < box.centre.x + halfX && left + 1 > box.centre.x - halfX && near < box.centre.z + halfZ &&
        near + 1 > box.centre.z - halfZ) {
      return true;
    }
  }
  return false;
}

// The chaser: an AIPlayer on a ball body, its figure standing on the
// ball's bottom. It searches its path over the first VisionGraph of its
// Space, whose mesh the navigation-mesh builder makes; Start sends it
// running to the player.
void AddChaser(Object& yard) {
  auto& graph = static_cast<VisionGraph&>(AddPlaced(yard, kClassVisionGraph, "Paths", ""));
  const NavMeshData mesh =
      BuildGridNavMesh(kGraphCells, kGraphCells, 1.0f, Vector3{kGraphCorner, 0, kGraphCorner}, IsBlockedCell);
  graph.GetMesh().SetMesh(mesh.vertices, mesh.triangles);
  Object& chaser = AddPlaced(yard, kClassAIPlayer, "Chaser",
                             "this.SetPosition(9, 0.5, 2); this.SetRotationY(-1.5708); this.SetWSOrientation(1); "
                             "this.SetUsePhysics(1); this.SetEnableRigidBody(1); this.AddGeometry(); "
                             "this.SetGeometryType(0); this.SetGeometryDimension(0.5, 0, 0); "
                             "this.SetGeometryMassByDensity(1); this.SetGeometryCallback(1); "
                             "this.SetGeometryCollisionBits(1); this.SetGeometryCategoryBits(1);");
  Object& feet = AddPlaced(chaser, kClassObject, "Feet", "this.SetPosition(0, -0.5, 0);");
  AddPlaced(feet, kClassSkinMesh, "Figure", "");
  DressCharacter(chaser);
}

void BuildYard(Object& world) {
  RunScript(world, "this.SetWorldEnablePhysics(1);");
  Object& yard = AddPlaced(world, kClassSpace, "Yard",
                           "this.SetSpaceBoxMin(-20, -20, -20); this.SetSpaceBoxMax(20, 20, 20);");
  AddPlaced(yard, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.5, 0.7, 0.95, 1); this.SetEnvironmentFogNear(30); "
            "this.SetEnvironmentFogFar(60); this.SetEnvironmentFogEnable(1);");
  AddPlaced(yard, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.5); this.SetLightColor(0.8, 0.8, 0.75, 1); "
            "this.SetLightAmbient(0.4, 0.4, 0.45, 1);");
  AddBoxes(yard);
  AddPlayer(yard);
  AddGem(yard);
  AddDoor(yard);
  AddChaser(yard);
}

// The count: a Data value Gems (a Dword: its type is set before its name,
// as setting the type names the value after it) and the HUD's texts at the
// top left. A World draws only the screen items under a main window it has
// started (the title's scripts start this one), and a Text shows at depths
// from -1 to 0. The texts are placed on an 800 x 600 screen, which the
// HUD scales to the screen as the title is scaled (WindowAdjustSize). The
// label is plain text, not a path into a text database.
void BuildScore(Object& world) {
  AddPlaced(world, kClassData, "Score", "this.AddData(); this.SetDataType(2); this.SetDataName(Gems);");
  Object& hud = AddPlaced(world, kClassWindow, "Hud",
                          "this.SetPosition(0, 0, 0); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1);");
  AddPlaced(hud, kClassText, "GemLabel",
            "this.SetPosition(20, 16, 0); this.SetScale(2, 2, 1); this.SetTextFont(MenuFont); "
            "this.SetWindowEnableTextTranslation(0); this.SetTextText(Gems);");
  AddPlaced(hud, kClassText, "GemCount",
            "this.SetPosition(150, 16, 0); this.SetScale(2, 2, 1); this.SetTextFont(MenuFont); this.SetTextByUInt(0);");
}

// The title stands over the yard and the HUD; while it shows the player
// stands and the chaser waits, and Start sends the chaser after the player.
void BuildTitle(Object& world) {
  AddTitleMenu(world, {"Third Person", "0.1, 0.3, 0.5, 1",
                       "this/Hud.Start(); this/Yard/Player.SetPlayerTPPauseMovement(1); "
                       "this/Yard/Player.SetPlayerTPPauseCamera(1); this/Yard/Chaser.AIPlayerClearTaskList();",
                       "/Game/Yard/Player.SetPlayerTPPauseMovement(0); /Game/Yard/Player.SetPlayerTPPauseCamera(0); "
                       "/Game/Yard/Chaser.AIPlayerBeginTaskRunTo(/Game/Yard/Player); "
                       "/Game/Yard/Chaser.AIPlayerInsertTaskLast();"});
}

}  // namespace

int main(int argc, char** argv) {
  const auto build = [](Object& engine) {
    Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
    BuildYard(world);
    BuildScore(world);
    BuildTitle(world);
  };
  return RunSceneWriter(argc, argv, "third_person_writer", &AddResources, {{"Global.sac", build}});
}
