// racing_writer STAGING_DIR: writes a small racing game into STAGING_DIR/Data
// with the engine's own writers. A car driven by the arrow keys round a
// walled yard with a post in its middle, through four checkpoints that
// count only in order; the HUD shows the laps and the time, two laps win,
// and a Finished window offers Restart (the race again) and Title (back
// to the title, whose Start begins a new race). The race is its own object
// file, Race.sac, loaded into the File "Level" at each start and unloaded
// on the way back to the title. Pack STAGING_DIR with tge_pack and start
// tarnwick beside the archive and init.txt.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

constexpr int kLapsToWin = 2;

// The yard: ground whose top is at height 0, walls round it and a post in
// its middle. The car drives round the post on the circle of radius 4.4
// about the centre, which full lock to the right at full throttle keeps it
// on (it starts on the circle's left facing +z and turns right).
struct Box {
  const char* name;
  float x, y, z;
  float width, height, length;
  const char* material;
};
constexpr Box kBoxes[] = {
    {"Ground", 0, -0.1f, 0, 20, 0.2f, 20, "Asphalt"},
    {"WallNorth", 0, 0.5f, 8.5f, 17.4f, 1, 0.4f, "Kerb"},
    {"WallSouth", 0, 0.5f, -8.5f, 17.4f, 1, 0.4f, "Kerb"},
    {"WallEast", 8.5f, 0.5f, 0, 0.4f, 1, 17.4f, "Kerb"},
    {"WallWest", -8.5f, 0.5f, 0, 0.4f, 1, 17.4f, "Kerb"},
    {"Post", 0, 0.5f, 0, 2.4f, 1, 2.4f, "Kerb"},
};

// The checkpoints in driving order from the start: number 0 is the start
// and finish line, where the car stands at first.
struct Checkpoint {
  float x, z;
};
constexpr Checkpoint kCheckpoints[] = {{-4.4f, 0}, {0, 4.4f}, {4.4f, 0}, {0, -4.4f}};
constexpr int kCheckpointCount = static_cast<int>(std::size(kCheckpoints));

std::string Number(float value) { return std::to_string(value); }

// The engine's hum: a buzz at 110 Hz with its octave, one second that
// loops without a click (a whole number of periods).
std::vector<float> MakeHum() {
  std::vector<float> samples(kSoundRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float phase = 2 * std::numbers::pi_v<float> * 110 * float(i) / kSoundRate;
    samples[i] = 0.3f * std::sin(phase) + 0.15f * std::sin(2 * phase);
  }
  return samples;
}

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  AddMaterial(resources, "Asphalt", {0.3f, 0.3f, 0.32f, 1});
  AddMaterial(resources, "Kerb", {0.8f, 0.2f, 0.2f, 1});
  MaterialResource& paint = AddMaterial(resources, "Paint", {0.2f, 0.4f, 0.9f, 1});
  MaterialResource& rubber = AddMaterial(resources, "Rubber", {0.1f, 0.1f, 0.1f, 1});
  MaterialResource& glow = AddMaterial(resources, "Glow", {1, 0.9f, 0.2f, 1});
  glow.colors.emissive = {0.6f, 0.5f, 0.1f, 1};
  for (const Box& box : kBoxes) {
    auto* material = static_cast<MaterialResource*>(resources.LookupResource(box.material, kMaterialResource));
    if (AddTexturedBox(resources, dataFolder, box.name, {box.width, box.height, box.length}, material) == nullptr) {
      return false;
    }
  }
  // The wheel's mesh is 0.6 high: the top of its box, 0.3, is the radius
  // of the wheels the car is built with.
  return AddTexturedBox(resources, dataFolder, "CarBody", {1.2f, 0.5f, 1.8f}, &paint) != nullptr &&
         AddTexturedBox(resources, dataFolder, "Tyre", {0.25f, 0.6f, 0.6f}, &rubber) != nullptr &&
         AddTexturedBox(resources, dataFolder, "Marker", {1, 0.04f, 1}, &glow) != nullptr &&
         AddSound(resources, dataFolder, "EngineLoop", MakeHum(), SoundPlace::kFlat) != nullptr &&
         AddMenuSkin(resources, dataFolder);
}

