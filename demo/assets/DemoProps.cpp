#include "demo/assets/DemoProps.h"

#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "core/math/Vector.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

// Input id of B: 255 + its set-1 code.
constexpr int kKeyB = 255 + 0x30;
// The ground is a slab under the terrain's flat middle, where the stage
// stands; walls of the same kind round its edges keep everything that walks,
// rides or drives on it, since beyond them the hills are drawn but give no
// footing. The boxes have no category bits: they meet only the geometries
// with bit 1, their collision bit, in their category.
constexpr float kGroundSide = 40.0f;
constexpr float kWallHeight = 12.0f;
constexpr float kWallThickness = 1.0f;

struct GroundBox {
  const char* name;
  Vector3 centre;
  Vector3 size;
};

std::vector<GroundBox> GroundBoxes() {
  const float edge = (kGroundSide + kWallThickness) / 2;
  const float across = kGroundSide + 2 * kWallThickness;
  const float up = kWallHeight / 2;
  return {{"GroundSlab", {0, -0.5f, 0}, {kGroundSide, 1, kGroundSide}},
          {"WallNorth", {0, up, edge}, {across, kWallHeight, kWallThickness}},
          {"WallSouth", {0, up, -edge}, {across, kWallHeight, kWallThickness}},
          {"WallEast", {edge, up, 0}, {kWallThickness, kWallHeight, across}},
          {"WallWest", {-edge, up, 0}, {kWallThickness, kWallHeight, across}}};
}

std::string Triple(const Vector3& v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

void AddGround(Object& stage) {
  for (const GroundBox& box : GroundBoxes()) {
    AddPlaced(stage, kClassObject, box.name,
              "this.SetPosition(" + Triple(box.centre) + "); this.AddGeometry(); this.SetGeometryType(1); "
              "this.SetGeometryDimension(" + Triple(box.size) + "); this.SetGeometryCollisionBits(1); "
              "this.SetGeometryCategoryBits(0);");
  }
}
// The trigger's green takes red and blue away where it falls, so that the
// orange crates read green, not yellow.
constexpr const char* kLightLamp =
    "parent/LampSway/Lamp.SetLightColor(-0.75, 1.5, -0.75, 1); parent/LampSway/Lamp.SetLightRadius(6); "
    "this/Chime.SoundPlay(Knock);";

}  // namespace

Object& AddDropCrate(Object& stage, const std::string& name, const std::string& position) {
  Object& crate = AddPlaced(stage, kClassSimObject, name, "");
  crate.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(crate, "this.SetPosition(" + position +
                       "); this.SetGeometryDimension(1.6, 1.6, 1.6); this.SetSimObjectMesh(Crate);");
  return crate;
}

void AddDemoProps(Object& world, Object& stage) {
  RunScript(world, "this.SetWorldEnablePhysics(1);");
  AddGround(stage);
  AddDropCrate(stage, "Drop1", "-1.6, 3, -0.4");
  Object& second = AddDropCrate(stage, "Drop2", "1.8, 4, 0.6");
  RunScript(second, "this.SetActionBlockStartFromParent(1); this.Stop();");

  Object& trigger = AddPlaced(stage, kClassTrigger, "Pad", "");
  trigger.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(trigger, "this.SetPosition(-1.6, 0.7, -0.4); this.SetTriggerRadius(0.6); "
                     "this.SetGeometryCollisionBits(1);");
  SetScriptText(trigger, "OnTriggerEnter", kLightLamp);
  RunScript(*CreateObject(kClassSound, nullptr, trigger, "Chime"), "this.AddSound(Knock);");

  Object& key = *CreateObject(kClassInput, nullptr, stage, "DropKey");
  RunScript(key, "this.AddInputEvent(Key); this.SetInputEventID(" + std::to_string(kKeyB) +
                     "); this.SetInputEventOnRelease(0); this.SetInputEventName(OnInputB);");
  AddScript(key, "OnInputB", "parent/Drop2.Start();");
}

}  // namespace tge
