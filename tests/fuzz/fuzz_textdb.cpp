// Feeds arbitrary bytes to the text database reader and walks what it kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/TextDatabase.h"

namespace {

// Walked with a list of its own: a file may hold a chain as deep as it has nodes.
std::size_t CountBelow(const tge::TextNode& root) {
  std::size_t count = 0;
  std::vector<const tge::TextNode*> pending{&root};
  while (!pending.empty()) {
    const tge::TextNode* node = pending.back();
    pending.pop_back();
    count += node->GetChildren().size();
    pending.insert(pending.end(), node->GetChildren().begin(), node->GetChildren().end());
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tge::TextDatabase database;
  if (database.ReadMemory(data, size) && CountBelow(database.GetRoot()) != database.GetNodeCount()) {
    __builtin_trap();
  }
  return 0;
}
