// SplineObject: where the position setter and re-placing put it, travel
// with its end event, the camera fade, and the file record.
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/animation/Spline.h"
#include "objects/scene/animation/SplineObject.h"
#include "tests/objects/scene/animation/MotionFixture.h"

namespace tge::test {
namespace {

// Starts at -1 so a getter command that writes nothing stands out from a genuine 0.
float GetFloat(Object& object, std::uint32_t id) {
  float value = -1;
  object.ExecuteCommand(id, &value);
  return value;
}

class SplineObjectTest : public MotionFixture {
 protected:
  // Along +x from (0, 0, z) for length units, so distance is x.
  Spline& AddTrack(float length, float z = 0) {
    Spline& spline = Add<Spline>(kClassSpline, "Track");
    const Vector3 ends[2] = {{0, 0, z}, {length, 0, z}};
    // The inner control points sit at the thirds, so the cubic's x is length × t exactly and
    // distance from the start equals x; with length 100 the controls are at 0, 33.3, 66.7 and 100.
    const Vector3 controls[2][2] = {{{0, 0, z}, {length / 3, 0, z}}, {{2 * length / 3, 0, z}, {length, 0, z}}};
    for (std::uint32_t i = 0; i < 2; ++i) {
      // The point is added first and then selected by index, because the three setters that follow
      // write to whichever point is selected.
      spline.ExecuteCommand(Spline::kAddSplinePoint, nullptr);
      Send(spline, Spline::kSetSplinePointList, i);
      Send(spline, Spline::kSetSplinePoint, ends[i]);
      Send(spline, Spline::kSetSplineInVector, controls[i][0]);
      Send(spline, Spline::kSetSplineOutVector, controls[i][1]);
    }
    return spline;
  }

