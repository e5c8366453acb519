// puzzle_platformer_writer STAGING_DIR: writes a small puzzle platformer of
// three levels into STAGING_DIR/Data with the engine's own writers. A figure
// seen from the side pushes crates onto plates that hold gates open (a
// plate left bare closes its gate), rides a lift worked by a lever on it (a
// second pull sends it back), and restarts its level when it touches spikes
// or falls into a pit; R restarts by hand. A key opens the level's exit,
// which loads the next level; the last one's shows Finished. The HUD shows
// the level, the key, the restarts of this run and the fewest restarts a
// whole run from the first level has taken, kept across runs in a records
// file beside init.txt. Start opens the level-select window; P pauses
// (Resume, Restart, Title). Each level is an object file of its own,
// Level1.sac to Level3.sac, loaded into the File "Level". Pack STAGING_DIR
// with tge_pack and start tarnwick beside the archive and init.txt.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/object/Object.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "tools/FigureWriter.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

// Input ids: 255 plus the key's PC scan code.
constexpr int kKeyE = 255 + 0x12;
constexpr int kKeyR = 255 + 0x13;
constexpr int kKeyP = 255 + 0x19;
// The fewest restarts before any whole run has ended, and the most the
// record tells apart: the language has no arithmetic, so the record is
// copied by one branch per count.
constexpr int kNoRecord = 99;
constexpr int kMostCounted = 30;

// The strip runs along x, seen from -z, 4.4 deep between its fences: wide
// enough to walk round a crate (W and S walk along z).
constexpr float kDepth = 4.4f;
// Solid collision: bit 1 meets the player's body (category 7) and a
// crate's, and blocks the follow camera's ray.
constexpr int kSolidBits = 1;
// A crate: a SimObject of the default bits 0x80000 / 0x80001 meets the
// ground but neither the player (collision bits 2, category 7) nor a
// Trigger (collision bits 2). Category 0x80003 adds bit 2: the player
// pushes it and a plate notices it.
constexpr int kCrateCategory = 0x80003;
constexpr Vector3 kCrateSize{1.2f, 0.8f, 1.2f};

struct Box {
  float x, y, width, height;
};

// What a level holds; a feature it lacks is left empty.
struct Level {
  int number;
  std::vector<Box> ground;
  std::optional<float> crateX, plateX, gateX;
  std::optional<float> liftX;
  float liftRise = 0;
  std::vector<float> spikesX;
  std::optional<float> pitX;
  Vector3 key, exit;
  float end;
};

// Level 1: a crate to push onto the plate before the gate. Level 2:
// spikes to jump, then a ledge only the lift reaches; the lift's shaft is a
// pit once it has gone up. Level 3: spikes and a pit to jump, then the
// crate, plate and gate again.
const std::array<Level, 3> kLevels = {{
    {1, {{-4, 0, 26, 0}}, 3, 7, 10, {}, 0, {}, {}, {13, 0.9f, 0}, {17, 0.9f, 0}, 22},
    {2, {{-4, 0, 12.5f, 0}, {11.5f, 3.8f, 12.5f, 3.8f}}, {}, {}, {}, 10, 3.8f, {6}, 10, {15, 4.7f, 0}, {21, 4.7f, 0}, 24},
    {3, {{-4, 0, 13, 0}, {11, 0, 17, 0}}, 15, 19, 22, {}, 0, {4}, 10, {24, 0.9f, 0}, {26, 0.9f, 0}, 28},
}};

