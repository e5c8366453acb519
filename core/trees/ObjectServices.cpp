#include "core/trees/ObjectServices.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/MemoryBudget.h"
#include "core/object/ChildIndex.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandArgs.h"
#include "core/world/File.h"
#include "core/registry/ObjectFactory.h"
#include "core/SaidOnce.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// A copy's own steps besides the objects it makes: its place handed over,
// its activation, its transforms worked out and its physics started.
constexpr long long kWorkPerCopyPlaced = 64;

// The objects a copy of root makes, and the entries of their large
// parents' indexes.
long long WeighCopy(const Object& root) {
  long long units = kWorkPerObjectMade;
  const int children = root.GetChildCount();
  if (static_cast<std::size_t>(children) > Object::kChildrenIndexedFrom) units += kWorkPerChildIndexed * children;
  for (int i = 0; i < children; ++i) units += WeighCopy(*root.GetChild(i));
  return units;
}

// A copy is one step: the objects it will make are weighed before it is
// made, and a copy the work left cannot pay for is not made (the work is
// then spent, and the script stops as its bound says), so that a runaway
// of copies ends at the bound rather than a whole copy past it.
bool WorkPaysForCopy(const Object& source) {
  const long long units = WeighCopy(source);
  if (ScriptWorkPays(units)) return true;
  ChargeScriptWork(units);
  return false;
}

bool IsInSubtree(const Object& object, const Object& root) {
  for (const Object* at = &object; at != nullptr; at = at->GetParent()) {
    if (at == &root) return true;
  }
  return false;
}

// Children first, as the subtree is destroyed: a Space leaves its World's
// list while the World is still reachable. The objects retired.
std::size_t RetireSubtree(Object& root) {
  ChargeScriptWork(kWorkPerObjectDeleted);
  std::size_t retired = 1;
  for (int i = 0; i < root.GetChildCount(); ++i) retired += RetireSubtree(*root.GetChild(i));
  root.Retire();
  return retired;
}

void HandOverPlace(Object& root, Object& parent) {
  BroadcastCommand(root, kCommandSetSpace, parent.GetSpace());
  BroadcastCommand(root, kCommandSetWorld, parent.GetWorld());
}

}  // namespace

void BroadcastCommand(Object& root, std::uint32_t commandId, void* block) {
  ArgumentBlock broadcast;
  broadcast.Push(static_cast<std::int32_t>(commandId)).PushPointer(block);
  root.ExecuteCommand(kCommandBroadcast, broadcast.Data());
}

void RaiseEventInTree(Object& root, std::int32_t eventId, Object* sender) {
  ArgumentBlock event;
  event.Push(eventId).PushPointer(sender);
  root.ExecuteCommand(kCommandRaiseEvent, event.Data());
}

ObjectServices::ObjectServices() : objectFile_(dataPath_, dataRoot_) {}

// A file that cannot be read changes nothing: parent keeps what it held,
// and nothing is started or told again. Once read, the steps after the load
// run whatever it gave: what was loaded before a nested failure still has
// to join the World and start. It joins the World the parent stands in (a
// level File inside a World), else the root's. Their events may delete
// what is being started: its memory waits until the steps are done. The
// scripts those events run are the level's own, under work of their own.
bool ObjectServices::OpenObjectFile(Object& parent, const std::string& name,
                                    const std::function<void()>& makeRoom) {
  const LoadedScripts scripts(parent);
  const DeletionHold hold;
  if (!objectFile_.Load(parent, name, makeRoom)) return false;
  World* world = parent.GetWorld() != nullptr ? parent.GetWorld() : rootWorld_;
  if (world != nullptr) BroadcastCommand(parent, kCommandSetWorld, world);
  parent.Precalculate();
  RaiseEventInTree(parent, File::kOnFileLoaded);
  parent.ExecuteCommand(kCommandCreatePhysics, nullptr);
  parent.ExecuteCommand(kCommandStartPhysics, nullptr);
  lastOpenedFile_ = name;
  return true;
}

bool ObjectServices::SaveObjectFile(Object& root, const std::string& name) {
  return objectFile_.Save(root, name, false, false);
}

