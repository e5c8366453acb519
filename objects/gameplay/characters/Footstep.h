// Footstep (class 39): an invisible object under a moving part of a
// character or vehicle (a foot bone, a hoof, a wheel). It watches its own
// speed each frame; when a fast movement stops (the foot lands) it casts a
// short ray down and spawns the engine's global hit effects at the ground,
// with an intensity that grows with the speed of the step.
#pragma once
#include <cstdint>
#include <span>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/math/Matrix4.h"

namespace tge {

class Footstep : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetFootstepRepeatTime = 9750,
    kGetFootstepRepeatTime = 9751,
    kSetFootstepSetting1 = 9752,
    kGetFootstepSetting1 = 9753,
    kSetFootstepSetting2 = 9754,
    kGetFootstepSetting2 = 9755,
    kSetFootstepFlags = 9756,
    kGetFootstepFlags = 9757,
    kSetFootstepSetting3 = 9758,
    kGetFootstepSetting3 = 9759,
    kSetFootstepSetting4 = 9760,
    kGetFootstepSetting4 = 9761,
    kSetFootstepEffectMask = 9762,
    kGetFootstepEffectMask = 9763,
    kSetFootstepMinSpeed = 9764,
    kGetFootstepMinSpeed = 9765,
    kSetFootstepMaxSpeed = 9766,
    kGetFootstepMaxSpeed = 9767,
    kSetFootstepRayMask = 9768,
    kGetFootstepRayMask = 9769,
  };

  static std::span<const CommandEntry<Footstep>> Commands();
  static const CommandEntry<Footstep> kCommands[];
  static std::span<const CommandEntry<Footstep>> HiddenCommands();
  static const CommandEntry<Footstep> kHiddenCommands[];

  Footstep();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  // The step detection, once per frame while active.
  void Draw() override;

  float GetIntensity() const { return intensity_; }
  float GetPeakSpeed() const { return peakSpeed_; }

 protected:
  friend class ObjectFactory;
  Footstep(const Footstep&) = default;

 private:

  void DetectStep(const Vector3& position);
  // True when effects were spawned; a ray that finds no ground leaves the
  // step pending.
  bool SpawnEffects(const Vector3& position);

  float repeatTime_ = 0;
  float setting1_ = 1.0f;
  float setting2_ = 4.0f;
  float setting3_ = 20.0f;
  float setting4_ = 0;
  std::uint32_t effectMask_ = 1;
  std::uint32_t rayMask_ = 1;
  float stepTimer_ = 0;
  Vector3 lastPosition_;
  float peakSpeed_ = 0;
  float minSpeed_ = 15.0f;
  float maxSpeed_ = 20.0f;
  float intensity_ = 0;
  std::uint32_t footstepFlags_ = 1;

  struct Runtime {
    // The first pass after making, loading or copying only records the
    // position, so the distance from the origin is never taken for a step.
    bool tracking = false;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (FootstepDocs.cpp) to the registry.
void DescribeFootstep();

}  // namespace tge
