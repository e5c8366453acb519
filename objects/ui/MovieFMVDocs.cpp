// The reference text of MovieFMV's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/MovieFMV.h"

namespace tge {
namespace {

// Each row pairs a command id with its text; properties add the value range and default. The
// getter has no row of its own.
constexpr CommandDoc kMovieFMVDocs[] = {
    {MovieFMV::kSetMovieFMVName, "The movie the object stands for.", "text; default empty"},
    {MovieFMV::kMovieFMVPlay, "Plays the movie: this engine shows none here and raises OnMovieFMVEnd at once; the argument is not used."},
    {MovieFMV::kOnMovieFMVEnd, "Raised when the movie has ended (at once on MovieFMVPlay)."},
    {MovieFMV::kOnMovieFMVCancel, "Never raised."},
};

// The events text names only OnMovieFMVEnd, because only that event is ever raised.
constexpr TypeDoc kMovieFMVType = {
    .classId = kClassMovieFMV,
    .baseClassId = kClassObject,
    .about = "Stands for a cut-scene movie in a scene: MovieFMVPlay reports its end at once, so the scripts chained "
             "to the end run on.",
    .initialize = "Nothing.",
    .events = "OnMovieFMVEnd.",
    .commands = kMovieFMVDocs,
};

}  // namespace

// Passes kMovieFMVType to the registry object that BuildCommandRegistry returns.
void DescribeMovieFMV() { BuildCommandRegistry().Describe(kMovieFMVType); }

}  // namespace tge
