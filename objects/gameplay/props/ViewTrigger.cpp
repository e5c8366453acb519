// ViewTrigger's command table, view test and file record.
#include "objects/gameplay/props/ViewTrigger.h"

#include <algorithm>
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "services/EngineServices.h"
#include "services/render/ViewState.h"

namespace tge {
namespace {

// Degrees-to-radians factor (pi / 180, rounded); SeenByCamera multiplies coneAngle_, held in
// degrees, by it before comparing with the angle from acos.
constexpr float kRadiansPerDegree = 0.0174533f;

}  // namespace

// clang-format off
constexpr CommandEntry<ViewTrigger> ViewTrigger::kCommands[] = {
    {kSetViewTriggerEnable, "ViewTriggerEnable", P, 0, {kValueBool}, FlagSetter<&ViewTrigger::viewFlags_, kEnable>, FlagGetter<&ViewTrigger::viewFlags_, kEnable>},
    {kSetViewTriggerRadius, "ViewTriggerRadius", P, 0, {kValueFloat}, FieldSetter<&ViewTrigger::radius_>, FieldGetter<&ViewTrigger::radius_>},
    {kSetViewTriggerEnableCone, "ViewTriggerEnableCone", P, 0, {kValueBool}, FlagSetter<&ViewTrigger::viewFlags_, kEnableCone>, FlagGetter<&ViewTrigger::viewFlags_, kEnableCone>},
    {kSetViewTriggerConeAngle, "ViewTriggerConeAngle", P, 0, {kValueFloat}, FieldSetter<&ViewTrigger::coneAngle_>, FieldGetter<&ViewTrigger::coneAngle_>},
    {kSetViewTriggerConeMinRange, "ViewTriggerConeMinRange", P, 0, {kValueFloat}, FieldSetter<&ViewTrigger::coneMinRange_>, FieldGetter<&ViewTrigger::coneMinRange_>},
    {kSetViewTriggerConeMaxRange, "ViewTriggerConeMaxRange", P, 0, {kValueFloat}, FieldSetter<&ViewTrigger::coneMaxRange_>, FieldGetter<&ViewTrigger::coneMaxRange_>},
    {kOnViewTriggerEnter, "OnViewTriggerEnter", E, 0, {}},
    {kOnViewTriggerExit, "OnViewTriggerExit", E, 0, {}},
};

// Getters are not separate rows: each property row carries both its setter and its getter.
std::span<const CommandEntry<ViewTrigger>> ViewTrigger::Commands() { return kCommands; }
// clang-format on

ViewTrigger::ViewTrigger() : Object(kClassViewTrigger) {}

// Table commands return at once; the action and initialise steps below do their own work and then
// still fall through to Object::ExecuteCommand, so the base handling runs after them.
int ViewTrigger::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<ViewTrigger> handlers(kClassViewTrigger, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    // Starting turns the test on and zeroes the timer, so the first test after a start waits for
    // more than a full 0.2 s of frame time.
    case kCommandActionStartStep:
      viewFlags_ |= kEnable;
      viewTimer_ = 0;
      break;
    case kCommandActionStopStep:
      // Stopping zeroes the timer as starting does; killing leaves it where it was.
      SwitchOff();
      viewTimer_ = 0;
      break;
    case kCommandActionKillStep: SwitchOff(); break;
    case kCommandInitializeNewObject:
      // The stored script is empty, ready for the game to fill.
      AddEmptyEventScript(*this, "OnViewTriggerEnter");
      SetInheritOrientation(false);
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// The state stays: a later start in view raises no second enter.
void ViewTrigger::SwitchOff() {
  viewFlags_ &= ~kEnable;
  if (inView_ != 0) {
    const DeletionHold hold;
    FireEvent(kOnViewTriggerExit, nullptr);
  }
}

// An inactive trigger neither tests nor draws; a killed or switched-off one still draws through
// the base but skips the test.
void ViewTrigger::Draw() {
  if (!GetActive()) return;
  if (HasFlag(kFlagKilled) || (viewFlags_ & kEnable) == 0) {
    Object::Draw();
    return;
  }
  // Whole frames add up; subtracting the interval rather than zeroing keeps the leftover. Example
  // with 0.15 s frames: 0.15, then 0.30 > 0.2 tests and leaves 0.10. Only one test runs per Draw,
  // so a 0.5 s frame leaves 0.3 and tests again on the next frame.
  viewTimer_ += GetFrameTime();
  if (viewTimer_ > viewInterval_) {
    viewTimer_ -= viewInterval_;
    // inView_ only ever holds 0 or 1, so comparing seen with it raises an event only on a change:
    // staying in view or staying out raises nothing.
    const std::int32_t seen = SeenByCamera() ? 1 : 0;
    const DeletionHold hold;
    if (seen == 1 && inView_ == 0) FireEvent(kOnViewTriggerEnter, nullptr);
    if (seen == 0 && inView_ == 1) FireEvent(kOnViewTriggerExit, nullptr);
    inView_ = seen;
  }
  Object::Draw();
}

// A dot product rounded past -1 would make the angle NaN and count an object
// straight behind the camera as seen: it is clamped.
bool ViewTrigger::SeenByCamera() {
  EngineServices* services = GetEngineServices();
  // With the cone off, or no engine services to ask, every test counts as seen, so the enter fires
  // at the first test and no exit follows.
  if ((viewFlags_ & kEnableCone) == 0 || services == nullptr) return true;
  Vector3 camera;
  services->GetView().CopyCameraPosition(camera);
  const Vector3 forward = services->GetView().GetCameraForward();
  const Vector3 position = GetPositionWS();
  const Vector3 toObject{position.x - camera.x, position.y - camera.y, position.z - camera.z};
  const float distance = Vector3Length(toObject);
  // The distance gate runs before the angle; an object closer than coneMinRange_ or farther than
  // coneMaxRange_ is unseen whatever its direction.
  if (distance < coneMinRange_ || distance > coneMaxRange_) return false;
  Vector3 direction;
  Vector3Normalize(direction, toObject);
  // The angle in radians between the view direction and the direction to the object. Example:
  // coneAngle_ 30 gives a limit of 0.5236, so an object 45 degrees off (0.785) is not seen.
  const float angle = std::fabs(std::acos(std::clamp(Vector3Dot(forward, direction), -1.0f, 1.0f)));
  return angle <= coneAngle_ * kRadiansPerDegree;
}

// Version 0 files hold only the base record. Later ones add the flags and then four floats in a
// fixed order; inView_ and the timer are never saved.
bool ViewTrigger::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(viewFlags_);
  for (float* value : {&radius_, &coneAngle_, &coneMinRange_, &coneMaxRange_}) stream.Serialize(*value);
  return !stream.Failed();
}

}  // namespace tge
