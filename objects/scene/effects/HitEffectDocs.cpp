// The reference text of HitEffect's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/HitEffect.h"

namespace tge {
namespace {

// One row per setter id: what the property does, then its unit, range and default. The getter ids
// in HitEffect.h have no rows of their own. The defaults repeat the field initialisers in
// HitEffect.h, so changing a default means changing both.
constexpr CommandDoc kHitEffectDocs[] = {
    {HitEffect::kSetHitEffectMesh, "A mesh drawn at the hit (debris).", "resource name; default empty"},
    {HitEffect::kSetHitEffectSound, "The sound played at the hit.", "resource name; default empty"},
    {HitEffect::kSetHitEffectSoundMinRange, "Within this distance the sound plays at full volume.", "metres; 0 and up; default 2"},
    {HitEffect::kSetHitEffectSoundMaxRange, "Beyond this distance it is not heard.", "metres; 0 and up; default 20"},
    {HitEffect::kSetHitEffectParticleMaterial, "The sparks' material; no sparks without one.", "resource name; default empty"},
    {HitEffect::kSetHitEffectParticleStartSize, "A spark's size when it starts.", "metres; default 0.05"},
    {HitEffect::kSetHitEffectParticleEndSize, "A spark's size when it ends.", "metres; default 0.2"},
    {HitEffect::kSetHitEffectParticleLifetime, "How long a spark lives.", "seconds; default 2.2"},
    {HitEffect::kSetHitEffectParticleSpeed, "How fast sparks fly out.", "metres per second; default 4"},
    {HitEffect::kSetHitEffectParticleSpread, "How widely they spread from the surface's normal.", "factor; default 1"},
    {HitEffect::kSetHitEffectSmokeMaterial, "The smoke puffs' material; no smoke without one.", "resource name; default empty"},
    {HitEffect::kSetHitEffectSmokeStartSize, "A puff's size when it starts.", "metres; default 0.05"},
    {HitEffect::kSetHitEffectSmokeEndSize, "A puff's size when it ends.", "metres; default 0.4"},
    {HitEffect::kSetHitEffectSmokeLifetime, "How long a puff lives.", "seconds; default 2.2"},
    {HitEffect::kSetHitEffectSmokeSpeed, "How fast puffs rise.", "metres per second; default 2"},
    {HitEffect::kSetHitEffectSmokeSpread, "How widely they spread.", "factor; default 0.2"},
    {HitEffect::kSetHitEffectTrailMaterial, "The trail's material (a streak from the shot's direction).", "resource name; default empty"},
    {HitEffect::kSetHitEffectTrailStartSize, "Kept and saved; the trail's drawing does not read it.", "metres; default 0.1"},
    {HitEffect::kSetHitEffectTrailEndSize, "Kept and saved.", "metres; default 0.4"},
    {HitEffect::kSetHitEffectTrailMaxLength, "Kept and saved.", "metres; default 4"},
    {HitEffect::kSetHitEffectDecalMaterial, "The decal's material (a mark left on the surface).", "resource name; default empty"},
    {HitEffect::kSetHitEffectDecalSize, "The decal's size.", "metres; default 0.08"},
};

// The type's reference entry: class and base class ids, a summary, notes on initialisation and
// events, and the rows above as its commands. A new HitEffect command is described only once it
// has a row in kHitEffectDocs as well as in the command table.
constexpr TypeDoc kHitEffectType = {
    .classId = kClassHitEffect,
    .baseClassId = kClassObject,
    .about = "What a hit leaves on a surface: sparks, smoke puffs, a trail, a decal, a mesh and a sound, all fading "
             "out. Hit effects live in ObjectPools (the global ones, GHE_01 to GHE_32) that place and start a copy "
             "at each hit, scaled by the hit's strength.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kHitEffectDocs,
};

}  // namespace

// Passes kHitEffectType to the registry that BuildCommandRegistry returns; the tables are
// constexpr, so this call does all of the runtime work.
void DescribeHitEffect() { BuildCommandRegistry().Describe(kHitEffectType); }

}  // namespace tge
