// LEEmitter's command table, presets, particle steps, drawing and file
// record.
#include "objects/scene/effects/LEEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "core/object/ObjectMistake.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Vertex format and primitive type sent with each point list; QueueParticles writes one vertex per
// live particle, holding position, size and colour.
constexpr std::uint32_t kPointFormat = 0x62;
constexpr std::uint32_t kPointList = 32;
// Gravity values are multiples of this, in metres per second squared.
constexpr float kGravity = 9.8f;
// Preset flag bits nothing reads but the presets keep as they were.
constexpr std::uint32_t kPresetBits = 0x1 | 0x2 | 0x8;

// Each triple is start, variation and end, in the order ApplyPreset copies them (gravity, size,
// alpha, then the three RGB colours); bits replace the kPresetBits part of flags_.
struct Preset {
  std::uint32_t perSecond;
  float gravity[3], size[3], alpha[3];
  float colourStart[3], colourVariation[3], colourEnd[3];
  float speed, speedVariation, life, lifeVariation, theta;
  std::uint32_t bits;
};

// clang-format off
constexpr Preset kPresets[] = {
  {100, {-2, 0.3f, -2}, {2, 0, 20}, {1, 0, 0}, {1, 0.8f, 0.7f}, {0.2f, 0.2f, 0}, {0.5f, 0, 0}, 15, 5, 1, 0.5f, 180, 0},
  {59, {-0.59f, 0, 1.96f}, {3.76f, 0, 3.76f}, {1, 0, 1}, {1, 0.8f, 0.5f}, {0, 0, 0}, {0, 0, 1}, 14.71f, 0, 1.75f, 0.5f, 28.24f, 0},
  {100, {4, 0, 10}, {10, 0, 3}, {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 100, 10, 4, 0, 45, 0x8},
  {50, {0, 0, 0}, {20, 0, 10}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, 50, 0, 4, 0, 180, 0x2},
  {100, {1.38f, 0, 3.65f}, {8, 0, 25}, {1, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.1f, 0, 0}, 50, 0, 1.5f, 0.2f, 0.01f, 0},
  {150, {0, 0, 0}, {1.5f, 0, 5}, {0.25f, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, 100, 50, 3, 0, 45, 0},
  {441, {-0.69f, 1, -0.49f}, {2.74f, 2, 6.09f}, {0.96f, 1, 0.16f}, {1, 1, 0.3f}, {0, 0, 0}, {0, 1, 0}, 14.71f, 50, 0.97f, 0.5f, 74.12f, 0},
  {676, {-0.2f, 0, -0.2f}, {0.59f, 0, 9.35f}, {0.87f, 1, 0.89f}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 188.73f, 10, 0.78f, 0, 54.71f, 0},
  {59, {-0.29f, 0, 0.1f}, {0.5f, 0, 5.53f}, {0.78f, 0, 0.31f}, {0.4f, 0.4f, 0.35f}, {0, 0, 0}, {0.75f, 1, 1}, 30, 0, 3.21f, 0.5f, 90, 0},
  {80, {0, 0, 0}, {4, 0, 8}, {0.5f, 0, 0}, {1, 0.8f, 0.5f}, {0, 0, 0}, {0, 0, 1}, 15, 0, 1, 0.5f, 180, 0},
};
// clang-format on

struct PresetMaterials {
  // One material per preset index, shared by every emitter; filled records that acquisition has
  // run.
  std::array<ResourceRef, LEEmitter::kPresetMaterialCount> materials;
  bool filled = false;
};

// A function-local static: one table, created on first use and shared by all emitters.
PresetMaterials& Presets() {
  static PresetMaterials table;
  return table;
}

// Runs once: it returns at once when the table is filled, and returns without marking it when
// there are no engine services, so a later call tries again.
void FillPresetMaterials() {
  PresetMaterials& table = Presets();
  EngineServices* services = GetEngineServices();
  if (table.filled || services == nullptr) return;
  for (std::uint32_t i = 0; i < LEEmitter::kPresetMaterialCount; ++i) {
    char name[32];
    // Slot i is named with two digits, e.g. "ParticlePreset03Mat" for i = 3.
    std::snprintf(name, sizeof(name), "ParticlePreset%02uMat", i);
    table.materials[i] = services->GetResources().AcquireResource(name, kMaterialResource);
  }
  // Marked after every slot was tried, whatever each acquisition returned.
  table.filled = true;
}

// -1 to 1.
float RandomSymmetric() { return static_cast<float>(Rand() - Rand()) / 32767.0f; }
// Rand() divided by 32767, which spans 0 to 1 when Rand stays in 0..32767.
float Random01() { return static_cast<float>(Rand()) / 32767.0f; }

// Alpha is left alone, since particles carry their alpha separately.
void SetColourRgb(Color& colour, const float (&rgb)[3]) {
  colour.r = rgb[0];
  colour.g = rgb[1];
  colour.b = rgb[2];
}

}  // namespace

// Replacing the table drops every preset material and clears filled, so the next emitter that
// draws acquires them again.
void ReleaseLEPresetMaterials() { Presets() = PresetMaterials{}; }

// clang-format off
using LE = LEEmitter;
// Rows give id, script name, value type, setter and getter. Preset, max particles and the
// custom-material pair go through member handlers for their side effects; reading the preset
// returns the stored index, which may lie past the last preset.
constexpr CommandEntry<LEEmitter> LEEmitter::kCommands[] = {
    {kSetLEPreset, "LEPreset", P, 0, {kValueDword}, Member<&LE::SetPresetCommand>, FieldGetter<&LE::preset_>},
    {kSetLEMaxParticles, "LEMaxParticles", P, 0, {kValueDword}, Member<&LE::SetMaxParticlesCommand>, FieldGetter<&LE::maxParticles_>},
    {kSetLEParticlesPerSec, "LEParticlesPerSec", P, 0, {kValueDword}, FieldSetter<&LE::particlesPerSec_>, FieldGetter<&LE::particlesPerSec_>},
    {kSetLEGravityStart, "LEGravityStart", P, 0, {kValueFloat}, FieldSetter<&LE::gravityStart_>, FieldGetter<&LE::gravityStart_>},
    {kSetLEGravityVariation, "LEGravityVariation", P, 0, {kValueFloat}, FieldSetter<&LE::gravityVariation_>, FieldGetter<&LE::gravityVariation_>},
    {kSetLEGravityEnd, "LEGravityEnd", P, 0, {kValueFloat}, FieldSetter<&LE::gravityEnd_>, FieldGetter<&LE::gravityEnd_>},
    {kSetLESizeStart, "LESizeStart", P, 0, {kValueFloat}, FieldSetter<&LE::sizeStart_>, FieldGetter<&LE::sizeStart_>},
    {kSetLESizeVariation, "LESizeVariation", P, 0, {kValueFloat}, FieldSetter<&LE::sizeVariation_>, FieldGetter<&LE::sizeVariation_>},
    {kSetLESizeEnd, "LESizeEnd", P, 0, {kValueFloat}, FieldSetter<&LE::sizeEnd_>, FieldGetter<&LE::sizeEnd_>},
    {kSetLEAlphaStart, "LEAlphaStart", P, 0, {kValueFloat}, FieldSetter<&LE::alphaStart_>, FieldGetter<&LE::alphaStart_>},
    {kSetLEAlphaVariation, "LEAlphaVariation", P, 0, {kValueFloat}, FieldSetter<&LE::alphaVariation_>, FieldGetter<&LE::alphaVariation_>},
    {kSetLEAlphaEnd, "LEAlphaEnd", P, 0, {kValueFloat}, FieldSetter<&LE::alphaEnd_>, FieldGetter<&LE::alphaEnd_>},
    {kSetLEColorStart, "LEColorStart", P, 0, {kValueColor}, FieldSetter<&LE::colourStart_>, FieldGetter<&LE::colourStart_>},
    {kSetLEColorVariation, "LEColorVariation", P, 0, {kValueColor}, FieldSetter<&LE::colourVariation_>, FieldGetter<&LE::colourVariation_>},
    {kSetLEColorEnd, "LEColorEnd", P, 0, {kValueColor}, FieldSetter<&LE::colourEnd_>, FieldGetter<&LE::colourEnd_>},
    {kSetLESpeed, "LESpeed", P, 0, {kValueFloat}, FieldSetter<&LE::speed_>, FieldGetter<&LE::speed_>},
    {kSetLESpeedVariation, "LESpeedVariation", P, 0, {kValueFloat}, FieldSetter<&LE::speedVariation_>, FieldGetter<&LE::speedVariation_>},
    {kSetLELife, "LELife", P, 0, {kValueFloat}, FieldSetter<&LE::life_>, FieldGetter<&LE::life_>},
    {kSetLELifeVariation, "LELifeVariation", P, 0, {kValueFloat}, FieldSetter<&LE::lifeVariation_>, FieldGetter<&LE::lifeVariation_>},
    {kSetLETheta, "LETheta", P, 0, {kValueFloat}, FieldSetter<&LE::theta_>, FieldGetter<&LE::theta_>},
    {kSetLEMaterial, "LEMaterial", P, 0, {kValueDword}, FieldSetter<&LE::material_>, FieldGetter<&LE::material_>},
    {kSetLEUseCustomMaterial, "LEUseCustomMaterial", P, 0, {kValueBool}, Member<&LE::SetUseCustomMaterialCommand>, Member<&LE::GetUseCustomMaterialCommand>},
    {kSetLECustomMaterial, "LECustomMaterial", P, 0, {kValueString}, Member<&LE::SetCustomMaterialCommand>, Member<&LE::GetCustomMaterialCommand>},
};

std::span<const CommandEntry<LEEmitter>> LEEmitter::Commands() { return kCommands; }
// clang-format on

LEEmitter::LEEmitter() : Object(kClassLEEmitter) {}

// Table commands answer first; a new object gets preset 0's values, and resource collection adds
// the custom material. Both still go on to Object.
int LEEmitter::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<LEEmitter> handlers(kClassLEEmitter, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandInitializeNewObject) {
    ApplyPreset(0);
  } else if (id == kCommandCollectResources && args != nullptr) {
    AcquireMaterials();
    // Preset materials are acquired here but only the custom material is added to the set, whether
    // or not the custom flag is on.
    static_cast<ResourceSet*>(args)->AddToResourceSet(customMaterial_.Get());
  }
  return Object::ExecuteCommand(id, args);
}

