#include "core/object/ObjectMistake.h"

#include <sstream>
#include <utility>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/SaidOnce.h"

namespace tge {

std::string PathOrName(const Object& object) {
  const std::string path = object.GetTreePath();
  return path.empty() ? "\"" + object.GetName() + "\"" : path;
}

std::string ObjectPlace(const Object& object) {
  const char* type = GetClassName(object.GetClassId());
  return std::string(type != nullptr ? type : "Object") + " " + PathOrName(object);
}

std::string MistakeNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void SayObjectMistake(const Object& object, std::string_view what) {
  SayOnce(ObjectPlace(object) + ": " + std::string(what) + "\n");
}

void SayObjectMistake(const Object& object, std::string_view subject, std::string_view what) {
  const std::string place = ObjectPlace(object);
  SayOnce(place + ": " + std::string(what) + "\n", place + ": " + std::string(subject));
}

namespace {

thread_local RefusalCatch* innermostCatch = nullptr;

}  // namespace

int RefuseCommand(const Object& object, std::string_view command, std::string_view why) {
  const std::string line = std::string(command) + ": " + std::string(why);
  if (RefusalCatch* refusals = innermostCatch) {
    refusals->caught_ = ObjectPlace(object) + ": " + line;
  } else {
    SayObjectMistake(object, line);
  }
  return 0;
}

RefusalCatch::RefusalCatch() : outer_(innermostCatch) { innermostCatch = this; }

RefusalCatch::~RefusalCatch() {
  innermostCatch = outer_;
  if (!caught_.empty()) SayOnce(caught_ + "\n");
}

std::string RefusalCatch::Take() { return std::exchange(caught_, {}); }

}  // namespace tge