std::string Number(float value) { return std::to_string(value); }
std::string Triple(float x, float y, float z) { return Number(x) + ", " + Number(y) + ", " + Number(z); }
std::string LevelFile(int number) { return "Level" + std::to_string(number) + ".sac"; }

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  TextureResource* crate = AddTexture(resources, dataFolder, "CrateTex", MakeCrateImage(64));
  if (crate == nullptr) return false;
  struct Look {
    const char* name;
    Vector3 size;
    Color colour;
  };
  const Look looks[] = {
      {"LiftMesh", {3, 0.2f, kDepth}, {0.4f, 0.5f, 0.7f, 1}}, {"GateMesh", {0.4f, 3, kDepth}, {0.5f, 0.3f, 0.6f, 1}},
      {"PlateMesh", {1, 0.05f, 1}, {0.9f, 0.6f, 0.1f, 1}},    {"SpikeMesh", {1.2f, 0.3f, kDepth}, {0.8f, 0.1f, 0.1f, 1}},
      {"KeyMesh", {0.5f, 0.3f, 0.1f}, {1, 0.85f, 0.2f, 1}},   {"ExitMesh", {0.8f, 2, 0.2f}, {0.2f, 0.8f, 0.3f, 1}},
      {"LeverMesh", {0.15f, 1, 0.15f}, {0.9f, 0.9f, 0.9f, 1}},
  };
  for (const Look& look : looks) {
    if (AddTexturedBox(resources, dataFolder, look.name, look.size, &AddMaterial(resources, look.name, look.colour)) ==
        nullptr) {
      return false;
    }
  }
  MaterialResource& turf = AddMaterial(resources, "Turf", {0.4f, 0.6f, 0.35f, 1});
  for (const Level& level : kLevels) {
    for (std::size_t i = 0; i < level.ground.size(); ++i) {
      const Box& box = level.ground[i];
      const std::string name = "Ground" + std::to_string(level.number) + std::to_string(i);
      if (AddTexturedBox(resources, dataFolder, name, {box.width, box.height + 0.5f, kDepth}, &turf) == nullptr) {
        return false;
      }
    }
  }
  return AddTexturedBox(resources, dataFolder, "CrateMesh", kCrateSize,
                        &AddMaterial(resources, "Crate", {1, 1, 1, 1}, crate)) != nullptr &&
         AddFigureResources(resources, dataFolder) && AddMenuSkin(resources, dataFolder);
}

std::string SolidBox(float x, float y, const Vector3& size) {
  return "this.SetPosition(" + Triple(x, y, 0) + "); this.AddGeometry(); this.SetGeometryType(1); "
         "this.SetGeometryDimension(" + Triple(size.x, size.y, size.z) + "); this.SetGeometryCollisionBits(" +
         std::to_string(kSolidBits) + "); this.SetGeometryCategoryBits(" + std::to_string(kSolidBits) + ");";
}

// Ground boxes whose tops stand at their y (a ledge's box reaches down to
// 0.5 below the ground), and fences without meshes along the strip. The
// fences' collision bit 2 meets the player but not the camera's ray, so
// the camera looks through the near one.
void AddGround(Object& course, const Level& level) {
  for (std::size_t i = 0; i < level.ground.size(); ++i) {
    const Box& box = level.ground[i];
    const std::string name = "Ground" + std::to_string(level.number) + std::to_string(i);
    const Vector3 size{box.width, box.height + 0.5f, kDepth};
    AddPlaced(course, kClassMesh, name,
              "this.AddMesh(" + name + "); " + SolidBox(box.x + box.width / 2, box.y - size.y / 2, size));
  }
  const float middle = (level.end - 4) / 2, length = level.end + 4;
  const std::array<std::pair<const char*, std::string>, 4> fences = {{
      {"FenceNear", "this.SetPosition(" + Triple(middle, 4, -kDepth / 2 - 0.1f) + "); this.SetGeometryDimension(" +
                        Triple(length, 10, 0.2f) + ");"},
      {"FenceFar", "this.SetPosition(" + Triple(middle, 4, kDepth / 2 + 0.1f) + "); this.SetGeometryDimension(" +
                       Triple(length, 10, 0.2f) + ");"},
      {"FenceStart", "this.SetPosition(" + Triple(-4.1f, 4, 0) + "); this.SetGeometryDimension(" +
                         Triple(0.2f, 10, kDepth) + ");"},
      {"FenceEnd", "this.SetPosition(" + Triple(level.end + 0.1f, 4, 0) + "); this.SetGeometryDimension(" +
                       Triple(0.2f, 10, kDepth) + ");"},
  }};
  for (const auto& [name, placement] : fences) {
    AddPlaced(course, kClassObject, name,
              "this.AddGeometry(); this.SetGeometryType(1); this.SetGeometryCollisionBits(2); "
              "this.SetGeometryCategoryBits(0); " + placement);
  }
}

