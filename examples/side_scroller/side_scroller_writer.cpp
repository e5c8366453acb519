// side_scroller_writer STAGING_DIR: writes a small side-scrolling game into
// STAGING_DIR/Data with the engine's own writers. A figure runs and jumps
// from left to right along a strip of ground seen from the side: coins that
// sparkle and ping out of an ObjectPool as they are taken, a pit that costs
// one of three lives and brings the player back to the last checkpoint, a
// flag that is that checkpoint, and a goal that ends the run. The HUD shows
// the coins, the lives, the time and the best time, which is kept across
// runs in a records file beside init.txt. P pauses (Resume, Restart,
// Title), the last life lost shows Game Over and the goal Finished (both
// Restart and Title). The run is its own object file, Run.sac, loaded into
// the File "Level" at each start. Pack STAGING_DIR with tge_pack and start
// tarnwick beside the archive and init.txt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/object/Object.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "services/render/MaterialType.h"
#include "tools/FigureWriter.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

// The input id of P: 255 plus its PC scan code.
constexpr int kKeyP = 255 + 0x19;
constexpr int kLives = 3;
// The best time before any run has finished: 99:59.
constexpr int kNoBestTime = 5999;

// The course runs along x, seen from -z. Ground whose top is at height 0
// from x = -4 to 10 and from 12 to 27, with the pit between; the strip is
// 3 deep.
struct Box {
  const char* name;
  Vector3 centre;
  Vector3 size;
};
constexpr Box kGround[] = {
    {"GroundStart", {3, -0.25f, 0}, {14, 0.5f, 3}},
    {"GroundEnd", {19.5f, -0.25f, 0}, {15, 0.5f, 3}},
};
// Fences without meshes keep the player on the strip and within its ends.
// Their collision bit 2 meets the player's body (category 7) but not the
// ray by which the follow camera keeps in front of walls (category 1), so
// the camera looks through the near fence.
constexpr Box kFences[] = {
    {"FenceNear", {11.5f, 2, -1.4f}, {33, 4, 0.2f}},
    {"FenceFar", {11.5f, 2, 1.4f}, {33, 4, 0.2f}},
    {"FenceStart", {-4.1f, 2, 0}, {0.2f, 4, 3}},
    {"FenceEnd", {27.1f, 2, 0}, {0.2f, 4, 3}},
};
constexpr float kCoinsX[] = {2, 4, 6, 15, 18};
constexpr float kCheckpointX = 7;
constexpr float kPitX = 11;
constexpr float kGoalX = 24;
constexpr Vector3 kCoinSize{0.35f, 0.35f, 0.1f};
constexpr Vector3 kPoleSize{0.1f, 1.8f, 0.1f};

std::string Triple(const Vector3& v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

// A bright ping for a coin, fading over a quarter of a second.
std::vector<float> MakePing() {
  std::vector<float> samples(kSoundRate / 4);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / kSoundRate;
    samples[i] = 0.4f * std::sin(2 * std::numbers::pi_v<float> * 1760 * t) * (1 - t / 0.25f);
  }
  return samples;
}

// A spark: a soft golden dot, brightest in its middle.
image::Image MakeSpark() {
  image::Image image;
  image.width = image.height = 16;
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) {
      const float r = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8;
      const auto level = static_cast<std::uint8_t>(255 * std::max(0.0f, 1 - r));
      image.pixels.insert(image.pixels.end(), {std::uint8_t(level / 4), std::uint8_t(level * 3 / 4), level, 255});
    }
  }
  return image;
}

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  MaterialResource& turf = AddMaterial(resources, "Turf", {0.4f, 0.65f, 0.3f, 1});
  MaterialResource& gold = AddMaterial(resources, "Gold", {1, 0.8f, 0.2f, 1});
  gold.colors.emissive = {0.6f, 0.45f, 0.1f, 1};
  MaterialResource& flag = AddMaterial(resources, "Flag", {0.9f, 0.2f, 0.2f, 1});
  TextureResource* spark = AddTexture(resources, dataFolder, "SparkTex", MakeSpark());
  if (spark == nullptr) return false;
  AddMaterialOfType(resources, "Spark", kMaterialAdd, spark);
  for (const Box& box : kGround) {
    if (AddTexturedBox(resources, dataFolder, box.name, box.size, &turf) == nullptr) return false;
  }
  return AddTexturedBox(resources, dataFolder, "CoinMesh", kCoinSize, &gold) != nullptr &&
         AddTexturedBox(resources, dataFolder, "Pole", kPoleSize, &flag) != nullptr &&
         AddSound(resources, dataFolder, "Ping", MakePing(), SoundPlace::kFlat) != nullptr &&
         AddFigureResources(resources, dataFolder) && AddMenuSkin(resources, dataFolder);
}

