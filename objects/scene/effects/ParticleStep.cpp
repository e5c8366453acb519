// ParticleSystem's update: the step that ages, moves and kills particles,
// four records at a time, and the emission after it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectHooks.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace tge {
namespace {

constexpr float kIdleRadius = 20.0f;
// Below this frame time (16.16) a curve index advances in 32-bit lanes.
constexpr std::uint32_t kLaneFrameLimit = 0x10000;

// Lane-wise AdvanceCurveIndex. An index at or past 8.0 stays there, so it
// starts from at most 8.0. With dtFixed below 1.0, step x dtFixed >> 16 is
// high x dtFixed + (low x dtFixed >> 16) for the words high and low of the
// step, products of 16-bit words; the first is cut to 2^20, past which any
// index stops at 8.0 anyway. The sum stays below 2^31.
[[gnu::always_inline]] inline UInt4 AdvanceCurveIndices(UInt4 index, UInt4 step, std::uint32_t dtFixed) {
  if (dtFixed >= kLaneFrameLimit) {
    return UInt4{AdvanceCurveIndex(index[0], step[0], dtFixed), AdvanceCurveIndex(index[1], step[1], dtFixed),
                 AdvanceCurveIndex(index[2], step[2], dtFixed), AdvanceCurveIndex(index[3], step[3], dtFixed)};
  }
  const UInt4 end = SplatUInt(kParticleCurveEnd);
  const WordProducts products = MultiplyWords(step, static_cast<std::uint16_t>(dtFixed));
  const UInt4 part = products.upper & 0xFFFFu;
  const UInt4 whole = (products.upper & 0xFFFF0000u) | products.lower >> 16;
  const UInt4 next = (index < end ? index : end) + ((products.upper >> 20) != 0 ? SplatUInt(0x100000) : whole) + part;
  return reinterpret_cast<Int4>(next) < reinterpret_cast<Int4>(end) ? next : end;
}

// Lane-wise ReadParticleCurve.
[[gnu::always_inline]] inline Float4 ReadParticleCurves(const ParticleCurve& curve, UInt4 index) {
  const UInt4 last = SplatUInt(kParticleCurveEnd - 1);
  const UInt4 j = index < last ? index : last;
  const UInt4 knot = j >> 16;
  const Float4 f = __builtin_convertvector(reinterpret_cast<Int4>(j & 0xFFFFu), Float4) / 65536.0f;
  // Neighbouring records were mostly born together and share a knot.
  if (LaneBits(reinterpret_cast<Int4>(knot == knot[0])) == kAllLanes) {
    const float low = curve[knot[0]], high = curve[knot[0] + 1];
    return low + (high - low) * f;
  }
  const Float4 low{curve[knot[0]], curve[knot[1]], curve[knot[2]], curve[knot[3]]};
  const Float4 high{curve[knot[0] + 1], curve[knot[1] + 1], curve[knot[2] + 1], curve[knot[3] + 1]};
  return low + (high - low) * f;
}

// Four particles' step: their ramps, curve indices, moves and falls, the
// parts (StepParts) no particle of the pool needs left out. Inline, so that
// the walk of the pool calls nothing.
[[gnu::always_inline]] inline void StepLanes(ParticleBlock& block, const ParticleCurve& speedCurve,
                                             float dt, std::uint32_t dtFixed, unsigned parts) {
  const Float4 dtLanes = SplatFloat(dt);
  block.age += dtLanes;
  const Float4 gravity = block.ramp[kRampGravity];
  for (std::size_t r = 0; r < kRampCount; ++r) {
    if ((parts >> r & 1u) != 0) block.ramp[r] += dtLanes * block.rampRate[r];
  }
  if ((parts & kStepColours) != 0) block.PackColours();
  const Float4 speedFactor = block.ramp[kRampSpeedMul] * ReadParticleCurves(speedCurve, block.speedIndex);
  if ((parts & kStepSpeedCurve) != 0) {
    block.speedIndex = AdvanceCurveIndices(block.speedIndex, block.speedStep, dtFixed);
  }
  if ((parts & kStepSizeCurve) != 0) block.sizeIndex = AdvanceCurveIndices(block.sizeIndex, block.sizeStep, dtFixed);
  block.fadeIndex = AdvanceCurveIndices(block.fadeIndex, block.fadeStep, dtFixed);
  const Float4 move = speedFactor * dtLanes;
  block.x += block.velocityX * move;
  block.y += block.velocityY * move;
  block.z += block.velocityZ * move;
  if ((parts & kStepFalls) != 0) block.velocityY -= dtLanes * gravity * kParticleGravityScale;
  if ((parts & kStepTurns) != 0) block.rotation += block.ramp[kRampSpin];
}

// An animated particle shows the atlas cell of its frame counter.
void StepFrames(ParticleRecord& particle, ParticleExtras& extras, float dt) {
  extras.frameCounter += dt * extras.framesPerSecond;
  if (std::trunc(extras.frameCounter) == std::trunc(extras.frameShown)) return;
  const auto frame = static_cast<std::uint32_t>(extras.frameCounter);
  particle.u = ParticleAtlasCoordinate(frame & 3);
  particle.v = ParticleAtlasCoordinate(frame >> 2);
  extras.frameShown = extras.frameCounter;
}

// True when the particle is due to leave a trail particle.
bool StepTrail(ParticleExtras& extras, float dt) {
  extras.trailRate += dt * extras.trailRateChange;
  extras.trailCounter += extras.trailRate * dt;
  if (extras.trailCounter <= 1.0f) return false;
  extras.trailCounter -= 1.0f;
  return true;
}

}  // namespace

