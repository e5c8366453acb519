/*
 * Sizes and creates the device buffers behind a mesh part. VertexBufferBytes computes the vertex
 * bytes in 64 bits and saturates on overflow. CreateGeometryBuffers refuses sizes past 32 bits,
 * creates the index buffer and then the vertex buffer, and copies the layout's counts into the new
 * geometry.
 */
#include "services/resources/MeshGeometry.h"

#include <limits>

#include "services/ErrorMessage.h"

namespace tge {
namespace {

constexpr std::uint64_t kTriangleIndexBytes = 6;

bool FitsBuffer(std::uint64_t bytes) { return bytes <= std::numeric_limits<std::uint32_t>::max(); }

}  // namespace

std::uint64_t VertexBufferBytes(std::uint32_t vertexCount, std::uint32_t vertexSize, std::uint32_t vertexSetCount) {
  std::uint64_t bytes = 0;
  // Two 32-bit factors cannot overflow 64 bits, so only the product with vertexCount is checked.
  // For example, 2 sets × 32 bytes × 1000 vertices gives 64000.
  if (__builtin_mul_overflow(std::uint64_t{vertexSetCount} * vertexSize, vertexCount, &bytes)) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return bytes;
}

std::unique_ptr<MeshGeometry> CreateGeometryBuffers(gfx::Device& device, const GeometryLayout& layout) {
  const std::uint64_t indexBytes = layout.triangleCount * kTriangleIndexBytes;
  const std::uint64_t vertexBytes = VertexBufferBytes(layout.vertexCount, layout.vertexSize, layout.vertexSetCount);
  // The device takes 32-bit sizes, so anything above 4294967295 is refused before the casts below.
  if (!FitsBuffer(indexBytes) || !FitsBuffer(vertexBytes)) {
    FormatErrorMessage("Geometry of %u vertices and %u triangles is too large", layout.vertexCount,
                       layout.triangleCount);
    return nullptr;
  }
  auto geometry = std::make_unique<MeshGeometry>();
  // No index buffer without triangles and no vertex buffer for zero vertex bytes; those pointers
  // stay null.
  if (layout.triangleCount > 0 &&
      !gfx::Succeeded(device.CreateIndexBuffer(std::uint32_t(indexBytes), layout.usage, gfx::kFormatIndex16,
                                               layout.pool, &geometry->indexBuffer))) {
    FormatErrorMessage("Error Creating Index Buffer");
    // Returning drops the geometry and with it any index buffer already created.
    return nullptr;
  }
  if (vertexBytes > 0 &&
      !gfx::Succeeded(device.CreateVertexBuffer(std::uint32_t(vertexBytes), layout.usage, layout.vertexFormat,
                                                layout.pool, &geometry->vertexBuffer))) {
    FormatErrorMessage("Error Creating Vertex Buffer");
    return nullptr;
  }
  geometry->vertexFormat = layout.vertexFormat;
  geometry->vertexSize = layout.vertexSize;
  geometry->vertexCount = layout.vertexCount;
  geometry->triangleCount = layout.triangleCount;
  geometry->vertexSetCount = layout.vertexSetCount;
  // Drawn primitives start equal to the triangle count; secondCount stays 0.
  geometry->primitiveCount = layout.triangleCount;
  return geometry;
}

}  // namespace tge