std::string SolidBox(const Box& box, int collisionBits, int categoryBits) {
  return "this.SetPosition(" + Triple(box.centre) + "); this.AddGeometry(); this.SetGeometryType(1); "
         "this.SetGeometryDimension(" + Triple(box.size) + "); this.SetGeometryCollisionBits(" +
         std::to_string(collisionBits) + "); this.SetGeometryCategoryBits(" + std::to_string(categoryBits) + ");";
}

void AddBoxes(Object& course) {
  for (const Box& box : kGround) {
    AddPlaced(course, kClassMesh, box.name, "this.AddMesh(" + std::string(box.name) + "); " + SolidBox(box, 1, 1));
  }
  for (const Box& fence : kFences) AddPlaced(course, kClassObject, fence.name, SolidBox(fence, 2, 0));
}

// The sparkle a coin takes from the pool: sparks rising and a ping, faded
// out in half a second, after which the copy deletes itself and goes back.
void AddSparklePool(Object& course) {
  Object& pool = AddPlaced(course, kClassObjectPool, "GHE_01", "this.SetObjectPoolMaxSize(4);");
  Object& sparkle = AddPlaced(pool, kClassHitEffect, "Sparkle",
                              "this.SetActionBlockStartFromParent(1); this.SetHitEffectParticleMaterial(Spark); "
                              "this.SetHitEffectParticleStartSize(0.15); this.SetHitEffectParticleEndSize(0.02); "
                              "this.SetHitEffectParticleLifetime(0.5); this.SetHitEffectSound(Ping); "
                              "this.SetUseAction(1); this.SetActionStopTime(0.5); this.SetActionStopPreOnStartPost(1);");
  AddScript(sparkle, "ActionStopPost", "this.Delete();");
}

// The player: a PlayerTP dressed as the figure. Its camera follows the
// Object "Side", which a Timer keeps at the player's feet every frame
// without turning it: put back behind Side (CameraResetPosition), the
// camera looks along +z from 9 away, so A and D, which walk relative to
// the player's camera, walk along x. The mouse does not swing it
// (PlayerTPPauseCamera). The jump is a fixed push, so a lighter body
// jumps higher: 0.1 kg jumps about a metre.
void AddPlayer(Object& course) {
  AddPlaced(course, kClassObject, "Side", "this.SetPosition(0, 0.1, 0);");
  AddPlaced(course, kClassObject, "Checkpoint", "this.SetPosition(0, 0.1, 0);");
  Object& player = AddPlaced(course, kClassPlayerTP, "Player",
                             "this.InitializeNewObject(); this.SetPosition(0, 0.1, 0); this.SetGeometryList(0); "
                             "this.SetGeometryMassByDensity(0); this.SetGeometryMass(0.1); "
                             "this.SetPlayerTPPauseCamera(1);");
  RunScript(DressCharacter(player), "this.SetPosition(0, -0.1, 0);");
  RunScript(*player.FindChildByClass(kClassCamera),
            "this.SetCameraTarget(parent/parent/Side); this.SetCameraPositionDistance(9); "
            "this.SetCameraPositionYOffset(2);");
  Object& follow = AddPlaced(course, kClassTimer, "Follow",
                             "this.InitializeNewObject(); this.SetTimerLength(5999); this.SetTimerEvent(1); "
                             "this.SetTimerEventTime(0);");
  SetScriptText(follow, "OnTimer",
                "parent/Side.SetPosition(parent/Player.GetPositionWS()); parent/Player/Camera.CameraResetPosition();");
}

