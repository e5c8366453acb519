// tower_defence_writer STAGING_DIR: writes a small tower-defence game into
// STAGING_DIR/Data with the engine's own writers. A field seen from above
// with a road across it and a grid of nine pads beside the road: a click on
// a pad builds a tower there, whose Trigger shoots what comes within its
// reach. Waves of creeps, copies from an ObjectPool, walk the road; a creep
// that gets through costs one of five lives. Each wave won gives one more
// tower to build and brings a bigger wave; the best wave won is kept across
// runs in a records file beside init.txt. F switches the game's speed
// between one and two, P pauses (Resume, Restart, Title), the last life lost
// shows Game Over (Restart, Title). The field is its own object file,
// Field.sac, loaded into the File "Level" at each start. Pack STAGING_DIR
// with tge_pack and start tarnwick beside the archive and init.txt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/object/Object.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "services/render/MaterialType.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

// The input ids of P and F: 255 plus their PC scan codes.
constexpr int kKeyP = 255 + 0x19;
constexpr int kKeyF = 255 + 0x21;
constexpr int kLives = 5;
constexpr int kFirstTowers = 3;
// The first wave has kFirstWave creeps, each wave after it kWaveGrowth more.
constexpr int kFirstWave = 4;
constexpr int kWaveGrowth = 2;
constexpr int kPoolSize = 24;
constexpr float kCreepSpeed = 2;
constexpr float kSpawnEvery = 1.5f;
constexpr float kRestBetweenWaves = 4;
constexpr float kTowerReach = 3;
constexpr float kShotEvery = 0.4f;
constexpr int kHitsToKill = 3;
// Collision bits: the creeps' category meets the towers' Triggers (whose
// sensors look for 2), and the pads' bit 31 is what the pointer clicks. A
// script's whole numbers are read as signed 32-bit ones (2147483648 would
// stop at 2147483647), so bit 31 alone is written as the lowest of them.
constexpr const char* kCreepCategory = "2";
constexpr const char* kPadBits = "-2147483648";

// The field seen from above: x to the right, z up the screen, the ground's
// top at height 0. The road runs through these corners, from the gate on
// the left to the way out on the right.
struct Point {
  float x, z;
};
constexpr Point kRoad[] = {{-8, 2}, {-2, 2}, {-2, -2}, {2, -2}, {2, 2}, {8, 2}};
// The pads stand on a grid of three by three, clear of the road.
constexpr float kGridX[] = {-5, 0, 5};
constexpr float kGridZ[] = {4, 0, -4};
constexpr float kPadSize = 1.6f;

std::string Number(float value) { return std::to_string(value); }
std::string At(float x, float y, float z) { return Number(x) + ", " + Number(y) + ", " + Number(z); }

// A short buzz for a shot, fading over a tenth of a second.
std::vector<float> MakeZap() {
  std::vector<float> samples(kSoundRate / 10);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / kSoundRate;
    samples[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 880 * t) * (1 - t / 0.1f);
  }
  return samples;
}

// A soft dot, brightest in its middle: the sparks of a shot, and the
// pointer.
image::Image MakeDot(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  image::Image image;
  image.width = image.height = 16;
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) {
      const float r = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8;
      const float level = std::max(0.0f, 1 - r);
      image.pixels.insert(image.pixels.end(), {std::uint8_t(blue * level), std::uint8_t(green * level),
                                               std::uint8_t(red * level), 255});
    }
  }
  return image;
}

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  MaterialResource& grass = AddMaterial(resources, "Grass", {0.35f, 0.6f, 0.3f, 1});
  MaterialResource& sand = AddMaterial(resources, "Sand", {0.8f, 0.7f, 0.45f, 1});
  MaterialResource& stone = AddMaterial(resources, "Stone", {0.55f, 0.55f, 0.6f, 1});
  MaterialResource& slate = AddMaterial(resources, "Slate", {0.25f, 0.3f, 0.7f, 1});
  MaterialResource& creep = AddMaterial(resources, "Creep", {0.8f, 0.15f, 0.15f, 1});
  creep.colors.emissive = {0.3f, 0.05f, 0.05f, 1};
  TextureResource* spark = AddTexture(resources, dataFolder, "SparkTex", MakeDot(255, 220, 80));
  TextureResource* pointer = AddTexture(resources, dataFolder, "PointerTex", MakeDot(255, 255, 255));
  if (spark == nullptr || pointer == nullptr) return false;
  AddMaterialOfType(resources, "Spark", kMaterialAdd, spark);
  AddMaterialOfType(resources, "Pointer", kMaterialAdd, pointer);
  return AddTexturedBox(resources, dataFolder, "Ground", {18, 0.2f, 12}, &grass) != nullptr &&
         AddTexturedBox(resources, dataFolder, "RoadX", {1, 0.02f, 1}, &sand) != nullptr &&
         AddTexturedBox(resources, dataFolder, "Pad", {kPadSize, 0.1f, kPadSize}, &stone) != nullptr &&
         AddTexturedBox(resources, dataFolder, "TowerMesh", {0.8f, 1.2f, 0.8f}, &slate) != nullptr &&
         AddTexturedBox(resources, dataFolder, "CreepMesh", {0.6f, 0.6f, 0.6f}, &creep) != nullptr &&
         AddSound(resources, dataFolder, "Zap", MakeZap(), SoundPlace::kFlat) != nullptr &&
         AddMenuSkin(resources, dataFolder);
}

