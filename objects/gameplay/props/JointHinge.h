// JointHinge (class 20): a hinge about one of the object's world axes, with
// stops and a motor. Its bodies are put to sleep together when it is made
// and wake together when something touches them.
#pragma once
#include <span>

#include "core/registry/CommandTable.h"
#include "objects/gameplay/props/JointObject.h"

namespace tge {

// The parameter block of a hinge or a slider, in declaration order.
enum HingeParameter : std::uint8_t {
  kHingeCFM,
  kHingeLoStop,
  kHingeHiStop,
  kHingeStopCFM,
  kHingeStopERP,
  kHingeBounce,
  kHingeVelocity,
  kHingeMaxForce,
  kHingeFudgeFactor,
  kHingeParameterCount
};

// The hinge's parameter setters, in block order.
std::span<const JointParameterSetter> HingeParameterSetters();

class JointHinge : public JointObject {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetJointHingeAxis = 5000,
    kGetJointHingeAxis = 5001,
    kSetJointHingeCFM = 5002,
    kGetJointHingeCFM = 5003,
    kSetJointHingeLoStop = 5004,
    kGetJointHingeLoStop = 5005,
    kSetJointHingeHiStop = 5006,
    kGetJointHingeHiStop = 5007,
    kSetJointHingeStopCFM = 5008,
    kGetJointHingeStopCFM = 5009,
    kSetJointHingeStopERP = 5010,
    kGetJointHingeStopERP = 5011,
    kSetJointHingeStopBounce = 5012,
    kGetJointHingeStopBounce = 5013,
    kSetJointHingeVelocity = 5014,
    kGetJointHingeVelocity = 5015,
    kSetJointHingeMaxValocityForce = 5016,
    kGetJointHingeMaxValocityForce = 5017,
    kSetJointHingeFudgeFactor = 5018,
    kGetJointHingeFudgeFactor = 5019,
    kSetJointHingeInsertOnAction = 5020,
    kGetJointHingeInsertOnAction = 5021,
  };

  static std::span<const CommandEntry<JointHinge>> Commands();
  static const CommandEntry<JointHinge> kCommands[];

  JointHinge();

  int ExecuteCommand(std::uint32_t id, void* args) override;

 protected:
  friend class ObjectFactory;
  JointHinge(const JointHinge&) = default;

 private:
  dJointID BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) override;
};

// Hands the type's reference text (JointHingeDocs.cpp) to the registry.
void DescribeJointHinge();

}  // namespace tge