// A Trigger at (x, height) with a mesh inside it, its sensor meeting the
// player's body.
Object& AddSensor(Object& course, const std::string& name, float x, float height, float radius) {
  return AddPlaced(course, kClassTrigger, name,
                   "this.InitializeNewObject(); this.SetPosition(" + std::to_string(x) + ", " +
                       std::to_string(height) + ", 0); this.SetTriggerRadius(" + std::to_string(radius) + ");");
}

// A coin takes a copy of the global hit effect 1 (the pool GHE_01: sparks
// and a ping) at its place, counts and goes.
void AddCoins(Object& course) {
  for (std::size_t i = 0; i < std::size(kCoinsX); ++i) {
    Object& coin = AddSensor(course, "Coin" + std::to_string(i + 1), kCoinsX[i], 0.9f, 0.4f);
    AddPlaced(coin, kClassMesh, "Look", "this.SetPosition(0, 0, 0); this.AddMesh(CoinMesh);");
    SetScriptText(coin, "OnTriggerEnter",
                  "/.CreateGlobalHitEffect(this, 1); parent/Score.AddDataUInt(Coins, 1); "
                  "/Game/Hud/Coins.SetTextByUInt(parent/Score.GetDataUInt(Coins)); this.Delete();");
  }
}

// The pit takes a life and puts the player back at the checkpoint, still;
// with none left the clock stops, the player stands and Game Over shows.
// The language has no arithmetic: each count down is a branch.
std::string LoseLifeScript() {
  std::string script;
  for (int lives = kLives; lives > 0; --lives) {
    script += std::string(lives == kLives ? "if" : " else if") + " ( parent/Score.GetDataUInt(Lives) = " +
              std::to_string(lives) + " ) { parent/Score.SetDataUInt(Lives, " + std::to_string(lives - 1) + "); }";
  }
  return script +
         " /Game/Hud/Lives.SetTextByUInt(parent/Score.GetDataUInt(Lives)); "
         "parent/Player.SetPosition(parent/Checkpoint.GetPosition()); parent/Player.SetLinearVelocity(0, 0, 0);"
         " if ( parent/Score.GetDataUInt(Lives) = 0 ) { parent/Clock.TimerStop(); "
         "parent/Player.SetPlayerTPPauseMovement(1); /Game/Over.Start(); /Game/Over.SetWindowFocus(); "
         "/.SetCursorActive(1); }";
}

void AddCheckpointPitAndGoal(Object& course) {
  Object& flag = AddSensor(course, "Flag", kCheckpointX, 0.9f, 0.4f);
  AddPlaced(flag, kClassMesh, "Look", "this.SetPosition(0, 0, 0.9); this.AddMesh(Pole);");
  SetScriptText(flag, "OnTriggerEnter", "parent/Checkpoint.SetPositionX(" + std::to_string(kCheckpointX) + ");");
  SetScriptText(AddSensor(course, "Pit", kPitX, -3, 2.2f), "OnTriggerEnter", LoseLifeScript());
  Object& goal = AddSensor(course, "Goal", kGoalX, 0.9f, 0.8f);
  AddPlaced(goal, kClassMesh, "Look", "this.SetPosition(0, 0, 0.9); this.AddMesh(Pole);");
  SetScriptText(goal, "OnTriggerEnter",
                "parent/Clock.TimerStop(); parent/Player.SetPlayerTPPauseMovement(1); /Game/Records.RunScript(Keep); "
                "/Game/Finished.Start(); /Game/Finished.SetWindowFocus(); /.SetCursorActive(1);");
}

