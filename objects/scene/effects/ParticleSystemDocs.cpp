// The reference text of ParticleSystem's commands (docs/COMMANDS.md). Its
// values are set and read by plain Set and Get commands, so each Get has a
// line of its own.
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace tge {
namespace {

// Shared text for Get entries that only return what the preceding Set stored. These entries carry
// no unit text, because the Set's third field already gives it. Some Gets return something else,
// such as the presets, curves, registers, the action-start count or the colour spread. Those are
// given their own wording instead.
constexpr const char* kGives = "Gives what the Set command before it sets.";
// Shared by GravityVar, SizeVar, AlphaVar, SpeedVar and LifeVar, each documented as a 0 to 1
// fraction. Example with SizeStart 0.2 and SizeVar 0.5: the factor (1 - r), with r from 0 to 0.5,
// runs from 1 down to 0.5, so sizes fall between 0.1 and 0.2. This spread only ever shrinks a
// value, and at 1 a particle may get 0. SpeedMulVar, RotVar and SpinVar use a plus-or-minus text
// instead.
constexpr const char* kVariation =
    "Its random spread: each particle takes the start value times (1 - a random 0 to this).";
// Used by the Life, Spin, Color and Map inherit commands, which take 0 to 15. Unlike kInheritUsed,
// it adds that the value is kept and saved. Rows in kParticleSystemValues exist only for the Speed
// and Size inherit commands.
constexpr const char* kInherit =
    "How a spawn trail's particle takes this value from the particle that leaves it (values below); kept and "
    "saved.";
// Used by the Speed and Size inherit commands. Their 0 to 3 range matches the four value rows each
// one has in kParticleSystemValues.
constexpr const char* kInheritUsed =
    "How a spawn trail's particle takes this value from the particle that leaves it (values below).";
// Registers 1 to 9 pair with a curve's nine points. To change a curve, set all nine registers,
// then send SetParticleTBLCommand with bits 0 and 1 set plus the curve's bits. To read a curve,
// send the command with bit 0 clear and read the registers back. Example: 2 + 16 + 1 = 19 writes
// the registers into the fade curve, and 2 + 8 = 10 copies the speed curve into the registers.
constexpr const char* kRegister = "Sets one of the nine registers SetParticleTBLCommand copies a curve to or from.";
// Shared by the speed, size and fade curves, which only act while UseParticleTBL is on. The speed
// default starts at 0.98^0 = 1 and falls to 0.98^7 ≈ 0.868 at the eighth point, which the ninth
// point repeats. The fade default keeps a particle invisible at the first point and at the last
// two, and fully visible in between. The Offest and Mul commands shift a particle's start along
// the speed and size curves and slow its walk along them.
constexpr const char* kCurve =
    "Sets its nine points, spread evenly over a particle's life; the particle's value is multiplied by the curve.";

constexpr CommandDoc kParticleSystemDocs[] = {
    {ParticleSystem::kSetPreset, "Accepted and ignored: this type has no built-in presets.", "number; ignored"},
    {ParticleSystem::kGetPreset, "Gives 0: there are no presets."},
    {ParticleSystem::kSetSavePreset, "Accepted and ignored.", "text; ignored"},
    {ParticleSystem::kGetSavePreset, "Gives an empty text."},
    {ParticleSystem::kSetEmissionResidue, "The fraction of a particle carried over from the last emission step.", "particles; default 0"},
    {ParticleSystem::kGetEmissionResidue, kGives},
    {ParticleSystem::kSetParticlesPerSec, "How many particles are born a second, times the action's value.", "per second; 0 and up; default 20"},
    {ParticleSystem::kGetParticlesPerSec, kGives},
    {ParticleSystem::kSetUseSpawntrail, "On: the first ParticleSystem child leaves a trail of its particles behind each particle.",
     "on or off; default off"},
    {ParticleSystem::kGetUseSpawntrail, kGives},
    {ParticleSystem::kSetEmitOnActionStart, "Despite its name, sets how many particles are born at once when an action starts.",
     "count; default 0"},
    {ParticleSystem::kGetEmitOnActionStart, "Gives how many particles are born at once when an action starts."},
    {ParticleSystem::kSetSpawnTrailDelayStart, "How many trail particles a particle leaves a second at its birth.", "per second; default 0"},
    {ParticleSystem::kGetSpawnTrailDelayStart, kGives},
    {ParticleSystem::kSetSpawnTrailDelayEnd, "How many trail particles it leaves a second at its death (changing evenly between).",
     "per second; default 0"},
    {ParticleSystem::kGetSpawnTrailDelayEnd, kGives},
    {ParticleSystem::kSetSpawnTrailInheritSpeed, kInheritUsed, "0 to 3; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritSpeed, kGives},
    {ParticleSystem::kSetSpawnTrailInheritSize, kInheritUsed, "0 to 3; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritSize, kGives},
    {ParticleSystem::kSetSpawnTrailInheritLife, kInherit, "0 to 15; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritLife, kGives},
    {ParticleSystem::kSetSpawnTrailInheritSpin, kInherit, "0 to 15; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritSpin, kGives},
    {ParticleSystem::kSetSpawnTrailInheritColor, kInherit, "0 to 15; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritColor, kGives},
    {ParticleSystem::kSetSpawnTrailInheritMap, kInherit, "0 to 15; default 0"},
    {ParticleSystem::kGetSpawnTrailInheritMap, kGives},
    {ParticleSystem::kSetParticleTBLSpeed, kCurve, "speed multipliers; default 0.98 to the power 0 to 7, then the last again"},
    {ParticleSystem::kGetParticleTBLSpeed, "Gives the speed curve's nine points."},
    {ParticleSystem::kSetParticleTBLSize, kCurve, "size multipliers; default all 1"},
    {ParticleSystem::kGetParticleTBLSize, "Gives the size curve's nine points."},
    {ParticleSystem::kSetParticleTBLFade, kCurve, "alpha multipliers; default 0, 1, 1, 1, 1, 1, 1, 0, 0"},
    {ParticleSystem::kGetParticleTBLFade, "Gives the fade curve's nine points."},
    {ParticleSystem::kSetUseParticleTBL, "On: particles follow the size, fade and speed curves.", "on or off; default off"},
    {ParticleSystem::kGetUseParticleTBL, kGives},
    {ParticleSystem::kSetParticleTBLCommand,
     "Copies a curve and its registers: bit 1 must be set; bits 3-4 pick the curve (0 size, 8 speed, 16 fade); "
     "bit 0 set copies the registers into the curve, clear copies the curve into the registers.",
     "bit mask; not kept"},
    {ParticleSystem::kGetParticleTBLCommand, "Does nothing: read a curve with GetParticleTBLSpeed, GetParticleTBLSize or GetParticleTBLFade, or copy it into the registers with SetParticleTBLCommand and read GetParticleTBLReg1 to GetParticleTBLReg9."},
    {ParticleSystem::kSetParticleTBLReg1, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg1, "Gives register 1."},
    {ParticleSystem::kSetParticleTBLReg2, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg2, "Gives register 2."},
    {ParticleSystem::kSetParticleTBLReg3, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg3, "Gives register 3."},
    {ParticleSystem::kSetParticleTBLReg4, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg4, "Gives register 4."},
    {ParticleSystem::kSetParticleTBLReg5, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg5, "Gives register 5."},
    {ParticleSystem::kSetParticleTBLReg6, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg6, "Gives register 6."},
    {ParticleSystem::kSetParticleTBLReg7, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg7, "Gives register 7."},
    {ParticleSystem::kSetParticleTBLReg8, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg8, "Gives register 8."},
    {ParticleSystem::kSetParticleTBLReg9, kRegister, "default 0"},
    {ParticleSystem::kGetParticleTBLReg9, "Gives register 9."},
    {ParticleSystem::kSetParticleTBLSpeedOffest, "How far along the speed curve a particle may start, at random.", "curve points; 0 to 9; default 0"},
    {ParticleSystem::kGetParticleTBLSpeedOffest, kGives},
    {ParticleSystem::kSetParticleTBLSpeedMul, "How much slower a particle may walk the speed curve, at random.", "fraction; 0 to 0.99; default 0"},
    {ParticleSystem::kGetParticleTBLSpeedMul, kGives},
    {ParticleSystem::kSetParticleTBLSizeOffest, "How far along the size curve a particle may start, at random.", "curve points; 0 to 9; default 0"},
    {ParticleSystem::kGetParticleTBLSizeOffest, kGives},
    {ParticleSystem::kSetParticleTBLSizeMul, "How much slower a particle may walk the size curve, at random.", "fraction; 0 to 0.99; default 0"},
    {ParticleSystem::kGetParticleTBLSizeMul, kGives},
    {ParticleSystem::kSetGravityStart, "How strongly a particle falls at its birth (negative rises).", "times 96.04 m/s² (9.8 twice over); default 0"},
    {ParticleSystem::kGetGravityStart, kGives},
    {ParticleSystem::kSetGravityVar, kVariation, "fraction; 0 to 1; default 0"},
    {ParticleSystem::kGetGravityVar, kGives},
    {ParticleSystem::kSetGravityEnd, "How strongly it falls at its death (changing evenly between).", "times 96.04 m/s² (9.8 twice over); default 0"},
    {ParticleSystem::kGetGravityEnd, kGives},
    {ParticleSystem::kSetSizeStart, "A particle's size at its birth.", "metres; default 0.2"},
    {ParticleSystem::kGetSizeStart, kGives},
    {ParticleSystem::kSetSizeVar, kVariation, "fraction; 0 to 1; default 0"},
    {ParticleSystem::kGetSizeVar, kGives},
    {ParticleSystem::kSetSizeEnd, "Its size at its death.", "metres; default 0.5"},
    {ParticleSystem::kGetSizeEnd, kGives},
    {ParticleSystem::kSetAlphaStart, "A particle's alpha at its birth.", "0 to 1; default 1"},
    {ParticleSystem::kGetAlphaStart, kGives},
    {ParticleSystem::kSetAlphaVar, kVariation, "fraction; 0 to 1; default 0"},
    {ParticleSystem::kGetAlphaVar, kGives},
    {ParticleSystem::kSetAlphaEnd, "Its alpha at its death.", "0 to 1; default 0"},
    {ParticleSystem::kGetAlphaEnd, kGives},
    {ParticleSystem::kSetMaxParticles, "How many particles live at once; the living particles are dropped, and the pool grows again with the particles born.",
     "count; 0 to 65536, more is cut with a warning; default 100"},
    {ParticleSystem::kGetMaxParticles, kGives},
    {ParticleSystem::kSetMapStyle, "How the material's texture is cut (values below).", "0 or 1; default 1"},
    {ParticleSystem::kGetMapStyle, kGives},
    {ParticleSystem::kSetMapOffset, "The first of the texture's 16 cells a particle may take.", "cell; 0 to 15; default 0"},
    {ParticleSystem::kGetMapOffset, kGives},
    {ParticleSystem::kSetMapCount, "How many cells from that first one a particle picks among, at random.", "count; default 16"},
    {ParticleSystem::kGetMapCount, kGives},
    {ParticleSystem::kSetSpeedMulStart, "A particle's speed multiplier at its birth.", "multiplier; default 1"},
    {ParticleSystem::kGetSpeedMulStart, kGives},
    {ParticleSystem::kSetSpeedMulVar, "Its random spread: plus or minus up to this.", "default 1"},
    {ParticleSystem::kGetSpeedMulVar, kGives},
    {ParticleSystem::kSetSpeedMulEnd, "Its speed multiplier at its death (changing evenly between).", "multiplier; default 1"},
    {ParticleSystem::kGetSpeedMulEnd, kGives},
    {ParticleSystem::kSetPositionVar, "How far from the emitter a particle may be born, on each axis.", "metres; 0 and up; default 0"},
    {ParticleSystem::kGetPositionVar, kGives},
    {ParticleSystem::kSetDirectionVar, "How much a particle's first velocity may stray, on each axis.", "metres a second; default 0"},
    {ParticleSystem::kGetDirectionVar, kGives},
    {ParticleSystem::kSetRotStart, "A particle's turn at its birth.", "radians; default 0"},
    {ParticleSystem::kGetRotStart, kGives},
    {ParticleSystem::kSetRotVar, "Its random spread: plus or minus up to this.", "radians; default 0"},
    {ParticleSystem::kGetRotVar, kGives},
    {ParticleSystem::kSetSpinStart, "How fast a particle turns at its birth.", "radians a step; default 0"},
    {ParticleSystem::kGetSpinStart, kGives},
    {ParticleSystem::kSetSpinVar, "Its random spread: plus or minus up to this.", "radians a step; default 0"},
    {ParticleSystem::kGetSpinVar, kGives},
    {ParticleSystem::kSetSpinEnd, "How fast it turns at its death (changing evenly between); negative keeps the birth's spin.",
     "radians a step; default 0"},
    {ParticleSystem::kGetSpinEnd, kGives},
    {ParticleSystem::kSetColorStart, "A particle's colour at its birth (its alpha is not read).", "colour; default 1, 1, 1, 1"},
    {ParticleSystem::kGetColorStart, kGives},
    {ParticleSystem::kSetColorADDVar, "A colour added at birth times one random 0 to 1 shared by all three channels.",
     "colour; default 1, 1, 1, 1"},
    {ParticleSystem::kGetColorADDVar, kGives},
    {ParticleSystem::kSetColorVar, "Its red channel is the most each channel gains at birth, at random, channel by channel.",
     "colour (red read); default 0"},
    {ParticleSystem::kGetColorVar, "Gives that spread in the red channel."},
    {ParticleSystem::kSetColorEnd, "A particle's colour at its death (changing evenly between).", "colour; default 1, 1, 1, 1"},
    {ParticleSystem::kGetColorEnd, kGives},
    {ParticleSystem::kSetSpeed, "How fast particles leave along the emitter's forward axis.", "metres a second; 0 to 250; default 1"},
    {ParticleSystem::kGetSpeed, kGives},
    {ParticleSystem::kSetSpeedVar, kVariation, "fraction; 0 to 1; default 0"},
    {ParticleSystem::kGetSpeedVar, kGives},
    {ParticleSystem::kSetLife, "How long a particle lives.", "seconds; 0.1 to 120; default 1"},
    {ParticleSystem::kGetLife, kGives},
    {ParticleSystem::kSetLifeVar, kVariation, "fraction; 0 to 1; default 0"},
    {ParticleSystem::kGetLifeVar, kGives},
    {ParticleSystem::kSetTheta, "Kept and saved; the emission does not read it.", "default 0"},
    {ParticleSystem::kGetTheta, kGives},
    {ParticleSystem::kAnimatedTexture, "On: each particle plays the texture's 16 cells over its life.", "on or off; default off"},
    {ParticleSystem::kNodeAnimated, "On: the emitter walks from node to node among its parent's children.", "on or off; default off"},
    {ParticleSystem::kSetMaterial, "The particles' material.", "resource name; default empty"},
    {ParticleSystem::kGetMaterial, kGives},
};

// Value rows keyed by the Set command they belong to, each given as id, value text and meaning.
// Example: a trail particle whose own size is 0.2 is left by a particle of size 0.5. Mode 0 keeps
// 0.2, mode 1 takes 0.5, mode 2 gives 0.1 and mode 3 gives 0.7. MapStyle 1 cuts the texture into
// the 16 cells that MapOffset and MapCount choose among.
constexpr ValueDoc kParticleSystemValues[] = {
    {ParticleSystem::kSetSpawnTrailInheritSpeed, "0", "its own value only"},
    {ParticleSystem::kSetSpawnTrailInheritSpeed, "1", "the leaving particle's value instead"},
    {ParticleSystem::kSetSpawnTrailInheritSpeed, "2", "its own value times the leaving particle's"},
    {ParticleSystem::kSetSpawnTrailInheritSpeed, "3", "its own value plus the leaving particle's"},
    {ParticleSystem::kSetSpawnTrailInheritSize, "0", "its own value only"},
    {ParticleSystem::kSetSpawnTrailInheritSize, "1", "the leaving particle's value instead"},
    {ParticleSystem::kSetSpawnTrailInheritSize, "2", "its own value times the leaving particle's"},
    {ParticleSystem::kSetSpawnTrailInheritSize, "3", "its own value plus the leaving particle's"},
    {ParticleSystem::kSetMapStyle, "0", "the whole texture on each particle"},
    {ParticleSystem::kSetMapStyle, "1", "the texture is a 4 by 4 grid of cells; each particle shows one"},
};

// Ties the class id, its Object base, the prose sections and both tables into the one record the
// registry describes. The event text writes the numeric ids 79 and 80 as literals. If those event
// ids ever change, this text has to change with them.
constexpr TypeDoc kParticleSystemType = {
    .classId = kClassParticleSystem,
    .baseClassId = kClassObject,
    .about = "A particle emitter for smoke, sparks, fire and the like: while its action runs it gives birth to "
             "textured particles that fly, fall and turn, and change size, colour and alpha from birth to death, "
             "optionally along curves and with a child ParticleSystem leaving trails behind them.",
    .initialize = "Nothing.",
    .events = "None of its own. It holds back an action's stop (79) and kill (80) while particles still live and "
              "passes them on once its particles are no longer drawn.",
    .commands = kParticleSystemDocs,
    .values = kParticleSystemValues,
};

}  // namespace

// Hands the whole ParticleSystem record to the registry that BuildCommandRegistry returns. Every
// table here is file-local, so this function is the file's only way out for them.
void DescribeParticleSystem() { BuildCommandRegistry().Describe(kParticleSystemType); }

}  // namespace tge
