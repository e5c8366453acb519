// SpawnPoint (class 15): creates objects in the running scene by cloning
// templates the scene already holds. It keeps a weighted list of templates,
// each named by an object path, with per-template and overall limits and a
// spawn probability, and places the clone at its own position, at a random
// child (a random point along a child Spline), at a random offset in a box,
// or in the middle of the first-person player's Space. It can borrow the
// template list of another spawn point. Characters and simulated objects
// join the Space; other clones hang under the spawn point.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"

namespace tge {

struct SpawnObjectEntry {
  std::string path = "Tree Path";
  // The template's share of the random choice; 0 never chosen.
  std::uint32_t randWeight = 1;
  std::uint32_t maxSpawnCount = 1;
  // Not stored: counted from the last load.
  std::uint32_t spawnCount = 0;
};
inline std::size_t StorageBytes(const SpawnObjectEntry& entry) { return entry.path.capacity(); }

struct SpawnPick;
struct SpawnPlacement;

class SpawnPoint : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSpawnPointMaxSpawnCount = 3750,
    kGetSpawnPointMaxSpawnCount = 3751,
    kSetSpawnPointCurrentSpawnCount = 3752,
    kGetSpawnPointCurrentSpawnCount = 3753,
    kSetSpawnPointMinSpawnTime = 3754,
    kGetSpawnPointMinSpawnTime = 3755,
    kSetSpawnPointUseSpawnBox = 3756,
    kGetSpawnPointUseSpawnBox = 3757,
    kSetSpawnPointSpawnBox = 3758,
    kGetSpawnPointSpawnBox = 3759,
    kSetSpawnPointUseExternSpawnPoint = 3760,
    kGetSpawnPointUseExternSpawnPoint = 3761,
    kSetSpawnPointExternSpawnPoint = 3762,
    kGetSpawnPointExternSpawnPoint = 3763,
    kSetSpawnPointUseChildrenAsSpawnPoints = 3764,
    kGetSpawnPointUseChildrenAsSpawnPoints = 3765,
    kSetSpawnPointSpawnOnFirstTimeDrawn = 3766,
    kGetSpawnPointSpawnOnFirstTimeDrawn = 3767,
    kSetSpawnPointSpawnInSpace = 3768,
    kGetSpawnPointSpawnInSpace = 3769,
    kSetSpawnPointSpawnInPlayerSpace = 3770,
    kGetSpawnPointSpawnInPlayerSpace = 3771,
    kSetSpawnPointSpawnProbability = 3772,
    kGetSpawnPointSpawnProbability = 3773,
    kAddSpawnPointObject = 3774,
    kDeleteSpawnPointObject = 3775,
    kSetSpawnPointObjectList = 3776,
    kGetSpawnPointObjectList = 3777,
    kSetSpawnPointObjectPath = 3778,
    kGetSpawnPointObjectPath = 3779,
    kSetSpawnPointObjectRandWeight = 3780,
    kGetSpawnPointObjectRandWeight = 3781,
    kSetSpawnPointObjectMaxSpawnCount = 3782,
    kGetSpawnPointObjectMaxSpawnCount = 3783,
    kSpawnObject = 3784,
  };

  static constexpr std::uint32_t kUseSpawnBox = 1;
  static constexpr std::uint32_t kUseExternSpawnPoint = 2;
  static constexpr std::uint32_t kUseChildrenAsSpawnPoints = 4;
  static constexpr std::uint32_t kSpawnOnFirstTimeDrawn = 8;
  static constexpr std::uint32_t kSpawnInSpace = 0x10;
  static constexpr std::uint32_t kSpawnInPlayerSpace = 0x20;

  static std::span<const CommandEntry<SpawnPoint>> Commands();
  static const CommandEntry<SpawnPoint> kCommands[];

  // Each spawn weighs every template: a spawn point holds at most this many.
  static constexpr std::size_t kMaxTemplates = 4096;

  SpawnPoint();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  // Children are drawn only while the spawn point is active.
  void Draw() override;
  // An inactive spawn point runs no script; ActionStart (and the first
  // draw, when asked) spawn first.
  int FireEvent(int eventId, Object* sender) override;

  // 1 when an object was created.
  int SpawnObject();
  // Counts spawns from nothing again, its own and its entries': a pooled
  // spawn point begins each use as it began its first.
  void ResetSpawnCounts();

  const std::vector<SpawnObjectEntry>& GetEntries() const { return objects_.Items(); }
  std::int32_t GetCurrentSpawnCount() const { return currentSpawnCount_; }
  const Vector3& GetSpawnBox() const { return spawnBox_; }
  std::uint32_t GetSpawnFlags() const { return spawnFlags_; }

 protected:
  friend class ObjectFactory;
  SpawnPoint(const SpawnPoint&) = default;

 private:
  int AddObjectCommand(CommandArgs args);
  int DeleteObjectCommand(CommandArgs args);
  int SetObjectListCommand(CommandArgs args);
  int GetObjectListCommand(CommandArgs args);
  template <auto Field>
  int SetEntryField(CommandArgs args);
  template <auto Field>
  int GetEntryField(CommandArgs args);
  int SpawnObjectCommand(CommandArgs args);

  const SpawnObjectEntry* SelectedEntry() const;
  void CollectResources(void* set);
  bool PassesProbability() const;
  // A template of this spawn point's list, not yet counted; none when the
  // probability, a limit or the paths give none.
  std::optional<SpawnPick> ChooseTemplate();
  std::optional<SpawnPick> ChooseExternTemplate();
  // The Space a placed clone joins; null when there is none.
  Object* SpaceParent(Object* player) const;
  SpawnPlacement ComputeSpawnTransform(Object* player);
  Vector3 SpawnBoxOffset();

  ChargedList<SpawnObjectEntry> objects_;
  std::int32_t selectedObject_ = -1;
  std::int32_t maxSpawnCount_ = 1;
  std::int32_t currentSpawnCount_ = 0;
  Vector3 spawnBox_{};
  std::string externSpawnPoint_;
  float minSpawnTime_ = 0;
  std::uint32_t spawnProbability_ = 100;
  std::uint32_t spawnFlags_ = 0;
};

void RegisterSpawnPointCommands();
// Hands the type's reference text (SpawnPointDocs.cpp) to the registry.
void DescribeSpawnPoint();

}  // namespace tge
