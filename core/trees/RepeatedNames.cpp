#include "core/trees/RepeatedNames.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "core/Object.h"
#include "core/ObjectMistake.h"
#include "core/SaidOnce.h"

namespace tge {
namespace {

struct NameUnderParent {
  const Object* parent;
  std::string_view name;
  bool operator==(const NameUnderParent&) const = default;
};

struct NameUnderParentHash {
  std::size_t operator()(const NameUnderParent& key) const {
    return std::hash<std::string_view>{}(key.name) ^ (std::hash<const Object*>{}(key.parent) << 1);
  }
};

}  // namespace

void SayRepeatedNames(std::span<Object* const> loaded, const std::string& fileName) {
  std::unordered_set<NameUnderParent, NameUnderParentHash> seen;
  seen.reserve(loaded.size());
  const Object* first = nullptr;
  std::size_t repeats = 0;
  for (const Object* object : loaded) {
    if (object->GetName().empty() || object->GetParent() == nullptr ||
        seen.insert({object->GetParent(), object->GetName()}).second) continue;
    if (first == nullptr) first = object;
    ++repeats;
  }
  if (first == nullptr) return;
  std::string line = "Object file " + fileName + ": two objects are named \"" + first->GetName() + "\" under " +
                     PathOrName(*first->GetParent()) + "; a path finds only the first";
  if (repeats > 1) line += " (" + std::to_string(repeats) + " objects of the file repeat a sibling's name)";
  SayOnce(line + "\n");
}

bool HasChildNamed(const Object& parent, const std::string& name, const Object* except) {
  if (name.empty()) return false;
  for (int i = 0; i < parent.GetChildCount(); ++i) {
    const Object* child = parent.GetChild(i);
    if (child != except && child->GetName() == name) return true;
  }
  return false;
}

}  // namespace tge
