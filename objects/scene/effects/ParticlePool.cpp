/*
 * Caps a requested particle pool size, warning about the object when it cuts.
 */
#include "objects/scene/effects/ParticlePool.h"

#include <string>

#include "core/object/ObjectMistake.h"

namespace tge {

std::uint32_t ClampParticlePool(std::uint32_t pool, const Object& object) {
  // A pool of exactly kMaxParticlePool passes through silently.
  if (pool <= kMaxParticlePool) return pool;
  SayObjectMistake(object, "a pool of " + std::to_string(pool) + " particles is cut to " +
                               std::to_string(kMaxParticlePool));
  return kMaxParticlePool;
}

}  // namespace tge
