// One particle's birth.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/math/Matrix4.h"
#include "core/math/Random.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace tge {
namespace {

// Eight curve knots in 16.16 fixed point, 8 × 65536. Divided by a life, this gives the step per
// second that reaches the curve end as the life runs out.
constexpr float kCurveSteps = 524288.0f;  // the eight curve steps in 16.16
// Curve steps divide by at least the shortest life a particle gets.
constexpr float kShortestLife = 0.1f;
// Lives are clamped to [0.1, 120] seconds, so every rate below divides by a nonzero life.
constexpr float kLongestLife = 120.0f;

// Each inheritance mode is a 4-bit field of the parent source's inheritModes_: speed in bits 0 to
// 3, size in bits 4 to 7.
enum InheritMode : std::uint32_t { kInheritNone = 0, kInheritReplace = 1, kInheritMultiply = 2, kInheritAdd = 3 };
constexpr int kInheritSpeedShift = 0;
constexpr int kInheritSizeShift = 4;

// For example, a draw of 0.5 with var 0.2 and start 10 gives (1 - 0.1) × 10 = 9.
float Varied(float var, float start) { return (1.0f - RandomUnit() * var) * start; }

// For example, a life of 2 with variation 0 gives 262144, which is 4.0 curve units a second and
// reaches 8.0 after 2 seconds.
std::uint32_t CurveStep(float life, float variation) {
  return static_cast<std::uint32_t>(kCurveSteps / std::max(life, kShortestLife) * (1.0f - variation));
}

}  // namespace

// Record index i lives in lane i % 4 of block i / 4, so record 6 is lane 2 of block 1.
Particle ParticleSystem::GetParticle(std::size_t index) const {
  const ParticleRecord& record = run_.pool.records[index];
  const ParticleLane state = run_.pool.blocks[index / kParticleLanes].Get(index % kParticleLanes);
  return {record.source, state.position, state.fadeIndex, state.life, state.fadeStep, record.u, record.v};
}

// The parent's index is recovered from its address, so parent must point into the current records
// storage.
ParticleLane ParticleSystem::ParentState(const ParticleRecord& parent) const {
  const auto index = static_cast<std::size_t>(&parent - run_.pool.records.data());
  return run_.pool.blocks[index / kParticleLanes].Get(index % kParticleLanes);
}

