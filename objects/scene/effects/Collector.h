// Collector (class 30): a cache of the level's triangles around a point, so
// that receivers of shadows, projected textures, rain and ground detail need
// not query the level every frame. It follows its parent (the global
// collector follows the camera) and, once the followed point has left the
// hot radius, collects again within its triangle radius from its Space
// through the World's physics hooks. Receivers copy the triangles near a
// point into a CollectorTriangleList.
//
// The arrays are made at Precalculate (and again at every later change of
// the capacity) with room for a few triangles, and grow with the triangles
// collected up to the capacity; a collector that was never precalculated
// holds none.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/math/Shapes.h"
#include "objects/scene/ColourVertex.h"
#include "services/resources/MeshResource.h"

namespace tge {

class WorldPhysicsHooks;

// Triangles gathered for one receiver: three vertices each, position first
// (the receiver fills colour and texture coordinates), with the triangle's
// category byte, box and normal.
struct CollectorTriangleList {
  CollectorTriangleList(std::uint32_t capacity, float parameter, float radius);

  float parameter;
  float radius;
  std::vector<ColourVertex> vertices;
  std::vector<std::uint8_t> categories;
  std::vector<AABox> boxes;
  std::vector<Vector3> normals;
  std::uint32_t count = 0;
  std::uint32_t capacity;
};

std::shared_ptr<CollectorTriangleList> CreateCollectorTriangleList(std::uint32_t capacity, float parameter,
                                                                   float radius);

inline constexpr std::uint32_t kCollectorLight = 0x2;
inline constexpr std::uint32_t kCollectorTriangle = 0x4;
inline constexpr std::uint32_t kCollectorGlobal = 0x8;

class Collector : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetCollectorHotRadius = 7500,
    kGetCollectorHotRadius = 7501,
    kSetCollectorGlobalCollector = 7502,
    kGetCollectorGlobalCollector = 7503,
    kSetCollectorLight = 7504,
    kGetCollectorLight = 7505,
    kSetCollectorLightRadius = 7506,
    kGetCollectorLightRadius = 7507,
    kSetCollectorLightCategoryBits = 7508,
    kGetCollectorLightCategoryBits = 7509,
    kSetCollectorTriangle = 7510,
    kGetCollectorTriangle = 7511,
    kSetCollectorTriangleRadius = 7512,
    kGetCollectorTriangleRadius = 7513,
    kSetCollectorTriangleCategoryBits = 7514,
    kGetCollectorTriangleCategoryBits = 7515,
    kSetCollectorCapacity = 7516,
    kGetCollectorCapacity = 7517,
  };

  // Larger capacities are refused: a file's count sizes the arrays.
  static constexpr std::uint32_t kMaxCapacity = 1000000;

  static std::span<const CommandEntry<Collector>> Commands();
  static const CommandEntry<Collector> kCommands[];
  static std::span<const CommandEntry<Collector>> HiddenCommands();
  static const CommandEntry<Collector> kHiddenCommands[];

  Collector();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;

  // The collector read from a file with the global flag set, while it lives.
  static Collector* GetGlobal();

  float GetTriangleRadius() const { return triangleRadius_; }
  std::uint32_t GetCapacity() const { return capacity_; }
  // False when the capacity is refused.
  bool SetCapacity(std::uint32_t capacity);
  std::uint32_t GetTriangleCount() const { return run_.triangleCount; }
  // The triangles the cache has room for now: it grows with those found.
  std::size_t GetTriangleRoom() const { return run_.records.size(); }
  // Three corners per triangle.
  std::span<const Vector3> GetTriangleVertices() const { return {run_.vertices.data(), run_.triangleCount * 3u}; }
  std::span<const Vector3> GetTriangleNormals() const { return {run_.normals.data(), run_.triangleCount}; }
  std::span<const AABox> GetTriangleBoxes() const { return {run_.boxes.data(), run_.triangleCount}; }
  std::span<const CollectedTriangle> GetTriangleRecords() const { return {run_.records.data(), run_.triangleCount}; }
  // How often it has collected; receivers compare it to notice new triangles.
  std::uint32_t GetCollectCount() const { return run_.collectCount; }
  // The point it followed before the last collection.
  const Vector3& GetPreviousPoint() const { return run_.previous[0]; }

  // The collected triangles whose boxes touch the list's sphere around
  // centre, in order, until the list is full.
  void GatherTriangles(CollectorTriangleList& list, const Vector3& centre) const;

 protected:
  friend class ObjectFactory;
  Collector(const Collector&) = default;

 private:
  int SetCapacityCommand(CommandArgs args);

  void Allocate();
  void HoldTriangles(std::uint32_t count);
  // Collects the triangles around point into the cache, growing it while
  // it fills; the number collected.
  int CollectInto(WorldPhysicsHooks& hooks, Space& space, const Vector3& point);
  void BoxRuns();
  void AppendTriangle(CollectorTriangleList& list, std::uint32_t t) const;
  Space* CollectingSpace() const;

  float hotRadius_ = 0;
  std::uint32_t spare_[2] = {0, 0};
  float lightRadius_ = 0;
  std::uint32_t lightCategoryBits_ = 0;
  float triangleRadius_ = 0;
  std::uint32_t triangleCategoryBits_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t flags_ = 0;
  // The box around each run of kRun triangles in collection order, so a
  // gather skips the runs its sphere misses.
  static constexpr std::uint32_t kRun = 16;
  // The room the cache starts with; it doubles as more triangles are found.
  static constexpr std::uint32_t kFirstTriangles = 16;
  // Grown, the room holds a share more than the sphere reaches where it
  // grew (1 / kReachShare more), so that a collector moving over like
  // ground does not fill it again and pay for fresh memory a second time.
  static constexpr std::uint32_t kReachShare = 4;
  // What the collector has gathered: the point it follows and the cache of
  // triangles. A copy starts with none of it and collects anew.
  struct Runtime {
    Vector3 followed;
    Vector3 previous[2];
    std::uint32_t triangleCount = 0;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<AABox> boxes;
    std::vector<AABox> runBoxes;
    std::vector<CollectedTriangle> records;
    std::uint32_t collectCount = 0;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (CollectorDocs.cpp) to the registry.
void DescribeCollector();

}  // namespace tge
