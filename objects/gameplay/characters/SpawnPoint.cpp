// SpawnPoint's command table, template choice, placement and file record.
#include "objects/gameplay/characters/SpawnPoint.h"

#include <optional>
#include <string>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ChargedList.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectMistake.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "core/math/Random.h"
#include "core/trees/ObjectServices.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Spline.h"
#include "objects/ui/SerializeRecords.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

using SP = SpawnPoint;
using Entry = SpawnObjectEntry;
// Short name for the command type used by the table's command rows.
constexpr int kOwn = kCommandTypeOwn;

// Streams below this version carry no spawn probability field.
constexpr int kProbabilityVersion = 17;
// A path's length word and the two counts.
constexpr std::uint64_t kMinEntryBytes = 12;
// Height added to a spawn position inside the player's Space.
constexpr float kPlayerSpaceLift = 0.4f;
// Random values are reduced modulo this to give fractions in steps of 1/10000.
constexpr int kOffsetSteps = 10000;
// Maps 0 to 9999 onto [0, 1.9998) before 1 is subtracted.
constexpr float kOffsetScale = 0.0002f;

// Placed into the Space, with a transform of their own kept as it is.
bool IsCharacter(int classId) {
  // Characters are always placed through SpaceParent, even when spawning in the Space is off.
  return classId == kClassPlayerFPS || classId == kClassAIPlayerFPS || classId == kClassPlayerTP ||
         classId == kClassSimObject || classId == kClassAIPlayer;
}

}  // namespace

// A template chosen from a spawn point's list, not yet counted.
struct SpawnPick {
  // The spawn point whose list the entry belongs to; with an extern spawn point this is that
  // point, not the caller.
  SpawnPoint* owner;
  // Index of the chosen entry in the owner's objects_.
  std::size_t entry;
  // The template object that the entry's path resolved to.
  Object* object;
};

