// HitEffect (class 74): the one-shot effect where a shot, a footstep or a
// collision meets a surface. Up to six parts, each switched on by naming its
// resource: a mesh, a sound, ten falling sparks, five rising smoke puffs, a
// trail quad towards a given end and a decal quad at the hit. Effects are
// templates kept in object pools, which clone one, place it at the hit, call
// StartAtPosition and SetIntensity; it fires on ActionStart and follows its
// action value while it fades.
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
#include "objects/scene/ColourVertex.h"
#include "services/resources/ResourceRef.h"

namespace tge {

struct HitEffectParticle {
  Vector3 position, velocity;
  Color colour;
  float age = 0, life = 0, size = 0, sizeChange = 0, fade = 0;
  // Its atlas cell, chosen once for the object's life.
  float cellU = 0, cellV = 0;
};

// One group of camera-facing quads: sparks or puffs.
struct HitEffectSpray {
  std::vector<HitEffectParticle> particles;
};

struct HitEffectBuffers {
  HitEffectSpray sparks, puffs;
  std::array<ColourVertex, 6> decal{};
  std::array<ColourVertex, 6> trail{};
};

class HitEffect : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetHitEffectMesh = 18500,
    kGetHitEffectMesh = 18501,
    kSetHitEffectSound = 18502,
    kGetHitEffectSound = 18503,
    kSetHitEffectSoundMinRange = 18504,
    kGetHitEffectSoundMinRange = 18505,
    kSetHitEffectSoundMaxRange = 18506,
    kGetHitEffectSoundMaxRange = 18507,
    kSetHitEffectParticleMaterial = 18508,
    kGetHitEffectParticleMaterial = 18509,
    kSetHitEffectParticleStartSize = 18510,
    kGetHitEffectParticleStartSize = 18511,
    kSetHitEffectParticleEndSize = 18512,
    kGetHitEffectParticleEndSize = 18513,
    kSetHitEffectParticleLifetime = 18514,
    kGetHitEffectParticleLifetime = 18515,
    kSetHitEffectParticleSpeed = 18516,
    kGetHitEffectParticleSpeed = 18517,
    kSetHitEffectParticleSpread = 18518,
    kGetHitEffectParticleSpread = 18519,
    kSetHitEffectSmokeMaterial = 18520,
    kGetHitEffectSmokeMaterial = 18521,
    kSetHitEffectSmokeStartSize = 18522,
    kGetHitEffectSmokeStartSize = 18523,
    kSetHitEffectSmokeEndSize = 18524,
    kGetHitEffectSmokeEndSize = 18525,
    kSetHitEffectSmokeLifetime = 18526,
    kGetHitEffectSmokeLifetime = 18527,
    kSetHitEffectSmokeSpeed = 18528,
    kGetHitEffectSmokeSpeed = 18529,
    kSetHitEffectSmokeSpread = 18530,
    kGetHitEffectSmokeSpread = 18531,
    kSetHitEffectTrailMaterial = 18532,
    kGetHitEffectTrailMaterial = 18533,
    kSetHitEffectTrailStartSize = 18534,
    kGetHitEffectTrailStartSize = 18535,
    kSetHitEffectTrailEndSize = 18536,
    kGetHitEffectTrailEndSize = 18537,
    kSetHitEffectTrailMaxLength = 18538,
    kGetHitEffectTrailMaxLength = 18539,
    kSetHitEffectDecalMaterial = 18540,
    kGetHitEffectDecalMaterial = 18541,
    kSetHitEffectDecalSize = 18542,
    kGetHitEffectDecalSize = 18543,
  };

  static constexpr std::uint32_t kSparkCount = 10;
  static constexpr std::uint32_t kPuffCount = 5;

  static std::span<const CommandEntry<HitEffect>> Commands();
  static const CommandEntry<HitEffect> kCommands[];

  HitEffect();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  // A thin ribbon from the effect to end, when it has a trail material.
  void StartAtPosition(const Vector3& end);
  // 0 to 1: scales the sound, the spark speed, the smoke alpha and the
  // starting alpha of trail and decal.
  void SetIntensity(float intensity) { intensity_ = intensity; }
  float GetIntensity() const { return intensity_; }
  // Fires the effect (ActionStart): sound, sparks, smoke, trail and decal.
  void StartEffect();

  const HitEffectBuffers& GetBuffers() const { return run_.buffers; }
  float GetDecalAlpha() const { return decalAlpha_; }
  float GetTrailAlpha() const { return trailAlpha_; }

 protected:
  friend class ObjectFactory;
  HitEffect(const HitEffect&) = default;

 private:
  enum Part : int { kPartMesh, kPartSound, kPartParticle, kPartSmoke, kPartTrail, kPartDecal, kPartCount };
  // How one spray starts and moves.
  struct SprayStyle {
    std::uint32_t count;
    float startSize, endSize, lifetime, speed, spread;
    bool rises;
  };

  template <Part Which>
  int SetNameCommand(CommandArgs args);
  template <Part Which>
  int GetNameCommand(CommandArgs args);

  void AcquireParts();
  void CollectResources(void* set);
  SprayStyle SparkStyle() const;
  SprayStyle PuffStyle() const;
  void StartSpray(HitEffectSpray& spray, const SprayStyle& style, const Vector3& position, const Vector3& axis);
  // Steps the spray and queues the quads of the particles still alive with
  // the material part, written straight into room the render queue hands
  // out.
  void SimulateSpray(HitEffectSpray& spray, bool rises, float dt, const Vector3& right, const Vector3& up,
                     Part material);
  void QueueQuads(const ColourVertex* vertices, std::uint32_t triangles, const Matrix4& world, Part material);
  void Fade(float action);
  void StartSound();

  // Each part's resource name.
  std::array<std::string, kPartCount> names_;
  float soundMinRange_ = 2.0f, soundMaxRange_ = 20.0f;
  float particleStartSize_ = 0.05f, particleEndSize_ = 0.2f, particleLifetime_ = 2.2f, particleSpeed_ = 4.0f,
        particleSpread_ = 1.0f;
  float smokeStartSize_ = 0.05f, smokeEndSize_ = 0.4f, smokeLifetime_ = 2.2f, smokeSpeed_ = 2.0f,
        smokeSpread_ = 0.2f;
  float trailStartSize_ = 0.1f, trailEndSize_ = 0.4f, trailMaxLength_ = 4.0f;
  float trailAlpha_ = 1.0f;
  float decalSize_ = 0.08f;
  float decalAlpha_ = 1.0f;
  float fadeTimer_ = 0;
  float intensity_ = 1.0f;
  std::uint32_t flags_ = 0;

  // What the effect holds while it runs: each part's resource, acquired by
  // name, and its sprays and quads, built at its start. A copy starts with
  // none of them.
  struct Runtime {
    std::array<ResourceRef, kPartCount> resources;
    HitEffectBuffers buffers;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (HitEffectDocs.cpp) to the registry.
void DescribeHitEffect();

}  // namespace tge
