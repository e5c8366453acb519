// The physics library's handles, declared as the library declares them, for
// a header that keeps one and needs nothing else of the library: it names
// them without the library's headers.
#pragma once

typedef struct dxBody* dBodyID;
typedef struct dxJoint* dJointID;