// clang-format off
constexpr CommandEntry<SpawnPoint> SpawnPoint::kCommands[] = {
    {kSetSpawnPointMaxSpawnCount, "SpawnPointMaxSpawnCount", P, 0, {kValueDword}, FieldSetter<&SP::maxSpawnCount_>, FieldGetter<&SP::maxSpawnCount_>},
    {kSetSpawnPointCurrentSpawnCount, "SpawnPointCurrentSpawnCount", P, 0, {kValueDword}, FieldSetter<&SP::currentSpawnCount_>, FieldGetter<&SP::currentSpawnCount_>},
    {kSetSpawnPointMinSpawnTime, "SpawnPointMinSpawnTime", P, 0, {kValueFloat}, FieldSetter<&SP::minSpawnTime_>, FieldGetter<&SP::minSpawnTime_>},
    {kSetSpawnPointUseSpawnBox, "SpawnPointUseSpawnBox", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kUseSpawnBox>, FlagGetter<&SP::spawnFlags_, kUseSpawnBox>},
    {kSetSpawnPointSpawnBox, "SpawnPointSpawnBox", P, 0, {kValueVector3}, FieldSetter<&SP::spawnBox_>, FieldGetter<&SP::spawnBox_>},
    {kSetSpawnPointUseExternSpawnPoint, "SpawnPointUseExternSpawnPoint", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kUseExternSpawnPoint>, FlagGetter<&SP::spawnFlags_, kUseExternSpawnPoint>},
    {kSetSpawnPointExternSpawnPoint, "SpawnPointExternSpawnPoint", P, 0, {kValueString}, FieldSetter<&SP::externSpawnPoint_>, FieldGetter<&SP::externSpawnPoint_>},
    {kSetSpawnPointUseChildrenAsSpawnPoints, "SpawnPointUseChildrenAsSpawnPoints", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kUseChildrenAsSpawnPoints>, FlagGetter<&SP::spawnFlags_, kUseChildrenAsSpawnPoints>},
    {kSetSpawnPointSpawnOnFirstTimeDrawn, "SpawnPointSpawnOnFirstTimeDrawn", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kSpawnOnFirstTimeDrawn>, FlagGetter<&SP::spawnFlags_, kSpawnOnFirstTimeDrawn>},
    {kSetSpawnPointSpawnInSpace, "SpawnPointSpawnInSpace", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kSpawnInSpace>, FlagGetter<&SP::spawnFlags_, kSpawnInSpace>},
    {kSetSpawnPointSpawnInPlayerSpace, "SpawnPointSpawnInPlayerSpace", P, 0, {kValueBool}, LowBitFlagSetter<&SP::spawnFlags_, kSpawnInPlayerSpace>, FlagGetter<&SP::spawnFlags_, kSpawnInPlayerSpace>},
    {kSetSpawnPointSpawnProbability, "SpawnPointSpawnProbability", P, 0, {kValueBool}, FieldSetter<&SP::spawnProbability_>, FieldGetter<&SP::spawnProbability_>},
    {kAddSpawnPointObject, "AddSpawnPointObject", C, kOwn, {}, Member<&SP::AddObjectCommand>},
    {kDeleteSpawnPointObject, "DeleteSpawnPointObject", C, kOwn, {}, Member<&SP::DeleteObjectCommand>},
    {kSetSpawnPointObjectList, "SetSpawnPointObjectList", C, kOwn, {kValueDword}, Member<&SP::SetObjectListCommand>},
    {kGetSpawnPointObjectList, "GetSpawnPointObjectList", C, kOwn | kCommandObjectBlock, {kValueDword}, Member<&SP::GetObjectListCommand>},
    {kSetSpawnPointObjectPath, "SpawnPointObjectPath", P, 0, {kValueString}, Member<&SP::SetEntryField<&Entry::path>>, Member<&SP::GetEntryField<&Entry::path>>},
    {kSetSpawnPointObjectRandWeight, "SpawnPointObjectRandWeight", P, 0, {kValueDword}, Member<&SP::SetEntryField<&Entry::randWeight>>, Member<&SP::GetEntryField<&Entry::randWeight>>},
    {kSetSpawnPointObjectMaxSpawnCount, "SpawnPointObjectMaxSpawnCount", P, 0, {kValueDword}, Member<&SP::SetEntryField<&Entry::maxSpawnCount>>, Member<&SP::GetEntryField<&Entry::maxSpawnCount>>},
    {kSpawnObject, "SpawnObject", C, kCommandSetter, {}, Member<&SP::SpawnObjectCommand>},
};

// Used by RegisterSpawnPointCommands to register this table.
std::span<const CommandEntry<SpawnPoint>> SpawnPoint::Commands() { return kCommands; }
// clang-format on

SpawnPoint::SpawnPoint() : Object(kClassSpawnPoint) {}

int SpawnPoint::ExecuteCommand(std::uint32_t id, void* args) {
  // The table is built once. An id it handles returns its answer and skips the base class.
  static constexpr CommandHandlers<SpawnPoint> handlers(kClassSpawnPoint, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Resources are gathered here and then the base class also handles the command.
  if (id == kCommandCollectResources && args != nullptr) CollectResources(args);
  return Object::ExecuteCommand(id, args);
}

// The lowest bit of the value.
int SpawnPoint::AddObjectCommand(CommandArgs) {
  // The count passed with the entry limits the list to kMaxTemplates entries.
  objects_.TryPushBack(*this, "AddSpawnPointObject", SpawnObjectEntry{}, {kMaxTemplates, "templates"});
  return 1;
}

int SpawnPoint::DeleteObjectCommand(CommandArgs) {
  if (SelectedEntry() == nullptr) return 1;
  objects_.Erase(static_cast<std::size_t>(selectedObject_));
  // After an erase, the selection moves to the first entry, or to -1 when the list is empty.
  selectedObject_ = objects_.empty() ? -1 : 0;
  return 1;
}

int SpawnPoint::SetObjectListCommand(CommandArgs args) {
  // Any value is stored; SelectedEntry rejects out-of-range indices when they are used.
  selectedObject_ = args.Get<std::int32_t>();
  return 1;
}

int SpawnPoint::GetObjectListCommand(CommandArgs args) {
  // The caller's vector of strings is appended to, not cleared.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const SpawnObjectEntry& entry : objects_) names.push_back(entry.path);
  return 1;
}

template <auto Field>
int SpawnPoint::SetEntryField(CommandArgs args) {
  if (SelectedEntry() == nullptr) return 1;
  const auto index = static_cast<std::size_t>(selectedObject_);
  // The string path is changed through Edit, under the command's name, while fixed-size fields are
  // written in place through Fixed.
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(SpawnObjectEntry{}.*Field)>, std::string>) {
    objects_.Edit(*this, "SpawnPointObjectPath", index, [args](SpawnObjectEntry& entry) { StoreArgument(entry.*Field, args); });
  } else {
    StoreArgument(objects_.Fixed(index).*Field, args);
  }
  return 1;
}