void FinishSpawn(Object& spawner, Object& clone, const SpawnPlacement* placement) {
  if (placement != nullptr) {
    if (placement->ownOrientation) clone.SetInheritOrientation(false);
    clone.SetWSOrientation(true);
    clone.SetPosition(placement->position, true);
    clone.SetRotation(placement->rotation, true);
  }
  const DeletionHold hold;
  clone.ExecuteCommand(kCommandCreatePhysics, nullptr);
  clone.ExecuteCommand(kCommandStartPhysics, nullptr);
  clone.InvalidateTransform();
  spawner.FireEvent(kEventOnSpawnObject, &clone);
  clone.FireEvent(kEventOnSpawn, &spawner);
}

Object* ObjectServices::CloneObject(const Object& source, Object& parent, bool activate, bool precalculate,
                                    bool startPhysics) {
  if (IsInSubtree(parent, source) || !parent.CheckRoomFor(source, "Copy") ||
      !CheckObjectRoomFor(source, "Copy of \"" + source.GetName() + "\"", parent) || !WorkPaysForCopy(source)) {
    return nullptr;
  }
  const DeletionHold hold;
  Object* copy = CloneSubtreeOrNothing(source, parent);
  if (copy == nullptr) return nullptr;
  ChargeScriptWork(kWorkPerCopyPlaced);
  HandOverPlace(*copy, parent);
  if (activate) {
    std::int32_t on = 1;
    copy->ExecuteCommand(kCommandSetActive, &on);
  }
  if (precalculate) copy->Precalculate();
  if (startPhysics) {
    copy->ExecuteCommand(kCommandCreatePhysics, nullptr);
    copy->ExecuteCommand(kCommandStartPhysics, nullptr);
  }
  return copy->IsRetired() ? nullptr : copy;
}

// Memory running out part way takes back what was copied, and so does a
// copy whose storage passed the budget: the room checked before the copy
// counts what a type tells of its storage, the copy charges all it holds.
Object* ObjectServices::CloneSubtreeOrNothing(const Object& source, Object& parent) {
  const int place = parent.GetChildCount();
  std::string failure;
  try {
    Object* copy = CloneObjectTree(source, parent);
    if (GetMemoryBudget().Fits(0)) return copy;
    failure = "refused: " + BudgetPassed();
  } catch (const std::bad_alloc&) {
    failure = "given up: memory ran out";
  }
  SayOnce("Objects: Copy of \"" + source.GetName() + "\" under \"" + parent.GetTreePath() + "\" " + failure + "\n");
  if (Object* partial = parent.GetChild(place)) DeleteDetachedObject(parent.DetachChild(*partial), false);
  return nullptr;
}

// A copy of a global-access object is reachable by its name as the source
// is.
Object* ObjectServices::CloneObjectTree(const Object& source, Object& newParent) {
  if (IsInSubtree(newParent, source)) return nullptr;
  Object* copy = newParent.AddChild(CreateObject(source.GetClassId(), &source, nullptr));
  if (copy == nullptr) return nullptr;
  if (copy->HasFlag(kFlagGlobalScriptAccess)) AddGlobalAccessObject(*copy);
  for (int i = 0; i < source.GetChildCount(); ++i) CloneObjectTree(*source.GetChild(i), *copy);
  return copy;
}

bool ObjectServices::MoveObject(Object& object, Object& newParent) {
  Object* oldParent = object.GetParent();
  if (oldParent == nullptr || IsInSubtree(newParent, object) || !newParent.CheckRoomFor(object, "Move")) return false;
  oldParent->ExecuteCommand(kCommandChildMoved, &object);
  if (!newParent.AddChild(object)) return false;
  newParent.ExecuteCommand(kCommandChildAdded, &object);
  HandOverPlace(object, newParent);
  object.InvalidateTransform();
  return true;
}

// Under a hold too: the walks that hold survive their children leaving, and
// the hold keeps only the memory.
void ObjectServices::DeleteObject(Object& object, bool deferred) {
  if (!deferred) {
    DeleteNow(object);
    return;
  }
  if (object.IsDeletionQueued()) return;
  object.SetDeletionQueued(true);
  pending_.emplace_back(&object);
  ChargeWaiting();
}

