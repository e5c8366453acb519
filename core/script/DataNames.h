// A Data's entries by name, so that a look-up by name costs the same however
// many entries there are: for each name, the indices of the entries bearing
// it. Adding an entry and renaming one keep it; deleting one, which moves
// every later entry down, has it built again at the next look-up. A Data of
// a few entries, as most are, is searched in place, which costs less than
// hashing the name; the index is built once it holds more.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tge {

struct DataEntry;

class DataNames {
 public:
  // Entries up to this many are compared in place.
  static constexpr std::size_t kScannedEntries = 8;

  // The entry at index was added, or renamed from one name to another.
  void Added(const std::string& name, std::int32_t index);
  void Renamed(std::int32_t index, const std::string& from, const std::string& to);
  // The entries were replaced or moved: the next look-up builds the index.
  void Changed() { stale_ = true; }
  // The first entry bearing the name; -1 when none does.
  std::int32_t Find(std::string_view name, const std::vector<DataEntry>& entries);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::unordered_map<std::string, std::set<std::int32_t>, Hash, std::equal_to<>> indices_;
  bool stale_ = true;
};

}  // namespace tge
