// JointSlider (class 21): a slider along one of the object's world axes,
// with stops and a motor; its parameter block is the hinge's.
#pragma once
#include <span>

#include "core/registry/CommandTable.h"
#include "objects/gameplay/props/JointObject.h"

namespace tge {

class JointSlider : public JointObject {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetJointSliderAxis = 5250,
    kGetJointSliderAxis = 5251,
    kSetJointSliderCFM = 5252,
    kGetJointSliderCFM = 5253,
    kSetJointSliderLoStop = 5254,
    kGetJointSliderLoStop = 5255,
    kSetJointSliderHiStop = 5256,
    kGetJointSliderHiStop = 5257,
    kSetJointSliderStopCFM = 5258,
    kGetJointSliderStopCFM = 5259,
    kSetJointSliderStopERP = 5260,
    kGetJointSliderStopERP = 5261,
    kSetJointSliderStopBounce = 5262,
    kGetJointSliderStopBounce = 5263,
    kSetJointSliderVelocity = 5264,
    kGetJointSliderVelocity = 5265,
    kSetJointSliderMaxForce = 5266,
    kGetJointSliderMaxForce = 5267,
    kSetJointSliderFudgeFactor = 5268,
    kGetJointSliderFudgeFactor = 5269,
    kAddJointSliderForce = 5270,
    kSetJointSliderInsertOnAction = 5271,
    kGetJointSliderInsertOnAction = 5272,
  };

  static std::span<const CommandEntry<JointSlider>> Commands();
  static const CommandEntry<JointSlider> kCommands[];

  JointSlider();

  int ExecuteCommand(std::uint32_t id, void* args) override;

 protected:
  friend class ObjectFactory;
  JointSlider(const JointSlider&) = default;

 private:
  dJointID BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) override;
  // Registered for scripts; pushes nothing.
  int AddForceCommand(CommandArgs args);
};

// Hands the type's reference text (JointSliderDocs.cpp) to the registry.
void DescribeJointSlider();

}  // namespace tge
