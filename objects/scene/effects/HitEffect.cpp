// HitEffect's command table, firing, fading, the sparks and puffs, and its
// file record.
#include "objects/scene/effects/HitEffect.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"
#include "services/render/ViewState.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The primitive type sent with every quad list here; each quad is two triangles of six vertices,
// so N vertices go to the queue as N / 3 triangles.
constexpr std::uint32_t kTriangleList = 4;
// Fade touches the trail only once more than this much frame time has built up, so the trail
// colour is rewritten at most about twenty times a second.
constexpr float kFadeStep = 0.05f;
// Downward acceleration of sparks in metres per second squared; puffs ignore it and rise instead.
constexpr float kGravity = 9.8f;
// The texture atlas is a 4 by 4 grid: a particle's cell origin is (Rand() % 4) times this, so 0,
// 0.25, 0.5 or 0.75 on each axis, and each quad covers one cell.
constexpr float kAtlasCell = 0.25f;
// Opaque white, which Precalculate puts on the decal and trail before StartEffect recolours them
// with the intensity.
const std::uint32_t kWhite = ColorToDword({1, 1, 1, 1});

// Resource type of each part, indexed by Part, so its order must stay that of the enum: mesh,
// sound, then the materials of sparks, smoke, trail and decal.
constexpr int kPartTypes[] = {kMeshResource, kSoundResource, kMaterialResource,
                              kMaterialResource, kMaterialResource, kMaterialResource};

// Rand() divided by 32767, which spans 0 to 1 when Rand stays in 0..32767; used for spread and
// speed jitter.
float Random01() { return static_cast<float>(Rand()) / 32767.0f; }

// Only the colour of the six vertices changes; positions and texture coordinates stay as they
// were.
void SetColours(std::array<ColourVertex, 6>& quad, std::uint32_t colour) {
  for (ColourVertex& v : quad) v.colour = colour;
}

// The corners of a camera-facing quad as (right, up) steps, with their
// offsets in an atlas cell.
constexpr float kQuadCorners[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {-1, -1}, {1, 1}, {1, -1}};
// Row c pairs with row c of kQuadCorners: the up corner (+1) takes v 0 and the right corner takes
// u 1, so the cell is mapped upright on both triangles.
constexpr float kCellCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

