// The reference text of Trail's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/Trail.h"

namespace tge {
namespace {

// Lifetime has no entry here; it is a hidden command. The two seconds in the end colour's text
// match lifetime_'s default. The range given for the sample count matches the clamp in
// SetMaxSamplesCommand.
constexpr CommandDoc kTrailDocs[] = {
    {Trail::kSetTrailAxis, "How the ribbon lies across its path (values below).", "0 to 2; default 0"},
    {Trail::kSetTrailMaxSamples, "How many samples the ribbon keeps.", "count; 1 to 5999, kept within; default 40"},
    {Trail::kSetTrailMinSampleDistance, "How far the object moves before a new sample is taken.", "metres; 0 and up; default 0.25"},
    {Trail::kSetTrailStartSize, "The ribbon's width at its newest end.", "metres; default 0.1"},
    {Trail::kSetTrailEndSize, "Its width at its oldest end.", "metres; default 0.1"},
    {Trail::kSetTrailStartColor, "The colour at its newest end.", "colour; default 1, 1, 1, 1"},
    {Trail::kSetTrailEndColor, "The colour at its oldest end (samples fade towards it over 2 seconds).", "colour; default 1, 1, 1, 0"},
    {Trail::kSetTrailMaterial, "The ribbon's material.", "resource name; default empty"},
};

// These rows match SideDirection: 0 and 2 cross the path step with the world x and y axes, and 1
// leaves the ribbon's width along the step.
constexpr ValueDoc kTrailValues[] = {
    {Trail::kSetTrailAxis, "0", "across the path and the world's x axis"},
    {Trail::kSetTrailAxis, "1", "along the path"},
    {Trail::kSetTrailAxis, "2", "across the path and the world's y axis (flat on the ground for a level path)"},
};

// Trail is filed under kClassTrail with kClassObject as its base; its commands and axis values are
// the two tables above.
constexpr TypeDoc kTrailType = {
    .classId = kClassTrail,
    .baseClassId = kClassObject,
    .about = "Draws a ribbon behind a moving object (a sword's swing, a tracer): it samples its world position as it "
             "moves, ages the samples and fades their colour and width from start to end.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kTrailDocs,
    .values = kTrailValues,
};

}  // namespace

// Passes the type record to the registry that BuildCommandRegistry returns.
void DescribeTrail() { BuildCommandRegistry().Describe(kTrailType); }

}  // namespace tge
