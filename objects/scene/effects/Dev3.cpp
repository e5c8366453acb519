// Dev3's command table, placement and file record.
#include "objects/scene/effects/Dev3.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"

namespace tge {
// clang-format off
constexpr CommandEntry<Dev3> Dev3::kCommands[] = {
    {kSetDev3Material, "Dev3Material", P, 0, {kValueString}, Member<&Dev3::SetMaterialCommand>, Member<&Dev3::GetMaterialCommand>},
    {kSetDev3MaxParticle, "Dev3MaxParticle", P, 0, {kValueDword}, Member<&Dev3::SetMaxParticlesCommand>, FieldGetter<&Dev3::maxParticles_>},
    {kSetDev3SpawnVolume, "Dev3SpawnVolume", P, 0, {kValueVector3}, FieldSetter<&Dev3::spawnVolume_>, FieldGetter<&Dev3::spawnVolume_>},
    {kSetDev3SpawnVolumeBox, "Dev3SpawnVolumeBox", P, 0, {kValueBool}, LowBitFlagSetter<&Dev3::deviceFlags_, kDev3SpawnVolumeBox>, FlagGetter<&Dev3::deviceFlags_, kDev3SpawnVolumeBox>},
    {kSetDev3ParticleSize, "Dev3ParticleSize", P, 0, {kValueFloat}, FieldSetter<&Dev3::particleSize_>, FieldGetter<&Dev3::particleSize_>},
    {kSetDev3AttractRadius, "Dev3AttractRadius", P, 0, {kValueFloat}, FieldSetter<&Dev3::attractRadius_>, FieldGetter<&Dev3::attractRadius_>},
};

// The same table that ExecuteCommand's handlers run.
std::span<const CommandEntry<Dev3>> Dev3::Commands() { return kCommands; }
// clang-format on

Dev3::Dev3() : ParticleDevice(kClassDev3, "Dev3", 100, {5.0f, 0.1f, 5.0f}) {}

int Dev3::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Dev3> handlers(kClassDev3, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The material is added to the set before the base class adds its own resources.
  if (id == kCommandCollectResources && args != nullptr) material_.Collect(*static_cast<ResourceSet*>(args));
  return Object::ExecuteCommand(id, args);
}

// The particles' places are drawn now, as far as the random numbers go:
// the draws are passed over, and replayed when the particles are first read.
void Dev3::Precalculate() {
  material_.Acquire();
  Object* parent = GetParent();
  // Linked to whatever the parent's FindChildByClass(kClassObject) returns, or cleared when there
  // is no parent.
  link_.Set(parent != nullptr ? parent->FindChildByClass(kClassObject) : nullptr);
  // Snapshots the box, the random state and the count at this moment, so a later read rebuilds
  // exactly the places that would have been drawn now.
  placing_ = {SpawnBoxWS(), GetRandState(), maxParticles_};
  // Emptied so the next GetPool rebuilds from the new snapshot.
  pool_ = {};
  // Advances the random stream past three draws per particle (300 for 100 particles), so later
  // draws come out as if the placing had happened now.
  SkipRand(std::uint64_t{kDrawsPerParticle} * maxParticles_);
  Object::Precalculate();
}

std::span<const Dev3Particle> Dev3::GetPool() const {
  // Rebuilt whenever the held count differs from the snapshot; with a count of 0 the empty pool
  // already matches.
  if (pool_.size() != placing_.count) PlaceParticles();
  return pool_;
}

void Dev3::PlaceParticles() const {
  // Saves the caller's random state, replays from the snapshot and restores it, so the const read
  // leaves every other random draw as it was.
  const std::uint32_t resume = GetRandState();
  SeedRand(placing_.randState);
  pool_.assign(placing_.count, Dev3Particle{});
  for (Dev3Particle& particle : pool_) particle.position = RandomPointIn(placing_.box);
  SeedRand(resume);
}

bool Dev3::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records older than version 1 carry only the base fields; newer ones carry these fields in this
  // fixed order.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(deviceFlags_);
  material_.Serialize(stream);
  SerializeMaxParticles(stream);
  stream.Serialize(spawnVolume_);
  stream.Serialize(particleSize_);
  stream.Serialize(attractRadius_);
  return !stream.Failed();
}

}  // namespace tge
