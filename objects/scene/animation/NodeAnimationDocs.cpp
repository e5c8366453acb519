// The reference text of NodeAnimation's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/NodeAnimation.h"

namespace tge {
namespace {

// Only setters and events have entries here. Each setter's third text gives its unit and default,
// which match the member initialisers: nodeFlags_ starts as kNodeStartDirectionUp alone, and
// speed_ starts at 1.
constexpr CommandDoc kNodeAnimationDocs[] = {
    {NodeAnimation::kSetNodeAnimationStartDirectionUp, "On: from the start node the travel goes towards the node's children (a random one at each node); off: towards its parent.", "on or off; default on"},
    {NodeAnimation::kSetNodeAnimationStartNode, "The node the travel starts at, by path from this object.", "object path; default empty"},
    {NodeAnimation::kSetNodeAnimationEndNode, "The node where the travel turns back.", "object path; default empty"},
    {NodeAnimation::kSetNodeAnimationSpeed, "How many segments (node to node) it travels a second.", "segments per second; default 1"},
    {NodeAnimation::kSetNodeAnimationEnableNodeEvent, "On: OnNodeAnimationNode is raised at every node reached.", "on or off; default off"},
    {NodeAnimation::kSetNodeAnimationEnableStartEndEvent, "On: OnNodeAnimationStartNode and OnNodeAnimationEndNode are raised at the ends.", "on or off; default off"},
    {NodeAnimation::kOnNodeAnimationNode, "Raised at each node reached (with NodeAnimationEnableNodeEvent); the sender is the node."},
    {NodeAnimation::kOnNodeAnimationEndNode, "Raised when the end node is reached (the travel turns back there); the sender is the node."},
    {NodeAnimation::kOnNodeAnimationStartNode, "Raised when the start node is reached (the travel turns back there)."},
};

// The commands field points at the table above, and the events text names the three event ids that
// the table documents.
constexpr TypeDoc kNodeAnimationType = {
    .classId = kClassNodeAnimation,
    .baseClassId = kClassObject,
    .about = "Moves itself (and its children) along a tree of node objects, whose parent and child links form the "
             "path: straight from node to node at a set speed, choosing a random child or the parent at each node, "
             "back and forth between a start node and an end node while it is started.",
    .initialize = "Gives it its own transform.",
    .events = "OnNodeAnimationNode, OnNodeAnimationStartNode and OnNodeAnimationEndNode.",
    .commands = kNodeAnimationDocs,
};

}  // namespace

// Only the registry that BuildCommandRegistry returns receives the description.
void DescribeNodeAnimation() { BuildCommandRegistry().Describe(kNodeAnimationType); }

}  // namespace tge
