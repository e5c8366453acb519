#include "demo/places/DemoVehicle.h"

#include <string>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "platform/gfx/Meshes.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTextureSide = 64;
constexpr float kWheelRadius = 0.3f;

image::Image Plain(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  image::Image image;
  image.width = image.height = kTextureSide;
  for (std::uint32_t i = 0; i < kTextureSide * kTextureSide; ++i) {
    image.pixels.insert(image.pixels.end(), {blue, green, red, 255});
  }
  return image;
}

// "CarBody", a red box of the default chassis size; "CarWheel", a dark
// sphere whose box top gives the wheels their radius.
bool AddVehicleResources(ResourceDatabase& resources, const fs::path& dataFolder) {
  MaterialResource* paint = AddTexturedMaterial(resources, dataFolder, "CarPaint", Plain(40, 40, 200));
  MaterialResource* tyre = AddTexturedMaterial(resources, dataFolder, "CarTyre", Plain(30, 30, 30));
  return paint != nullptr && tyre != nullptr &&
         AddBoxMesh(resources, dataFolder, "CarBody", gfx::CreateBoxMesh(1.2f, 0.5f, 1.8f), 1.8f, paint) &&
         AddBoxMesh(resources, dataFolder, "CarWheel", gfx::CreateSphereMesh(kWheelRadius, 12, 8), 2 * kWheelRadius,
                    tyre);
}

// The car drives round its circle forward on full right lock, for ever,
// set going once at the start. A drive that turns round by a Timer adds up
// every difference between its forward and its back legs (the wheels slip
// differently backing than driving on; a leg ends a frame late) and leaves
// its arc within minutes; on full lock at a steady throttle nothing adds up.
void AddCar(Object& stage) {
  const DemoCarCircle circle;
  Object& car = AddPlaced(stage, kClassVehicle, "Car",
                          "this.SetPosition(" + std::to_string(circle.centreX - circle.radius) + ", 0.8, " +
                              std::to_string(circle.centreZ) + ");");
  RunScript(car, "this.SetChassiMesh(CarBody); this.SetCreateWheelMesh(CarWheel); this.SetChassiDimesion(1.2, 0.5, 1.8); "
                 "this.SetEngineVelocityMul(3); this.SetVehicleType(1);");
  AddScript(car, "OnEngineStarted", "this.SetVehicleSteering(1); this.SetVehicleMovement(1);");
}

}  // namespace

void AddDemoVehicle(SceneDescription& scene, const std::string& stageName) {
  scene.addResources = [add = scene.addResources](ResourceDatabase& resources, const fs::path& dataFolder) {
    return add(resources, dataFolder) && AddVehicleResources(resources, dataFolder);
  };
  scene.buildObjects = [build = scene.buildObjects, stageName](Object& root) {
    build(root);
    if (Object* stage = root.FindChildByName(stageName, kClassSpace)) AddCar(*stage);
  };
}

}  // namespace tge
