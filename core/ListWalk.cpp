#include "core/ListWalk.h"

#include <atomic>

namespace tge {
namespace {

// One stack for every walk of a thread: a nested walk takes the entries
// above those of the walk around it and gives them back when it ends.
std::vector<ListEntryKey>& KeyStack() {
  thread_local std::vector<ListEntryKey> stack;
  return stack;
}

std::uint64_t NextKey() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ListEntryKey::ListEntryKey() : value_(NextKey()) {}

ListSnapshot::ListSnapshot() : begin_(KeyStack().size()) {}

ListSnapshot::~ListSnapshot() {
  std::vector<ListEntryKey>& stack = KeyStack();
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(begin_), stack.end());
}

void ListSnapshot::Add(ListEntryKey key) { KeyStack().push_back(key); }

std::size_t ListSnapshot::GetCount() const { return KeyStack().size() - begin_; }

ListEntryKey ListSnapshot::Get(std::size_t index) const { return KeyStack()[begin_ + index]; }

}  // namespace tge
