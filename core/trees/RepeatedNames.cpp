#include "core/trees/RepeatedNames.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/SaidOnce.h"

namespace tge {
namespace {

// The first object of the list with the same parent and name as an earlier
// one, and how many such there are. One open-addressed table of indices,
// twice the list's size, holds every object once: a level of 100,000
// objects is looked over in about a millisecond, without a heap block each.
struct Repeats {
  const Object* first = nullptr;
  std::size_t count = 0;
};

Repeats FindRepeats(std::span<Object* const> loaded) {
  Repeats repeats;
  const std::size_t size = std::bit_ceil(loaded.size() * 2 + 1);
  std::vector<std::uint32_t> slots(size, 0);  // an index into loaded, plus 1
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const Object& object = *loaded[i];
    if (object.GetName().empty() || object.GetParent() == nullptr) continue;
    const std::size_t hash = std::hash<std::string_view>{}(object.GetName()) ^
                             std::hash<const Object*>{}(object.GetParent()) * 0x9E3779B97F4A7C15ull;
    for (std::size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
      if (slots[at] == 0) {
        slots[at] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      const Object& earlier = *loaded[slots[at] - 1];
      if (earlier.GetParent() != object.GetParent() || earlier.GetName() != object.GetName()) continue;
      if (repeats.first == nullptr) repeats.first = &object;
      ++repeats.count;
      break;
    }
  }
  return repeats;
}

}  // namespace

void SayRepeatedNames(std::span<Object* const> loaded, const std::string& fileName) {
  const Repeats repeats = FindRepeats(loaded);
  if (repeats.first == nullptr) return;
  std::string line = "Object file " + fileName + ": two objects are named \"" + repeats.first->GetName() +
                     "\" under " + PathOrName(*repeats.first->GetParent()) + "; a path finds only the first";
  if (repeats.count > 1) {
    line += " (" + std::to_string(repeats.count) + " objects of the file repeat a sibling's name)";
  }
  SayOnce(line + "\n");
}

}  // namespace tge