template <auto Field>
int SpawnPoint::GetEntryField(CommandArgs args) {
  // With no valid selection, nothing is written to the arguments.
  if (const SpawnObjectEntry* entry = SelectedEntry()) LoadArgument(entry->*Field, args);
  return 1;
}

int SpawnPoint::SpawnObjectCommand(CommandArgs) {
  SpawnObject();
  return 1;
}

const SpawnObjectEntry* SpawnPoint::SelectedEntry() const {
  // Negative or past-the-end selections yield null, which makes the entry commands do nothing.
  if (selectedObject_ < 0 || static_cast<std::size_t>(selectedObject_) >= objects_.size()) return nullptr;
  return &objects_[static_cast<std::size_t>(selectedObject_)];
}

// Every template's subtree, and the extern spawn point's templates.
void SpawnPoint::CollectResources(void* set) {
  for (const SpawnObjectEntry& entry : objects_) {
    // Templates whose path does not resolve are skipped.
    if (Object* found = ResolveObjectPath(this, entry.path, nullptr, nullptr)) {
      BroadcastCommand(*found, kCommandCollectResources, set);
    }
  }
  if ((spawnFlags_ & kUseExternSpawnPoint) == 0) return;
  if (Object* extern_ = ResolveObjectPath(this, externSpawnPoint_, nullptr, nullptr)) {
    // The extern point receives the command directly, so a SpawnPoint there collects its own
    // templates.
    extern_->ExecuteCommand(kCommandCollectResources, set);
  }
}

void SpawnPoint::Draw() {
  if (GetActive()) Object::Draw();
}

int SpawnPoint::FireEvent(int eventId, Object* sender) {
  // Inactive or retired points return 0 without spawning or passing the event on.
  if (!GetActive() || IsRetired()) return 0;
  if (eventId == kCommandActionStartStep ||
      (eventId == kEventOnFirstTimeDrawn && (spawnFlags_ & kSpawnOnFirstTimeDrawn) != 0)) {
    SpawnObject();
  }
  return Object::FireEvent(eventId, sender);
}

bool SpawnPoint::PassesProbability() const {
  // With 100 or more, every call passes; with 0, every call fails.
  if (spawnProbability_ >= 100) return true;
  if (spawnProbability_ == 0) return false;
  // Between 1 and 99, a roll from 0 to 99 passes when it does not exceed the value; for example,
  // 30 passes on rolls 0 through 30.
  return spawnProbability_ >= static_cast<std::uint32_t>(Rand() % 100);
}