// The player, its side camera and the Timer that pins the camera: as in
// the side-scroller. Light (0.1 kg) so that its jump rises about a metre.
void AddPlayer(Object& course) {
  AddPlaced(course, kClassObject, "Side", "this.SetPosition(0, 0.1, 0);");
  Object& player = AddPlaced(course, kClassPlayerTP, "Player",
                             "this.InitializeNewObject(); this.SetPosition(0, 0.1, 0); this.SetGeometryList(0); "
                             "this.SetGeometryMassByDensity(0); this.SetGeometryMass(0.1); "
                             "this.SetPlayerTPPauseCamera(1);");
  RunScript(DressCharacter(player), "this.SetPosition(0, -0.1, 0);");
  RunScript(*player.FindChildByClass(kClassCamera),
            "this.SetCameraTarget(parent/parent/Side); this.SetCameraPositionDistance(11); "
            "this.SetCameraPositionYOffset(2.5);");
  Object& follow = AddPlaced(course, kClassTimer, "Follow",
                             "this.InitializeNewObject(); this.SetTimerLength(5999); this.SetTimerEvent(1); "
                             "this.SetTimerEventTime(0);");
  SetScriptText(follow, "OnTimer",
                "parent/Side.SetPosition(parent/Player.GetPositionWS()); parent/Player/Camera.CameraResetPosition();");
}

// A Trigger of the given radius at a point, whose entry runs script.
Object& AddSensor(Object& parent, const std::string& name, const Vector3& at, float radius, const std::string& script) {
  Object& sensor = AddPlaced(parent, kClassTrigger, name,
                             "this.InitializeNewObject(); this.SetPosition(" + Triple(at.x, at.y, at.z) +
                                 "); this.SetTriggerRadius(" + Number(radius) + ");");
  SetScriptText(sensor, "OnTriggerEnter", script);
  return sensor;
}

// A gate: a Door whose one leaf slides up out of the way. Its leaf is
// solid (bit 1) and drawn.
Object& AddSlidingDoor(Object& course, const std::string& name, const Vector3& at, float rise, float seconds,
                       const std::string& mesh, const Vector3& size) {
  return AddPlaced(course, kClassDoor, name,
                   "this.SetPosition(" + Triple(at.x, at.y, at.z) + "); this.SetDoorType(2); this.SetDoorOpenAxis(0, 1, 0); "
                   "this.SetDoorOpenLength(" + Number(rise) + "); this.SetDoorOpenTime(" + Number(seconds) +
                       "); this.SetDoorCloseTime(" + Number(seconds) + "); this/Door1.SetPosition(0, 0, 0); this/Door1.AddMesh(" +
                       mesh + "); this/Door1.AddGeometry(); this/Door1.SetGeometryType(1); this/Door1.SetGeometryDimension(" +
                       Triple(size.x, size.y, size.z) + "); this/Door1.SetGeometryCollisionBits(" +
                       std::to_string(kSolidBits) + "); this/Door1.SetGeometryCategoryBits(" + std::to_string(kSolidBits) +
                       ");");
}

// The crate, the plate sunk in the ground before the gate, and the gate.
// The plate's Trigger is inside while anything touches it: its exit comes
// only once the crate and the player have both left it.
void AddCratePlateAndGate(Object& course, const Level& level) {
  if (!level.crateX) return;
  AddPlaced(course, kClassSimObject, "Crate",
            "this.InitializeNewObject(); this.SetPosition(" + Triple(*level.crateX, kCrateSize.y / 2 + 0.05f, 0) +
                "); this.SetSimObjectMesh(CrateMesh); this.SetGeometryDimension(" +
                Triple(kCrateSize.x, kCrateSize.y, kCrateSize.z) + "); this.SetGeometryCategoryBits(" +
                std::to_string(kCrateCategory) + "); this.SetGeometryMassByDensity(0); this.SetGeometryMass(0.1); "
                "this.SetSimObjectFriction(0.3); this.SetSimObjectBounce(0);");
  Object& plate = AddSensor(course, "Plate", {*level.plateX, -0.3f, 0}, 0.45f, "parent/Gate.DoorOpen();");
  AddScript(plate, "OnTriggerExit", "parent/Gate.DoorClose();");
  AddPlaced(plate, kClassMesh, "Look", "this.SetPosition(0, 0.3, 0); this.AddMesh(PlateMesh);");
  AddSlidingDoor(course, "Gate", {*level.gateX, 1.5f, 0}, 3, 0.4f, "GateMesh", {0.4f, 3, kDepth});
}

