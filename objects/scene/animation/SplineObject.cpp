// SplineObject's command tables, placing, travel, camera fade and file record.
#include "objects/scene/animation/SplineObject.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/scene/animation/Spline.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Each later field is read or written only from this stream version on. Reading an older file
// leaves the field as it was, which on a new object is its default initializer.
constexpr int kFirstVersionWithSpareValue = 72;
constexpr int kFirstVersionWithSpeed = 73;
constexpr int kFirstVersionWithSpareFloat = 76;
constexpr int kFirstVersionWithFade = 77;
// PlaceAtStart scales a percentage by 0.01, so this cap of 100 means the whole length.
constexpr float kMaxPercentage = 100.0f;
// Nearer the camera's forward axis than this is in front of the camera.
constexpr float kMinFacing = 0.6f;

}  // namespace

// clang-format off
constexpr CommandEntry<SplineObject> SplineObject::kCommands[] = {
    {kSetSplineObjectPosition, "SplineObjectPosition", P, 0, {kValueFloat}, Member<&SplineObject::SetPositionCommand>, FieldGetter<&SplineObject::position_>},
    {kOnSplineObjectSplineEnd, "OnSplineObjectSplineEnd", E, 0, {}},
};

std::span<const CommandEntry<SplineObject>> SplineObject::Commands() { return kCommands; }

// Flag entries go through SetFlagCommand, which re-places the object. The field setters only store
// their value, so a new speed or fade shows at the next Draw.
constexpr CommandEntry<SplineObject> SplineObject::kHidden[] = {
    {kSetPercentage, "", P, 0, {kValueBool}, Member<&SplineObject::SetFlagCommand<kSplineObjectPercentage>>, FlagGetter<&SplineObject::flags_, kSplineObjectPercentage>},
    {kSetSpareValue, "", P, 0, {kValueDword}, FieldSetter<&SplineObject::spareValue_>, FieldGetter<&SplineObject::spareValue_>},
    {kSetSpeed, "", P, 0, {kValueFloat}, FieldSetter<&SplineObject::speed_>, FieldGetter<&SplineObject::speed_>},
    {kSetSpareFloat, "", P, 0, {kValueFloat}, FieldSetter<&SplineObject::spareFloat_>, FieldGetter<&SplineObject::spareFloat_>},
    {kSetOrient, "", P, 0, {kValueBool}, Member<&SplineObject::SetFlagCommand<kSplineObjectOrient>>, FlagGetter<&SplineObject::flags_, kSplineObjectOrient>},
    {kSetCameraFade, "", P, 0, {kValueBool}, Member<&SplineObject::SetFlagCommand<kSplineObjectCameraFade>>, FlagGetter<&SplineObject::flags_, kSplineObjectCameraFade>},
    {kSetFadeStart, "", P, 0, {kValueFloat}, FieldSetter<&SplineObject::fadeStart_>, FieldGetter<&SplineObject::fadeStart_>},
    {kSetFadeEnd, "", P, 0, {kValueFloat}, FieldSetter<&SplineObject::fadeEnd_>, FieldGetter<&SplineObject::fadeEnd_>},
};

std::span<const CommandEntry<SplineObject>> SplineObject::Hidden() { return kHidden; }
// clang-format on

SplineObject::SplineObject() : Object(kClassSplineObject) {}

// Every id goes on to the base handler, whose result is the answer.
int SplineObject::ExecuteCommand(std::uint32_t id, void* args) {
  // An id found in either table returns its answer here and never reaches Object.
  static constexpr CommandHandlers<SplineObject> handlers(kClassSplineObject, {kCommands, kHidden});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Zeroing first keeps the distance at 0 when no spline has been found, because PlaceAtStart then
  // returns without touching it.
  if (id == kCommandActionStartStep) {
    distance_ = 0;
    PlaceAtStart();
  } else if (id == kCommandInitializeNewObject) {
    // Turns inherited orientation off and world-space orientation on, because PlaceAt sets the
    // object's rotation and position itself.
    SetInheritOrientation(false);
    SetWSOrientation(true);
  }
  return Object::ExecuteCommand(id, args);
}

// A percentage stops at the whole length, a distance at the spline's end.
int SplineObject::SetPositionCommand(CommandArgs args) {
  // Only the top is capped here; PlaceAtStart clamps a negative value to 0. With percentage on,
  // 150 becomes 100; with it off, on a 50 m spline, 80 becomes 50.
  position_ = args.Get<float>();
  if ((flags_ & kSplineObjectPercentage) != 0) {
    position_ = std::min(position_, kMaxPercentage);
  } else if (Spline* spline = run_.spline.Get(); spline != nullptr) {
    position_ = std::min(position_, spline->GetTotalLength());
  }
  PlaceAtStart();
  return 1;
}

