// The tower-defence example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives against the installed
// engine, then played by the mouse and the keys (GuideGameFixture.h): towers
// built by clicks on the grid's pads, a wave of pooled creeps shot down by
// the towers' Triggers, the speed switched, the pause and its menu, the
// best wave kept across runs, Restart, Game Over and the title again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/math/Vector.h"
#include "objects/scene/Camera.h"
#include "objects/gameplay/props/Trigger.h"
#include "objects/ui/widgets/Text.h"
#include "tests/app/GuideGameFixture.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kTowerDefenceMark = "<!-- The tower-defence example's test runs the commands below. -->";
constexpr const char* kFieldBoard = "/Level/Field/Board";
constexpr Rgb kTowerDefenceTitlePanel{77, 77, 128};

class TowerDefenceGameTest : public GuideGameTest<TowerDefenceGameTest> {
 public:
  static constexpr const char* kMark = kTowerDefenceMark;
  static constexpr const char* kStartOptions = "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=10";

 protected:
  // A value of the run's Data "Play", as a script reads it.
  std::uint32_t Play(const std::string& name) { return DataUInt(std::string(kFieldBoard) + "/Play", name); }
  std::uint32_t Best() { return DataUInt("/Game/Records/Best", "Waves"); }
  bool Shows(const std::string& window) { return Showing("/Game/" + window); }
  bool Loaded() { return ResolveScriptPath(*engine_, kFieldBoard, nullptr) != nullptr; }
  std::string Shown(const std::string& text) {
    std::string shown;
    Find("/Game/Hud/" + text).ExecuteCommand(Text::kGetTextText, &shown);
    return shown;
  }
  bool Armed(const std::string& pad) {
    std::int32_t on = 0;
    Find(std::string(kFieldBoard) + "/" + pad + "/Reach").ExecuteCommand(Trigger::kGetTriggerEnable, &on);
    return on != 0;
  }
  // A creep out of the pool, on the field: an active copy outside the pool.
  Object* WalkingCreep() {
    Object& board = Find(kFieldBoard);
    for (int i = 0; i < board.GetChildCount(); ++i) {
      Object* child = board.GetChild(i);
      if (child->GetName() == "GHE_01") continue;
      if (child->GetName() == "Creep" && child->GetActive()) return child;
      if (Object* inside = child->FindChildByName("Creep"); inside != nullptr && inside->GetActive()) return inside;
    }
    return nullptr;
  }
  float TimeMul() {
    float mul = 0;
    Find("/Level/Field").ExecuteCommand(World::kGetWorldTimeMul, &mul);
    return mul;
  }
  // The mouse moved over a point of the field: where the camera from above
  // (turned about x only, down towards the field) shows it.
  void PointAtField(const Vector3& at) {
    Object& camera = Find(std::string(kFieldBoard) + "/Above");
    float fov = 0, aspect = 0;
    camera.ExecuteCommand(Camera::kGetCameraFov, &fov);
    camera.ExecuteCommand(Camera::kGetCameraAspect, &aspect);
    const Quaternion turn = camera.GetRotationWS();
    const float pitch = 2 * std::atan2(turn.x, turn.w);
    const Vector3 eye = camera.GetPositionWS();
    const Vector3 d{at.x - eye.x, at.y - eye.y, at.z - eye.z};
    const float up = d.y * std::cos(pitch) + d.z * std::sin(pitch);
    const float ahead = -d.y * std::sin(pitch) + d.z * std::cos(pitch);
    const float reach = ahead * std::tan(fov / 2);
    PointAt((d.x / (reach * aspect) + 1) / 2 * 800, (1 - up / reach) / 2 * 600);
  }
  // A click on the pad at the grid's row and column (from 1).
  void BuildOn(int row, int column) {
    const std::string pad = "Pad" + std::to_string(row) + std::to_string(column);
    PointAtField(Find(std::string(kFieldBoard) + "/" + pad).GetPositionWS());
    Click();
  }
  void StartRun() {
    Open();
    ASSERT_FALSE(HasFailure());
    WaitOnTitle();
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Loaded()) << "Start loads the field";
    EXPECT_FALSE(Shows("Title"));
  }
};

TEST_F(TowerDefenceGameTest, GuideCommandsBuildPackAndStartTheTitle) {
  ASSERT_TRUE(madeOk_) << "the guide's commands failed";
  const image::Image shot = StartShot();
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), kTowerDefenceTitlePanel, 8)) << "the title's panel";
}

