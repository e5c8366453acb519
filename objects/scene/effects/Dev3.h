// Dev3 (class 54): a pool of particles placed at random points of its spawn
// box when it is precalculated, linked to the first plain object under its
// parent. Nothing moves or draws them afterwards: its attract radius and
// particle size are stored and saved only. So the particles are made only
// when first read, from the random numbers the placing drew (which it
// passes over, leaving every later draw as it was), and never have
// triangles.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/object/ObjectRef.h"
#include "core/math/Color.h"
#include "objects/scene/effects/ParticleDevice.h"

namespace tge {

inline constexpr std::uint32_t kDev3SpawnVolumeBox = 0x1;

struct Dev3Particle {
  Vector3 velocity, position;
  Color colour{1, 1, 1, 1};
};

class Dev3 : public ParticleDevice {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetDev3Material = 13500,
    kGetDev3Material = 13501,
    kSetDev3MaxParticle = 13502,
    kGetDev3MaxParticle = 13503,
    kSetDev3SpawnVolume = 13504,
    kGetDev3SpawnVolume = 13505,
    kSetDev3SpawnVolumeBox = 13506,
    kGetDev3SpawnVolumeBox = 13507,
    kSetDev3ParticleSize = 13508,
    kGetDev3ParticleSize = 13509,
    kSetDev3AttractRadius = 13510,
    kGetDev3AttractRadius = 13511,
  };

  static std::span<const CommandEntry<Dev3>> Commands();
  static const CommandEntry<Dev3> kCommands[];

  Dev3();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override {}
  void Precalculate() override;

  std::span<const Dev3Particle> GetPool() const;
  Object* GetLink() const { return link_.Get(); }

 protected:
  friend class ObjectFactory;
  Dev3(const Dev3&) = default;

 private:
  // Each place takes three draws, one per axis.
  static constexpr std::uint32_t kDrawsPerParticle = 3;
  // What the last Precalculate drew the places from.
  struct Placing {
    AABox box;
    std::uint32_t randState = 0;
    std::uint32_t count = 0;
  };

  void PlaceParticles() const;

  float particleSize_ = 0.1f;
  float attractRadius_ = 1.0f;
  ObjectRef<> link_;
  Placing placing_;
  mutable std::vector<Dev3Particle> pool_;
};

// Hands the type's reference text (Dev3Docs.cpp) to the registry.
void DescribeDev3();

}  // namespace tge