// The camera from above: a fixed camera high over the field's middle,
// tilted down until it looks at the ground a little above the middle.
void AddCamera(Object& board) {
  AddPlaced(board, kClassCamera, "Above",
            "this.SetPosition(0, 13, -5); this.SetRotationX(1.17); this.SetCameraFov(1.0); "
            "this.SetCameraAspect(1.3333); this.SetCameraNear(1); this.SetCameraFar(60);");
}

// The ground, and the road drawn on it leg by leg: a flat box stretched
// from one corner to the next.
void AddGround(Object& board) {
  AddPlaced(board, kClassMesh, "Ground", "this.SetPosition(0, -0.1, 0); this.AddMesh(Ground);");
  for (std::size_t leg = 0; leg + 1 < std::size(kRoad); ++leg) {
    const Point& from = kRoad[leg];
    const Point& to = kRoad[leg + 1];
    AddPlaced(board, kClassMesh, "Road" + std::to_string(leg + 1),
              "this.SetPosition(" + At((from.x + to.x) / 2, 0.01f, (from.z + to.z) / 2) + "); this.SetScale(" +
                  At(std::abs(to.x - from.x) + 1, 1, std::abs(to.z - from.z) + 1) + "); this.AddMesh(RoadX);");
  }
}

// A pad of the grid: a Mesh whose box geometry carries only the pointer's
// click bit, so the Cursor's click reports it and nothing else meets it.
// Its tower stands on it from the start, shrunk to nothing, and its Trigger
// "Reach" is written switched off (TriggerEnable 0), so it has no physics
// and sees nothing. Build, run by the Cursor on a click, starts the Trigger
// (a Trigger's Start builds its sphere), grows the tower and takes one
// tower from the stock; then it disables itself: a pad holds one tower.
// Every kShotEvery seconds of its World's time while a creep is inside, the
// Trigger's OnTriggerCollision shoots the last creep it met (local): a
// spark from the pool GHE_02 and the creep's own script Hit.
void AddPad(Object& board, int row, int column) {
  const std::string name = "Pad" + std::to_string(row + 1) + std::to_string(column + 1);
  Object& pad = AddPlaced(board, kClassMesh, name,
                          "this.SetPosition(" + At(kGridX[column], 0.05f, kGridZ[row]) +
                              "); this.AddMesh(Pad); this.AddGeometry(); this.SetGeometryType(1); "
                              "this.SetGeometryDimension(" + At(kPadSize, 0.1f, kPadSize) +
                              "); this.SetGeometryCollisionBits(" + kPadBits + ");");
  AddPlaced(pad, kClassMesh, "Tower", "this.SetPosition(0, 0.6, 0); this.SetScale(0.01, 0.01, 0.01); "
                                      "this.AddMesh(TowerMesh);");
  Object& reach = AddPlaced(pad, kClassTrigger, "Reach",
                            "this.InitializeNewObject(); this.SetPosition(0, 0.3, 0); this.SetTriggerRadius(" +
                                Number(kTowerReach) + "); this.SetCollisionRepeatTime(" + Number(kShotEvery) +
                                "); this.SetTriggerEnable(0);");
  AddScript(reach, "OnTriggerCollision", "/.CreateGlobalHitEffect(local, 2); local.RunScript(Hit);");
  AddScript(pad, "Build",
            "this/Reach.Start(); this/Tower.LerpToScale(1, 1, 1, 0.4); parent/Play.AddDataUInt(Towers,-1); "
            "/Game/Hud.RunScript(Show); this.DeleteScript(Build);");
}

