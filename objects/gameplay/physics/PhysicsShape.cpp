/*
 * Turns a GeometryRecord's shape code into a library geometry through the wrapper's create
 * functions; for a plane record, the unit normal and offset are computed here.
 */
#include "objects/gameplay/physics/PhysicsShape.h"

#include <ode/ode.h>

#include <cmath>

#include "core/object/ObjectRecords.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"

namespace tge {
namespace {

dGeomID CreatePlane(dSpaceID space, const GeometryRecord& record) {
  const Vector3& n = record.dimension;
  // For example, dimension (0,0,2) and position (5,5,3) give the unit normal (0,0,1) and the
  // offset n·p = 3.
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // This form also catches a NaN length, which a test for zero would let through.
  if (!(length > 0)) return nullptr;
  const Vector3 unit{n.x / length, n.y / length, n.z / length};
  const Vector3& p = record.position;
  return CreatePlaneGeom(space, unit.x, unit.y, unit.z, unit.x * p.x + unit.y * p.y + unit.z * p.z);
}

}  // namespace

// Every code above kGeometryCCylinder counts as a plane, matching the default branch of the switch
// in CreateRecordShape.
bool IsPlaneRecord(const GeometryRecord& record) { return record.Shape() > kGeometryCCylinder; }

dGeomID CreateRecordShape(dSpaceID space, const GeometryRecord& record) {
  switch (record.Shape()) {
    case kGeometrySphere:
      return CreateSphereGeom(space, record.dimension.x);
    case kGeometryBox:
      return CreateBoxGeom(space, record.dimension);
    case kGeometryCCylinder:
      return CreateCCylinderGeom(space, record.dimension.x, record.dimension.y);
    default:
      return CreatePlane(space, record);
  }
}

}  // namespace tge
