// The demo's first-person walk, loaded from the files the demo writer makes:
// nothing of it runs until F, then the copied player takes the view, walks
// forward while Up is held, and the HUD and the radar follow it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/ActiveCameraTable.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/characters/PlayerRadar.h"
#include "objects/scene/Camera.h"
#include "tests/app/DemoFixture.h"

namespace tge::test {
namespace {

class DemoWalkTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    OpenDemo();
    PressStart();
  }
  void Seconds(double seconds) {
    for (long frame = std::lround(seconds * 60); frame > 0; --frame) Frame();
  }
};

TEST_F(DemoWalkTest, FStartsTheWalkAndUpWalksThePlayerForwardUnderItsHud) {
  Frame();
  EXPECT_EQ(GetCurrentPlayerFPS(), nullptr);
  EXPECT_EQ(GetActiveCameraTable().Get(0), &Find("/DemoWorld/Stage/Eye"));
  platform::PushKey(SDL_SCANCODE_F, true);
  Frame();
  platform::PushKey(SDL_SCANCODE_F, false);
  Seconds(1);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  EXPECT_EQ(GetCurrentPlayerFPS(), &player);
  EXPECT_EQ(GetActiveCameraTable().Get(0), player.GetCamera());
  EXPECT_EQ(Find<Inventory>("/DemoWorld/Stage/Mission/Walk/Inventory").GetPlayer(), &player);
  auto& radar = Find<PlayerRadar>("/DemoWorld/Stage/Mission/Walk/Inventory/Radar");
  EXPECT_EQ(radar.GetPlayer(), &player);
  EXPECT_EQ(radar.GetTrackedCount(), 7u);
  const float from = player.GetPositionWS().z;
  platform::PushKey(SDL_SCANCODE_UP, true);
  Seconds(1);
  platform::PushKey(SDL_SCANCODE_UP, false);
  EXPECT_NEAR(player.GetPositionWS().z - from, 3.5f, 1.0f);
  platform::PushKey(SDL_SCANCODE_F, true);
  Frame();
  EXPECT_EQ(Find("/DemoWorld/Stage/Mission").GetChildCount(), 1) << "a second F starts no second walk";
}

// The walk's keys as the engine's default map binds them: S walks back, A
// and D step aside (the walker faces +z, its right is +x).
TEST_F(DemoWalkTest, SWalksTheWalkerBackAndAAndDStepItAside) {
  TapKey(SDL_SCANCODE_F);
  Seconds(1);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  const struct {
    SDL_Scancode key;
    float Vector3::*axis;
    float sign;
  } cases[] = {{SDL_SCANCODE_S, &Vector3::z, -1}, {SDL_SCANCODE_A, &Vector3::x, -1}, {SDL_SCANCODE_D, &Vector3::x, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    const Vector3 from = player.GetPositionWS();
    HoldKey(c.key, 40);
    Seconds(0.5);
    const Vector3 to = player.GetPositionWS();
    EXPECT_GT((to.*c.axis - from.*c.axis) * c.sign, 1.0f);
  }
}

// The mouse's motion is a distance: the same pixels turn and tilt the walker
// as far in frames of 8 ms as in frames of 200 ms, and the view stays where
// the mouse left it.
TEST_F(DemoWalkTest, TheMouseTurnsTheWalkerAsFarAtEveryFrameRate) {
  TapKey(SDL_SCANCODE_F);
  Seconds(1);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  ASSERT_EQ(GetCurrentPlayerFPS(), &player);
  float turns[2] = {};
  float tilts[2] = {};
  const double steps[2] = {0.008, 0.2};
  for (int run = 0; run < 2; ++run) {
    const float yaw = player.GetYaw();
    const float pitch = player.GetLookPitch();
    for (int frame = 0; frame < 4; ++frame) {
      platform::PushMotion(0, 0, 6, -2 + 4 * run);
      Frame(steps[run]);
    }
    const float tiltWhenStopped = player.GetLookPitch();
    for (int frame = 0; frame < 5; ++frame) Frame(steps[run]);
    EXPECT_FLOAT_EQ(player.GetLookPitch(), tiltWhenStopped) << "the look stops with the mouse, step " << steps[run];
    turns[run] = player.GetYaw() - yaw;
    tilts[run] = std::abs(player.GetLookPitch() - pitch);
  }
  EXPECT_GT(turns[0], 0.5f);
  EXPECT_NEAR(turns[1], turns[0], turns[0] * 0.05f);
  EXPECT_GT(tilts[0], 0.1f);
  EXPECT_NEAR(tilts[1], tilts[0], tilts[0] * 0.05f);
}

}  // namespace
}  // namespace tge::test
