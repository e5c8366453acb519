// Collector's command table, following, collecting and gathering, and its
// file record.
#include "objects/scene/effects/Collector.h"

#include <algorithm>
#include <type_traits>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRef.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "core/object/ObjectMistake.h"
#include "services/render/ViewState.h"

namespace tge {
namespace {

constexpr float kFarAway = 1e38f;
constexpr std::uint8_t kNoCategory = 255;

ObjectRef<Collector>& GlobalCollector() {
  static ObjectRef<Collector> global;
  return global;
}

}  // namespace

CollectorTriangleList::CollectorTriangleList(std::uint32_t capacity, float parameter, float radius)
    : parameter(parameter),
      radius(radius),
      vertices(capacity * 3u, ColourVertex{}),
      categories(capacity),
      boxes(capacity),
      normals(capacity),
      capacity(capacity) {}

std::shared_ptr<CollectorTriangleList> CreateCollectorTriangleList(std::uint32_t capacity, float parameter,
                                                                   float radius) {
  return std::make_shared<CollectorTriangleList>(capacity, parameter, radius);
}

// clang-format off
constexpr CommandEntry<Collector> Collector::kCommands[] = {
    {kSetCollectorHotRadius, "CollectorHotRadius", P, 0, {kValueFloat}, FieldSetter<&Collector::hotRadius_>, FieldGetter<&Collector::hotRadius_>},
    {kSetCollectorGlobalCollector, "CollectorGlobalCollector", P, 0, {kValueBool}, LowBitFlagSetter<&Collector::flags_, kCollectorGlobal>, FlagGetter<&Collector::flags_, kCollectorGlobal>},
    {kSetCollectorLight, "CollectorLight", P, 0, {kValueBool}, LowBitFlagSetter<&Collector::flags_, kCollectorLight>, FlagGetter<&Collector::flags_, kCollectorLight>},
    {kSetCollectorLightRadius, "CollectorLightRadius", P, 0, {kValueFloat}, FieldSetter<&Collector::lightRadius_>, FieldGetter<&Collector::lightRadius_>},
    {kSetCollectorLightCategoryBits, "CollectorLightCategoryBits", P, 0, {kValueDword}, FieldSetter<&Collector::lightCategoryBits_>, FieldGetter<&Collector::lightCategoryBits_>},
    {kSetCollectorTriangle, "CollectorTriangle", P, 0, {kValueBool}, LowBitFlagSetter<&Collector::flags_, kCollectorTriangle>, FlagGetter<&Collector::flags_, kCollectorTriangle>},
    {kSetCollectorTriangleRadius, "CollectorTriangleRadius", P, 0, {kValueFloat}, FieldSetter<&Collector::triangleRadius_>, FieldGetter<&Collector::triangleRadius_>},
    {kSetCollectorTriangleCategoryBits, "CollectorTriangleCategoryBits", P, 0, {kValueDword}, FieldSetter<&Collector::triangleCategoryBits_>, FieldGetter<&Collector::triangleCategoryBits_>},
};

std::span<const CommandEntry<Collector>> Collector::Commands() { return kCommands; }

// The capacity: answered but never registered.
constexpr CommandEntry<Collector> Collector::kHiddenCommands[] = {
    {kSetCollectorCapacity, "", P, 0, {kValueDword}, Member<&Collector::SetCapacityCommand>, FieldGetter<&Collector::capacity_>},
};

std::span<const CommandEntry<Collector>> Collector::HiddenCommands() { return kHiddenCommands; }
// clang-format on

Collector::Collector() : Object(kClassCollector) {}

Collector* Collector::GetGlobal() { return GlobalCollector().Get(); }

int Collector::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Collector> handlers(kClassCollector, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandInitializeNewObject) {
    std::int32_t off = 0, on = 1;
    Object::ExecuteCommand(kCommandSetInheritOrientation, &off);
    Object::ExecuteCommand(kCommandSetWSOrientation, &on);
  }
  return Object::ExecuteCommand(id, args);
}

int Collector::SetCapacityCommand(CommandArgs args) {
  return SetCapacity(args.Get<std::uint32_t>()) ? 1 : RefuseCommand(*this, "SetCollectorCapacity", GetErrorMessage());
}

bool Collector::SetCapacity(std::uint32_t capacity) {
  if (capacity > kMaxCapacity) {
    return FormatErrorMessage("Collector %s: capacity %u is above %u", GetName().c_str(), capacity, kMaxCapacity);
  }
  capacity_ = capacity;
  if (!run_.vertices.empty() || !run_.records.empty()) Allocate();
  return true;
}

// The cache starts empty, with room for a few triangles, and the next
// update collects.
void Collector::Allocate() {
  run_.triangleCount = 0;
  HoldTriangles(std::min(capacity_, kFirstTriangles));
  if (GetTransform() != nullptr) SetPosition({kFarAway, kFarAway, kFarAway}, true);
}

// Room for count triangles in all, made afresh: what was held is dropped.
void Collector::HoldTriangles(std::uint32_t count) {
  CollectedTriangle blank;
  blank.triangleByte = kNoCategory;
  run_.vertices = std::vector<Vector3>(count * 3u);
  run_.normals = std::vector<Vector3>(count);
  run_.boxes = std::vector<AABox>(count);
  run_.runBoxes = std::vector<AABox>((count + kRun - 1) / kRun);
  run_.records = std::vector<CollectedTriangle>(count, blank);
}

