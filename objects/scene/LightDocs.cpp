// The reference text of Light's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/Light.h"

namespace tge {
namespace {

// Setter ids only, each with a description and a units, range and default text. These defaults
// match the field initialisers in Light.h.
constexpr CommandDoc kLightDocs[] = {
    {Light::kSetLightType, "The kind of light (values below).", "0 to 2; default 0 (directional)"},
    {Light::kSetLightColor, "The light's colour on what it lights.", "colour; default 1, 1, 1, 1"},
    {Light::kSetLightAmbient, "The colour it adds everywhere, lit or not.", "colour; default 0, 0, 0, 0"},
    {Light::kSetLightColorMul, "A multiplier of LightColor: above 1 brightens.", "factor; default 1"},
    {Light::kSetLightRadius, "How far a point or spot light reaches; the falloff is measured against it.", "metres; 0 and up, kept within; default 10"},
    {Light::kSetLightSpotFalloff, "How the spot's brightness falls from the inner to the outer cone.", "exponent; default 1"},
    {Light::kSetLightSpotTheta, "The spot's inner cone, fully lit.", "radians; default 0.5"},
    {Light::kSetLightSpotPhi, "The spot's outer cone, beyond which it lights nothing.", "radians; default 1"},
    {Light::kSetLightFalloff0, "Constant attenuation of point and spot lights.", "factor; default 0"},
    {Light::kSetLightFalloff1, "How strongly point and spot lights fade with distance (over LightRadius).", "factor; default 3"},
    {Light::kSetLightFalloff2, "The share of linear against quadratic fading: 1 linear, 0 quadratic.", "0 to 1; default 0"},
};

// What each LightType value means, listed under the type setter; the numbers follow the LightType
// enum.
constexpr ValueDoc kLightValues[] = {
    {Light::kSetLightType, "0", "directional: lights everything from the direction of the light's +z axis (a sun)"},
    {Light::kSetLightType, "1", "point: lights around its position up to LightRadius (a lamp)"},
    {Light::kSetLightType, "2", "spot: a cone along its +z axis between LightSpotTheta and LightSpotPhi (a torch)"},
};

// The type summary, linking the command and value texts. The eight-light limit is stated here;
// Light itself does not count lights.
constexpr TypeDoc kLightType = {
    .classId = kClassLight,
    .baseClassId = kClassObject,
    .about = "A light of the scene, queued each frame it is drawn. Its brightness follows its action value, so "
             "Start and Stop (with ActionStartTime and ActionStopTime) fade it in and out; SetActive(0) switches it "
             "off at once. At most eight lights light a frame.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kLightDocs,
    .values = kLightValues,
};

}  // namespace

// Hands the type description to the registry that BuildCommandRegistry returns.
void DescribeLight() { BuildCommandRegistry().Describe(kLightType); }

}  // namespace tge