// The pointer on the field: a Cursor in the Space casts a ray from the
// camera through the mouse pointer every frame, and a left click (or
// Return) over a geometry with collision bit 31 raises OnCursorEnter32 with
// that geometry's object as sender. Edge navigation is off: this camera
// stays where it is. The pause and Game Over stop the Cursor, so that a
// click on a menu's button builds nothing on a pad beneath it.
void AddPointer(Object& board) {
  Object& pointer = AddPlaced(board, kClassCursor, "Pointer",
                              "this.InitializeNewObject(); this.SetCursorRayLength(60); "
                              "this.SetCursorEnableCameraNavigation(0);");
  AddScript(pointer, "OnCursorEnter32",
            "if ( parent/Play.GetDataUInt(Towers) > 0 ) { local.RunScript(Build); }");
}

// The shot's sparks and buzz: a HitEffect in the pool GHE_02, faded out
// in a third of a second, after which the copy deletes itself and goes
// back.
void AddSparkPool(Object& board) {
  Object& pool = AddPlaced(board, kClassObjectPool, "GHE_02", "this.SetObjectPoolMaxSize(8);");
  Object& spark = AddPlaced(pool, kClassHitEffect, "Shot",
                            "this.SetActionBlockStartFromParent(1); this.SetHitEffectParticleMaterial(Spark); "
                            "this.SetHitEffectParticleStartSize(0.3); this.SetHitEffectParticleEndSize(0.05); "
                            "this.SetHitEffectParticleLifetime(0.3); this.SetHitEffectSound(Zap); "
                            "this.SetUseAction(1); this.SetActionStopTime(0.3); this.SetActionStopPreOnStartPost(1);");
  AddScript(spark, "ActionStopPost", "this.Delete();");
}

// The seconds a creep takes to its corner n (from 0), walking the road.
std::vector<float> CornerTimes() {
  std::vector<float> times{0};
  for (std::size_t i = 1; i < std::size(kRoad); ++i) {
    times.push_back(times.back() + std::hypot(kRoad[i].x - kRoad[i - 1].x, kRoad[i].z - kRoad[i - 1].z) / kCreepSpeed);
  }
  return times;
}

// The creep's walk: a Timer whose key at each corner puts the creep there
// and sets its velocity towards the next corner; its body then moves on by
// itself, at its World's speed. The key at the last corner runs the creep's
// Through.
void AddWalk(Object& creep) {
  Object& walk = AddPlaced(creep, kClassTimer, "Walk", "this.InitializeNewObject();");
  const std::vector<float> times = CornerTimes();
  RunScript(walk, "this.SetTimerLength(" + Number(times.back() + 1) + ");");
  for (std::size_t i = 0; i < std::size(kRoad); ++i) {
    const std::string key = "Corner" + std::to_string(i);
    RunScript(walk, "this.AddTimerKey(); this.SetTimerKeyList(" + std::to_string(i) + "); this.SetTimerKeyTime(" +
                        Number(times[i]) + "); this.SetTimerKeyName(" + key + ");");
    if (i + 1 == std::size(kRoad)) {
      SetScriptText(walk, key, "parent.RunScript(Through);");
      continue;
    }
    const float dx = kRoad[i + 1].x - kRoad[i].x, dz = kRoad[i + 1].z - kRoad[i].z;
    const float length = std::hypot(dx, dz);
    SetScriptText(walk, key,
                  "parent.SetPosition(" + At(kRoad[i].x, 0.4f, kRoad[i].z) + "); parent.SetLinearVelocity(" +
                      At(dx / length * kCreepSpeed, 0, dz / length * kCreepSpeed) + ");");
  }
}

