/*
 * Implements the engine's object services. Opening an object file goes to the core ObjectServices
 * and then discards the waiting input. Building and releasing an object's physics go to the free
 * functions of ObjectPhysicsBuilder. Global hit effects go to the Engine, and nothing spawns when
 * there is none.
 */
#include "engine/EngineObjectServices.h"

#include "engine/Engine.h"
#include "engine/ObjectPhysicsBuilder.h"
#include "services/EngineServices.h"

namespace tge {

bool EngineObjectServices::OpenObjectFile(Object& parent, const std::string& name,
                                          const std::function<void()>& makeRoom) {
  const bool opened = ObjectServices::OpenObjectFile(parent, name, makeRoom);
  // Done whether or not the open succeeded, and only once the core open has returned.
  if (EngineServices* services = GetEngineServices()) services->DiscardWaitingInput();
  return opened;
}

bool EngineObjectServices::CreateObjectPhysics(Object& object) { return tge::CreateObjectPhysics(object); }

void EngineObjectServices::DestroyObjectPhysics(Object& object) { tge::DestroyObjectPhysics(object); }

void EngineObjectServices::SpawnGlobalHitEffects(std::uint32_t mask, Object& parent, const Matrix4& placement,
                                                 const Vector3* direction, float value) {
  if (Engine* engine = GetEngine()) engine->SpawnGlobalHitEffects(mask, parent, placement, direction, value);
}

}  // namespace tge