int LEEmitter::SetPresetCommand(CommandArgs args) {
  // Every emission field is overwritten from the table, so values set one by one before are lost.
  ApplyPreset(args.Get<std::uint32_t>());
  return 1;
}

int LEEmitter::SetMaxParticlesCommand(CommandArgs args) {
  // A count over the limit is refused with the message SetMaxParticles left; any other count
  // succeeds.
  return SetMaxParticles(args.Get<std::uint32_t>()) ? 1 : RefuseCommand(*this, "SetLEMaxParticles", GetErrorMessage());
}

int LEEmitter::SetUseCustomMaterialCommand(CommandArgs args) {
  // Only bit 0 counts, so a value of 2 turns the flag off and 3 turns it on.
  const bool on = (args.Get<std::uint32_t>() & 1) != 0;
  flags_ = on ? (flags_ | kUseCustomMaterial) : (flags_ & ~kUseCustomMaterial);
  // Turning it off also clears the name, so turning it back on needs a new LECustomMaterial.
  if (!on) customMaterial_.SetName("");
  return 1;
}

int LEEmitter::GetUseCustomMaterialCommand(CommandArgs args) {
  args.Set<std::int32_t>((flags_ & kUseCustomMaterial) != 0 ? 1 : 0);
  return 1;
}

int LEEmitter::SetCustomMaterialCommand(CommandArgs args) {
  // Only the name changes here; AcquireMaterials or Precalculate loads it.
  customMaterial_.SetName(args.AsString());
  return 1;
}

