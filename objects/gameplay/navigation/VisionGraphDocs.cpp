// The reference text of VisionGraph's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/navigation/VisionGraph.h"

namespace tge {
namespace {

// The point commands act on the point chosen through the editor-only id 12252
// (kEditorCurrentPoint), which is cited by number because hidden commands carry no script name.
// The SetPosition default of 0, 0, 0 is also what GetPosition answers when no point is selected.
constexpr CommandDoc kVisionGraphDocs[] = {
    {VisionGraph::kSetDrawHelpers, "Kept and saved for the editor.", "on or off; default off"},
    {VisionGraph::kVisionCreate, "Adds a vision point at 0, 0, 0 before the selected one (selected by id 12252 from the editor's tools); past the memory budget none is added (said once)."},
    {VisionGraph::kVisionDelete, "Removes the selected vision point."},
    {VisionGraph::kSetPosition, "The selected vision point's position. On a VisionGraph this name means the point, not the object: move the object with SetPositionX and the rest.", "metres; default 0, 0, 0"},
    {VisionGraph::kVisionConnect, "Links the selected point with the second selected one, both ways; past the memory budget they are not linked (said once)."},
    {VisionGraph::kVisionDisconnect, "Removes one link of the selected point."},
    {VisionGraph::kCalculateVision, "Works out which vision points see one another through the Space's collision (builds the physics first). Each ray is charged to the script's work as it is cast; when the work runs out the rays stop and the points not reached see nothing."},
};

// Designated initializers keep TypeDoc's declaration order. The events field says None because
// VisionGraph raises no event of its own. The about text is the only place the mesh-building route
// is described to a game's writer.
constexpr TypeDoc kVisionGraphType = {
    .classId = kClassVisionGraph,
    .baseClassId = kClassObject,
    .about = "The navigation data of one Space: a mesh of walkable ground on which AI players search paths, and "
             "numbered vision points with hand-made links and worked-out lines of sight. An AIPlayer uses the first "
             "VisionGraph of its Space, so put it under that Space. Its commands are the editor's; the graph itself "
             "comes from the object file. A game's writer makes the mesh in C++ with the navigation mesh builder "
             "(BuildNavMesh or BuildGridNavMesh, tools/NavMeshBuilder.h), gives it to the graph with "
             "graph.GetMesh().SetMesh(mesh.vertices, mesh.triangles) and saves the scene; without a mesh no path is "
             "found.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kVisionGraphDocs,
};

}  // namespace

// The one exit for this file's internal tables: the type text goes to the registry from
// BuildCommandRegistry.
void DescribeVisionGraph() { BuildCommandRegistry().Describe(kVisionGraphType); }

}  // namespace tge
