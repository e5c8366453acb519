// Spline's command table, evaluation by arc length, the "Animate" child, the
// links to following splines and the file record.
#include "objects/scene/animation/Spline.h"

#include <algorithm>
#include <cstdio>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/object/ElementsMoved.h"
#include "core/object/StorageCharge.h"
#include "services/resources/Resource.h"

namespace tge {
namespace {

// Stream versions from which each part of the record is stored. Serialize compares GetVersion()
// against them. Files older than kFirstVersionInOwnSpace are read with SplinePointsWS set.
constexpr int kFirstVersionWithControlPoints = 70;
constexpr int kFirstVersionWithConnectionFlags = 72;
constexpr int kFirstVersionWithTotalLength = 75;
constexpr int kFirstVersionInOwnSpace = 80;
// A stored point: tag and position; from version 70 also in and out.
constexpr std::uint64_t kMinPointBytes = 16;
// A following spline starts within this distance of the last point.
constexpr float kJoinDistance = 0.25f;
// How far a following spline must turn to count as turning off.
constexpr float kJoinTurn = 0.2f;
// Precalculate looks up the child with this name, and MoveAnimatedChild moves it.
const char* const kAnimatedChildName = "Animate";
const Vector3 kUp{0, 1, 0};
// Measuring a segment's 32 samples takes about this many script steps.
constexpr long long kWorkPerSegmentMeasured = 64;

// The bytes of a length table with room for rows segments.
std::size_t LengthTableBytes(std::size_t rows) {
  // Each row is 32 table entries plus one segment start, all floats. For example, 4 rows take 4 x
  // 33 x 4 = 528 bytes.
  return rows * (Spline::kEntriesPerSegment + 1) * sizeof(float);
}

void SerializePoint(SerializeStream& stream, int version, SplinePoint& point) {
  // Version 0 stores no point data. Versions 1 to 69 store tag and position only, leaving in and
  // out at the caller's initial values.
  if (version >= 1) {
    stream.Serialize(point.tag);
    stream.Serialize(point.position);
  }
  if (version >= kFirstVersionWithControlPoints) {
    stream.Serialize(point.in);
    stream.Serialize(point.out);
  }
}

}  // namespace

std::vector<Spline*>& SplineRegistry() {
  // A function-local static, so the list exists when the first Spline constructor uses it,
  // whatever the order of static initialisation.
  static std::vector<Spline*> splines;
  return splines;
}

bool SetRotationAlong(Object& object, const Vector3& tangent) {
  Vector3 side;
  Vector3Cross(side, kUp, tangent);
  // The cross product is near zero for a zero tangent or one parallel to up, where no rotation
  // that keeps up can be built. The rotation is then left as it was.
  if (Vector3LengthSquared(side) < 1e-12f) return false;
  Quaternion rotation;
  object.SetRotation(QuaternionFromDirection(rotation, tangent, kUp), true);
  return true;
}

// clang-format off
constexpr CommandEntry<Spline> Spline::kCommands[] = {
    {kSetSplineClosed, "SplineClosed", P, 0, {kValueBool}, LowBitFlagSetter<&Spline::splineFlags_, kSplineClosed>, FlagGetter<&Spline::splineFlags_, kSplineClosed>},
    {kSetSplinePointsWS, "SplinePointsWS", P, 0, {kValueBool}, LowBitFlagSetter<&Spline::splineFlags_, kSplinePointsWS>, FlagGetter<&Spline::splineFlags_, kSplinePointsWS>},
    {kAddSplinePoint, "AddSplinePoint", C, 0, {}, Member<&Spline::AddPointCommand>},
    {kDeleteSplinePoint, "DeleteSplinePoint", C, 0, {}, Member<&Spline::DeletePointCommand>},
    {kSetSplinePointList, "SetSplinePointList", C, 0, {kValueDword}, Member<&Spline::SetPointListCommand>},
    {kGetSplinePointList, "GetSplinePointList", C, 0, {kValuePointer}, Member<&Spline::GetPointListCommand>},
    {kSetSplinePoint, "SplinePoint", P, 0, {kValueVector3}, Member<&Spline::SetPointCommand>, Member<&Spline::GetPointFieldCommand<&SplinePoint::position>>},
    {kSetSplineInVector, "SplineInVector", P, 0, {kValueVector3}, Member<&Spline::SetControlCommand<&SplinePoint::in>>, Member<&Spline::GetPointFieldCommand<&SplinePoint::in>>},
    {kSetSplineOutVector, "SplineOutVector", P, 0, {kValueVector3}, Member<&Spline::SetControlCommand<&SplinePoint::out>>, Member<&Spline::GetPointFieldCommand<&SplinePoint::out>>},
    {kSetSplineAnimationSpeed, "SplineAnimationSpeed", P, 0, {kValueFloat}, Member<&Spline::SetSpeedCommand>, Member<&Spline::GetSpeedCommand>},
};

std::span<const CommandEntry<Spline>> Spline::Commands() { return kCommands; }
// clang-format on

Spline::Spline() : Object(kClassSpline) { SplineRegistry().push_back(this); }

Spline::~Spline() { LeaveRegistry(); }

void Spline::Retire() {
  LeaveRegistry();
  Object::Retire();
}

// Called from both Retire and the destructor. The second call finds nothing and does nothing.
void Spline::LeaveRegistry() {
  std::vector<Spline*>& splines = SplineRegistry();
  const auto it = std::find(splines.begin(), splines.end(), this);
  if (it != splines.end()) splines.erase(it);
}

void Spline::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  // The defaulted copy constructor does not add to the registry, so a copy is listed here.
  SplineRegistry().push_back(this);
}

