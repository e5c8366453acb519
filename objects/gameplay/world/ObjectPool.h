// ObjectPool (class 32): ready-made copies of its children, so short-lived
// objects (hit effects, debris, sparks) appear without objects being made
// during play. The children are the templates; the first request clones
// each of them into an inactive run-time child "Pool", and every request
// takes a random free clone out of it, places and starts it. A clone that is
// deleted comes back (Object::GetPool leads here) stopped, inactive, out of
// sight and without physics, updates or pending calls (TimerCommand, Lerp,
// a fading action: whatever deleting it would have ended). A free clone is
// off the update list; what its Precalculate put on it goes back on at
// every hand-out, so a clone runs the same at its tenth use as at its first:
// its Killed marks come off, and one that came back short of an object of
// its making (a kill deletes the children that have none of their own) is
// made afresh from its template. The pool, its templates and its store
// stand in no scene: the physics builder gives them no bodies, so nothing
// collides with them. A request the pool cannot serve, and a copy it cannot
// place (one without a transform of its own), are said once.
//
// When the pool goes first, its clones in use belong to no pool and are then
// destroyed like any object.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"

namespace tge {

class ObjectPool : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetObjectPoolMaxSize = 8000,
    kGetObjectPoolMaxSize = 8001,
    kSetObjectPoolGrowSize = 8002,
    kGetObjectPoolGrowSize = 8003,
  };

  // Clones in all, whatever MaxSize asks for.
  static constexpr std::uint32_t kMaxClones = 1024;

  static std::span<const CommandEntry<ObjectPool>> Commands();
  static const CommandEntry<ObjectPool> kCommands[];

  ObjectPool();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  // The pool and its subtree are neither updated, drawn nor precalculated
  // through the pool.
  void Update() override {}
  void Draw() override {}
  void Precalculate() override {}

  // A free clone under newParent, placed at placement when given and
  // started; null when there is none (or no parent to take it), or when the
  // scripts the hand-out runs deleted the pool, the parent or the clone.
  Object* GetObject(Object* newParent, const Matrix4* placement, const Vector3* direction, float intensity);
  // The child holding the free clones; null until the first request.
  Object* GetStore() const { return run_.store.Get(); }
  bool IsFilled() const { return run_.filled != 0; }

 protected:
  friend class ObjectFactory;
  // The settings; the copy builds a pool of its own on its first request.
  ObjectPool(const ObjectPool&) = default;

 private:
  // Each clone with its template, the objects of its subtree when it was
  // made and those of them that update while in use.
  struct CloneRecord {
    ObjectRef<Object> clone;
    ObjectRef<const Object> source;
    std::vector<ObjectRef<Object>> made;
    std::vector<ObjectRef<Object>> updaters;
  };

  // Its children but the store and those on their way out.
  std::vector<const Object*> Templates() const;
  void Fill();
  // The clone's copies of one template, made ready and returnable.
  void AddClones(const Object& source, Object& store, std::uint32_t count);
  // A free clone whole as it was made, or null when none is left.
  Object* TakeFreeClone(Object& store);
  bool IsWhole(const CloneRecord& record) const;
  void SayNoneFree();
  void TakeBack(Object& clone);
  // Keeps the clone's subtree and takes its updaters off the update list
  // (at making), or puts the ones still in its subtree back on (at hand-out).
  void RecordClone(Object& clone, const Object& source);
  std::vector<CloneRecord>::iterator FindRecord(const Object& clone);
  void RestoreUpdaters(Object& clone);
  // A clone whose pool has no store left goes its own way.
  void Release(Object& clone);
  void Place(Object& clone, Object& parent, const Matrix4& placement);

  std::uint32_t maxSize_ = 0;
  std::uint32_t growSize_ = 0;
  std::uint32_t reserved_ = 0;
  // The pool while it runs: the store of free clones, the records of the
  // clones, the clones on their way back. A copy starts empty and fills its
  // own store on its first request.
  struct Runtime {
    ObjectRef<Object> store;
    std::vector<CloneRecord> clones;
    // Clones on their way back, each taken back once however often its own
    // scripts delete it meanwhile.
    std::vector<const Object*> returning;
    std::int32_t filled = 0;
  };
  NotCopied<Runtime> run_;
};

// What a type starts afresh in a clone at every hand-out (a spawn point its
// spawn counts), so that the clone's next use runs as its first. The type
// registers it with its commands; a later call for the class replaces it.
using PoolReuse = void (*)(Object& object);
void SetPoolReuse(int classId, PoolReuse reuse);

void RegisterObjectPoolCommands();
// Hands the type's reference text (ObjectPoolDocs.cpp) to the registry.
void DescribeObjectPool();

}  // namespace tge