// Two clicks build two towers (a click on a built pad builds nothing more);
// F runs the field twice as fast; the first wave's creeps come out of the
// pool along the road and the towers shoot them all: the wave is won, a
// tower is given and the best wave is saved, which the next start of the
// game reads back. P pauses (the creeps stand) and Resume goes on at the
// speed chosen; Restart from the pause begins afresh.
TEST_F(TowerDefenceGameTest, TowersBuiltByTheMouseWinAWaveAndTheBestWaveIsKeptAcrossRuns) {
  StartRun();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Play("Towers"), 3u);
  EXPECT_EQ(Best(), 0u) << "no wave won yet";
  EXPECT_EQ(Shown("Wave"), "Wave 0");
  BuildOn(2, 2);
  EXPECT_TRUE(Armed("Pad22"));
  EXPECT_EQ(Play("Towers"), 2u);
  BuildOn(2, 2);
  EXPECT_EQ(Play("Towers"), 2u) << "one tower a pad";
  BuildOn(2, 1);
  EXPECT_TRUE(Armed("Pad21"));
  EXPECT_FALSE(Armed("Pad11"));
  EXPECT_EQ(Shown("Towers"), "Towers 1");

  HoldKey(SDL_SCANCODE_F, 1);
  EXPECT_FLOAT_EQ(TimeMul(), 2);
  EXPECT_EQ(Shown("Speed"), "Speed x2");
  EXPECT_TRUE(FramesUntil(60 * 10, [&] { return Play("Wave") == 1 && Play("Sent") == 2; })) << "the first wave comes";
  EXPECT_EQ(Play("Wave"), 1u);

  HoldKey(SDL_SCANCODE_P, 1);
  EXPECT_TRUE(Shows("Paused"));
  Object* creep = WalkingCreep();
  ASSERT_NE(creep, nullptr) << "a creep from the pool";
  const Vector3 pausedAt = creep->GetPositionWS();
  Frames(60);
  EXPECT_NEAR(creep->GetPositionWS().x, pausedAt.x, 0.01f) << "the pause holds the creeps";
  EXPECT_NEAR(creep->GetPositionWS().z, pausedAt.z, 0.01f);
  ClickMenuButton(0);
  EXPECT_FALSE(Shows("Paused")) << "Resume";
  EXPECT_FLOAT_EQ(TimeMul(), 2) << "at the speed chosen";

  EXPECT_TRUE(FramesUntil(60 * 30, [&] { return Best() == 1; })) << "the wave is won";
  EXPECT_EQ(Play("Lives"), 5u) << "no creep got through";
  EXPECT_EQ(Play("Towers"), 2u) << "a tower for the wave won";
  EXPECT_EQ(Shown("Best"), "Best 1");
  EXPECT_TRUE(std::filesystem::exists(made_->Path() / "game" / "staging" / "Records.sac")) << "saved beside init.txt";

  HoldKey(SDL_SCANCODE_P, 1);
  ClickMenuButton(1);
  EXPECT_FALSE(Shows("Paused")) << "Restart";
  EXPECT_EQ(Play("Wave"), 0u);
  EXPECT_EQ(Play("Towers"), 3u);
  EXPECT_FALSE(Armed("Pad22")) << "the field afresh";
  EXPECT_FLOAT_EQ(TimeMul(), 1);

  TearDown();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Best(), 1u) << "the next start reads the best wave back";
}

// With no tower the creeps walk through: each takes a life, the last shows
// Game Over and stands the field still, and its Title unloads the field
// and brings the title back.
TEST_F(TowerDefenceGameTest, CreepsThatGetThroughEndTheGameAndTitleGoesBack) {
  StartRun();
  ASSERT_FALSE(HasFailure());
  HoldKey(SDL_SCANCODE_F, 1);
  EXPECT_TRUE(FramesUntil(60 * 60, [&] { return Shows("Over"); }));
  EXPECT_EQ(Play("Lives"), 0u);
  EXPECT_FLOAT_EQ(TimeMul(), 0);
  ClickMenuButton(1);
  EXPECT_TRUE(Shows("Title"));
  EXPECT_FALSE(Shows("Over"));
  EXPECT_FALSE(Loaded());
}

// The wave, the lives, the towers, the best wave, the speed and the note,
// at their widest, stay readable, inside the screen and clear of each other
// and of the Paused and Game Over windows at every screen size, and scale
// with the screen as the windows do.
TEST_F(TowerDefenceGameTest, TheHudHoldsItsPlaceAtEveryScreenSize) {
  Hud hud{.windows = {"/Game/Paused", "/Game/Over"}};
  for (const char* item : {"Wave", "Lives", "Towers", "Best", "Speed", "Note"}) {
    hud.items.push_back(std::string("/Game/Hud/") + item);
  }
  ExpectHudHoldsAtEverySize(hud, [&] {
    Frames(2);
    HoldKey(SDL_SCANCODE_RETURN, 1);
    ASSERT_TRUE(Loaded());
    PointAt(400, 420);
    Script("/Level/Field.SetWorldTimeMul(0); /Game/Hud/Wave.SetTextText(\"Wave 99\"); "
           "/Game/Hud/Lives.SetTextText(\"Lives 5\"); /Game/Hud/Towers.SetTextText(\"Towers 99\"); "
           "/Game/Hud/Best.SetTextText(\"Best 99\"); /Game/Hud/Speed.SetTextText(\"Speed x2\");");
  });
}

}  // namespace
}  // namespace tge::test
