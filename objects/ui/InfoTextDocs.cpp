// The reference text of InfoText's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/InfoText.h"

namespace tge {
namespace {

// The single entry covers both the setter and the getter of the InfoText property.
constexpr CommandDoc kInfoTextDocs[] = {
    {InfoText::kSetInfoText, "The text the object carries, for scripts to set and read.", "text; default empty"},
};

// Describes InfoText as a child of the base object class. It has no initialization step and raises
// no events.
constexpr TypeDoc kInfoTextType = {
    .classId = kClassInfoText,
    .baseClassId = kClassObject,
    .about = "One piece of text kept in the scene tree (a hint, a label, a description of an object) that scripts "
             "set and read. It draws nothing: show text with a Text or a Window.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kInfoTextDocs,
};

}  // namespace

// Hands the type and its one command to the registry returned by BuildCommandRegistry.
void DescribeInfoText() { BuildCommandRegistry().Describe(kInfoTextType); }

}  // namespace tge
