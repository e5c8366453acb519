// Spline: arc length and evaluation in both modes, the commands that edit
// points, the joins found at Precalculate, the "Animate" child, and the
// file record's version gates.
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "objects/scene/animation/Spline.h"
#include "tests/objects/scene/animation/MotionFixture.h"

namespace tge::test {
namespace {

// Starts at (9, 9, 9) so a getter that writes nothing is told apart from the zero vectors some
// tests expect.
Vector3 Get(Object& object, std::uint32_t id) {
  Vector3 value{9, 9, 9};
  object.ExecuteCommand(id, &value);
  return value;
}

// A point and its two control points, in the order AddSpline sends them.
struct Point {
  Vector3 position, in, out;
};

// A point whose control points sit on it.
Point On(const Vector3& position) { return {position, position, position}; }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplineTest : public MotionFixture {
 protected:
  // Each point is added, selected by index and then filled, since the setters write to the
  // selected point.
  Spline& AddSpline(Object& parent, const std::vector<Point>& points, const std::string& name = "Path") {
    Spline& spline = Add<Spline>(parent, kClassSpline, name);
    for (std::uint32_t i = 0; i < points.size(); ++i) {
      spline.ExecuteCommand(Spline::kAddSplinePoint, nullptr);
      Send(spline, Spline::kSetSplinePointList, i);
      Send(spline, Spline::kSetSplinePoint, points[i].position);
      Send(spline, Spline::kSetSplineInVector, points[i].in);
      Send(spline, Spline::kSetSplineOutVector, points[i].out);
    }
    return spline;
  }
  Spline& AddSpline(const std::vector<Point>& points, const std::string& name = "Path") {
    return AddSpline(*engine, points, name);
  }
  // From (0, 0, 0) to (10, 0, 0), control points at the thirds: distance
  // along it is x.
  Spline& AddStraight(Object& parent) {
    // Both inner control points at the thirds make x linear in the curve parameter, so the length
    // is 10 and distance equals x.
    return AddSpline(parent, {{{0, 0, 0}, {0, 0, 0}, {10.0f / 3, 0, 0}}, {{10, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}}});
  }
};

// The quarter circle of radius 10 as one Bezier segment, and the Bezier
// point of the same control points evaluated directly.
const Point kArcStart{{10, 0, 0}, {10, 0, 0}, {10, 0, 5.5228f}};
const Point kArcEnd{{0, 0, 10}, {5.5228f, 0, 10}, {0, 0, 10}};

Vector3 Bezier(float t) {
  // The four control points of the only segment: the first point's out vector and the second's in
  // vector are the middle two.
  const Vector3 p[4] = {kArcStart.position, kArcStart.out, kArcEnd.in, kArcEnd.position};
  const float u = 1 - t;
  // Cubic Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8, summing to 1.
  const float w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  Vector3 out;
  for (int i = 0; i < 4; ++i) Vector3AddScaled(out, out, p[i], w[i]);
  return out;
}

TEST_F(SplineTest, LengthsMatchDenseSamplingAndTablesHold32EntriesPerSegment) {
  Spline& straight = AddStraight(*engine);
  EXPECT_NEAR(straight.GetTotalLength(), 10.0f, 1e-4f);
  EXPECT_EQ(straight.GetLengthTable().size(), 32u);
  EXPECT_EQ(straight.GetSegmentCount(), 1);

  Spline& arc = AddSpline({kArcStart, kArcEnd});
  double dense = 0;
  Vector3 previous = Bezier(0);
  // 100000 short chords give a reference length far finer than the table's 32 entries, and the
  // spline's length must agree within 0.02 percent.
  for (int i = 1; i <= 100000; ++i) {
    const Vector3 next = Bezier(static_cast<float>(i) / 100000);
    Vector3 step;
    dense += Vector3Length(Vector3Subtract(step, next, previous));
    previous = next;
  }
  EXPECT_NEAR(arc.GetTotalLength(), dense, dense * 2e-4);
  // The Bezier only approximates the circle: a quarter of 2π × 10 is about 15.708, and the chord
  // sum must land within 0.01 of it.
  EXPECT_NEAR(dense, 10 * std::numbers::pi / 2, 0.01);

  // A third point adds a segment of 32 more entries.
  arc.ExecuteCommand(Spline::kAddSplinePoint, nullptr);
  EXPECT_EQ(arc.GetSegmentCount(), 2);
  EXPECT_EQ(arc.GetLengthTable().size(), 64u);
}

TEST_F(SplineTest, PositionsAndTangentsAtDistances) {
  Spline& straight = AddStraight(*engine);
  Vector3 position, tangent;
  straight.GetPointAt(2.5f, &position, &tangent);
  ExpectNear(position, {2.5f, 0, 0});
  // The tangent comes back with unit length though the curve's derivative along x is 10.
  ExpectNear(tangent, {1, 0, 0});
  ExpectNear(straight.GetPositionAt(10), {10, 0, 0});

  Spline& arc = AddSpline({kArcStart, kArcEnd});
  // Half the arc length lands at 45 degrees, (7.071, 0, 7.071), heading (-0.707, 0, 0.707); the
  // looser tolerances allow for the 32-entry lookup.
  arc.GetPointAt(arc.GetTotalLength() / 2, &position, &tangent);
  const float half = 10 * std::numbers::sqrt2_v<float> / 2;
  ExpectNear(position, {half, 0, half}, 0.02f);
  ExpectNear(tangent, {-std::numbers::sqrt2_v<float> / 2, 0, std::numbers::sqrt2_v<float> / 2}, 0.01f);

  // Points in the spline's own space follow it; world-space points do not.
  straight.SetPosition({0, 5, 0}, true);
  // A quarter turn about y, (0, sin 45°, 0, cos 45°), carries +x onto -z, so the point at 2.5
  // moves to (0, 5, -2.5) after the 5-unit lift.
  straight.SetRotation({0, std::sin(std::numbers::pi_v<float> / 4), 0, std::cos(std::numbers::pi_v<float> / 4)}, true);
  // The table is rebuilt after moving the spline before it is queried again, as it is again after
  // the world-space flag is set.
  straight.BuildLengthTable();
  straight.GetPointAt(2.5f, &position, &tangent);
  ExpectNear(position, {0, 5, -2.5f});
  ExpectNear(tangent, {0, 0, -1});
  // With points flagged world-space the spline's own position and rotation no longer apply, so 2.5
  // maps back to (2.5, 0, 0).
  Send(straight, Spline::kSetSplinePointsWS, 1);
  straight.BuildLengthTable();
  ExpectNear(straight.GetPositionAt(2.5f), {2.5f, 0, 0});
}

TEST_F(SplineTest, SplinesWithoutASegmentEvaluateToTheirFirstPoint) {
  // With no points the spline evaluates to its own position, here (1, 2, 3).
  Spline& empty = AddSpline({});
  empty.SetPosition({1, 2, 3}, true);
  ExpectNear(empty.GetPositionAt(4), {1, 2, 3});
  Spline& single = AddSpline({{{4, 0, 0}, {}, {}}});
  Vector3 position, tangent{7, 7, 7};
  // The tangent is preset to 7s to show a one-point spline writes a zero tangent rather than
  // leaving it.
  single.GetPointAt(1, &position, &tangent);
  ExpectNear(position, {4, 0, 0});
  ExpectNear(tangent, {0, 0, 0});
  EXPECT_EQ(single.GetTotalLength(), 0.0f);
  EXPECT_TRUE(single.GetLengthTable().empty());

  // A closed spline is only flagged: no segment joins its ends.
  Spline& curve = AddSpline({On({0, 0, 0}), On({3, 0, 0}), On({6, 0, 0})});
  Send(curve, Spline::kSetSplineClosed, 1);
  EXPECT_TRUE(curve.GetSplineFlags() & kSplineClosed);
  // Three points still make two segments, 3 units each, for a length of 6.
  EXPECT_EQ(curve.GetSegmentCount(), 2);
  EXPECT_NEAR(curve.GetTotalLength(), 6.0f, 1e-4f);
}

TEST_F(SplineTest, BSplineModeCountsSegmentsAndAveragesPoints) {
  std::vector<Point> points;
  // Five evenly spaced points at x = 0, 3, 6, 9, 12.
  for (int i = 0; i < 5; ++i) points.push_back({{3.0f * static_cast<float>(i), 0, 0}, {}, {}});
  Spline& curve = AddSpline(points);
  std::vector<std::uint8_t> bytes = Save(curve);
  // The mode bit has no command: set it in the file record.
  const std::size_t flagsAt = bytes.size() - (5 * 40 + 4 + 4 + 4 + 4 + 4);
  bytes[flagsAt] |= kSplineBSpline;
  std::unique_ptr<Spline> loaded = Load<Spline>(kClassSpline, bytes, SerializeStream::kLatestVersion);
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->GetSplineFlags() & kSplineBSpline);
  // Five points give two B-spline segments, where the same points give four in Bezier mode.
  EXPECT_EQ(loaded->GetSegmentCount(), 2);
  // Evenly spaced points: the curve starts at the average (P0 + 4 P1 + P2) / 6.
  ExpectNear(loaded->GetPositionAt(0), {3, 0, 0});
  // Start (0 + 12 + 6) / 6 = 3 and end (6 + 36 + 12) / 6 = 9 give a length of 6.
  EXPECT_NEAR(loaded->GetTotalLength(), 6.0f, 1e-4f);
  Vector3 position, direction{5, 5, 5};
  loaded->GetPointAt(1.5f, &position, &direction);
  // Distance 1.5 from the start at 3 is x = 4.5; the direction keeps its 5s, so this mode does not
  // write it.
  ExpectNear(position, {4.5f, 0, 0});
  ExpectNear(direction, {5, 5, 5});
}

TEST_F(SplineTest, PointCommandsKeepControlOffsetsAndRebuildTheTable) {
  Spline& spline = AddStraight(*engine);
  Send(spline, Spline::kSetSplinePointList, 1u);
  Send(spline, Spline::kSetSplinePoint, Vector3{10, 0, 10});
  // Moving point 1 to (10, 0, 10) carries its in vector by the same offset: (20/3, 0, 0) becomes
  // (20/3, 0, 10).
  ExpectNear(Get(spline, Spline::kGetSplineInVector), {20.0f / 3, 0, 10});
  ExpectNear(Get(spline, Spline::kGetSplinePoint), {10, 0, 10});
  // The straight-line gap is now sqrt(200) ≈ 14.14, so the rebuilt length must exceed 14.
  EXPECT_GT(spline.GetTotalLength(), 14.0f);
  spline.ExecuteCommand(Spline::kAddSplinePoint, nullptr);
  // Adding a point makes a second segment, 64 entries; deleting the new third point brings it back
  // to 32.
  EXPECT_EQ(spline.GetLengthTable().size(), 64u);
  Send(spline, Spline::kSetSplinePointList, 2u);
  spline.ExecuteCommand(Spline::kDeleteSplinePoint, nullptr);
  EXPECT_EQ(spline.GetLengthTable().size(), 32u);
  // Out of range: nothing deleted, getters give zero.
  Send(spline, Spline::kSetSplinePointList, 7u);
  spline.ExecuteCommand(Spline::kDeleteSplinePoint, nullptr);
  EXPECT_EQ(spline.GetPoints().size(), 2u);
  ExpectNear(Get(spline, Spline::kGetSplinePoint), {0, 0, 0});
  std::vector<std::string> names;
  spline.ExecuteCommand(Spline::kGetSplinePointList, &names);
  // Names carry two-digit indices.
  EXPECT_EQ(names, (std::vector<std::string>{"Point 00", "Point 01"}));
}

// Points added, moved and deleted anywhere measure only the segments they
// shape: the lengths are those a full rebuild measures, to the last bit,
// in both modes.
TEST_F(SplineTest, LengthsAfterEditsEqualAFullRebuildsInBothModes) {
  // A fixed seed makes the random edits repeat on every run.
  std::minstd_rand random(5);
  // Values from -10 to 9.9 in steps of 0.1.
  const auto some = [&] { return static_cast<float>(random() % 200) / 10 - 10; };
  for (const bool bspline : {false, true}) {
    SCOPED_TRACE(bspline ? "B-spline" : "Bezier");
    std::unique_ptr<Spline> owned;
    Spline* spline = &AddSpline({});
    if (bspline) {
      std::vector<std::uint8_t> bytes = Save(*spline);
      // The same flags byte as in the B-spline test, counted back on a record that holds no
      // points.
      bytes[bytes.size() - (4 + 4 + 4 + 4 + 4)] |= kSplineBSpline;
      owned = Load<Spline>(kClassSpline, bytes, SerializeStream::kLatestVersion);
      ASSERT_NE(owned, nullptr);
      spline = owned.get();
    }
    // Copies the incrementally kept table, segment starts and total, forces a full rebuild and
    // compares with EXPECT_EQ, so any float differing in the last bit fails.
    const auto expectRebuilt = [&](const std::string& after) {
      SCOPED_TRACE(after);
      const std::vector<float> table = spline->GetLengthTable(), starts = spline->GetSegmentStarts();
      const float total = spline->GetTotalLength();
      spline->BuildLengthTable();
      EXPECT_EQ(table, spline->GetLengthTable());
      EXPECT_EQ(starts, spline->GetSegmentStarts());
      EXPECT_EQ(total, spline->GetTotalLength());
    };
    const auto select = [&](std::size_t index) { Send(*spline, Spline::kSetSplinePointList, static_cast<std::uint32_t>(index)); };
    // Twelve appends, each moving the new point and its out vector, check the segment added at the
    // end.
    for (std::size_t i = 0; i < 12; ++i) {
      spline->ExecuteCommand(Spline::kAddSplinePoint, nullptr);
      select(i);
      Send(*spline, Spline::kSetSplinePoint, Vector3{some(), some(), some()});
      Send(*spline, Spline::kSetSplineOutVector, Vector3{some(), some(), some()});
      expectRebuilt("append " + std::to_string(i));
    }
    for (int edit = 0; edit < 30; ++edit) {
      const std::size_t at = random() % spline->GetPoints().size();
      select(at);
      // Every third edit deletes the selected point and adds one back, the others move a point or
      // an in vector, so edits hit the start, middle and end at random.
      if (edit % 3 == 0) {
        spline->ExecuteCommand(Spline::kDeleteSplinePoint, nullptr);
        spline->ExecuteCommand(Spline::kAddSplinePoint, nullptr);
      } else {
        Send(*spline, edit % 3 == 1 ? Spline::kSetSplinePoint : Spline::kSetSplineInVector,
             Vector3{some(), some(), some()});
      }
      expectRebuilt("edit " + std::to_string(edit) + " at " + std::to_string(at));
    }
    // Deleting from the middle until empty checks removal down to one and zero points, where the
    // total must reach 0.
    while (!spline->GetPoints().empty()) {
      select(spline->GetPoints().size() / 2);
      spline->ExecuteCommand(Spline::kDeleteSplinePoint, nullptr);
      expectRebuilt(std::to_string(spline->GetPoints().size()) + " left");
    }
    EXPECT_EQ(spline->GetTotalLength(), 0.0f);
  }
}

TEST_F(SplineTest, FollowingSplinesGetTheirJoinBits) {
  // The road runs along +x into (10, 0, 0); looking along it (left-handed,
  // y up) +z is to the left.
  Spline& road = AddSpline({{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {9, 0, 0}, {10, 0, 0}}}, "Road");
  auto branch = [&](const std::string& name, const Vector3& towards) -> Spline& {
    // Each branch starts 0.1 from the road's end and heads for the given point.
    return AddSpline({{{10, 0, 0.1f}, {}, {}}, {towards, {}, {}}}, name);
  };
  Spline& left = branch("Left", {10, 0, 10});
  Spline& secondLeft = branch("SecondLeft", {12, 0, 10});
  Spline& right = branch("Right", {10, 0, -10});
  Spline& straight = branch("Straight", {20, 0, 0});
  // Away starts one unit off the road's end.
  Spline& away = AddSpline({{{10, 0, 1}, {}, {}}, {{20, 0, 1}, {}, {}}}, "Away");
  road.Precalculate();
  // Every spline here keeps bit 1; the join bit is added on top.
  EXPECT_EQ(left.GetConnectionFlags(), 1u | kSplineJoinsLeft);
  EXPECT_EQ(secondLeft.GetConnectionFlags(), 1u | kSplineJoinsStraight);
  EXPECT_EQ(right.GetConnectionFlags(), 1u | kSplineJoinsRight);
  // A branch running on along +x gets no join bit.
  EXPECT_EQ(straight.GetConnectionFlags(), 1u);
  EXPECT_EQ(away.GetConnectionFlags(), 1u);
  // The four branches near the end follow the road; Away, one unit off, is not among them.
  EXPECT_EQ(road.GetFollowingSplines().size(), 4u);
  // The bits are worked out anew: a loaded spline has none.
  std::unique_ptr<Spline> loaded = RoundTrip(left);
  ASSERT_NE(loaded, nullptr);
  // Only bit 1 comes back from the round trip.
  EXPECT_EQ(loaded->GetConnectionFlags(), 1u);
}

TEST_F(SplineTest, AnimateChildTravelsAndWrapsOnce) {
  Spline& spline = AddStraight(*engine);
  Object& rider = Add<Object>(spline, kClassObject, "Animate");
  rider.SetWSOrientation(true);
  Send(spline, Spline::kSetSplineAnimationSpeed, 4.0f);
  spline.Precalculate();
  // Speed 4 over 5 frames moves 2 units, a tenth of the speed per frame.
  Frames(spline, 5);
  ExpectNear(rider.GetPosition(), {2, 0, 0}, 1e-3f);
  // Turned from +z to +x: a quarter turn about y.
  EXPECT_NEAR(rider.GetRotation().y, std::numbers::sqrt2_v<float> / 2, 1e-4f);
  EXPECT_NEAR(rider.GetRotation().w, std::numbers::sqrt2_v<float> / 2, 1e-4f);
  Send(spline, Spline::kSetSplineAnimationSpeed, 30.0f);
  // 30 × 0.1 × 3 adds 9 to reach 11 on the 10-unit spline; the length is subtracted, leaving 1,
  // and the child follows to x = 1.
  Frames(spline, 3);
  EXPECT_NEAR(spline.GetAnimationDistance(), 1.0f, 1e-3f);
  ExpectNear(rider.GetPosition(), {1, 0, 0}, 1e-3f);
  // Past twice the length in one frame: one length comes off.
  Send(spline, Spline::kSetSplineAnimationSpeed, 250.0f);
  // 250 × 0.1 adds 25: from 1 that is 26, and only one length comes off, leaving 16, still beyond
  // the end.
  Frame(spline);
  EXPECT_NEAR(spline.GetAnimationDistance(), 16.0f, 1e-3f);
}

TEST_F(SplineTest, RotationAlongAZeroOrUpwardTangentStaysAsItWas) {
  Object& object = Add<Object>(kClassObject, "Rider");
  const Quaternion turned{0, 0.6f, 0, 0.8f};
  object.SetRotation(turned, true);
  // A zero tangent and straight up or down return false, and the exact comparisons check the
  // rotation is untouched.
  for (const Vector3& tangent : {Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{0, -2, 0}}) {
    EXPECT_FALSE(SetRotationAlong(object, tangent));
    EXPECT_EQ(object.GetRotation().y, 0.6f);
    EXPECT_EQ(object.GetRotation().w, 0.8f);
  }
  // A tangent along +z gives the unturned rotation, w = 1.
  EXPECT_TRUE(SetRotationAlong(object, {0, 0, 3}));
  EXPECT_NEAR(object.GetRotation().w, 1.0f, 1e-6f);
}

TEST_F(SplineTest, FileRecordRoundTripsAndOldVersionsLoadAsThenStored) {
  Spline& spline = AddSpline({kArcStart, kArcEnd});
  Send(spline, Spline::kSetSplineClosed, 1);
  spline.Precalculate();
  ExpectStableRecord(spline);
  const std::vector<std::uint8_t> saved = Save(spline);
  std::unique_ptr<Spline> loaded = RoundTrip(spline);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSplineFlags(), kSplineClosed);
  EXPECT_NEAR(loaded->GetTotalLength(), spline.GetTotalLength(), 1e-5f);

