// Dev2's command table, pool, the two effects' steps and triangles, and its
// file record.
#include "objects/scene/effects/Dev2.h"

#include <algorithm>
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// The primitive type code given to QueuePrimitives; each particle writes three unindexed vertices.
constexpr std::uint32_t kTriangleList = 4;
constexpr float kSpawnInterval = 0.1f;
// An attract particle nearer its object than this is sent back to the free list.
constexpr float kArrivalDistance = 0.4f;
constexpr float kAttractRadius = 3.0f;
// Also passed as the reach to QueueTriangles, since every mote corner lies this far from its
// particle.
constexpr float kMoteHalfSize = 0.5f;
constexpr float kSwarmRadius = 60.0f;
// Applied to maxSize_ for the swarm triangles: the default 6 gives corners 4.8 from each particle.
constexpr float kSwarmSizeScale = 0.8f;
// Alpha gained per second, so a swarm particle born at 0 reaches kSwarmOpacity after 2.5 s.
constexpr float kSwarmFadeIn = 0.2f;
constexpr float kSwarmOpacity = 0.5f;
constexpr float kBoxCheckInterval = 1.0f;

// A particle beyond a wall of the box and still heading away turns back.
void TurnBack(float position, float& velocity, float low, float high) {
  // The velocity flips only while the particle is outside and still heading out. At 5.2 against a
  // high wall of 5 with velocity 0.3, it becomes -0.3; at the next check it may still be outside
  // at 5.1, but it is heading in and is left alone.
  if ((position < low && velocity < 0) || (position > high && velocity > 0)) velocity = -velocity;
}

}  // namespace

// clang-format off
constexpr CommandEntry<Dev2> Dev2::kCommands[] = {
    {kSetDev2Type, "Dev2Type", P, 0, {kValueDword}, FieldSetter<&Dev2::type_>, FieldGetter<&Dev2::type_>},
    {kSetDev2Material, "Dev2Material", P, 0, {kValueString}, Member<&Dev2::SetMaterialCommand>, Member<&Dev2::GetMaterialCommand>},
    {kSetDev2MaxParticle, "Dev2MaxParticle", P, 0, {kValueDword}, Member<&Dev2::SetMaxParticlesCommand>, FieldGetter<&Dev2::maxParticles_>},
    {kSetDev2SpawnVolume, "Dev2SpawnVolume", P, 0, {kValueVector3}, FieldSetter<&Dev2::spawnVolume_>, FieldGetter<&Dev2::spawnVolume_>},
    {kSetDev2SpawnVolumeBox, "Dev2SpawnVolumeBox", P, 0, {kValueBool}, LowBitFlagSetter<&Dev2::deviceFlags_, kDev2SpawnVolumeBox>, FlagGetter<&Dev2::deviceFlags_, kDev2SpawnVolumeBox>},
    {kSetDev2AttractPosition, "Dev2AttractPosition", P, 0, {kValueVector3}, FieldSetter<&Dev2::attractPosition_>, FieldGetter<&Dev2::attractPosition_>},
    {kSetDev2AttractVolume, "Dev2AttractVolume", P, 0, {kValueVector3}, FieldSetter<&Dev2::attractVolume_>, FieldGetter<&Dev2::attractVolume_>},
    {kSetDev2AttractVolumeBox, "Dev2AttractVolumeBox", P, 0, {kValueBool}, LowBitFlagSetter<&Dev2::deviceFlags_, kDev2AttractVolumeBox>, FlagGetter<&Dev2::deviceFlags_, kDev2AttractVolumeBox>},
    {kSetDev2MinOpacity, "Dev2MinOpacity", P, 0, {kValueFloat}, FieldSetter<&Dev2::minOpacity_>, FieldGetter<&Dev2::minOpacity_>},
    {kSetDev2MaxOpacity, "Dev2MaxOpacity", P, 0, {kValueFloat}, FieldSetter<&Dev2::maxOpacity_>, FieldGetter<&Dev2::maxOpacity_>},
    {kSetDev2MinSize, "Dev2MinSize", P, 0, {kValueFloat}, FieldSetter<&Dev2::minSize_>, FieldGetter<&Dev2::minSize_>},
    {kSetDev2MaxSize, "Dev2MaxSize", P, 0, {kValueFloat}, FieldSetter<&Dev2::maxSize_>, FieldGetter<&Dev2::maxSize_>},
};