// Weights add up in 64 bits: a number k below the total picks the entry
// whose range of k holds it, the entry a list repeating each entry weight
// times would give at k, without making that list. Summing the weights and
// walking to the pick are charged as two passes over the entries.
std::optional<SpawnPick> SpawnPoint::ChooseTemplate() {
  // Both the probability roll and this point's total count must allow a spawn.
  if (!PassesProbability() || currentSpawnCount_ >= maxSpawnCount_) return std::nullopt;
  // An entry that has reached its own limit gets no share of the total.
  auto eligible = [](const SpawnObjectEntry& entry) { return entry.spawnCount < entry.maxSpawnCount; };
  std::uint64_t total = 0;
  for (const SpawnObjectEntry& entry : objects_) total += eligible(entry) ? entry.randWeight : 0;
  ChargeElementsPassed<SpawnObjectEntry>(2 * objects_.size());
  if (total == 0) return std::nullopt;
  // Weights 2, 4 and 3, with the middle entry at its limit, give a total of 5. With k = 3, the
  // first entry is passed (3 − 2 = 1), the second is skipped, and 1 < 3 picks the third.
  std::uint64_t k = static_cast<std::uint64_t>(Rand()) % total;
  std::size_t chosen = 0;
  // Since k is below the sum of the eligible weights, the walk always stops on an eligible entry
  // before the end.
  for (; chosen < objects_.size(); ++chosen) {
    const SpawnObjectEntry& entry = objects_[chosen];
    if (!eligible(entry)) continue;
    if (k < entry.randWeight) break;
    k -= entry.randWeight;
  }
  Object* found = ResolveObjectPath(this, objects_[chosen].path, nullptr, nullptr);
  // A chosen entry whose path does not resolve ends the spawn, without trying another entry.
  if (found == nullptr) return std::nullopt;
  return SpawnPick{this, chosen, found};
}

// The extern spawn point's list, limits and probability, after this one's
// probability.
std::optional<SpawnPick> SpawnPoint::ChooseExternTemplate() {
  if (!PassesProbability()) return std::nullopt;
  Object* found = ResolveObjectPath(this, externSpawnPoint_, nullptr, nullptr);
  // Only another SpawnPoint can lend its templates.
  if (found == nullptr || found->GetClassId() != kClassSpawnPoint) return std::nullopt;
  // That point rolls its own probability and checks its own counts as well.
  return static_cast<SpawnPoint&>(*found).ChooseTemplate();
}

Object* SpawnPoint::SpaceParent(Object* player) const {
  // When spawning in the player's Space is off, or the player has no Space, the spawn point's own
  // Space is used.
  if ((spawnFlags_ & kSpawnInPlayerSpace) != 0 && player != nullptr && player->GetSpace() != nullptr) {
    return player->GetSpace();
  }
  return GetSpace();
}

int SpawnPoint::SpawnObject() {
  // This point's own limit applies even when it borrows an extern list.
  if (currentSpawnCount_ >= maxSpawnCount_) return 0;
  const bool borrowed = (spawnFlags_ & kUseExternSpawnPoint) != 0;
  const std::optional<SpawnPick> pick = borrowed ? ChooseExternTemplate() : ChooseTemplate();
  if (!pick) return 0;
  Object* player = GetCurrentPlayerFPS();
  const bool character = IsCharacter(pick->object->GetClassId());
  const bool placed = character || (spawnFlags_ & kSpawnInSpace) != 0;
  // Objects that are not placed are cloned under the spawn point itself.
  Object* parent = placed ? SpaceParent(player) : this;
  if (parent == nullptr) {
    SayObjectMistake(*this, "is in no Space: cannot place " + PathOrName(*pick->object));
    return 0;
  }
  // The counts rise here, before the clone is made, on the point that owns the entry; a borrowing
  // point counts the spawn against its own limit too.
  ++pick->owner->objects_.Fixed(pick->entry).spawnCount;
  ++pick->owner->currentSpawnCount_;
  if (borrowed) ++currentSpawnCount_;
  ObjectHooks* hooks = GetObjectHooks();
  Object* clone = hooks != nullptr ? hooks->CloneObject(*pick->object, *parent, true, true, false) : nullptr;
  if (clone == nullptr) return 0;
  // Placement is computed only for placed objects; others get null in FinishSpawn.
  SpawnPlacement at{};
  if (placed) {
    at = ComputeSpawnTransform(player);
    at.ownOrientation = !character;
  }
  FinishSpawn(*this, *clone, placed ? &at : nullptr);
  return 1;
}

void SpawnPoint::ResetSpawnCounts() {
  currentSpawnCount_ = 0;
  // Per-entry counts are reset through Fixed, together with the point's total.
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_.Fixed(i).spawnCount = 0;
}