// Every id goes on to the base handler, whose result is the answer.
int Spline::ExecuteCommand(std::uint32_t id, void* args) {
  // The handler table is built once. An id it handles returns its answer; any other id goes to
  // Object::ExecuteCommand.
  static constexpr CommandHandlers<Spline> handlers(kClassSpline, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

// The point and the room its segment takes in the length table are made
// together or not at all.
int Spline::AddPointCommand(CommandArgs) {
  // A refused push adds nothing. The new point starts as SplinePoint{}: tag 1 and all vectors
  // zero.
  if (!points_.TryPushBack(*this, "AddSplinePoint", SplinePoint{})) return 1;
  if (!ReserveLengths("AddSplinePoint")) {
    // If the length table cannot grow, the point is taken back so that points and reserved rows
    // stay in step. The command returns 1 either way.
    points_.Erase(points_.size() - 1);
    return 1;
  }
  PointChanged(points_.size() - 1);
  return 1;
}

int Spline::DeletePointCommand(CommandArgs) {
  // currentPoint_ is not changed. It now names the point that followed, or no point after the last
  // one was deleted, and then HasCurrentPoint is false.
  if (HasCurrentPoint()) {
    points_.Erase(currentPoint_);
    PointChanged(currentPoint_);
  }
  return 1;
}

int Spline::SetPointListCommand(CommandArgs args) {
  // The index is not checked against the point count. An out-of-range index makes the point
  // setters do nothing and the getters return zero.
  currentPoint_ = args.Get<std::uint32_t>();
  return 1;
}

int Spline::GetPointListCommand(CommandArgs args) {
  // Names are appended to the caller's list, which is not cleared first. Index 7 gives Point 07;
  // index 123 gives Point 123.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Point %02zu", i);
    names.push_back(name);
  }
  return 1;
}

// The control points keep their offsets from the point.
int Spline::SetPointCommand(CommandArgs args) {
  if (!HasCurrentPoint()) return 1;
  SplinePoint& point = points_.Fixed(currentPoint_);
  const Vector3 position = args.Get<Vector3>();
  // Example: point (1,0,0) with in (0,0,0) and out (2,0,0), set to (1,5,0), moves both control
  // points by (0,5,0), to (0,5,0) and (2,5,0).
  const Vector3 offset = position - point.position;
  Vector3Add(point.in, point.in, offset);
  Vector3Add(point.out, point.out, offset);
  point.position = position;
  PointChanged(currentPoint_);
  return 1;
}

template <Vector3 SplinePoint::*Field>
int Spline::SetControlCommand(CommandArgs args) {
  if (!HasCurrentPoint()) return 1;
  // The control point is stored as a position, which is how EvaluateSegment uses it, not as an
  // offset from its point.
  points_.Fixed(currentPoint_).*Field = args.Get<Vector3>();
  PointChanged(currentPoint_);
  return 1;
}

template <Vector3 SplinePoint::*Field>
int Spline::GetPointFieldCommand(CommandArgs args) {
  args.Set(HasCurrentPoint() ? points_[currentPoint_].*Field : Vector3{});
  return 1;
}

int Spline::SetSpeedCommand(CommandArgs args) {
  animationSpeed_ = args.Get<float>();
  return 1;
}

int Spline::GetSpeedCommand(CommandArgs args) {
  args.Set(animationSpeed_);
  return 1;
}

int Spline::GetSegmentCount() const {
  const int n = static_cast<int>(points_.size());
  // Bezier segments join neighbouring points; B-spline segments span four. 5 points give 4 or 2
  // segments. 2 points in B-spline mode give -1, which is clamped to 0.
  const int count = (splineFlags_ & kSplineBSpline) != 0 ? n - 3 : n - 1;
  return std::max(count, 0);
}

Vector3 Spline::FirstPoint() {
  if (points_.empty()) return GetPositionWS();
  Vector3 point = points_[0].position;
  // B-spline points and world-space points are used as they stand. Own-space Bezier points go
  // through the world matrix.
  if ((splineFlags_ & (kSplinePointsWS | kSplineBSpline)) == 0) Vector3TransformCoord(point, point, GetWorldMatrix());
  return point;
}

void Spline::EvaluateSegment(int segment, float t, Vector3& position, Vector3* direction) {
  const auto i = static_cast<std::size_t>(segment);
  if ((splineFlags_ & kSplineBSpline) != 0) {
    const float t2 = t * t, t3 = t2 * t, u = 1 - t;
    // These are the uniform cubic B-spline weights; they sum to 6 and are divided by 6 below. At t
    // = 0 they are 1, 4, 1 and 0, so the curve starts at a blend weighted toward point i + 1.
    const float w[4] = {u * u * u, 3 * t3 - 6 * t2 + 4, -3 * t3 + 3 * t2 + 3 * t + 1, t3};
    position = {};
    for (std::size_t k = 0; k < 4; ++k) Vector3AddScaled(position, position, points_[i + k].position, w[k] / 6);
    // B-spline results are neither transformed nor given a direction.
    return;
  }
  const SplinePoint& from = points_[i];
  const SplinePoint& to = points_[i + 1];
  // Three lerps, then two, then one give the cubic Bezier point: from.position at t = 0 and
  // to.position at t = 1. The difference of the middle pair gives the tangent's direction.
  const Vector3 a = Lerp(from.position, from.out, t);
  const Vector3 b = Lerp(from.out, to.in, t);
  const Vector3 c = Lerp(to.in, to.position, t);
  position = Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
  Vector3 tangent = Lerp(b - a, c - b, t);
  Vector3Normalize(tangent, tangent);
  // Own-space results go to world space. The tangent uses the normal transform, so translation
  // leaves it unchanged.
  if ((splineFlags_ & kSplinePointsWS) == 0) {
    const Matrix4& world = GetWorldMatrix();
    Vector3TransformCoord(position, position, world);
    Vector3TransformNormal(tangent, tangent, world);
  }
  if (direction != nullptr) *direction = tangent;
}

void Spline::BuildLengthTable() {
  lengthTable_.clear();
  segmentStarts_.clear();
  MeasureSegments(0, GetSegmentCount());
  ChargeLengths();
}

void Spline::ChargeLengths() {
  // Charges capacity, not size, so the charge matches the memory the vectors hold.
  lengthBytes_.Set((lengthTable_.capacity() + segmentStarts_.capacity()) * sizeof(float));
}

bool Spline::ReserveLengths(std::string_view operation) {
  const auto rows = static_cast<std::size_t>(GetSegmentCount());
  // Growing to at least double keeps charges rare. Capacity 4 with 5 rows reserves 8 rows and
  // charges 8 x 33 x 4 = 1056 bytes. A refused charge reserves nothing.
  if (rows <= segmentStarts_.capacity()) return true;
  const std::size_t room = std::max(rows, 2 * segmentStarts_.capacity());
  if (!ChargeStorageGrowth(*this, lengthBytes_, LengthTableBytes(room), operation)) return false;
  segmentStarts_.reserve(room);
  lengthTable_.reserve(room * kEntriesPerSegment);
  return true;
}

// A point shapes the segment it starts and, before it, one more (a Bezier
// segment ends at the next point) or three (a B-spline segment spans four
// points). A point deleted takes the row of the segment it started with it,
// or the last row when it started none.
void Spline::PointChanged(std::size_t index) {
  const int segments = GetSegmentCount();
  const int at = static_cast<int>(index);
  int rows = static_cast<int>(segmentStarts_.size());
  // Surplus rows are removed from the changed point's segment on. In a 5-point Bezier, deleting
  // point 2 removes row 2. Deleting point 4, which started no segment, removes the last row, row
  // 3.
  if (rows > segments) {
    const int from = std::min(at, segments);
    const int to = from + rows - segments;
    // Counts the floats of both tables that shift down over the erased rows.
    ChargeElementsMoved<float>(lengthTable_.size() - static_cast<std::size_t>(to) * kEntriesPerSegment +
                               segmentStarts_.size() - static_cast<std::size_t>(to));
    lengthTable_.erase(lengthTable_.begin() + from * kEntriesPerSegment, lengthTable_.begin() + to * kEntriesPerSegment);
    segmentStarts_.erase(segmentStarts_.begin() + from, segmentStarts_.begin() + to);
    rows = segments;
  }
  const int reach = (splineFlags_ & kSplineBSpline) != 0 ? 3 : 1;
  // Measuring starts reach segments before the point. Moving point 2 of 5 measures segments 1 and
  // 2. Adding a fifth point to four measures only the new segment 3 (first 3, last 4). Deleting
  // point 2 of 5 measures segments 1 and 2 of the 3 left.
  const int first = std::min(std::max(at - reach, 0), rows);
  MeasureSegments(first, rows < segments ? segments : std::min(at + 1, segments));
}

void Spline::MeasureSegments(int first, int last) {
  const auto rows = static_cast<std::size_t>(GetSegmentCount());
  segmentStarts_.resize(rows);
  lengthTable_.resize(rows * kEntriesPerSegment);
  // Work is charged only for the segments measured; two segments cost 128.
  ChargeScriptWork(static_cast<long long>(std::max(last - first, 0)) * kWorkPerSegmentMeasured);
  for (int segment = first; segment < last; ++segment) {
    float* row = &lengthTable_[static_cast<std::size_t>(segment) * kEntriesPerSegment];
    Vector3 previous;
    EvaluateSegment(segment, 0, previous, nullptr);
    float length = 0;
    // Each entry is the summed chord length from the segment's start to sample k, so entry 31 is
    // the whole segment's length.
    for (int k = 1; k <= kEntriesPerSegment; ++k) {
      Vector3 sample;
      EvaluateSegment(segment, static_cast<float>(k) / kEntriesPerSegment, sample, nullptr);
      length += Vector3Length(sample - previous);
      row[k - 1] = length;
      previous = sample;
    }
  }
  ChargeBytesMoved((rows - static_cast<std::size_t>(first)) * sizeof(float));
  if (!segmentStarts_.empty()) segmentStarts_[0] = 0;
  // Starts before first are kept, because their segments are unchanged. From there on, each start
  // is the previous start plus the previous segment's last entry.
  for (std::size_t segment = static_cast<std::size_t>(std::max(first, 1)); segment < rows; ++segment) {
    segmentStarts_[segment] = segmentStarts_[segment - 1] + lengthTable_[segment * kEntriesPerSegment - 1];
  }
  // The total is the last segment's start plus that segment's length.
  totalLength_ = rows == 0 ? 0.0f : segmentStarts_.back() + lengthTable_.back();
}

Vector3 Spline::GetPositionAt(float distance) {
  Vector3 position;
  GetPointAt(distance, &position, nullptr);
  return position;
}

// The segment is the last that starts at or before the distance, the sample
// the first in it whose length passes the distance; before the start and
// past the end the first and last samples reach on. A sample of zero length
// gives its start rather than dividing by zero.
void Spline::GetPointAt(float distance, Vector3* position, Vector3* direction) {
  // The table is built on first use. It stays empty when the points make no segment.
  if (segmentStarts_.empty()) BuildLengthTable();
  if (segmentStarts_.empty()) {
    *position = FirstPoint();
    if (direction != nullptr) *direction = {};
    return;
  }
  // Example: starts are 0, 16 and 32, and segment 1's entries rise by 0.5 up to 16. Distance 18
  // lands in segment 1 at local 2. The first entry above 2 is entry 4 (2.5) and the previous one
  // is 2.0, so within is 0 and t = 4/32 = 0.125.
  const auto after = std::upper_bound(segmentStarts_.begin(), segmentStarts_.end(), distance);
  // A negative distance finds no start at or before it. It uses segment 0 with a negative local
  // distance, which gives t below 0.
  const auto segment = static_cast<std::size_t>(after == segmentStarts_.begin() ? 0 : after - segmentStarts_.begin() - 1);
  const float local = distance - segmentStarts_[segment];
  const float* row = &lengthTable_[segment * kEntriesPerSegment];
  const float* above = std::upper_bound(row, row + kEntriesPerSegment, local);
  // Past the segment's last entry, the last sample is used with within above 1, so t goes beyond
  // 1.
  const auto m = static_cast<int>(above == row + kEntriesPerSegment ? kEntriesPerSegment - 1 : above - row);
  const float start = m > 0 ? row[m - 1] : 0.0f;
  const float span = row[m] - start;
  const float within = span > 0 ? (local - start) / span : 0.0f;
  const float t = (static_cast<float>(m) + within) / kEntriesPerSegment;
  EvaluateSegment(static_cast<int>(segment), t, *position, direction);
}

void Spline::MoveAnimatedChild() {
  Object* child = run_.animated.Get();
  if (child == nullptr) return;
  // The default speed of 4 moves the child 4 units per second of frame time. Past the end, one
  // total length is subtracted: with a total of 10, a distance of 10.5 becomes 0.5.
  animationDistance_ += GetFrameTime() * animationSpeed_;
  if (animationDistance_ > totalLength_) animationDistance_ -= totalLength_;
  Vector3 position, tangent;
  GetPointAt(animationDistance_, &position, &tangent);
  child->SetPosition(position, true);
  // A tangent along up leaves the child's rotation unchanged.
  SetRotationAlong(*child, tangent);
}

void Spline::Draw() {
  // An inactive spline neither moves its child nor draws.
  if (!GetActive()) return;
  MoveAnimatedChild();
  Object::Draw();
}

// Each kind of join goes to the first spline that makes it; the rest count
// as straight on.
void Spline::LinkFollowingSplines() {
  run_.following.clear();
  if (points_.empty()) return;
  const SplinePoint& last = points_.back();
  // The last stretch runs from the last point's in control point to the point itself; left is its
  // cross product with up.
  const Vector3 along = FlatDirection(last.in, last.position);
  Vector3 left;
  Vector3Cross(left, along, kUp);
  std::uint32_t given = 0;
  // This spline is not skipped, so a spline whose first point lies within 0.25 of its own last
  // point follows itself.
  for (Spline* other : SplineRegistry()) {
    if (other->points_.size() < 2 ||
        Vector3Length(other->points_[0].position - last.position) > kJoinDistance) {
      continue;
    }
    // A turn above 0.2 counts as left, one below -0.2 as right, and anything between as straight.
    const float turn = Vector3Dot(left, FlatDirection(other->points_[0].position, other->points_[1].position));
    const std::uint32_t join = turn > kJoinTurn    ? kSplineJoinsLeft
                               : turn < -kJoinTurn ? kSplineJoinsRight
                                                   : kSplineJoinsStraight;
    // A second spline of a kind already given takes the straight bit while no spline has it yet.
    // Later ones gain no bit but are still listed. Bits are only ORed in here; Serialize drops
    // them.
    if ((given & join) == 0) {
      other->connectionFlags_ |= join;
      given |= join;
    } else if ((given & kSplineJoinsStraight) == 0) {
      other->connectionFlags_ |= kSplineJoinsStraight;
      given |= kSplineJoinsStraight;
    }
    run_.following.emplace_back(other);
  }
}

void Spline::Precalculate() {
  LinkFollowingSplines();
  // An empty path links nothing.
  run_.linked.Set(linkPath_.empty() ? nullptr : ResolveObjectPath(this, linkPath_, nullptr, nullptr));
  run_.animated.Set(FindChildByName(kAnimatedChildName, -1));
  // The table is rebuilt whole after the links are found, and then the base class runs.
  BuildLengthTable();
  Object::Precalculate();
}

// The join bits are worked out anew by every Precalculate: they are neither
// written nor kept from a file.
bool Spline::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  const bool reading = !stream.IsWriting();
  if (version >= 1) {
    stream.Serialize(splineFlags_);
    // Files older than version 80 stored points in world space, so they are read with
    // SplinePointsWS set.
    if (reading && version < kFirstVersionInOwnSpace) splineFlags_ |= kSplinePointsWS;
  }
  auto count = static_cast<std::uint32_t>(points_.size());
  stream.Serialize(count);
  if (reading) {
    // A count that CountFitsStream rejects at kMinPointBytes per point fails the read before the
    // points are allocated.
    if (stream.Failed() || !CountFitsStream(stream, count, kMinPointBytes)) {
      stream.MarkFailed();
      return false;
    }
    // Points start with tag 0, which a version 0 record keeps.
    std::vector<SplinePoint> points(count, SplinePoint{0, {}, {}, {}});
    for (SplinePoint& point : points) SerializePoint(stream, version, point);
    points_.AssignLoaded(std::move(points));
    // The current point goes back to the first.
    currentPoint_ = 0;
  } else {
    for (std::size_t i = 0; i < points_.size(); ++i) SerializePoint(stream, version, points_.Fixed(i));
  }
  if (version >= 1) stream.SerializeString(linkPath_);
  if (version >= kFirstVersionWithConnectionFlags) {
    // Join bits are masked out when writing and again when reading, because Precalculate sets them
    // anew.
    std::uint32_t flags = connectionFlags_ & ~kSplineJoinBits;
    stream.Serialize(flags);
    if (reading) connectionFlags_ = flags & ~kSplineJoinBits;
  }
  // Before version 75, totalLength_ keeps its previous value until the table is rebuilt.
  if (version >= kFirstVersionWithTotalLength) stream.Serialize(totalLength_);
  if (reading) {
    // The tables are cleared so that GetPointAt or Precalculate measures the loaded points.
    lengthTable_.clear();
    segmentStarts_.clear();
  }
  return !stream.Failed();
}

}  // namespace tge
