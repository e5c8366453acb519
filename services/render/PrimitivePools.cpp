/*
 * Draws vertex arrays supplied by the caller by copying them into a dynamic vertex ring, one per
 * format in kFormats. Each ring holds kRingVertices vertices and is made in the default pool on
 * first use. A ring's secondCount holds its write position: each batch is appended after the last
 * one under a no-overwrite lock. A batch that would run past the end starts again at 0 under a
 * discard lock. The engine's quad list and point-sprite types become device triangle lists and
 * point lists. Release drops every ring, and the next Draw makes them again.
 */
#include "services/render/PrimitivePools.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/VertexFormat.h"
#include "services/RenderDevice.h"
#include "services/render/MeshDrawing.h"

namespace tge {
namespace {

struct Batch {
  // A deviceType of 0 marks a primitive type that cannot be drawn.
  std::uint32_t deviceType = 0;
  std::uint32_t deviceCount = 0;
  std::uint64_t vertices = 0;  // written into the ring
};

Batch DescribeBatch(std::uint32_t type, std::uint32_t count) {
  // Widened to 64 bits, so 3 * n or 6 * n cannot overflow before it is compared with
  // kRingVertices. For example, a strip of 10 triangles takes 12 vertices, and 5 quads become 10
  // triangles and 30 vertices.
  const std::uint64_t n = count;
  switch (type) {
    case gfx::kPrimLineList: return {gfx::kPrimLineList, count, 2 * n};
    case gfx::kPrimTriangleList: return {gfx::kPrimTriangleList, count, 3 * n};
    case gfx::kPrimTriangleStrip: return {gfx::kPrimTriangleStrip, count, n + 2};
    case gfx::kPrimTriangleFan: return {gfx::kPrimTriangleFan, count, n + 2};
    case kEngineQuadList: return {gfx::kPrimTriangleList, 2 * count, 6 * n};
    case kEnginePointSprites: return {gfx::kPrimPointList, count, n};
    default: return {};
  }
}

std::ptrdiff_t FormatIndex(std::uint32_t format) {
  const auto& formats = PrimitivePools::kFormats;
  const auto it = std::find(formats.begin(), formats.end(), format);
  // The index both picks the ring and must be valid for rings_. A format outside kFormats gives
  // -1.
  return it == formats.end() ? -1 : it - formats.begin();
}

// Every quad A, B, C, D becomes the triangles (A, B, C) and (C, D, A).
void CopyQuads(std::uint8_t* out, const std::uint8_t* in, std::uint32_t quads, std::uint32_t size) {
  // Vertex q*4 + corner is read for each corner. With 24-byte vertices, corner 2 of quad 1 is read
  // from byte (4 + 2) * 24 = 144.
  constexpr int kCorners[6] = {0, 1, 2, 2, 3, 0};
  for (std::uint32_t q = 0; q < quads; ++q) {
    for (int corner : kCorners) {
      std::memcpy(out, in + (std::size_t{q} * 4 + corner) * size, size);
      out += size;
    }
  }
}

}  // namespace

const MeshGeometry* PrimitivePools::GetRing(std::uint32_t vertexFormat) const {
  const std::ptrdiff_t index = FormatIndex(vertexFormat);
  // Null for a format outside kFormats, and for a ring not yet made.
  return index < 0 ? nullptr : rings_[std::size_t(index)].get();
}

void PrimitivePools::Release() {
  for (auto& ring : rings_) ring.reset();
}

MeshGeometry* PrimitivePools::EnsureRing(RenderDevice& device, std::size_t index) {
  // A failed creation leaves the slot empty, so the next call tries again.
  if (!rings_[index]) {
    const std::uint32_t format = kFormats[index];
    rings_[index] = CreateGeometryBuffers(device.Device(), {.vertexCount = kRingVertices,
                                                           .vertexFormat = format,
                                                           .vertexSize = gfx::VertexSize(format),
                                                           .usage = gfx::kUsageWriteOnly | gfx::kUsageDynamic,
                                                           .pool = gfx::kPoolDefault});
  }
  return rings_[index].get();
}

std::size_t PrimitivePools::BatchBytes(std::uint32_t vertexFormat, std::uint32_t primitiveType,
                                      std::uint32_t primitiveCount) {
  const Batch batch = DescribeBatch(primitiveType, primitiveCount);
  if (FormatIndex(vertexFormat) < 0 || batch.deviceType == 0 || batch.vertices > kRingVertices) return 0;
  // Quads are read as 4 vertices each, although 6 are written. For example, 3 quads of 20-byte
  // vertices need 240 bytes from the caller. The result is 0 for an unknown format or type, or for
  // a batch too large for the ring.
  const std::uint64_t read = primitiveType == kEngineQuadList ? std::uint64_t{4} * primitiveCount : batch.vertices;
  return static_cast<std::size_t>(read * gfx::VertexSize(vertexFormat));
}

int PrimitivePools::Draw(RenderDevice& device, const void* vertices, std::uint32_t vertexFormat,
                         std::uint32_t primitiveType, std::uint32_t primitiveCount, float drawValue) {
  const std::ptrdiff_t index = FormatIndex(vertexFormat);
  const Batch batch = DescribeBatch(primitiveType, primitiveCount);
  // A null array, an unknown format or type, zero primitives, or a batch larger than the whole
  // ring draws nothing and returns 0.
  if (!vertices || index < 0 || batch.deviceType == 0 || primitiveCount == 0 || batch.vertices > kRingVertices) {
    return 0;
  }
  MeshGeometry* ring = EnsureRing(device, std::size_t(index));
  if (!ring) return 0;
  const auto count = std::uint32_t(batch.vertices);
  const std::uint32_t size = ring->vertexSize;
  std::uint32_t start = ring->secondCount;
  std::uint32_t flags = gfx::kLockNoOverwrite;
  // Wrapping example: with the write position at kRingVertices - 2 and a 6-vertex batch, the batch
  // goes to vertex 0 and the ring is discarded.
  if (start + count > kRingVertices) {
    start = 0;
    flags = gfx::kLockDiscard;
  }
  void* data = nullptr;
  // The lock range is given in bytes: start and count times the vertex size.
  if (!gfx::Succeeded(ring->vertexBuffer->Lock(start * size, count * size, flags, &data))) return 0;
  if (primitiveType == kEngineQuadList) {
    CopyQuads(static_cast<std::uint8_t*>(data), static_cast<const std::uint8_t*>(vertices), primitiveCount, size);
  } else {
    std::memcpy(data, vertices, std::size_t{count} * size);
  }
  ring->vertexBuffer->Unlock();

  ReturnBorrowedStageOne(device);
  const bool points = primitiveType == kEnginePointSprites;
  // Lighting is on only for formats with normals, and it is set back to 1 after the draw.
  device.SetRenderStateCached(gfx::kRsLighting, (vertexFormat & gfx::kFvfNormal) != 0);
  // Point sprites are turned on for this draw only and off again right after it.
  if (points) SetPointSprites(device, true, drawValue);
  device.Device().SetStreamSource(ring->vertexBuffer.get(), 0, size);
  device.Device().SetFVF(vertexFormat);
  const gfx::Result result = device.Device().DrawPrimitive(batch.deviceType, start, batch.deviceCount);
  if (points) SetPointSprites(device, false, drawValue);
  device.SetRenderStateCached(gfx::kRsLighting, 1);
  // The write position moves past the batch even when the draw fails, because the data is already
  // in the ring.
  ring->secondCount = start + count;
  return gfx::Succeeded(result) ? 1 : 0;
}

}  // namespace tge