// Solid boxes: collision bit 1 meets the chassis (category 1) and the
// wheels (category 3).
void AddBoxes(Object& track) {
  for (const Box& box : kBoxes) {
    const std::string size = Number(box.width) + ", " + Number(box.height) + ", " + Number(box.length);
    AddPlaced(track, kClassMesh, box.name,
              "this.SetPosition(" + Number(box.x) + ", " + Number(box.y) + ", " + Number(box.z) + "); this.AddMesh(" +
                  box.name + "); this.AddGeometry(); this.SetGeometryType(1); this.SetGeometryDimension(" + size +
                  "); this.SetGeometryCollisionBits(1); this.SetGeometryCategoryBits(1);");
  }
}

// The car: its meshes and size first, then VehicleType builds the chassis,
// the four wheels and the speaker "VehicleSpeaker", whose entry
// "EngineLoop" plays while the throttle is open, its pitch rising with
// the speed. Input device 257 reads the arrows: Up drives, Down backs,
// Left and Right steer at full lock. A follow camera named VehicleCamera
// rides behind it.
void AddCar(Object& track) {
  Object& car = AddPlaced(track, kClassVehicle, "Car", "this.SetPosition(-4.4, 0.8, 0);");
  RunScript(car, "this.SetChassiMesh(CarBody); this.SetCreateWheelMesh(Tyre); this.SetChassiDimesion(1.2, 0.5, 1.8); "
                 "this.SetEngineVelocityMul(3); this.SetVehicleType(1); this.SetVehicleInputDevice(257);");
  RunScript(*car.FindChildByName("VehicleSpeaker"), "this.AddSound(EngineLoop);");
  AddPlaced(car, kClassCamera, "VehicleCamera",
            "this.SetCameraType(3); this.SetCameraPositionDistance(7); this.SetCameraPositionYOffset(3); "
            "this.SetCameraPositionSmooth(0.9); this.SetCameraTargetSmooth(0.5);");
}

// A checkpoint is a Trigger on the circle, which its wheels enter (the
// sensor's collision bit 2 meets the wheels' category 3, not the
// chassis'), with a glowing marker on the ground. The Data "Race" holds
// the number of the next checkpoint: one that is not the next counts
// nothing. The start line, passed after the last, counts a lap, shows it
// and, at the last lap, ends the race.
std::string CheckpointScript(int number) {
  const std::string next = std::to_string((number + 1) % kCheckpointCount);
  std::string script = "if ( parent/Race.GetDataUInt(Next) = " + std::to_string(number) +
                       " ) { parent/Race.SetDataUInt(Next, " + next + ");";
  if (number != 0) return script + " }";
  return script + " parent/Race.AddDataUInt(Laps, 1); /Game/Hud/Laps.SetTextByUInt(parent/Race.GetDataUInt(Laps)); }" +
         " if ( parent/Race.GetDataUInt(Laps) >= " + std::to_string(kLapsToWin) +
         " ) { parent/Clock.TimerStop(); parent/Car.SetVehicleInputDevice(0); parent/Car.SetVehicleMovement(0); "
         "parent/Car.SetVehicleSteering(0); parent/Car.SetVehicleBreak(1000); /Game/Finished.Start(); "
         "/Game/Finished.SetWindowFocus(); /.SetCursorActive(1); }";
}

void AddCheckpoints(Object& track) {
  for (int i = 0; i < kCheckpointCount; ++i) {
    const Checkpoint& at = kCheckpoints[i];
    const std::string name = "Checkpoint" + std::to_string(i);
    Object& trigger = AddPlaced(track, kClassTrigger, name,
                                "this.InitializeNewObject(); this.SetPosition(" + Number(at.x) + ", 0.5, " +
                                    Number(at.z) + "); this.SetTriggerRadius(2);");
    SetScriptText(trigger, "OnTriggerEnter", CheckpointScript(i));
    AddPlaced(track, kClassMesh, "Marker" + std::to_string(i),
              "this.SetPosition(" + Number(at.x) + ", 0.02, " + Number(at.z) + "); this.AddMesh(Marker);");
  }
}

// The race's clock: its OnTimer runs every frame and shows the time since
// the start; the Level's script Begin starts it.
void AddClock(Object& track) {
  Object& clock = AddPlaced(track, kClassTimer, "Clock",
                            "this.InitializeNewObject(); this.SetTimerLength(5999); this.SetTimerEvent(1); "
                            "this.SetTimerEventTime(0);");
  SetScriptText(clock, "OnTimer", "/Game/Hud/Time.SetTextByTimeMinSecHun(this.GetTimerTime());");
}