void ParticleBounds::Grow(const ParticleBlock& block) {
  lowX = MinLanes(lowX, block.x);
  lowY = MinLanes(lowY, block.y);
  lowZ = MinLanes(lowZ, block.z);
  highX = MaxLanes(highX, block.x);
  highY = MaxLanes(highY, block.y);
  highZ = MaxLanes(highZ, block.z);
}

void ParticleBounds::Grow(const ParticleBlock& block, Int4 lanes) {
  lowX = lanes != 0 ? MinLanes(lowX, block.x) : lowX;
  lowY = lanes != 0 ? MinLanes(lowY, block.y) : lowY;
  lowZ = lanes != 0 ? MinLanes(lowZ, block.z) : lowZ;
  highX = lanes != 0 ? MaxLanes(highX, block.x) : highX;
  highY = lanes != 0 ? MaxLanes(highY, block.y) : highY;
  highZ = lanes != 0 ? MaxLanes(highZ, block.z) : highZ;
}

std::span<const ParticleSystem* const> ParticleSystem::HeldSources() {
  run_.heldSourceCount = 0;
  for (const ParticleSystem* source = this; source != nullptr && run_.heldSourceCount < run_.heldSources.size();
       source = source->run_.trailSystem.Get()) {
    if (Holds(source)) break;
    run_.heldSources[run_.heldSourceCount++] = source;
  }
  return {run_.heldSources.data(), run_.heldSourceCount};
}

bool ParticleSystem::Holds(const ParticleSystem* source) const {
  const auto end = run_.heldSources.begin() + static_cast<std::ptrdiff_t>(run_.heldSourceCount);
  return std::find(run_.heldSources.begin(), end, source) != end;
}

bool ParticleSystem::HasTrails() const {
  for (const ParticleSystem* source : std::span(run_.heldSources.data(), run_.heldSourceCount)) {
    const ParticleSystem* trail = source->run_.trailSystem.Get();
    if (trail != nullptr && Holds(trail)) return true;
  }
  return false;
}

