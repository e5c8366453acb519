// Body lookup, lifecycle messages, the parameter block and its file record,
// shared by the joint object types.
#include "objects/gameplay/props/JointObject.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsJoint.h"

namespace tge {

// The first body is the parent's, and stays null without a parent. The second is the object's own
// body, or else the body of the first child, in child order, that has one. Either side may stay
// null, which joins that side to the world.
JointBodies FindJointBodies(const Object& joint) {
  JointBodies bodies;
  if (const Object* parent = joint.GetParent()) bodies.first = ToOde(parent->GetBody());
  bodies.second = ToOde(joint.GetBody());
  for (int i = 0; bodies.second == nullptr && i < joint.GetChildCount(); ++i) {
    bodies.second = ToOde(joint.GetChild(i)->GetBody());
  }
  return bodies;
}

// Switches on the library's auto-disable for the body and sets all four limits from settings:
// linear and angular thresholds, a time in seconds and a step count.
void ApplyAutoDisable(dBodyID body, const AutoDisableSettings& settings) {
  SetBodyAutoDisable(body, 1);
  SetBodyAutoDisableLinearThreshold(body, settings.linearThreshold);
  SetBodyAutoDisableAngularThreshold(body, settings.angularThreshold);
  SetBodyAutoDisableTime(body, settings.seconds);
  SetBodyAutoDisableSteps(body, settings.steps);
}

JointObject::JointObject(int classId, std::span<const JointParameterSetter> setters, std::vector<float> defaults,
                         std::span<const std::uint8_t> applyOrder, std::span<const std::uint8_t> fileOrder,
                         bool hasInsertOnAction)
    : Object(classId),
      setters_(setters),
      parameters_(std::move(defaults)),
      applyOrder_(applyOrder),
      fileOrder_(fileOrder),
      hasInsertOnAction_(hasInsertOnAction) {}

JointObject::~JointObject() { ReleaseJoint(); }

// Initialize switches off orientation inheritance and still reaches the base handler. When the
// lifecycle step says the base is not to run, the answer is 0.
int JointObject::ExecuteCommand(std::uint32_t id, void* args) {
  if (id == kCommandInitializeNewObject) SetInheritOrientation(false);
  if (!HandleLifecycle(id, args)) return 0;
  return Object::ExecuteCommand(id, args);
}

bool JointObject::HandleLifecycle(std::uint32_t id, void* args) {
  // Insert-on-action counts only for types built with it. For the others the flag bit can be
  // stored but changes nothing here.
  const bool onAction = hasInsertOnAction_ && (jointFlags_ & kJointInsertOnAction) != 0;
  switch (id) {
    case kCommandStartPhysics:
      // An inactive object neither makes a joint nor passes the start message on.
      if (!GetActive()) return false;
      if (!onAction) CreateJoint();
      return true;
    case kCommandStopPhysics:
      ReleaseJoint();
      return true;
    case kCommandActionStartStep:
    case kCommandActionStopStep:
      // Without insert-on-action, the action messages reach the base handler unchanged through the
      // caller.
      if (!onAction) return true;
      // The base runs here before the joint is made or released, and returning false keeps the
      // caller from running it a second time.
      Object::ExecuteCommand(id, args);
      if (id == kCommandActionStartStep) {
        CreateJoint();
      } else {
        ReleaseJoint();
      }
      return false;
    default:
      return true;
  }
}

// The index must be below the parameter count. With no joint, the value waits in the block until
// CreateJoint applies it.
void JointObject::SetParameter(std::size_t index, float value) {
  parameters_[index] = value;
  if (run_.joint != nullptr) setters_[index](run_.joint, value);
}

void JointObject::CreateJoint() {
  // Releasing first keeps at most one joint per object, so a repeated start rebuilds the joint
  // instead of adding a second.
  ReleaseJoint();
  World* world = GetWorld();
  PhysicsWorld* physics = world != nullptr ? world->GetPhysicsWorld() : nullptr;
  // With no world, or no physics world, the object stays without a joint and no setter runs.
  if (physics == nullptr) return;
  run_.joint = BuildJoint(physics, FindJointBodies(*this));
  if (run_.joint == nullptr) return;
  // Every stored value, including those set before the joint existed, reaches the new joint in the
  // type's apply order, after BuildJoint has attached and anchored it.
  for (std::uint8_t index : applyOrder_) setters_[index](run_.joint, parameters_[index]);
}

void JointObject::ReleaseJoint() {
  if (run_.joint == nullptr) return;
  DestroyJoint(run_.joint);
  run_.joint = nullptr;
}

Vector3 JointObject::SourceAxis() {
  switch (GetAxisSource()) {
    case 1:
      return GetAxisXWS();
    case 2:
      return GetAxisYWS();
    case 3:
      return GetAxisZWS();
    default:
      return {0, 1, 0};
  }
}

int JointObject::SetAxisCommand(CommandArgs args) {
  // Only the low byte is replaced, so the insert-on-action bit is kept. For example, flags 0x100
  // with argument 2 become 0x102, and argument 0x105 stores source 5. A live joint keeps its old
  // axis until it is made again.
  jointFlags_ = (jointFlags_ & ~kJointAxisSourceMask) | (args.Get<std::uint32_t>() & kJointAxisSourceMask);
  return 1;
}

int JointObject::GetAxisCommand(CommandArgs args) {
  args.Set<std::uint32_t>(GetAxisSource());
  return 1;
}

int JointObject::SetInsertOnActionCommand(CommandArgs args) {
  return StoreFlagArgument(jointFlags_, kJointInsertOnAction, args);
}

int JointObject::GetInsertOnActionCommand(CommandArgs args) {
  return LoadFlagArgument(jointFlags_, kJointInsertOnAction, args);
}

int JointObject::ReleaseJointCommand(CommandArgs) {
  ReleaseJoint();
  return 1;
}

// Streams before version 1 stop after the base record, leaving flags and parameters as they are.
// From version 1 the record holds the flags, then one spare word that starts at zero and is not
// kept, then each parameter in the type's file order.
bool JointObject::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(jointFlags_);
  std::uint32_t spare = 0;
  stream.Serialize(spare);
  for (std::uint8_t index : fileOrder_) stream.Serialize(parameters_[index]);
  return !stream.Failed();
}

}  // namespace tge
