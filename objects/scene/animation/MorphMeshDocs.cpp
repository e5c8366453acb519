// The reference text of MorphMesh's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/MorphMesh.h"

namespace tge {
namespace {

// The material row has no range text: it is a plain command (kCommandSetter in the table) with no
// getter. The speed default matches speed_'s initialiser.
constexpr CommandDoc kMorphMeshDocs[] = {
    {MorphMesh::kSetMorphMesh, "The morph mesh resource drawn: a base mesh and its morph targets.", "resource name; default empty"},
    {MorphMesh::kSetMorphMeshDestinationMesh, "A second mesh drawn at each child of the object (the children are placements).", "resource name; default empty"},
    {MorphMesh::kSetMorphMeshMaterial, "Draws the morph mesh with this material in place of its own."},
    {MorphMesh::kSetMorphMeshSpeed, "How fast the blend steps from one target to the next.", "blends per second; default 1"},
};

// There is no values array: none of MorphMesh's commands has listed values.
constexpr TypeDoc kMorphMeshType = {
    .classId = kClassMorphMesh,
    .baseClassId = kClassObject,
    .about = "Draws a morph mesh cycling through its morph targets, blending two neighbours at a time; each child is "
             "a placement where the destination mesh is drawn.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kMorphMeshDocs,
};

}  // namespace

// Only kMorphMeshType is passed; the command rows reach the registry through its commands field.
void DescribeMorphMesh() { BuildCommandRegistry().Describe(kMorphMeshType); }

}  // namespace tge
