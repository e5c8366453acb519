// SplineObject (class 88): places itself, and so its children, on the
// nearest enclosing Spline: at a distance (or a percentage of the length),
// or travelling along it while its Action runs, optionally turned along the
// curve and faded out by its distance from the camera. It writes the
// curve's world position as its own, so it keeps a world-space transform.
#pragma once
#include <cstdint>
#include <span>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "objects/scene/animation/Spline.h"

namespace tge {

// Bits of the spline-object flags.
inline constexpr std::uint32_t kSplineObjectPercentage = 0x1;
inline constexpr std::uint32_t kSplineObjectOrient = 0x2;
inline constexpr std::uint32_t kSplineObjectCameraFade = 0x4;

class SplineObject : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSplineObjectPosition = 22000,
    kGetSplineObjectPosition = 22001,
    // Not registered: only code sends these.
    kSetPercentage = 22002,
    kGetPercentage = 22003,
    kSetSpareValue = 22004,
    kGetSpareValue = 22005,
    kSetSpeed = 22006,
    kGetSpeed = 22007,
    kSetSpareFloat = 22008,
    kGetSpareFloat = 22009,
    kSetOrient = 22010,
    kGetOrient = 22011,
    kSetCameraFade = 22012,
    kGetCameraFade = 22013,
    kSetFadeStart = 22014,
    kGetFadeStart = 22015,
    kSetFadeEnd = 22016,
    kGetFadeEnd = 22017,
    kOnSplineObjectSplineEnd = 22019,
  };

  // The registered commands; Hidden() holds the ids only code sends.
  static std::span<const CommandEntry<SplineObject>> Commands();
  static const CommandEntry<SplineObject> kCommands[];
  static std::span<const CommandEntry<SplineObject>> Hidden();
  static const CommandEntry<SplineObject> kHidden[];

  SplineObject();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  Spline* GetSpline() const { return run_.spline.Get(); }
  float GetStartPosition() const { return position_; }
  float GetDistance() const { return distance_; }
  std::uint32_t GetSplineObjectFlags() const { return flags_; }

 protected:
  friend class ObjectFactory;
  SplineObject(const SplineObject&) = default;

 private:
  int SetPositionCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int SetFlagCommand(CommandArgs args);

  // Puts the object at its start distance, clamped to the curve.
  void PlaceAtStart();
  void PlaceAt(float distance);
  // False when the camera fade hides the object this frame.
  bool ApplyCameraFade();
  // False when the end event's script deleted this object.
  bool Travel();

  float position_ = 0;
  std::uint32_t spareValue_ = 1;
  float speed_ = 0;
  float distance_ = 0;
  float spareFloat_ = 0.5f;
  float fadeStart_ = 15.0f;
  float fadeEnd_ = 25.0f;
  std::uint32_t flags_ = 0;

  // The spline it follows, found by name. A copy finds its own.
  struct Runtime {
    ObjectRef<Spline> spline;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (SplineObjectDocs.cpp) to the registry.
void DescribeSplineObject();

}  // namespace tge
