// The reference text of FilmGrain's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/FilmGrain.h"

namespace tge {
namespace {

// One entry per setter id, each with its description and, for properties, a text giving units or
// range and the default. Getter ids have no entries of their own.
constexpr CommandDoc kFilmGrainDocs[] = {
    {FilmGrain::kSetFilmGrainMaterial, "The grain material laid over the whole screen.", "resource name; default empty"},
    {FilmGrain::kAddFilmGrainLineMaterial, "Adds a scratch material (a vertical line that now and then wobbles down the picture)."},
    {FilmGrain::kSetFilmGrainLineMaterialList, "Selects scratch material number n (from 0)."},
    {FilmGrain::kGetFilmGrainLineMaterialList, "Lists the scratch materials (code only)."},
    {FilmGrain::kDeleteFilmGrainLineMaterial, "Removes the selected scratch material."},
    {FilmGrain::kAddFilmGrainDetailMaterial, "Adds a speck material (six specks at random places each jump)."},
    {FilmGrain::kSetFilmGrainDetailMaterialList, "Selects speck material number n (from 0), for the detail sizes too."},
    {FilmGrain::kGetFilmGrainDetailMaterialList, "Lists the speck materials (code only)."},
    {FilmGrain::kDeleteFilmGrainDetailMaterial, "Removes the selected speck material."},
    {FilmGrain::kSetFilmGrainDetailWidth, "The selected speck's width.", "screen units; default 32"},
    {FilmGrain::kSetFilmGrainDetailHeight, "The selected speck's height.", "screen units; default 32"},
};

// Describes the type as a whole and links the command texts. The fifteen jumps a second match
// kGrainInterval, one fifteenth of a second.
constexpr TypeDoc kFilmGrainType = {
    .classId = kClassFilmGrain,
    .baseClassId = kClassObject,
    .about = "Lays an old-film look over the whole screen: a grain texture whose window jumps fifteen times a "
             "second, random specks and now and then a scratch. Its strength follows its action value, so Start and "
             "Stop fade it.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kFilmGrainDocs,
};

}  // namespace

// Hands the type description to the registry that BuildCommandRegistry returns.
void DescribeFilmGrain() { BuildCommandRegistry().Describe(kFilmGrainType); }

}  // namespace tge
