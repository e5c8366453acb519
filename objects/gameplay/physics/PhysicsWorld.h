// The physics record behind a World: the library world, the contact joints
// of one step, the bodies made in it, and how it steps.
//
// A World creates one record when it starts and destroys it when it goes.
// Objects may still hold bodies and joints of the world at that moment, so
// the library world outlives the record's destruction until the last of them
// is released: handles that objects keep never point into freed memory.
#pragma once
#include <vector>

#include "core/math/Vector.h"
#include "objects/gameplay/physics/PhysicsLibraryHandles.h"

namespace tge {

struct PhysicsWorld {
  dWorldID world = nullptr;  // its user data points back to this record
  dJointGroupID contactGroup = nullptr;  // the contact joints of one step
  std::vector<dBodyID> bodies;           // made by CreateBody, in creation order
  int useQuickStep = 1;                  // 1: dWorldQuickStep, 0: dWorldStep
  int jointCount = 0;      // joints made by the joint layer and not yet destroyed
  bool released = false;   // DestroyPhysicsWorld has run; freed with the last body or joint
};

// A null record makes every world operation do nothing and return null or 0.
PhysicsWorld* CreatePhysicsWorld();
void DestroyPhysicsWorld(PhysicsWorld* physics);
// Steps by seconds (a step that is not positive becomes 0.000001, the library
// needs one), then empties the contact group: contact joints live one step.
void StepPhysicsWorld(PhysicsWorld* physics, float seconds);
void SetPhysicsWorldERP(PhysicsWorld* physics, float erp);
void SetPhysicsWorldCFM(PhysicsWorld* physics, float cfm);
void SetPhysicsWorldGravity(PhysicsWorld* physics, const Vector3& gravity);
void SetPhysicsWorldQuickStep(PhysicsWorld* physics, int useQuickStep);
// Counts below 1 are refused.
void SetPhysicsWorldQuickStepIterations(PhysicsWorld* physics, int iterations);
void SetPhysicsWorldMaxContactVelocity(PhysicsWorld* physics, float velocity);
void SetPhysicsWorldSurfaceLayerDepth(PhysicsWorld* physics, float depth);
int GetPhysicsWorldBodyCount(const PhysicsWorld* physics);
// Null for a null record or an index outside 0 .. count - 1.
dBodyID GetPhysicsWorldBody(const PhysicsWorld* physics, int index);

// A force added for the frame (a jump's push of an impulse times the frame
// rate, a walk's drive) acts over the whole frame: the library clears the
// forces after each step, so a frame stepped in parts holds them before the
// first part and adds them again before every later one. Kept between
// frames, so once warm it allocates nothing.
class HeldForces {
 public:
  // The force and torque on every body of the world now.
  void Hold(const PhysicsWorld* physics);
  // Adds them again. A body the collision pass let go of is skipped: the
  // bodies are matched by position in the world's list.
  void AddAgain(const PhysicsWorld* physics) const;

 private:
  // In the library's precision (PhysicsWorld.cpp checks it is double).
  struct Held {
    dBodyID body;
    double force[3];
    double torque[3];
  };
  std::vector<Held> held_;
};

// Every live record, in creation order.
const std::vector<PhysicsWorld*>& GetPhysicsWorlds();

// For the body and joint operations: the record a library world belongs to,
// and the final release of a destroyed record once nothing is left in it.
PhysicsWorld* GetPhysicsWorldOf(dWorldID world);
void FreePhysicsWorldWhenEmpty(PhysicsWorld* physics);

}  // namespace tge
