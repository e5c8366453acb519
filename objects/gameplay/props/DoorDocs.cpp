// The reference text of Door's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/Door.h"

namespace tge {
namespace {

// The value text shared by the five on/off properties; each defaults off because doorFlags_ starts
// at 0.
constexpr const char* kDoorOff = "on or off; default off";

// One row for each setter id, command and event: the id, its reference text and, for properties,
// the text of its values; getter ids have no row. The texts follow how Door.cpp behaves, for
// example that OnDoorLock and OnDoorUnlock are never raised and that DoorOpenOnCollision does not
// open the door. A change in behaviour there needs the matching row changed here.
constexpr CommandDoc kDoorDocs[] = {
    {Door::kSetDoorType, "How the door moves (values below). Setting it builds the door's children: the meshes DoorFrame and Door1 (and Door2 for two leaves) and the Sound DoorSpeaker; each set adds another set, so set it once.", "1 to 4; default 0 (none)"},
    {Door::kSetDoorOpenTime, "How long opening takes; 0 opens at once without moving the leaves.", "seconds; default 0"},
    {Door::kSetDoorCloseTime, "How long closing takes.", "seconds; default 0"},
    {Door::kSetDoorAutoCloseTime, "With DoorAutoClose, how long the door stays open.", "seconds; default 0"},
    {Door::kSetDoorOpenOnCollision, "Kept and saved for a game's own use; the door does not open on contact by itself (use a Trigger or the player's use key).", kDoorOff},
    {Door::kSetDoorAutoClose, "On: an open door closes by itself after DoorAutoCloseTime.", kDoorOff},
    {Door::kSetDoorNoAutoCloseOnCollision, "On: something touching the door keeps it from closing by itself.", kDoorOff},
    {Door::kSetDoorOpenAwayFromOpener, "On: a turning door opens away from whoever opens it (the camera when a script opens it).", kDoorOff},
    {Door::kSetDoorLocked, "On: DoorOpen plays the speaker's Locked sound and raises OnDoorLocked instead of opening.", kDoorOff},
    {Door::kSetDoorLockGroup, "A lock group number kept and saved for a game's own use.", "number; default 0"},
    {Door::kSetDoorOpenLength, "How far a sliding leaf moves.", "metres; default 0"},
    {Door::kSetDoorOpenAngle, "How far a turning leaf turns.", "radians; default 0"},
    {Door::kSetDoorOpenAxis, "The axis a leaf turns about, or the direction it slides along, in the leaf's parent's space.", "default 0, 1, 0"},
    {Door::kDoorOpen, "Opens a closed door, or turns a closing one back to open from where it is: plays the speaker's Open sound and raises OnDoorOpen. Nothing while it is open or opening."},
    {Door::kDoorClose, "Closes an open door, or turns an opening one back to close from where it is (a lift's second pull): plays Close and raises OnDoorClose. Nothing while it is closed or closing."},
    {Door::kDoorCalculatePlacement, "Does nothing (kept for the editor): DoorType places the frame and the leaves; move the door as a whole with SetPosition."},
    {Door::kOnDoorOpen, "Raised when the door starts opening; the sender is the opener (none from a script)."},
    {Door::kOnDoorOpened, "Raised when the door is fully open."},
    {Door::kOnDoorClose, "Raised when the door starts closing."},
    {Door::kOnDoorClosed, "Raised when the door is fully closed."},
    {Door::kOnDoorLock, "Never raised (kept for the editor)."},
    {Door::kOnDoorUnlock, "Never raised (kept for the editor)."},
    {Door::kOnDoorLocked, "Raised when a locked door is asked to open; the sender is the opener."},
};

// Each allowed DoorType value gets its own row under the setter's id. Values 1 to 4 match the
// DoorType enum in Door.cpp, and 0, the default, has no row because a door of type 0 never moves
// its leaves.
constexpr ValueDoc kDoorValues[] = {
    {Door::kSetDoorType, "1", "one leaf, Door1, turning about DoorOpenAxis by DoorOpenAngle (a hinged door)"},
    {Door::kSetDoorType, "2", "one leaf, Door1, sliding along DoorOpenAxis by DoorOpenLength"},
    {Door::kSetDoorType, "3", "two leaves, Door1 and Door2, turning opposite ways (double doors)"},
    {Door::kSetDoorType, "4", "two leaves sliding opposite ways"},
};

// The type as a whole: Door's class id, its base Object's id, the texts about it and the two
// tables above. The initialize text says there is no setup because SetDoorType builds the
// children.
constexpr TypeDoc kDoorType = {
    .classId = kClassDoor,
    .baseClassId = kClassObject,
    .about = "A scripted door: one or two leaves (the child meshes Door1 and Door2) that turn or slide over a set "
             "time, moved by their transforms, not by physics. Give Door1 a mesh (AddMesh) and place it; give "
             "Door1 geometry for a solid door. The child Sound DoorSpeaker plays its entries named Open, Opened, "
             "Close, Closed and Locked when the door does so. Players open doors with their use key; a script sends "
             "DoorOpen. A door directly inside a connection Space opens and closes that doorway with itself.",
    .initialize = "Nothing: SetDoorType builds the children instead.",
    .events = "OnDoorOpen, OnDoorOpened, OnDoorClose, OnDoorClosed and OnDoorLocked as it moves.",
    .commands = kDoorDocs,
    .values = kDoorValues,
};

}  // namespace

// Hands the TypeDoc, and through it both tables, to the registry that BuildCommandRegistry
// returns.
void DescribeDoor() { BuildCommandRegistry().Describe(kDoorType); }

}  // namespace tge