// clang-format off
using H = HitEffect;
// Each row gives the command id, the name scripts use, its value type, setter and getter. Name
// rows go through the part templates so a new name also drops the held resource; float rows read
// and write the field directly.
constexpr CommandEntry<HitEffect> HitEffect::kCommands[] = {
    {kSetHitEffectMesh, "HitEffectMesh", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartMesh>>, Member<&H::GetNameCommand<kPartMesh>>},
    {kSetHitEffectSound, "HitEffectSound", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartSound>>, Member<&H::GetNameCommand<kPartSound>>},
    {kSetHitEffectSoundMinRange, "HitEffectSoundMinRange", P, 0, {kValueFloat}, FieldSetter<&H::soundMinRange_>, FieldGetter<&H::soundMinRange_>},
    {kSetHitEffectSoundMaxRange, "HitEffectSoundMaxRange", P, 0, {kValueFloat}, FieldSetter<&H::soundMaxRange_>, FieldGetter<&H::soundMaxRange_>},
    {kSetHitEffectParticleMaterial, "HitEffectParticleMaterial", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartParticle>>, Member<&H::GetNameCommand<kPartParticle>>},
    {kSetHitEffectParticleStartSize, "HitEffectParticleStartSize", P, 0, {kValueFloat}, FieldSetter<&H::particleStartSize_>, FieldGetter<&H::particleStartSize_>},
    {kSetHitEffectParticleEndSize, "HitEffectParticleEndSize", P, 0, {kValueFloat}, FieldSetter<&H::particleEndSize_>, FieldGetter<&H::particleEndSize_>},
    {kSetHitEffectParticleLifetime, "HitEffectParticleLifetime", P, 0, {kValueFloat}, FieldSetter<&H::particleLifetime_>, FieldGetter<&H::particleLifetime_>},
    {kSetHitEffectParticleSpeed, "HitEffectParticleSpeed", P, 0, {kValueFloat}, FieldSetter<&H::particleSpeed_>, FieldGetter<&H::particleSpeed_>},
    {kSetHitEffectParticleSpread, "HitEffectParticleSpread", P, 0, {kValueFloat}, FieldSetter<&H::particleSpread_>, FieldGetter<&H::particleSpread_>},
    {kSetHitEffectSmokeMaterial, "HitEffectSmokeMaterial", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartSmoke>>, Member<&H::GetNameCommand<kPartSmoke>>},
    {kSetHitEffectSmokeStartSize, "HitEffectSmokeStartSize", P, 0, {kValueFloat}, FieldSetter<&H::smokeStartSize_>, FieldGetter<&H::smokeStartSize_>},
    {kSetHitEffectSmokeEndSize, "HitEffectSmokeEndSize", P, 0, {kValueFloat}, FieldSetter<&H::smokeEndSize_>, FieldGetter<&H::smokeEndSize_>},
    {kSetHitEffectSmokeLifetime, "HitEffectSmokeLifetime", P, 0, {kValueFloat}, FieldSetter<&H::smokeLifetime_>, FieldGetter<&H::smokeLifetime_>},
    {kSetHitEffectSmokeSpeed, "HitEffectSmokeSpeed", P, 0, {kValueFloat}, FieldSetter<&H::smokeSpeed_>, FieldGetter<&H::smokeSpeed_>},
    {kSetHitEffectSmokeSpread, "HitEffectSmokeSpread", P, 0, {kValueFloat}, FieldSetter<&H::smokeSpread_>, FieldGetter<&H::smokeSpread_>},
    {kSetHitEffectTrailMaterial, "HitEffectTrailMaterial", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartTrail>>, Member<&H::GetNameCommand<kPartTrail>>},
    {kSetHitEffectTrailStartSize, "HitEffectTrailStartSize", P, 0, {kValueFloat}, FieldSetter<&H::trailStartSize_>, FieldGetter<&H::trailStartSize_>},
    {kSetHitEffectTrailEndSize, "HitEffectTrailEndSize", P, 0, {kValueFloat}, FieldSetter<&H::trailEndSize_>, FieldGetter<&H::trailEndSize_>},
    {kSetHitEffectTrailMaxLength, "HitEffectTrailMaxLength", P, 0, {kValueFloat}, FieldSetter<&H::trailMaxLength_>, FieldGetter<&H::trailMaxLength_>},
    {kSetHitEffectDecalMaterial, "HitEffectDecalMaterial", P, 0, {kValueString}, Member<&H::SetNameCommand<kPartDecal>>, Member<&H::GetNameCommand<kPartDecal>>},
    {kSetHitEffectDecalSize, "HitEffectDecalSize", P, 0, {kValueFloat}, FieldSetter<&H::decalSize_>, FieldGetter<&H::decalSize_>},
};

// Exposes the static table as a span, so its length follows the array and a new row needs no count
// elsewhere.
std::span<const CommandEntry<HitEffect>> HitEffect::Commands() { return kCommands; }
// clang-format on

HitEffect::HitEffect() : Object(kClassHitEffect) {}

// The table answers its own commands first; other ids are handled here and then always passed on
// to Object, so Object still sees resource collection, initialisation and ActionStartStep.
int HitEffect::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<HitEffect> handlers(kClassHitEffect, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // With null args there is no set to fill, so collection is skipped, though Object still gets the
  // command.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandInitializeNewObject) {
    // A new hit effect does not take its parent's orientation, so its own Z axis, which
    // StartEffect uses as the spray direction, is kept.
    SetInheritOrientation(false);
  } else if (id == kCommandActionStartStep) {
    // The effect fires in the action's start step.
    StartEffect();
  }
  return Object::ExecuteCommand(id, args);
}