int LEEmitter::GetCustomMaterialCommand(CommandArgs args) {
  args.AsString() = customMaterial_.GetName();
  return 1;
}

// The custom material is acquired only while its flag is on; preset materials are filled once for
// all emitters.
void LEEmitter::AcquireMaterials() {
  if ((flags_ & kUseCustomMaterial) != 0) customMaterial_.Acquire();
  FillPresetMaterials();
}

void LEEmitter::Precalculate() {
  // The custom material is acquired whatever the flag says, before the base precalculation runs.
  customMaterial_.Acquire();
  Object::Precalculate();
}

void LEEmitter::ApplyPreset(std::uint32_t preset) {
  preset_ = preset;
  // An index past the last preset uses the last one, while preset_ keeps the value given: preset
  // 15 reads kPresets[9].
  const Preset& p = kPresets[std::min<std::size_t>(preset, std::size(kPresets) - 1)];
  particlesPerSec_ = p.perSecond;
  gravityStart_ = p.gravity[0], gravityVariation_ = p.gravity[1], gravityEnd_ = p.gravity[2];
  sizeStart_ = p.size[0], sizeVariation_ = p.size[1], sizeEnd_ = p.size[2];
  alphaStart_ = p.alpha[0], alphaVariation_ = p.alpha[1], alphaEnd_ = p.alpha[2];
  SetColourRgb(colourStart_, p.colourStart);
  SetColourRgb(colourVariation_, p.colourVariation);
  SetColourRgb(colourEnd_, p.colourEnd);
  speed_ = p.speed, speedVariation_ = p.speedVariation;
  life_ = p.life, lifeVariation_ = p.lifeVariation, theta_ = p.theta;
  // Only the preset bits are replaced; kUseCustomMaterial and any other flag bits stay.
  flags_ = (flags_ & ~kPresetBits) | p.bits;
}

