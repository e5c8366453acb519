// The World's physics start, its Space list and its frame passes. What
// needs the physics wrapper or the Space type goes through the hooks of
// WorldPhysicsHooks.h.
#include <algorithm>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectHooks.h"
#include "core/world/World.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/trees/ObjectServices.h"

namespace tge {
namespace {

WorldPhysicsHooks* worldPhysicsHooks = nullptr;

}  // namespace

WorldPhysicsHooks* GetWorldPhysicsHooks() { return worldPhysicsHooks; }

void SetWorldPhysicsHooks(WorldPhysicsHooks* hooks) { worldPhysicsHooks = hooks; }

// The physics world exists before the objects start, so their Spaces and
// bodies find it; the Spaces are joined once all have registered.
void World::Precalculate() {
  SetWorld(this);
  BroadcastCommand(*this, kCommandSetWorld, this);
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if ((settings_.flags & kWorldEnablePhysics) != 0 && run_.physicsWorld == nullptr && hooks != nullptr) {
    hooks->CreatePhysics(*this);
  }
  File::Precalculate();
  if (hooks != nullptr) hooks->JoinSpaces(*this);
}

void World::PhysicsStep() {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (GetActive() && run_.physicsWorld != nullptr && hooks != nullptr) hooks->StepPhysics(*this);
}

// Each viewport's camera draws the Spaces of its own World: a camera of
// another World is drawn by that World's pass, so no Space is walked twice
// in one frame.
void World::PostPass() {
  if (!GetActive()) return;
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (hooks != nullptr) {
    hooks->SetPostEffectAmounts(blurAmount_, bloomAmount_);
    hooks->RefileMovedObjects(*this);
  }
  for (int slot = 0; slot < kViewportCount; ++slot) {
    ViewCamera* camera = GetActiveCameraTable().Get(slot);
    if (camera == nullptr || camera->GetSpace() == nullptr || camera->GetWorld() != this) continue;
    const Vector3 eye = camera->GetPositionWS();
    camera->ApplyView();
    DrawSpaces(camera->GetSpace(), eye);
    if (IsRetired()) return;
  }
  DrawWindows();
}

// A window's drawing may run a script that opens or closes windows or
// deletes one, and a listed window may be gone: the list holds them
// weakly. The walk takes the windows as they are into storage reused from
// frame to frame (a nested walk stacks its own above), holds deletions so
// no address is reused under it, and draws each one still listed at its
// turn.
void World::DrawWindows() {
  thread_local std::vector<Object*> taken;
  const DeletionHold hold;
  const std::size_t begin = taken.size();
  for (const ObjectRef<Object>& window : run_.windows) {
    if (window) taken.push_back(window.Get());
  }
  for (std::size_t i = begin; i < taken.size(); ++i) {
    Object* window = taken[i];
    if (std::find(run_.windows.begin(), run_.windows.end(), window) == run_.windows.end()) continue;
    const bool screen = (window->GetWindowFlags() & (kWindowFullscreen | kWindowMainWindow)) != 0;
    if (screen && window->HasFlag(kFlagActionStarted)) window->Draw();
  }
  taken.resize(begin);
}

void World::DrawSpaces(Space* cameraSpace, const Vector3& cameraPosition) {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (hooks == nullptr) return;
  Space* at = FindSpaceAt(cameraSpace, cameraPosition);
  run_.previousFrameStamp = run_.frameStamp;
  ++run_.frameStamp;
  hooks->DrawSpaces(*this, run_.globalSpace, at != nullptr ? at : cameraSpace);
}

Space* World::FindSpaceAt(Space* hint, const Vector3& position) const {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  return hooks != nullptr ? hooks->FindSpaceAt(*this, hint, position) : nullptr;
}

void World::AddSpace(Space& space, bool global) {
  if (std::find(run_.spaces.begin(), run_.spaces.end(), &space) == run_.spaces.end()) run_.spaces.push_back(&space);
  if (global) run_.globalSpace = &space;
}

void World::RemoveSpace(Space& space) {
  if (run_.globalSpace == &space) run_.globalSpace = nullptr;
  if (auto it = std::find(run_.spaces.begin(), run_.spaces.end(), &space); it != run_.spaces.end()) run_.spaces.erase(it);
}

}  // namespace tge
