// The storage of a particle pool. Each record of the pool is a
// ParticleRecord, what spawning, death and the quads read by record. The
// state a frame steps, the place included, lives beside it in
// ParticleBlocks, four records to a block, one lane each, so that the
// update and the quads work on four particles at once without turning
// records into lanes; what only trailing or texture-animated particles
// need is kept apart again (ParticleExtras).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/math/Lanes.h"
#include "core/math/Vector.h"

namespace tge {

class ParticleSystem;

inline constexpr std::size_t kParticleLanes = 4;
// A curve index is 16.16 and runs from 0 to this (8.0).
inline constexpr std::uint32_t kParticleCurveEnd = 0x80000;

// One record of the pool; free when source is null. Sixteen bytes, the
// texture cell in the upper half, so that a quad loads the cell in one row.
struct ParticleRecord {
  const ParticleSystem* source = nullptr;
  float u = 0, v = 0;
};

static_assert(sizeof(ParticleRecord) == 16 && offsetof(ParticleRecord, u) == 8);

// A particle as a whole, put together from its record and its lane for
// those that look at one particle (ParticleSystem::GetParticle).
struct Particle {
  const ParticleSystem* source = nullptr;
  Vector3 position;
  std::uint32_t fadeIndex = 0;
  float life = 0;
  std::uint32_t fadeStep = 0;
  float u = 0, v = 0;
};

// The quantities of a particle that change at a constant rate a second,
// side by side so that a step moves them all at once.
enum ParticleRamp : std::size_t {
  kRampSpeedMul,
  kRampAlpha,
  kRampSize,
  kRampGravity,
  kRampSpin,
  kRampRed,
  kRampGreen,
  kRampBlue,
  kRampCount
};

// One particle's frame state.
struct ParticleLane {
  Vector3 position;
  float life = 0, age = 0;
  std::uint32_t fadeIndex = 0, fadeStep = 0;
  std::array<float, kRampCount> ramp{}, rampRate{};
  Vector3 velocity;
  float rotation = 0;
  std::uint32_t speedIndex = 0, speedStep = 0, sizeIndex = 0, sizeStep = 0;
};

// The parts of a step that can change a particle: bit r for a ramp whose
// rate is not +0 (or whose value is -0, which adding +0 turns to +0), the
// two below for a gravity or a spin that is not +0, and the last two for a
// speed or size curve index that moves (its step is not 0, or it starts
// past the curve's end, where a step stops it). A pool's step does only
// the parts some particle of it needs.
inline constexpr unsigned kStepFalls = 1u << kRampCount;
inline constexpr unsigned kStepTurns = 2u << kRampCount;
inline constexpr unsigned kStepSpeedCurve = 4u << kRampCount;
inline constexpr unsigned kStepSizeCurve = 8u << kRampCount;
inline constexpr unsigned kStepAllParts = (16u << kRampCount) - 1;
unsigned StepParts(const ParticleLane& state);

inline constexpr unsigned kStepColours = 1u << kRampRed | 1u << kRampGreen | 1u << kRampBlue;

// Lane-wise ColorChannelToByte: c < 1 ? c : 1 is std::min(1, c).
inline UInt4 ChannelBytes(Float4 c) {
  const Float4 clamped = MaxLanes(SplatFloat(0.0f), MinLanes(SplatFloat(1.0f), c));
  return reinterpret_cast<UInt4>(__builtin_convertvector(clamped * 255.0f + 0.5f, Int4));
}

// The frame state of four records, lane k holding record 4 x block + k.
struct ParticleBlock {
  Float4 x{}, y{}, z{};
  Float4 life{}, age{};
  UInt4 fadeIndex{}, fadeStep{};
  std::array<Float4, kRampCount> ramp{}, rampRate{};
  // The colour ramps as the red, green and blue bytes of a vertex colour,
  // alpha 0: what the quads take, packed again only when a ramp moves.
  UInt4 colour{};
  Float4 velocityX{}, velocityY{}, velocityZ{};
  Float4 rotation{};
  UInt4 speedIndex{}, speedStep{}, sizeIndex{}, sizeStep{};

  ParticleLane Get(std::size_t lane) const;
  void Set(std::size_t lane, const ParticleLane& state);
  void PackColours() {
    colour = ChannelBytes(ramp[kRampRed]) << 16 | ChannelBytes(ramp[kRampGreen]) << 8 | ChannelBytes(ramp[kRampBlue]);
  }
};

// What only trailing or texture-animated particles read.
struct ParticleExtras {
  float trailCounter = 0, trailRate = 0, trailRateChange = 0;
  float frameShown = 0, frameCounter = 0, framesPerSecond = 0;
};

// The box round the places of the particles stepped, lane by lane.
struct ParticleBounds {
  Float4 lowX, lowY, lowZ, highX, highY, highZ;

  void Grow(const ParticleBlock& block);
  // Takes in the places of the lanes set in lanes.
  void Grow(const ParticleBlock& block, Int4 lanes);
  Vector3 Low() const;
  Vector3 High() const;
};

// The sine and cosine of the last angle a system's quads asked for, kept
// from frame to frame: a system's particles mostly share their rotation.
class RotationCache {
 public:
  void Set(float angle);
  // Every lane of taken at the cached angle.
  bool Holds(Float4 angles, unsigned taken) const {
    const Int4 same = reinterpret_cast<Int4>(angles) == static_cast<std::int32_t>(bits_);
    return (LaneBits(same) & taken) == taken;
  }
  float Sin() const { return sin_; }
  float Cos() const { return cos_; }

 private:
  // Starts as the angle +0, whose sine is +0 and cosine 1.
  std::uint32_t bits_ = 0;
  float sin_ = 0, cos_ = 1;
};

}  // namespace tge