// Random draws run in the order of the particle's fields, as recorded
// effects depend on it.
void ParticleSystem::Spawn(const ParticleSystem& p, const Vector3& now, const Vector3& before,
                           const Vector3& direction, const ParticleRecord* parent) {
  // Taking a record may grow the pool, which moves the parent's record.
  const std::size_t parentIndex = parent != nullptr ? static_cast<std::size_t>(parent - run_.pool.records.data()) : 0;
  const std::size_t index = TakeFreeRecord();
  // TakeFreeRecord answering records.size() means no record was free, and the spawn is dropped.
  if (index == run_.pool.records.size()) return;
  // Rebuilt from the saved index, as the take may have moved the records.
  if (parent != nullptr) parent = &run_.pool.records[parentIndex];
  ParticleRecord& particle = run_.pool.records[index];
  particle = ParticleRecord{};
  ParticleLane state;
  ParticleExtras& extras = run_.pool.extras[index];
  extras = ParticleExtras{};
  // Counted live before any field is drawn; nothing after this point returns early.
  ++run_.pool.liveCount;
  particle.source = &p;
  const std::uint32_t parentModes = parent != nullptr ? parent->source->inheritModes_ : 0;
  const std::uint32_t speedMode = (parentModes >> kInheritSpeedShift) & 15u;
  const std::uint32_t sizeMode = (parentModes >> kInheritSizeShift) & 15u;

  const float life = std::clamp(Varied(p.lifeVar_, p.life_), kShortestLife, kLongestLife);
  state.life = life;
  // One shared draw shifts all three channels together by colorAddVar_, while each channel also
  // adds its own colorVar_ draw.
  const float shared = RandomUnit();
  const float startColour[3] = {p.colorStart_.r, p.colorStart_.g, p.colorStart_.b};
  const float addColour[3] = {p.colorAddVar_.r, p.colorAddVar_.g, p.colorAddVar_.b};
  const float endColour[3] = {p.colorEnd_.r, p.colorEnd_.g, p.colorEnd_.b};
  for (std::size_t c = 0; c < 3; ++c) {
    const float value = std::clamp(shared * addColour[c] + RandomUnit() * p.colorVar_ + startColour[c], 0.0f, 1.0f);
    state.ramp[kRampRed + c] = value;
    // For example, a start of 0.2, an end of 1 and a life of 2 give a rate of 0.4 a second.
    state.rampRate[kRampRed + c] = (endColour[c] - value) / life;
  }
  float& alpha = state.ramp[kRampAlpha];
  alpha = std::clamp(Varied(p.alphaVar_, p.alphaStart_), 0.0f, 1.0f);
  state.rampRate[kRampAlpha] = (p.alphaEnd_ - alpha) / life;

  float& size = state.ramp[kRampSize];
  // Replace skips this draw, so fewer random numbers are consumed. The other modes draw their own
  // size first, then combine it.
  if (parent == nullptr || sizeMode != kInheritReplace) size = Varied(p.sizeVar_, p.sizeStart_);
  if (parent != nullptr && sizeMode != kInheritNone) {
    const ParticleLane from = ParentState(*parent);
    float inherited = from.ramp[kRampSize];
    // The parent's size is scaled by p's size curve, read at the parent's sizeIndex, when p uses
    // tables.
    if ((p.particleFlags_ & kParticleUseTable) != 0) inherited *= ReadParticleCurve(p.sizeTable_, from.sizeIndex);
    if (sizeMode == kInheritReplace) size = inherited;
    if (sizeMode == kInheritMultiply) size *= inherited;
    if (sizeMode == kInheritAdd) size += inherited;
  }
  // A negative sizeEnd_ keeps the size constant, with rate 0; spin below follows the same rule.
  state.rampRate[kRampSize] = p.sizeEnd_ >= 0 ? (p.sizeEnd_ - size) / life : 0.0f;
  float& gravity = state.ramp[kRampGravity];
  gravity = Varied(p.gravityVar_, p.gravityStart_) * kParticleGravityScale;
  state.rampRate[kRampGravity] = (p.gravityEnd_ * kParticleGravityScale - gravity) / life;

  Vector3 path;
  Vector3Subtract(path, now, before);
  Vector3& position = state.position;
  // The birth place is a random point on the segment from before to now, which spreads the
  // particles of a moving emitter along its path.
  Vector3AddScaled(position, before, path, RandomUnit());
  if ((p.particleFlags_ & kParticleBoxEmission) != 0) {
    const Vector3 corner{RandomSigned() * p.boxSize_.x, RandomSigned() * p.boxSize_.y, RandomSigned() * p.boxSize_.z};
    Vector3 offset;
    // The box offset is rotated by the world matrix as a normal, without translation.
    Vector3TransformNormal(offset, corner, GetWorldMatrix());
    Vector3Add(position, position, offset);
  }
  for (float* axis : {&position.x, &position.y, &position.z}) {
    *axis += (2.0f * RandomUnit() - 1.0f) * p.positionVar_;
  }

  if (parent == nullptr || speedMode != kInheritReplace) {
    const float g = (RandomUnit() + 1.0f) * 0.5f;
    Vector3 v;
    for (auto [out, in] : {std::pair{&v.x, direction.x}, std::pair{&v.y, direction.y}, std::pair{&v.z, direction.z}}) {
      *out = (RandomUnit() + 1.2f) * 0.2f * in * g * 10.0f;
    }
    // Normalising keeps only the jittered heading. The clamped speed, at most 250, then sets the
    // length before directionVar_ jitter is added.
    Vector3Normalize(v, v);
    Vector3Scale(v, v, std::clamp(Varied(p.speedVar_, p.speed_), 0.0f, 250.0f));
    for (float* axis : {&v.x, &v.y, &v.z}) *axis += (2.0f * RandomUnit() - 1.0f) * p.directionVar_;
    Vector3 moved;
    // The emitter's movement since the last update is added as is, not divided by the frame time.
    Vector3Subtract(moved, run_.currentPosition, run_.previousPosition);
    Vector3Add(state.velocity, v, moved);
  }
  if (parent != nullptr) {
    if (speedMode == kInheritReplace) state.velocity = direction;
    // Multiply keeps this particle's own velocity and scales it by the length of the
    // parent-derived direction.
    if (speedMode == kInheritMultiply) Vector3Scale(state.velocity, state.velocity, Vector3Length(direction));
    if (speedMode == kInheritAdd) Vector3Add(state.velocity, state.velocity, direction);
  }

  state.rotation = RandomSigned() * p.rotVar_ + p.rotStart_ - 0.7853982f;
  const float spin = state.ramp[kRampSpin] = RandomSigned() * p.spinVar_ + p.spinStart_;
  state.rampRate[kRampSpin] = p.spinEnd_ >= 0 ? (p.spinEnd_ - spin) / life : 0.0f;
  const float speedMul = state.ramp[kRampSpeedMul] = RandomSigned() * p.speedMulVar_ + p.speedMulStart_;
  state.rampRate[kRampSpeedMul] = (p.speedMulEnd_ - speedMul) / life;

  // Offsets are in curve units turned into 16.16: an offset of 2 with a draw of 0.5 starts at
  // 65536, which is 1.0.
  state.sizeIndex = static_cast<std::uint32_t>(RandomUnit() * p.tableSizeOffset_ * 65536.0f);
  // The size and speed steps use the source's base life_; fadeStep uses this particle's clamped
  // life, so the fade reaches the end at death.
  state.sizeStep = CurveStep(p.life_, RandomUnit() * p.tableSizeMul_);
  state.speedIndex = static_cast<std::uint32_t>(RandomUnit() * p.tableSpeedOffset_ * 65536.0f);
  state.speedStep = CurveStep(p.life_, RandomUnit() * p.tableSpeedMul_);
  state.fadeStep = CurveStep(life, 0.0f);

  // Reads this system's flags, not those of the spawning source p.
  const bool animated = (particleFlags_ & kParticleAnimatedTexture) != 0;
  // Spreads 16 frames over the particle's life.
  if (animated) extras.framesPerSecond = 16.0f / life;
  particle.u = particle.v = ParticleAtlasCoordinate(0);
  if (p.mapStyle_ == 1) {
    // A mapCount_ of 0 picks cell 0 instead of dividing by zero.
    const std::uint32_t pick = p.mapCount_ != 0 ? static_cast<std::uint32_t>(Rand()) % p.mapCount_ : 0;
    const std::uint32_t cell = animated ? 0 : pick + p.mapOffset_;
    // Cells fill a four-wide atlas, so cell 6 is column 2, row 1.
    particle.u = ParticleAtlasCoordinate(cell & 3);
    particle.v = ParticleAtlasCoordinate(cell >> 2);
  }
  extras.trailCounter = RandomUnit();
  extras.trailRate = p.spawnTrailDelayStart_;
  extras.trailRateChange = (p.spawnTrailDelayEnd_ - extras.trailRate) / life;
  // Written after every draw, so Set's colour packing sees the final ramps.
  run_.pool.blocks[index / kParticleLanes].Set(index % kParticleLanes, state);
  // Only grows the pool's mask, so StepLanes skips just the parts no spawned particle needs.
  run_.pool.stepParts |= StepParts(state);
  // Records now hold particles from another source, so StepBlocks checks each record's source.
  run_.pool.strangers = run_.pool.strangers || &p != this;
}

}  // namespace tge
