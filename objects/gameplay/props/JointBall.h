// JointBall (class 17): a ball-and-socket joint at the object's world
// position. Its nine per-axis values are stored, answered and saved only:
// the ball joint takes no parameters.
#pragma once
#include <array>
#include <span>

#include "core/registry/CommandTable.h"
#include "objects/gameplay/props/JointObject.h"

namespace tge {

class JointBall : public JointObject {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetJointBallAxis = 4250,
    kGetJointBallAxis = 4251,
    kSetJointBallCFM = 4252,
    kGetJointBallCFM = 4253,
    kSetJointBallLoStop = 4254,
    kGetJointBallLoStop = 4255,
    kSetJointBallHiStop = 4256,
    kGetJointBallHiStop = 4257,
    kSetJointBallStopCFM = 4258,
    kGetJointBallStopCFM = 4259,
    kSetJointBallStopERP = 4260,
    kGetJointBallStopERP = 4261,
    kSetJointBallStopBounce = 4262,
    kGetJointBallStopBounce = 4263,
    kSetJointBallVelocity = 4264,
    kGetJointBallVelocity = 4265,
    kSetJointBallMaxValocityForce = 4266,
    kGetJointBallMaxValocityForce = 4267,
    kSetJointBallFudgeFactor = 4268,
    kGetJointBallFudgeFactor = 4269,
    kSetJointBallInsertOnAction = 4270,
    kGetJointBallInsertOnAction = 4271,
  };

  static std::span<const CommandEntry<JointBall>> Commands();
  static const CommandEntry<JointBall> kCommands[];
  static std::span<const CommandEntry<JointBall>> HiddenCommands();
  static const CommandEntry<JointBall> kHiddenCommands[];

  JointBall();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;

  // In command order: CFM, LoStop, HiStop, StopCFM, StopERP, StopBounce,
  // Velocity, MaxValocityForce, FudgeFactor.
  const Vector3& GetValue(std::size_t index) const { return values_[index]; }

 protected:
  friend class ObjectFactory;
  JointBall(const JointBall&) = default;

 private:
  dJointID BuildJoint(PhysicsWorld* physics, const JointBodies& bodies) override;
  template <std::size_t Index>
  int SetValueCommand(CommandArgs args) {
    values_[Index] = args.Get<Vector3>();
    return 1;
  }
  template <std::size_t Index>
  int GetValueCommand(CommandArgs args) {
    args.Set(values_[Index]);
    return 1;
  }

  std::array<Vector3, 9> values_{};
};

// Hands the type's reference text (JointBallDocs.cpp) to the registry.
void DescribeJointBall();

}  // namespace tge