// The resource waits for the next resource collection.
template <HitEffect::Part Which>
int HitEffect::SetNameCommand(CommandArgs args) {
  // Stores the script's string in the part's name slot.
  names_[Which] = args.AsString();
  // Dropping the held resource makes the next AcquireParts load the new name; an empty name leaves
  // the part off, since empty names are never acquired.
  run_.resources[Which].Reset();
  return 1;
}

template <HitEffect::Part Which>
int HitEffect::GetNameCommand(CommandArgs args) {
  // Copies the stored name out; the resource is not consulted, so a name whose acquisition gave
  // nothing is still returned.
  args.AsString() = names_[Which];
  return 1;
}

// Fills only empty slots that have a name, so repeated calls from CollectResources and StartEffect
// acquire each part once; without engine services nothing is acquired and the parts stay off.
void HitEffect::AcquireParts() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  for (int i = 0; i < kPartCount; ++i) {
    if (!run_.resources[i] && !names_[i].empty()) {
      run_.resources[i] = services->GetResources().AcquireResource(names_[i], kPartTypes[i]);
    }
  }
}

// Adds each held part to the set given as args; parts with no name or no resource are left out.
void HitEffect::CollectResources(void* set) {
  AcquireParts();
  for (const ResourceRef& resource : run_.resources) {
    if (resource) static_cast<ResourceSet*>(set)->AddToResourceSet(resource.Get());
  }
}

// Builds the decal as a square of side decalSize_ centred on the object's origin in its local XY
// plane, lifted 0.01 along Z: the default 0.08 gives h = 0.04 and corners at ±0.04, with texture
// coordinates running 0 to 1 from the (-h, -h) corner.
void HitEffect::Precalculate() {
  Object::Precalculate();
  const float h = decalSize_ * 0.5f;
  run_.buffers.decal = {{{-h, -h, 0.01f, kWhite, 0, 0},
                      {h, -h, 0.01f, kWhite, 1, 0},
                      {-h, h, 0.01f, kWhite, 0, 1},
                      {-h, h, 0.01f, kWhite, 0, 1},
                      {h, -h, 0.01f, kWhite, 1, 0},
                      {h, h, 0.01f, kWhite, 1, 1}}};
  // The trail starts as a copy, so it keeps these texture coordinates and the white colour;
  // StartAtPosition later replaces only its positions.
  run_.buffers.trail = run_.buffers.decal;
}

// Positions are in world space, since Draw queues the trail without the object's matrix: a strip
// from the effect's position to end, 0.03 high on Y, as two triangles. It does nothing until the
// trail resource is held.
void HitEffect::StartAtPosition(const Vector3& end) {
  if (!run_.resources[kPartTrail]) return;
  const Vector3 p = GetPositionWS();
  const Vector3 points[6] = {{p.x, p.y + 0.03f, p.z}, {end.x, end.y + 0.03f, end.z}, p, p,
                             {end.x, end.y + 0.03f, end.z}, end};
  for (int i = 0; i < 6; ++i) {
    run_.buffers.trail[i].x = points[i].x;
    run_.buffers.trail[i].y = points[i].y;
    run_.buffers.trail[i].z = points[i].z;
  }
}

// Sparks: ten particles sized and timed by the particle fields, falling under gravity.
HitEffect::SprayStyle HitEffect::SparkStyle() const {
  return {kSparkCount, particleStartSize_, particleEndSize_, particleLifetime_, particleSpeed_, particleSpread_, false};
}

// Puffs: five particles sized and timed by the smoke fields, rising.
HitEffect::SprayStyle HitEffect::PuffStyle() const {
  return {kPuffCount, smokeStartSize_, smokeEndSize_, smokeLifetime_, smokeSpeed_, smokeSpread_, true};
}

