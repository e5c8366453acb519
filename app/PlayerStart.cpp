/*
 * Starts the game at a chosen point instead of through the global scene's own start. StartPlayer
 * loads the player scene into a File object only to learn whether the player path resolves, builds
 * the world through LoadLevel, looks up the object named "Player" and the space holding the start
 * point, and hands both to PlacePlayer before the engine's start-game command.
 */
#include "app/PlayerStart.h"

#include "app/StartupConfig.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {


World& LoadLevel(Engine& engine, const StartupConfig& config) {
  auto& world = static_cast<World&>(*CreateObject(kClassWorld, nullptr, engine, "World"));
  // Physics is switched on by script before the scene file loads, and the world is started only
  // once its objects are in.
  RunScriptText(world, "this.SetWorldEnablePhysics(1);", nullptr);
  world.Precalculate();
  world.FileLoadObjects(config.globalScene);
  world.ExecuteCommand(World::kStartWorld, nullptr);
  return world;
}

void PlacePlayer(Object& player, Object& space, const Vector3& start) {
  player.SetWSOrientation(true);
  player.SetPosition(start, true);
  player.ExecuteCommand(kCommandCreatePhysics, nullptr);
  player.ExecuteCommand(kCommandStartPhysics, nullptr);
  player.InvalidateTransform();
  player.FireEvent(kEventOnSpawn, &space);
}

}  // namespace

// Only whether the player path names an object counts: it asks for a copy
// of "Player" rather than "Player" itself.
bool StartPlayer(Engine& engine, const StartupConfig& config) {
  auto& file = static_cast<File&>(*CreateObject(kClassFile, nullptr, engine, "File"));
  file.FileLoadObjects(config.playerScene);
  const bool copyPlayer = ResolveScriptPath(file, config.playerPath, nullptr) != nullptr;
  World& world = LoadLevel(engine, config);
  Object* player = world.FindChildByName("Player");
  Space* space = world.FindSpaceAt(nullptr, config.playerStart);
  // With no space at the start point, false comes back before any player is placed or the game is
  // started.
  if (space == nullptr) return false;
  if (player != nullptr && copyPlayer) player = engine.GetServices().CloneObject(*player, *space, true, true, false);
  if (player != nullptr) PlacePlayer(*player, *space, config.playerStart);
  engine.ExecuteCommand(kCommandStartGame, nullptr);
  return true;
}

}  // namespace tge
