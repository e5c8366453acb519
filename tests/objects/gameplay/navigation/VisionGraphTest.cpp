/*
 * Tests VisionGraph point editing, its position and editor commands, and saving and loading with a
 * navigation mesh. It also checks the memory budget and that corrupt records are refused. Apply
 * drives one edit by setting the current, second and link indices and then making one call.
 * Describe and DescribeNodes turn the points, links and nodes into strings that can be compared.
 * VisionGraphFileTest builds a three-point graph named "Paths" with a grid mesh, and its Save and
 * Load helpers run Serialize over a memory SerializeStream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/trees/ObjectFile.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "tools/NavMeshBuilder.h"

namespace tge::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each edit maps to exactly one graph call in Apply.
enum class Edit { kCreate, kDelete, kConnect, kDisconnect };

// second and link default to 0, so every step sets all three indices and no value is left over
// from an earlier step.
struct Step {
  Edit edit;
  std::int32_t current;
  std::int32_t second = 0;
  std::int32_t link = 0;
};

// The three indices are set before the edit call, because CreatePoint, DeletePoint, ConnectPoints
// and DisconnectPoint act on whatever indices are set at that moment.
void Apply(VisionGraph& graph, const Step& step) {
  graph.SetCurrentPoint(step.current);
  graph.SetSecondPoint(step.second);
  graph.SetLinkIndex(step.link);
  switch (step.edit) {
    case Edit::kCreate: graph.CreatePoint(); break;
    case Edit::kDelete: graph.DeletePoint(); break;
    case Edit::kConnect: graph.ConnectPoints(); break;
    case Edit::kDisconnect: graph.DisconnectPoint(); break;
  }
}

// "name(links) ..." in point order.
std::string Describe(const VisionGraph& graph) {
  std::string out;
  for (int i = 0; i < graph.GetPointCount(); ++i) {
    const VisionPoint* point = graph.GetPoint(i);
    out += (i > 0 ? " " : "") + point->name + "(";
    // Links are listed in the order they are stored, with duplicates kept, so a point linked twice
    // shows its neighbour twice.
    for (std::size_t k = 0; k < point->links.size(); ++k) out += (k > 0 ? "," : "") + point->links[k]->name;
    out += ")";
  }
  return out;
}

// Creating at current 0 puts the new point at the front. Points are named 0, 1, 2 in the order
// they are made, so three creates read "2() 1() 0()".
constexpr Step kCreate0{Edit::kCreate, 0};

TEST(VisionGraphTest, PointEditing) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* expected;
  };
  // Worked cases. Three creates give "2 1 0"; with current 2, which is point "0", the new point
  // "3" goes in before it, giving "2 1 3 0". Deleting index 2 removes "0", and the next point made
  // is named "3". Connecting current 0 ("1") with second 1 ("0") links both ways each time it is
  // done. Disconnect at current 1 ("0") with link 0 removes only that point's link.
  const Case cases[] = {
      {"each new point goes to the front", {kCreate0, kCreate0, kCreate0}, "2() 1() 0()"},
      {"before the current point", {kCreate0, kCreate0, kCreate0, {Edit::kCreate, 2}}, "2() 1() 3() 0()"},
      {"a negative current point inserts at the front", {kCreate0, kCreate0, {Edit::kCreate, -4}}, "2() 1() 0()"},
      {"a delete frees no name another point holds",
       {kCreate0, kCreate0, kCreate0, {Edit::kDelete, 2}, kCreate0},
       "3() 2() 1()"},
      {"connecting twice links twice",
       {kCreate0, kCreate0, {Edit::kConnect, 0, 1}, {Edit::kConnect, 0, 1}},
       "1(0,0) 0(1,1)"},
      {"disconnect removes one direction",
       {kCreate0, kCreate0, {Edit::kConnect, 0, 1}, {Edit::kDisconnect, 1, 0, 0}},
       "1(0) 0()"},
      {"disconnect with an invalid point or link does nothing",
       {kCreate0, kCreate0, {Edit::kConnect, 0, 1}, {Edit::kDisconnect, 5}, {Edit::kDisconnect, -1},
        {Edit::kDisconnect, 0, 0, 3}},
       "1(0) 0(1)"},
      {"connect needs two valid points", {kCreate0, {Edit::kConnect, 0, 4}, {Edit::kConnect, -1, 0}}, "0()"},
      {"delete drops the links to the point",
       {kCreate0, kCreate0, kCreate0, {Edit::kConnect, 0, 1}, {Edit::kConnect, 2, 1}, {Edit::kDelete, 1}},
       "2() 0()"},
      {"delete out of range does nothing", {kCreate0, {Edit::kDelete, 1}, {Edit::kDelete, -1}}, "0()"},
  };
  // A fresh graph per case keeps the point names starting again at 0.
  for (const Case& c : cases) {
    VisionGraph graph;
    for (const Step& step : c.steps) Apply(graph, step);
    EXPECT_EQ(Describe(graph), c.expected) << c.what;
  }
}

// Two points are made and linked to each other. kEditorCurrentPoint selects index 1, and the
// position commands then act on that point.
TEST(VisionGraphTest, PositionCommandsActOnTheCurrentPointAndRebuildNodes) {
  VisionGraph graph;
  graph.CreatePoint();
  graph.CreatePoint();
  graph.SetSecondPoint(1);
  graph.ConnectPoints();
  std::int32_t index = 1;
  graph.ExecuteCommand(VisionGraph::kEditorCurrentPoint, &index);
  Vector3 at{1.7f, -2.5f, 3};
  graph.ExecuteCommand(VisionGraph::kSetPosition, &at);
  Vector3 read;
  graph.ExecuteCommand(VisionGraph::kGetPosition, &read);
  EXPECT_FLOAT_EQ(read.x, 1.7f);
  const VisionPoint* point = graph.GetPoint(1);
  EXPECT_EQ(point->node.x, 1);
  // The node takes the position truncated toward zero: 1.7 becomes 1 and -2.5 becomes -2.
  EXPECT_EQ(point->node.y, -2);
  ASSERT_EQ(point->node.linked.size(), 2u);
  EXPECT_EQ(point->node.linked[0], &graph.GetPoint(0)->node);
  // A position no int32 holds gives a node at the range's end, NaN at 0.
  Vector3 far{1e20f, std::nanf(""), -1e20f};
  graph.ExecuteCommand(VisionGraph::kSetPosition, &far);
  EXPECT_GT(point->node.x, 2147483000);
  EXPECT_EQ(point->node.y, 0);
  EXPECT_LT(point->node.z, -2147483000);
  // An index past the points leaves nothing current. The set is then ignored and the get gives an
  // x of 0.
  index = 7;
  graph.ExecuteCommand(VisionGraph::kEditorCurrentPoint, &index);
  graph.ExecuteCommand(VisionGraph::kSetPosition, &at);
  graph.ExecuteCommand(VisionGraph::kGetPosition, &read);
  EXPECT_EQ(read.x, 0.0f);

  std::vector<std::string> names;
  graph.ExecuteCommand(VisionGraph::kEditorPointNames, &names);
  // The names come back in point order, the same order Describe uses.
  EXPECT_EQ(names, (std::vector<std::string>{"1", "0"}));
}

// Without services the test path starts at the origin's triangle.
TEST(VisionGraphTest, ThePathTestSearchesToARandomTriangle) {
  VisionGraph graph;
  // With no mesh, the path test leaves the path empty.
  graph.ExecuteCommand(VisionGraph::kEditorPathTest, nullptr);
  EXPECT_TRUE(graph.GetTestPath().waypoints.empty());
  const NavMeshData data = BuildGridNavMesh(4, 4, 2.0f, 0.0f);
  ASSERT_TRUE(graph.GetMesh().SetMesh(data.vertices, data.triangles));
  graph.ExecuteCommand(VisionGraph::kEditorPathTest, nullptr);
  ASSERT_FALSE(graph.GetTestPath().waypoints.empty());
  for (const PathWaypoint& waypoint : graph.GetTestPath().waypoints) EXPECT_FLOAT_EQ(waypoint.position.y, 0.5f);
  std::vector<std::string> lines;
  graph.ExecuteCommand(VisionGraph::kEditorTriangleLines, &lines);
  // The 4 by 4 grid gives 32 triangle lines, which is two per grid cell.
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0].substr(0, 8), "F: 000, ");
}

// SetUp gives the graph "2(0) 1() 0(2)". Current 0 is point "2" and second 2 is point "0", and
// connecting them links both ways. The mesh is a 3 by 2 grid with the cell at (1, 1) left out. The
// parent does not pass on orientation, so placing the graph under it only moves it.
class VisionGraphFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph.SetName("Paths");
    for (int i = 0; i < 3; ++i) graph.CreatePoint();
    graph.SetCurrentPoint(0);
    graph.SetSecondPoint(2);
    graph.ConnectPoints();
    const NavMeshData data = BuildGridNavMesh(3, 2, 2.0f, 0.0f, [](int x, int z) { return x == 1 && z == 1; });
    ASSERT_TRUE(graph.GetMesh().SetMesh(data.vertices, data.triangles));
    parent.SetInheritOrientation(false);
  }

  // The buffer is 64 KiB and is trimmed to the bytes written. EXPECT is used here because ASSERT
  // cannot be used in a function that returns a value.
  static Bytes Save(VisionGraph& graph, int version = SerializeStream::kLatestVersion) {
    Bytes bytes(1 << 16);
    SerializeStream stream;
    EXPECT_TRUE(stream.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
    stream.SetVersion(version);
    EXPECT_TRUE(graph.Serialize(stream));
    bytes.resize(static_cast<std::size_t>(stream.Tell()));
    return bytes;
  }

  // Takes the bytes by value so it has a writable buffer to hand to OpenMemoryBuffer. It returns
  // true only when Serialize succeeds and every byte has been used, so leftover bytes count as a
  // failure.
  static bool Load(VisionGraph& graph, Bytes bytes, int version = SerializeStream::kLatestVersion) {
    SerializeStream stream;
    if (!stream.OpenMemoryBuffer(bytes.size(), "rb", bytes.data())) return false;
    stream.SetVersion(version);
    return graph.Serialize(stream) && stream.Tell() == static_cast<std::int64_t>(bytes.size());
  }

  // Overwrites four bytes at offset in host byte order. Offsets come from the file layout worked
  // out in each test.
  static void Patch(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
  }

  // The graph placed under a parent at x.
  VisionGraph& Place(std::unique_ptr<Object> placed, float x) {
    // The parent is moved before the graph is added, so Precalculate computes the world vertices
    // with the parent's x offset.
    parent.SetPosition({x, 0, 0}, true);
    auto& child = static_cast<VisionGraph&>(*parent.AddChild(std::move(placed)));
    child.Precalculate();
    return child;
  }

  VisionGraph graph;
  Object parent;
};

// The loaded graph is placed at x 10 and its first world vertex is at 10. A clone placed at x 4
// has its triangle centres 6 lower. Both still save to the same bytes as the unplaced graph.
TEST_F(VisionGraphFileTest, SavingAPlacedGraphOrACloneKeepsItsVertices) {
  const Bytes first = Save(graph);
  auto loaded = std::make_unique<VisionGraph>();
  ASSERT_TRUE(Load(*loaded, first));
  EXPECT_EQ(Describe(*loaded), "2(0) 1() 0(2)");
  VisionGraph& placed = Place(std::move(loaded), 10);
  EXPECT_FLOAT_EQ(placed.GetMesh().GetWorldVertices()[0].x, 10.0f);
  EXPECT_EQ(Save(placed), first);
  // Placing again, or a clone placed elsewhere, moves nothing twice.
  placed.Precalculate();
  EXPECT_FLOAT_EQ(placed.GetMesh().GetWorldVertices()[0].x, 10.0f);
  ObjectFactory factory;
  factory.RegisterType<VisionGraph>(kClassVisionGraph);
  VisionGraph& clonePlaced = Place(factory.Make(kClassVisionGraph, &placed), 4);
  EXPECT_EQ(Describe(clonePlaced), "2(0) 1() 0(2)");
  EXPECT_FLOAT_EQ(clonePlaced.GetMesh().GetWorldVertices()[0].x, 4.0f);
  EXPECT_FLOAT_EQ(clonePlaced.GetMesh().GetTriangles()[0].centre.x, placed.GetMesh().GetTriangles()[0].centre.x - 6);
  EXPECT_EQ(Save(clonePlaced), first);
}

// Each node as "x,y,z:" and the indices of the points whose nodes it is
// linked with, in order of index.
std::string DescribeNodes(const VisionGraph& graph) {
  std::string out;
  for (int i = 0; i < graph.GetPointCount(); ++i) {
    const VisionNode& node = graph.GetPoint(i)->node;
    std::vector<int> linked;
    for (const VisionNode* other : node.linked) {
      for (int k = 0; k < graph.GetPointCount(); ++k) {
        if (&graph.GetPoint(k)->node == other) linked.push_back(k);
      }
    }
    // The two link lists are sorted because their order can differ between nodes built by edits
    // and nodes built by a load.
    std::sort(linked.begin(), linked.end());
    out += " " + std::to_string(node.x) + "," + std::to_string(node.y) + "," + std::to_string(node.z) + ":";
    for (int k : linked) out += std::to_string(k) + ",";
  }
  return out;
}

// The nodes follow each edit where it happens; a load builds them whole
// from the links, and both must agree.
TEST_F(VisionGraphFileTest, NodesFollowEachEditAsALoadBuildsThem) {
  // The steps mix valid edits with out-of-range, self and one-sided ones. The z position of 1e12
  // reaches the end of the node's range, so both building paths are checked at the edges too.
  const std::vector<Step> steps = {
      kCreate0, kCreate0, {Edit::kConnect, 1, 3}, {Edit::kConnect, 2, 2}, {Edit::kConnect, 4, 1},
      {Edit::kDisconnect, 4, 0, 1}, {Edit::kCreate, 3}, {Edit::kDelete, 1}, {Edit::kConnect, 0, 3},
  };
  for (const Step& step : steps) Apply(graph, step);
  graph.SetCurrentPoint(2);
  Vector3 at{-3.5f, 7, 1e12f};
  graph.ExecuteCommand(VisionGraph::kSetPosition, &at);
  VisionGraph loaded;
  ASSERT_TRUE(Load(loaded, Save(graph)));
  EXPECT_EQ(Describe(loaded), Describe(graph));
  EXPECT_EQ(DescribeNodes(graph), DescribeNodes(loaded));
}

// What the points hold is charged as they grow, refused whole past the
// budget, given back as they go, and charged again to a copy.
TEST_F(VisionGraphFileTest, PointsAndLinksAreChargedToTheBudget) {
  // The copy is charged exactly its bytes beyond Object's own, and destroying it gives them all
  // back.
  MemoryBudget& budget = GetMemoryBudget();
  const std::size_t empty = VisionGraph().GetChargedBytes();
  EXPECT_GT(graph.GetChargedBytes(), empty + 3 * sizeof(VisionPoint));
  ObjectFactory factory;
  factory.RegisterType<VisionGraph>(kClassVisionGraph);
  const std::size_t before = budget.Used();
  std::unique_ptr<Object> copy = factory.Make(kClassVisionGraph, &graph);
  EXPECT_EQ(budget.Used() - before, copy->GetChargedBytes() - copy->Object::GetChargedBytes());
  copy.reset();
  EXPECT_EQ(budget.Used(), before);

  // SetLimit returns the old limit. Setting the limit to the current use refuses any growth, so
  // the new point and its link are not made, and the old limit is then put back.
  const std::size_t limit = budget.SetLimit(budget.Used());
  graph.CreatePoint();
  graph.SetCurrentPoint(1);
  graph.SetSecondPoint(2);
  graph.ConnectPoints();
  budget.SetLimit(limit);
  EXPECT_EQ(Describe(graph), "2(0) 1() 0(2)") << "nothing made past the budget";
  EXPECT_EQ(budget.Used(), before);
  graph.SetCurrentPoint(0);
  // Deleting at index 0 three times removes every point, and the charge falls back to that of an
  // empty graph.
  for (int i = 0; i < 3; ++i) graph.DeletePoint();
  EXPECT_EQ(graph.GetChargedBytes(), empty);
}

TEST_F(VisionGraphFileTest, AVersion8RecordHasPointsButNoMesh) {
  VisionGraph loaded;
  // A record saved and loaded at version 8 keeps the points but has no mesh.
  ASSERT_TRUE(Load(loaded, Save(graph, 8), 8));
  EXPECT_EQ(Describe(loaded), "2(0) 1() 0(2)");
  EXPECT_EQ(loaded.GetMesh().GetTriangleCount(), 0u);
}

TEST_F(VisionGraphFileTest, BadCountsAndIndicesAreRefused) {
  const Bytes good = Save(graph);
  const NavMesh& mesh = graph.GetMesh();
  // The mesh ends the record: two counts of 4 bytes, then vertices of 12 bytes and triangles of 40
  // bytes. In each triangle, offset 16 holds a vertex index and offset 20 holds a neighbour.
  const std::size_t meshAt = good.size() - 8 - mesh.GetVertexCount() * 12 - mesh.GetTriangleCount() * 40;
  const std::size_t firstTriangle = meshAt + 8 + mesh.GetVertexCount() * 12;
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"vertex count past the end", meshAt, 100000},
      {"triangle count past the end", meshAt + 4, 0x40000000},
      {"vertex index out of range", firstTriangle + 16, mesh.GetVertexCount()},
      {"negative vertex index", firstTriangle + 16, 0xFFFFFFFF},
      {"neighbour out of range", firstTriangle + 20, mesh.GetTriangleCount()},
      {"neighbour below -1", firstTriangle + 20, 0xFFFFFFFE},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    Patch(bad, c.offset, c.value);
    VisionGraph loaded;
    EXPECT_FALSE(Load(loaded, bad)) << c.what;
    // A refused load leaves no triangles behind.
    EXPECT_EQ(loaded.GetMesh().GetTriangleCount(), 0u) << c.what;
  }
  // The point and link counts: a graph of one unlinked point and no mesh
  // ends with the point count, name, position, link count and mesh counts.
  VisionGraph small;
  small.CreatePoint();
  const Bytes tail = Save(small);
  // 12 bytes from the end is the link count, just before the two mesh counts. The longer offset
  // steps back over the mesh counts, link count, position, name and point count, to reach the
  // point count.
  for (std::size_t fromEnd : {std::size_t{12}, std::size_t{8 + 4 + 12 + 5 + 4}}) {
    Bytes bad = tail;
    Patch(bad, bad.size() - fromEnd, 0x10000000);
    VisionGraph loaded;
    EXPECT_FALSE(Load(loaded, bad)) << fromEnd;
  }
}

// A triangle's vertex index is patched to 99 inside a saved object file. The load must fail, its
// error must name the graph "Paths" in quotes, and the target must be left with no children.
TEST_F(VisionGraphFileTest, AnObjectFileNamesTheGraphItRefuses) {
  GetObjectFactory().RegisterType<VisionGraph>(kClassVisionGraph);
  std::string dataPath;
  const std::string root;
  ObjectFile file(dataPath, root);
  Bytes bytes(1 << 16);
  SerializeStream out;
  ASSERT_TRUE(out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data()));
  auto holder = std::make_unique<Object>();
  Object& top = *holder;
  top.AddChild(GetObjectFactory().Make(kClassVisionGraph, &graph));
  ASSERT_TRUE(file.Save(top, "graph", false, true, &out));
  bytes.resize(static_cast<std::size_t>(out.Tell()));
  const std::size_t triangle = bytes.size() - graph.GetMesh().GetTriangleCount() * 40;
  Patch(bytes, triangle + 16, 99);
  SerializeStream in;
  ASSERT_TRUE(in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data()));
  Object target;
  EXPECT_FALSE(file.Load(target, in, "graph"));
  EXPECT_NE(file.GetError().find("\"Paths\""), std::string::npos) << file.GetError();
  EXPECT_EQ(target.GetChildCount(), 0);
}

}  // namespace
}  // namespace tge::test