bool LEEmitter::SetMaxParticles(std::uint32_t count) {
  // Above the limit, the count, pool and particles are left as they were and the error formatter's
  // result is returned.
  if (count > kMaxParticlesLimit) {
    return FormatErrorMessage("LEEmitter %s: %u particles is above %u", GetName().c_str(), count, kMaxParticlesLimit);
  }
  // A count of 0 is raised to 1. The new pool replaces the old one, so live particles vanish.
  maxParticles_ = std::max(count, 1u);
  AllocatePool();
  return true;
}

// The pool starts empty; GrowPool sizes it on the first spawn that needs a slot.
void LEEmitter::AllocatePool() { run_.pool = std::make_shared<LEPool>(); }

// Twice the particles, kFirstPoolParticles at least, never past the most: the new
// ones are free and lie above every live one, so a spawn takes the particle
// a whole pool would give it.
bool LEEmitter::GrowPool() {
  // Example: with maxParticles_ 100, a pool of 64 grows to min(128, 100) = 100. The vertex array
  // follows the particle count, so QueueParticles always has room.
  std::vector<LEParticle>& particles = run_.pool->particles;
  if (particles.size() >= maxParticles_) return false;
  particles.resize(std::min<std::size_t>(std::max(particles.size() * 2, kFirstPoolParticles), maxParticles_));
  run_.pool->vertices.resize(particles.size());
  return true;
}

// The custom material when flagged; otherwise the preset material at material_, with slot 0 used
// for an index out of range.
Resource* LEEmitter::GetDrawMaterial() const {
  if ((flags_ & kUseCustomMaterial) != 0) return customMaterial_.Get();
  return Presets().materials[material_ < kPresetMaterialCount ? material_ : 0].Get();
}

