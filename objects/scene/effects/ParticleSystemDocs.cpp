// The reference text of ParticleSystem's commands (docs/COMMANDS.md). Its
// values are set and read by plain Set and Get commands, so each Get has a
// line of its own.
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/CommandRegistry.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace tge {
namespace {

constexpr const char* kGives = "Gives what the Set command before it sets.";
constexpr const char* kVariation =
    "Its random spread: each particle takes the start value times (1 - a random 0 to this).";
constexpr const char* kInherit =
    "How a spawn trail's particle takes this value from the particle that leaves it (values below); kept and "
    "saved.";
constexpr const char* kInheritUsed =
    "How a spawn trail's particle takes this value from the particle that leaves it (values below).";
constexpr const char* kRegister = "Sets one of the nine registers SetParticleTBLCommand copies a curve to or from.";
constexpr const char* kCurve =
    "Sets its nine points, spread evenly over a particle's life; the particle's value is multiplied by the curve.";

constexpr CommandDoc kParticleSystemDocs[] = {
    {3250, "Accepted and ignored: this type has no built-in presets.", "number; ignored"},
    {3251, "Gives 0: there are no presets."},
    {3252, "Accepted and ignored.", "text; ignored"},
    {3253, "Gives an empty text."},
    {3254, "The fraction of a particle carried over from the last emission step.", "particles; default 0"},
    {3255, kGives},
    {3256, "How many particles are born a second, times the action's value.", "per second; 0 and up; default 20"},
    {3257, kGives},
    {3258, "On: the first ParticleSystem child leaves a trail of its particles behind each particle.",
     "on or off; default off"},
    {3259, kGives},
    {3260, "Despite its name, sets how many particles are born at once when an action starts.",
     "count; default 0"},
    {3261, "Gives how many particles are born at once when an action starts."},
    {3262, "How many trail particles a particle leaves a second at its birth.", "per second; default 0"},
    {3263, kGives},
    {3264, "How many trail particles it leaves a second at its death (changing evenly between).",
     "per second; default 0"},
    {3265, kGives},
    {3266, kInheritUsed, "0 to 3; default 0"},
    {3267, kGives},
    {3268, kInheritUsed, "0 to 3; default 0"},
    {3269, kGives},
    {3270, kInherit, "0 to 15; default 0"},
    {3271, kGives},
    {3272, kInherit, "0 to 15; default 0"},
    {3273, kGives},
    {3274, kInherit, "0 to 15; default 0"},
    {3275, kGives},
    {3276, kInherit, "0 to 15; default 0"},
    {3277, kGives},
    {3278, kCurve, "speed multipliers; default 0.98 to the power 0 to 7, then the last again"},
    {3279, "Gives the speed curve's nine points."},
    {3280, kCurve, "size multipliers; default all 1"},
    {3281, "Gives the size curve's nine points."},
    {3282, kCurve, "alpha multipliers; default 0, 1, 1, 1, 1, 1, 1, 0, 0"},
    {3283, "Gives the fade curve's nine points."},
    {3284, "On: particles follow the size, fade and speed curves.", "on or off; default off"},
    {3285, kGives},
    {3286,
     "Copies a curve and its registers: bit 1 must be set; bits 3-4 pick the curve (0 size, 8 speed, 16 fade); "
     "bit 0 set copies the registers into the curve, clear copies the curve into the registers.",
     "bit mask; not kept"},
    {3287, "Does nothing."},
    {3288, kRegister, "default 0"},
    {3289, "Gives register 1."},
    {3290, kRegister, "default 0"},
    {3291, "Gives register 2."},
    {3292, kRegister, "default 0"},
    {3293, "Gives register 3."},
    {3294, kRegister, "default 0"},
    {3295, "Gives register 4."},
    {3296, kRegister, "default 0"},
    {3297, "Gives register 5."},
    {3298, kRegister, "default 0"},
    {3299, "Gives register 6."},
    {3300, kRegister, "default 0"},
    {3301, "Gives register 7."},
    {3302, kRegister, "default 0"},
    {3303, "Gives register 8."},
    {3304, kRegister, "default 0"},
    {3305, "Gives register 9."},
    {3306, "How far along the speed curve a particle may start, at random.", "curve points; 0 to 9; default 0"},
    {3307, kGives},
    {3308, "How much slower a particle may walk the speed curve, at random.", "fraction; 0 to 0.99; default 0"},
    {3309, kGives},
    {3310, "How far along the size curve a particle may start, at random.", "curve points; 0 to 9; default 0"},
    {3311, kGives},
    {3312, "How much slower a particle may walk the size curve, at random.", "fraction; 0 to 0.99; default 0"},
    {3313, kGives},
    {3314, "How strongly a particle falls at its birth (negative rises).", "times 96.04 m/s² (9.8 twice over); default 0"},
    {3315, kGives},
    {3316, kVariation, "fraction; 0 to 1; default 0"},
    {3317, kGives},
    {3318, "How strongly it falls at its death (changing evenly between).", "times 96.04 m/s² (9.8 twice over); default 0"},
    {3319, kGives},
    {3320, "A particle's size at its birth.", "metres; default 0.2"},
    {3321, kGives},
    {3322, kVariation, "fraction; 0 to 1; default 0"},
    {3323, kGives},
    {3324, "Its size at its death.", "metres; default 0.5"},
    {3325, kGives},
    {3326, "A particle's alpha at its birth.", "0 to 1; default 1"},
    {3327, kGives},
    {3328, kVariation, "fraction; 0 to 1; default 0"},
    {3329, kGives},
    {3330, "Its alpha at its death.", "0 to 1; default 0"},
    {3331, kGives},
    {3332, "How many particles live at once; the pool is made anew and the living particles are dropped.",
     "count; 0 to 65536, more is cut with a warning; default 100"},
    {3333, kGives},
    {3334, "How the material's texture is cut (values below).", "0 or 1; default 1"},
    {3335, kGives},
    {3336, "The first of the texture's 16 cells a particle may take.", "cell; 0 to 15; default 0"},
    {3337, kGives},
    {3338, "How many cells from that first one a particle picks among, at random.", "count; default 16"},
    {3339, kGives},
    {3340, "A particle's speed multiplier at its birth.", "multiplier; default 1"},
    {3341, kGives},
    {3342, "Its random spread: plus or minus up to this.", "default 1"},
    {3343, kGives},
    {3344, "Its speed multiplier at its death (changing evenly between).", "multiplier; default 1"},
    {3345, kGives},
    {3346, "How far from the emitter a particle may be born, on each axis.", "metres; 0 and up; default 0"},
    {3347, kGives},
    {3348, "How much a particle's first velocity may stray, on each axis.", "metres a second; default 0"},
    {3349, kGives},
    {3350, "A particle's turn at its birth.", "radians; default 0"},
    {3351, kGives},
    {3352, "Its random spread: plus or minus up to this.", "radians; default 0"},
    {3353, kGives},
    {3354, "How fast a particle turns at its birth.", "radians a step; default 0"},
    {3355, kGives},
    {3356, "Its random spread: plus or minus up to this.", "radians a step; default 0"},
    {3357, kGives},
    {3358, "How fast it turns at its death (changing evenly between); negative keeps the birth's spin.",
     "radians a step; default 0"},
    {3359, kGives},
    {3360, "A particle's colour at its birth (its alpha is not read).", "colour; default 1, 1, 1, 1"},
    {3361, kGives},
    {3362, "A colour added at birth times one random 0 to 1 shared by all three channels.",
     "colour; default 1, 1, 1, 1"},
    {3363, kGives},
    {3364, "Its red channel is the most each channel gains at birth, at random, channel by channel.",
     "colour (red read); default 0"},
    {3365, "Gives that spread in the red channel."},
    {3366, "A particle's colour at its death (changing evenly between).", "colour; default 1, 1, 1, 1"},
    {3367, kGives},
    {3368, "How fast particles leave along the emitter's forward axis.", "metres a second; 0 to 250; default 1"},
    {3369, kGives},
    {3370, kVariation, "fraction; 0 to 1; default 0"},
    {3371, kGives},
    {3372, "How long a particle lives.", "seconds; 0.1 to 120; default 1"},
    {3373, kGives},
    {3374, kVariation, "fraction; 0 to 1; default 0"},
    {3375, kGives},
    {3376, "Kept and saved; the emission does not read it.", "default 0"},
    {3377, kGives},
    {3378, "On: each particle plays the texture's 16 cells over its life.", "on or off; default off"},
    {3380, "On: the emitter walks from node to node among its parent's children.", "on or off; default off"},
    {3392, "The particles' material.", "resource name; default empty"},
    {3393, kGives},
};

constexpr ValueDoc kParticleSystemValues[] = {
    {3266, "0", "its own value only"},
    {3266, "1", "the leaving particle's value instead"},
    {3266, "2", "its own value times the leaving particle's"},
    {3266, "3", "its own value plus the leaving particle's"},
    {3268, "0", "its own value only"},
    {3268, "1", "the leaving particle's value instead"},
    {3268, "2", "its own value times the leaving particle's"},
    {3268, "3", "its own value plus the leaving particle's"},
    {3334, "0", "the whole texture on each particle"},
    {3334, "1", "the texture is a 4 by 4 grid of cells; each particle shows one"},
};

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

void DescribeParticleSystem() { BuildCommandRegistry().Describe(kParticleSystemType); }

}  // namespace tge
