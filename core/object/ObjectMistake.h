// A mistake in a game's data or scripts that the engine lets through as the
// object's rules say (a value kept in range, a name nothing answers to), said
// once on standard error through SayOnce with the object that holds it:
//   Vehicle /Level/Car: SetVehicleMovement 7 is outside -1 to 1; ...
// An object not yet in a tree (one being read from a file) is named by its
// name in quotes.
#pragma once
#include <string>
#include <string_view>

namespace tge {

class Object;

// "/Level/Car", or "\"Car\"" outside a tree.
std::string PathOrName(const Object& object);
// "Vehicle /Level/Car", or "Vehicle \"Car\"" outside a tree.
std::string ObjectPlace(const Object& object);

// A number as a game's author wrote it: 7, 0.5, -1e+30, nan.
std::string MistakeNumber(double value);

void SayObjectMistake(const Object& object, std::string_view what);
// Once for the object and the subject (a command's name) whatever the
// value: a script that sends a new wrong value at every frame says the first.
void SayObjectMistake(const Object& object, std::string_view subject, std::string_view what);

// A command that cannot do what it was asked answers 0 through this, which
// says why, naming the object (each distinct line once):
//   return RefuseCommand(*this, "PlayObjectRecording", "no recording \"" + name + "\" can be read");
// Under a RefusalCatch (a script statement sending its command) the words go
// to the catch instead, which says them with the statement.
[[nodiscard]] int RefuseCommand(const Object& object, std::string_view command, std::string_view why);

// Catches the refusals of the commands sent while it stands (the innermost
// catch takes them). What it caught and nobody took is said when it ends,
// so no refusal goes unsaid.
class RefusalCatch {
 public:
  RefusalCatch();
  ~RefusalCatch();
  RefusalCatch(const RefusalCatch&) = delete;
  RefusalCatch& operator=(const RefusalCatch&) = delete;

  // "Vehicle /Level/Car: no recording ..." of the last refusal caught, or
  // empty; what is taken is no longer said at the end.
  std::string Take();

 private:
  friend int RefuseCommand(const Object&, std::string_view, std::string_view);

  RefusalCatch* outer_;
  std::string caught_;
};

}  // namespace tge
