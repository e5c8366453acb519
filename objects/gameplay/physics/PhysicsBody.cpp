/*
 * Wraps the physics library's rigid-body calls for the engine. CreateBody and DestroyBody keep the
 * world record's body list in step with the bodies that exist. Every setter and force call that
 * takes a vector or a rotation checks it first, and on a bad value it reports a physics error and
 * skips the library call. Getters convert the library's arrays back into engine vectors and
 * quaternions. The AddBody*Vel helpers read the velocity, add to it and write it back through the
 * checked setters.
 */
#include "objects/gameplay/physics/PhysicsBody.h"

#include <ode/ode.h>

#include <algorithm>

#include "objects/gameplay/physics/PhysicsConvert.h"
#include "objects/gameplay/physics/PhysicsLibrary.h"
#include "objects/gameplay/physics/PhysicsWorld.h"

namespace tge {
namespace {

using physics::FromOde;
using physics::IsFinite;

// Hands a finite vector to a library call of the form f(body, x, y, z).
void PassVector(const char* operation, void (*call)(dBodyID, dReal, dReal, dReal), dBodyID body,
                const Vector3& v) {
  // A non-finite vector is reported under the caller's operation name, and the body is left
  // exactly as it was.
  if (!IsFinite(v)) {
    ReportPhysicsError(operation, "the vector is not finite");
    return;
  }
  call(body, v.x, v.y, v.z);
}

}  // namespace

dBodyID CreateBody(PhysicsWorld* physics) {
  // A released record gives null just as a missing one does, so no body is made in a world that is
  // being torn down.
  if (!physics || physics->released) return nullptr;
  dBodyID body = dBodyCreate(physics->world);
  dMass unitSphere;
  // The arguments are total mass 1 and radius 1, so every new body starts with the mass and
  // inertia of that sphere.
  dMassSetSphereTotal(&unitSphere, 1, 1);
  dBodySetMass(body, &unitSphere);
  // Each body made here is appended, so the record's list names every body it created that has not
  // been destroyed.
  physics->bodies.push_back(body);
  return body;
}

void DestroyBody(dBodyID body) {
  if (!body) return;
  // The record has to be looked up while the body still exists, because a destroyed handle can no
  // longer be asked for its world.
  PhysicsWorld* physics = GetPhysicsWorldOf(dBodyGetWorld(body));
  if (physics) {
    auto& bodies = physics->bodies;
    // Only the first match is erased. A body missing from the list is still destroyed.
    if (auto it = std::find(bodies.begin(), bodies.end(), body); it != bodies.end()) {
      bodies.erase(it);
    }
  }
  dBodyDestroy(body);
  // This runs after the body is off the list and destroyed, so the record it is given no longer
  // counts this body.
  FreePhysicsWorldWhenEmpty(physics);
}

void EnableBody(dBodyID body, int enable) {
  if (enable) {
    dBodyEnable(body);
  } else {
    dBodyDisable(body);
  }
}

int IsBodyEnabled(dBodyID body) { return dBodyIsEnabled(body); }

// The library clamps the angular speed of a body in every step before it
// turns the body; a limit of 0 keeps it from turning at all.
void EnableBodyRotation(dBodyID body, int enable) {
  dBodySetMaxAngularSpeed(body, enable ? dInfinity : 0);
}

void SetBodyAutoDisable(dBodyID body, int enable) { dBodySetAutoDisableFlag(body, enable); }

void SetBodyAutoDisableLinearThreshold(dBodyID body, float threshold) {
  dBodySetAutoDisableLinearThreshold(body, threshold);
}

void SetBodyAutoDisableAngularThreshold(dBodyID body, float threshold) {
  dBodySetAutoDisableAngularThreshold(body, threshold);
}

void SetBodyAutoDisableSteps(dBodyID body, int steps) { dBodySetAutoDisableSteps(body, steps); }

void SetBodyAutoDisableTime(dBodyID body, float seconds) {
  dBodySetAutoDisableTime(body, seconds);
}

void SetBodyGravityMode(dBodyID body, int mode) { dBodySetGravityMode(body, mode); }

void SetBodyKinematic(dBodyID body) { dBodySetKinematic(body); }

void SetBodyData(dBodyID body, Object* owner) { dBodySetData(body, owner); }

Object* GetBodyData(dBodyID body) { return static_cast<Object*>(dBodyGetData(body)); }

void SetBodyPosition(dBodyID body, const Vector3& position) {
  PassVector("SetBodyPosition", dBodySetPosition, body, position);
}

Vector3 GetBodyPosition(dBodyID body) { return FromOde(dBodyGetPosition(body)); }

void SetBodyRotation(dBodyID body, const Quaternion& rotation) {
  // A zero or non-finite rotation is refused, and the body keeps its orientation.
  if (!physics::IsUsableRotation(rotation)) {
    ReportPhysicsError("SetBodyRotation", "the rotation is zero or not finite");
    return;
  }
  // ToOdeRotation reorders the engine's x, y, z, w into the library's w, x, y, z.
  dQuaternion q;
  physics::ToOdeRotation(rotation, q);
  dBodySetQuaternion(body, q);
}

Quaternion GetBodyRotation(dBodyID body) {
  return physics::FromOdeRotation(dBodyGetQuaternion(body));
}

Matrix4* GetBodyMatrix(dBodyID body, Matrix4* out) {
  // out must point to a matrix; it is built from the body's current rotation and position.
  Matrix4FromQuaternionPosition(*out, GetBodyRotation(body), GetBodyPosition(body));
  return out;
}

void SetBodyLinearVel(dBodyID body, const Vector3& velocity) {
  PassVector("SetBodyLinearVel", dBodySetLinearVel, body, velocity);
}

void SetBodyAngularVel(dBodyID body, const Vector3& velocity) {
  PassVector("SetBodyAngularVel", dBodySetAngularVel, body, velocity);
}

Vector3* GetBodyLinearVel(Vector3* out, dBodyID body) {
  *out = FromOde(dBodyGetLinearVel(body));
  return out;
}

Vector3* GetBodyAngularVel(Vector3* out, dBodyID body) {
  *out = FromOde(dBodyGetAngularVel(body));
  return out;
}

void AddBodyLinearVel(dBodyID body, const Vector3& delta) {
  Vector3 velocity;
  // The velocity is read, and the sum is written back into it before it is passed to the setter.
  GetBodyLinearVel(&velocity, body);
  // Writing back through SetBodyLinearVel means a non-finite sum is reported under that name and
  // the old velocity stays.
  SetBodyLinearVel(body, Vector3Add(velocity, velocity, delta));
}

void AddBodyAngularVel(dBodyID body, const Vector3& delta) {
  Vector3 velocity;
  GetBodyAngularVel(&velocity, body);
  // Same read, add and write-back as the linear case, checked under SetBodyAngularVel.
  SetBodyAngularVel(body, Vector3Add(velocity, velocity, delta));
}

void AddBodyForce(dBodyID body, const Vector3& force) {
  PassVector("AddBodyForce", dBodyAddForce, body, force);
}

void AddBodyTorque(dBodyID body, const Vector3& torque) {
  PassVector("AddBodyTorque", dBodyAddTorque, body, torque);
}

void AddBodyRelForce(dBodyID body, const Vector3& force) {
  PassVector("AddBodyRelForce", dBodyAddRelForce, body, force);
}

void AddBodyRelTorque(dBodyID body, const Vector3& torque) {
  PassVector("AddBodyRelTorque", dBodyAddRelTorque, body, torque);
}

void AddBodyForceAtPos(dBodyID body, const Vector3& force, const Vector3& position) {
  // Both vectors are checked before the call, so if either is bad the force is dropped whole.
  if (!IsFinite(force) || !IsFinite(position)) {
    ReportPhysicsError("AddBodyForceAtPos", "the force or the position is not finite");
    return;
  }
  dBodyAddForceAtPos(body, force.x, force.y, force.z, position.x, position.y, position.z);
}

}  // namespace tge