  // Before version 80 points were world-space; before 70 there were no
  // control points.
  std::unique_ptr<Spline> v79 = RoundTrip(spline, 79);
  ASSERT_NE(v79, nullptr);
  // Loading as version 79 adds the world-space bit, while the control points come through
  // unchanged.
  EXPECT_EQ(v79->GetSplineFlags(), kSplineClosed | kSplinePointsWS);
  ExpectNear(v79->GetPoints()[0].out, kArcStart.out);
  std::unique_ptr<Spline> v69 = RoundTrip(spline, 69);
  ASSERT_NE(v69, nullptr);
  ExpectNear(v69->GetPoints()[0].position, kArcStart.position);
  // Version 69 keeps the positions but its control vectors load as zero.
  ExpectNear(v69->GetPoints()[0].out, {0, 0, 0});
  ExpectNear(v69->GetPoints()[1].in, {0, 0, 0});

  // A count beyond the bytes is refused.
  std::vector<std::uint8_t> bad = saved;
  // Dropping 60 bytes from the end leaves the stored point count reaching past the data, and Load
  // returns null.
  bad.resize(bad.size() - 60);
  EXPECT_EQ((Load<Spline>(kClassSpline, bad, SerializeStream::kLatestVersion)), nullptr);
}

}  // namespace
}  // namespace tge::test
