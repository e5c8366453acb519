// The reference text of SplineObject's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/SplineObject.h"

namespace tge {
namespace {

// The position's unit text covers both modes because the percentage flag decides whether the value
// is metres or percent. The code-only commands in SplineObject's hidden table get no entry here.
constexpr CommandDoc kSplineObjectDocs[] = {
    {SplineObject::kSetSplineObjectPosition, "Where on the spline the object starts, kept within the spline's length; setting it places it there.", "metres along the spline (or percent); default 0"},
    {SplineObject::kOnSplineObjectSplineEnd, "Raised each time a travelling object passes the spline's end (it starts over at 0)."},
};

// The initialize text matches the new-object branch of SplineObject::ExecuteCommand, which turns
// off inherited orientation and turns on world-space orientation.
constexpr TypeDoc kSplineObjectType = {
    .classId = kClassSplineObject,
    .baseClassId = kClassObject,
    .about = "Places itself, and so its children, on the nearest Spline above it: at a set distance, or travelling "
             "along it while started, optionally turned along the curve and faded by the camera's distance (its "
             "other settings come from the object file).",
    .initialize = "Gives it its own transform in world space.",
    .events = "OnSplineObjectSplineEnd.",
    .commands = kSplineObjectDocs,
};

}  // namespace

// Passes the record to the registry that BuildCommandRegistry returns.
void DescribeSplineObject() { BuildCommandRegistry().Describe(kSplineObjectType); }

}  // namespace tge
