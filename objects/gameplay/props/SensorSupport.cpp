/*
 * Helpers for sensor objects, which keep their sensor as geometry 0. InitializeSensor makes that
 * geometry an event-only sphere, and GetSensor finds it again for SayIfShapeless and ResizeSensor.
 * ResizeSensor writes a new size to the record and, once physics has built it, to the live library
 * geometry. ContactObject and ContactBody reduce a contact's other geometry to the object worth
 * reacting to. PassPhysicsStartToChildren forwards the physics-start message down the tree.
 */
#include "objects/gameplay/props/SensorSupport.h"

#include <algorithm>
#include <cstdint>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"

namespace tge {

void PassPhysicsStartToChildren(Object& object, void* args) {
  ForEachChild(object, [args](Object& child) {
    // A child carrying kFlagBlockStartPhysics is skipped; every other child gets the same args
    // pointer unchanged.
    if (!child.HasFlag(kFlagBlockStartPhysics)) child.ExecuteCommand(kCommandCreatePhysics, args);
  });
}

void AddEmptyEventScript(Object& object, const std::string& eventName) {
  std::int32_t on = 1;
  object.ExecuteCommand(kCommandSetUseScript, &on);
  object.ScriptRecord(eventName);
}

void InitializeSensor(Object& object, float radius, unsigned collisionBits) {
  GeometryRecord& sensor = object.AddGeometry();
  // The shape bits are cleared before the sphere bit is set, so an earlier shape in the record
  // cannot mix with it; the other info bits stay.
  sensor.info = (sensor.info & ~kGeometryShapeMask) | kGeometrySphere | kGeometryCallback | kGeometryEventOnly;
  // A sphere reads only x, as its radius.
  sensor.dimension = {radius, 0, 0};
  sensor.collisionBits = collisionBits;
  object.SetInheritOrientation(false);
}

Object* ContactObject(const GeometryRecord* other) {
  Object* owner = other != nullptr ? other->owner : nullptr;
  if (owner == nullptr) return nullptr;
  const std::uint32_t classId = owner->GetClassId();
  // A contact whose geometry is owned by a Space or a TerrainSector gives null, and so does a
  // geometry with no owner.
  return classId == kClassSpace || classId == kClassTerrainSector ? nullptr : owner;
}

Object* ContactBody(const GeometryRecord* other) {
  Object* owner = ContactObject(other);
  return owner != nullptr && owner->GetBody() != nullptr ? owner : nullptr;
}

GeometryRecord* GetSensor(const Object& object) {
  const ObjectPhysics* physics = object.GetPhysics();
  return physics != nullptr && !physics->geometries.empty() ? physics->geometries[0].get() : nullptr;
}

void SayIfShapeless(const Object& object) {
  if (GetSensor(object) != nullptr) return;
  SayObjectMistake(object, "has no shape (no geometry), so nothing can touch it and it notices nothing; "
                           "InitializeNewObject gives it a sphere");
}

void ResizeSensor(Object& object, const Vector3& dimension) {
  GeometryRecord* sensor = GetSensor(object);
  if (sensor == nullptr) return;
  // For example, {-2, 3, 0} is stored as {0, 3, 0}.
  sensor->dimension = {std::max(dimension.x, 0.0f), std::max(dimension.y, 0.0f), std::max(dimension.z, 0.0f)};
  dGeomID live = ToOde(sensor->geometry);
  // Before physics has built the geometry, only the record changes.
  if (live == nullptr) return;
  const Vector3& size = sensor->dimension;
  // A sphere takes x as its radius, a box takes all three lengths, and a capped cylinder takes x
  // as radius and y as length. Any other shape keeps its live size.
  switch (sensor->Shape()) {
    case kGeometrySphere: SetSphereGeomRadius(live, size.x); break;
    case kGeometryBox: SetBoxGeomLengths(live, size); break;
    case kGeometryCCylinder: SetCCylinderGeomParams(live, size.x, size.y); break;
    default: break;
  }
}

}  // namespace tge
