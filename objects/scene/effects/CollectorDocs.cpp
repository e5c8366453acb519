// The reference text of Collector's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/Collector.h"

namespace tge {
namespace {

// Shared by the light radius and both category-bit entries, so those three read word for word the
// same in the reference.
constexpr const char* kCollectorKept = "Kept and saved; nothing filters by it.";

// One entry per property, keyed by its setter id. The second string gives the description and the
// third the unit, range and default, in the form the reference prints them.
constexpr CommandDoc kCollectorDocs[] = {
    {Collector::kSetCollectorHotRadius, "How far the followed point may move before the triangles are gathered again.", "metres; 0 and up; default 0"},
    {Collector::kSetCollectorGlobalCollector, "On: this is the engine's collector, following the camera, which shadows, projected textures and weather use.", "on or off; default off"},
    {Collector::kSetCollectorLight, "Kept and saved.", "on or off; default off"},
    {Collector::kSetCollectorLightRadius, kCollectorKept, "metres; 0 and up; default 0"},
    {Collector::kSetCollectorLightCategoryBits, kCollectorKept, "32 bits; default 0"},
    {Collector::kSetCollectorTriangle, "On: the collector gathers triangles.", "on or off; default off"},
    {Collector::kSetCollectorTriangleRadius, "How far round the followed point triangles are gathered.", "metres; 0 and up; default 0"},
    {Collector::kSetCollectorTriangleCategoryBits, kCollectorKept, "32 bits; default 0"},
};

// The type's whole page: its class and base class, the summary, the notes on initialization and
// events, and the command table above, handed over together.
constexpr TypeDoc kCollectorType = {
    .classId = kClassCollector,
    .baseClassId = kClassObject,
    .about = "Keeps the scene's triangles round a point (its parent, or the camera for the global one) so shadows, "
             "projected textures and weather need not search the level each frame: when the point has moved far "
             "enough it gathers again the triangles of its Space within a radius (collision resources, and Meshes "
             "marked MeshCollectable).",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kCollectorDocs,
};

}  // namespace

// Passes the page to the registry that BuildCommandRegistry returns; the Collector's text is
// registered only once this is called.
void DescribeCollector() { BuildCommandRegistry().Describe(kCollectorType); }

}  // namespace tge