// The lift: a Door whose leaf, a slab level with the ground in a gap of
// it, slides up to the ledge and carries what stands on it. The lever rides on the slab: a
// Trigger under the leaf notes that the player is at it, and E pulls it.
// A pull sets the lift going up when it is down or going down, and down
// when it is up or going up: the Data "State" follows the door's own
// events.
void AddLift(Object& course, const Level& level) {
  if (!level.liftX) return;
  Object& lift = AddSlidingDoor(course, "Lift", {*level.liftX, -0.1f, 0}, level.liftRise, 3, "LiftMesh",
                                {3, 0.2f, kDepth});
  AddScript(lift, "OnDoorOpen", "parent/State.SetDataUInt(LiftUp, 1);");
  AddScript(lift, "OnDoorClose", "parent/State.SetDataUInt(LiftUp, 0);");
  Object& leaf = *lift.FindChildByName("Door1");
  Object& lever = AddSensor(leaf, "Lever", {-1, 1, 0}, 1.6f, "parent/parent/parent/State.SetDataUInt(AtLever, 1);");
  AddScript(lever, "OnTriggerExit", "parent/parent/parent/State.SetDataUInt(AtLever, 0);");
  AddPlaced(lever, kClassMesh, "Look", "this.SetPosition(0, -0.4, 1.6); this.AddMesh(LeverMesh);");
  Object& keys = AddPlaced(course, kClassInput, "LeverKey",
                           "this.AddInputEvent(Pull); this.SetInputEventID(" + std::to_string(kKeyE) +
                               "); this.SetInputEventName(OnInputPull);");
  // An if stands only at a script's top level: the pull is a script of its
  // own.
  AddScript(keys, "OnInputPull", "if ( parent/State.GetDataUInt(AtLever) = 1 ) { this.RunScript(Pull); }");
  AddScript(keys, "Pull",
            "if ( parent/State.GetDataUInt(LiftUp) = 0 ) { parent/Lift.DoorOpen(); } else { parent/Lift.DoorClose(); }");
}

// Spikes and the pit's floor restart the level; the key is taken; the
// exit, once the key is held, goes on.
void AddHazardsKeyAndExit(Object& course, const Level& level) {
  const std::string restart = "/Game.RunScript(Restart);";
  for (std::size_t i = 0; i < level.spikesX.size(); ++i) {
    Object& spikes = AddSensor(course, "Spikes" + std::to_string(i + 1), {level.spikesX[i], -0.2f, 0}, 0.5f, restart);
    AddPlaced(spikes, kClassMesh, "Look", "this.SetPosition(0, 0.3, 0); this.AddMesh(SpikeMesh);");
  }
  if (level.pitX) AddSensor(course, "Pit", {*level.pitX, -4, 0}, 2.5f, restart);
  Object& key = AddSensor(course, "Key", level.key, 1.6f,
                          "parent/State.SetDataUInt(Key, 1); /Game/Hud/Key.SetTextByUInt(1); this.Delete();");
  AddPlaced(key, kClassMesh, "Look", "this.SetPosition(0, 0, 0); this.AddMesh(KeyMesh);");
  const bool last = level.number == static_cast<int>(kLevels.size());
  const std::string next = last ? "/Game.RunScript(Finish);"
                                : "/Game.RunScript(Level" + std::to_string(level.number + 1) + ");";
  Object& exit = AddSensor(course, "Exit", level.exit, 1.6f,
                           "if ( parent/State.GetDataUInt(Key) = 1 ) { " + next + " }");
  AddPlaced(exit, kClassMesh, "Look", "this.SetPosition(0, 0, 1.6); this.AddMesh(ExitMesh);");
}

// A level's file: a World "Run" of its own with its physics and the Space
// "Course" holding everything the level changes, so each load starts it
// afresh: R and the hazards restart it by loading it again.
void BuildLevel(Object& engine, const Level& level) {
  Object& run = *CreateObject(kClassWorld, nullptr, engine, "Run");
  RunScript(run, "this.SetWorldEnablePhysics(1);");
  Object& course = AddPlaced(run, kClassSpace, "Course",
                             "this.SetSpaceBoxMin(-10, -20, -10); this.SetSpaceBoxMax(40, 20, 10);");
  AddPlaced(course, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.6, 0.7, 0.9, 1); this.SetEnvironmentFogNear(30); "
            "this.SetEnvironmentFogFar(60); this.SetEnvironmentFogEnable(1);");
  AddPlaced(course, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.3); "
            "this.SetLightColor(0.8, 0.8, 0.75, 1); this.SetLightAmbient(0.45, 0.45, 0.5, 1);");
  std::string state;
  for (const char* name : {"Key", "AtLever", "LiftUp"}) {
    state += std::string("this.AddData(); this.SetDataType(2); this.SetDataName(") + name + "); ";
  }
  AddPlaced(course, kClassData, "State", state);
  AddGround(course, level);
  AddPlayer(course);
  AddCratePlateAndGate(course, level);
  AddLift(course, level);
  AddHazardsKeyAndExit(course, level);
}

