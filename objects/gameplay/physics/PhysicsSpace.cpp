/*
 * Creates and fills simple collision spaces. Creating one starts the library and turns cleanup
 * off, so destroying a space leaves the geometries in it alone; SetSpaceCleanup can change that
 * for a given space.
 */
#include "objects/gameplay/physics/PhysicsSpace.h"

#include <ode/ode.h>

#include "objects/gameplay/physics/PhysicsLibrary.h"

namespace tge {

dSpaceID CreateSimpleSpace(dSpaceID parent) {
  InitPhysics();
  dSpaceID space = dSimpleSpaceCreate(parent);
  // With cleanup off, the geometries stay owned by whoever made them.
  dSpaceSetCleanup(space, 0);
  return space;
}

void SetSpaceCleanup(dSpaceID space, int cleanup) { dSpaceSetCleanup(space, cleanup); }

void DestroySpace(dSpaceID space) {
  if (space) dSpaceDestroy(space);
}

void AddGeomToSpace(dSpaceID space, dGeomID geometry) {
  if (!space || !geometry) return;
  // A geometry must be taken out of its current space before it is added here.
  if (dGeomGetSpace(geometry)) {
    ReportPhysicsError("AddGeomToSpace", "the geometry is already in a space");
    return;
  }
  // Space handles are geometry handles to the library, so a space can be compared with the
  // geometry being added.
  if (reinterpret_cast<dGeomID>(space) == geometry) {
    ReportPhysicsError("AddGeomToSpace", "a space cannot hold itself");
    return;
  }
  dSpaceAdd(space, geometry);
}

}  // namespace tge