// A pooled clone starts without resources: it takes them here at the latest.
void HitEffect::StartEffect() {
  // Acquiring first lets the resource checks below see the parts of a freshly cloned effect; then
  // come sound, decal and trail colours, the fade timer and the sprays.
  AcquireParts();
  StartSound();
  if (run_.resources[kPartDecal]) {
    // Decal and trail start with the intensity as alpha: 0.5 gives half-transparent quads, and
    // Fade works down from there.
    decalAlpha_ = intensity_;
    SetColours(run_.buffers.decal, ColorToDword({1, 1, 1, decalAlpha_}));
  }
  if (run_.resources[kPartTrail]) {
    trailAlpha_ = intensity_;
    SetColours(run_.buffers.trail, ColorToDword({1, 1, 1, trailAlpha_}));
  }
  // Restarts the trail's fade count, so its first fade step comes just over 0.05 s after firing.
  fadeTimer_ = 0;
  const Vector3 position = GetPositionWS();
  // The object's Z axis in world space is the mean direction of both sprays.
  const Vector3 axis = GetAxisZWS();
  if (run_.resources[kPartParticle]) StartSpray(run_.buffers.sparks, SparkStyle(), position, axis);
  if (run_.resources[kPartSmoke]) StartSpray(run_.buffers.puffs, PuffStyle(), position, axis);
}

// Needs both engine services and a held sound; sets the audible range, full volume outside the
// cone and the world position, starts the sound and then scales its volume by the intensity.
void HitEffect::StartSound() {
  EngineServices* services = GetEngineServices();
  Resource* sound = run_.resources[kPartSound].Get();
  if (services == nullptr || sound == nullptr) return;
  const Vector3 position = GetPositionWS();
  services->SetSoundDistances(sound, soundMinRange_, soundMaxRange_);
  services->SetSoundConeOutsideVolume(sound, 1.0f);
  services->SetSoundPosition(sound, &position);
  services->StartSound(sound, 0);
  services->UpdateSoundVolume(sound, intensity_);
}

// A lifetime of 0 or less would divide by it: such a spray starts empty.
void HitEffect::StartSpray(HitEffectSpray& spray, const SprayStyle& style, const Vector3& position,
                           const Vector3& axis) {
  // The particle vector is sized only on the first start; a pooled effect firing again reuses it,
  // so each particle keeps the atlas cell drawn here.
  if (spray.particles.empty()) {
    spray.particles.resize(style.count);
    for (HitEffectParticle& particle : spray.particles) {
      particle.cellU = static_cast<float>(Rand() % 4) * kAtlasCell;
      particle.cellV = static_cast<float>(Rand() % 4) * kAtlasCell;
    }
  }
  for (HitEffectParticle& particle : spray.particles) {
    particle.age = 0;
    particle.life = style.lifetime;
    // The particle keeps life 0 and age 0, so SimulateSpray's age >= life test skips it on the
    // first frame.
    if (style.lifetime <= 0) continue;
    // Sparks start opaque and puffs start with the intensity as alpha; both lose alpha at a
    // constant rate over their life.
    particle.colour = {1, 1, 1, style.rises ? intensity_ : 1.0f};
    particle.size = style.startSize;
    // Size and alpha change at constant rates that reach their end values at life: default smoke,
    // 0.05 to 0.4 over 2.2 s, grows 0.35 / 2.2 ≈ 0.159 m a second and fades 1 / 2.2 ≈ 0.455 alpha
    // a second.
    particle.sizeChange = (style.endSize - style.startSize) / style.lifetime;
    particle.fade = 1.0f / style.lifetime;
    particle.position = position;
    // The direction is the axis plus an offset of up to half the spread either way on each axis;
    // it is not normalised, so a wider spread also adds speed.
    Vector3 d = axis;
    d.x += (0.5f - Random01()) * style.spread;
    d.y += (0.5f - Random01()) * style.spread;
    d.z += (0.5f - Random01()) * style.spread;
    // Puffs get 0.3 to 1.3 times their speed at random; sparks all get speed times intensity, e.g.
    // the default 4 at intensity 0.5 gives 2, before the direction's length scales it.
    const float speed = style.rises ? style.speed * (Random01() + 0.3f) : style.speed * intensity_;
    Vector3Scale(particle.velocity, d, speed);
  }
}

