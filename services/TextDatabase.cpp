/*
 * Loads a tree of named nodes, each with a number and a text, from a file or a memory block.
 * ReadStream reads the header and every node into local storage and checks the parent indices.
 * Only then does it link the nodes under root_ and replace the stored nodes, so a refused stream
 * leaves the previous contents in place. FindNode searches the nodes in file order and returns the
 * first exact name match.
 */
#include "services/TextDatabase.h"

#include <algorithm>

#include "core/files/SerializeStream.h"
#include "core/trees/ParentIndices.h"
#include "services/ErrorMessage.h"

namespace tge {
namespace {

// The least a stored node takes: parent, value and two empty strings.
constexpr std::int64_t kMinNodeBytes = 16;

}  // namespace

void TextNode::Serialize(SerializeStream& stream) {
  if (stream.GetVersion() < 1) return;
  stream.SerializeDword(&value_);
  stream.SerializeString(name_);
  stream.SerializeString(text_);
}

TextDatabase::TextDatabase() = default;

int TextDatabase::Read(const std::string& fileName) {
  SerializeStream stream;
  if (!stream.OpenAndLoad(fileName)) return FormatErrorMessage("Error Opening File: %s", fileName.c_str());
  if (!ReadStream(stream)) return FormatErrorMessage("Bad text database %s", fileName.c_str());
  fileName_ = fileName;
  return 1;
}

int TextDatabase::ReadMemory(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);
  SerializeStream stream;
  return stream.OpenMemoryBuffer(copy.size(), "rb", copy.data()) && ReadStream(stream);
}

int TextDatabase::ReadStream(SerializeStream& stream) {
  std::uint32_t version = 0, format = 0, codePage = kDefaultCodePage, count = 0;
  stream.SerializeDword(&version);
  // The header grows with the version: 0 has no count and so no nodes, 1 adds the count, 2 the
  // format, 3 and up the code page.
  if (version > 1) stream.SerializeDword(&format);
  if (version > 2) stream.SerializeDword(&codePage);
  if (version >= 1) stream.SerializeDword(&count);
  // Each node takes at least 16 bytes, so a count above the bytes left divided by 16 is refused
  // before anything is allocated: 160 bytes left allow at most 10 nodes.
  if (stream.Failed() || count > (stream.GetSize() - stream.Tell()) / kMinNodeBytes) return 0;
  stream.SetVersion(static_cast<int>(std::min<std::uint32_t>(version, 0x7fffffff)));

  std::vector<std::int32_t> parents(count);
  std::vector<std::unique_ptr<TextNode>> nodes(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    stream.SerializeDword(&parents[i]);
    nodes[i] = std::make_unique<TextNode>();
    nodes[i]->Serialize(stream);
  }
  if (stream.Failed() || CheckParentIndices(parents).fault != ParentIndexCheck::Fault::kNone) return 0;

  root_.children_.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    // Any index other than -1 is used directly as a position in nodes, which relies on the check
    // above.
    TextNode* parent = parents[i] == -1 ? &root_ : nodes[static_cast<std::size_t>(parents[i])].get();
    nodes[i]->parent_ = parent;
    parent->children_.push_back(nodes[i].get());
  }
  nodes_ = std::move(nodes);
  format_ = format;
  codePage_ = codePage;
  return 1;
}

const TextNode* TextDatabase::FindNode(const std::string& name) const {
  for (const auto& node : nodes_) {
    if (node->name_ == name) return node.get();
  }
  return nullptr;
}

}  // namespace tge
