// JointUniversal (class 19): two perpendicular axes from the object's world
// axes, each with its own stops and motor. Its bodies are put to sleep
// together when it is made.
#pragma once
#include <span>

#include "core/registry/CommandTable.h"
#include "objects/gameplay/props/JointObject.h"

namespace tge {

// The first axis's nine parameters, then the second's in the same order.
inline constexpr std::uint8_t kUniversalAxisParameters = 9;

// The universal joint's parameter setters, first axis then second, each in
// block order.
std::span<const JointParameterSetter> UniversalParameterSetters();

class JointUniversal : public JointObject {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetJointUniversalAxis = 4750,
    kGetJointUniversalAxis = 4751,
    kSetJointUniversalCFM1 = 4752,
    kGetJointUniversalCFM1 = 4753,
    kSetJointUniversalLoStop1 = 4754,
    kGetJointUniversalLoStop1 = 4755,
    kSetJointUniversalHiStop1 = 4756,
    kGetJointUniversalHiStop1 = 4757,
    kSetJointUniversalStopCFM1 = 4758,
    kGetJointUniversalStopCFM1 = 4759,
    kSetJointUniversalStopERP1 = 4760,
    kGetJointUniversalStopERP1 = 4761,
    kSetJointUniversalStopBounce1 = 4762,
    kGetJointUniversalStopBounce1 = 4763,
    kSetJointUniversalVelocity1 = 4764,
    kGetJointUniversalVelocity1 = 4765,
    kSetJointUniversalMaxForce1 = 4766,
    kGetJointUniversalMaxForce1 = 4767,
    kSetJointUniversalFudgeFactor1 = 4768,
    kGetJointUniversalFudgeFactor1 = 4769,
    kSetJointUniversalCFM2 = 4770,
    kGetJointUniversalCFM2 = 4771,
    kSetJointUniversalLoStop = 4772,
    kGetJointUniversalLoStop = 4773,
    kSetJointUniversalHiStop = 4774,
    kGetJointUniversalHiStop = 4775,
    kSetJointUniversalStopCFM2 = 4776,
    kGetJointUniversalStopCFM2 = 4777,
    kSetJointUniversalStopERP2 = 4778,
    kGetJointUniversalStopERP2 = 4779,
    kSetJointUniversalStopBounce2 = 4780,
    kGetJointUniversalStopBounce2 = 4781,
    kSetJointUniversalVelocity2 = 4782,
    kGetJointUniversalVelocity2 = 4783,
    kSetJointUniversalMaxForce2 = 4784,
    kGetJointUniversalMaxForce2 = 4785,
    kSetJointUniversalFudgeFactor2 = 4786,
    kGetJointUniversalFudgeFactor2 = 4787,
    kSetJointUniversalInsertOnAction = 4788,
    kGetJointUniversalInsertOnAction = 4789,
    kJointUniversalBreak = 4790,
  };

  static std::span<const CommandEntry<JointUniversal>> Commands();
  static const CommandEntry<JointUniversal> kCommands[];

  JointUniversal();

  int ExecuteCommand(std::uint32_t id, void* args) override;

 protected:
  friend class ObjectFactory;
  JointUniversal(const JointUniversal&) = default;

 private:
  dJointID BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) override;
};

// Hands the type's reference text (JointUniversalDocs.cpp) to the registry.
void DescribeJointUniversal();

}  // namespace tge