// Race.sac: a World of its own, "Circuit", whose physics runs the car,
// and its Space "Track" with everything the race changes, so that loading
// the file again starts the race afresh. The World's loading sets its
// objects up, builds its physics and starts them.
void BuildRace(Object& engine) {
  Object& circuit = *CreateObject(kClassWorld, nullptr, engine, "Circuit");
  RunScript(circuit, "this.SetWorldEnablePhysics(1);");
  Object& track = AddPlaced(circuit, kClassSpace, "Track",
                            "this.SetSpaceBoxMin(-20, -20, -20); this.SetSpaceBoxMax(20, 20, 20);");
  AddPlaced(track, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.5, 0.7, 0.95, 1); this.SetEnvironmentFogNear(40); "
            "this.SetEnvironmentFogFar(80); this.SetEnvironmentFogEnable(1);");
  AddPlaced(track, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.5); "
            "this.SetLightColor(0.8, 0.8, 0.75, 1); this.SetLightAmbient(0.4, 0.4, 0.45, 1);");
  AddPlaced(track, kClassData, "Race",
            "this.AddData(); this.SetDataType(2); this.SetDataName(Next); this.SetDataUInt(Next, 1); "
            "this.AddData(); this.SetDataType(2); this.SetDataName(Laps);");
  AddBoxes(track);
  AddCar(track);
  AddCheckpoints(track);
  AddClock(track);
}

// A Text of the HUD in the menu's font, two times the size, at its place on
// an 800 x 600 screen; align 2 puts its right end there.
void AddHudText(Object& hud, const std::string& name, float x, int align, const std::string& text) {
  AddPlaced(hud, kClassText, name,
            "this.SetPosition(" + Number(x) + ", 16, 0); this.SetScale(2, 2, 1); this.SetWindowAlignX(" +
                std::to_string(align) + "); this.SetTextFont(MenuFont); this.SetWindowEnableTextTranslation(0); " +
                text);
}

// The HUD is laid out for 800 x 600 and scaled to the screen as the menus
// are (WindowAdjustSize): the laps at the top left, the time at the top
// right, both clear of the Finished window in the middle.
void BuildHud(Object& world) {
  Object& hud = AddPlaced(world, kClassWindow, "Hud",
                          "this.SetPosition(0, 0, 0); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1);");
  AddHudText(hud, "LapLabel", 20, 0, "this.SetTextText(Laps);");
  AddHudText(hud, "Laps", 140, 0, "this.SetTextByUInt(0);");
  AddHudText(hud, "Time", 780, 2, "this.SetTextByTimeMinSecHun(0);");
}

// The window the last lap shows: Restart loads the race again, Title
// unloads it and shows the title. Each script that shows a window gives it
// the focus, so that Return presses its buttons.
void BuildFinished(Object& world) {
  AddMenuWindow(world, "Finished", "0.1, 0.5, 0.2, 1",
                {{"Restart", "parent.Stop(); /.SetCursorActive(0); /Level.RunScript(Begin);"},
                 {"Title", "parent.Stop(); /Game/Hud.Stop(); /Level.FileUnLoad(); /Game/Title.Start(); "
                           "/Game/Title.SetWindowFocus(); /.SetCursorActive(1);"}});
}

// Global.sac: the File "Level" that holds the race once loaded, and the
// World "Game" with the HUD, the Finished window and the title. The title
// shows at the start and on Escape, with the race unloaded and the other
// windows hidden; its Start runs the Level's script Begin, which Restart
// runs too: it loads the race (unloading the one before), starts the clock
// and shows the HUD from nought.
void BuildGame(Object& engine) {
  Object& level = AddPlaced(engine, kClassFile, "Level", "this.SetFileName(Race.sac); this.SetFileAutoLoad(0);");
  AddScript(level, "Begin",
            "this.FileLoad(); this/Circuit/Track/Clock.TimerStart(); /Game/Hud/Laps.SetTextByUInt(0); "
            "/Game/Hud/Time.SetTextByTimeMinSecHun(0); /Game/Hud.Start();");
  Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
  BuildHud(world);
  BuildFinished(world);
  AddTitleMenu(world, {"Racing", "0.1, 0.3, 0.5, 1",
                       "this/Finished.Stop(); this/Hud.Stop(); /Level.FileUnLoad();", "/Level.RunScript(Begin);"});
}

}  // namespace

int main(int argc, char** argv) {
  return RunSceneWriter(argc, argv, "racing_writer", &AddResources,
                        {{"Race.sac", &BuildRace}, {"Global.sac", &BuildGame}});
}