// The creeps' pool GHE_01. The template is a Mesh with a rigid body (the
// field's World has no gravity, so it floats where its walk puts it) whose
// category meets the towers' Triggers. It keeps a transform of its own
// (InheritOrientation 0): the pool places only such a copy at the place
// asked for, the gate; any other stays where the template stands. The
// template itself needs no body: BlockStartPhysics keeps the World's start
// from building one (a template with a body in the field's middle would be
// a creep the towers could shoot and delete), and each copy's own
// StartPhysics still builds the copy's. A copy handed out by the pool has no
// physics yet: its ActionStart builds it (StartPhysics), and only a copy
// with a body is seen by a Trigger. Hit counts a shot; the third, and
// Through at the road's end, count the creep as gone from its wave and
// delete the copy, which goes back to the pool.
void AddCreepPool(Object& board) {
  Object& pool = AddPlaced(board, kClassObjectPool, "GHE_01",
                           "this.SetObjectPoolMaxSize(" + std::to_string(kPoolSize) + ");");
  Object& creep = AddPlaced(pool, kClassMesh, "Creep",
                            "this.SetInheritOrientation(0); this.SetBlockStartPhysics(1); this.AddMesh(CreepMesh); "
                            "this.AddGeometry(); "
                            "this.SetGeometryType(0); "
                            "this.SetGeometryDimension(0.35, 0, 0); this.SetGeometryCategoryBits(" +
                                std::string(kCreepCategory) + "); this.SetEnableRigidBody(1);");
  AddPlaced(creep, kClassData, "Life", "this.AddData(); this.SetDataType(2); this.SetDataName(Hits);");
  AddWalk(creep);
  AddScript(creep, "ActionStart", "this.StartPhysics(); this/Life.SetDataUInt(Hits, 0);");
  AddScript(creep, "Hit",
            "this/Life.AddDataUInt(Hits,1); if ( this/Life.GetDataUInt(Hits) >= " + std::to_string(kHitsToKill) +
                " ) { /Level/Field/Board/Waves.RunScript(Gone); this.Delete(); }");
  AddScript(creep, "Through", "/Level/Field/Board/Waves.RunScript(Through); this.Delete();");
}

// The run's numbers, which the HUD shows: the wave (0 before the first),
// the lives, the towers still to build, the speed, and the creeps of this
// wave: how many there are, how many were sent and how many are gone.
// Before the first wave there is nothing to send (Sent is Size); each
// wave's start adds kWaveGrowth to the size and sends from 0.
void AddPlay(Object& board) {
  std::string setUp;
  constexpr int kSizeBefore = kFirstWave - kWaveGrowth;
  const std::pair<const char*, int> values[] = {{"Wave", 0},  {"Lives", kLives},      {"Towers", kFirstTowers},
                                               {"Speed", 1}, {"Size", kSizeBefore}, {"Sent", kSizeBefore},
                                               {"Gone", 0}};
  for (const auto& [name, value] : values) {
    setUp += std::string("this.AddData(); this.SetDataType(2); this.SetDataName(") + name + "); this.SetDataUInt(" +
             name + ", " + std::to_string(value) + "); ";
  }
  AddPlaced(board, kClassData, "Play", setUp);
}

// The waves on Timers. "Sender" ticks every kSpawnEvery seconds and, while
// the wave has creeps to send, sends one from the pool at the gate. "Waves"
// is the rest between waves: at its end the next wave begins, bigger by
// kWaveGrowth. Its scripts keep the count: Gone (a creep shot or through)
// ends the wave once all are gone, Through takes a life first, and with
// none left Lost stops the field and shows Game Over.
void AddWaves(Object& board) {
  AddPlaced(board, kClassObject, "Gate", "this.SetPosition(" + At(kRoad[0].x, 0.4f, kRoad[0].z) + ");");
  Object& sender = AddPlaced(board, kClassTimer, "Sender",
                             "this.InitializeNewObject(); this.SetTimerLength(99999); this.SetTimerEvent(1); "
                             "this.SetTimerEventTime(" + Number(kSpawnEvery) + ");");
  SetScriptText(sender, "OnTimer",
                "if ( parent/Play.GetDataUInt(Sent) < parent/Play.GetDataUInt(Size) ) { parent/Play.AddDataUInt(Sent,1); "
                "/.CreateGlobalHitEffect(parent/Gate, 1); }");
  Object& waves = AddPlaced(board, kClassTimer, "Waves",
                            "this.InitializeNewObject(); this.SetTimerLength(" + Number(kRestBetweenWaves) +
                                "); this.SetTimerEndEvent(1);");
  SetScriptText(waves, "OnTimerEnd",
                "parent/Play.AddDataUInt(Wave,1); parent/Play.AddDataUInt(Size," + std::to_string(kWaveGrowth) +
                    "); parent/Play.SetDataUInt(Sent, 0); parent/Play.SetDataUInt(Gone, 0); "
                    "/Game/Hud/Note.SetTextText(\"\"); /Game/Hud.RunScript(Show);");
  AddScript(waves, "Gone",
            "parent/Play.AddDataUInt(Gone,1); if ( parent/Play.GetDataUInt(Gone) >= parent/Play.GetDataUInt(Size) ) "
            "{ this.RunScript(Won); }");
  AddScript(waves, "Won",
            "parent/Play.AddDataUInt(Towers,1); /Game/Records.RunScript(Keep); /Game/Hud/Note.SetTextText(\"Wave won\"); "
            "/Game/Hud.RunScript(Show); this.TimerStart();");
  AddScript(waves, "Through",
            "parent/Play.AddDataUInt(Lives,-1); /Game/Hud.RunScript(Show); "
            "if ( parent/Play.GetDataUInt(Lives) = 0 ) { this.RunScript(Lost); } "
            "if ( parent/Play.GetDataUInt(Lives) > 0 ) { this.RunScript(Gone); }");
  AddScript(waves, "Lost",
            "parent/Sender.TimerStop(); parent/Pointer.Stop(); parent/parent.SetWorldTimeMul(0); /Game/Over.Start(); "
            "/Game/Over.SetWindowFocus();");
}

