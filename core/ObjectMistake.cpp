/*
 * Builds warning lines that name an object by its type and place, and sends each one once through
 * SayOnce.
 */
#include "core/ObjectMistake.h"

#include <sstream>

#include "core/ClassIds.h"
#include "core/Object.h"
#include "core/SaidOnce.h"

namespace tge {

std::string ObjectPlace(const Object& object) {
  const char* type = GetClassName(object.GetClassId());
  const std::string path = object.GetTreePath();
  // An empty tree path gives the quoted name instead, and a class id with no name gives Object.
  return std::string(type != nullptr ? type : "Object") + " " + (path.empty() ? "\"" + object.GetName() + "\"" : path);
}

std::string MistakeNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void SayObjectMistake(const Object& object, std::string_view what) {
  SayOnce(ObjectPlace(object) + ": " + std::string(what) + "\n");
}

}  // namespace tge