bool ParticleSystem::UpdateParticles(float dt, const Vector3& position, const Vector3& direction) {
  run_.updatedSinceTick = true;
  HeldSources();
  const float frameTime = std::max(dt, 0.0f);
  const auto dtFixed = static_cast<std::uint32_t>(std::min(frameTime * 65536.0f, 4.0e9f));
  run_.currentPosition = position;
  const float big = std::numeric_limits<float>::max();
  ParticleBounds bounds{SplatFloat(big), SplatFloat(big), SplatFloat(big),
                        SplatFloat(-big), SplatFloat(-big), SplatFloat(-big)};
  if (HasTrails()) {
    StepRecords(frameTime, dtFixed, bounds);
  } else {
    StepBlocks(frameTime, dtFixed, bounds);
  }
  if (!SendLastDeathPost()) return false;
  if (run_.pool.liveCount == 0) {
    run_.boundsCentre = position;
    run_.boundsRadius = kIdleRadius;
  } else {
    Vector3 minimum = bounds.Low(), maximum = bounds.High();
    for (auto [low, high, at] : {std::tuple{&minimum.x, &maximum.x, position.x},
                                 std::tuple{&minimum.y, &maximum.y, position.y},
                                 std::tuple{&minimum.z, &maximum.z, position.z}}) {
      *low = std::min(*low, at);
      *high = std::max(*high, at);
    }
    Vector3Lerp(run_.boundsCentre, minimum, maximum, 0.5f);
    Vector3 half;
    Vector3Subtract(half, maximum, run_.boundsCentre);
    run_.boundsRadius = Vector3Length(half) + 1.0f;
  }
  Emit(frameTime, direction);
  run_.previousPosition = position;
  return true;
}

// Without trails every particle kept is this system's and none is born
// during the walk: four records step at once, and the deaths and texture
// cells are seen to after the walk, which calls nothing itself.
TGE_LANE_LOOP void ParticleSystem::StepBlocks(float dt, std::uint32_t dtFixed, ParticleBounds& bounds) {
  ParticleBounds box = bounds;
  bool settle = (particleFlags_ & kParticleAnimatedTexture) != 0;
  const unsigned parts = StepPartsFor(dt);
  const bool strangers = run_.pool.strangers;
  const ParticleRecord* pool = run_.pool.records.data();
  ParticleBlock* blocks = run_.pool.blocks.data();
  const ParticleCurve& speedCurve = speedTable_;
  ForEachLiveBlock([&](std::size_t first, std::size_t count, unsigned taken) {
    ParticleBlock& block = blocks[first / kParticleLanes];
    StepLanes(block, speedCurve, dt, dtFixed, parts);
    Int4 ours = LanesOf(taken);
    if (strangers) {
      for (std::size_t k = 0; k < count; ++k) ours[k] = pool[first + k].source == this ? -1 : 0;
    }
    const Int4 kept = ours & (block.age < block.life);
    const unsigned keptBits = LaneBits(kept);
    if (keptBits == kAllLanes) {
      box.Grow(block);
    } else {
      box.Grow(block, kept);
    }
    settle = settle || keptBits != taken;
  });
  bounds = box;
  if (settle) SettleRecords(dt);
}

// After the block walk: the records of particles that died or whose source
// was let go of are freed, and animated particles take their cells.
void ParticleSystem::SettleRecords(float dt) {
  const bool animated = (particleFlags_ & kParticleAnimatedTexture) != 0;
  for (std::size_t index = 0; index < run_.pool.records.size(); ++index) {
    ParticleRecord& particle = run_.pool.records[index];
    if (particle.source == nullptr) continue;
    const ParticleBlock& block = run_.pool.blocks[index / kParticleLanes];
    const std::size_t lane = index % kParticleLanes;
    if (particle.source != this || !(block.age[lane] < block.life[lane])) {
      Bury(index);
    } else if (animated) {
      StepFrames(particle, run_.pool.extras[index], dt);
    }
  }
}

