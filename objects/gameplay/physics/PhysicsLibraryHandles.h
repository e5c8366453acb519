// The physics library's handles, declared as the library declares them, so
// that a header can name them without the library's headers. The wrapper's
// headers take them from here; only PhysicsContact.h and PhysicsConvert.h,
// which hand on the library's contact record and number types, and
// PhysicsJointKind.h include the library's headers.
#pragma once

typedef struct dxWorld* dWorldID;
typedef struct dxSpace* dSpaceID;
typedef struct dxBody* dBodyID;
typedef struct dxGeom* dGeomID;
typedef struct dxJoint* dJointID;
typedef struct dxJointGroup* dJointGroupID;