// Only Draw calls this, after its engine-services check, which is why services are not tested
// here.
void HitEffect::SimulateSpray(HitEffectSpray& spray, bool rises, float dt, const Vector3& right, const Vector3& up,
                              Part material) {
  RenderQueue& queue = GetEngineServices()->GetRenderQueue();
  // Room is taken for every particle, live or not; only the first `written` vertices are filled
  // and queued.
  const VertexRoom room = queue.TakeVertexRoom(spray.particles.size() * 6 * sizeof(ColourVertex));
  auto* vertices = reinterpret_cast<ColourVertex*>(room.Data());
  std::uint32_t written = 0;
  for (HitEffectParticle& particle : spray.particles) {
    particle.age += dt;
    // Age keeps running for dead particles, so they stay dead until StartSpray resets them.
    if (particle.age >= particle.life) continue;
    particle.colour.a -= dt * particle.fade;
    particle.size += dt * particle.sizeChange;
    // Puffs gain 1 m/s upward each second and lose speed by a factor of 1 - 2 dt: at dt 0.016
    // velocity is multiplied by 0.968.
    if (rises) {
      particle.velocity.y += dt;
      Vector3Scale(particle.velocity, particle.velocity, 1.0f - 2.0f * dt);
    } else {
      // Sparks only fall; they have no drag.
      particle.velocity.y -= dt * kGravity;
    }
    Vector3AddScaled(particle.position, particle.position, particle.velocity, dt);
    const float s = particle.size;
    const Vector3& p = particle.position;
    const std::uint32_t colour = ColorToDword(particle.colour);
    ColourVertex* out = &vertices[written];
    // Corner c lies at the position plus the camera's right and up vectors times ±size, so size is
    // half the quad's width: 0.05 gives a 0.1 m quad facing the camera.
    for (int c = 0; c < 6; ++c) {
      const float r = kQuadCorners[c][0] * s, u = kQuadCorners[c][1] * s;
      out[c] = {p.x + right.x * r + up.x * u, p.y + right.y * r + up.y * u, p.z + right.z * r + up.z * u, colour,
                particle.cellU + kCellCorners[c][0] * kAtlasCell, particle.cellV + kCellCorners[c][1] * kAtlasCell};
    }
    written += 6;
  }
  // No draw call when no particle is alive, though the room was already taken.
  if (written == 0) return;
  // The triangle count is vertices / 3: ten live sparks give 60 vertices and 20 triangles.
  queue.QueuePrimitives(room, {.format = kColourVertexFormat,
                               .type = kTriangleList,
                               .count = written / 3,
                               .material = run_.resources[material].Get()});
}

// Queues the decal or trail from the object's own vertex array with the given world matrix;
// nothing is queued without engine services or with zero triangles.
void HitEffect::QueueQuads(const ColourVertex* vertices, std::uint32_t triangles, const Matrix4& world,
                           Part material) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr || triangles == 0) return;
  services->GetRenderQueue().QueuePrimitives(vertices, {.format = kColourVertexFormat,
                                                        .type = kTriangleList,
                                                        .count = triangles,
                                                        .material = run_.resources[material].Get(),
                                                        .world = &world});
}