// The run's clock, shown every frame; the Level's script Begin starts it.
void AddClock(Object& course) {
  Object& clock = AddPlaced(course, kClassTimer, "Clock",
                            "this.InitializeNewObject(); this.SetTimerLength(5999); this.SetTimerEvent(1); "
                            "this.SetTimerEventTime(0);");
  SetScriptText(clock, "OnTimer", "/Game/Hud/Time.SetTextByTimeMinSecHun(this.GetTimerTime());");
}

// Run.sac: a World of its own, "Run", with its physics and the Space
// "Course" holding everything a run changes, so each load starts afresh.
void BuildRun(Object& engine) {
  Object& run = *CreateObject(kClassWorld, nullptr, engine, "Run");
  RunScript(run, "this.SetWorldEnablePhysics(1);");
  Object& course = AddPlaced(run, kClassSpace, "Course",
                             "this.SetSpaceBoxMin(-10, -20, -10); this.SetSpaceBoxMax(40, 20, 10);");
  AddPlaced(course, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.55, 0.75, 0.95, 1); this.SetEnvironmentFogNear(30); "
            "this.SetEnvironmentFogFar(60); this.SetEnvironmentFogEnable(1);");
  AddPlaced(course, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.3); "
            "this.SetLightColor(0.8, 0.8, 0.75, 1); this.SetLightAmbient(0.45, 0.45, 0.5, 1);");
  AddPlaced(course, kClassData, "Score",
            "this.AddData(); this.SetDataType(2); this.SetDataName(Coins); "
            "this.AddData(); this.SetDataType(2); this.SetDataName(Lives); this.SetDataUInt(Lives, " +
                std::to_string(kLives) + ");");
  AddBoxes(course);
  AddSparklePool(course);
  AddPlayer(course);
  AddCoins(course);
  AddCheckpointPitAndGoal(course);
  AddClock(course);
}

// Records.sac as first packed: the best time, kept in a Timer's length
// (a Timer's time can be copied there: a getter stands in for all of a
// command's arguments), not yet set.
void BuildRecords(Object& engine) {
  AddPlaced(engine, kClassTimer, "Best", "this.SetTimerLength(" + std::to_string(kNoBestTime) + ");");
}

// A Text of the HUD in the menu's font, two times the size, at its place on
// an 800 x 600 screen.
void AddHudText(Object& hud, const std::string& name, float x, float y, const std::string& text) {
  AddPlaced(hud, kClassText, name,
            "this.SetPosition(" + std::to_string(x) + ", " + std::to_string(y) +
                ", 0); this.SetScale(2, 2, 1); this.SetTextFont(MenuFont); this.SetWindowEnableTextTranslation(0); " +
                text);
}

// The HUD is laid out for 800 x 600 and scaled to the screen as the menus
// are (WindowAdjustSize): the coins and the lives at the top left, beside
// the menus, which stand in the middle at the top; the time and the best
// time, each with its label, at the bottom left.
void BuildHud(Object& world) {
  Object& hud = AddPlaced(world, kClassWindow, "Hud",
                          "this.SetPosition(0, 0, 0); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1);");
  AddHudText(hud, "CoinLabel", 20, 16, "this.SetTextText(Coins);");
  AddHudText(hud, "Coins", 176, 16, "this.SetTextByUInt(0);");
  AddHudText(hud, "LifeLabel", 20, 64, "this.SetTextText(Lives);");
  AddHudText(hud, "Lives", 176, 64, "this.SetTextByUInt(0);");
  AddHudText(hud, "TimeLabel", 20, 504, "this.SetTextText(Time);");
  AddHudText(hud, "Time", 150, 504, "this.SetTextByTimeMinSecHun(0);");
  AddHudText(hud, "BestLabel", 20, 552, "this.SetTextText(Best);");
  AddHudText(hud, "Best", 150, 552, "this.SetTextByTimeMinSecHun(0);");
}

