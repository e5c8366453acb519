#include "demo/places/DemoChase.h"

#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "tools/FigureWriter.h"
#include "tools/NavMeshBuilder.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

// The chase lies behind the walk's start (z -9), out of the stage camera's
// view: the wall crosses it at z -14.5 between the spawn point and the
// player.
constexpr float kWallZ = -14.5f;
constexpr float kWallHalfWidth = 3.0f;
constexpr const char* kSpawnAt = "this.SetPosition(0, 0.5, -18.5);";
// The graph covers the ground slab (x and z from -20 to 20) in cells of one
// unit; the wall's row of cells is left out.
constexpr int kGraphCells = 40;
constexpr float kGraphCorner = -20.0f;
// The ground collides with bit 0, which the characters and the wall carry.
constexpr const char* kWallSetUp =
    "this.SetUsePhysics(1); this.AddGeometry(); this.SetGeometryType(1); this.SetGeometryDimension(6, 2, 0.4); "
    "this.SetGeometryCollisionBits(1); this.SetGeometryCategoryBits(1);";
// The runner's ball also carries a category bit of its own (16384), which
// only the player's keep-off trigger meets.
constexpr const char* kBodySetUp =
    "this.SetWSOrientation(1); this.SetUsePhysics(1); this.SetEnableRigidBody(1); this.AddGeometry(); "
    "this.SetGeometryType(0); this.SetGeometryDimension(0.5, 0, 0); this.SetGeometryMassByDensity(1); "
    "this.SetGeometryCallback(1); this.SetGeometryCollisionBits(1); this.SetGeometryCategoryBits(16385);";
// Within the keep-off trigger round the player the runner stops running: it
// takes a step or two as it turns to face the player and stands watching,
// some three and a half units off, where the player sees past it; once the
// player is out of it again the runner runs after it.
constexpr const char* kKeepOffSetUp =
    "this.SetPosition(0, 1, 0); this.SetTriggerRadius(4.5); this.SetGeometryCollisionBits(16384);";

// The player copied into the mission, named by its place: its global name
// also names the template the copy came from, until that goes.
std::string PlayerPath(const std::string& worldName) { return "/" + worldName + "/Stage/Mission/Walk/Walker"; }

std::string RunAfter(const std::string& worldName) {
  return "AIPlayerBeginTaskRunTo(" + PlayerPath(worldName) + "); ";
}

bool IsWallCell(int x, int z) {
  const float left = kGraphCorner + static_cast<float>(x);
  const float near = kGraphCorner + static_cast<float>(z);
  return left >= -kWallHalfWidth && left < kWallHalfWidth && near <= kWallZ && near + 1 > kWallZ;
}

void AddWallAndGraph(Object& stage) {
  Object& wall = AddPlaced(stage, kClassObject, "ChaseWall",
                           "this.SetPosition(0, 1, " + std::to_string(kWallZ) + "); " + kWallSetUp);
  AddPlaced(wall, kClassMesh, "Look", "this.SetScale(3.75, 1.25, 0.25); this.AddMesh(Crate);");
  // The graph stands at the stage's origin, its mesh from the corner on.
  auto& graph = static_cast<VisionGraph&>(AddPlaced(stage, kClassVisionGraph, "ChaseFloor", ""));
  const NavMeshData mesh =
      BuildGridNavMesh(kGraphCells, kGraphCells, 1.0f, Vector3{kGraphCorner, 0, kGraphCorner}, IsWallCell);
  graph.GetMesh().SetMesh(mesh.vertices, mesh.triangles);
}

// The template stays inactive in the walk; the spawn point's clone is the
// runner. Its figure stands on the ball's bottom.
void AddSpawn(Object& walk, const std::string& worldName) {
  Object& chaser = AddPlaced(walk, kClassAIPlayer, "Chaser",
                             std::string(kBodySetUp) + " this.SetAIPlayerDamage(0); this.SetAIPlayerWalkAnimation(" +
                                 kFigureStride + "); this.SetAIPlayerRunAnimation(" + kFigureSprint + ");");
  chaser.SetActive(false);
  Object& feet = AddPlaced(chaser, kClassObject, "Feet", "this.SetPosition(0, -0.5, 0);");
  AddFigureSkin(feet, {"Idle", kFigureStride, kFigureSprint});
  AddScript(chaser, "OnSpawn", "this." + RunAfter(worldName) + "this.AIPlayerInsertTaskLast();");
  Object& point = AddPlaced(walk, kClassSpawnPoint, "ChaseSpawn", kSpawnAt);
  RunScript(point, "this.AddSpawnPointObject(); this.SetSpawnPointObjectList(0); "
                   "this.SetSpawnPointObjectPath(parent/Chaser);");
  AddScript(point, "OnPrecalculate", "this.SpawnObject();");
}

// The trigger rides on the player; the runner that enters or leaves it
// is the events' sender.
void AddKeepOff(Object& walker, const std::string& worldName) {
  Object& keepOff = AddPlaced(walker, kClassTrigger, "KeepOff", "");
  keepOff.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(keepOff, kKeepOffSetUp);
  const std::string restart = "local.AIPlayerClearTaskList(); local.";
  const std::string insert = "local.AIPlayerInsertTaskLast();";
  const std::string watch =
      "AIPlayerBeginTaskTurnAt(" + PlayerPath(worldName) + "); local.SetAIPlayerTaskTimeInfinite(); ";
  SetScriptText(keepOff, "OnTriggerEnter", restart + watch + insert);
  AddScript(keepOff, "OnTriggerExit", restart + RunAfter(worldName) + insert);
}

void BuildChase(Object& world, const std::string& worldName) {
  Object* stage = world.FindChildByName("Stage");
  Object* walk = stage != nullptr ? stage->FindChildByName("Walk") : nullptr;
  Object* walker = walk != nullptr ? walk->FindChildByName("Walker") : nullptr;
  if (walker == nullptr) return;
  AddWallAndGraph(*stage);
  AddSpawn(*walk, worldName);
  AddKeepOff(*walker, worldName);
}

}  // namespace

void AddDemoChase(SceneDescription& scene, const std::string& worldName) {
  scene.buildObjects = [build = scene.buildObjects, worldName](Object& root) {
    build(root);
    if (Object* world = root.FindChildByName(worldName, kClassWorld)) BuildChase(*world, worldName);
  };
}

}  // namespace tge
