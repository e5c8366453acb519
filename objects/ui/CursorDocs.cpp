// The reference text of Cursor's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/Cursor.h"

namespace tge {
namespace {

// Shared by all 32 enter events. The only thing that differs between them is the group number n in
// the text.
constexpr const char* kCursorEnterDoc =
    "Raised when the pick ray first hits something of group n (1 to 32: bit n - 1 of CursorRayCategoryBits met by "
    "the hit geometry's collision bits); the sender is what was hit. Group 32 reports a click (Return or the left "
    "button released over a geometry with collision bit 31, its press seen by this cursor). Needs a script under this name at start.";
// Shared by all 32 exit events.
constexpr const char* kCursorExitDoc = "Raised when group n is no longer hit; the sender is what was hit first.";

// Only the setters and the events are listed here. Each getter shares its setter's entry, except
// the two hit getters, which have no setter.
constexpr CommandDoc kCursorDocs[] = {
    {Cursor::kSetCursorEnable, "On: the cursor follows the pointer and casts its ray each frame; starting and stopping the object set it.", "on or off; default on"},
    {Cursor::kSetCursorRayCategoryBits, "Which collision bits the pick ray looks for (each bit also a group of the OnCursorEnterN events).", "32 bits; default 0"},
    {Cursor::kSetCursorRayGroupBits, "Kept and saved; nothing reads it.", "32 bits; default 0"},
    {Cursor::kSetCursorRayLength, "How far the pick ray reaches from the camera.", "metres; 0 and up; default 20"},
    {Cursor::kGetCursorRayHitPosition, "Where the last ray that hit something hit it."},
    {Cursor::kGetCursorRayHitNormal, "The surface normal there, times 400."},
    {Cursor::kSetCursorEnableCameraNavigation, "On: resting the pointer near a screen edge turns (or moves) the active camera.", "on or off; default on"},
    {Cursor::kSetCursorCameraControlPosition, "On: edge navigation moves the camera; off: it turns it round its target and tilts it.", "on or off; default off"},
    {Cursor::kSetCursorCameraNavigationBorder, "How wide the screen-edge zones are.", "screen units; default 20"},
    {Cursor::kSetCursorCameraMaxSpeed, "The fastest the edge navigation moves (x sideways, z up and forward).", "default 10, 10, 10"},
    {Cursor::kSetCursorCameraAccSpeed, "How fast the navigation speeds up in an edge zone.", "per second; default 20, 20, 20"},
    {Cursor::kSetCursorCameraDecSpeed, "How fast it slows down outside the zones.", "per second; default 40, 40, 40"},
    {Cursor::kOnCursorEnter, "Never raised."},
    {Cursor::kOnCursorExit, "Never raised."},
    {Cursor::kOnCursorCollision, "Never raised."},
};

// Builds one entry per group event. Enter ids run from kOnCursorEnter1 (20277) to 20308. Exit ids
// start at kOnCursorExit1 (20309), so exit id 20309 + i belongs to group i + 1. Enter entries fill
// slots 0 to 31 and exit entries fill slots 32 to 63.
constexpr auto MakeCursorGroupDocs() {
  std::array<CommandDoc, 2 * kCursorGroupCount> docs{};
  for (int i = 0; i < kCursorGroupCount; ++i) {
    docs[static_cast<std::size_t>(i)] = {Cursor::kOnCursorEnter1 + i, kCursorEnterDoc};
    docs[static_cast<std::size_t>(kCursorGroupCount + i)] = {Cursor::kOnCursorExit1 + i, kCursorExitDoc};
  }
  return docs;
}

// Built at compile time, so the 64 entries exist before DescribeCursor runs.
constexpr auto kCursorGroupDocs = MakeCursorGroupDocs();

// The type's summary. Its commands list covers only the fixed entries; the per-group events are
// handed to the registry separately.
constexpr TypeDoc kCursorType = {
    .classId = kClassCursor,
    .baseClassId = kClassObject,
    .about = "Ties the mouse pointer to the scene: each frame it moves to the pointer's place (children such as a "
             "pointer sprite follow), casts a ray from the active camera through it and reports what the ray hits "
             "by groups; a child named RayHitPositionSlave is moved to the hit point, and children named "
             "OnCursorOverN are started and stopped as group N is hit. It can also steer the camera from the screen "
             "edges. The engine's CursorActive must be on for the pointer to move.",
    .initialize = "Gives it its own transform in world space.",
    .events = "OnCursorEnterN and OnCursorExitN for the groups that have scripts.",
    .commands = kCursorDocs,
};

}  // namespace

// Describes the type first and then the 64 group event entries. Both calls go to the registry
// returned by BuildCommandRegistry.
void DescribeCursor() {
  BuildCommandRegistry().Describe(kCursorType);
  BuildCommandRegistry().Describe(kCursorGroupDocs);
}

}  // namespace tge
