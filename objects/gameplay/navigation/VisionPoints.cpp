#include "objects/gameplay/navigation/VisionPoints.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/object/ChargedList.h"
#include "core/object/StorageCharge.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// An entry of the name index: its node, hash and count beside the name.
constexpr std::size_t kNameEntryBytes = 64;
// A point's entry in the name index, in units of script work: a node made
// in memory fresh to a growing index, as a child's entry in a large
// parent's index is charged.
constexpr long long kWorkPerNameIndexed = 32;

std::size_t HeapBytes(const std::string& text) {
  return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// What a point holds: its slot, itself, its name twice (the index keeps a
// copy) and the room of its lists.
std::size_t PointBytes(const VisionPoint& point) {
  return sizeof(std::unique_ptr<VisionPoint>) + sizeof(VisionPoint) + kNameEntryBytes + 2 * HeapBytes(point.name) +
         sizeof(VisionPoint*) * (point.links.capacity() + point.visible.capacity()) +
         sizeof(const VisionNode*) * point.node.linked.capacity();
}

// Toward zero, as a cast would, but a position read from a file may hold
// values no int32 can: NaN becomes 0 and the rest is held to the range.
std::int32_t Truncated(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

void PlaceNode(VisionPoint& point) {
  point.node.x = Truncated(point.position.x);
  point.node.y = Truncated(point.position.y);
  point.node.z = Truncated(point.position.z);
}

// A link from one point to another, with the nodes it joins either way.
void Link(VisionPoint& from, VisionPoint& to) {
  from.links.push_back(&to);
  from.node.linked.push_back(&to.node);
  to.node.linked.push_back(&from.node);
}

// The room a list holds once adding more elements are pushed on it.
template <class T>
std::size_t Room(const std::vector<T>& list, std::size_t adding) {
  const std::size_t needed = list.size() + adding;
  return needed <= list.capacity() ? list.capacity() : std::max(needed, 2 * list.capacity());
}

// The bytes a point's lists grow by when it takes adding more links (and
// twice as many node entries), and the room they are given for them.
std::size_t LinkGrowth(const VisionPoint& point, std::size_t adding) {
  return sizeof(VisionPoint*) * (Room(point.links, adding) - point.links.capacity()) +
         sizeof(const VisionNode*) * (Room(point.node.linked, 2 * adding) - point.node.linked.capacity());
}

void MakeLinkRoom(VisionPoint& point, std::size_t adding) {
  point.links.reserve(Room(point.links, adding));
  point.node.linked.reserve(Room(point.node.linked, 2 * adding));
}

void EraseOne(std::vector<const VisionNode*>& nodes, const VisionNode* node) {
  const auto at = std::find(nodes.begin(), nodes.end(), node);
  if (at != nodes.end()) nodes.erase(at);
}

// The points moved to open or close a gap at index: the fewer side moves.
void ChargeGap(std::size_t index, std::size_t count) {
  ChargeElementsMoved<std::unique_ptr<VisionPoint>>(std::min(index, count - index));
}

}  // namespace

bool VisionPoints::TryCreate(const Object& owner, std::string_view operation, std::size_t at) {
  auto point = std::make_unique<VisionPoint>();
  point->name = FreeName();
  ChargeScriptWork(kWorkPerNameIndexed);
  if (!ChargeStorageGrowth(owner, charge_, charge_.Bytes() + PointBytes(*point), operation)) return false;
  ChargeGap(at, points_.size());
  AddName(point->name);
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
  return true;
}

// Every point is passed, with its links, lines of sight and node entries:
// lines of sight go one way, so no shorter walk finds them all.
void VisionPoints::Erase(std::size_t index) {
  VisionPoint* doomed = points_[index].get();
  std::size_t passed = 0;
  for (const auto& point : points_) {
    passed += point->links.size() + point->visible.size() + point->node.linked.size();
    std::erase(point->links, doomed);
    std::erase(point->visible, doomed);
    std::erase(point->node.linked, &doomed->node);
  }
  ChargeScriptWork(static_cast<long long>(points_.size()));
  ChargeElementsMoved<VisionPoint*>(passed);
  ChargeGap(index, points_.size() - 1);
  DropName(doomed->name);
  charge_.Set(charge_.Replaced(PointBytes(*doomed), 0));
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Two links are made, each charged as an element added; a point linked
// with itself takes both.
bool VisionPoints::TryConnect(const Object& owner, std::string_view operation, VisionPoint& first,
                              VisionPoint& second) {
  const bool same = &first == &second;
  const std::size_t adding = same ? 2 : 1;
  const std::size_t grown = LinkGrowth(first, adding) + (same ? 0 : LinkGrowth(second, adding));
  ChargeScriptWork(kWorkPerItemAdded);
  if (!ChargeStorageGrowth(owner, charge_, charge_.Bytes() + grown, operation)) return false;
  MakeLinkRoom(first, adding);
  MakeLinkRoom(second, adding);
  Link(first, second);
  Link(second, first);
  return true;
}

void VisionPoints::Disconnect(VisionPoint& point, std::size_t index) {
  VisionPoint* other = point.links[index];
  ChargeElementsMoved<VisionPoint*>(point.links.size() + point.node.linked.size() + other->node.linked.size());
  point.links.erase(point.links.begin() + static_cast<std::ptrdiff_t>(index));
  EraseOne(point.node.linked, &other->node);
  EraseOne(other->node.linked, &point.node);
}

void VisionPoints::SetPosition(VisionPoint& point, const Vector3& position) {
  point.position = position;
  PlaceNode(point);
}

void VisionPoints::ChargeVisible() {
  ChargeElementsMoved<VisionPoint*>(points_.size());
  Recharge();
}

void VisionPoints::Clear() {
  points_.clear();
  names_.clear();
  charge_.Set(0);
}

VisionPoint& VisionPoints::AddLoaded(std::string name, const Vector3& position) {
  AddName(name);
  points_.push_back(std::make_unique<VisionPoint>(VisionPoint{std::move(name), position, {}, {}, {}}));
  return *points_.back();
}

void VisionPoints::Settle() {
  RebuildNodes();
  Recharge();
}

void VisionPoints::CopyFrom(const VisionPoints& source) {
  Clear();
  std::unordered_map<const VisionPoint*, VisionPoint*> made;
  for (const auto& point : source) made.emplace(point.get(), &AddLoaded(point->name, point->position));
  for (const auto& point : source) {
    VisionPoint& copy = *made.at(point.get());
    for (const VisionPoint* link : point->links) copy.links.push_back(made.at(link));
    for (const VisionPoint* seen : point->visible) copy.visible.push_back(made.at(seen));
  }
  Settle();
}

// Each name tried is looked up in the index: one try unless names were
// loaded or left by deletions where the count would now be.
std::string VisionPoints::FreeName() const {
  for (std::size_t number = points_.size(), tried = 1;; ++number, ++tried) {
    std::string name = std::to_string(number);
    if (!names_.contains(name)) {
      charged_list::ChargeNamesCompared(tried);
      return name;
    }
  }
}

void VisionPoints::AddName(const std::string& name) { ++names_[name]; }

void VisionPoints::DropName(const std::string& name) {
  const auto entry = names_.find(name);
  if (entry != names_.end() && --entry->second == 0) names_.erase(entry);
}

void VisionPoints::RebuildNodes() {
  ChargeScriptWork(static_cast<long long>(points_.size()));
  for (const auto& point : points_) {
    PlaceNode(*point);
    point->node.linked.clear();
  }
  for (const auto& point : points_) {
    ChargeScriptWork(static_cast<long long>(point->links.size()));
    for (VisionPoint* link : point->links) {
      point->node.linked.push_back(&link->node);
      link->node.linked.push_back(&point->node);
    }
  }
}

void VisionPoints::Recharge() {
  std::size_t bytes = 0;
  for (const auto& point : points_) bytes += PointBytes(*point);
  charge_.Set(bytes);
}

}  // namespace tge
