// LEEmitter (class 63): a light particle emitter driven by nine built-in
// presets. Each particle is one point sprite; the texture comes from a
// run-wide table of ten preset materials ("ParticlePreset%02dMat") unless a
// custom material is chosen. Particles spawn along the path the emitter
// moved in its last frame and fly along its Z axis.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/math/Color.h"
#include "core/math/Vector.h"
#include "objects/scene/NamedMaterial.h"
#include "objects/scene/effects/ParticlePool.h"

namespace tge {

// Free while its age is negative.
struct LEParticle {
  Vector3 previousPosition, position, velocity;
  Color colour;
  float colourChange[3] = {0, 0, 0};
  float age = -1, life = 0;
  float size = 0, sizeChange = 0;
  float alpha = 0, alphaChange = 0;
  float gravity = 0, gravityChange = 0;
};

// Flexible vertex format 0x62: position, point size, diffuse colour.
struct PointVertex {
  float x, y, z, size;
  std::uint32_t colour;
};
static_assert(sizeof(PointVertex) == 20);

struct LEPool {
  std::vector<LEParticle> particles;
  std::vector<PointVertex> vertices;
};

class LEEmitter : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetLEPreset = 15750,
    kGetLEPreset = 15751,
    kSetLEMaxParticles = 15752,
    kGetLEMaxParticles = 15753,
    kSetLEParticlesPerSec = 15754,
    kGetLEParticlesPerSec = 15755,
    kSetLEGravityStart = 15756,
    kGetLEGravityStart = 15757,
    kSetLEGravityVariation = 15758,
    kGetLEGravityVariation = 15759,
    kSetLEGravityEnd = 15760,
    kGetLEGravityEnd = 15761,
    kSetLESizeStart = 15762,
    kGetLESizeStart = 15763,
    kSetLESizeVariation = 15764,
    kGetLESizeVariation = 15765,
    kSetLESizeEnd = 15766,
    kGetLESizeEnd = 15767,
    kSetLEAlphaStart = 15768,
    kGetLEAlphaStart = 15769,
    kSetLEAlphaVariation = 15770,
    kGetLEAlphaVariation = 15771,
    kSetLEAlphaEnd = 15772,
    kGetLEAlphaEnd = 15773,
    kSetLEColorStart = 15774,
    kGetLEColorStart = 15775,
    kSetLEColorVariation = 15776,
    kGetLEColorVariation = 15777,
    kSetLEColorEnd = 15778,
    kGetLEColorEnd = 15779,
    kSetLESpeed = 15780,
    kGetLESpeed = 15781,
    kSetLESpeedVariation = 15782,
    kGetLESpeedVariation = 15783,
    kSetLELife = 15784,
    kGetLELife = 15785,
    kSetLELifeVariation = 15786,
    kGetLELifeVariation = 15787,
    kSetLETheta = 15788,
    kGetLETheta = 15789,
    kSetLEMaterial = 15790,
    kGetLEMaterial = 15791,
    kSetLEUseCustomMaterial = 15792,
    kGetLEUseCustomMaterial = 15793,
    kSetLECustomMaterial = 15794,
    kGetLECustomMaterial = 15795,
  };

  // Larger pools are refused: a file's count sizes the arrays.
  static constexpr std::uint32_t kMaxParticlesLimit = 100000;
  static constexpr std::uint32_t kPresetMaterialCount = 10;
  static constexpr std::uint32_t kHoldEmission = 0x4;
  static constexpr std::uint32_t kUseCustomMaterial = 0x10;

  static std::span<const CommandEntry<LEEmitter>> Commands();
  static const CommandEntry<LEEmitter> kCommands[];

  LEEmitter();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  void ApplyPreset(std::uint32_t preset);
  // False (and nothing changes) for a count above the limit; 0 means 1.
  bool SetMaxParticles(std::uint32_t count);
  // One step of every particle, then the spawns of this step.
  void Step(float dt, const Vector3& position, const Vector3& direction);

  const LEPool* GetPool() const { return run_.pool.get(); }
  std::uint32_t GetLiveCount() const { return run_.liveCount; }
  float GetEmissionResidue() const { return emissionResidue_; }
  std::uint32_t GetMaxParticles() const { return maxParticles_; }
  // The material the particles are drawn with.
  Resource* GetDrawMaterial() const;

 protected:
  friend class ObjectFactory;
  LEEmitter(const LEEmitter&) = default;

 private:
  int SetPresetCommand(CommandArgs args);
  int SetMaxParticlesCommand(CommandArgs args);
  int SetUseCustomMaterialCommand(CommandArgs args);
  int GetUseCustomMaterialCommand(CommandArgs args);
  int SetCustomMaterialCommand(CommandArgs args);
  int GetCustomMaterialCommand(CommandArgs args);

  void AcquireMaterials();
  // An empty pool: it grows as particles are born (GrowPool), up to the
  // most particles.
  void AllocatePool();
  // More particles, all free; false at the most.
  bool GrowPool();
  void Spawn(LEParticle& particle, const Vector3& direction);
  void QueueParticles();

  NamedMaterial customMaterial_;
  std::uint32_t material_ = 0;
  float emissionResidue_ = 0;
  std::uint32_t preset_ = 0;
  std::uint32_t maxParticles_ = 100;
  std::uint32_t particlesPerSec_ = 20;
  float gravityStart_ = 0, gravityVariation_ = 0, gravityEnd_ = 0;
  float sizeStart_ = 0, sizeVariation_ = 0, sizeEnd_ = 0;
  float alphaStart_ = 0, alphaVariation_ = 0, alphaEnd_ = 0;
  Color colourStart_{1, 1, 1, 1}, colourVariation_{1, 1, 1, 1}, colourEnd_{1, 1, 1, 1};
  float speed_ = 0, speedVariation_ = 0, life_ = 0, lifeVariation_ = 0, theta_ = 0;
  std::uint32_t flags_ = 0;

  // The particles and the path they are spawned along: the pool, how many
  // live, the emitter's place last step and this one. A copy starts with none.
  struct Runtime {
    std::shared_ptr<LEPool> pool;
    std::uint32_t liveCount = 0;
    Vector3 previousPosition, currentPosition;
    bool hasPreviousPosition = false;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (LEEmitterDocs.cpp) to the registry.
void DescribeLEEmitter();
// The run-wide preset materials go back; the engine calls it at shutdown,
// before the services close.
void ReleaseLEPresetMaterials();

}  // namespace tge
