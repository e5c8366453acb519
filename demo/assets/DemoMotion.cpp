/*
 * Wraps a scene description's resource and build callbacks so that they run the earlier ones
 * first. The resource step then adds the pin's solid-colour material. The build step adds a crate
 * riding a closed spline loop with a pin marker, and moves the lamp under a layered sway. The
 * build does nothing more when the named Space is absent.
 */
#include "demo/assets/DemoMotion.h"

#include <cstdint>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "objects/scene/animation/SplineObject.h"
#include "services/render/MaterialType.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

// The loop: a circle round a point just behind the turning crate, wide
// enough to pass outside the rows of crates, as four Bezier quarters
// (control points this share of the radius along the tangent).
constexpr float kLoopRadius = 5.5f;
constexpr float kLoopCentreZ = 2.0f;
// This is the usual control length for a cubic Bezier quarter circle: 0.5523 × 5.5 ≈ 3.04 units.
constexpr float kQuarterControl = 0.5523f;
constexpr float kRideSpeed = 2.5f;
constexpr float kMarkerHeight = 1.4f;
constexpr const char* kMarkerMaterial = "MarkerPin";

std::string Vector(float x, float y, float z) {
  return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z);
}

// Five points round the circle (the last on the first), each with control
// points along the anticlockwise tangent.
void AddLoopPoints(Object& spline) {
  const float c = kQuarterControl * kLoopRadius;
  // Unit positions and tangents in x and z. For example, the second point is (0, 0, 5.5), with
  // in-vector (3.04, 0, 5.5) and out-vector (-3.04, 0, 5.5).
  const struct {
    float x, z, tx, tz;
  } points[] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}, {1, 0, 0, 1}};
  for (int i = 0; i < 5; ++i) {
    const auto& p = points[i];
    const float x = p.x * kLoopRadius, z = p.z * kLoopRadius;
    RunScript(spline, "this.AddSplinePoint(); this.SetSplinePointList(" + std::to_string(i) + "); this.SetSplinePoint(" +
                          Vector(x, 0, z) + "); this.SetSplineInVector(" + Vector(x - p.tx * c, 0, z - p.tz * c) +
                          "); this.SetSplineOutVector(" + Vector(x + p.tx * c, 0, z + p.tz * c) + ");");
  }
}

void AddRider(Object& stage, const std::string& crateMesh) {
  // Points are relative to the Loop at z = 2, so the ride spans x from -5.5 to 5.5 and z from -3.5
  // to 7.5.
  Object& loop = AddPlaced(stage, kClassSpline, "Loop", "this.SetPosition(" + Vector(0, 0, kLoopCentreZ) + ");");
  AddLoopPoints(loop);
  Object& rider = AddPlaced(loop, kClassSplineObject, "Rider", "this.SetWSOrientation(1);");
  // The commands take their arguments by address, so they get typed locals: a 32-bit 1 for orient
  // and a float 2.5 for speed.
  std::int32_t on = 1;
  rider.ExecuteCommand(SplineObject::kSetOrient, &on);
  float speed = kRideSpeed;
  rider.ExecuteCommand(SplineObject::kSetSpeed, &speed);
  RunScript(*CreateObject(kClassMesh, nullptr, rider, "Crate"), "this.AddMesh(" + crateMesh + ");");
  // The anchor rides 1.4 above the rider, and the 14 by 14 pin drawn with MarkerPin hangs under
  // it.
  Object& marker = AddPlaced(rider, kClassScreenAnchor, "Marker", "this.SetPosition(" + Vector(0, kMarkerHeight, 0) + ");");
  AddPlaced(marker, kClassSprite, "Pin",
            "this.SetPosition(0, 0, 0); this.SetWindowWidth(14); this.SetWindowHeight(14); this.SetWindowAlignX(1); "
            "this.SetWindowAlignY(1); this.SetSpriteMaterial(" + std::string(kMarkerMaterial) +
                "); this.SetSpriteColor(1, 0.85, 0.2, 1);");
}

// The lamp drifts side to side and back and forth, and flickers up and down.
void AddSwayingLamp(Object& stage) {
  // Without a Lamp found on the stage, no sway is added. Otherwise the lamp is moved under
  // LampSway, which is why other scripts address it as LampSway/Lamp.
  Object* lamp = stage.FindChildByName("Lamp");
  if (lamp == nullptr) return;
  Object& sway = AddPlaced(stage, kClassMotionLayers, "LampSway",
                           "this.AddLayer(); this.SetLayerList(0); this.SetPosSinMul(0.6, 0, 0.4); "
                           "this.SetPosSinFreq(1.5, 0, 1.1); this.SetPosSinOffs(0, 0, 1); "
                           "this.SetPosRndMul(0, 0.15, 0); this.SetPosRndFreq(0, 0.8, 0);");
  sway.AddChild(*lamp);
}

}  // namespace

void AddDemoMotion(SceneDescription& scene, const std::string& stageName, const std::string& crateMesh) {
  scene.addResources = [resources = scene.addResources](ResourceDatabase& database,
                                                         const std::filesystem::path& dataFolder) {
    // A failing earlier step returns false before the marker material is added.
    if (!resources(database, dataFolder)) return false;
    AddMaterialOfType(database, kMarkerMaterial, kMaterialSolidColor);
    return true;
  };
  scene.buildObjects = [build = scene.buildObjects, stageName, crateMesh](Object& root) {
    build(root);
    Object* stage = root.FindChildByName(stageName, kClassSpace);
    if (stage == nullptr) return;
    AddRider(*stage, crateMesh);
    AddSwayingLamp(*stage);
  };
}

}  // namespace tge
