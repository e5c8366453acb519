// The reference text of Dev2's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/Dev2.h"

namespace tge {
namespace {

// Shared by every entry whose value is only stored and saved.
constexpr const char* kDev2Kept = "Kept and saved; the effect does not read it.";

// Keyed by setter id; the third string gives the unit, range and default as the reference prints
// them.
constexpr CommandDoc kDev2Docs[] = {
    {Dev2::kSetDev2Type, "The kind of effect (values below).", "0 or 1; default 0"},
    {Dev2::kSetDev2Material, "The particles' material.", "resource name; default empty"},
    {Dev2::kSetDev2MaxParticle, "How many particles it keeps (fixed at start).", "count; 0 to 65536, kept within (more is cut, and said); default 200"},
    {Dev2::kSetDev2SpawnVolume, "The full size of the swarm's box.", "metres; default 0, 0, 0"},
    {Dev2::kSetDev2SpawnVolumeBox, kDev2Kept, "on or off; default off"},
    {Dev2::kSetDev2AttractPosition, kDev2Kept, "metres; default 0, 0, 0"},
    {Dev2::kSetDev2AttractVolume, kDev2Kept, "metres; default 0, 0, 0"},
    {Dev2::kSetDev2AttractVolumeBox, kDev2Kept, "on or off; default off"},
    {Dev2::kSetDev2MinOpacity, kDev2Kept, "0 to 1; default 0"},
    {Dev2::kSetDev2MaxOpacity, kDev2Kept, "0 to 1; default 1"},
    {Dev2::kSetDev2MinSize, kDev2Kept, "default 0"},
    {Dev2::kSetDev2MaxSize, "The size of the swarm's particles (times 0.8).", "default 6"},
};

// The listed values of the type property, keyed by its setter id; 0 and 1 match the kAttract and
// kSwarm members of Dev2::Type.
constexpr ValueDoc kDev2Values[] = {
    {Dev2::kSetDev2Type, "0", "motes drawn in towards the object"},
    {Dev2::kSetDev2Type, "1", "a swarm bouncing inside the box"},
};

// Unlike the Collector's page, this one also carries the value list above.
constexpr TypeDoc kDev2Type = {
    .classId = kClassDev2,
    .baseClassId = kClassObject,
    .about = "A small self-contained particle effect drawn as textured triangles: motes drawn towards the object, or "
             "a swarm bouncing in a box (flies, embers).",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kDev2Docs,
    .values = kDev2Values,
};

}  // namespace

// The Dev2 text reaches the registry only once this is called.
void DescribeDev2() { BuildCommandRegistry().Describe(kDev2Type); }

}  // namespace tge