// The keys of a field that is loaded: F switches the speed of the field's
// World between 1 and 2 (not while it stands at 0, paused or lost), P
// pauses it. The World's time runs the Timers, the creeps' bodies and the
// towers' shots alike, so all of the play goes faster or stands.
void AddKeys(Object& field) {
  Object& keys = AddPlaced(field, kClassInput, "Keys",
                           "this.AddInputEvent(Pause); this.SetInputEventID(" + std::to_string(kKeyP) +
                               "); this.SetInputEventName(OnInputPause); this.AddInputEvent(Speed); "
                               "this.SetInputEventID(" + std::to_string(kKeyF) + "); this.SetInputEventName(OnInputSpeed);");
  AddScript(keys, "OnInputPause",
            "if ( parent.GetWorldTimeMul() > 0 ) { parent.SetWorldTimeMul(0); parent/Board/Pointer.Stop(); "
            "/Game/Paused.Start(); /Game/Paused.SetWindowFocus(); }");
  AddScript(keys, "OnInputSpeed",
            "if ( parent.GetWorldTimeMul() = 2 ) { parent.SetWorldTimeMul(1); parent/Board/Play.SetDataUInt(Speed, 1); } "
            "else if ( parent.GetWorldTimeMul() = 1 ) { parent.SetWorldTimeMul(2); parent/Board/Play.SetDataUInt(Speed, 2); } "
            "/Game/Hud.RunScript(Show);");
}

// Field.sac: a World of its own, "Field", with its physics (no gravity) and
// the Space "Board" holding everything a run changes, so each load starts
// afresh.
void BuildField(Object& engine) {
  Object& field = *CreateObject(kClassWorld, nullptr, engine, "Field");
  RunScript(field, "this.SetWorldEnablePhysics(1); this.SetWorldPhysicsGravity(0, 0, 0);");
  Object& board = AddPlaced(field, kClassSpace, "Board",
                            "this.SetSpaceBoxMin(-20, -20, -20); this.SetSpaceBoxMax(20, 20, 20);");
  AddPlaced(board, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(1.1); this.SetRotationY(0.4); "
            "this.SetLightColor(0.8, 0.8, 0.75, 1); this.SetLightAmbient(0.45, 0.45, 0.5, 1);");
  AddCamera(board);
  AddGround(board);
  AddPlay(board);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) AddPad(board, row, column);
  }
  AddPointer(board);
  AddSparkPool(board);
  AddCreepPool(board);
  AddWaves(board);
  AddKeys(field);
}

// Records.sac as first packed: the best wave won, none yet.
void BuildRecords(Object& engine) {
  AddPlaced(engine, kClassData, "Best", "this.AddData(); this.SetDataType(2); this.SetDataName(Waves);");
}

// The HUD: a window of the screen's size that scales with it as the menus
// do (WindowAdjustSize), so its texts keep their place and size at every
// screen size. The wave, lives and towers stand down the left edge, the
// best wave and the speed down the right and the note at the bottom, clear
// of the menus, which take the middle of the top (x from 250 to 550). At
// twice its size a letter of the menu font takes 26 x 32 units, so
// the lines stand 46 apart and "Speed x2" fits between 580 and the edge.
// Show writes every number afresh.
void AddHudText(Object& hud, const std::string& name, float x, float y) {
  AddPlaced(hud, kClassText, name,
            "this.SetPosition(" + At(x, y, 0) + "); this.SetScale(2, 2, 1); this.SetTextFont(MenuFont); "
            "this.SetWindowEnableTextTranslation(0);");
}

