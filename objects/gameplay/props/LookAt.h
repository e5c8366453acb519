// LookAt (class 59): turns up to two nodes of the scene (a head and its
// eyes) towards the object inside its sensor sphere or, when none is, the
// object its target path names: in pitch and yaw, at limited speeds and
// within limits. A script hears "OnLookAtEnter" once the nodes have looked
// closely enough for long enough, and "OnLookAtExit" when they stop.
//
// HandleContact, inside the physics step, only notes what touched the
// sensor; Update turns it into the looker; the turning runs in Draw, every
// frame the LookAt is drawn. The looker, the nodes and the target are held
// weakly: when one is deleted the LookAt only draws its children.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Vector.h"

namespace tge {

class LookAt : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetLookAtEnable = 14750,
    kGetLookAtEnable = 14751,
    kSetLookAtRadius = 14752,
    kGetLookAtRadius = 14753,
    kSetLookAtLimitX = 14754,
    kGetLookAtLimitX = 14755,
    kSetLookAtLimitY = 14756,
    kGetLookAtLimitY = 14757,
    kSetLookAtMinRange = 14758,
    kGetLookAtMinRange = 14759,
    kSetLookAtMaxRange = 14760,
    kGetLookAtMaxRange = 14761,
    kSetLookAtSpeedX = 14762,
    kGetLookAtSpeedX = 14763,
    kSetLookAtSpeedY = 14764,
    kGetLookAtSpeedY = 14765,
    kSetLookAtEventLimitX = 14766,
    kGetLookAtEventLimitX = 14767,
    kSetLookAtEventLimitY = 14768,
    kGetLookAtEventLimitY = 14769,
    kSetLookAtEventLimitTime = 14770,
    kGetLookAtEventLimitTime = 14771,
    kSetLookAtControl1 = 14772,
    kGetLookAtControl1 = 14773,
    kSetLookAtControl2 = 14774,
    kGetLookAtControl2 = 14775,
    kSetLookAtControl1RotateX = 14776,
    kGetLookAtControl1RotateX = 14777,
    kSetLookAtControl1RotateY = 14778,
    kGetLookAtControl1RotateY = 14779,
    kSetLookAtControl2RotateX = 14780,
    kGetLookAtControl2RotateX = 14781,
    kSetLookAtControl2RotateY = 14782,
    kGetLookAtControl2RotateY = 14783,
    kSetLookAtTarget = 14784,
    kGetLookAtTarget = 14785,
    kForceLookAt = 14786,
    kOnLookAtEnter = 14787,
    kOnLookAtExit = 14788,
  };

  static constexpr std::uint32_t kEnable = 1;
  static constexpr std::uint32_t kControl1RotateX = 2;
  static constexpr std::uint32_t kControl1RotateY = 4;
  static constexpr std::uint32_t kControl2RotateX = 8;
  static constexpr std::uint32_t kControl2RotateY = 0x10;

  static std::span<const CommandEntry<LookAt>> Commands();
  static const CommandEntry<LookAt> kCommands[];

  LookAt();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  float GetAngleX() const { return angleX_; }
  float GetAngleY() const { return angleY_; }
  Object* GetLooker() const { return run_.looker.Get(); }
  // Turns the nodes' angles straight to the target, without speed or limit.
  void ForceLookAt();

 protected:
  friend class ObjectFactory;
  LookAt(const LookAt&) = default;

 private:
  int SetEnableCommand(CommandArgs args);
  int SetRadiusCommand(CommandArgs args);
  int GetRadiusCommand(CommandArgs args);
  template <float LookAt::*Limit, float LookAt::*Window>
  int SetEventLimitCommand(CommandArgs args);
  template <std::string LookAt::*Path, ObjectRef<> LookAt::*Node>
  int SetPathCommand(CommandArgs args);
  int ForceLookAtCommand(CommandArgs args);

  void ActionStart();
  // Raises the exit with sender, forgets the looker and releases the physics.
  void ActionEnd(Object* sender);
  ObjectRef<> Resolve(const std::string& path);
  // Pitch and yaw of a direction taken into this object's frame.
  void AnglesOf(const Vector3& direction, float& pitch, float& yaw);
  // True when a limit clamped an angle.
  bool ClampToLimits();
  void UpdateEvents(Object& looked, float tx, float ty, float dt);
  void RotateNode(Object* node, std::uint32_t rotateX, std::uint32_t rotateY);

  float limitX_ = 1.5707964f;
  float limitY_ = 1.5707964f;
  float speedX_ = 1.5707964f;
  float speedY_ = 1.5707964f;
  float eventLimitX_ = 0.17453f;
  float eventLimitY_ = 0.17453f;
  float eventLimitTime_ = 0.5f;
  float minRange_ = 1.0f;
  float maxRange_ = 8.0f;
  float angleX_ = 0;
  float angleY_ = 0;
  std::string control1Path_;
  std::string control2Path_;
  ObjectRef<> control1_;
  ObjectRef<> control2_;
  std::string targetPath_;
  ObjectRef<> lookTarget_;
  float lookTimer_ = 0;
  std::int32_t lookingState_ = 0;
  std::uint32_t lookFlags_ = kEnable;

  // The looker and what it looks at, found while it runs. A copy starts with
  // neither.
  struct Runtime {
    ObjectRef<> looker;
    ObjectRef<> lookContact;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (LookAtDocs.cpp) to the registry.
void DescribeLookAt();

}  // namespace tge
