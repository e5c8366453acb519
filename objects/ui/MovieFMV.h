// MovieFMV (class 58): stands in a scene for a full-motion cut-scene. It
// holds a movie's name and answers the play command, but shows no video:
// playing reports the end of the movie at once (OnMovieFMVEnd), so the
// scripts chained to the end of a cut-scene run without it. Full-window
// movies go through the services' overlay movie instead.
#pragma once
#include <cstdint>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"

namespace tge {

class MovieFMV : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetMovieFMVName = 14500,
    kGetMovieFMVName = 14501,
    kMovieFMVPlay = 14502,
    kOnMovieFMVEnd = 14503,
    kOnMovieFMVCancel = 14504,
  };

  static const CommandEntry<MovieFMV> kCommands[];

  MovieFMV();
  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;

  const std::string& GetMovieName() const { return movieName_; }

  int SetMovieFMVName(CommandArgs args);
  int GetMovieFMVName(CommandArgs args);
  // The argument is not read.
  int MovieFMVPlay(CommandArgs args);

 protected:
  friend class ObjectFactory;
  MovieFMV(const MovieFMV&) = default;

 private:
  std::string movieName_;
  // Saved and loaded; nothing reads it.
  std::uint32_t reserved_ = 0;
};

// Adds MovieFMV's commands to the registry and MovieFMV to the object factory.
void RegisterMovieFMVCommands();
// Hands the type's reference text (MovieFMVDocs.cpp) to the registry.
void DescribeMovieFMV();

}  // namespace tge
