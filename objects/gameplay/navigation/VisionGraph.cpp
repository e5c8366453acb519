// VisionGraph's command table, point editing, lines of sight and file record.
#include "objects/gameplay/navigation/VisionGraph.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/world/Space.h"
#include "services/EngineServices.h"
#include "services/resources/Resource.h"

namespace tge {
namespace {

constexpr int kFirstMeshVersion = 9;
constexpr int kSpareWords = 6;
// The least a saved point takes: an empty name, a position and a link count.
constexpr std::uint64_t kMinPointBytes = 4 + 12 + 4;
constexpr std::uint64_t kMinLinkBytes = 4;
// Rays between points see through sensors and hit the static level only.
constexpr unsigned kLevelMask = 1;
// Path-test positions stand this far above the ground.
constexpr float kTestLift = 0.5f;
// A ray cast between two points costs about this many script steps
// (bench/WorkChargeBench).
constexpr long long kWorkPerRay = 16;

std::vector<std::string>& NameList(CommandArgs args) { return *static_cast<std::vector<std::string>*>(args.Data()); }

bool Refuse(SerializeStream& stream) {
  stream.MarkFailed();
  return false;
}

bool ValidIndex(std::int32_t index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Builds the static collision of every Space in the tree that has none
// built, for the length of a vision pass, and releases only what it built:
// the simulator's own state is left alone.
class LevelCollision {
 public:
  explicit LevelCollision(Object& member) {
    Object* root = &member;
    while (root->GetParent() != nullptr) root = root->GetParent();
    std::vector<Object*> spaces;
    if (root->GetClassId() == kClassSpace) spaces.push_back(root);
    root->CollectDescendants(spaces, kClassSpace, -1);
    for (Object* object : spaces) {
      auto& space = static_cast<Space&>(*object);
      if (HasGeometries(space)) continue;
      space.ResolveCollisionEntries();
      if (space.BuildCollisionGeometries()) built_.push_back(&space);
    }
  }
  ~LevelCollision() {
    for (Space* space : built_) space->ReleaseCollisionGeometries();
  }
  LevelCollision(const LevelCollision&) = delete;
  LevelCollision& operator=(const LevelCollision&) = delete;

 private:
  static bool HasGeometries(const Space& space) {
    for (int i = 0; i < space.GetCollisionCount(); ++i) {
      if (!space.GetCollisionEntry(i)->geometries.empty()) return true;
    }
    return false;
  }

  std::vector<Space*> built_;
};

}  // namespace

// clang-format off
constexpr CommandEntry<VisionGraph> VisionGraph::kCommands[] = {
    {kSetDrawHelpers, "DrawHelpers", P, 0, {kValueBool}, FieldSetter<&VisionGraph::drawHelpers_>, FieldGetter<&VisionGraph::drawHelpers_>},
    {kVisionCreate, "Vision Create", C, 0, {}, Member<&VisionGraph::CreatePointCommand>},
    {kVisionDelete, "Vision Delete", C, 0, {}, Member<&VisionGraph::DeletePointCommand>},
    {kSetPosition, "SetPosition", C, kCommandSetter, {kValueVector3}, Member<&VisionGraph::SetPointPositionCommand>},
    {kGetPosition, "GetPosition", C, kCommandGetter, {kValueVector3}, Member<&VisionGraph::GetPointPositionCommand>},
    {kVisionConnect, "Vision Connect", C, 0, {}, Member<&VisionGraph::ConnectCommand>},
    {kVisionDisconnect, "Vision Disconnect", C, 0, {}, Member<&VisionGraph::DisconnectCommand>},
    {kCalculateVision, "Calculate Vision", C, 0, {}, Member<&VisionGraph::CalculateVisionCommand>},
};

std::span<const CommandEntry<VisionGraph>> VisionGraph::Commands() { return kCommands; }

// The authoring tools' selection and listing hooks: answered, never
// registered. A list argument is a list of strings lines are appended to.
constexpr CommandEntry<VisionGraph> VisionGraph::kHiddenCommands[] = {
    {kEditorCurrentPoint, "", C, 0, {kValueInt}, FieldSetter<&VisionGraph::currentPoint_>},
    {kEditorPointNames, "", C, 0, {kValuePointer}, Member<&VisionGraph::PointNamesCommand>},
    {kEditorSecondPoint, "", C, 0, {kValueInt}, FieldSetter<&VisionGraph::secondPoint_>},
    {kEditorSecondPointNames, "", C, 0, {kValuePointer}, Member<&VisionGraph::PointNamesCommand>},
    {kEditorLinkIndex, "", C, 0, {kValueInt}, FieldSetter<&VisionGraph::linkIndex_>},
    {kEditorLinkNames, "", C, 0, {kValuePointer}, Member<&VisionGraph::LinkNamesCommand>},
    {kEditorValue, "", C, 0, {kValueInt}, FieldSetter<&VisionGraph::editorValue_>},
    {kEditorTriangleLines, "", C, 0, {kValuePointer}, Member<&VisionGraph::TriangleLinesCommand>},
    {kEditorPathTest, "", C, 0, {}, Member<&VisionGraph::PathTestCommand>},
};

std::span<const CommandEntry<VisionGraph>> VisionGraph::HiddenCommands() { return kHiddenCommands; }
// clang-format on

VisionGraph::VisionGraph() : Object(kClassVisionGraph) {}

VisionGraph::~VisionGraph() = default;

// A copy has points of its own, linked and seeing as the source's do; its
// test path is not copied.
void VisionGraph::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  points_.CopyFrom(static_cast<const VisionGraph&>(source).points_);
}

int VisionGraph::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<VisionGraph> handlers(kClassVisionGraph, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

const VisionPoint* VisionGraph::GetPoint(int index) const {
  return ValidIndex(index, points_.size()) ? &points_[static_cast<std::size_t>(index)] : nullptr;
}

VisionPoint* VisionGraph::CurrentPoint() const {
  return ValidIndex(currentPoint_, points_.size()) ? &points_[static_cast<std::size_t>(currentPoint_)] : nullptr;
}

// Before the current point, or at the front when there is none.
void VisionGraph::CreatePoint() {
  const bool before = ValidIndex(currentPoint_, points_.size());
  points_.TryCreate(*this, "Vision Create", before ? static_cast<std::size_t>(currentPoint_) : 0);
}

// No link may outlive its point.
void VisionGraph::DeletePoint() {
  if (CurrentPoint() != nullptr) points_.Erase(static_cast<std::size_t>(currentPoint_));
}

void VisionGraph::ConnectPoints() {
  VisionPoint* first = CurrentPoint();
  if (first == nullptr || !ValidIndex(secondPoint_, points_.size())) return;
  points_.TryConnect(*this, "Vision Connect", *first, points_[static_cast<std::size_t>(secondPoint_)]);
}

void VisionGraph::DisconnectPoint() {
  VisionPoint* point = CurrentPoint();
  if (point == nullptr || !ValidIndex(linkIndex_, point->links.size())) return;
  points_.Disconnect(*point, static_cast<std::size_t>(linkIndex_));
}

// Each ray is charged as it is cast: under a script whose work runs out, the
// rays stop there, and the points not reached see nothing.
void VisionGraph::CalculateVision() {
  for (const auto& point : points_) point->visible.clear();
  if (Space* space = GetSpace()) CastLinesOfSight(*space);
  points_.ChargeVisible();
}

void VisionGraph::CastLinesOfSight(Space& space) {
  LevelCollision collision(*this);
  for (const auto& from : points_) {
    for (const auto& to : points_) {
      ChargeScriptWork(kWorkPerRay);
      if (ScriptWorkSpent()) return;
      SpaceRayHit hit;
      if (from == to || space.RayQuery(nullptr, from->position, to->position, kLevelMask, &hit, 0) != 0) continue;
      from->visible.push_back(to.get());
    }
  }
}

// From the camera's target to the centre of a random triangle.
void VisionGraph::RunPathTest() {
  if (mesh_.GetTriangleCount() == 0) return;
  ChargeScriptWork(mesh_.GetTriangleCount());
  EngineServices* services = GetEngineServices();
  Vector3 start = services != nullptr ? services->GetView().GetCameraTarget() : Vector3{};
  start.y += kTestLift;
  const auto& triangles = mesh_.GetTriangles();
  Vector3 goal = triangles[static_cast<std::size_t>(Rand()) % triangles.size()].centre;
  goal.y += kTestLift;
  run_.testPath.waypoints.clear();
  FindPath(start, goal, run_.testPath);
}

int VisionGraph::CreatePointCommand(CommandArgs) {
  CreatePoint();
  return 1;
}

int VisionGraph::DeletePointCommand(CommandArgs) {
  DeletePoint();
  return 1;
}

int VisionGraph::SetPointPositionCommand(CommandArgs args) {
  if (VisionPoint* point = CurrentPoint()) points_.SetPosition(*point, args.Get<Vector3>());
  return 1;
}

int VisionGraph::GetPointPositionCommand(CommandArgs args) {
  const VisionPoint* point = CurrentPoint();
  args.Set(point != nullptr ? point->position : Vector3{});
  return 1;
}

int VisionGraph::ConnectCommand(CommandArgs) {
  ConnectPoints();
  return 1;
}

int VisionGraph::DisconnectCommand(CommandArgs) {
  DisconnectPoint();
  return 1;
}

int VisionGraph::CalculateVisionCommand(CommandArgs) {
  CalculateVision();
  return 1;
}

int VisionGraph::PointNamesCommand(CommandArgs args) {
  for (const auto& point : points_) NameList(args).push_back(point->name);
  return 1;
}

int VisionGraph::LinkNamesCommand(CommandArgs args) {
  if (const VisionPoint* point = CurrentPoint()) {
    for (const VisionPoint* link : point->links) NameList(args).push_back(link->name);
  }
  return 1;
}

int VisionGraph::TriangleLinesCommand(CommandArgs args) {
  const auto& triangles = mesh_.GetTriangles();
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    char line[80];
    std::snprintf(line, sizeof(line), "F: %03d, %d, %d, %d", static_cast<int>(i), triangles[i].neighbour[0],
                  triangles[i].neighbour[1], triangles[i].neighbour[2]);
    NameList(args).push_back(line);
  }
  return 1;
}

int VisionGraph::PathTestCommand(CommandArgs) {
  RunPathTest();
  return 1;
}

// The mesh is placed anew from the vertices as loaded, so placing a graph
// twice, or saving a placed one, never moves it.
void VisionGraph::Precalculate() {
  mesh_.Place(GetWorldMatrix());
  Object::Precalculate();
}

bool VisionGraph::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    stream.Serialize(reserved_);
    stream.Serialize(drawHelpers_);
    std::uint32_t spare[kSpareWords] = {};
    stream.Serialize(spare);
  }
  if (!SerializePoints(stream)) return false;
  if (version >= kFirstMeshVersion && !mesh_.Serialize(stream)) return false;
  if (!stream.IsWriting()) points_.Settle();
  return !stream.Failed();
}

