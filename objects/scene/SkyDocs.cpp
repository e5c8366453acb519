// The reference text of Sky's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Sky.h"

namespace tge {
namespace {

// Each entry pairs a setter's id with its text and, where given, its range and default; only
// setter and clear ids appear. The stated defaults match Sky.h's initialisers: height 500,
// dimension 1000, both selectors -1, colours all ones, cloud deltas and height 0, cloud scales 1.
constexpr CommandDoc kSkyDocs[] = {
    {Sky::kSetSkyLockedToCamera, "On: the sky box follows the camera across (x and z), so it always surrounds the viewer.", "on or off; default off"},
    {Sky::kSetSkyHeight, "How high the box's top stands above the Sky's origin.", "metres; default 500"},
    {Sky::kSetSkyDimension, "The box's edge, and the cloud layers' size.", "metres; default 1000"},
    {Sky::kSetSkyCurrentData, "Which side SkyMaterial and ClearSkySide set (values below).", "0 to 5; default -1 (none)"},
    {Sky::kSetSkyMaterial, "The selected side's material. Set on side 0 with a name ending in 0000Mat, the empty sides 1 to 5 take NAME0001Mat to NAME0005Mat when they exist.", "resource name; default empty"},
    {Sky::kSetSkyTopColor, "The colour of the box's upper edge, blended down the sides.", "colour; default 1, 1, 1, 1"},
    {Sky::kSetSkyBottomColor, "The colour of the box's lower edge.", "colour; default 1, 1, 1, 1"},
    {Sky::kClearSkySide, "Removes the selected side's material."},
    {Sky::kSetSkyCloudLayer, "Which cloud layer the SkyCloud properties set.", "0 to 3; default -1 (none)"},
    {Sky::kSetSkyCloudMaterial, "The selected cloud layer's material; a layer without one is not drawn.", "resource name; default empty"},
    {Sky::kSetSkyCloudHeight, "The selected layer's height above the Sky's origin.", "metres; default 0"},
    {Sky::kSetSkyCloudDeltaU, "How fast the layer's texture drifts across.", "metres per second; default 0"},
    {Sky::kSetSkyCloudDeltaV, "How fast it drifts along.", "metres per second; default 0"},
    {Sky::kSetSkyCloudScaleU, "How many times the texture fits across the layer (the inverse repeat).", "above 0; default 1"},
    {Sky::kSetSkyCloudScaleV, "How many times it fits along the layer.", "above 0; default 1"},
    {Sky::kSetSkyCloudColor, "The layer's tint.", "colour; default 1, 1, 1, 1"},
    {Sky::kClearSkyCloudLayer, "Removes the selected layer's material."},
};

// All three rows explain values of kSetSkyCurrentData. Together they cover the six side indices,
// matching Sky::kSides; the four walls share one row.
constexpr ValueDoc kSkyValues[] = {
    {Sky::kSetSkyCurrentData, "0 to 3", "the four walls: +z, +x, -z, -x"},
    {Sky::kSetSkyCurrentData, "4", "the top"},
    {Sky::kSetSkyCurrentData, "5", "the bottom"},
};

// Ties both tables to Sky's class id and names Object as its base; fields not named keep their
// defaults.
constexpr TypeDoc kSkyType = {
    .classId = kClassSky,
    .baseClassId = kClassObject,
    .about = "A sky box of six textured sides with a colour gradient, and up to four flat cloud layers whose "
             "textures drift. Place it in a Space that is drawn (or the World's global Space).",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kSkyDocs,
    .values = kSkyValues,
};

}  // namespace

// The doc tables sit in an anonymous namespace, so this call is the only way they leave the file:
// it passes kSkyType to the registry that BuildCommandRegistry returns.
void DescribeSky() { BuildCommandRegistry().Describe(kSkyType); }

}  // namespace tge
