#include "objects/ui/MovieFMV.h"

#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "objects/ui/InfoText.h"

namespace tge {
namespace {

constexpr std::uint32_t kMovieFMVPlay = 14502;

}  // namespace

constexpr CommandEntry<MovieFMV> MovieFMV::kCommands[] = {
    {14500, "MovieFMVName", CommandKind::kProperty, 0, {kValueString}, Member<&MovieFMV::SetMovieFMVName>,
     Member<&MovieFMV::GetMovieFMVName>},
    {kMovieFMVPlay, "MovieFMVPlay", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&MovieFMV::MovieFMVPlay>},
    {kEventOnMovieFMVEnd, "OnMovieFMVEnd", CommandKind::kEvent, 0, {}},
    {14504, "OnMovieFMVCancel", CommandKind::kEvent, 0, {}},
};

MovieFMV::MovieFMV() : Object(kClassMovieFMV) {}

// Play reads no argument, so it runs without a block as well; every id goes
// on to the base handler afterwards.
int MovieFMV::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<MovieFMV> handlers(kClassMovieFMV, {kCommands}, BlockRule::kEvery);
  if (id == kMovieFMVPlay && args == nullptr) {
    MovieFMVPlay(CommandArgs(nullptr));
  } else {
    handlers.Run(*this, id, args);
  }
  return Object::ExecuteCommand(id, args);
}

int MovieFMV::SetMovieFMVName(CommandArgs args) {
  movieName_ = args.AsString();
  return 1;
}

int MovieFMV::GetMovieFMVName(CommandArgs args) {
  args.AsString() = movieName_;
  return 1;
}

int MovieFMV::MovieFMVPlay(CommandArgs) {
  FireEvent(kEventOnMovieFMVEnd, nullptr);
  return 1;
}

bool MovieFMV::Serialize(SerializeStream& stream) { return SerializeTextRecord(*this, stream, reserved_, movieName_); }

// The reference text of the MovieFMV's commands (docs/COMMANDS.md).
constexpr CommandDoc kMovieFMVDocs[] = {
    {14500, "The movie the object stands for.", "text; default empty"},
    {14502, "Plays the movie: this engine shows none here and raises OnMovieFMVEnd at once; the argument is not used."},
    {14503, "Raised when the movie has ended (at once on MovieFMVPlay)."},
    {14504, "Never raised."},
};

constexpr TypeDoc kMovieFMVType = {
    .classId = kClassMovieFMV,
    .baseClassId = kClassObject,
    .about = "Stands for a cut-scene movie in a scene: MovieFMVPlay reports its end at once, so the scripts chained "
             "to the end run on.",
    .initialize = "Nothing.",
    .events = "OnMovieFMVEnd.",
    .commands = kMovieFMVDocs,
};

void RegisterMovieFMVCommands() {
  RegisterCommandTable<MovieFMV>(BuildCommandRegistry(), kClassMovieFMV, MovieFMV::kCommands);
  BuildCommandRegistry().Describe(kMovieFMVType);
  GetObjectFactory().RegisterType<MovieFMV>(kClassMovieFMV);
}

}  // namespace tge
