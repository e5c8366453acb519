/*
 * Implements MovieFMV's command table, command dispatch and file record. The name property stores
 * and returns movieName_. The play command fires OnMovieFMVEnd straight away. Serialize saves
 * reserved_ followed by the name as one text record. Ids that the table answers return from
 * ExecuteCommand; every other id falls through to Object.
 */
#include "objects/ui/MovieFMV.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "objects/ui/InfoText.h"
#include "core/registry/TypeRegistration.h"

namespace tge {

// MovieFMVName is a property with both a setter and a getter. OnMovieFMVCancel is listed as an
// event, but nothing in this file fires it.
constexpr CommandEntry<MovieFMV> MovieFMV::kCommands[] = {
    {kSetMovieFMVName, "MovieFMVName", CommandKind::kProperty, 0, {kValueString}, Member<&MovieFMV::SetMovieFMVName>,
     Member<&MovieFMV::GetMovieFMVName>},
    {kMovieFMVPlay, "MovieFMVPlay", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&MovieFMV::MovieFMVPlay>},
    {kOnMovieFMVEnd, "OnMovieFMVEnd", CommandKind::kEvent, 0, {}},
    {kOnMovieFMVCancel, "OnMovieFMVCancel", CommandKind::kEvent, 0, {}},
};

MovieFMV::MovieFMV() : Object(kClassMovieFMV) {}

// Play reads no argument, so it runs without a block as well; every id goes
// on to the base handler afterwards.
int MovieFMV::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<MovieFMV> handlers(kClassMovieFMV, {kCommands}, BlockRule::kEvery);
  if (id == kMovieFMVPlay && args == nullptr) return MovieFMVPlay(CommandArgs(nullptr));
  // A handled id returns its answer here and does not reach Object::ExecuteCommand.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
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
  // Play fires the end event and nothing else, so any script hooked to OnMovieFMVEnd runs as a
  // direct result of MovieFMVPlay.
  FireEvent(kOnMovieFMVEnd, nullptr);
  return 1;
}

// On both write and load, reserved_ comes before movieName_, so the two have to stay in this
// order.
bool MovieFMV::Serialize(SerializeStream& stream) { return SerializeTextRecord(*this, stream, reserved_, movieName_); }

// DescribeMovieFMV is passed along so the registry can fetch this type's reference text.
void RegisterMovieFMVCommands() {
  RegisterTableType<MovieFMV>(kClassMovieFMV, MovieFMV::kCommands, &DescribeMovieFMV);
}

}  // namespace tge
