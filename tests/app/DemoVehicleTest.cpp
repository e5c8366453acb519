// The demo's car loaded from the files the demo writer makes: it drives
// round its circle right of the crates, on its wheels, and stays on it
// through frames of any length at game speeds 1, 2 and 0.5.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/world/World.h"
#include "demo/places/DemoVehicle.h"
#include "tests/app/DemoFixture.h"

namespace tge::test {
namespace {

// How far the car's centre may stray from its circle: the tyres slip a
// little more or less at other physics steps (a game speed below 1 steps
// in parts of a 1/60 s), which widens or tightens the circle.
constexpr float kCircleBand = 1.6f;
// The chassis' centre rides about half a metre above the ground.
constexpr float kLowestRide = 0.2f;

class DemoVehicleTest : public OpenedDemoTest {
 protected:
  void SetUp() override {
    OpenedDemoTest::SetUp();
    car = &Find("/DemoWorld/Stage/Car");
    // The circle's centre in the world, from where the car starts on it.
    const Vector3 start = car->GetPositionWS();
    centreX = start.x + circle.radius;
    centreZ = start.z;
  }

  // Runs frames of the lengths frameLength gives for seconds of the test's
  // clock; every frame the car must be upright on its circle.
  template <class Lengths>
  void DriveFor(double seconds, Lengths frameLength) {
    for (double clock = 0; clock < seconds && !HasFailure();) {
      const double length = frameLength();
      Frame(length);
      clock += length;
      const Vector3 at = car->GetPositionWS();
      const float off = std::hypot(at.x - centreX, at.z - centreZ) - circle.radius;
      EXPECT_LT(std::fabs(off), kCircleBand) << "at " << at.x << ", " << at.z << " after " << clock << " s";
      EXPECT_GT(car->GetAxisYWS().y, 0.9f) << "after " << clock << " s";
      EXPECT_GT(at.y, kLowestRide) << "after " << clock << " s";
    }
  }

  static constexpr DemoCarCircle circle{};
  Object* car = nullptr;
  float centreX = 0, centreZ = 0;
};

TEST_F(DemoVehicleTest, TheCarDrivesRoundItsCircleOnItsWheels) {
  ASSERT_NE(car->GetBody(), nullptr);
  ASSERT_NE(Find("/DemoWorld/Stage/Car/LF_Wheel/Wheel").GetBody(), nullptr);
  const Vector3 start = car->GetPositionWS();
  DriveFor(4, [] { return 1.0 / 60; });
  const Vector3 later = car->GetPositionWS();
  EXPECT_GT(std::hypot(later.x - start.x, later.z - start.z), 1.5f);
  EXPECT_GT(car->GetAxisZWS().x, 0.3f);  // turned right, away from the crates
  DriveFor(30, [] { return 1.0 / 60; });
}

// Minutes of frames of uneven length (alternating short and long, random
// spikes, the low frame rate of a busy machine) at each game speed: nothing
// in the drive adds up, so the car is still on its circle at the end.
TEST_F(DemoVehicleTest, TheCarStaysOnItsCircleThroughUnevenFramesAndGameSpeeds) {
  World& world = Find<World>("/DemoWorld");
  std::mt19937 random(60);
  bool shortFrame = false;
  const auto alternating = [&shortFrame] { return (shortFrame = !shortFrame) ? 0.005 : 0.15; };
  const auto spikes = [&random] { return random() % 25 == 0 ? 0.4 : 1.0 / 60; };
  const auto busy = [] { return 1.0 / 7; };
  for (const float speed : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(::testing::Message() << "game speed " << speed);
    world.SetTimeMul(speed);
    DriveFor(60, alternating);
    DriveFor(60, spikes);
    DriveFor(60, busy);
  }
}

}  // namespace
}  // namespace tge::test