std::string ShowLine(const std::string& text, const std::string& label, const std::string& value) {
  return "this/" + text + ".SetTextText(\"" + label + "\"); this/" + text + ".AddTextByUInt(" + value + "); ";
}

void BuildHud(Object& world) {
  Object& hud = AddPlaced(world, kClassWindow, "Hud",
                          "this.SetPosition(0, 0, 0); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1);");
  AddHudText(hud, "Wave", 16, 16);
  AddHudText(hud, "Lives", 16, 62);
  AddHudText(hud, "Towers", 16, 108);
  AddHudText(hud, "Best", 580, 16);
  AddHudText(hud, "Speed", 580, 62);
  AddHudText(hud, "Note", 150, 556);
  const std::string play = "/Level/Field/Board/Play.GetDataUInt(";
  AddScript(hud, "Show",
            ShowLine("Wave", "Wave ", play + "Wave)") + ShowLine("Lives", "Lives ", play + "Lives)") +
                ShowLine("Towers", "Towers ", play + "Towers)") + ShowLine("Speed", "Speed x", play + "Speed)") +
                ShowLine("Best", "Best ", "/Game/Records/Best.GetDataUInt(Waves)"));
}

// What the menus' buttons do. Each hides its window first.
constexpr const char* kResume =
    "parent.Stop(); /Level/Field/Board/Pointer.Start(); if ( /Level/Field/Board/Play.GetDataUInt(Speed) = 2 ) { "
    "/Level/Field.SetWorldTimeMul(2); } else { /Level/Field.SetWorldTimeMul(1); }";
constexpr const char* kRestart = "parent.Stop(); /Level.RunScript(Begin);";
constexpr const char* kTitle =
    "parent.Stop(); /Game/Hud.Stop(); /Level.FileUnLoad(); /Game/Title.Start(); "
    "/Game/Title.SetWindowFocus();";

// Global.sac: the File "Level" that holds the field once loaded, and the
// World "Game" with the File "Records" holding the best wave, the HUD, the
// menus and the title. Begin loads the field afresh, links its pools
// (InitializeGlobalHitEffects finds pools only once they are loaded),
// starts the waves' Timers, switches the pointer on and shows the HUD.
void BuildGame(Object& engine) {
  Object& level = AddPlaced(engine, kClassFile, "Level", "this.SetFileName(Field.sac); this.SetFileAutoLoad(0);");
  AddScript(level, "Begin",
            "this.FileLoad(); /.InitializeGlobalHitEffects(); this/Field/Board/Waves.TimerStart(); "
            "this/Field/Board/Sender.TimerStart(); /.SetCursorMaterial(Pointer); /.SetCursorActive(1); "
            "/Game/Hud/Note.SetTextText(\"Click a pad to build\"); /Game/Hud.RunScript(Show); /Game/Hud.Start();");
  Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
  Object& records = AddPlaced(world, kClassFile, "Records", "this.SetFileName(Records.sac); this.SetFileEnablePath(1);");
  // Waves are won one after another, so a run's wave beats the best by one
  // at most: the best grows by one (no command puts a getter's number into
  // a Data value by name).
  AddScript(records, "Keep",
            "if ( /Level/Field/Board/Play.GetDataUInt(Wave) > this/Best.GetDataUInt(Waves) ) { "
            "this/Best.AddDataUInt(Waves,1); this.FileSave(); }");
  BuildHud(world);
  AddMenuWindow(world, "Paused", "0.2, 0.3, 0.6, 1", {{"Resume", kResume}, {"Restart", kRestart}, {"Title", kTitle}});
  AddMenuWindow(world, "Over", "0.6, 0.15, 0.1, 1", {{"Restart", kRestart}, {"Title", kTitle}});
  AddTitleMenu(world, {"Tower Defence", "0.3, 0.3, 0.5, 1",
                       "this/Paused.Stop(); this/Over.Stop(); this/Hud.Stop(); /Level.FileUnLoad();",
                       "/Level.RunScript(Begin);"});
}

}  // namespace

int main(int argc, char** argv) {
  // The scene with the resources is written last: each writing writes the
  // library too.
  return RunSceneWriter(argc, argv, "tower_defence_writer", &AddResources,
                        {{"Records.sac", &BuildRecords}, {"Field.sac", &BuildField}, {"Global.sac", &BuildGame}});
}
