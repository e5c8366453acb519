// The reference text of Animation's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/Animation.h"

namespace tge {
namespace {

// Each row pairs a command id with its reference text, and some rows add a third string giving the
// value's range and default. For the per-animation properties (style, speed mul, pause on stop),
// only the setter id has a row. Those properties act on the entry chosen through AnimationList.
// The AnimationSpeed row's "kept within" matches how UpdateAnimation multiplies speed_ into every
// advance. Keep the wording in step with what the commands do, since scripts' authors read only
// this text.
constexpr CommandDoc kAnimationDocs[] = {
    {Animation::kAddAnimation, "Adds an animation resource of that name to the list (a name given twice is kept once)."},
    {Animation::kSetAnimationList, "Selects animation number n (from 0): PlayAnimation and the per-animation properties use it."},
    {Animation::kGetAnimationList, "Lists the animations' names (code only)."},
    {Animation::kDeleteAnimation, "Removes the selected animation."},
    {Animation::kSetAnimationSpeed, "The speed of everything the object plays.", "factor; 0 and up, kept within; default 1"},
    {Animation::kSetAnimationTime, "Where the playing animation is.", "seconds; default 0"},
    {Animation::kAnimationPlay, "Plays the animation of that name (or one of its variants NAME_01 ... at random) from its start; nothing when none has the name."},
    {Animation::kPlayAnimation, "Plays the selected animation (the first when none is selected); starting the object does the same."},
    {Animation::kStopAnimation, "Stops playing (it keeps its place with AnimationPauseOnStop); stopping the object does the same."},
    {Animation::kPauseAnimation, "Pauses; PlayAnimation goes on from there."},
    {Animation::kCreateAnimationObjects, "Makes a child for each track of the first animation that has no object of its name (a Camera for a track named with Camera)."},
    {Animation::kResetAnimation, "Puts the targets in the selected animation's first pose and stops."},
    {Animation::kSetAnimationStyle, "How the selected animation plays (values below).", "0 to 5; default 0"},
    {Animation::kSetAnimationSpeedMul, "The selected animation's own speed.", "factor; 0 and up; default 1"},
    {Animation::kSetAnimationPauseOnStop, "On: stopping the selected animation keeps its place for the next play.", "on or off; default off"},
    {Animation::kSetAnimationSyncFirstChild, "On: the tracks drive the object's children in order, not the children named after the tracks.", "on or off; default off"},
    {Animation::kAnimationQueuePushBack, "Queues the animation of that name after the others; it plays when the one playing ends."},
    {Animation::kAnimationQueuePushFront, "Queues the animation of that name first."},
    {Animation::kAnimationQueuePushRandomBack, "Queues a random animation last."},
    {Animation::kAnimationQueuePushRandomFront, "Queues a random animation first."},
    {Animation::kAnimationQueueClear, "Empties the queue."},
    {Animation::kAnimationQueueForceNext, "Plays the queue's first animation at once."},
    {Animation::kOnAnimationQueueEmpty, "Raised when the queue has been played out."},
    {Animation::kOnAnimationEnd, "Raised when an animation that does not loop ends."},
    {Animation::kOnAnimationLoop, "Raised each time a looping animation starts over."},
    {Animation::kOnAnimationReverse, "Raised when a back-and-forth animation turns back."},
};

// Each row names a command, one value it takes and what that value means. The six style rows
// follow AnimationStyle in order: 0 is kStyleOnce, 2 is kStylePingPong, 3 is kStyleLoop and 5 is
// kStylePingPongLoop. A change to that enumeration must renumber these rows.
constexpr ValueDoc kAnimationValues[] = {
    {Animation::kSetAnimationStyle, "0", "once forwards"},
    {Animation::kSetAnimationStyle, "1", "once backwards"},
    {Animation::kSetAnimationStyle, "2", "forwards then back, once"},
    {Animation::kSetAnimationStyle, "3", "loop"},
    {Animation::kSetAnimationStyle, "4", "loop backwards"},
    {Animation::kSetAnimationStyle, "5", "forwards and back, looping"},
};

// This ties the reference text to the class id and names kClassObject as the base. It also points
// at the two tables above. The "action value" in the text is the GetActionValue factor that
// UpdateAnimation multiplies into each frame's advance, so an action value of 0.5 plays at half
// speed.
constexpr TypeDoc kAnimationType = {
    .classId = kClassAnimation,
    .baseClassId = kClassObject,
    .about = "Plays keyframe animation resources on other objects: each track of an animation moves, scales and "
             "turns one target, the child named after the track. It holds a list of named animations, each with "
             "its style and speed, plays one at a time and keeps a queue of the ones to play next. Its speed is "
             "scaled by its action value. The players' hands and eyes (L_Hand, R_Hand, Look) are Animations.",
    .initialize = "Nothing.",
    .events = "OnAnimationEnd, OnAnimationLoop, OnAnimationReverse and OnAnimationQueueEmpty.",
    .commands = kAnimationDocs,
    .values = kAnimationValues,
};

}  // namespace

// The tables sit in an unnamed namespace, so this function is the only way they reach the command
// registry.
void DescribeAnimation() { BuildCommandRegistry().Describe(kAnimationType); }

}  // namespace tge
