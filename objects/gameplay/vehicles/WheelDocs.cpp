// The reference text of Wheel's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/vehicles/Wheel.h"

namespace tge {
namespace {

// Each entry pairs a command id with its reference text and a note on its value. Only the setter
// ids are listed, one per property.
constexpr CommandDoc kWheelDocs[] = {
    {Wheel::kSetWheelType, "Does nothing (registered for the editor): the Vehicle builds its wheels and sets each with its own Wheel properties (WheelPosition and the rest).", "number; not kept"},
    {Wheel::kSetWheelMesh, "The mesh drawn at the wheel's body.", "resource name; default empty"},
};

// The type's page names Object as its base class and takes its command list from kWheelDocs.
constexpr TypeDoc kWheelType = {
    .classId = kClassWheel,
    .baseClassId = kClassObject,
    .about = "The rolling body of a vehicle's wheel, under a JointHinge2 under the Vehicle, which makes it: a mesh "
             "drawn at a sphere body whose contacts grip along its rolling direction.",
    .initialize = "Nothing: the Vehicle builds its wheels.",
    .events = "None.",
    .commands = kWheelDocs,
};

}  // namespace

// Hands this page to the registry that BuildCommandRegistry returns.
void DescribeWheel() { BuildCommandRegistry().Describe(kWheelType); }

}  // namespace tge
