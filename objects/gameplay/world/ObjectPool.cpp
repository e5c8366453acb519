// ObjectPool's command table, filling, hand-out, take-back and file record.
#include "objects/gameplay/world/ObjectPool.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectMistake.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "core/trees/ObjectServices.h"
#include "objects/scene/effects/HitEffect.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

constexpr int kSpareWords = 4;

void SetActiveSubtree(Object& root, bool active) {
  std::int32_t value = active ? 1 : 0;
  BroadcastCommand(root, kCommandSetActive, &value);
}

std::vector<Object*> Subtree(Object& root) {
  std::vector<Object*> subtree{&root};
  root.CollectDescendants(subtree, -1, -1);
  return subtree;
}

// Every call still pending on the clone or its subtree (a TimerCommand, a
// Lerp, a recording's keys, a fading stop or kill) would reach into its next
// use, as deleting the clone would have ended them.
void CancelPendingCalls(Object& clone) {
  for (Object* object : Subtree(clone)) World::CancelCommands(*object, -1, ~0);
}

// A clone handed out starts as the first: nothing of an earlier use (nor the
// stop given to a new clone, nor the take-back's) is left to run, and no part
// of it is still marked Killed, which a Kill would pass by.
void ClearEarlierUse(Object& clone) {
  CancelPendingCalls(clone);
  for (Object* object : Subtree(clone)) {
    object->ResetAction();
    object->SetFlag(kFlagKilled, false);
  }
}

bool InSubtree(const Object& object, const Object& root) {
  for (const Object* at = &object; at != nullptr; at = at->GetParent()) {
    if (at == &root) return true;
  }
  return false;
}

struct ReuseEntry {
  int classId;
  PoolReuse reuse;
};

std::vector<ReuseEntry>& Reuses() {
  static std::vector<ReuseEntry> reuses;
  return reuses;
}

void StartUseAfresh(Object& clone) {
  const std::vector<ReuseEntry>& reuses = Reuses();
  if (reuses.empty()) return;
  for (Object* object : Subtree(clone)) {
    for (const ReuseEntry& entry : reuses) {
      if (entry.classId == object->GetClassId()) entry.reuse(*object);
    }
  }
}

Object* HandOut(Object& pool, Object& parent, const Matrix4& placement, const Vector3* direction, float intensity) {
  if (pool.GetClassId() != kClassObjectPool) return nullptr;
  return static_cast<ObjectPool&>(pool).GetObject(&parent, &placement, direction, intensity);
}

}  // namespace

// clang-format off
constexpr CommandEntry<ObjectPool> ObjectPool::kCommands[] = {
    {kSetObjectPoolMaxSize, "ObjectPoolMaxSize", P, 0, {kValueDword}, FieldSetter<&ObjectPool::maxSize_>, FieldGetter<&ObjectPool::maxSize_>},
    {kSetObjectPoolGrowSize, "ObjectPoolGrowSize", P, 0, {kValueDword}, FieldSetter<&ObjectPool::growSize_>, FieldGetter<&ObjectPool::growSize_>},
};

std::span<const CommandEntry<ObjectPool>> ObjectPool::Commands() { return kCommands; }
// clang-format on

ObjectPool::ObjectPool() : Object(kClassObjectPool) {}

int ObjectPool::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<ObjectPool> handlers(kClassObjectPool, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandPoolTakeBack && args != nullptr) TakeBack(*static_cast<Object*>(args));
  return Object::ExecuteCommand(id, args);
}

// The store is a run-time child: it is never saved, and a copied store
// (from cloning a filled pool) is not taken for a template, nor is a
// template on its way out.
std::vector<const Object*> ObjectPool::Templates() const {
  std::vector<const Object*> templates;
  for (int i = 0; i < GetChildCount(); ++i) {
    const Object* child = GetChild(i);
    if (!child->IsRunTimeOnly() && !child->HasFlag(kFlagDeleting)) templates.push_back(child);
  }
  return templates;
}

