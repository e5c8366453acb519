// The reference text of Spline's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/Spline.h"

namespace tge {
namespace {

// Each entry pairs a Spline command id with its description and, where there is one, a second text
// of units and default. The entries with one text are the adding, removing, selecting and listing
// commands, and they have no units text. The point texts describe an order: SetSplinePointList
// picks the point that SplinePoint and the two vector commands then act on.
constexpr CommandDoc kSplineDocs[] = {
    {Spline::kSetSplineClosed, "On: the curve closes from its last point back to its first.", "on or off; default off"},
    {Spline::kSetSplinePointsWS, "On: the points are in world space; off: in the Spline's own space.", "on or off; default off"},
    {Spline::kAddSplinePoint, "Adds a point at the end of the curve (at 0, 0, 0; select it with SetSplinePointList to place it)."},
    {Spline::kDeleteSplinePoint, "Removes the selected point."},
    {Spline::kSetSplinePointList, "Selects point number n (from 0) for SplinePoint and the vectors."},
    {Spline::kGetSplinePointList, "Lists the points (code only)."},
    {Spline::kSetSplinePoint, "Where the selected point is.", "metres; default 0, 0, 0"},
    {Spline::kSetSplineInVector, "The selected point's incoming control vector (how the curve arrives).", "metres; default 0, 0, 0"},
    {Spline::kSetSplineOutVector, "The selected point's outgoing control vector (how the curve leaves).", "metres; default 0, 0, 0"},
    {Spline::kSetSplineAnimationSpeed, "How fast the child named Animate travels along the curve.", "metres per second; default 4"},
};

// Links the class to its base class and to the command texts above, so the registry gets the
// type's text and each command's text in one record.
constexpr TypeDoc kSplineType = {
    .classId = kClassSpline,
    .baseClassId = kClassObject,
    .about = "A curve through points with in and out control vectors: it moves its child named Animate along "
             "itself, and is the track of the SplineObjects below it; splines whose ends meet are followed on.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kSplineDocs,
};

}  // namespace

// Passes the record to the registry that BuildCommandRegistry returns.
void DescribeSpline() { BuildCommandRegistry().Describe(kSplineType); }

}  // namespace tge
