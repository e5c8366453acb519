// JointHinge2 (class 18): the wheel-suspension joint, steering about the
// object's world Y axis and turning about its X axis, with a suspension
// along the first axis. It joins two bodies or none: without both it makes
// no joint. Its Set and Get commands are registered one by one.
#pragma once
#include <span>

#include "core/registry/CommandTable.h"
#include "objects/gameplay/props/JointObject.h"

namespace tge {

enum Hinge2Parameter : std::uint8_t {
  kHinge2CFM,
  kHinge2LoStop,
  kHinge2HiStop,
  kHinge2StopCFM,
  kHinge2StopERP,
  kHinge2Bounce,
  kHinge2Velocity,
  kHinge2MaxVelocityForce,
  kHinge2FudgeFactor,
  kHinge2CFM2,
  kHinge2Velocity2,
  kHinge2MaxVelocityForce2,
  kHinge2SuspensionCFM,
  kHinge2SuspensionERP,
  kHinge2ParameterCount
};

class JointHinge2 : public JointObject {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetJointHinge2CFM = 4500,
    kGetJointHinge2CFM = 4501,
    kSetJointHinge2LoStop = 4502,
    kGetJointHinge2LoStop = 4503,
    kSetJointHinge2HiStop = 4504,
    kGetJointHinge2HiStop = 4505,
    kSetJointHinge2StopCFM = 4506,
    kGetJointHinge2StopCFM = 4507,
    kSetJointHinge2StopERP = 4508,
    kGetJointHinge2StopERP = 4509,
    kSetJointHinge2StopBounce = 4510,
    kGetJointHinge2StopBounce = 4511,
    kSetJointHinge2Velocity = 4512,
    kGetJointHinge2Velocity = 4513,
    kSetJointHinge2MaxVelocityForce = 4514,
    kGetJointHinge2MaxVelocityForce = 4515,
    kSetJointHinge2FudgeFactor = 4516,
    kGetJointHinge2FudgeFactor = 4517,
    kSetJointHinge2CFM2 = 4518,
    kGetJointHinge2CFM2 = 4519,
    kSetJointHinge2Velocity2 = 4520,
    kGetJointHinge2Velocity2 = 4521,
    kSetJointHinge2MaxVelocityForce2 = 4522,
    kGetJointHinge2MaxVelocityForce2 = 4523,
    kSetJointHinge2SuspensionCFM = 4524,
    kGetJointHinge2SuspensionCFM = 4525,
    kSetJointHinge2SuspensionERP = 4526,
    kGetJointHinge2SuspensionERP = 4527,
  };

  static std::span<const CommandEntry<JointHinge2>> Commands();
  static const CommandEntry<JointHinge2> kCommands[];

  JointHinge2();

  int ExecuteCommand(std::uint32_t id, void* args) override;

  float GetLoStop() const { return GetParameter(kHinge2LoStop); }
  float GetHiStop() const { return GetParameter(kHinge2HiStop); }
  // The motor's target speed about the first axis.
  void SetVelocity(float velocity) { SetParameter(kHinge2Velocity, velocity); }

 protected:
  friend class ObjectFactory;
  JointHinge2(const JointHinge2&) = default;

 private:
  dJointID BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) override;
};

// Hands the type's reference text (JointHinge2Docs.cpp) to the registry.
void DescribeJointHinge2();

}  // namespace tge