// Runs once per drawn frame: ages and moves live particles, then spawns new ones along the path
// the emitter moved since the last step.
void LEEmitter::Step(float dt, const Vector3& position, const Vector3& direction) {
  if (run_.pool == nullptr) return;
  // On the first step the previous position equals the current one, so the first particles start
  // at the emitter and not along a made-up path.
  if (!run_.hasPreviousPosition) run_.previousPosition = position;
  run_.hasPreviousPosition = true;
  run_.currentPosition = position;
  run_.liveCount = 0;
  for (LEParticle& p : run_.pool->particles) {
    // A negative age marks a free slot.
    if (p.age < 0) continue;
    // A particle whose life ends within this step is freed before it moves and is not counted.
    if (p.age + dt >= p.life) {
      p.age = -1;
      continue;
    }
    p.age += dt;
    p.previousPosition = p.position;
    Vector3AddScaled(p.position, p.position, p.velocity, dt);
    p.velocity.y -= dt * p.gravity * kGravity;
    p.colour.r += dt * p.colourChange[0];
    p.colour.g += dt * p.colourChange[1];
    p.colour.b += dt * p.colourChange[2];
    p.alpha += dt * p.alphaChange;
    p.size += dt * p.sizeChange;
    p.gravity += dt * p.gravityChange;
    // liveCount covers particles alive before spawning; this frame's spawns are not in it.
    ++run_.liveCount;
  }
  // Fractional spawns carry over: 100 per second at dt 0.016 gives 1.6, so one spawn and 0.6 kept;
  // the next frame gives 2.2, so two spawns and 0.2 kept.
  const float accumulated = static_cast<float>(particlesPerSec_) * dt + emissionResidue_;
  int spawns = static_cast<int>(accumulated);
  // While emission is held nothing spawns and the whole sum is kept, so clearing the flag later
  // spawns all of it at once, as far as the pool allows.
  if ((flags_ & kHoldEmission) != 0) {
    emissionResidue_ = accumulated;
  } else {
    emissionResidue_ = accumulated - static_cast<float>(spawns);
    // Free slots are searched from the start; reaching the end grows the pool and the search goes
    // on into the new slots, while a pool at maxParticles_ ends it and the remaining spawns are
    // dropped, their count already taken from the residue.
    for (std::size_t i = 0; spawns > 0; ++i) {
      if (i == run_.pool->particles.size() && !GrowPool()) break;
      LEParticle& p = run_.pool->particles[i];
      if (p.age >= 0) continue;
      Spawn(p, direction);
      --spawns;
    }
  }
  // Previous becomes current, so the next step's path covers only that frame's movement.
  run_.previousPosition = run_.currentPosition;
}

void LEEmitter::Spawn(LEParticle& p, const Vector3& direction) {
  p.age = 0;
  // Life lies in 0.1..10 s, so the divisions below stay finite, and each rate reaches its end
  // value when the particle dies.
  p.life = std::clamp(RandomSymmetric() * lifeVariation_ + life_, 0.1f, 10.0f);
  const float start[3] = {colourStart_.r, colourStart_.g, colourStart_.b};
  const float variation[3] = {colourVariation_.r, colourVariation_.g, colourVariation_.b};
  const float end[3] = {colourEnd_.r, colourEnd_.g, colourEnd_.b};
  float rgb[3];
  for (int c = 0; c < 3; ++c) {
    // Each channel draws its own offset, so colour variation can shift the hue as well as the
    // brightness.
    rgb[c] = std::clamp(RandomSymmetric() * variation[c] + start[c], 0.0f, 1.0f);
    p.colourChange[c] = (end[c] - rgb[c]) / p.life;
  }
  p.colour = {rgb[0], rgb[1], rgb[2], 1.0f};
  p.alpha = std::clamp(RandomSymmetric() * alphaVariation_ + alphaStart_, 0.0f, 1.0f);
  p.alphaChange = (alphaEnd_ - p.alpha) / p.life;
  // Size stays within 0.5..10 whatever sizeStart_ and sizeVariation_ say.
  p.size = std::clamp(RandomSymmetric() * sizeVariation_ + sizeStart_, 0.5f, 10.0f);
  p.sizeChange = (sizeEnd_ - p.size) / p.life;
  // Gravity is stored already multiplied by kGravity and kept within ±49, five times kGravity.
  p.gravity = std::clamp((RandomSymmetric() * gravityVariation_ + gravityStart_) * kGravity, -49.0f, 49.0f);
  p.gravityChange = (gravityEnd_ * kGravity - p.gravity) / p.life;
  Vector3 path;
  Vector3Subtract(path, run_.currentPosition, run_.previousPosition);
  // The start point is previous + path × (-1..1): with previous (0,0,0) and current (2,0,0) a
  // particle starts anywhere from x = -2 to x = 2.
  Vector3AddScaled(p.position, run_.previousPosition, path, RandomSymmetric());
  p.previousPosition = run_.currentPosition;
  // Not normalised: a scaled emitter throws further. Each axis draws its own spread.
  const float g = (Random01() + 1.0f) * 0.5f;
  const float axes[3] = {direction.x, direction.y, direction.z};
  float velocity[3];
  // Per axis this is (Random01 + 1.2) × 0.2 × axis × g × 10: axis 1, Random01 0 and g 0.5 give
  // 1.2, and the most is 4.4, all before being multiplied by speed.
  for (int c = 0; c < 3; ++c) velocity[c] = (Random01() + 1.2f) * 0.2f * axes[c] * g * 10.0f;
  // Speed stays within 0..250.
  const float speed = std::clamp(RandomSymmetric() * speedVariation_ + speed_, 0.0f, 250.0f);
  p.velocity = {velocity[0] * speed, velocity[1] * speed, velocity[2] * speed};
}

