// The objects scripts reach as "global/<name>": for each name, the objects
// listed under it in the order they joined, the first of them the one a
// path reaches. Listing, leaving and a look-up cost the same however many
// objects are listed. Entries hold weak references: an object that is gone
// without leaving reads null and is passed over, and its entry goes when an
// object takes its place or it asks to leave.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/MemoryBudget.h"
#include "core/object/ObjectRef.h"

namespace tge {

class GlobalAccessList {
 public:
  GlobalAccessList() = default;
  GlobalAccessList(const GlobalAccessList&) = delete;
  GlobalAccessList& operator=(const GlobalAccessList&) = delete;

  // Lists the object last under its name. One listed already keeps its
  // place, unless it was renamed since: then it moves to its new name.
  void Add(Object& object);
  void Remove(const Object& object);
  // The first listed object alive under name; null when none.
  Object* Find(std::string_view name) const;

 private:
  struct Entry {
    ObjectRef<Object> ref;
    std::string name;
    Entry* previous = nullptr;
    Entry* next = nullptr;
  };
  struct Chain {
    Entry* first = nullptr;
    Entry* last = nullptr;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  void Link(Entry& entry);
  void Unlink(const Entry& entry);

  // An entry's node in each table, its name and its weak reference's share.
  static constexpr std::size_t kBytesPerEntry = 192;
  std::unordered_map<const Object*, Entry> entries_;
  std::unordered_map<std::string, Chain, Hash, std::equal_to<>> chains_;
  MemoryCharge charge_;
};

}  // namespace tge
