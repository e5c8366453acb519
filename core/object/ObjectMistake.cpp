#include "core/object/ObjectMistake.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/SaidOnce.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

thread_local ObjectMistakesWaitForTree* waiting = nullptr;

// What building a line costs the script whose mistake it says, besides its
// bytes: numbers formatted, the object's path, the look-up of what was said
// (a value sent out of its range at every step of a runaway pays here). A
// refusal caught for its statement pays it too, though the statement says
// its failure once: the words are built at every send.
constexpr long long kWorkPerLineBuilt = 64;

void ChargeLineBuilt(const std::string& line) {
  ChargeScriptWork(kWorkPerLineBuilt);
  ChargeBytesMoved(line.size());
}

// A line with a subject is said once for the object and the subject.
void SayNow(const Object& object, std::string_view subject, std::string_view what) {
  const std::string place = ObjectPlace(object);
  const std::string line = place + ": " + std::string(what) + "\n";
  ChargeLineBuilt(line);
  if (subject.empty()) SayOnce(line);
  else SayOnce(line, place + ": " + std::string(subject));
}

}  // namespace

std::string PathOrName(const Object& object) {
  const ObjectHooks* hooks = GetObjectHooks();
  if (hooks != nullptr && hooks->GetRootObject() == &object) return "/";
  const std::string path = object.GetTreePath();
  return path.empty() ? "\"" + object.GetName() + "\"" : path;
}

std::string ObjectPlace(const Object& object) {
  const char* type = GetClassName(object.GetClassId());
  return std::string(type != nullptr ? type : "Object") + " " + PathOrName(object);
}

std::string MistakeNumber(double value) {
  constexpr double kExactWhole = 1e15;
  if (value == std::trunc(value) && std::fabs(value) < kExactWhole) {
    return std::to_string(static_cast<long long>(value));
  }
  std::ostringstream text;
  text << value;
  return text.str();
}

void SayObjectMistake(const Object& object, std::string_view what) { SayObjectMistake(object, {}, what); }

void SayObjectMistake(const Object& object, std::string_view subject, std::string_view what) {
  if (waiting != nullptr && object.GetParent() == nullptr) {
    waiting->held_.push_back({&object, std::string(subject), std::string(what)});
    return;
  }
  SayNow(object, subject, what);
}

void SayFileFailure(const Object& object, std::string_view command, std::string_view file, std::string_view reason) {
  SayObjectMistake(object, std::string(command).append("(").append(file).append("): ").append(reason));
}

ObjectMistakesWaitForTree::ObjectMistakesWaitForTree() : outer_(waiting) { waiting = this; }

ObjectMistakesWaitForTree::~ObjectMistakesWaitForTree() {
  StopHolding();
  SayHeld();
}

void ObjectMistakesWaitForTree::StopHolding() {
  if (!holding_) return;
  holding_ = false;
  waiting = outer_;
}

void ObjectMistakesWaitForTree::SayHeld() {
  for (const Held& held : held_) SayNow(*held.object, held.subject, held.what);
  held_.clear();
}

int RefuseCommand(const Object& object, std::string_view command, std::string_view why) {
  const std::string line = std::string(command) + ": " + std::string(why);
  if (RefusalCatch* refusals = RefusalCatch::innermost_) {
    refusals->caught_ = ObjectPlace(object) + ": " + line;
    ChargeLineBuilt(*refusals->caught_);
  } else {
    SayObjectMistake(object, line);
  }
  return 0;
}

void RefusalCatch::SayCaught() const { SayOnce(*caught_ + "\n"); }

std::string RefusalCatch::Take() {
  std::string taken = caught_ ? std::move(*caught_) : std::string();
  caught_.reset();
  return taken;
}

}  // namespace tge