void ObjectPool::Fill() {
  run_.filled = 1;
  const std::vector<const Object*> templates = Templates();
  if (templates.empty()) return;
  Object* store = CreateObject(kClassObject, nullptr, *this, "Pool");
  if (store == nullptr) return;
  store->SetActive(false);
  store->SetRunTimeOnly(true);
  run_.store.Set(store);
  if (maxSize_ > kMaxClones) {
    SayObjectMistake(*this, "MaxSize " + std::to_string(maxSize_) + " is cut to " + std::to_string(kMaxClones) +
                                " clones");
  }
  const std::uint32_t each = std::min(maxSize_, kMaxClones) / static_cast<std::uint32_t>(templates.size());
  for (const Object* source : templates) AddClones(*source, *store, each);
  if (store->IsRetired()) return;
  if (EngineServices* services = GetEngineServices()) {
    std::unique_ptr<ResourceSet> set = services->GetResources().CreateResourceSet(false);
    BroadcastCommand(*store, kCommandCollectResources, set.get());
  }
}

// A clone's scripts run as it is made ready; one may delete the clone, the
// store, the template or the pool: the hand-out's deletion hold keeps their
// memory for the checks after them.
void ObjectPool::AddClones(const Object& source, Object& store, std::uint32_t count) {
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks == nullptr) return;
  for (std::uint32_t i = 0; i < count && !store.IsRetired() && !source.IsRetired(); ++i) {
    Object* clone = hooks->CloneObject(source, store, true, true, false);
    if (clone == nullptr) return;
    clone->Precalculate();
    clone->Stop();
    if (clone->IsRetired()) continue;
    SetActiveSubtree(*clone, false);
    clone->SetPool(this);
    RecordClone(*clone, source);
  }
}

void ObjectPool::RecordClone(Object& clone, const Object& source) {
  CloneRecord& record = run_.clones.emplace_back();
  record.clone.Set(&clone);
  record.source.Set(&source);
  for (Object* object : Subtree(clone)) {
    record.made.emplace_back(object);
    if (!object->HasFlag(kFlagUpdateRegistered)) continue;
    record.updaters.emplace_back(object);
    object->DisableUpdate();
  }
}

std::vector<ObjectPool::CloneRecord>::iterator ObjectPool::FindRecord(const Object& clone) {
  return std::find_if(run_.clones.begin(), run_.clones.end(),
                      [&clone](const CloneRecord& entry) { return entry.clone == &clone; });
}

// An updater that has since left the clone, or gone, is no longer part of
// it.
void ObjectPool::RestoreUpdaters(Object& clone) {
  const auto record = FindRecord(clone);
  if (record == run_.clones.end()) return;
  for (const ObjectRef<Object>& ref : record->updaters) {
    if (Object* object = ref.Get(); object != nullptr && InSubtree(*object, clone)) object->EnableUpdate();
  }
}

// Whole while every object it was made with is in its subtree and not on
// its way out.
bool ObjectPool::IsWhole(const CloneRecord& record) const {
  const Object* clone = record.clone.Get();
  return std::all_of(record.made.begin(), record.made.end(), [clone](const ObjectRef<Object>& ref) {
    const Object* object = ref.Get();
    return object != nullptr && !object->HasFlag(kFlagDeleting) && InSubtree(*object, *clone);
  });
}

// A clone that came back short of an object it was made with goes, and a
// fresh copy of its template takes its place while the template stands.
Object* ObjectPool::TakeFreeClone(Object& store) {
  while (!store.IsRetired() && store.GetChildCount() > 0) {
    Object* clone = store.GetChild(Rand() % store.GetChildCount());
    const auto record = FindRecord(*clone);
    if (record == run_.clones.end() || IsWhole(*record)) return clone;
    const Object* source = record->source.Get();
    run_.clones.erase(record);
    clone->SetPool(nullptr);
    clone->Delete(false);
    if (source != nullptr && !source->HasFlag(kFlagDeleting)) AddClones(*source, store, 1);
  }
  return nullptr;
}

// Said once for the pool: a game counting what it asked for would count
// what never came.
void ObjectPool::SayNoneFree() {
  const auto alive = [](const CloneRecord& record) { return record.clone.Get() != nullptr; };
  const auto made = std::count_if(run_.clones.begin(), run_.clones.end(), alive);
  const std::string size = "ObjectPoolMaxSize " + std::to_string(maxSize_);
  SayObjectMistake(*this, "GetObject",
                   "GetObject hands out nothing: " +
                       (made == 0 ? "no copy was made (" + size + ", templates " + std::to_string(Templates().size())
                                  : "every copy is in use (" + std::to_string(made) + " made, " + size) +
                       ")");
}

