// The reference text of LightFlare's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/LightFlare.h"

namespace tge {
namespace {

// Each row pairs a setter's id with its description and, where given, the value's unit, range and
// default. The getters have no rows of their own. The defaults shown match the field initialisers
// in LightFlare.h: fade distance 3, hide fade time 2, size 1.
constexpr CommandDoc kLightFlareDocs[] = {
    {LightFlare::kSetLightFlareTypeTriangle, "Kept and saved; the glare is always a square sprite.", "on or off; default off"},
    {LightFlare::kSetLightFlareMaterial, "The glare's material; nothing is drawn without one.", "resource name; default empty"},
    {LightFlare::kSetLightFlareConeMaterial, "A cone material loaded with the flare; not drawn.", "resource name; default empty"},
    {LightFlare::kSetLightFlareFadeStartDistance, "The camera distance where the glare starts to fade.", "metres; default 0"},
    {LightFlare::kSetLightFlareFadeDistance, "The camera distance from which the glare is not drawn.", "metres; 0 and up; default 3"},
    {LightFlare::kSetLightFlareHideFadeTime, "How long the glare takes to fade in or out as it comes into or out of sight.", "seconds; default 2"},
    {LightFlare::kSetLightFlareSize, "The glare's size.", "factor; default 1"},
    {LightFlare::kSetLightFlareEnableDirection, "On: the glare shows only from the side its +z axis faces.", "on or off; default off"},
    {LightFlare::kSetLightFlareConeAngle, "Ignored.", "radians; not kept"},
};

// The record names Object's class as the base, so the registry gets the flare's own rows and the
// base class together with the type's about text.
constexpr TypeDoc kLightFlareType = {
    .classId = kClassLightFlare,
    .baseClassId = kClassObject,
    .about = "A glare sprite on the screen at the flare's place in the scene (a lamp's halo): it fades with the "
             "camera's distance, and in and out as a ray from the camera (four times a second) finds it in sight or "
             "hidden behind the scene's collision; it flickers slightly. Place it in a Space that is drawn.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kLightFlareDocs,
};

}  // namespace

// Gives the type record, and through its commands field the rows above, to the registry that
// BuildCommandRegistry returns.
void DescribeLightFlare() { BuildCommandRegistry().Describe(kLightFlareType); }

}  // namespace tge
