/*
 * Implements the script commands, saving and vertex storage that both particle devices share. The
 * pool size is clamped both when a script sets it and when a file is read. Each particle gets one
 * triangle of three vertices, and the texture coordinates of new vertices are filled in the moment
 * the array grows. Spawn positions come from drawing a random point in the spawn box after it has
 * been moved into world space.
 */
#include "objects/scene/effects/ParticleDevice.h"

#include <algorithm>
#include <memory>

#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Each particle's triangle takes the same corner of the texture.
constexpr float kTriangleUv[ParticleDevice::kVerticesPerParticle][2] = {{0, 0}, {1, 0}, {1, 1}};

}  // namespace

ParticleDevice::ParticleDevice(int classId, const char* typeName, std::uint32_t maxParticles,
                               const Vector3& spawnVolume)
    : Object(classId), typeName_(typeName), maxParticles_(maxParticles), spawnVolume_(spawnVolume) {}

ParticleDevice::~ParticleDevice() { FreeTriangles(); }

// A script's count past the limit is said by the range check every data
// send passes (one line); here it is only kept within.
int ParticleDevice::SetMaxParticlesCommand(CommandArgs args) {
  // Only an upper bound is applied here: a count above kMaxParticlePool becomes kMaxParticlePool,
  // while 0 stays 0.
  maxParticles_ = std::min(args.Get<std::uint32_t>(), kMaxParticlePool);
  return 1;
}

int ParticleDevice::SetMaterialCommand(CommandArgs args) {
  material_.SetName(args.AsString());
  return 1;
}

int ParticleDevice::GetMaterialCommand(CommandArgs args) {
  // The getter writes the material name back into the same string slot that the setter reads from.
  args.AsString() = material_.GetName();
  return 1;
}

void ParticleDevice::SerializeMaxParticles(SerializeStream& stream) {
  stream.Serialize(maxParticles_);
  // Only a loaded count goes through ClampParticlePool, so a bad count in a file is brought into
  // range before it can size a pool. Writing saves the value unchanged.
  if (!stream.IsWriting()) maxParticles_ = ClampParticlePool(maxParticles_, *this);
}

void ParticleDevice::AllocateTriangles(std::size_t count) {
  const std::size_t have = vertices_.size();
  // resize keeps the vertices already present, so only the new tail needs texture coordinates. A
  // smaller count shrinks the array and the loop below does nothing.
  vertices_.resize(count * kVerticesPerParticle);
  for (std::size_t i = have; i < vertices_.size(); ++i) {
    // The index modulo 3 gives the vertex's corner within its particle's triangle. For example,
    // vertex 4 is corner 1, which gets (1, 0).
    vertices_[i].u = kTriangleUv[i % kVerticesPerParticle][0];
    vertices_[i].v = kTriangleUv[i % kVerticesPerParticle][1];
  }
}

void ParticleDevice::FreeTriangles() {
  vertices_.clear();
  // clear alone would keep the capacity; shrink_to_fit asks for that memory to be released as
  // well.
  vertices_.shrink_to_fit();
}

AABox ParticleDevice::SpawnBoxWS() {
  Vector3 half;
  Vector3Scale(half, spawnVolume_, 0.5f);
  Vector3 low;
  // The box runs from minus half to plus half of the volume. For example, a volume of (2, 4, 6)
  // gives (-1, -2, -3) to (1, 2, 3).
  Vector3Scale(low, half, -1.0f);
  AABox box{low, half};
  return AABoxTransform(box, box, GetWorldMatrix());
}

Vector3 ParticleDevice::RandomPointIn(const AABox& box) {
  // Each axis takes its own RandomUnit draw, scaled by the box's extent on that axis and offset
  // from its minimum.
  return {box.min.x + RandomUnit() * (box.max.x - box.min.x), box.min.y + RandomUnit() * (box.max.y - box.min.y),
          box.min.z + RandomUnit() * (box.max.z - box.min.z)};
}

}  // namespace tge
