// NodeAnimation's command table, travel between nodes and file record.
#include "objects/scene/animation/NodeAnimation.h"

#include <type_traits>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"

namespace tge {
// clang-format off
constexpr CommandEntry<NodeAnimation> NodeAnimation::kCommands[] = {
    {kSetNodeAnimationStartDirectionUp, "NodeAnimationStartDirectionUp", P, 0, {kValueBool}, FlagSetter<&NodeAnimation::nodeFlags_, kNodeStartDirectionUp>, FlagGetter<&NodeAnimation::nodeFlags_, kNodeStartDirectionUp>},
    {kSetNodeAnimationStartNode, "NodeAnimationStartNode", P, 0, {kValueString}, FieldSetter<&NodeAnimation::startName_>, FieldGetter<&NodeAnimation::startName_>},
    {kSetNodeAnimationEndNode, "NodeAnimationEndNode", P, 0, {kValueString}, FieldSetter<&NodeAnimation::endName_>, FieldGetter<&NodeAnimation::endName_>},
    {kSetNodeAnimationSpeed, "NodeAnimationSpeed", P, 0, {kValueFloat}, FieldSetter<&NodeAnimation::speed_>, FieldGetter<&NodeAnimation::speed_>},
    {kSetNodeAnimationEnableNodeEvent, "NodeAnimationEnableNodeEvent", P, 0, {kValueBool}, FlagSetter<&NodeAnimation::nodeFlags_, kNodeEnableNodeEvent>, FlagGetter<&NodeAnimation::nodeFlags_, kNodeEnableNodeEvent>},
    {kSetNodeAnimationEnableStartEndEvent, "NodeAnimationEnableStartEndEvent", P, 0, {kValueBool}, FlagSetter<&NodeAnimation::nodeFlags_, kNodeEnableStartEndEvent>, FlagGetter<&NodeAnimation::nodeFlags_, kNodeEnableStartEndEvent>},
    {kOnNodeAnimationNode, "OnNodeAnimationNode", E, 0, {}},
    {kOnNodeAnimationEndNode, "OnNodeAnimationEndNode", E, 0, {}},
    {kOnNodeAnimationStartNode, "OnNodeAnimationStartNode", E, 0, {}},
};

// The span's length comes from the array's bound, so adding a row to kCommands needs no other
// change.
std::span<const CommandEntry<NodeAnimation>> NodeAnimation::Commands() { return kCommands; }
// clang-format on

NodeAnimation::NodeAnimation() : Object(kClassNodeAnimation) {}

// Every id goes on to the base handler, whose result is the answer.
int NodeAnimation::ExecuteCommand(std::uint32_t id, void* args) {
  // The handler set is built once from the table. When Run answers an id, that answer is returned
  // at once, and the id never reaches Object::ExecuteCommand.
  static constexpr CommandHandlers<NodeAnimation> handlers(kClassNodeAnimation, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Starting the action sends the walk back to its start node, with the end nodes resolved again
  // from their names.
  if (id == kCommandActionStartStep) {
    Restart();
  } else if (id == kCommandInitializeNewObject) {
    // A new object stops inheriting its parent's orientation. This id, like the start step above,
    // still goes on to Object below.
    SetInheritOrientation(false);
  }
  return Object::ExecuteCommand(id, args);
}

// Suppose the node has children A, this object and B. Then choices holds {A, B}, and Rand() % 2
// picks one. This object is skipped because it may itself hang in the node tree.
Object* NodeAnimation::RandomChild(const Object& node) const {
  std::vector<Object*> choices;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (node.GetChild(i) != this) choices.push_back(node.GetChild(i));
  }
  // This happens for a leaf, or for a node whose only child is this object.
  if (choices.empty()) return nullptr;
  return choices[static_cast<std::size_t>(Rand()) % choices.size()];
}

void NodeAnimation::SetTowardsChildren(bool on) {
  // Only the towards-children bit changes, so the saved bits keep their values.
  nodeFlags_ = on ? (nodeFlags_ | kNodeTowardsChildren) : (nodeFlags_ & ~kNodeTowardsChildren);
}

void NodeAnimation::Restart() {
  // An empty start name, or a path that does not resolve, falls back to the parent. An unresolved
  // end stays null, so the end case in ReachNode can never match.
  Object* start = startName_.empty() ? nullptr : ResolveObjectPath(this, startName_, nullptr, nullptr);
  if (start == nullptr) start = GetParent();
  run_.start.Set(start);
  run_.end.Set(endName_.empty() ? nullptr : ResolveObjectPath(this, endName_, nullptr, nullptr));
  run_.current.Set(start);
  // Going up from a start node that has no other children leaves next null, and then Update does
  // not move the object.
  run_.next.Set(start == nullptr ? nullptr : StartsUp() ? RandomChild(*start) : start->GetParent());
  SetTowardsChildren(StartsUp());
  progress_ = 0;
}

// Take a start node S, its child A and A's leaf child B, starting up. S picks A, and A (heading
// for children) picks B. B has no child, so it goes back to A and clears the flag. A then goes to
// its parent S, which sets off again.
bool NodeAnimation::ReachNode() {
  Object* reached = run_.next.Get();
  if (reached == run_.start.Get()) {
    run_.next.Set(StartsUp() ? RandomChild(*reached) : reached->GetParent());
    SetTowardsChildren(StartsUp());
  } else if (reached == run_.end.Get()) {
    // At the end node the direction reverses: a walk that started upwards now heads back towards
    // the parent.
    run_.next.Set(StartsUp() ? reached->GetParent() : RandomChild(*reached));
    SetTowardsChildren(!StartsUp());
  } else if (Object* child = (nodeFlags_ & kNodeTowardsChildren) != 0 ? RandomChild(*reached) : nullptr) {
    run_.next.Set(child);
  } else {
    run_.next.Set(reached->GetParent());
    SetTowardsChildren(false);
  }
  // Progress restarts at 0, so any amount beyond 1 is not carried into the new segment.
  run_.current.Set(reached);
  progress_ = 0;
  // The hold lasts until return, across both event scripts and the IsRetired check.
  const DeletionHold hold;
  // When start and end are the same node, only the start event fires. The general node event
  // always comes after the start or end event.
  const bool atEnd = reached == run_.start.Get() || reached == run_.end.Get();
  if (atEnd && (nodeFlags_ & kNodeEnableStartEndEvent) != 0) {
    FireEvent(reached == run_.start.Get() ? kOnNodeAnimationStartNode : kOnNodeAnimationEndNode, reached);
  }
  if ((nodeFlags_ & kNodeEnableNodeEvent) != 0) FireEvent(kOnNodeAnimationNode, reached);
  // A false result tells Update to return without placing an object that the scripts retired.
  return !IsRetired();
}

void NodeAnimation::Place() {
  Object* current = run_.current.Get();
  if (current == nullptr) return;
  Vector3 position = current->GetPositionWS();
  // For example, with progress 0.25 between (0,0,0) and (4,0,0), the position is (1,0,0) before
  // the camera pull.
  if (Object* next = run_.next.Get()) Vector3Lerp(position, position, next->GetPositionWS(), progress_);
  // Without engine services there is no camera pull.
  if (EngineServices* services = GetEngineServices()) {
    Vector3AddScaled(position, position, services->GetView().GetCameraForward(), -kCameraPull);
  }
  SetPosition(position, true);
}

// Without a next node there is nowhere to go: it stays at the current one.
void NodeAnimation::Update() {
  // Nothing moves unless the object is active and its action has started.
  if (!GetActive() || !HasFlag(kFlagActionStarted)) return;
  if (run_.next && run_.current) {
    // With action value 1, speed 2 and a 0.016 s frame, progress grows by 0.032 a frame, so one
    // segment takes 0.5 s.
    progress_ += GetActionValue() * GetFrameTime() * speed_;
    // At most one node is reached per frame, however far beyond 1 the progress has gone.
    if (progress_ > 1 && !ReachNode()) return;
  }
  // This runs even when one of the nodes is missing. Place returns at once without a current node.
  Place();
}

// The base object is prepared first, and only then are the node paths resolved by Restart.
// EnableUpdate makes Update run each frame.
void NodeAnimation::Precalculate() {
  Object::Precalculate();
  Restart();
  EnableUpdate();
}

bool NodeAnimation::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    // The fields are stored in this order: flags, start name, end name, speed. Reading follows the
    // same order. The running-state bit goes along as the second argument.
    stream.SerializeFlags(nodeFlags_, kNodeTowardsChildren);
    stream.SerializeString(startName_);
    stream.SerializeString(endName_);
    stream.Serialize(speed_);
  }
  // The individual calls are not checked one by one. The result is the stream's failure state
  // after all of them.
  return !stream.Failed();
}

}  // namespace tge
