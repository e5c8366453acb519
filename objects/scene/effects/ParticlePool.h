// The size limit every particle pool shares: pools asked for by a script or
// a file beyond it are cut to it, with a warning.
#pragma once
#include <cstdint>
#include <string>

namespace tge {

inline constexpr std::uint32_t kMaxParticlePool = 65536;

class Object;

// pool, cut to kMaxParticlePool with a warning naming the object.
std::uint32_t ClampParticlePool(std::uint32_t pool, const Object& object);

}  // namespace tge