// Deferred, the subtree goes on working outside the tree until the next
// frame step: its scripts, commands, scheduled calls and global entries
// stay; only its place in the tree is gone.
void ObjectServices::DeleteDetachedObject(std::unique_ptr<Object> object, bool deferred) {
  if (!object) return;
  if (!deferred) {
    Retire(std::move(object));
    return;
  }
  pendingDetached_.push_back(std::move(object));
  ChargeWaiting();
}

// An object without a parent is owned by whoever detached it, not the tree.
void ObjectServices::DeleteNow(Object& object) {
  Object* parent = object.GetParent();
  if (parent == nullptr) return;
  HoldDeletions();
  parent->ExecuteCommand(kCommandChildDeleted, &object);
  Retire(parent->DetachChild(object));
  ReleaseDeletions();
}

void ObjectServices::Retire(std::unique_ptr<Object> object) {
  if (!object) return;
  retiredObjects_ += RetireSubtree(*object);
  retired_.push_back(std::move(object));
  DestroyRetiredUnlessHeld();
}

// A detached subtree still at work may point at anything that left the
// tree after it (the Space it was filed in, say): what was retired waits
// until no such subtree stands.
void ObjectServices::DestroyRetiredUnlessHeld() {
  ChargeWaiting();
  if (holds_ == 0 && frameHolds_ == 0 && pendingDetached_.empty()) DestroyRetired();
}

// A destructor may hand over more; they go too.
void ObjectServices::DestroyRetired() {
  while (!retired_.empty()) {
    std::vector<std::unique_ptr<Object>> retired;
    retired.swap(retired_);
    retiredObjects_ = 0;
    ChargeWaiting();
    for (auto& object : retired) DestroyObjectTree(std::move(object));
  }
}

void ObjectServices::DeletePendingObjects() {
  std::vector<ObjectRef<Object>> queued;
  queued.swap(pending_);
  std::vector<std::unique_ptr<Object>> detached;
  detached.swap(pendingDetached_);
  for (auto& object : detached) {
    retiredObjects_ += RetireSubtree(*object);
    retired_.push_back(std::move(object));
  }
  for (const ObjectRef<Object>& ref : queued) {
    if (Object* object = ref.Get()) {
      object->SetDeletionQueued(false);
      DeleteNow(*object);
    }
  }
  DestroyRetiredUnlessHeld();
}

// An object queued by a reference, and every object retired, also holds an
// anchor (one allocation of a shared count and a pointer), made for it when
// nothing else had asked for one.
void ObjectServices::ChargeWaiting() {
  constexpr std::size_t kAnchorBytes = 32;
  waitingBytes_.Set((pending_.size() + retiredObjects_) * kAnchorBytes +
                    pending_.capacity() * sizeof(ObjectRef<Object>) +
                    (pendingDetached_.capacity() + retired_.capacity()) * sizeof(std::unique_ptr<Object>));
}

void ObjectServices::HoldDeletions() { ++holds_; }

// What left the tree under the hold is freed now unless the frame hold
// keeps it.
void ObjectServices::ReleaseDeletions() {
  --holds_;
  DestroyRetiredUnlessHeld();
}

void ObjectServices::ReleaseFrame() {
  --frameHolds_;
  DestroyRetiredUnlessHeld();
}

void ObjectServices::AddGlobalAccessObject(Object& object) { globalAccess_.Add(object); }

void ObjectServices::RemoveGlobalAccessObject(Object& object) { globalAccess_.Remove(object); }

Object* ObjectServices::FindGlobalAccessObject(std::string_view name) const { return globalAccess_.Find(name); }

bool ObjectServices::CreateObjectPhysics(Object&) { return false; }

void ObjectServices::DestroyObjectPhysics(Object&) {}

void ObjectServices::SpawnGlobalHitEffects(std::uint32_t, Object&, const Matrix4&, const Vector3*, float) {}

void ObjectServices::AddUpdateObject(World& world, Object& object) { world.AddUpdateObject(object); }

void ObjectServices::RemoveUpdateObject(World&, Object& object) { World::RemoveUpdateObject(object); }

float ObjectServices::GetFrameTime(const World& world) const { return world.GetFrameTime(); }

float ObjectServices::GetFrameRate(const World& world) const { return world.GetFrameRate(); }

float ObjectServices::GetWorldTime(const World& world) const { return static_cast<float>(world.GetTime()); }

}  // namespace tge
