// The reference text of SimJoint's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/props/SimJoint.h"

namespace tge {
namespace {


// One row per setter, event and command, keyed by SimJoint's ids; getters have no row. The third
// string, where present, gives the unit, range and default. The per-axis rows describe a Vector3
// whose x is the first axis and y the second, as BuildHinge and BuildUniversal read it.
constexpr CommandDoc kSimJointDocs[] = {
    {SimJoint::kSetSimJointType, "The kind of joint (values below).", "0 or 1; default 0"},
    {SimJoint::kSetSimJointAxis, "Which of its own axes the joint turns about (0 to 5); set before the joint is made.", "0 to 5; default 0"},
    {SimJoint::kSetSimJointCFM, "How soft the joint is, per axis (x the first, y the second).", "default 0.00001 each"},
    {SimJoint::kSetSimJointLoStop, "The lowest angle per axis; both stops at 0 hold the joint where it was made.", "radians; default 0, 0, 0"},
    {SimJoint::kSetSimJointHiStop, "The highest angle per axis.", "radians; default 0, 0, 0"},
    {SimJoint::kSetSimJointStopCFM, "How soft the stops are, per axis.", "default 0.00001 each"},
    {SimJoint::kSetSimJointStopERP, "How hard the stops push back, per axis.", "0 to 1; default 0.4 each"},
    {SimJoint::kSetSimJointStopBounce, "How much it bounces off its stops, per axis.", "0 to 1; default 0"},
    {SimJoint::kSetSimJointVelocity, "The motor's speed per axis.", "radians per second; default 0"},
    {SimJoint::kSetSimJointMaxForce, "The motor's most force per axis; 0 switches it off.", "default 0"},
    {SimJoint::kSetSimJointFudgeFactor, "Scales the push off the stops while the motor runs, per axis.", "default 1 each"},
    {SimJoint::kSetSimJointSound, "A sound that loops while the joint turns, louder and higher the faster (a creak).", "resource name; default empty"},
    {SimJoint::kSetSimJointStopSound, "A second sound, loaded but not played.", "resource name; default empty"},
    {SimJoint::kSetSimJointSoundMinRange, "Within this distance the creak plays at full volume.", "metres; 0 and up; default 3"},
    {SimJoint::kSetSimJointSoundMaxRange, "Beyond this distance it is not heard.", "metres; 0 and up; default 10"},
    {SimJoint::kSetSimJointHealth, "The joint's health: weapons' hits take from it; OnSimJointDie comes at 0.", "number; default 100"},
    {SimJoint::kSetSimJointResiveDamage, "Which damage groups hurt it (bit = group).", "32 bits; default all"},
    {SimJoint::kSetSimJointBreakOnDie, "On: the joint breaks (is removed) when its health runs out.", "on or off; default off"},
    {SimJoint::kSimJointBreak, "Breaks the joint now, letting the bodies go."},
    {SimJoint::kOnSimJointDie, "Raised when its health reaches 0; the sender is the attacker."},
};

// The meanings of single values of one property, matched to the rows above by id. Here they are
// the two type values for which CreateJoint builds a joint.
constexpr ValueDoc kSimJointValues[] = {
    {SimJoint::kSetSimJointType, "0", "a hinge: turns about one axis"},
    {SimJoint::kSetSimJointType, "1", "a universal joint: turns about two axes"},
};

constexpr TypeDoc kSimJointType = {
    .classId = kClassSimJoint,
    .baseClassId = kClassObject,
    .about = "A breakable joint with a voice between two rigid bodies (its parent's and its own or its first child's, "
             "as the Joint types): a hinge or a universal joint with health that weapons wear down, an optional "
             "break at 0, and a creaking sound that follows how fast it turns (a door on hinges, a hanging sign).",
    .initialize = "Nothing.",
    .events = "OnSimJointDie.",
    .commands = kSimJointDocs,
    .values = kSimJointValues,
};

}  // namespace

// Describe takes the single type entry, and both tables reach the registry through it. A fresh
// registry comes from BuildCommandRegistry on each call.
void DescribeSimJoint() { BuildCommandRegistry().Describe(kSimJointType); }

}  // namespace tge