SpawnPlacement SpawnPoint::ComputeSpawnTransform(Object* player) {
  Space* playerSpace = player != nullptr ? player->GetSpace() : nullptr;
  if ((spawnFlags_ & kSpawnInPlayerSpace) != 0 && playerSpace != nullptr) {
    const AABox& box = playerSpace->GetWorldBox();
    Vector3 at;
    // Starts at the centre of the player's Space box; a vision graph, if found, may supply a
    // random position in its place.
    Vector3Lerp(at, box.min, box.max, 0.5f);
    // An inheriting Space with a parent is searched through that parent.
    const Space* searched =
        playerSpace->IsInherit() && playerSpace->GetParentSpace() != nullptr ? playerSpace->GetParentSpace() : playerSpace;
    if (const auto* graph = static_cast<const VisionGraph*>(searched->FindChildByClass(kClassVisionGraph))) {
      graph->GetRandomPosition(&at);
    }
    at.y += kPlayerSpaceLift;
    // Spawns in the player's Space get the identity rotation.
    return {at, Quaternion{}};
  }
  SpawnPlacement at{GetPositionWS(), GetRotationWS()};
  if ((spawnFlags_ & kUseChildrenAsSpawnPoints) != 0 && GetChildCount() > 0) {
    // A random child is the spawn spot.
    Object* child = GetChild(Rand() % GetChildCount());
    if (child->GetClassId() == kClassSpline) {
      auto& spline = static_cast<Spline&>(*child);
      if (spline.GetLengthTable().empty()) spline.BuildLengthTable();
      // A spline gives a random point along its length in steps of 1/10000, and the rotation stays
      // the spawn point's own.
      const float along = static_cast<float>(Rand() % kOffsetSteps) / kOffsetSteps;
      at.position = spline.GetPositionAt(along * spline.GetTotalLength());
    } else {
      at.position = child->GetPositionWS();
      at.rotation = child->GetRotationWS();
    }
  }
  if ((spawnFlags_ & kUseSpawnBox) != 0) {
    const Vector3 offset = SpawnBoxOffset();
    // The box offset applies on top of the child or own position.
    Vector3Add(at.position, at.position, offset);
  }
  return at;
}

// Each component in [-box / 2, box / 2), in the spawn point's own axes.
Vector3 SpawnPoint::SpawnBoxOffset() {
  auto component = [](float size) {
    // A raw value of 0 gives −size/2, 5000 gives 0 and 9999 gives just under size/2; for a size of
    // 4 those are −2, 0 and 1.9996.
    return (static_cast<float>(Rand() % kOffsetSteps) * kOffsetScale - 1.0f) * size / 2;
  };
  const float x = component(spawnBox_.x);
  const float y = component(spawnBox_.y);
  const float z = component(spawnBox_.z);
  Vector3 turned;
  // The offset is transformed as a normal, so the world matrix turns it into the spawn point's
  // axes without adding the point's position.
  return Vector3TransformNormal(turned, {x, y, z}, GetWorldMatrix());
}

bool SpawnPoint::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Version 0 streams hold only the base object's data.
  if (version < 1) return !stream.Failed();
  stream.Serialize(spawnFlags_);
  stream.Serialize(minSpawnTime_);
  stream.Serialize(maxSpawnCount_);
  stream.Serialize(spawnBox_);
  stream.SerializeString(externSpawnPoint_);
  if (version >= kProbabilityVersion) stream.Serialize(spawnProbability_);
  const bool reading = !stream.IsWriting();
  // An empty path reads back empty, not as the new entry's default.
  return SerializeRecords(stream, objects_, kMinEntryBytes, [&](SpawnObjectEntry& entry) {
    if (reading) entry.path.clear();
    stream.SerializeString(entry.path);
    stream.Serialize(entry.randWeight);
    stream.Serialize(entry.maxSpawnCount);
  });
}

void RegisterSpawnPointCommands() {
  RegisterTableType<SpawnPoint>(kClassSpawnPoint, SpawnPoint::Commands(), &DescribeSpawnPoint);
  // Spawn points count their spawns per use.
  SetPoolReuse(kClassSpawnPoint, [](Object& point) { static_cast<SpawnPoint&>(point).ResetSpawnCounts(); });
}

}  // namespace tge