// Records.sac as first packed: the fewest restarts of a whole run, none
// yet.
void BuildRecords(Object& engine) {
  AddPlaced(engine, kClassData, "Fewest",
            "this.AddData(); this.SetDataType(2); this.SetDataName(Restarts); this.SetDataUInt(Restarts, " +
                std::to_string(kNoRecord) + ");");
}

// A Text of the HUD in the menu's font, twice its size, on the 800 x 600
// layout.
void AddHudText(Object& hud, const std::string& name, float x, float y, const std::string& text) {
  AddPlaced(hud, kClassText, name,
            "this.SetPosition(" + Number(x) + ", " + Number(y) +
                ", 0); this.SetScale(2, 2, 1); this.SetTextFont(MenuFont); this.SetWindowEnableTextTranslation(0); " +
                text);
}

// The level and the key at the top left, beside the menus; the restarts and
// the fewest at the bottom left, where no menu reaches.
void BuildHud(Object& world) {
  Object& hud = AddPlaced(world, kClassWindow, "Hud",
                          "this.SetPosition(0, 0, 0); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1);");
  AddHudText(hud, "LevelLabel", 20, 16, "this.SetTextText(Level);");
  AddHudText(hud, "Level", 180, 16, "this.SetTextByUInt(1);");
  AddHudText(hud, "KeyLabel", 20, 64, "this.SetTextText(Key);");
  AddHudText(hud, "Key", 180, 64, "this.SetTextByUInt(0);");
  AddHudText(hud, "RestartLabel", 20, 504, "this.SetTextText(Restarts);");
  AddHudText(hud, "Restarts", 260, 504, "this.SetTextByUInt(0);");
  AddHudText(hud, "FewestLabel", 20, 552, "this.SetTextText(Fewest);");
  AddHudText(hud, "Fewest", 260, 552, "this.SetTextByUInt(0);");
}

// The record's copy: one branch per count the record tells apart.
std::string CopyRestartsScript() {
  std::string script;
  for (int count = 0; count <= kMostCounted; ++count) {
    script += std::string(count == 0 ? "if" : " else if") + " ( /Game/Tally.GetDataUInt(Restarts) = " +
              std::to_string(count) + " ) { this/Fewest.SetDataUInt(Restarts, " + std::to_string(count) + "); }";
  }
  return script;
}

// The World's stored scripts: a level loaded by number, the restart, the
// start of a run at a level, and the end of the last level.
void AddGameScripts(Object& world) {
  for (const Level& level : kLevels) {
    const std::string number = std::to_string(level.number);
    AddScript(world, "Level" + number,
              "/Level.SetFileName(" + LevelFile(level.number) + "); /Level.RunScript(Begin); "
              "/Game/Hud/Level.SetTextByUInt(" + number + ");");
    AddScript(world, "Play" + number,
              "this/Tally.SetDataUInt(Restarts, 0); this/Tally.SetDataUInt(Whole, " +
                  std::string(level.number == 1 ? "1" : "0") + "); this/Hud/Restarts.SetTextByUInt(0); this.RunScript(Level" +
                  number + ");");
  }
  AddScript(world, "Restart",
            "this/Paused.Stop(); /.SetCursorActive(0); this/Tally.AddDataUInt(Restarts, 1); "
            "this/Hud/Restarts.SetTextByUInt(this/Tally.GetDataUInt(Restarts)); /Level.RunScript(Begin);");
  AddScript(world, "Finish",
            "/Level/Run.SetWorldTimeMul(0); if ( this/Tally.GetDataUInt(Whole) = 1 ) { /Game/Records.RunScript(Keep); } "
            "this/Finished.Start(); this/Finished.SetWindowFocus(); /.SetCursorActive(1);");
}

// What the menus' buttons do. Each hides its window first. The pointer
// shows while a menu does: a button that goes back to play hides it.
constexpr const char* kResume = "parent.Stop(); /.SetCursorActive(0); /Level/Run.SetWorldTimeMul(1);";
constexpr const char* kRestart = "parent.Stop(); /Game.RunScript(Restart);";
constexpr const char* kTitle =
    "parent.Stop(); /Game/Hud.Stop(); /Level.FileUnLoad(); /Game/Title.Start(); /Game/Title.SetWindowFocus(); "
    "/.SetCursorActive(1);";

