// Dev2 (class 36): a pool of particles of a set size, each drawn as one textured
// triangle. Type 0 spawns motes above the object every tenth of a second and
// draws them in towards it, facing the camera, until they arrive; type 1
// keeps a swarm of flat triangles drifting inside its spawn box, turning
// back at the walls once a second.
//
// The pool's size is fixed at the first Precalculate; its particles are made
// as they are born and it grows as more live at once, up to its size; the
// live and free lists are chains of pool indices. The attract position and
// volume, the opacity range and the minimum size are stored and saved only.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/NotCopied.h"
#include "core/math/Color.h"
#include "objects/scene/effects/ParticleDevice.h"

namespace tge {

inline constexpr std::uint32_t kDev2SpawnVolumeBox = 0x1;
inline constexpr std::uint32_t kDev2AttractVolumeBox = 0x2;

struct Dev2Particle {
  Vector3 velocity, position;
  float referenceDistance = 0;
  Color colour;
  std::int32_t next = -1;
};

class Dev2 : public ParticleDevice {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetDev2Type = 9000,
    kGetDev2Type = 9001,
    kSetDev2Material = 9002,
    kGetDev2Material = 9003,
    kSetDev2MaxParticle = 9004,
    kGetDev2MaxParticle = 9005,
    kSetDev2SpawnVolume = 9006,
    kGetDev2SpawnVolume = 9007,
    kSetDev2SpawnVolumeBox = 9008,
    kGetDev2SpawnVolumeBox = 9009,
    kSetDev2AttractPosition = 9010,
    kGetDev2AttractPosition = 9011,
    kSetDev2AttractVolume = 9012,
    kGetDev2AttractVolume = 9013,
    kSetDev2AttractVolumeBox = 9014,
    kGetDev2AttractVolumeBox = 9015,
    kSetDev2MinOpacity = 9016,
    kGetDev2MinOpacity = 9017,
    kSetDev2MaxOpacity = 9018,
    kGetDev2MaxOpacity = 9019,
    kSetDev2MinSize = 9020,
    kGetDev2MinSize = 9021,
    kSetDev2MaxSize = 9022,
    kGetDev2MaxSize = 9023,
  };

  enum Type : std::uint32_t { kAttract = 0, kSwarm = 1 };
  // Triangles per queued batch: 12,000 vertices is the most one draw takes.
  static constexpr std::uint32_t kBatchParticles = 4000;

  static std::span<const CommandEntry<Dev2>> Commands();
  static const CommandEntry<Dev2> kCommands[];

  Dev2();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override {}
  void Draw() override;
  void Precalculate() override;

  std::span<const Dev2Particle> GetPool() const { return run_.pool; }
  // Live particles, newest first.
  std::vector<const Dev2Particle*> GetLiveParticles() const;
  // The sphere the last draw was culled by.
  const Sphere& GetBounds() const { return bounds_; }

 protected:
  friend class ObjectFactory;
  Dev2(const Dev2&) = default;

 private:
  // One particle from the free list onto the live list, the pool growing
  // when every particle lives; null when none is free at the most.
  Dev2Particle* TakeFreeParticle();
  // More particles, all free; false at the pool's size.
  bool GrowPool();
  // Every tenth of a second, one particle made by place.
  template <class Place>
  void SpawnEvery(float dt, Place place);
  void DrawAttract(float dt, const Vector3& origin);
  void DrawSwarm(float dt, const Vector3& origin);
  // Moves every live particle one step; step returns false for a particle
  // that goes back to the free list.
  template <class Step>
  void StepLive(Step step);
  // The live particles' triangles, corners given by corners(position, a, b,
  // c), queued in batches. The cull sphere holds the object with at least
  // minimumRadius and every triangle, whose corners lie within reach of
  // their particle.
  template <class Corners>
  void QueueTriangles(const Vector3& origin, float minimumRadius, float reach, Corners corners);

  std::uint32_t type_ = kAttract;
  float spare_ = 20.0f;
  Vector3 attractPosition_, attractVolume_;
  float minOpacity_ = 0, maxOpacity_ = 1.0f;
  float minSize_ = 0, maxSize_ = 6.0f;
  float spawnTimer_ = 0, boxTimer_ = 0;
  Sphere bounds_;

  // The particles: the pool, its live list and its free list. A copy starts
  // with none; it fills its own pool at its start.
  struct Runtime {
    std::vector<Dev2Particle> pool;
    std::int32_t live = -1;
    std::int32_t free = -1;
    // The most particles, as it was at the first Precalculate; 0 before.
    std::uint32_t poolSize = 0;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (Dev2Docs.cpp) to the registry.
void DescribeDev2();

}  // namespace tge