// The decal follows intensity x action value from the first frame; the
// trail loses 2 alpha units a second in steps of 0.05 s.
void HitEffect::Fade(float action) {
  // decalAlpha_ is never lowered here, so the decal fades only as the action value falls.
  if (run_.resources[kPartDecal]) SetColours(run_.buffers.decal, ColorToDword({1, 1, 1, action * decalAlpha_}));
  fadeTimer_ += GetFrameTime();
  // Once more than 0.05 s has built up, the trail loses twice that time in alpha: 0.06 s takes
  // alpha 1 to 0.88.
  if (fadeTimer_ <= kFadeStep) return;
  if (run_.resources[kPartTrail]) {
    trailAlpha_ = std::max(0.0f, trailAlpha_ - 2.0f * fadeTimer_);
    // At 0 the colours are left as they were; Draw stops queuing the trail once trailAlpha_ is 0.
    if (trailAlpha_ > 0) SetColours(run_.buffers.trail, ColorToDword({1, 1, 1, trailAlpha_}));
  }
  // The timer restarts whether or not there is a trail.
  fadeTimer_ = 0;
}

// An inactive effect draws nothing and skips Object::Draw too. The order is the mesh with the
// action value as alpha, fading, the decal in object space, the trail in world space, then both
// camera-facing sprays.
void HitEffect::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  const float action = GetActionValue();
  if (services != nullptr && run_.resources[kPartMesh]) {
    services->GetRenderQueue().QueueMesh(run_.resources[kPartMesh].Get(), GetWorldMatrix(), {.alpha = action});
  }
  Fade(action);
  if (run_.resources[kPartDecal] && decalAlpha_ > 0) {
    QueueQuads(run_.buffers.decal.data(), 2, GetWorldMatrix(), kPartDecal);
  }
  // The trail's vertices already hold world positions from StartAtPosition, so it gets a default
  // Matrix4 instead of the object's matrix.
  if (run_.resources[kPartTrail] && trailAlpha_ > 0) QueueQuads(run_.buffers.trail.data(), 2, Matrix4{}, kPartTrail);
  // Both sprays are stepped when either material is held; a spray that never started has no
  // particles and queues nothing.
  if (services != nullptr && (run_.resources[kPartParticle] || run_.resources[kPartSmoke])) {
    const ViewState& view = services->GetView();
    const float dt = GetFrameTime();
    SimulateSpray(run_.buffers.sparks, false, dt, view.GetCameraRight(), view.GetCameraUp(), kPartParticle);
    SimulateSpray(run_.buffers.puffs, true, dt, view.GetCameraRight(), view.GetCameraUp(), kPartSmoke);
  }
  Object::Draw();
}

// One routine both reads and writes, so the fields must keep this order. Files older than version
// 1 hold only the Object part, and files up to 54 lack the sparks' and smoke's lifetime, speed and
// spread, which then keep their current values. Only names are stored; resources are acquired
// again later.
bool HitEffect::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version < 1) return !stream.Failed();
  stream.Serialize(flags_);
  stream.SerializeString(names_[kPartMesh]);
  stream.SerializeString(names_[kPartSound]);
  for (float* value : {&soundMinRange_, &soundMaxRange_}) stream.Serialize(*value);
  stream.SerializeString(names_[kPartParticle]);
  for (float* value : {&particleStartSize_, &particleEndSize_}) stream.Serialize(*value);
  if (version > 54) {
    for (float* value : {&particleLifetime_, &particleSpeed_, &particleSpread_}) stream.Serialize(*value);
  }
  stream.SerializeString(names_[kPartSmoke]);
  for (float* value : {&smokeStartSize_, &smokeEndSize_}) stream.Serialize(*value);
  if (version > 54) {
    for (float* value : {&smokeLifetime_, &smokeSpeed_, &smokeSpread_}) stream.Serialize(*value);
  }
  stream.SerializeString(names_[kPartTrail]);
  for (float* value : {&trailStartSize_, &trailEndSize_, &trailMaxLength_}) stream.Serialize(*value);
  stream.SerializeString(names_[kPartDecal]);
  stream.Serialize(decalSize_);
  return !stream.Failed();
}

}  // namespace tge
