// The reference text of Camera's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Camera.h"

namespace tge {
namespace {

// Each entry pairs a setter's id with its text and, where it takes one, its range and default. The
// getter ids are not listed. The activate and reset entries have no range. The defaults quoted
// here match the member initializers in Camera.h: fov 1.0, aspect 1.333, near 0.1, far 200,
// distance 4, and elevation limits -0.9 and 1.2.
constexpr CommandDoc kCameraDocs[] = {
    {Camera::kSetCameraType, "How the camera moves (values below).", "0 to 3; default 0 (fixed)"},
    {Camera::kSetCameraViewport, "The viewport slot the camera shows in; one active camera per slot, the last activated wins.", "0 to 3, kept within; default 0"},
    {Camera::kSetCameraFov, "The vertical field of view.", "radians; default 1.0"},
    {Camera::kSetCameraAspect, "Width over height of the picture.", "ratio; default 1.333"},
    {Camera::kSetCameraNear, "The nearest distance drawn.", "metres; above 0; default 0.1"},
    {Camera::kSetCameraFar, "The farthest distance drawn.", "metres; 0 and up; default 200"},
    {Camera::kSetCameraActive, "Makes this camera the one its viewport shows (starting the camera does the same). A camera also takes an empty slot by itself in its first frame."},
    {Camera::kSetCameraTargetSmooth, "Follow and look-at cameras: how much the look-at point lags its target each frame (0 none).", "0 to 1; default 0"},
    {Camera::kSetCameraPositionYOffset, "Follow camera: how high above its target it stays.", "metres; default 0"},
    {Camera::kSetCameraPositionDistance, "Follow camera: how far from its target it stays.", "metres; 0 and up; default 4"},
    {Camera::kSetCameraPositionSmooth, "Follow camera: how much its position lags each frame (0 none).", "0 to 1; default 0"},
    {Camera::kSetMinCameraYAngle, "Follow camera: the lowest angle it looks down from above its target's point.", "radians; default -0.9"},
    {Camera::kSetMaxCameraYAngle, "Follow camera: the highest angle.", "radians; default 1.2"},
    {Camera::kSetCameraTarget, "The object the look-at and follow cameras aim at, by path from the camera; without one they aim at the parent.", "object path; default empty"},
    {Camera::kCameraResetPosition, "Puts a follow camera back behind its target."},
};

// One row per CameraType value, keyed by the setter's id, with the numbers kCameraFixed to
// kCameraFollow. The free-fly keys named here are those of viewport 0; CameraMotion.cpp gives the
// other viewports the arrow actions and right control, with no sprint.
constexpr ValueDoc kCameraValues[] = {
    {Camera::kSetCameraType, "0", "fixed: shows from its own position and rotation (move it as any object)"},
    {Camera::kSetCameraType, "1", "look-at: stays where it is and turns to its target (or parent)"},
    {Camera::kSetCameraType, "2", "free-fly: W, A, S, D and the mouse (shift and space go faster), or the pad's sticks, fly it"},
    {Camera::kSetCameraType, "3", "follow: stays CameraPositionDistance behind and CameraPositionYOffset above its target, pulled in front of walls"},
};

// Gathers the class id, base class and both tables into the one record the registry describes. The
// about text must stay in step with the behaviour in Camera.cpp and CameraMotion.cpp, since
// nothing checks it.
constexpr TypeDoc kCameraType = {
    .classId = kClassCamera,
    .baseClassId = kClassObject,
    .about = "What the frame shows: a projection and one of four behaviours. Up to four cameras are active at once, "
             "one per viewport slot; the World draws through each. Players keep cameras of their own and activate "
             "them: see GAME_RULES.md for which camera shows.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kCameraDocs,
    .values = kCameraValues,
};

}  // namespace

// Registers kCameraType with the registry that BuildCommandRegistry returns.
void DescribeCamera() { BuildCommandRegistry().Describe(kCameraType); }

}  // namespace tge
