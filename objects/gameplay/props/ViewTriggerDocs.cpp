// The reference text of ViewTrigger's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/ViewTrigger.h"

namespace tge {
namespace {

// Entries are keyed by setter id, and only the properties carry range texts. The radius text
// matches SeenByCamera, which reads only the cone angle and the two ranges.
constexpr CommandDoc kViewTriggerDocs[] = {
    {ViewTrigger::kSetViewTriggerEnable, "Off: no test and no events; starting the object turns it on, stopping or killing it off (with a pending exit).", "on or off; default on"},
    {ViewTrigger::kSetViewTriggerRadius, "Kept and saved; the test does not read it.", "metres; 0 and up; default 0"},
    {ViewTrigger::kSetViewTriggerEnableCone, "On: the object must be within ViewTriggerConeAngle of the camera's view and between the two ranges.", "on or off; default on"},
    {ViewTrigger::kSetViewTriggerConeAngle, "The widest angle between the camera's view and the object.", "degrees; default 0"},
    {ViewTrigger::kSetViewTriggerConeMinRange, "The nearest camera distance that counts.", "metres; 0 and up; default 0"},
    {ViewTrigger::kSetViewTriggerConeMaxRange, "The farthest camera distance that counts.", "metres; 0 and up; default 0"},
    {ViewTrigger::kOnViewTriggerEnter, "Raised when the object comes into the camera's view cone."},
    {ViewTrigger::kOnViewTriggerExit, "Raised when it leaves it."},
};

// "Five times a second" comes from the 0.2 s viewInterval_ in Draw, and "while it is drawn" from
// the test sitting in Draw behind GetActive.
constexpr TypeDoc kViewTriggerType = {
    .classId = kClassViewTrigger,
    .baseClassId = kClassObject,
    .about = "Raises events when its position comes into and goes out of the camera's view cone, tested five times "
             "a second while it is drawn (its Space is drawn and it is active). The camera is the one the frame "
             "shows from, not a character's eyes, and a wall between hides nothing. It needs no physics.",
    .initialize = "Turns UseScript on, stores an empty OnViewTriggerEnter script for the game to fill and gives it "
                  "its own transform.",
    .events = "OnViewTriggerEnter and OnViewTriggerExit.",
    .commands = kViewTriggerDocs,
};

}  // namespace

// One call hands over the type together with its eight entries.
void DescribeViewTrigger() { BuildCommandRegistry().Describe(kViewTriggerType); }

}  // namespace tge
