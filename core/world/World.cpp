#include "core/world/World.h"

#include <algorithm>
#include <utility>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/trees/ObjectServices.h"

namespace tge {
namespace {

constexpr double kMaxFrameTime = 0.1;

}  // namespace

World::World() : File(kClassWorld), scheduler_(*this) {
  SetFileFlag(kFileAutoLoad, false);
  SetWorld(this);
  liveWorlds_.push_back(this);
  if (clock_) previousTime_ = currentTime_ = clock_();
}

// Objects still holding bodies outlive the physics world's record; the
// physics wrapper frees the library world with the last of them.
World::~World() {
  std::erase(liveWorlds_, this);
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (run_.physicsWorld != nullptr && hooks != nullptr) hooks->DestroyPhysics(*this);
}

void World::Retire() {
  std::erase(liveWorlds_, this);
  File::Retire();
}

bool World::IsLive(const World* world) {
  return world != nullptr && std::find(liveWorlds_.begin(), liveWorlds_.end(), world) != liveWorlds_.end();
}

void World::SetPhysics(PhysicsWorld* physicsWorld, PhysicsSpace* collisionSpace) {
  run_.physicsWorld = physicsWorld;
  run_.collisionSpace = collisionSpace;
}

void World::AddPhysicsObject(Object& object) {
  std::erase_if(run_.physicsObjects, [](const ObjectRef<Object>& ref) { return !ref; });
  auto matches = [&object](const ObjectRef<Object>& ref) { return ref == &object; };
  if (std::none_of(run_.physicsObjects.begin(), run_.physicsObjects.end(), matches)) run_.physicsObjects.emplace_back(&object);
}

void World::RemovePhysicsObject(Object& object) {
  std::erase_if(run_.physicsObjects, [&object](const ObjectRef<Object>& ref) { return !ref || ref == &object; });
}

// The copy's Runtime starts fresh: it builds its own physics world at its
// Precalculate, and its Spaces register themselves when they start.
World::World(const World&) = default;

// The copy becomes a World of its own: its scheduler, objects and the list
// of Worlds know it.
void World::CopyFrom(const Object& source) {
  File::CopyFrom(source);
  scheduler_.SetOwner(*this);
  SetWorld(this);
  liveWorlds_.push_back(this);
}

int World::SetTimeMulCommand(CommandArgs args) {
  timeMul_ = args.Get<float>();
  return 1;
}

int World::GetTimeMulCommand(CommandArgs args) {
  args.Set(timeMul_);
  return 1;
}

// The event is raised on the active objects of the subtree, then sent as a
// command to every object of it, both with this World as the sender.
void World::RaiseInSubtree(int eventId) {
  RaiseEventInTree(*this, eventId, this);
  BroadcastCommand(*this, static_cast<std::uint32_t>(eventId), static_cast<Object*>(this));
}

int World::StartWorld(CommandArgs) {
  SetActive(true);
  RaiseInSubtree(kEventOnStartWorld);
  return 1;
}

int World::StopWorld(CommandArgs) {
  RaiseInSubtree(kEventOnStopWorld);
  SetActive(false);
  return 1;
}

int World::DelayCommand(Object& target, int commandId, void* args, float delay, int group,
                        float initialElapsed) {
  scheduler_.Delay(target, commandId, args, delay, group, initialElapsed);
  return 1;
}

int World::RepeatCommand(Object& target, int commandId, void* args, float period, int, float initialElapsed) {
  scheduler_.Repeat(target, commandId, args, period, initialElapsed);
  return 1;
}

int World::InterpolateCommand(Object& target, int commandId, void* args, float duration, float from, float to,
                              int group, float initialElapsed) {
  scheduler_.Interpolate(target, commandId, args, duration, from, to, group, initialElapsed);
  return 1;
}

int World::CancelCommands(Object& target, int commandId, int groupMask) {
  CommandScheduler::Cancel(target, commandId, groupMask);
  return 1;
}

void World::AddUpdateObject(Object& object) { scheduler_.AddUpdate(object); }

void World::RemoveUpdateObject(Object& object) { CommandScheduler::RemoveUpdate(object); }

void World::ReadClock() {
  previousTime_ = currentTime_;
  if (clock_) currentTime_ = clock_();
  const double dt = std::clamp(currentTime_ - previousTime_, 0.0, kMaxFrameTime);
  if (dt > 0) frameRate_ = static_cast<float>(1.0 / dt);
  frameTime_ = static_cast<float>(dt) * timeMul_;
  time_ += frameTime_;
}

// A call that ticks this World again from inside its own tick is ignored:
// the lists are being walked. The hold keeps the memory of this World,
// which a call of the tick may have asked to destroy, until the tick is done.
void World::WorldTick() {
  if (!GetActive() || run_.ticking) return;
  const DeletionHold hold;
  run_.ticking = true;
  run_.stepMark = ++tickCount_;
  ReadClock();
  scheduler_.Run(frameTime_);
  run_.ticking = false;
}

void World::SetFocusWindow(Object* window) {
  if (Object* old = run_.focusWindow.Get(); old != nullptr && old != window) old->DropWindowFocus();
  run_.previousFocusWindow = run_.focusWindow;
  run_.focusWindow.Set(window);
  globalFocus_.Set(window);
}

// A window that stays inactive stays unstarted, so every Precalculate of its
// parent lists it again: it is listed once.
void World::AddWindow(Object& window) {
  if (std::find(run_.windows.begin(), run_.windows.end(), &window) == run_.windows.end()) run_.windows.emplace_back(&window);
}

void World::RemoveWindow(Object& window) {
  for (ObjectRef<Object>* ref : {&globalFocus_, &run_.focusWindow, &run_.previousFocusWindow}) {
    if (*ref == &window) ref->Reset();
  }
  auto it = std::find_if(run_.windows.begin(), run_.windows.end(), [&](const auto& ref) { return ref == &window; });
  if (it != run_.windows.end()) run_.windows.erase(it);
}

// Each World takes the new clock's reading as its own, so a change of
// clocks is no frame of any length.
void World::SetClock(WorldClock clock) {
  clock_ = std::move(clock);
  if (!clock_) return;
  const double now = clock_();
  for (World* world : liveWorlds_) world->previousTime_ = world->currentTime_ = now;
}

const std::vector<World*>& World::GetWorldList() { return liveWorlds_; }

Object* World::GetGlobalFocus() { return globalFocus_.Get(); }

int World::GetDrawnCellCount() { return drawnCells_; }

void World::CountDrawnCell() { ++drawnCells_; }

void World::ResetDrawnCellCount() { drawnCells_ = 0; }

}  // namespace tge
