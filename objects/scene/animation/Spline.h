// Spline (class 34): a curve through points with in and out control points,
// measured by arc length. Segment i is a cubic Bezier curve from point i to
// point i + 1 (through point i's out and point i + 1's in control point),
// or, in B-spline mode, the uniform cubic B-spline over points i to i + 3.
// A length table of 32 samples per segment, each measured from its
// segment's start, and the distance at which each segment starts, turn a
// distance along the curve into a segment and a parameter. A point added,
// moved or deleted measures again only the segments it shapes, and sums the
// segments' starts again from the first of them.
//
// Bezier points are in the spline's own space unless SplinePointsWS is set;
// B-spline points are always used as they stand. A child named "Animate"
// travels the curve, and SplineObjects below the spline ride it. Every
// spline is listed in SplineRegistry(), where Precalculate finds the splines
// that continue this one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/registry/CommandTable.h"
#include "core/object/ObjectRef.h"

namespace tge {

// Bits of the spline flags.
inline constexpr std::uint32_t kSplineClosed = 0x1;
inline constexpr std::uint32_t kSplinePointsWS = 0x2;
inline constexpr std::uint32_t kSplineBSpline = 0x4;

// Bits 29 to 31 of the connection flags: how a spline continues another,
// seen from above along the other's last stretch (left-handed, y up):
// turning left, straight on, turning right.
inline constexpr std::uint32_t kSplineJoinsLeft = 1u << 29;
inline constexpr std::uint32_t kSplineJoinsStraight = 1u << 30;
inline constexpr std::uint32_t kSplineJoinsRight = 1u << 31;
inline constexpr std::uint32_t kSplineJoinBits = kSplineJoinsLeft | kSplineJoinsStraight | kSplineJoinsRight;

struct SplinePoint {
  std::uint32_t tag = 1;
  Vector3 position;
  Vector3 in;
  Vector3 out;
};

static_assert(sizeof(SplinePoint) == 40);

class Spline : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSplineClosed = 8500,
    kGetSplineClosed = 8501,
    kSetSplinePointsWS = 8502,
    kGetSplinePointsWS = 8503,
    kAddSplinePoint = 8504,
    kDeleteSplinePoint = 8505,
    kSetSplinePointList = 8506,
    kGetSplinePointList = 8507,
    kSetSplinePoint = 8508,
    kGetSplinePoint = 8509,
    kSetSplineInVector = 8510,
    kGetSplineInVector = 8511,
    kSetSplineOutVector = 8512,
    kGetSplineOutVector = 8513,
    kSetSplineAnimationSpeed = 8514,
    kGetSplineAnimationSpeed = 8515,
  };

  static constexpr int kEntriesPerSegment = 32;

  static std::span<const CommandEntry<Spline>> Commands();
  static const CommandEntry<Spline> kCommands[];

  Spline();
  ~Spline() override;
  // A retired Spline leaves the registry other Splines link to.
  void Retire() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  // The copy joins the registry.
  void CopyFrom(const Object& source) override;
  bool Serialize(SerializeStream& stream) override;
  std::size_t GetChargedBytes() const override {
    return Object::GetChargedBytes() + points_.ChargedBytes() + lengthBytes_.Bytes();
  }
  void Draw() override;
  void Precalculate() override;

  // The point at a distance along the curve. Without a segment: the first
  // point, or the spline's own position when it has no points.
  Vector3 GetPositionAt(float distance);
  // The same with the unit tangent; a B-spline leaves direction as it was,
  // and without a segment the direction is zero.
  void GetPointAt(float distance, Vector3* position, Vector3* direction);
  float GetTotalLength() const { return totalLength_; }
  int GetSegmentCount() const;
  // Per segment, the lengths to its 32 samples from the segment's start.
  const std::vector<float>& GetLengthTable() const { return lengthTable_; }
  // The distance along the curve at which each segment starts.
  const std::vector<float>& GetSegmentStarts() const { return segmentStarts_; }
  std::uint32_t GetSplineFlags() const { return splineFlags_; }
  std::uint32_t GetConnectionFlags() const { return connectionFlags_; }
  const std::vector<SplinePoint>& GetPoints() const { return points_.Items(); }
  const std::vector<ObjectRef<Spline>>& GetFollowingSplines() const { return run_.following; }
  Object* GetLinkedObject() const { return run_.linked.Get(); }
  float GetAnimationDistance() const { return animationDistance_; }

  // Rebuilds the length table from the points as they are now.
  void BuildLengthTable();

 protected:
  friend class ObjectFactory;
  Spline(const Spline&) = default;

 private:
  void LeaveRegistry();
  int AddPointCommand(CommandArgs args);
  int DeletePointCommand(CommandArgs args);
  int SetPointListCommand(CommandArgs args);
  int GetPointListCommand(CommandArgs args);
  int SetPointCommand(CommandArgs args);
  template <Vector3 SplinePoint::*Field>
  int SetControlCommand(CommandArgs args);
  template <Vector3 SplinePoint::*Field>
  int GetPointFieldCommand(CommandArgs args);
  int SetSpeedCommand(CommandArgs args);
  int GetSpeedCommand(CommandArgs args);

  bool HasCurrentPoint() const { return currentPoint_ < points_.size(); }
  // Makes room in the length table for the segments the points make; false
  // when the budget refuses it.
  bool ReserveLengths(std::string_view operation);
  // The point at index was added, changed or deleted: measures again the
  // segments it shapes and sums the starts from the first of them.
  void PointChanged(std::size_t index);
  // Sizes the table for the segments the points make, then measures
  // segments [first, last) and sums the starts from first.
  void MeasureSegments(int first, int last);
  // The table's room, charged without a refusal.
  void ChargeLengths();
  Vector3 FirstPoint();
  // Segment at parameter t (0 to 1); the tangent only in Bezier mode.
  void EvaluateSegment(int segment, float t, Vector3& position, Vector3* direction);
  // Marks the splines whose first point meets this one's last point.
  void LinkFollowingSplines();
  void MoveAnimatedChild();

  std::vector<float> lengthTable_;
  std::vector<float> segmentStarts_;
  MemoryCharge lengthBytes_;
  float totalLength_ = 0;
  float animationSpeed_ = 4.0f;
  float animationDistance_ = 0;
  ChargedList<SplinePoint> points_;
  std::uint32_t currentPoint_ = 0;
  std::string linkPath_;
  std::uint32_t connectionFlags_ = 1;
  std::uint32_t splineFlags_ = 0;

  // Its links: the child it moves along, the object linked by path and the
  // splines that follow on from it. A copy finds its own at its Precalculate.
  struct Runtime {
    ObjectRef<Object> animated;
    ObjectRef<Object> linked;
    std::vector<ObjectRef<Spline>> following;
  };
  NotCopied<Runtime> run_;
};

// Every spline that exists, in the order they were made.
std::vector<Spline*>& SplineRegistry();

// Turns object along a tangent with world up; false, and the rotation left
// as it was, for a zero tangent or one along the up axis.
bool SetRotationAlong(Object& object, const Vector3& tangent);

// Hands the type's reference text (SplineDocs.cpp) to the registry.
void DescribeSpline();

}  // namespace tge