// The same table that ExecuteCommand's handlers run, as a span.
std::span<const CommandEntry<Dev2>> Dev2::Commands() { return kCommands; }
// clang-format on

Dev2::Dev2() : ParticleDevice(kClassDev2, "Dev2", 200, {0, 0, 0}) {}

int Dev2::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once for the class from kCommands; Run gives an answer only for ids the table holds.
  static constexpr CommandHandlers<Dev2> handlers(kClassDev2, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The material is added to the set, and the call still falls through so the base class can add
  // its own resources too.
  if (id == kCommandCollectResources && args != nullptr) material_.Collect(*static_cast<ResourceSet*>(args));
  return Object::ExecuteCommand(id, args);
}

std::vector<const Dev2Particle*> Dev2::GetLiveParticles() const {
  std::vector<const Dev2Particle*> out;
  // The chain starts at the live head and ends at -1. TakeFreeParticle pushes onto the head, so
  // the newest particle comes first.
  for (std::int32_t i = run_.live; i >= 0; i = run_.pool[static_cast<std::size_t>(i)].next) {
    out.push_back(&run_.pool[static_cast<std::size_t>(i)]);
  }
  return out;
}

void Dev2::Precalculate() {
  // Set only while still 0, so a later change to maxParticles_ leaves the size of this pool as it
  // was.
  if (run_.poolSize == 0) run_.poolSize = maxParticles_;
  material_.Acquire();
  Object::Precalculate();
}

// Twice the particles, kFirstPoolParticles at least, never past the pool's
// size, once every particle lives: the new ones are the free list in order, as the
// rest of a whole pool would have been.
bool Dev2::GrowPool() {
  // GrowPool is reached only from TakeFreeParticle with the free list empty.
  const std::size_t have = run_.pool.size();
  if (have >= run_.poolSize) return false;
  // With 150 held and a pool size of 200, size is min(max(300, kFirstPoolParticles), 200) = 200.
  const std::size_t size = std::min<std::size_t>(std::max(have * 2, kFirstPoolParticles), run_.poolSize);
  // resize may move the vector, so Dev2Particle pointers taken before a growth must not be used
  // after it.
  run_.pool.resize(size);
  // Chains the new slots have → have+1 → … → -1, in index order.
  for (std::size_t i = have; i < size; ++i) run_.pool[i].next = i + 1 < size ? static_cast<std::int32_t>(i + 1) : -1;
  // Overwriting the head is safe only because the free list was empty.
  run_.free = static_cast<std::int32_t>(have);
  // Sized to the new pool, since QueueTriangles writes kVerticesPerParticle vertices per live
  // particle and the live count can now reach size.
  AllocateTriangles(size);
  return true;
}

Dev2Particle* Dev2::TakeFreeParticle() {
  // Null only when the free list is empty and the pool is already at poolSize.
  if (run_.free < 0 && !GrowPool()) return nullptr;
  const std::int32_t index = run_.free;
  Dev2Particle& particle = run_.pool[static_cast<std::size_t>(index)];
  // Pops the free head and pushes it onto the live head; its old fields are kept until place
  // overwrites them.
  run_.free = particle.next;
  particle.next = run_.live;
  run_.live = index;
  return &particle;
}

template <class Place>
void Dev2::SpawnEvery(float dt, Place place) {
  spawnTimer_ += dt;
  // The timer must pass kSpawnInterval, not merely reach it.
  if (spawnTimer_ <= kSpawnInterval) return;
  spawnTimer_ = 0;
  // With the pool full the spawn is lost, but the timer has already been reset.
  if (Dev2Particle* particle = TakeFreeParticle()) place(*particle);
}

template <class Step>
void Dev2::StepLive(Step step) {
  std::int32_t previous = -1;
  for (std::int32_t index = run_.live; index >= 0;) {
    Dev2Particle& particle = run_.pool[static_cast<std::size_t>(index)];
    // Saved first, because a dropped particle's next is overwritten with the free head.
    const std::int32_t next = particle.next;
    if (step(particle)) {
      previous = index;
    } else {
      (previous < 0 ? run_.live : run_.pool[static_cast<std::size_t>(previous)].next) = next;
      particle.next = run_.free;
      run_.free = index;
    }
    index = next;
  }
}