  template <class T = SplineObject>
  T& AddRider(Spline& spline) {
    T& rider = AddOwn<T>(spline, "Rider");
    rider.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    return rider;
  }
};

TEST_F(SplineObjectTest, PositionSetterClampsAndPlacesOnTheCurve) {
  Spline& spline = AddTrack(100);
  SplineObject& rider = AddRider(spline);
  spline.Precalculate();
  EXPECT_EQ(rider.GetSpline(), &spline);
  // 150 exceeds the 100-unit track: the stored position is cut to 100 and the rider sits at the
  // end, x = 100.
  Send(rider, SplineObject::kSetSplineObjectPosition, 150.0f);
  EXPECT_FLOAT_EQ(GetFloat(rider, SplineObject::kGetSplineObjectPosition), 100.0f);
  EXPECT_NEAR(rider.GetPosition().x, 100.0f, 1e-3f);
  Send(rider, SplineObject::kSetSplineObjectPosition, 25.0f);
  // The track has no transform of its own, so the world-space x equals the distance, 25.
  EXPECT_NEAR(rider.GetPositionWS().x, 25.0f, 1e-3f);

  // A percentage stops at 100, not at the length.
  Spline& shorter = AddTrack(50, 5);
  SplineObject& share = AddRider(shorter);
  shorter.Precalculate();
  // In percentage mode 80 means 80% of the 50-unit track, so x = 40, and z stays at the track's
  // offset of 5.
  Send(share, SplineObject::kSetPercentage, 1);
  Send(share, SplineObject::kSetSplineObjectPosition, 80.0f);
  EXPECT_NEAR(share.GetPosition().x, 40.0f, 1e-3f);
  EXPECT_NEAR(share.GetPosition().z, 5.0f, 1e-5f);
  // 150 percent is cut to 100, which is the full length, a distance of 50.
  Send(share, SplineObject::kSetSplineObjectPosition, 150.0f);
  EXPECT_FLOAT_EQ(GetFloat(share, SplineObject::kGetSplineObjectPosition), 100.0f);
  EXPECT_NEAR(share.GetDistance(), 50.0f, 1e-3f);
}

// A loaded value past the end stays on the curve.
TEST_F(SplineObjectTest, LoadedPositionBeyondTheEndIsClampedWhenPlaced) {
  Spline& spline = AddTrack(10);
  SplineObject& rider = AddRider(spline);
  // 40 is set before Precalculate on a 10-unit track and goes into the saved record as given.
  Send(rider, SplineObject::kSetSplineObjectPosition, 40.0f);
  std::vector<std::uint8_t> bytes = Save(rider);
  std::unique_ptr<Object> loaded = Load<Object>(kClassSplineObject, bytes, SerializeStream::kLatestVersion);
  ASSERT_NE(loaded, nullptr);
  auto& placed = static_cast<SplineObject&>(*spline.AddChild(std::move(loaded)));
  spline.Precalculate();
  // The stored start position stays 40 while the distance used for placing is clamped to the
  // length of 10.
  EXPECT_FLOAT_EQ(placed.GetStartPosition(), 40.0f);
  EXPECT_NEAR(placed.GetDistance(), 10.0f, 1e-4f);
  EXPECT_NEAR(placed.GetPosition().x, 10.0f, 1e-3f);
}

TEST_F(SplineObjectTest, TravelsWhileStartedAndRestartsAtTheEndOnce) {
  Spline& spline = AddTrack(10);
  auto& rider = AddRider<Logged<SplineObject>>(spline);
  Send(rider, SplineObject::kSetOrient, 1);
  // Each frame moves a tenth of the speed here: 5 × 0.1 × 4 frames = 2 units.
  Send(rider, SplineObject::kSetSpeed, 5.0f);
  spline.Precalculate();
  Frames(spline, 4);
  EXPECT_NEAR(rider.GetDistance(), 2.0f, 1e-4f);
  EXPECT_NEAR(rider.GetPosition().x, 2.0f, 1e-3f);
  // With orientation on, facing along +x is a quarter turn about y, so the quaternion's y is sin
  // 45° ≈ 0.7071.
  EXPECT_NEAR(rider.GetRotation().y, 0.70710677f, 1e-4f);
  Send(rider, SplineObject::kSetSpeed, 30.0f);
  Frames(spline, 2);
  // 30 × 0.1 × 2 adds 6, giving 8, still short of the end at 10.
  EXPECT_NEAR(rider.GetDistance(), 8.0f, 1e-4f);
  EXPECT_EQ(rider.Count(SplineObject::kOnSplineObjectSplineEnd), 0);
  // The next step would reach 11: the end event fires once and the distance goes back to 0 rather
  // than to the overshoot of 1.
  Frame(spline);
  EXPECT_EQ(rider.Count(SplineObject::kOnSplineObjectSplineEnd), 1);
  EXPECT_EQ(rider.GetDistance(), 0.0f);
  EXPECT_NEAR(rider.GetPosition().x, 0.0f, 1e-4f);
  // From 0 this frame adds 3 without reaching the end, so the event count stays at 1.
  Frame(spline);
  EXPECT_EQ(rider.Count(SplineObject::kOnSplineObjectSplineEnd), 1);
  EXPECT_NEAR(rider.GetDistance(), 3.0f, 1e-4f);
  // Stopped Actions and a zero Action value hold it.
  rider.SetFlag(kFlagActionStarted, false);
  Frame(spline);
  EXPECT_NEAR(rider.GetDistance(), 3.0f, 1e-4f);
}

TEST_F(SplineObjectTest, CameraFadeScalesTheActionValueAndHidesWhatIsBehind) {
  // Camera at the origin looking along +z, so the track at z = 20 is in front of it.
  View().SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  Spline& ahead = AddTrack(40, 20);
  SplineObject& near = AddRider(ahead);
  Send(near, SplineObject::kSetCameraFade, 1);
  near.SetUseAction(true);
  Mesh& crate = Add<Mesh>(near, kClassMesh, "Crate");
  crate.SetUseAction(true);
  ahead.Precalculate();
  // At z = 20 along x: the camera distance runs from 20 (half faded) past
  // the fade end of 25, where the value is left as it was.
  const struct {
    float x;
    float value;
  } cases[] = {{0, 0.5f}, {12, (25 - std::sqrt(544.0f)) / 10}, {16, 1.0f}};
  for (const auto& c : cases) {
    Send(near, SplineObject::kSetSplineObjectPosition, c.x);
    // Both values are reset to 1 before each draw so every case starts from the same value.
    near.SetActionValueRecursive(1);
    ahead.Draw();
    EXPECT_NEAR(near.GetActionValue(), c.value, 1e-4f) << c.x;
    // The crate's value matching the rider's shows the fade reaches the child as well.
    EXPECT_NEAR(crate.GetActionValue(), c.value, 1e-4f) << c.x;
  }

  // Behind the camera: neither it nor its children queue anything.
  AddCubeMesh("Cube");
  // This track lies at z = -10, behind a camera looking along +z.
  Spline& behind = AddTrack(10, -10);
  SplineObject& hidden = AddRider(behind);
  Send(hidden, SplineObject::kSetCameraFade, 1);
  Mesh& box = Add<Mesh>(hidden, kClassMesh, "Box");
  box.AddMesh("Cube");
  behind.Precalculate();
  // Cleared first so NothingQueued reflects only this Draw.
  Queue().Reset();
  behind.Draw();
  EXPECT_TRUE(NothingQueued());
  // Turned round, the camera sees it.
  View().SetCameraLookAt({0, 0, 0}, {0, 0, -1});
  behind.Draw();
  EXPECT_FALSE(NothingQueued());
}

TEST_F(SplineObjectTest, FileRecordKeepsItsFieldsFromTheirVersions) {
  Spline& spline = AddTrack(10);
  SplineObject& rider = AddRider(spline);
  // In percentage mode 30 lies within 0 to 100, so the start position is saved as 30.
  Send(rider, SplineObject::kSetPercentage, 1);
  Send(rider, SplineObject::kSetSplineObjectPosition, 30.0f);
  Send(rider, SplineObject::kSetSpeed, 2.5f);
  Send(rider, SplineObject::kSetFadeStart, 3.0f);
  ExpectStableRecord(rider);
  std::unique_ptr<SplineObject> loaded = RoundTrip(rider);
  ASSERT_NE(loaded, nullptr);
  // Only the percentage bit is set, so the flags compare equal to it alone.
  EXPECT_EQ(loaded->GetSplineObjectFlags(), kSplineObjectPercentage);
  EXPECT_FLOAT_EQ(loaded->GetStartPosition(), 30.0f);
  EXPECT_FLOAT_EQ(GetFloat(*loaded, SplineObject::kGetSpeed), 2.5f);
  EXPECT_FLOAT_EQ(GetFloat(*loaded, SplineObject::kGetFadeStart), 3.0f);
  // Before version 73 there was no speed, before 77 no fade distances.
  std::unique_ptr<SplineObject> v72 = RoundTrip(rider, 72);
  ASSERT_NE(v72, nullptr);
  // Fields a version lacks load as defaults: speed 0 and fade start 15.
  EXPECT_FLOAT_EQ(GetFloat(*v72, SplineObject::kGetSpeed), 0.0f);
  EXPECT_FLOAT_EQ(GetFloat(*v72, SplineObject::kGetFadeStart), 15.0f);
}

}  // namespace
}  // namespace tge::test
