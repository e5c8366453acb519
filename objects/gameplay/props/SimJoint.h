// SimJoint (class 45): a breakable hinge or universal joint with a voice.
// It is placed in the tree like the plain joint objects; weapons and
// projectiles wear its health down through ApplyHit, it may break when the
// health is gone, and a looping creak follows how fast the joint turns.
// Its parameters hold both axes at once (x the first, y the second) and
// reach the library only when the joint is made.
//
// Releasing the joint (a break, death, or the physics release) also stops
// the creak: with no joint there is nothing left to drive it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/math/Vector.h"
#include "objects/gameplay/physics/PhysicsLibraryHandles.h"
#include "services/resources/ResourceRef.h"

namespace tge {

struct HitMessage;

// simJointFlags: the low byte is the axis choice, the third byte the type.
inline constexpr std::uint32_t kSimJointAxisMask = 0xFF;
inline constexpr std::uint32_t kSimJointBreakOnDie = 0x100;
inline constexpr std::uint32_t kSimJointTypeShift = 16;
inline constexpr std::uint32_t kSimJointTypeMask = 0xFF0000;

enum SimJointParameter : std::uint8_t {
  kSimJointCFM,
  kSimJointLoStop,
  kSimJointHiStop,
  kSimJointStopCFM,
  kSimJointStopERP,
  kSimJointStopBounce,
  kSimJointVelocity,
  kSimJointMaxForce,
  kSimJointFudgeFactor,
  kSimJointParameterCount
};

class SimJoint : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSimJointType = 11250,
    kGetSimJointType = 11251,
    kSetSimJointAxis = 11252,
    kGetSimJointAxis = 11253,
    kSetSimJointCFM = 11254,
    kGetSimJointCFM = 11255,
    kSetSimJointLoStop = 11256,
    kGetSimJointLoStop = 11257,
    kSetSimJointHiStop = 11258,
    kGetSimJointHiStop = 11259,
    kSetSimJointStopCFM = 11260,
    kGetSimJointStopCFM = 11261,
    kSetSimJointStopERP = 11262,
    kGetSimJointStopERP = 11263,
    kSetSimJointStopBounce = 11264,
    kGetSimJointStopBounce = 11265,
    kSetSimJointVelocity = 11266,
    kGetSimJointVelocity = 11267,
    kSetSimJointMaxForce = 11268,
    kGetSimJointMaxForce = 11269,
    kSetSimJointFudgeFactor = 11270,
    kGetSimJointFudgeFactor = 11271,
    kSetSimJointSound = 11272,
    kGetSimJointSound = 11273,
    kSetSimJointStopSound = 11274,
    kGetSimJointStopSound = 11275,
    kSetSimJointSoundMinRange = 11276,
    kGetSimJointSoundMinRange = 11277,
    kSetSimJointSoundMaxRange = 11278,
    kGetSimJointSoundMaxRange = 11279,
    kSetSimJointHealth = 11280,
    kGetSimJointHealth = 11281,
    kSetSimJointResiveDamage = 11282,
    kGetSimJointResiveDamage = 11283,
    kSetSimJointBreakOnDie = 11284,
    kGetSimJointBreakOnDie = 11285,
    kSimJointBreak = 11286,
    kOnSimJointDie = 11287,
  };

  static std::span<const CommandEntry<SimJoint>> Commands();
  static const CommandEntry<SimJoint> kCommands[];

  SimJoint();
  ~SimJoint() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;

  void CreateJoint();
  void ReleaseJoint();
  dJointID GetJoint() const { return run_.joint; }
  float GetHealth() const { return health_; }
  Resource* GetSound() const { return run_.sound.Get(); }

 protected:
  friend class ObjectFactory;
  SimJoint(const SimJoint&) = default;

 private:
  template <std::size_t Index>
  int SetParameterCommand(CommandArgs args);
  template <std::size_t Index>
  int GetParameterCommand(CommandArgs args);
  template <std::uint32_t Mask, std::uint32_t Shift>
  int SetByteCommand(CommandArgs args);
  template <std::uint32_t Mask, std::uint32_t Shift>
  int GetByteCommand(CommandArgs args);
  int SetBreakOnDieCommand(CommandArgs args);
  int GetBreakOnDieCommand(CommandArgs args);
  int SetSoundCommand(CommandArgs args);
  int SetStopSoundCommand(CommandArgs args);
  int BreakCommand(CommandArgs args);

  std::uint32_t GetType() const { return (flags_ & kSimJointTypeMask) >> kSimJointTypeShift; }
  void CollectResources(void* set);
  void ApplyHit(const HitMessage& hit);
  // The two axes of the axis choice; false for a choice past 5.
  bool ChooseAxes(Vector3& axis1, Vector3& axis2);
  dJointID BuildHinge(dBodyID first, dBodyID second);
  dJointID BuildUniversal(dBodyID first, dBodyID second);
  void UpdateSound();
  float TurnRate() const;
  bool AnyBodyAwake() const;

  std::array<Vector3, kSimJointParameterCount> parameters_;
  std::string soundName_;
  std::string stopSoundName_;
  // The joint, which ~SimJoint releases, and the sounds taken at the
  // collection: a copy makes and takes its own.
  struct Runtime {
    dJointID joint = nullptr;
    ResourceRef sound;
    ResourceRef stopSound;
  };
  NotCopied<Runtime> run_;
  float soundMinRange_ = 3.0f;
  float soundMaxRange_ = 10.0f;
  float soundTimer_ = 0;
  float health_ = 100.0f;
  std::uint32_t damageMask_ = 0xFFFFFFFFu;
  std::uint32_t flags_ = 0;
};

// Hands the type's reference text (SimJointDocs.cpp) to the registry.
void DescribeSimJoint();

}  // namespace tge
