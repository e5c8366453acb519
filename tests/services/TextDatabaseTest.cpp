/*
 * Tests TextDatabase on files built in memory: a version word, header fields that depend on it, a
 * node count, then for each node a parent index (-1 for the root), a value and a length-prefixed
 * name and text. A refused read returns 0 and keeps the tree from the last good read.
 */
#include "services/TextDatabase.h"

#include <gtest/gtest.h>

#include "tests/services/TestBytes.h"

namespace tge {
namespace {

using test::Bytes;

int Read(TextDatabase& db, const Bytes& bytes) { return db.ReadMemory(bytes.data.data(), bytes.data.size()); }

// The parent is an index into the file's node list, so it may point to a node that comes later in
// the file.
Bytes& Node(Bytes& bytes, std::int32_t parent, std::int32_t value, const std::string& name, const std::string& text) {
  return bytes.I32(parent).I32(value).Str(name).Str(text);
}

TEST(TextDatabase, BuildsTheTreeAndFindsTheFirstNodeByExactName) {
  Bytes file;
  // With version 3, the format (9) and the code page (1250) come before the node count of four.
  file.U32(3).U32(9).U32(1250).U32(4);
  Node(file, 2, 10, "Menu\\Start", "Start game");  // forward reference
  Node(file, -1, 11, "Dup", "first");
  Node(file, -1, 12, "Menu", "");
  Node(file, 1, 13, "Dup", "second");
  TextDatabase db;
  ASSERT_EQ(Read(db, file), 1);
  EXPECT_EQ(db.GetNodeCount(), 4u);
  EXPECT_EQ(db.GetFormat(), 9u);
  EXPECT_EQ(db.GetCodePage(), 1250u);
  const TextNode* start = db.FindNode("Menu\\Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->GetText(), "Start game");
  EXPECT_EQ(start->GetValue(), 10);
  EXPECT_EQ(start->GetParent(), db.FindNode("Menu"));
  // FindNode returns the first exact, case-sensitive match, and the root's own name is never
  // found.
  EXPECT_EQ(db.FindNode("Dup")->GetText(), "first");
  EXPECT_EQ(db.FindNode("Dup")->GetChildren().size(), 1u);
  EXPECT_EQ(db.FindNode("menu\\start"), nullptr);
  EXPECT_EQ(db.FindNode("Word Tessary"), nullptr);
  EXPECT_EQ(db.GetRoot().GetChildren().size(), 2u);
  EXPECT_EQ(db.GetRoot().GetName(), "Word Tessary");
}

TEST(TextDatabase, OldVersionsLackTheirFields) {
  Bytes v1;
  v1.U32(1).U32(1);
  Node(v1, -1, 5, "A", "a");
  TextDatabase db;
  ASSERT_EQ(Read(db, v1), 1);
  EXPECT_EQ(db.GetCodePage(), TextDatabase::kDefaultCodePage);
  EXPECT_EQ(db.GetFormat(), 0u);
  EXPECT_EQ(db.FindNode("A")->GetText(), "a");
  // Version 0 on its own reads as an empty database and replaces the earlier tree.
  ASSERT_EQ(Read(db, Bytes().U32(0)), 1);
  EXPECT_EQ(db.GetNodeCount(), 0u);
  EXPECT_EQ(db.FindNode("A"), nullptr);
  EXPECT_TRUE(db.GetRoot().GetChildren().empty());
}

TEST(TextDatabase, BadFilesAreRefusedAndTheOldTreeKept) {
  Bytes good;
  good.U32(1).U32(1);
  Node(good, -1, 0, "Keep", "kept");
  Bytes outOfRange;
  outOfRange.U32(1).U32(1);
  Node(outOfRange, 1, 0, "A", "");
  Bytes cycle;
  cycle.U32(1).U32(2);
  Node(cycle, 1, 0, "A", "");
  Node(cycle, 0, 0, "B", "");
  Bytes selfParent;
  selfParent.U32(1).U32(1);
  Node(selfParent, 0, 0, "A", "");
  Bytes truncated;
  truncated.U32(1).U32(1).I32(-1).I32(0).U32(50);
  // Refused in order: a parent index past the end, a two-node cycle, a node that is its own
  // parent, a name claiming 50 missing bytes, a count of a million with no nodes, and version 3
  // with no header.
  const std::vector<Bytes> cases = {outOfRange, cycle, selfParent, truncated, Bytes().U32(1).U32(1000000),
                                    Bytes().U32(3)};
  TextDatabase db;
  ASSERT_EQ(Read(db, good), 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Read(db, cases[i]), 0) << i;
    ASSERT_NE(db.FindNode("Keep"), nullptr) << i;
    EXPECT_EQ(db.GetRoot().GetChildren().size(), 1u) << i;
  }
  EXPECT_EQ(db.Read("no/such/file.qbw"), 0);
}

// A chain as deep as the file is long, listed deepest first, reads whole;
// the same chain closed into a loop at its far end is refused.
TEST(TextDatabase, DeepChainsReadWholeAndLoopsAtTheirEndAreRefused) {
  constexpr std::int32_t kDepth = 60000;
  // Node i has parent i+1, giving a chain kDepth links long; lastParent either hangs Top from the
  // root or joins it back to N0 or to the middle node, closing a loop.
  const auto chain = [&](std::int32_t lastParent) {
    Bytes file;
    file.U32(1).U32(kDepth);
    for (std::int32_t i = 0; i < kDepth - 1; ++i) Node(file, i + 1, i, "N" + std::to_string(i), "");
    return std::move(Node(file, lastParent, 0, "Top", ""));
  };
  TextDatabase db;
  ASSERT_EQ(Read(db, chain(-1)), 1);
  ASSERT_EQ(db.GetRoot().GetChildren().size(), 1u);
  EXPECT_EQ(db.GetRoot().GetChildren()[0]->GetName(), "Top");
  EXPECT_EQ(db.FindNode("N0")->GetParent(), db.FindNode("N1"));
  EXPECT_EQ(Read(db, chain(0)), 0);
  EXPECT_EQ(Read(db, chain(kDepth / 2)), 0);
  // The refused loops kept the first chain's nodes.
  EXPECT_EQ(db.GetNodeCount(), static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace tge