void Dev2::Draw() {
  // An inactive device neither advances its particles nor reaches Object::Draw.
  if (!GetActive()) return;
  // poolSize is 0 before the first Precalculate, so nothing is spawned or queued until then.
  if (run_.poolSize != 0) {
    material_.Acquire();
    const float dt = GetFrameTime();
    const Vector3 origin = GetPositionWS();
    // A type other than kAttract or kSwarm draws no particles, but Object::Draw still runs.
    if (type_ == kAttract) DrawAttract(dt, origin);
    if (type_ == kSwarm) DrawSwarm(dt, origin);
  }
  Object::Draw();
}

void Dev2::DrawAttract(float dt, const Vector3& origin) {
  SpawnEvery(dt, [&origin](Dev2Particle& particle) {
    // Each axis gets a random offset around a point displaced by (1, 2, 1) from the object.
    particle.position = {origin.x + RandomSigned() + 1, origin.y + RandomSigned() + 2, origin.z + RandomSigned() + 1};
    particle.velocity = {0, 1, 0};
    particle.colour = {0.1f, 0.1f, 0.1f, 1.0f};
    Vector3 away;
    // The distance at birth becomes the particle's reference distance.
    particle.referenceDistance = Vector3Length(Vector3Subtract(away, origin, particle.position));
  });
  StepLive([&origin, dt](Dev2Particle& particle) {
    Vector3 towards;
    const float d = Vector3Length(Vector3Subtract(towards, origin, particle.position));
    if (d < kArrivalDistance) return false;
    // k compares the farthest distance reached with the present one. With a reference of 2.4 and d
    // of 1.2, k is 2, so velocity gains 4·dt along the unit direction towards the object.
    const float k = particle.referenceDistance / d;
    if (k > 1) {
      Vector3 direction;
      Vector3AddScaled(particle.velocity, particle.velocity, Vector3Normalize(direction, towards), k * k * dt);
    } else {
      // At its farthest distance (k at most 1), the pull is the raw offset times 0.5, so it grows
      // with distance.
      Vector3AddScaled(particle.velocity, particle.velocity, towards, 0.5f * dt);
    }
    // The reference only grows, so after this step k never falls below 1.
    particle.referenceDistance = std::max(particle.referenceDistance, d);
    // Moves by the velocity just updated.
    Vector3AddScaled(particle.position, particle.position, particle.velocity, dt);
    return true;
  });
  // Builds a basis facing along the view from the camera to the object, so each mote is laid out
  // across the line of sight.
  Vector3 forward, right, up;
  EngineServices* services = GetEngineServices();
  if (services != nullptr) Vector3Subtract(forward, origin, services->GetView().GetCameraPosition());
  Vector3Normalize(forward, forward);
  Vector3Cross(right, forward, {0, 1, 0});
  Vector3Cross(up, right, forward);
  QueueTriangles(origin, kAttractRadius, kMoteHalfSize, [&](const Vector3& at, Vector3& a, Vector3& b, Vector3& c) {
    // One corner below the particle and two to either side, each kMoteHalfSize away.
    Vector3AddScaled(a, at, up, -kMoteHalfSize);
    Vector3AddScaled(b, at, right, kMoteHalfSize);
    Vector3AddScaled(c, at, right, -kMoteHalfSize);
  });
}