// Record by record, as a particle may leave a trail particle in any free
// record: one met later in the walk steps this frame too. Records of one
// source follow each other, so what the source decides (held or let go,
// its trail) is looked up once per run of them.
void ParticleSystem::StepRecords(float dt, std::uint32_t dtFixed, ParticleBounds& bounds) {
  const ParticleSystem* source = nullptr;
  const ParticleSystem* trail = nullptr;
  bool held = false;
  const bool animated = (particleFlags_ & kParticleAnimatedTexture) != 0;
  for (std::size_t index = 0; index < run_.pool.records.size(); ++index) {
    ParticleRecord& particle = run_.pool.records[index];
    if (particle.source == nullptr) continue;
    if (particle.source != source) {
      source = particle.source;
      held = Holds(source);
      trail = held ? source->run_.trailSystem.Get() : nullptr;
      if (trail != nullptr && !Holds(trail)) trail = nullptr;
    }
    const std::size_t lane = index % kParticleLanes;
    ParticleBlock& block = run_.pool.blocks[index / kParticleLanes];
    if (!held || !(block.age[lane] + dt < block.life[lane])) {
      Bury(index);
      continue;
    }
    const Vector3 before{block.x[lane], block.y[lane], block.z[lane]};
    ParticleBlock stepped = block;
    StepLanes(stepped, source->speedTable_, dt, dtFixed, StepPartsFor(dt));
    const ParticleLane state = stepped.Get(lane);
    block.Set(lane, state);
    Int4 only{};
    only[lane] = -1;
    bounds.Grow(stepped, only);
    if (animated) StepFrames(particle, run_.pool.extras[index], dt);
    if (trail != nullptr && StepTrail(run_.pool.extras[index], dt)) {
      Vector3 velocity;
      Vector3Scale(velocity, state.velocity, state.ramp[kRampSpeedMul]);
      Spawn(*trail, state.position, before, velocity, &particle);
    }
  }
}

// A frame time that is not finite turns even values that do not change
// into NaN: every part steps then.
unsigned ParticleSystem::StepPartsFor(float dt) const { return std::isfinite(dt) ? run_.pool.stepParts : kStepAllParts; }

void ParticleSystem::Bury(std::size_t index) {
  run_.pool.records[index].source = nullptr;
  FreeRecord(index);
  if (run_.pool.liveCount == 0 || --run_.pool.liveCount != 0) return;
  ForgetParticles();
  if ((run_.flags & kParticleKillPending) != 0) {
    run_.flags &= ~kParticleKillPending;
    run_.deathPost = kCommandActionKillPost;
  } else if ((run_.flags & kParticleStopPending) != 0) {
    run_.flags &= ~kParticleStopPending;
    run_.deathPost = kCommandActionStopPost;
  } else if (particlesPerSec_ == 0) {
    run_.deathPost = kCommandActionStopPost;
  }
}

bool ParticleSystem::SendLastDeathPost() {
  const std::uint32_t post = run_.deathPost;
  run_.deathPost = 0;
  if (post == 0) return true;
  const DeletionHold hold;
  ExecuteCommand(post, nullptr);
  return !IsRetired();
}

float ParticleSystem::EmissionFactor() const {
  if ((particleFlags_ & kParticleDistanceFade) == 0 || run_.cameraDistance <= kFadeStart) return 1.0f;
  return run_.cameraDistance >= kFadeEnd ? 0.0f : (kFadeEnd - run_.cameraDistance) * 0.25f;
}

// At most as many as the pool has room for: the rest could find no record.
void ParticleSystem::Emit(float dt, const Vector3& direction) {
  const float due = GetActionValue() * particlesPerSec_ * EmissionFactor() * dt + emissionResidue_;
  if (!std::isfinite(due)) {
    emissionResidue_ = 0;
    return;
  }
  const float whole = std::trunc(due);
  emissionResidue_ = due - whole;
  const std::uint32_t room = maxParticles_ - std::min(run_.pool.liveCount, maxParticles_);
  const auto count = whole > 0 ? static_cast<std::uint32_t>(std::min(whole, static_cast<float>(room))) : 0u;
  for (std::uint32_t i = 0; i < count; ++i) Spawn(*this, run_.currentPosition, run_.previousPosition, direction, nullptr);
}

}  // namespace tge
