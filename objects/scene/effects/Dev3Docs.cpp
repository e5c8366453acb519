// The reference text of Dev3's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/Dev3.h"

namespace tge {
namespace {

// Keyed by setter id; the third string gives the unit, range and default as the reference prints
// them.
constexpr CommandDoc kDev3Docs[] = {
    {Dev3::kSetDev3Material, "The particles' material.", "resource name; default empty"},
    {Dev3::kSetDev3MaxParticle, "How many particles it keeps (fixed at start).", "count; 0 to 65536, kept within (more is cut, and said); default 100"},
    {Dev3::kSetDev3SpawnVolume, "The size of the box the particles are placed in at start.", "metres; default 5, 0.1, 5"},
    {Dev3::kSetDev3SpawnVolumeBox, "Kept and saved.", "on or off; default off"},
    {Dev3::kSetDev3ParticleSize, "Kept and saved; nothing draws the particles.", "metres; default 0.1"},
    {Dev3::kSetDev3AttractRadius, "Kept and saved.", "metres; 0 and up; default 1"},
};

// The summary says plainly that nothing is visible, and points readers to the effects that are.
constexpr TypeDoc kDev3Type = {
    .classId = kClassDev3,
    .baseClassId = kClassObject,
    .about = "A pool of particles placed at random points of a box when it starts; nothing moves or draws them "
             "afterwards, so it shows nothing. Use a ParticleSystem or Dev2 for visible particles.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kDev3Docs,
};

}  // namespace

// The Dev3 text reaches the registry only once this is called.
void DescribeDev3() { BuildCommandRegistry().Describe(kDev3Type); }

}  // namespace tge
