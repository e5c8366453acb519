// The operations on whole object trees that the engine object offers:
// cloning, moving and deleting subtrees (deletion optionally deferred to the
// next frame step), the list of objects scripts reach as "global/<name>",
// and reading and writing object files relative to the data path. The
// engine owns one and installs it as the object hooks.
//
// Queued deletions and the global-access list hold weak references: an entry
// whose object went with a destroyed subtree reads null and is dropped, so
// neither list can hand out a freed object. An object leaves the
// global-access list when it is deleted or retired (core/trees/GlobalAccessList.h).
//
// The deletion rule of the whole engine. A script may delete anything at any
// moment of a frame: by Delete, FileUnLoad, ATessaryUnload, Kill, a Space or
// World unloading, a parent going. The deleted subtree leaves the tree at
// once, or at the next frame step when deferred, raising the same events in
// the same order, and is retired there (Object::Retire): nothing reaches it
// any more; walks over children survive it (core/object/ChildWalk.h). A File that
// unloads with DeleteObjectsNextFrame hands over its children already out
// of the tree: they go on working (scripts, commands, scheduled calls,
// global entries) until the next frame step retires them. Its memory
// lives on while any hold stands: the walk holds (HoldDeletions,
// DeletionHold) and the frame hold the engine takes for the whole of a
// frame, released only after the frame has been rendered. So code still
// running on a deleted object stays valid until the frame ends (the render
// queue copies what it reads of an object: docs/ARCHITECTURE.md); the
// retired subtrees are destroyed when the last hold goes. Code that goes on after raising an
// event or running a script asks whether its object is still there
// (Object::FireEventStillHere, IsRetired, an ObjectRef) and stops acting
// when it is not.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRef.h"
#include "core/trees/GlobalAccessList.h"
#include "core/trees/ObjectFile.h"

namespace tge {

class ObjectServices : public ObjectHooks {
 public:
  ObjectServices();
  ObjectServices(const ObjectServices&) = delete;
  ObjectServices& operator=(const ObjectServices&) = delete;

  // A copy of source with its subtree as the last child of parent, given
  // the parent's Space and World; null when a type is not built, parent
  // lies inside source's own subtree, the copy would stand deeper than the
  // tree holds or pass the memory budget (both said on standard error), memory
  // ran out part way (the part is taken back), or the copy's start deleted
  // it.
  Object* CloneObject(const Object& source, Object& parent, bool activate, bool precalculate,
                      bool startPhysics) override;
  Object* CloneObjectTree(const Object& source, Object& newParent);
  Object* CloneSubtreeOrNothing(const Object& source, Object& parent);
  // False for an object without a parent, for a new parent inside the
  // object's own subtree, and where the object would stand deeper than the
  // tree holds (said on standard error).
  bool MoveObject(Object& object, Object& newParent) override;

  // The plain setter; the engine's own also loads the debug fonts and the
  // system settings.
  void SetDataPath(const std::string& path) override { dataPath_ = path; }
  const std::string& GetDataPath() const override { return dataPath_; }
  void SetDataRoot(const std::string& root) { dataRoot_ = root; }
  const std::string& GetDataRoot() const override { return dataRoot_; }

  // The engine object, where absolute script paths start.
  void SetRootObject(Object* root) { root_ = root; }
  Object* GetRootObject() const override { return root_; }
  // The World every object opened from a file joins (the engine's own);
  // without one they keep the World they had.
  void SetRootWorld(World* world) { rootWorld_ = world; }
  // The object-file reader and writer, with the data path of these services.
  ObjectFile& GetObjectFile() { return objectFile_; }
  bool LoadObjectFile(Object& parent, const std::string& name) { return objectFile_.Load(parent, name); }
  bool OpenObjectFile(Object& parent, const std::string& name, const std::function<void()>& makeRoom) override;
  bool SaveObjectFile(Object& root, const std::string& name) override;
  const std::string& GetObjectFileError() const override { return objectFile_.GetError(); }
  const std::string& GetLastOpenedFile() const { return lastOpenedFile_; }

