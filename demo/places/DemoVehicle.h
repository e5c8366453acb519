// The demo's car: a Vehicle built as a four-wheeler from a box chassis and
// sphere wheels, right of the crates, driven round a circle on full lock.
#pragma once
#include <string>

namespace tge {

struct SceneDescription;

// The circle the car drives, in the stage's x and z: it starts on the
// circle's left (-x) side facing +z and turns right round the centre.
struct DemoCarCircle {
  float centreX = 10.4f;
  float centreZ = 6.5f;
  float radius = 4.4f;
};

// Adds the car's meshes to the scene and, once the scene's own objects are
// built, the car to the Space named stageName.
void AddDemoVehicle(SceneDescription& scene, const std::string& stageName);

}  // namespace tge
