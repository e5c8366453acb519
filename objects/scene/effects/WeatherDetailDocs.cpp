// The reference text of WeatherDetail's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/WeatherDetail.h"

namespace tge {
namespace {

// The table has one entry, for UseAllDetails, keyed by its setter id; every other switch is
// described only in the type's about text below.
constexpr CommandDoc kWeatherDetailDocs[] = {
    {WeatherDetail::kSetUseAllDetails, "On: the denser, larger detail (and the second decal set).", "on or off; default off"},
};

// Files the reference text under the class id with Object as its parent type, so the registry
// lists this single documented command for the type.
constexpr TypeDoc kWeatherDetailType = {
    .classId = kClassWeatherDetail,
    .baseClassId = kClassObject,
    .about = "Weather and small ground detail round the camera: rain streaks, splashes on surfaces facing up, "
             "detail layers and ground meshes with decals, on the surfaces a Collector gathers (its first Collector "
             "descendant, or the engine's). Its switches other than UseAllDetails have ids only (7752 to 7773) or "
             "come from the object file.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kWeatherDetailDocs,
};

}  // namespace

// Describe must run before the registry can show WeatherDetail's text.
void DescribeWeatherDetail() { BuildCommandRegistry().Describe(kWeatherDetailType); }

}  // namespace tge
