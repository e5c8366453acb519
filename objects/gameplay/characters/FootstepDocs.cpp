// The reference text of Footstep's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/characters/Footstep.h"

namespace tge {
namespace {

// Only the repeat time is documented; the hidden settings appear in the type text as an id range.
constexpr CommandDoc kFootstepDocs[] = {
    {Footstep::kSetFootstepRepeatTime, "Kept and saved; the steps come from the movement.", "seconds; default 0"},
};

// Names Object as the base class and links the command table above.
constexpr TypeDoc kFootstepType = {
    .classId = kClassFootstep,
    .baseClassId = kClassObject,
    .about = "An invisible marker under a moving part (a foot bone, a hoof, a wheel): when a fast movement stops (the "
             "foot lands) it casts a short ray down and spawns the engine's global hit effects (dust, splash) at the "
             "hit, by the hit surface's GeometryHitEffect. Its other settings have ids only (9752 to 9769).",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kFootstepDocs,
};

}  // namespace

// Passes the type text to the registry's Describe.
void DescribeFootstep() { BuildCommandRegistry().Describe(kFootstepType); }

}  // namespace tge
