/*
 * Turns triangle corner lists into a NavMeshData whose triangles are wound one way and linked to
 * their neighbours across shared edges. It also builds such lists for a flat grid of square cells.
 * BuildNavMesh walks the faces once, flipping any with negative Winding, and pairs edges through a
 * map of edges seen only once so far. The grid builders only produce vertices and faces and hand
 * them to BuildNavMesh.
 */
#include "tools/NavMeshBuilder.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tge {
namespace {

// Positive when the corners run the way the ground test counts as inside.
float Winding(const Vector3& a, const Vector3& b, const Vector3& c) {
  // The xz cross product of ab and ac: for a (0,0,0), b (0,0,1) and c (1,0,0) it is 1·1 − 0·0 = 1,
  // positive.
  return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

}  // namespace

NavMeshData BuildNavMesh(std::vector<Vector3> vertices, const std::vector<std::array<std::int32_t, 3>>& faces) {
  NavMeshData mesh{std::move(vertices), {}};
  // Keys each edge by its sorted corner pair so either direction matches, and holds the triangle
  // and edge slot that first used it until a second triangle claims it.
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::int32_t, int>> openEdges;
  for (const auto& face : faces) {
    NavTriangle triangle;
    std::copy(face.begin(), face.end(), triangle.vertex);
    const auto& v = mesh.vertices;
    // Swapping corners 1 and 2 reverses the winding, so every stored triangle is positive.
    if (Winding(v[face[0]], v[face[1]], v[face[2]]) < 0) std::swap(triangle.vertex[1], triangle.vertex[2]);
    const auto index = static_cast<std::int32_t>(mesh.triangles.size());
    for (int edge = 0; edge < 3; ++edge) {
      const std::int32_t a = triangle.vertex[edge];
      const std::int32_t b = triangle.vertex[(edge + 1) % 3];
      const auto key = std::minmax(a, b);
      const auto open = openEdges.find(key);
      // An edge met only once is a border and keeps the neighbour value NavTriangle was built
      // with.
      if (open == openEdges.end()) {
        openEdges.emplace(key, std::make_pair(index, edge));
        continue;
      }
      // The second triangle on an edge links both ways and removes the entry, so a third triangle
      // on that edge opens a fresh entry.
      triangle.neighbour[edge] = open->second.first;
      mesh.triangles[static_cast<std::size_t>(open->second.first)].neighbour[open->second.second] = index;
      openEdges.erase(open);
    }
    mesh.triangles.push_back(triangle);
  }
  return mesh;
}

NavMeshData BuildGridNavMesh(int cellsX, int cellsZ, float cell, const Vector3& origin,
                             const std::function<bool(int x, int z)>& wall) {
  std::vector<Vector3> vertices;
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      vertices.push_back({origin.x + static_cast<float>(x) * cell, origin.y, origin.z + static_cast<float>(z) * cell});
    }
  }
  // Row-major index of grid corner (x, z) in rows of cellsX + 1: in a 2-wide grid, corner (1, 1)
  // is 1·3 + 1 = 4.
  const auto corner = [cellsX](int x, int z) { return static_cast<std::int32_t>(z * (cellsX + 1) + x); };
  std::vector<std::array<std::int32_t, 3>> faces;
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // An empty wall function leaves every cell open.
      if (wall && wall(x, z)) continue;
      // Both triangles split the cell along its (x, z+1) to (x+1, z) diagonal and already have
      // positive Winding, so BuildNavMesh keeps their corner order.
      faces.push_back({corner(x, z), corner(x, z + 1), corner(x + 1, z)});
      faces.push_back({corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z)});
    }
  }
  return BuildNavMesh(std::move(vertices), faces);
}

NavMeshData BuildGridNavMesh(int cellsX, int cellsZ, float cell, float y,
                             const std::function<bool(int x, int z)>& wall) {
  // The same grid with its first corner at the world origin, raised to height y.
  return BuildGridNavMesh(cellsX, cellsZ, cell, Vector3{0, y, 0}, wall);
}

}  // namespace tge
