// The reference text of Mesh's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Mesh.h"

namespace tge {
namespace {

// One row for each command and setter, keyed by the ids declared in Mesh.h. The getters have no
// rows, and the first four rows give no value text.
constexpr CommandDoc kMeshDocs[] = {
    {Mesh::kAddMesh, "Adds a mesh resource of that name to the meshes drawn (a name given twice is kept once); it is loaded when first drawn."},
    {Mesh::kDeleteMesh, "Removes the selected mesh."},
    {Mesh::kGetMeshList, "Lists the meshes' names (code only)."},
    {Mesh::kSetMeshList, "Selects mesh number n (from 0) for DeleteMesh."},
    {Mesh::kSetMeshCollectable, "On: the Space hands this mesh's triangles to the effects that lie on the scene's surfaces (a Collector).", "on or off; default off"},
    {Mesh::kSetMeshMaterial, "A material that replaces every part's own material; empty keeps the parts' own.", "resource name; default empty"},
    {Mesh::kSetMeshAnimatedMaterial, "On: the material cycles through numbered frames: MeshMaterial names the first (NAME00Mat), and NAME01Mat, NAME02Mat ... follow.", "on or off; default off"},
    {Mesh::kSetMeshAnimatedMaterialSpeed, "How long each frame of the animated material shows.", "seconds; default 0.033"},
};

// The about text names Object's class as the base, and points to AddGeometry or a SimObject for
// collision, since Mesh adds none of its own.
constexpr TypeDoc kMeshType = {
    .classId = kClassMesh,
    .baseClassId = kClassObject,
    .about = "Static geometry: draws one or more mesh resources with its own transform, faded by its action value. "
             "It has no collision of its own: add geometry (AddGeometry) or use a SimObject for a prop that is hit "
             "or pushed. A child named Modifier_UVW scrolls its texture by that child's transform.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kMeshDocs,
};

}  // namespace

// Gives the type record, and through its commands field the rows above, to the registry that
// BuildCommandRegistry returns.
void DescribeMesh() { BuildCommandRegistry().Describe(kMeshType); }

}  // namespace tge