template <std::uint32_t Bit>
int SplineObject::SetFlagCommand(CommandArgs args) {
  // Only the argument's low bit counts, so 2 clears the flag. Camera fade acts only in Draw, so it
  // alone does not re-place the object.
  flags_ = (args.Get<std::uint32_t>() & 1) != 0 ? (flags_ | Bit) : (flags_ & ~Bit);
  if (Bit != kSplineObjectCameraFade) PlaceAtStart();
  return 1;
}

void SplineObject::PlaceAtStart() {
  Spline* spline = run_.spline.Get();
  if (spline == nullptr) return;
  const float length = spline->GetTotalLength();
  // Example: a 40 m spline with percentage on and position 25 gives 10 m. The clamp also covers a
  // percentage above 100 read from a file, and Travel goes on from distance_.
  const float wanted = (flags_ & kSplineObjectPercentage) != 0 ? length * position_ * 0.01f : position_;
  distance_ = std::clamp(wanted, 0.0f, length);
  PlaceAt(distance_);
}

void SplineObject::PlaceAt(float distance) {
  Vector3 point, tangent;
  // Callers must have found a spline, and each caller here tests it first.
  run_.spline->GetPointAt(distance, &point, &tangent);
  if ((flags_ & kSplineObjectOrient) != 0) SetRotationAlong(*this, tangent);
  SetPosition(point, true);
}

bool SplineObject::ApplyCameraFade() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return true;
  const ViewState& view = services->GetView();
  Vector3 offset;
  Vector3Subtract(offset, GetPositionWS(), view.GetCameraPosition());
  const float distance = Vector3Length(offset);
  Vector3 direction;
  Vector3Normalize(direction, offset);
  if (Vector3Dot(direction, view.GetCameraForward()) < kMinFacing || distance > fadeEnd_) return false;
  // The value falls from 1 at fadeStart_ to 0 at fadeEnd_: with 15 and 25, a distance of 20 gives
  // 0.5. If fadeStart_ is not below fadeEnd_, any distance past it has already returned false, so
  // the divisor is never zero.
  const float value = distance > fadeStart_ ? (fadeEnd_ - distance) / (fadeEnd_ - fadeStart_) : 1.0f;
  SetActionValueRecursive(value);
  return true;
}

// The end event's script may stop the Action, move the object or delete
// it: the travel goes on only while the Action still runs, and not at all
// once the object has left the tree.
bool SplineObject::Travel() {
  Spline* spline = run_.spline.Get();
  if (spline == nullptr || speed_ <= 0 || !HasFlag(kFlagActionStarted)) return true;
  // Example: speed 4, a 0.02 s frame and action value 1 add 0.08 m.
  distance_ += GetFrameTime() * GetActionValue() * speed_;
  if (spline->GetTotalLength() < distance_) {
    if (!FireEventStillHere(kOnSplineObjectSplineEnd, nullptr)) return false;
    // Restarts at 0, not at the start position, and drops the overshoot.
    distance_ = 0;
  }
  if (HasFlag(kFlagActionStarted) && run_.spline) PlaceAt(distance_);
  return true;
}

void SplineObject::Draw() {
  if (!GetActive()) return;
  // The fade test comes before Travel, so an object hidden by the fade stops moving until it is
  // shown again.
  if ((flags_ & kSplineObjectCameraFade) != 0 && !ApplyCameraFade()) return;
  if (Travel()) Object::Draw();
}

void SplineObject::Precalculate() {
  // Keeps the first Spline above it, so a nested spline wins over outer ones. With none found, the
  // reference stays as it was and PlaceAtStart does nothing.
  for (Object* up = GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->GetClassId() == kClassSpline) {
      run_.spline.Set(static_cast<Spline*>(up));
      break;
    }
  }
  PlaceAtStart();
  Object::Precalculate();
}

bool SplineObject::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    // This order is the file layout for both reading and writing. Loading neither caps position_
    // nor places the object; Precalculate does the placing.
    stream.Serialize(flags_);
    stream.Serialize(position_);
  }
  if (version >= kFirstVersionWithSpareValue) stream.Serialize(spareValue_);
  if (version >= kFirstVersionWithSpeed) stream.Serialize(speed_);
  if (version >= kFirstVersionWithSpareFloat) stream.Serialize(spareFloat_);
  if (version >= kFirstVersionWithFade) {
    stream.Serialize(fadeStart_);
    stream.Serialize(fadeEnd_);
  }
  return !stream.Failed();
}

}  // namespace tge