// A saved link names its point: every point of that name, in their order;
// a name no point has is dropped.
bool VisionGraph::SerializePoints(SerializeStream& stream) {
  auto count = static_cast<std::uint32_t>(points_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) return ReadPoints(stream, count);
  for (const auto& point : points_) {
    stream.SerializeString(point->name);
    stream.Serialize(point->position);
  }
  for (const auto& point : points_) {
    auto links = static_cast<std::uint32_t>(point->links.size());
    stream.Serialize(links);
    for (VisionPoint* link : point->links) stream.SerializeString(link->name);
  }
  return !stream.Failed();
}

bool VisionGraph::ReadPoints(SerializeStream& stream, std::uint32_t count) {
  points_.Clear();
  if (stream.Failed() || !CountFitsStream(stream, count, kMinPointBytes)) return Refuse(stream);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    Vector3 position;
    stream.SerializeString(name);
    stream.Serialize(position);
    points_.AddLoaded(std::move(name), position);
  }
  // The points by name, each name's in their order.
  std::vector<VisionPoint*> byName;
  for (const auto& point : points_) byName.push_back(point.get());
  const auto nameOrder = [](const VisionPoint* a, const VisionPoint* b) { return a->name < b->name; };
  std::stable_sort(byName.begin(), byName.end(), nameOrder);
  for (const auto& point : points_) {
    std::uint32_t links = 0;
    stream.Serialize(links);
    if (stream.Failed() || !CountFitsStream(stream, links, kMinLinkBytes)) return Refuse(stream);
    for (std::uint32_t i = 0; i < links; ++i) {
      VisionPoint named;
      stream.SerializeString(named.name);
      const auto [first, last] = std::equal_range(byName.begin(), byName.end(), &named, nameOrder);
      point->links.insert(point->links.end(), first, last);
    }
  }
  return !stream.Failed();
}

}  // namespace tge
