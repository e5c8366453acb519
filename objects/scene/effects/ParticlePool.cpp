#include "objects/scene/effects/ParticlePool.h"

#include <string>

#include "core/SaidOnce.h"

namespace tge {

std::uint32_t ClampParticlePool(std::uint32_t pool, const char* type, const std::string& object) {
  if (pool <= kMaxParticlePool) return pool;
  SayOnce(std::string(type) + " \"" + object + "\": a pool of " + std::to_string(pool) + " particles is cut to " +
          std::to_string(kMaxParticlePool) + "\n");
  return kMaxParticlePool;
}

}  // namespace tge