// The hand-out runs scripts (the new clones', the start's) that may delete
// the pool, its store, the parent or the clone: the hold keeps their memory
// for the checks after them.
Object* ObjectPool::GetObject(Object* newParent, const Matrix4* placement, const Vector3* direction, float intensity) {
  ObjectHooks* hooks = GetObjectHooks();
  if (newParent == nullptr || hooks == nullptr) return nullptr;
  const DeletionHold hold;
  if (run_.filled == 0) Fill();
  if (IsRetired()) return nullptr;
  Object* store = run_.store.Get();
  Object* clone = store != nullptr ? TakeFreeClone(*store) : nullptr;
  if (clone == nullptr && !IsRetired()) SayNoneFree();
  if (clone == nullptr || newParent->IsRetired() || !hooks->MoveObject(*clone, *newParent)) return nullptr;
  SetActiveSubtree(*clone, true);
  RestoreUpdaters(*clone);
  StartUseAfresh(*clone);
  if (placement != nullptr) Place(*clone, *newParent, *placement);
  if (clone->GetClassId() == kClassHitEffect) {
    auto& effect = static_cast<HitEffect&>(*clone);
    if (direction != nullptr) effect.StartAtPosition(*direction);
    effect.SetIntensity(intensity);
  }
  ClearEarlierUse(*clone);
  clone->Start();
  return clone->IsRetired() ? nullptr : clone;
}

// A placement in world space, taken as it is by an object that keeps its
// own world orientation, else made relative to the new parent. A copy
// without a transform of its own stands where its new parent stands: said
// once for the pool, as a request it cannot serve is, since the game asked
// for a place.
void ObjectPool::Place(Object& clone, Object& parent, const Matrix4& placement) {
  if (clone.HasFlag(kFlagInheritOrientation)) {
    SayObjectMistake(*this, "GetObject placement",
                     "GetObject cannot place its copy of \"" + clone.GetName() + "\": it has no transform of its own "
                     "(InheritOrientation is on), so it stands where its new parent stands; "
                     "SetInheritOrientation(0) on the template gives it one");
    return;
  }
  Matrix4 local = placement;
  if (!clone.HasFlag(kFlagWSOrientation)) {
    Matrix4 inverse;
    parent.GetInverseWorldMatrix(inverse);
    Matrix4Multiply(local, placement, inverse);
  }
  Quaternion rotation;
  QuaternionFromMatrix4(rotation, local);
  clone.SetPosition({local.m[12], local.m[13], local.m[14]}, true);
  clone.SetRotation(rotation, true);
}

// A returned clone is as it was when made: stopped, inactive, out of sight
// (particles still flying end), without a body, off the update list and
// with none of its use's pending calls. The stop runs the clone's scripts,
// which may delete it again (it is then on its way back already), its
// parent or the store.
void ObjectPool::TakeBack(Object& clone) {
  if (run_.store.Get() == nullptr) return Release(clone);
  if (std::find(run_.returning.begin(), run_.returning.end(), &clone) != run_.returning.end()) return;
  const DeletionHold hold;
  run_.returning.push_back(&clone);
  CancelPendingCalls(clone);
  clone.Stop();
  BroadcastCommand(clone, static_cast<std::uint32_t>(kEventOnStopDraw), nullptr);
  SetActiveSubtree(clone, false);
  clone.ExecuteCommand(kCommandReleasePhysics, nullptr);
  clone.ExecuteCommand(kCommandStopPhysics, nullptr);
  for (Object* object : Subtree(clone)) object->DisableUpdate();
  std::erase(run_.returning, &clone);
  if (clone.IsRetired()) return;
  Object* store = run_.store.Get();
  if (store == nullptr) return Release(clone);
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->MoveObject(clone, *store);
}

void ObjectPool::Release(Object& clone) {
  clone.SetPool(nullptr);
  clone.Delete(true);
}

bool ObjectPool::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    stream.Serialize(reserved_);
    stream.Serialize(maxSize_);
    stream.Serialize(growSize_);
    std::uint32_t spare[kSpareWords] = {};
    stream.Serialize(spare);
  }
  return !stream.Failed();
}

void SetPoolReuse(int classId, PoolReuse reuse) {
  std::vector<ReuseEntry>& reuses = Reuses();
  const auto at = std::find_if(reuses.begin(), reuses.end(), [&](const ReuseEntry& e) { return e.classId == classId; });
  if (at != reuses.end()) {
    at->reuse = reuse;
  } else {
    reuses.push_back({classId, reuse});
  }
}

void RegisterObjectPoolCommands() {
  RegisterTableType<ObjectPool>(kClassObjectPool, ObjectPool::Commands(), &DescribeObjectPool);
  SetPoolHandOut(&HandOut);
}

}  // namespace tge
