// A mistake in a game's data or scripts that the engine lets through as the
// object's rules say (a value kept in range, a name nothing answers to), said
// once on standard error through SayOnce with the object that holds it:
//   Vehicle /Level/Car: SetVehicleMovement 7 is outside -1 to 1; ...
// An object being read from a file is said once it stands in the tree, by
// the path it has there (ObjectMistakesWaitForTree); any other object not in
// a tree is named by its name in quotes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tge {

class Object;

// "/Level/Car", "/" for the root scripts name so, or "\"Car\"" outside a tree.
std::string PathOrName(const Object& object);
// "Vehicle /Level/Car", or "Vehicle \"Car\"" outside a tree.
std::string ObjectPlace(const Object& object);

// A number as a game's author wrote it: 7, 0.5, 4294967295, -1e+30, nan.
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
// so no refusal goes unsaid. A catch stands at every statement, so standing
// one costs two thread-local moves and a flag.
class RefusalCatch {
 public:
  RefusalCatch() : outer_(innermost_) { innermost_ = this; }
  ~RefusalCatch() {
    innermost_ = outer_;
    if (caught_) SayCaught();
  }
  RefusalCatch(const RefusalCatch&) = delete;
  RefusalCatch& operator=(const RefusalCatch&) = delete;

  // "Vehicle /Level/Car: no recording ..." of the last refusal caught, or
  // empty; what is taken is no longer said at the end.
  std::string Take();

 private:
  friend int RefuseCommand(const Object&, std::string_view, std::string_view);

  void SayCaught() const;

  static inline thread_local RefusalCatch* innermost_ = nullptr;
  RefusalCatch* outer_;
  std::optional<std::string> caught_;
};

// A command that reads or writes a file and could not, said once for the
// object, the command, the file and the reason:
//   File /Level: FileLoad(Levl1.sac): Error Opening File: /game/Data/Levl1.sac: no such file
void SayFileFailure(const Object& object, std::string_view command, std::string_view file, std::string_view reason);

// From its start until StopHolding, the mistakes of objects that have no
// parent (the records of a file being read) wait; they are said when SayHeld
// is called once the objects are attached, or at the latest when it ends:
// each then names the path its object has, so one mistake at two places is
// said twice. A held object must live until then.
class ObjectMistakesWaitForTree {
 public:
  ObjectMistakesWaitForTree();
  ~ObjectMistakesWaitForTree();
  ObjectMistakesWaitForTree(const ObjectMistakesWaitForTree&) = delete;
  ObjectMistakesWaitForTree& operator=(const ObjectMistakesWaitForTree&) = delete;

  void StopHolding();
  void SayHeld();

 private:
  struct Held {
    const Object* object;
    std::string subject;
    std::string what;
  };
  friend void SayObjectMistake(const Object& object, std::string_view subject, std::string_view what);

  std::vector<Held> held_;
  ObjectMistakesWaitForTree* outer_;
  bool holding_ = true;
};

}  // namespace tge
