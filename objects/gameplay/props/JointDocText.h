// The reference text the joint types share (docs/COMMANDS.md): each joint
// type's table names its ids and takes these meanings for the parameters
// they have in common.
#pragma once

namespace tge::joint_doc {

// JointHinge::BuildJoint reads the axis through SourceAxis() only while it makes the joint.
inline constexpr const char* kAxis =
    "Which axis the joint turns about or slides along (values below); set before the joint is made.";
inline constexpr const char* kAxisRange = "0 to 3; default 0 (the world's y)";
inline constexpr const char* kCfm = "How soft the joint is: 0 rigid, more lets it give.";
// The default matches slot 0 of JointHinge's defaults block, 0.00001.
inline constexpr const char* kCfmRange = "number; default 0.00001";
inline constexpr const char* kLoStop =
    "The lowest angle (or distance for a slider) the joint may reach. Both stops at 0, their default, hold the "
    "joint where it was made: set them apart for it to move.";
inline constexpr const char* kHiStop = "The highest angle (or distance) the joint may reach.";
inline constexpr const char* kStopRange = "radians (metres for a slider); default 0";
inline constexpr const char* kStopCfm = "How soft the stops are.";
// Defaults differ by type: JointHinge's block holds 0.2 here and JointHinge2's holds 0.4, which
// JointHinge2Docs states in its own text.
inline constexpr const char* kStopErp = "How hard the stops push back when passed (0 to 1).";
inline constexpr const char* kStopBounce = "How much the joint bounces off its stops (0 none to 1 full).";
inline constexpr const char* kVelocity = "The speed the joint's motor drives it at (0 with a force holds it still).";
inline constexpr const char* kMaxForce = "The most force the motor uses to reach its speed; 0 switches the motor off.";
inline constexpr const char* kFudge = "Scales the push that keeps the joint off its stops while the motor runs.";
inline constexpr const char* kInsertOnAction =
    "On: the joint is made when the object starts and removed when it stops, not with the physics.";
inline constexpr const char* kInsertRange = "on or off; default off";
// Used for every JointBall Set command, since JointBall::BuildJoint applies none of its stored
// values.
inline constexpr const char* kBallUnused = "Kept and saved per axis; a ball joint has no stops or motor, so nothing uses it.";
// kBallGet serves JointBall's Get rows and kGet serves JointHinge2's. Being inline constexpr, each
// is one entity shared by every file that includes this header.
inline constexpr const char* kBallGet = "The value set by the Set command above.";
inline constexpr const char* kGet = "The value its Set command above sets.";

}  // namespace tge::joint_doc
