// The reference text of LEEmitter's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/LEEmitter.h"

namespace tge {
namespace {

// Shared description for all twelve Start, Variation and End setters of gravity, size, alpha and
// colour. Those entries differ only in their range and default text.
constexpr const char* kLEStartEnd = "A particle's value at its birth (Start), its random spread (Variation) or its value at its death (End).";

// One entry per setter id, given as the id, what the command does, then its range and default. The
// getter ids have no entries of their own. The listed defaults match LEEmitter's member
// initialisers, such as 100 particles and 20 per second.
constexpr CommandDoc kLEEmitterDocs[] = {
    {LEEmitter::kSetLEPreset, "Applies one of nine built-in looks (0 to 8): it sets every value below but the material and the pool size.", "0 to 8; default 0 after InitializeNewObject"},
    {LEEmitter::kSetLEMaxParticles, "How many particles live at once; the living particles are dropped, and the pool grows again with the particles born.", "count; 1 to 100000, kept within (0 is taken as 1, more is refused and said); default 100"},
    {LEEmitter::kSetLEParticlesPerSec, "How many particles are born a second.", "per second; default 20"},
    {LEEmitter::kSetLEGravityStart, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLEGravityVariation, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLEGravityEnd, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLESizeStart, kLEStartEnd, "point size; default 0"},
    {LEEmitter::kSetLESizeVariation, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLESizeEnd, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLEAlphaStart, kLEStartEnd, "0 to 1; default 0"},
    {LEEmitter::kSetLEAlphaVariation, kLEStartEnd, "default 0"},
    {LEEmitter::kSetLEAlphaEnd, kLEStartEnd, "0 to 1; default 0"},
    {LEEmitter::kSetLEColorStart, kLEStartEnd, "colour; default 1, 1, 1, 1"},
    {LEEmitter::kSetLEColorVariation, kLEStartEnd, "colour; default 1, 1, 1, 1"},
    {LEEmitter::kSetLEColorEnd, kLEStartEnd, "colour; default 1, 1, 1, 1"},
    {LEEmitter::kSetLESpeed, "How fast particles leave.", "0 to 250; default 0"},
    {LEEmitter::kSetLESpeedVariation, "The random spread of that speed.", "default 0"},
    {LEEmitter::kSetLELife, "How long a particle lives.", "seconds; default 0"},
    {LEEmitter::kSetLELifeVariation, "The random spread of that life.", "seconds; default 0"},
    {LEEmitter::kSetLETheta, "Kept and saved; the emission does not read it.", "degrees; default 0"},
    {LEEmitter::kSetLEMaterial, "Which built-in material (ParticlePreset00Mat to ParticlePreset09Mat) the points use.", "0 to 9; default 0"},
    {LEEmitter::kSetLEUseCustomMaterial, "On: the points use LECustomMaterial instead.", "on or off; default off"},
    {LEEmitter::kSetLECustomMaterial, "The custom material.", "resource name; default empty"},
};

// The type's record holds its class and base class ids, its text for initialising and events, and
// the command table above. Because it is constexpr, it is fixed at compile time.
constexpr TypeDoc kLEEmitterType = {
    .classId = kClassLEEmitter,
    .baseClassId = kClassObject,
    .about = "A light particle emitter drawn as point sprites, set up from nine built-in presets and "
             "then tuned: particles are born at its place, fly, fall or rise, and change size, "
             "colour and alpha from start to end.",
    .initialize = "Applies preset 0.",
    .events = "None.",
    .commands = kLEEmitterDocs,
};

}  // namespace

// Both arrays have static storage in this file, so the record handed to the registry, and the
// table it points at, stay valid for the whole run.
void DescribeLEEmitter() { BuildCommandRegistry().Describe(kLEEmitterType); }

}  // namespace tge
