/*
 * Builds library mass records from a geometry's shape and applies them to bodies only after they
 * pass checks. ComputeShapeMass chooses the density formula or the total-mass formula by geometry
 * class. IsValidMass requires a finite positive mass, a centre at the body origin and dMassCheck's
 * approval. SetBodyMassFromGeom replaces the body's mass, AddBodyMassFromGeom sums it with the
 * shape mass, and SetBodyInertia edits the diagonal of the current mass. Any refusal leaves the
 * body's mass unchanged.
 */
#include "objects/gameplay/physics/PhysicsMass.h"

#include <ode/ode.h>

#include <cmath>
#include <limits>

#include "objects/gameplay/physics/PhysicsLibrary.h"

namespace tge {
namespace {

// In density mode the value is scaled before use. For example, value 10 gives density 1, so a
// sphere of radius 1 weighs 4/3·π ≈ 4.19.
constexpr float kDensityScale = 0.1f;
// Capped cylinders lie along their local z axis.
constexpr int kCapsuleAxisZ = 3;

// The library also wants the centre of mass at the body's origin.
bool IsValidMass(const dMass& mass) {
  // A centre offset by more than the machine epsilon of dReal on any axis is refused.
  constexpr dReal kTolerance = std::numeric_limits<dReal>::epsilon();
  const bool centred = std::fabs(mass.c[0]) <= kTolerance && std::fabs(mass.c[1]) <= kTolerance &&
                       std::fabs(mass.c[2]) <= kTolerance;
  return std::isfinite(mass.mass) && mass.mass > 0 && centred && dMassCheck(&mass);
}

// The mass of the geometry's shape, or false when it has none or it is unusable.
bool ComputeShapeMass(const char* operation, dGeomID geometry, float value, int byDensity,
                      dMass& out) {
  // The record is zeroed first, so its contents are defined even on the refusal path.
  dMassSetZero(&out);
  const dReal density = value * kDensityScale;
  switch (dGeomGetClass(geometry)) {
    case dSphereClass: {
      const dReal radius = dGeomSphereGetRadius(geometry);
      // A non-zero byDensity uses the scaled density; zero uses value unscaled as the total mass.
      byDensity ? dMassSetSphere(&out, density, radius) : dMassSetSphereTotal(&out, value, radius);
      break;
    }
    case dBoxClass: {
      dVector3 lengths;
      dGeomBoxGetLengths(geometry, lengths);
      byDensity ? dMassSetBox(&out, density, lengths[0], lengths[1], lengths[2])
                : dMassSetBoxTotal(&out, value, lengths[0], lengths[1], lengths[2]);
      break;
    }
    case dCapsuleClass: {
      dReal radius, length;
      dGeomCapsuleGetParams(geometry, &radius, &length);
      byDensity ? dMassSetCapsule(&out, density, kCapsuleAxisZ, radius, length)
                : dMassSetCapsuleTotal(&out, value, kCapsuleAxisZ, radius, length);
      break;
    }
    default:
      ReportPhysicsError(operation, "only spheres, boxes and capped cylinders have a shape mass");
      return false;
  }
  if (!IsValidMass(out)) {
    ReportPhysicsError(operation, "the mass is zero, negative or not finite; the body keeps its own");
    return false;
  }
  return true;
}

}  // namespace

void SetBodyMassFromGeom(dBodyID body, dGeomID geometry, float value, int byDensity) {
  dMass shape;
  // The body is checked first, so a null body skips the shape computation and reports nothing.
  if (!body || !ComputeShapeMass("SetBodyMassFromGeom", geometry, value, byDensity, shape)) return;
  dBodySetMass(body, &shape);
}

void AddBodyMassFromGeom(dBodyID body, dGeomID geometry, float value, int byDensity) {
  dMass shape;
  if (!body || !ComputeShapeMass("AddBodyMassFromGeom", geometry, value, byDensity, shape)) return;
  dMass total;
  // The sum starts from the body's current mass, so repeated calls add up shapes one at a time.
  dBodyGetMass(body, &total);
  dMassAdd(&total, &shape);
  // The sum is checked again on its own, because two shapes that each pass can still combine into
  // a record the checks refuse.
  if (!IsValidMass(total)) {
    ReportPhysicsError("AddBodyMassFromGeom", "the summed mass is unusable; the body keeps its own");
    return;
  }
  dBodySetMass(body, &total);
}

float GetBodyMass(dBodyID body) {
  if (!body) return 0;
  dMass mass;
  dBodyGetMass(body, &mass);
  return static_cast<float>(mass.mass);
}

void SetBodyInertia(dBodyID body, const Vector3& diagonal) {
  if (!body) return;
  dMass mass;
  dBodyGetMass(body, &mass);
  // The inertia is stored as a 3×4 row-major matrix, so slots 0, 5 and 10 are its diagonal; the
  // off-diagonal terms keep their current values.
  mass.I[0] = diagonal.x;
  mass.I[5] = diagonal.y;
  mass.I[10] = diagonal.z;
  // For example, a diagonal of (1,1,-1) is not positive definite, so it fails dMassCheck and the
  // old mass stays.
  if (!IsValidMass(mass)) {
    ReportPhysicsError("SetBodyInertia", "the inertia is not positive definite");
    return;
  }
  dBodySetMass(body, &mass);
}

}  // namespace tge
