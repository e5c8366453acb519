// A VisionGraph's numbered points, with their links, lines of sight and
// search nodes, kept so that each edit costs what it touches: a point is
// made or taken away by its place (the points moved, the fewer of those
// before or after it, are charged), a free name is found in an index of the
// names held, and a search node changes only where a link or a position
// does. What the points hold is charged to the memory budget as they grow,
// and each point or link a command adds to the script work under way as an
// element of a list a command grows; a growth past the budget is refused
// whole and said once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/math/Vector.h"

namespace tge {

class Object;

// A point's search node: its position truncated to whole units and the
// nodes of the points it is linked with either way (once for each link
// either point holds).
struct VisionNode {
  std::int32_t x = 0, y = 0, z = 0;
  std::vector<const VisionNode*> linked;
};

struct VisionPoint {
  std::string name;
  Vector3 position;
  std::vector<VisionPoint*> links;
  std::vector<VisionPoint*> visible;
  VisionNode node;
};

class VisionPoints {
 public:
  using Slots = std::deque<std::unique_ptr<VisionPoint>>;

  std::size_t size() const { return points_.size(); }
  VisionPoint& operator[](std::size_t index) const { return *points_[index]; }
  Slots::const_iterator begin() const { return points_.begin(); }
  Slots::const_iterator end() const { return points_.end(); }
  std::size_t ChargedBytes() const { return charge_.Bytes(); }

  // A script's command makes a point at index at, named by the lowest
  // decimal from the count up that no point has (two points of one name
  // would both take its links); false, and nothing made, past the budget.
  bool TryCreate(const Object& owner, std::string_view operation, std::size_t at);
  // The point at index, and every link and line of sight to it.
  void Erase(std::size_t index);
  // A link from first to second and one back; false, and nothing linked,
  // past the budget.
  bool TryConnect(const Object& owner, std::string_view operation, VisionPoint& first, VisionPoint& second);
  // The link at index of point's links; the other point keeps its own.
  void Disconnect(VisionPoint& point, std::size_t index);
  void SetPosition(VisionPoint& point, const Vector3& position);
  // After the lines of sight were cast: what they hold is charged, never
  // refused (the rays' work bounds them).
  void ChargeVisible();

  // The points a file or a copy brings: added in order with no links, then
  // linked, then settled (nodes built and all of it charged, never refused).
  void Clear();
  VisionPoint& AddLoaded(std::string name, const Vector3& position);
  void Settle();
  // The points of source, linked and seeing as its own do; settled.
  void CopyFrom(const VisionPoints& source);

 private:
  std::string FreeName() const;
  void AddName(const std::string& name);
  void DropName(const std::string& name);
  void RebuildNodes();
  void Recharge();

  Slots points_;
  // How many points hold each name.
  std::unordered_map<std::string, std::uint32_t> names_;
  MemoryCharge charge_;
};

}  // namespace tge