// What the menus' buttons do. Each hides its window first.
constexpr const char* kResume = "parent.Stop(); /.SetCursorActive(0); /Level/Run.SetWorldTimeMul(1);";
constexpr const char* kRestart = "parent.Stop(); /.SetCursorActive(0); /Level.RunScript(Begin);";
constexpr const char* kTitle =
    "parent.Stop(); /Game/Hud.Stop(); /Level.FileUnLoad(); /Game/Title.Start(); /Game/Title.SetWindowFocus(); "
    "/.SetCursorActive(1);";

// P pauses a run that is loaded: the run's World's time stands (its clock,
// Timers, physics and player hold, and it is still drawn) and the Paused
// window takes the focus.
void AddPauseKey(Object& world) {
  Object& keys = AddPlaced(world, kClassInput, "Keys",
                           "this.AddInputEvent(Pause); this.SetInputEventID(" + std::to_string(kKeyP) +
                               "); this.SetInputEventName(OnInputPause);");
  AddScript(keys, "OnInputPause",
            "if ( /Level.FindObject(Course) = 1 ) { /Level/Run.SetWorldTimeMul(0); /Game/Paused.Start(); "
            "/Game/Paused.SetWindowFocus(); /.SetCursorActive(1); }");
}

// Global.sac: the File "Level" that holds the run once loaded, and the
// World "Game" with the File "Records" holding the best time, the HUD, the
// menus and the title. Begin loads the run afresh, links the run's pool
// (InitializeGlobalHitEffects finds pools only once they are loaded) and
// starts the clocks.
void BuildGame(Object& engine) {
  Object& level = AddPlaced(engine, kClassFile, "Level", "this.SetFileName(Run.sac); this.SetFileAutoLoad(0);");
  AddScript(level, "Begin",
            "this.FileLoad(); /.InitializeGlobalHitEffects(); this/Run/Course/Clock.TimerStart(); "
            "this/Run/Course/Follow.TimerStart(); /Game/Hud/Coins.SetTextByUInt(0); /Game/Hud/Lives.SetTextByUInt(" +
                std::to_string(kLives) + "); /Game/Hud/Time.SetTextByTimeMinSecHun(0); "
                "/Game/Hud/Best.SetTextByTimeMinSecHun(/Game/Records/Best.GetTimerLength()); /Game/Hud.Start();");
  Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
  Object& records = AddPlaced(world, kClassFile, "Records", "this.SetFileName(Records.sac); this.SetFileEnablePath(1);");
  AddScript(records, "Keep",
            "if ( /Level/Run/Course/Clock.GetTimerTime() < this/Best.GetTimerLength() ) { "
            "this/Best.SetTimerLength(/Level/Run/Course/Clock.GetTimerTime()); this.FileSave(); } "
            "/Game/Hud/Best.SetTextByTimeMinSecHun(this/Best.GetTimerLength());");
  BuildHud(world);
  AddMenuWindow(world, "Paused", "0.2, 0.3, 0.6, 1", {{"Resume", kResume}, {"Restart", kRestart}, {"Title", kTitle}});
  AddMenuWindow(world, "Over", "0.6, 0.15, 0.1, 1", {{"Restart", kRestart}, {"Title", kTitle}});
  AddMenuWindow(world, "Finished", "0.1, 0.5, 0.2, 1", {{"Restart", kRestart}, {"Title", kTitle}});
  AddPauseKey(world);
  AddTitleMenu(world, {"Side Scroller", "0.2, 0.4, 0.2, 1",
                       "this/Paused.Stop(); this/Over.Stop(); this/Finished.Stop(); this/Hud.Stop(); "
                       "/Level.FileUnLoad();",
                       "/Level.RunScript(Begin);"});
}

}  // namespace

int main(int argc, char** argv) {
  // The scene with the resources is written last: each writing writes the
  // library too.
  return RunSceneWriter(argc, argv, "side_scroller_writer", &AddResources,
                        {{"Records.sac", &BuildRecords}, {"Run.sac", &BuildRun}, {"Global.sac", &BuildGame}});
}
