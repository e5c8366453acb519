/*
 * Moves one particle's frame state into and out of a four-lane ParticleBlock, works out which
 * parts of a step that state needs, caches a rotation's sine and cosine, and reduces lane-wise
 * bounds to one box. Spawning builds a ParticleLane, writes it with ParticleBlock::Set and ORs its
 * StepParts into the pool's mask. Get reads a lane back for GetParticle and ParentState. Set
 * repacks the block's colour bytes, so they always follow the colour ramps.
 */
#include "objects/scene/effects/ParticleRecords.h"

#include <algorithm>
#include <bit>

#include "core/math/Angles.h"

namespace tge {
namespace {

float LowestLane(Float4 lanes) { return std::min({lanes[0], lanes[1], lanes[2], lanes[3]}); }
float HighestLane(Float4 lanes) { return std::max({lanes[0], lanes[1], lanes[2], lanes[3]}); }

// Bit patterns are compared because == 0.0f would treat -0 and +0 alike, and here they must be
// told apart.
bool IsPositiveZero(float x) { return std::bit_cast<std::uint32_t>(x) == 0; }
bool IsNegativeZero(float x) { return std::bit_cast<std::uint32_t>(x) == 0x80000000u; }

}  // namespace

unsigned StepParts(const ParticleLane& state) {
  unsigned parts = 0;
  for (std::size_t r = 0; r < kRampCount; ++r) {
    // Any rate whose bits are not +0 sets the bit, including -0 and NaN. A value of -0 with a +0
    // rate sets it too, since adding +0 turns it into +0.
    if (!IsPositiveZero(state.rampRate[r]) || IsNegativeZero(state.ramp[r])) parts |= 1u << r;
  }
  // Gravity changes velocity whenever its value is not +0 or it ramps, so a gravity that starts at
  // 0 but ramps still sets kStepFalls.
  if ((parts & 1u << kRampGravity) != 0 || !IsPositiveZero(state.ramp[kRampGravity])) parts |= kStepFalls;
  if ((parts & 1u << kRampSpin) != 0 || !IsPositiveZero(state.ramp[kRampSpin])) parts |= kStepTurns;
  // An index past kParticleCurveEnd is pulled back to the end by the next advance, so it needs the
  // step even when its step is 0.
  if (state.speedStep != 0 || state.speedIndex > kParticleCurveEnd) parts |= kStepSpeedCurve;
  if (state.sizeStep != 0 || state.sizeIndex > kParticleCurveEnd) parts |= kStepSizeCurve;
  return parts;
}

ParticleLane ParticleBlock::Get(std::size_t lane) const {
  ParticleLane state;
  state.position = {x[lane], y[lane], z[lane]};
  state.life = life[lane];
  state.age = age[lane];
  state.fadeIndex = fadeIndex[lane];
  state.fadeStep = fadeStep[lane];
  for (std::size_t r = 0; r < kRampCount; ++r) {
    state.ramp[r] = ramp[r][lane];
    state.rampRate[r] = rampRate[r][lane];
  }
  state.velocity = {velocityX[lane], velocityY[lane], velocityZ[lane]};
  state.rotation = rotation[lane];
  state.speedIndex = speedIndex[lane];
  state.speedStep = speedStep[lane];
  state.sizeIndex = sizeIndex[lane];
  state.sizeStep = sizeStep[lane];
  return state;
}

void ParticleBlock::Set(std::size_t lane, const ParticleLane& state) {
  x[lane] = state.position.x;
  y[lane] = state.position.y;
  z[lane] = state.position.z;
  life[lane] = state.life;
  age[lane] = state.age;
  fadeIndex[lane] = state.fadeIndex;
  fadeStep[lane] = state.fadeStep;
  for (std::size_t r = 0; r < kRampCount; ++r) {
    ramp[r][lane] = state.ramp[r];
    rampRate[r][lane] = state.rampRate[r];
  }
  velocityX[lane] = state.velocity.x;
  velocityY[lane] = state.velocity.y;
  velocityZ[lane] = state.velocity.z;
  rotation[lane] = state.rotation;
  speedIndex[lane] = state.speedIndex;
  speedStep[lane] = state.speedStep;
  sizeIndex[lane] = state.sizeIndex;
  sizeStep[lane] = state.sizeStep;
  // Repacks all four lanes, so this lane's colour bytes match its new ramps.
  PackColours();
}

void RotationCache::Set(float angle) {
  const auto bits = std::bit_cast<std::uint32_t>(angle);
  // Comparing bits rather than floats makes -0 and NaN hit the cache only on their exact pattern.
  // Sine and cosine are recomputed only when the bits change.
  if (bits == bits_) return;
  bits_ = bits;
  sin_ = FloatSin(angle);
  cos_ = FloatCos(angle);
}

// Each bound lane holds the extreme of the positions that lane has seen, so the box is the extreme
// across the four lanes.
Vector3 ParticleBounds::Low() const { return {LowestLane(lowX), LowestLane(lowY), LowestLane(lowZ)}; }
Vector3 ParticleBounds::High() const { return {HighestLane(highX), HighestLane(highY), HighestLane(highZ)}; }

}  // namespace tge