// P pauses a level that is loaded: its World's time stands and the Paused
// window takes the focus; R restarts it.
void AddKeys(Object& world) {
  Object& keys = AddPlaced(world, kClassInput, "Keys",
                           "this.AddInputEvent(Pause); this.SetInputEventID(" + std::to_string(kKeyP) +
                               "); this.SetInputEventName(OnInputPause); this.AddInputEvent(Again); "
                               "this.SetInputEventID(" + std::to_string(kKeyR) + "); this.SetInputEventName(OnInputAgain);");
  AddScript(keys, "OnInputPause",
            "if ( /Level.FindObject(Course) = 1 ) { /Level/Run.SetWorldTimeMul(0); /Game/Paused.Start(); "
            "/Game/Paused.SetWindowFocus(); /.SetCursorActive(1); }");
  AddScript(keys, "OnInputAgain", "if ( /Level.FindObject(Course) = 1 ) { /Game.RunScript(Restart); }");
}

// Global.sac: the File "Level" that holds the level once loaded, and the
// World "Game" with the records, the run's tally, the HUD, the menus and the
// title. Begin loads the level named by the File afresh and starts it.
void BuildGame(Object& engine) {
  Object& level = AddPlaced(engine, kClassFile, "Level", "this.SetFileName(Level1.sac); this.SetFileAutoLoad(0);");
  AddScript(level, "Begin",
            "this.FileLoad(); this/Run/Course/Follow.TimerStart(); /Game/Hud/Key.SetTextByUInt(0); "
            "/Game/Hud/Fewest.SetTextByUInt(/Game/Records/Fewest.GetDataUInt(Restarts)); /Game/Hud.Start();");
  Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
  Object& records = AddPlaced(world, kClassFile, "Records", "this.SetFileName(Records.sac); this.SetFileEnablePath(1);");
  AddScript(records, "Keep",
            "if ( /Game/Tally.GetDataUInt(Restarts) < this/Fewest.GetDataUInt(Restarts) ) { this.RunScript(Copy); "
            "this.FileSave(); } /Game/Hud/Fewest.SetTextByUInt(this/Fewest.GetDataUInt(Restarts));");
  AddScript(records, "Copy", CopyRestartsScript());
  AddPlaced(world, kClassData, "Tally",
            "this.AddData(); this.SetDataType(2); this.SetDataName(Restarts); "
            "this.AddData(); this.SetDataType(2); this.SetDataName(Whole);");
  BuildHud(world);
  AddGameScripts(world);
  const char* choose = "parent.Stop(); /.SetCursorActive(0); ";
  std::vector<MenuButton> levels;
  for (const Level& each : kLevels) {
    levels.push_back({"Level" + std::to_string(each.number),
                      choose + std::string("/Game.RunScript(Play") + std::to_string(each.number) + ");"});
  }
  AddMenuWindow(world, "Levels", "0.3, 0.3, 0.5, 1", levels);
  AddMenuWindow(world, "Paused", "0.2, 0.3, 0.6, 1", {{"Resume", kResume}, {"Restart", kRestart}, {"Title", kTitle}});
  AddMenuWindow(world, "Finished", "0.1, 0.5, 0.2, 1",
                {{"Again", "parent.Stop(); /.SetCursorActive(0); /Game.RunScript(Play1);"}, {"Title", kTitle}});
  AddKeys(world);
  AddTitleMenu(world, {"Puzzle Platformer", "0.5, 0.35, 0.2, 1",
                       "this/Levels.Stop(); this/Paused.Stop(); this/Finished.Stop(); this/Hud.Stop(); "
                       "/Level.FileUnLoad();",
                       "/Game/Levels.Start(); /Game/Levels.SetWindowFocus(); /.SetCursorActive(1);"});
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<SceneToWrite> scenes = {{"Records.sac", &BuildRecords}};
  for (const Level& level : kLevels) {
    scenes.push_back({LevelFile(level.number), [&level](Object& engine) { BuildLevel(engine, level); }});
  }
  // The scene with the resources' users is written last: each writing
  // writes the library too.
  scenes.push_back({"Global.sac", &BuildGame});
  return RunSceneWriter(argc, argv, "puzzle_platformer_writer", &AddResources, scenes);
}
