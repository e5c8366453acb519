// Items found by name (or by another key) as the first of that name in
// their order, at the same cost however many items there are: for each
// name, the items bearing it,
// kept in order by a number each item carries that grows along the items
// (OrderOf). An item joining last is appended; one placed among others (a
// rename) goes in by a binary search and moves the later items of its name,
// and so does one leaving: Add and Remove answer how many they moved, the
// work for their caller to charge. Names are compared exactly. The index's
// bytes are charged to the memory budget, never refused: the items were.
//
// A large parent's children (Object's child index), a Data's values and a
// ListBox's items (core/NamedEntries.h) and an object's script records by
// name and by event id (ScriptRecords) are found through it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/MemoryBudget.h"

namespace tge {

template <class Item, std::uint64_t (*OrderOf)(const Item&), class Key = std::string>
class NamedInOrder {
 public:
  // What a look-up takes: a view of a text key.
  using Lookup = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  std::size_t Add(Lookup name, const Item& item) {
    std::vector<Item>& named = byName_.try_emplace(Key(name)).first->second;
    ++items_;
    Charge();
    if (named.empty() || Before(named.back(), item)) {
      named.push_back(item);
      return 0;
    }
    const auto at = std::lower_bound(named.begin(), named.end(), item, Before);
    const auto moved = static_cast<std::size_t>(named.end() - at);
    named.insert(at, item);
    return moved;
  }

  // Nothing happens for an item not found under the name.
  std::size_t Remove(Lookup name, const Item& item) {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return 0;
    std::vector<Item>& named = found->second;
    const auto at = std::lower_bound(named.begin(), named.end(), item, Before);
    if (at == named.end() || OrderOf(*at) != OrderOf(item)) return 0;
    const auto moved = static_cast<std::size_t>(named.end() - at - 1);
    named.erase(at);
    if (named.empty()) byName_.erase(found);
    --items_;
    Charge();
    return moved;
  }

  // The items bearing name, in order; null when none does.
  const std::vector<Item>* Find(Lookup name) const {
    const auto found = byName_.find(name);
    return found != byName_.end() ? &found->second : nullptr;
  }

  // Room for count names without growing.
  void Reserve(std::size_t count) {
    byName_.reserve(count);
    Charge();
  }

  void Clear() {
    byName_.clear();
    items_ = 0;
    Charge();
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(Lookup name) const { return std::hash<Lookup>{}(name); }
  };

  static bool Before(const Item& a, const Item& b) { return OrderOf(a) < OrderOf(b); }
  void Charge() { charge_.Set(items_ * kBytesPerItem + byName_.bucket_count() * sizeof(void*)); }

  // A name's node with its text, and an item's place in its name's list.
  static constexpr std::size_t kBytesPerItem = 96 + sizeof(Item);
  std::unordered_map<Key, std::vector<Item>, Hash, std::equal_to<>> byName_;
  std::size_t items_ = 0;
  MemoryCharge charge_;
};

}  // namespace tge
