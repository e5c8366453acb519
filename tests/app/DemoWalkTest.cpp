// The demo's first-person walk, loaded from the files the demo writer makes:
// nothing of it runs until F, then the copied player takes the view, walks
// forward while Up is held, and the HUD and the radar follow it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/world/ActiveCameraTable.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/characters/PlayerRadar.h"
#include "objects/scene/Camera.h"
#include "tests/app/DemoFixture.h"
#include "tests/platform/window/VirtualPad.h"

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

// A File streams a room in while Up is held: the walker goes on walking
// through the load, with no second press of Up.
TEST_F(DemoWalkTest, UpHeldWhileAFileLoadsARoomKeepsTheWalkerWalking) {
  TapKey(SDL_SCANCODE_F);
  Seconds(1);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  Object& room = *CreateObject(kClassObject, nullptr, *engine, "Room");
  CreateObject(kClassObject, nullptr, room, "Crate");
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(room, "room.sac"));
  engine->GetServices().DeleteObject(room, false);
  CreateObject(kClassFile, nullptr, *engine, "Rooms");
  platform::PushKey(SDL_SCANCODE_UP, true);
  Frame();
  RunScriptText(*engine, "/Rooms.FileOpen(room.sac);", nullptr);
  ASSERT_NE(ResolveScriptPath(*engine, "/Rooms/Crate", nullptr), nullptr);
  const float from = player.GetPositionWS().z;
  Seconds(1);
  platform::PushKey(SDL_SCANCODE_UP, false);
  EXPECT_GT(player.GetPositionWS().z - from, 2.0f);
}

// The ride brought out first takes nothing from the walk: after T, F brings
// out a walker that Up held for 4 s walks over 10 m, as with no T before,
// and a radar that tracks the crates; so does Start after the title.
TEST_F(DemoWalkTest, TheRideBroughtOutFirstLeavesTheWalkWhole) {
  TapKey(SDL_SCANCODE_T);
  Seconds(3);
  TapKey(SDL_SCANCODE_F);
  Seconds(3);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  EXPECT_EQ(GetCurrentPlayerFPS(), &player);
  EXPECT_EQ(Find<PlayerRadar>("/DemoWorld/Stage/Mission/Walk/Inventory/Radar").GetTrackedCount(), 7u);
  for (const char* when : {"after T", "after Escape and Start"}) {
    SCOPED_TRACE(when);
    const float from = player.GetPositionWS().z;
    HoldKey(SDL_SCANCODE_UP, 240);
    EXPECT_GT(player.GetPositionWS().z - from, 10.0f);
    TapKey(SDL_SCANCODE_ESCAPE);
    PressStart();
  }
}

// The mouse's motion is a distance: a full turn of the walker takes the same
// 2,000 to 4,000 pixels at 60 and at 15 frames a second, with a pad plugged
// in or not; the look tilts by distance as gently and stays where the mouse
// left it.
TEST_F(DemoWalkTest, AFullTurnTakesTheSamePixelsAtEveryFrameRateWithOrWithoutAPad) {
  TapKey(SDL_SCANCODE_F);
  Seconds(1);
  auto& player = Find<PlayerFPS>("/DemoWorld/Stage/Mission/Walk/Walker");
  ASSERT_EQ(GetCurrentPlayerFPS(), &player);
  constexpr int kFrames = 4, kAcross = 100, kUp = 25;
  const struct {
    double step;
    bool pad;
  } runs[] = {{1.0 / 60, false}, {1.0 / 15, false}, {1.0 / 60, true}, {1.0 / 15, true}};
  std::unique_ptr<VirtualPad> pad;
  std::vector<double> pixelsPerTurn;
  std::vector<float> tilts;
  for (const auto& run : runs) {
    SCOPED_TRACE(::testing::Message() << "step " << run.step << (run.pad ? " with a pad" : ""));
    if (run.pad && !pad) {
      pad = std::make_unique<VirtualPad>();
      Frame();
      ASSERT_TRUE(pad->Open()) << SDL_GetError();
    }
    const float yaw = player.GetYaw();
    const float pitch = player.GetLookPitch();
    for (int frame = 0; frame < kFrames; ++frame) {
      platform::PushMotion(0, 0, kAcross, -kUp);
      Frame(run.step);
    }
    const float tiltWhenStopped = player.GetLookPitch();
    for (int frame = 0; frame < 5; ++frame) Frame(run.step);
    EXPECT_FLOAT_EQ(player.GetLookPitch(), tiltWhenStopped) << "the look stops with the mouse";
    const double turned = std::remainder(static_cast<double>(player.GetYaw()) - yaw, 2 * std::numbers::pi);
    pixelsPerTurn.push_back(2 * std::numbers::pi * kFrames * kAcross / std::abs(turned));
    tilts.push_back(std::abs(player.GetLookPitch() - pitch));
  }
  for (std::size_t run = 0; run < pixelsPerTurn.size(); ++run) {
    EXPECT_GE(pixelsPerTurn[run], 2000.0) << "run " << run;
    EXPECT_LE(pixelsPerTurn[run], 4000.0) << "run " << run;
    EXPECT_NEAR(pixelsPerTurn[run], pixelsPerTurn[0], pixelsPerTurn[0] * 0.01) << "run " << run;
    EXPECT_NEAR(tilts[run], tilts[0], tilts[0] * 0.01f) << "run " << run;
  }
  EXPECT_GT(tilts[0], 0.05f);
  EXPECT_LT(tilts[0], 0.25f) << "100 pixels up tilt the look gently";
}

}  // namespace
}  // namespace tge::test
