// The size limit every particle pool shares: pools asked for by a script or
// a file beyond it are cut to it, with a warning. A pool's size is the most
// particles it holds; its storage grows with the particles alive, from
// kFirstPoolParticles and doubling, and is never made to the size at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tge {

inline constexpr std::uint32_t kMaxParticlePool = 65536;
inline constexpr std::size_t kFirstPoolParticles = 64;

class Object;

// pool, cut to kMaxParticlePool with a warning naming the object.
std::uint32_t ClampParticlePool(std::uint32_t pool, const Object& object);

}  // namespace tge
