// The reference text of ProjectTexture's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/ProjectTexture.h"

namespace tge {
namespace {

// Each entry pairs a setter id with its summary and its range and default; getters get no entry of
// their own. The defaults match the field initialisers of ProjectTexture: fov 1, aspect 1.333,
// near 0.1, far 5, empty material name.
constexpr CommandDoc kProjectTextureDocs[] = {
    {ProjectTexture::kSetProjectTextureFov, "The projector's vertical field of view.", "radians; default 1"},
    {ProjectTexture::kSetProjectTextureAspect, "The projector's width over height.", "ratio; default 1.333"},
    {ProjectTexture::kSetProjectTextureNear, "The nearest distance it projects onto.", "metres; 0 and up; default 0.1"},
    {ProjectTexture::kSetProjectTextureFar, "The farthest distance it projects onto.", "metres; 0 and up; default 5"},
    {ProjectTexture::kSetProjectTextureMaterial, "The material projected (of the Projected material type).", "resource name; default empty"},
};

// The type record files ProjectTexture under kClassProjectTexture with kClassObject as its base.
// Its command list is the table above, so the registry describes only these five setters.
constexpr TypeDoc kProjectTextureType = {
    .classId = kClassProjectTexture,
    .baseClassId = kClassObject,
    .about = "Projects a material onto the level like a slide projector, along its +z axis: each frame it draws the "
             "scene's triangles near itself (gathered by the engine's Collector) again with its material.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kProjectTextureDocs,
};

}  // namespace

// Passes the type record to the registry that BuildCommandRegistry returns.
void DescribeProjectTexture() { BuildCommandRegistry().Describe(kProjectTextureType); }

}  // namespace tge