// Writes one point per particle older than 0, scaled by the action value, and queues them all as a
// single list.
void LEEmitter::QueueParticles() {
  const float a = GetActionValue();
  std::uint32_t written = 0;
  for (LEParticle& p : run_.pool->particles) {
    // Age 0 is skipped as well, so a particle spawned this frame is first drawn after the next
    // step.
    if (p.age <= 0) continue;
    p.colour.a = p.alpha;
    // The action value scales colour and alpha alike: 0.5 halves both.
    run_.pool->vertices[written++] = {p.position.x, p.position.y, p.position.z, p.size,
                                  ColorToDword({a * p.colour.r, a * p.colour.g, a * p.colour.b, a * p.alpha})};
  }
  EngineServices* services = GetEngineServices();
  if (written == 0 || services == nullptr) return;
  services->GetRenderQueue().QueuePrimitives(
      run_.pool->vertices.data(),
      {.format = kPointFormat, .type = kPointList, .count = written, .material = GetDrawMaterial()});
}

// Particles run only after the action has started; materials and the pool are prepared here on
// demand, just before the step.
void LEEmitter::Draw() {
  if (!GetActive()) return;
  if (HasFlag(kFlagActionStarted)) {
    AcquireMaterials();
    if (run_.pool == nullptr) AllocatePool();
    Step(GetFrameTime(), GetPositionWS(), GetAxisZWS());
    QueueParticles();
  }
  Object::Draw();
}

// One routine reads and writes, so the field order is fixed. Flags come only in files newer than
// 73, the custom material in files newer than 72, and the emission fields from version 1 on.
bool LEEmitter::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version > 73) stream.Serialize(flags_);
  if (version >= 1) {
    stream.Serialize(preset_);
    // Read into a local so an over-limit value from a file is refused before it reaches
    // maxParticles_; the pool is not resized here, and GrowPool later works up to the new value.
    std::uint32_t maxParticles = maxParticles_;
    stream.Serialize(maxParticles);
    if (!stream.IsWriting() && !stream.Failed()) {
      if (maxParticles > kMaxParticlesLimit) {
        return FormatErrorMessage("LEEmitter %s: %u particles is above %u", GetName().c_str(), maxParticles,
                                  kMaxParticlesLimit);
      }
      // As in SetMaxParticles, 0 becomes 1.
      maxParticles_ = std::max(maxParticles, 1u);
    }
    stream.Serialize(particlesPerSec_);
    for (float* value : {&gravityStart_, &gravityVariation_, &gravityEnd_, &sizeStart_, &sizeVariation_, &sizeEnd_,
                         &alphaStart_, &alphaVariation_, &alphaEnd_}) {
      stream.Serialize(*value);
    }
    for (Color* value : {&colourStart_, &colourVariation_, &colourEnd_}) stream.Serialize(*value);
    for (float* value : {&speed_, &speedVariation_, &life_, &lifeVariation_, &theta_}) stream.Serialize(*value);
  }
  // The custom material stores itself, name included; it is loaded later by Precalculate or
  // AcquireMaterials.
  if (version > 72) customMaterial_.Serialize(stream);
  return !stream.Failed();
}

}  // namespace tge
