// The reference text of Environment's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Environment.h"

namespace tge {
namespace {

// Only setter ids are listed. The defaults quoted match Environment.h: ambient 0, 0, 0, 0, fog
// near 1, fog far 20 and white fog.
constexpr CommandDoc kEnvironmentDocs[] = {
    {Environment::kSetEnvironmentAmbientColor, "Kept and saved; nothing lights with it (the lights' LightAmbient does).", "colour; default 0, 0, 0, 0"},
    {Environment::kSetEnvironmentFogEnable, "On: the frame has distance fog while the Environment is drawn and started.", "on or off; default off"},
    {Environment::kSetEnvironmentFogType, "Kept and saved; the fog is always linear.", "number; default 0"},
    {Environment::kSetEnvironmentFogNear, "Where the fog begins.", "metres from the camera; default 1"},
    {Environment::kSetEnvironmentFogFar, "Where the fog is full.", "metres from the camera; default 20"},
    {Environment::kSetEnvironmentFogColor, "The colour of the fog, and of the cleared screen while it is on.", "colour; default 1, 1, 1, 1"},
};

// No setter here takes named values, so .values is left out and takes its default, unlike Camera's
// record.
constexpr TypeDoc kEnvironmentType = {
    .classId = kClassEnvironment,
    .baseClassId = kClassObject,
    .about = "Sets the frame's distance fog while it is drawn: place it in a Space that is drawn. Its action value "
             "pushes the fog out, so Start and Stop (with ActionStartTime and ActionStopTime) fade the fog in and "
             "out; the Environment drawn last in a frame decides.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kEnvironmentDocs,
};

}  // namespace

// Registers kEnvironmentType with the registry that BuildCommandRegistry returns.
void DescribeEnvironment() { BuildCommandRegistry().Describe(kEnvironmentType); }

}  // namespace tge
