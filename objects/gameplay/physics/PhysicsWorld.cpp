/*
 * Owns PhysicsWorld records. Each record pairs a library world with a joint group for the current
 * step's contacts, and is listed in a static registry while it is live. Teardown happens in two
 * stages: DestroyPhysicsWorld unlists the record, drops the contact group and marks it released,
 * and FreePhysicsWorldWhenEmpty frees the world and the record once no body and no counted joint
 * remains; DestroyJoint calls it again as joints go. A step runs the chosen stepper and then
 * empties the contact group. HeldForces copies each body's pending force and torque so they can be
 * added again later.
 */
#include "objects/gameplay/physics/PhysicsWorld.h"

#include <ode/ode.h>

#include <algorithm>
#include <type_traits>

#include "objects/gameplay/physics/PhysicsLibrary.h"

namespace tge {
namespace {

// A zero, negative or NaN step length is replaced by this one microsecond.
constexpr float kMinimumStep = 0.000001f;

// A function-local static, so the registry exists before its first use whatever the order of
// static initialisation.
std::vector<PhysicsWorld*>& LivePhysicsWorlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

}  // namespace

PhysicsWorld* CreatePhysicsWorld() {
  InitPhysics();
  auto* physics = new PhysicsWorld;
  physics->world = dWorldCreate();
  physics->contactGroup = dJointGroupCreate(0);
  // The back-pointer lets GetPhysicsWorldOf recover the record from a bare world handle.
  dWorldSetData(physics->world, physics);
  LivePhysicsWorlds().push_back(physics);
  return physics;
}

void DestroyPhysicsWorld(PhysicsWorld* physics) {
  // Released is set below, so a second destroy is ignored.
  if (!physics || physics->released) return;
  auto& worlds = LivePhysicsWorlds();
  if (auto it = std::find(worlds.begin(), worlds.end(), physics); it != worlds.end()) {
    worlds.erase(it);
  }
  // The contact group goes now, not when the record is freed; StepPhysicsWorld refuses released
  // worlds, so the cleared group is never stepped with.
  dJointGroupDestroy(physics->contactGroup);
  physics->contactGroup = nullptr;
  physics->released = true;
  FreePhysicsWorldWhenEmpty(physics);
}

void FreePhysicsWorldWhenEmpty(PhysicsWorld* physics) {
  // All four conditions must hold; any remaining body or counted joint keeps the record alive
  // until the last of them goes.
  if (!physics || !physics->released || !physics->bodies.empty() || physics->jointCount > 0) {
    return;
  }
  dWorldDestroy(physics->world);
  // After this the caller's pointer is dangling; neither DestroyJoint nor DestroyPhysicsWorld uses
  // it again after this call.
  delete physics;
}

PhysicsWorld* GetPhysicsWorldOf(dWorldID world) {
  return world ? static_cast<PhysicsWorld*>(dWorldGetData(world)) : nullptr;
}

void StepPhysicsWorld(PhysicsWorld* physics, float seconds) {
  if (!physics || physics->released) return;
  // For example, seconds = 0 or NaN makes the comparison false, so the world steps by 1e-6 s.
  const dReal step = seconds > 0 ? seconds : kMinimumStep;
  if (physics->useQuickStep) {
    dWorldQuickStep(physics->world, step);
  } else {
    dWorldStep(physics->world, step);
  }
  // The contact joints serve a single step, so they are emptied right after it.
  dJointGroupEmpty(physics->contactGroup);
}

void SetPhysicsWorldERP(PhysicsWorld* physics, float erp) {
  if (physics) dWorldSetERP(physics->world, erp);
}

void SetPhysicsWorldCFM(PhysicsWorld* physics, float cfm) {
  if (physics) dWorldSetCFM(physics->world, cfm);
}

void SetPhysicsWorldGravity(PhysicsWorld* physics, const Vector3& gravity) {
  if (physics) dWorldSetGravity(physics->world, gravity.x, gravity.y, gravity.z);
}

void SetPhysicsWorldQuickStep(PhysicsWorld* physics, int useQuickStep) {
  // The choice is read only in StepPhysicsWorld, so it takes effect at the next step.
  if (physics) physics->useQuickStep = useQuickStep;
}

void SetPhysicsWorldQuickStepIterations(PhysicsWorld* physics, int iterations) {
  if (!physics) return;
  // Zero and negative counts are refused.
  if (iterations < 1) {
    ReportPhysicsError("SetPhysicsWorldQuickStepIterations", "the count must be at least 1");
    return;
  }
  dWorldSetQuickStepNumIterations(physics->world, iterations);
}

void SetPhysicsWorldMaxContactVelocity(PhysicsWorld* physics, float velocity) {
  if (physics) dWorldSetContactMaxCorrectingVel(physics->world, velocity);
}

void SetPhysicsWorldSurfaceLayerDepth(PhysicsWorld* physics, float depth) {
  if (physics) dWorldSetContactSurfaceLayer(physics->world, depth);
}

int GetPhysicsWorldBodyCount(const PhysicsWorld* physics) {
  return physics ? static_cast<int>(physics->bodies.size()) : 0;
}

dBodyID GetPhysicsWorldBody(const PhysicsWorld* physics, int index) {
  // Out-of-range indices give null instead of reaching the vector.
  if (!physics || index < 0 || index >= GetPhysicsWorldBodyCount(physics)) return nullptr;
  return physics->bodies[index];
}

// The build must use double dReal; otherwise this assertion stops compilation.
static_assert(std::is_same_v<dReal, double>, "HeldForces keeps forces in the library's precision");

void HeldForces::Hold(const PhysicsWorld* physics) {
  // Any earlier snapshot is discarded, so there is exactly one entry per body, in registry order.
  held_.clear();
  for (int i = 0; i < GetPhysicsWorldBodyCount(physics); ++i) {
    Held& held = held_.emplace_back();
    held.body = GetPhysicsWorldBody(physics, i);
    // Only the three components of each vector are copied.
    const dReal* force = dBodyGetForce(held.body);
    const dReal* torque = dBodyGetTorque(held.body);
    std::copy(force, force + 3, held.force);
    std::copy(torque, torque + 3, held.torque);
  }
}

void HeldForces::AddAgain(const PhysicsWorld* physics) const {
  // Entries are matched by index and by handle. If bodies were added or removed since Hold, any
  // index whose handle changed is skipped; for example, 3 held and 2 present means only the first
  // 2 are compared.
  const int count = std::min(GetPhysicsWorldBodyCount(physics), static_cast<int>(held_.size()));
  for (int i = 0; i < count; ++i) {
    const Held& held = held_[static_cast<std::size_t>(i)];
    if (GetPhysicsWorldBody(physics, i) != held.body) continue;
    dBodyAddForce(held.body, held.force[0], held.force[1], held.force[2]);
    dBodyAddTorque(held.body, held.torque[0], held.torque[1], held.torque[2]);
  }
}

// Only worlds that have not been released are listed; DestroyPhysicsWorld removes a world from
// this list before it is freed.
const std::vector<PhysicsWorld*>& GetPhysicsWorlds() { return LivePhysicsWorlds(); }

}  // namespace tge