  // Deferred: queued once for the next DeletePendingObjects. At once: out of
  // the tree now, also under a hold, which keeps only the memory.
  void DeleteObject(Object& object, bool deferred) override;
  // Deferred: kept at work outside the tree until DeletePendingObjects.
  void DeleteDetachedObject(std::unique_ptr<Object> object, bool deferred) override;
  // Takes the queues first: deletions asked for meanwhile wait a frame.
  void DeletePendingObjects();
  void HoldDeletions() override;
  void ReleaseDeletions() override;
  // The frame hold: retired subtrees are kept until it is released, after
  // the frame's render.
  void HoldFrame() { ++frameHolds_; }
  void ReleaseFrame();
  int GetPendingDeletionCount() const { return static_cast<int>(pending_.size()); }
  // Retired subtrees waiting for the holds to end.
  int GetRetiredCount() const { return static_cast<int>(retired_.size()); }

  // An object is in the list once, however often it is added.
  void AddGlobalAccessObject(Object& object) override;
  void RemoveGlobalAccessObject(Object& object) override;
  // The first object with exactly this name, or null.
  Object* FindGlobalAccessObject(std::string_view name) const override;

  // Without the physics wrapper nothing is built and nothing is freed.
  bool CreateObjectPhysics(Object& object) override;
  void DestroyObjectPhysics(Object& object) override;
  // Without the engine's global pools nothing is spawned.
  void SpawnGlobalHitEffects(std::uint32_t mask, Object& parent, const Matrix4& placement, const Vector3* direction,
                             float value) override;

  void AddUpdateObject(World& world, Object& object) override;
  void RemoveUpdateObject(World& world, Object& object) override;
  float GetFrameTime(const World& world) const override;
  float GetFrameRate(const World& world) const override;
  float GetWorldTime(const World& world) const override;

 private:
  void DeleteNow(Object& object);
  // Retires the subtree; destroys it now unless a hold stands.
  void Retire(std::unique_ptr<Object> object);
  void DestroyRetiredUnlessHeld();
  void DestroyRetired();
  // What the queues of deletions waiting for the next frame step or for
  // the holds take, charged to the memory budget while they wait (never
  // refused: a deletion only gives memory back).
  void ChargeWaiting();

  std::vector<ObjectRef<Object>> pending_;
  // Detached subtrees at work until the next frame step.
  std::vector<std::unique_ptr<Object>> pendingDetached_;
  std::vector<std::unique_ptr<Object>> retired_;
  // The objects of the retired subtrees.
  std::size_t retiredObjects_ = 0;
  MemoryCharge waitingBytes_;
  int holds_ = 0;
  int frameHolds_ = 0;
  std::string dataPath_;
  std::string dataRoot_;
  ObjectFile objectFile_;
  Object* root_ = nullptr;
  World* rootWorld_ = nullptr;
  std::string lastOpenedFile_;
  GlobalAccessList globalAccess_;
};

// The frame hold for a scope (see the rule at the top of this file).
class FrameDeletionHold {
 public:
  explicit FrameDeletionHold(ObjectServices& services) : services_(services) { services_.HoldFrame(); }
  ~FrameDeletionHold() { services_.ReleaseFrame(); }
  FrameDeletionHold(const FrameDeletionHold&) = delete;
  FrameDeletionHold& operator=(const FrameDeletionHold&) = delete;

 private:
  ObjectServices& services_;
};

// Sends a command to root and every object of its subtree (internal 178).
void BroadcastCommand(Object& root, std::uint32_t commandId, void* block);
// Raises an event from sender (none by default) on root and every object of
// its subtree (internal 179).
void RaiseEventInTree(Object& root, std::int32_t eventId, Object* sender = nullptr);

// Where a spawned clone goes in the world; with ownOrientation it stops
// inheriting its parent's orientation first (characters keep theirs).
struct SpawnPlacement {
  Vector3 position;
  Quaternion rotation;
  bool ownOrientation = true;
};

// The finish of every spawn (SpawnObjectInPlace, SpawnPoint): the clone is
// placed when a placement is given, its physics built and started and its
// transform recomputed; then the spawner raises OnSpawnObject (sender the
// clone) and the clone OnSpawn (sender the spawner). What those events'
// scripts delete keeps its memory until the finish is done.
void FinishSpawn(Object& spawner, Object& clone, const SpawnPlacement* placement);

}  // namespace tge