// A collection that fills the room held is made again, once, in room for
// a share more than the triangles of every part the sphere reaches
// (counted from the parts, not their triangles), at least twice the room,
// up to the capacity: the room grows with what is found, never to the
// capacity unasked, and what is found is what a whole cache would find. A
// pass stops walking the meshes once the room is full.
int Collector::CollectInto(WorldPhysicsHooks& hooks, Space& space, const Vector3& point) {
  for (;;) {
    const auto held = static_cast<std::uint32_t>(run_.records.size());
    const int count = hooks.CollectTriangles(space, point, triangleRadius_, run_.vertices.data(), run_.normals.data(),
                                             run_.boxes.data(), run_.records.data(), held);
    if (count < static_cast<int>(held) || held >= capacity_) return std::clamp(count, 0, static_cast<int>(held));
    const int reach =
        std::max(0, hooks.CollectTriangles(space, point, triangleRadius_, nullptr, nullptr, nullptr, nullptr, capacity_));
    const auto reached = static_cast<std::uint64_t>(reach);
    const std::uint64_t wanted = std::max<std::uint64_t>(std::uint64_t{held} * 2, reached + reached / kReachShare + 1);
    HoldTriangles(static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, capacity_)));
  }
}

void Collector::Precalculate() {
  if ((flags_ & kCollectorTriangle) != 0 && capacity_ > 0) Allocate();
  SetPosition({kFarAway, kFarAway, kFarAway}, true);
  EnableUpdate();
  Object::Precalculate();
}

// A collector with nowhere to collect from (no Space yet, the camera not yet
// in its viewport) or that found nothing there (meshes load at their first
// drawing, after the first update) keeps its old point and tries again next
// frame.
void Collector::Update() {
  if (!GetActive()) return;
  Vector3 point;
  if ((flags_ & kCollectorGlobal) != 0) {
    if (EngineServices* services = GetEngineServices()) point = services->GetView().GetCameraPosition();
  } else if (Object* parent = GetParent()) {
    const Matrix4& world = parent->GetWorldMatrix();
    point = {world.m[12], world.m[13], world.m[14]};
  }
  if ((flags_ & kCollectorTriangle) == 0) return;
  if (IsWithinRadius(GetPositionWS(), triangleRadius_ - hotRadius_, point)) return;
  Space* space = CollectingSpace();
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (run_.records.empty() || space == nullptr || hooks == nullptr) return;
  run_.triangleCount = static_cast<std::uint32_t>(CollectInto(*hooks, *space, point));
  if (run_.triangleCount == 0) return;
  BoxRuns();
  run_.previous[1] = run_.previous[0];
  run_.previous[0] = run_.followed;
  run_.followed = point;
  SetPosition(point, true);
  InvalidateTransform();
  ++run_.collectCount;
}

// Its own Space; the global collector's is the Space of the first viewport's
// camera.
Space* Collector::CollectingSpace() const {
  if ((flags_ & kCollectorGlobal) == 0) return GetSpace();
  ViewCamera* camera = GetActiveCameraTable().Get(0);
  return camera != nullptr ? camera->GetSpace() : nullptr;
}

// Triangles are collected mesh by mesh, so a run of them mostly lies close
// together: a sphere misses the boxes of most runs.
void Collector::BoxRuns() {
  for (std::uint32_t first = 0; first < run_.triangleCount; first += kRun) {
    AABox run = run_.boxes[first];
    for (std::uint32_t t = first + 1; t < std::min(run_.triangleCount, first + kRun); ++t) run = BoxUnion(run, run_.boxes[t]);
    run_.runBoxes[first / kRun] = run;
  }
}

inline void Collector::AppendTriangle(CollectorTriangleList& list, std::uint32_t t) const {
  ColourVertex* out = &list.vertices[list.count * 3u];
  for (int c = 0; c < 3; ++c) {
    const Vector3& p = run_.vertices[t * 3u + c];
    out[c].x = p.x;
    out[c].y = p.y;
    out[c].z = p.z;
  }
  list.categories[list.count] = static_cast<std::uint8_t>(run_.records[t].triangleByte);
  list.boxes[list.count] = run_.boxes[t];
  list.normals[list.count] = run_.normals[t];
  ++list.count;
}

// A triangle's box lies in its run's box, so a run whose box misses the
// sphere holds no triangle that touches it.
void Collector::GatherTriangles(CollectorTriangleList& list, const Vector3& centre) const {
  list.count = 0;
  for (std::uint32_t first = 0; first < run_.triangleCount && list.count < list.capacity; first += kRun) {
    if (!SphereTouchesBox(run_.runBoxes[first / kRun], centre, list.radius)) continue;
    const std::uint32_t end = std::min(run_.triangleCount, first + kRun);
    for (std::uint32_t t = first; t < end && list.count < list.capacity; ++t) {
      if (SphereTouchesBox(run_.boxes[t], centre, list.radius)) AppendTriangle(list, t);
    }
  }
}

bool Collector::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(flags_);
  stream.Serialize(hotRadius_);
  stream.Serialize(spare_);
  stream.Serialize(lightRadius_);
  stream.Serialize(lightCategoryBits_);
  stream.Serialize(triangleRadius_);
  stream.Serialize(triangleCategoryBits_);
  std::uint32_t capacity = capacity_;
  stream.Serialize(capacity);
  if (stream.Failed()) return false;
  if (!stream.IsWriting()) {
    if (!SetCapacity(capacity)) return false;
    if ((flags_ & kCollectorGlobal) != 0) GlobalCollector().Set(this);
  }
  return true;
}

}  // namespace tge