void Dev2::DrawSwarm(float dt, const Vector3& origin) {
  SpawnEvery(dt, [this](Dev2Particle& particle) {
    // A random point in the world-space spawn box.
    particle.position = RandomPointIn(SpawnBoxWS());
    particle.velocity = {RandomSigned() * 0.4f, RandomSigned() * 0.1f, RandomSigned() * 0.4f};
    // Starts transparent and fades in during the step below.
    particle.colour = {1, 1, 1, 0};
  });
  boxTimer_ += dt;
  const bool check = boxTimer_ > kBoxCheckInterval;
  // box is filled only on check frames, and is read only when check is true.
  AABox box;
  if (check) {
    boxTimer_ = 0;
    box = SpawnBoxWS();
  }
  StepLive([&box, check, dt](Dev2Particle& particle) {
    Vector3AddScaled(particle.position, particle.position, particle.velocity, dt);
    // Raised at kSwarmFadeIn per second and clamped at kSwarmOpacity.
    if (particle.colour.a < kSwarmOpacity) particle.colour.a = std::min(particle.colour.a + dt * kSwarmFadeIn, kSwarmOpacity);
    if (check) {
      TurnBack(particle.position.x, particle.velocity.x, box.min.x, box.max.x);
      TurnBack(particle.position.y, particle.velocity.y, box.min.y, box.max.y);
      TurnBack(particle.position.z, particle.velocity.z, box.min.z, box.max.z);
    }
    return true;
  });
  // s can be negative when maxSize_ is, which mirrors the triangle; the reach uses its magnitude.
  const float s = maxSize_ * kSwarmSizeScale;
  QueueTriangles(origin, kSwarmRadius, std::abs(s), [s](const Vector3& at, Vector3& a, Vector3& b, Vector3& c) {
    a = {at.x, at.y, at.z + s};
    b = {at.x + s, at.y, at.z};
    c = {at.x - s, at.y, at.z};
  });
}

template <class Corners>
void Dev2::QueueTriangles(const Vector3& origin, float minimumRadius, float reach, Corners corners) {
  std::size_t written = 0;
  float farthest = 0;
  // Writes particles in live-list order into consecutive vertex slots, three per particle.
  for (std::int32_t index = run_.live; index >= 0; index = run_.pool[static_cast<std::size_t>(index)].next) {
    const Dev2Particle& particle = run_.pool[static_cast<std::size_t>(index)];
    Vector3 a, b, c, offset;
    corners(particle.position, a, b, c);
    const std::uint32_t colour = ColorToDword(particle.colour);
    ColourVertex* out = &vertices_[written * kVerticesPerParticle];
    for (const Vector3* corner : {&a, &b, &c}) {
      out->x = corner->x;
      out->y = corner->y;
      out->z = corner->z;
      out->colour = colour;
      ++out;
    }
    // Measures the particle, not its corners; reach covers the corners in the radius below.
    farthest = std::max(farthest, Vector3Length(Vector3Subtract(offset, particle.position, origin)));
    ++written;
  }
  // With a farthest particle 10 away, a reach of 0.5 and a minimum of 3, the radius is 10.5. With
  // no live particles it is the minimum.
  bounds_ = {origin, std::max(minimumRadius, farthest + reach)};
  EngineServices* services = GetEngineServices();
  // Without services the bounds are still updated, but nothing is queued.
  if (services == nullptr) return;
  // Queued in batches of kBatchParticles particles. For 9000 particles the counts are 4000, 4000
  // and 1000; every batch points at the same bounds_.
  for (std::size_t first = 0; first < written; first += kBatchParticles) {
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(kBatchParticles, written - first));
    services->GetRenderQueue().QueuePrimitives(&vertices_[first * kVerticesPerParticle], {.format = kColourVertexFormat,
                                                                                          .type = kTriangleList,
                                                                                          .count = count,
                                                                                          .material = material_.Get(),
                                                                                          .sphere = &bounds_});
  }
}

bool Dev2::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records older than version 1 carry only the base fields, and those older than 13 carry only
  // the flags as well.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(deviceFlags_);
  if (stream.GetVersion() < 13) return !stream.Failed();
  stream.Serialize(type_);
  // The order here is the order in the file, for reading and writing alike; moving a field shifts
  // every field after it.
  material_.Serialize(stream);
  SerializeMaxParticles(stream);
  // spare_ is not read anywhere outside this method, but it keeps its place in the record.
  stream.Serialize(spare_);
  for (Vector3* value : {&spawnVolume_, &attractPosition_, &attractVolume_}) stream.Serialize(*value);
  for (float* value : {&minOpacity_, &maxOpacity_, &minSize_, &maxSize_}) stream.Serialize(*value);
  return !stream.Failed();
}

}  // namespace tge
