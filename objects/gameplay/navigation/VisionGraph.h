// VisionGraph (class 49): the navigation data of one Space. It holds the
// walkable triangle mesh AI players search paths on (NavMesh.h) and a set of
// numbered vision points with hand-made links and computed lines of sight,
// which the authoring tools edit through the point commands: select a point
// by index, then act on it.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "objects/gameplay/navigation/NavMesh.h"
#include "objects/gameplay/navigation/PathRecord.h"
#include "objects/gameplay/navigation/VisionPoints.h"

namespace tge {

class Space;

class VisionGraph : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetDrawHelpers = 12250,
    kGetDrawHelpers = 12251,
    kEditorCurrentPoint = 12252,
    kEditorPointNames = 12253,
    kVisionCreate = 12254,
    kVisionDelete = 12255,
    kEditorSecondPoint = 12256,
    kEditorSecondPointNames = 12257,
    kEditorLinkIndex = 12258,
    kEditorLinkNames = 12259,
    kSetPosition = 12260,
    kGetPosition = 12261,
    kVisionConnect = 12262,
    kVisionDisconnect = 12263,
    kCalculateVision = 12264,
    kEditorValue = 12265,
    kEditorTriangleLines = 12266,
    kEditorPathTest = 12269,
  };

  static std::span<const CommandEntry<VisionGraph>> Commands();
  static const CommandEntry<VisionGraph> kCommands[];
  static std::span<const CommandEntry<VisionGraph>> HiddenCommands();
  static const CommandEntry<VisionGraph> kHiddenCommands[];

  VisionGraph();
  ~VisionGraph() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  std::size_t GetChargedBytes() const override { return Object::GetChargedBytes() + points_.ChargedBytes(); }
  void CopyFrom(const Object& source) override;
  bool Serialize(SerializeStream& stream) override;
  // Places the mesh under the world matrix.
  void Precalculate() override;

  NavMesh& GetMesh() { return mesh_; }
  const NavMesh& GetMesh() const { return mesh_; }
  bool FindPath(const Vector3& start, const Vector3& goal, PathRecord& path) const {
    return mesh_.FindPath(start, goal, path);
  }
  std::int32_t FindTriangle(const Vector3& point) const { return mesh_.FindTriangle(point); }
  bool GetRandomPosition(Vector3* out) const { return mesh_.GetRandomPosition(out); }
  const PathRecord& GetTestPath() const { return run_.testPath; }

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  // Null for an index out of range.
  const VisionPoint* GetPoint(int index) const;
  void SetCurrentPoint(std::int32_t index) { currentPoint_ = index; }
  void SetSecondPoint(std::int32_t index) { secondPoint_ = index; }
  void SetLinkIndex(std::int32_t index) { linkIndex_ = index; }

  // The point commands.
  void CreatePoint();
  void DeletePoint();
  void ConnectPoints();
  void DisconnectPoint();
  // Each point's lines of sight to the others through the Space's static
  // collision geometry.
  void CalculateVision();
  void RunPathTest();

 protected:
  friend class ObjectFactory;
  // The points with their links, and the mesh; no search state.
  VisionGraph(const VisionGraph&) = default;

 private:
  int CreatePointCommand(CommandArgs args);
  int DeletePointCommand(CommandArgs args);
  int SetPointPositionCommand(CommandArgs args);
  int GetPointPositionCommand(CommandArgs args);
  int ConnectCommand(CommandArgs args);
  int DisconnectCommand(CommandArgs args);
  int CalculateVisionCommand(CommandArgs args);
  int PointNamesCommand(CommandArgs args);
  int LinkNamesCommand(CommandArgs args);
  int TriangleLinesCommand(CommandArgs args);
  int PathTestCommand(CommandArgs args);

  VisionPoint* CurrentPoint() const;
  void CastLinesOfSight(Space& space);
  bool SerializePoints(SerializeStream& stream);
  bool ReadPoints(SerializeStream& stream, std::uint32_t count);

  std::uint32_t drawHelpers_ = 0;
  NotCopied<VisionPoints> points_;
  std::int32_t currentPoint_ = 0;
  std::int32_t secondPoint_ = 0;
  std::int32_t linkIndex_ = 0;
  NavMesh mesh_;
  std::int32_t editorValue_ = -1;
  std::uint32_t reserved_ = 0;

  // The last test path found. A copy starts without one.
  struct Runtime {
    PathRecord testPath;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (VisionGraphDocs.cpp) to the registry.
void DescribeVisionGraph();

}  // namespace tge
