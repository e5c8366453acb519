// Cursor's command table, pick ray, group events, edge navigation and file
// record.
#include "objects/ui/Cursor.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectFlags.h"
#include "core/object/ObjectRecords.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "objects/scene/Camera.h"
#include "core/registry/CommandAccessors.h"
#include "objects/ui/UiHooks.h"
#include "services/EngineServices.h"
#include "services/input/InputActions.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// Set in the ray mask only on a frame that clicks. Since CastRay returns mask & the hit's
// collision bits, a record carrying this bit has it in the returned group bits only on such a
// frame.
constexpr std::uint32_t kClickBit = 1u << 31;
// The actions whose release clicks.
constexpr int kClickActions[] = {kActionAccept, kActionPrimary};
// The hit normal getter reports the stored normal times this: a hit normal of (0, 1, 0) is
// returned as (0, 400, 0).
constexpr float kHitNormalScale = 400.0f;
// Older files end after the ray length, and the camera speeds and border keep their defaults.
constexpr int kFileVersionNavigation = 68;

// One step of v toward 0 by at most step.
float Decelerated(float v, float step) {
  // With step 2, a value of 5 becomes 3 and -5 becomes -3. A value of 1 becomes 0 rather than
  // overshooting to -1.
  if (v > step) return v - step;
  if (v < -step) return v + step;
  return 0.0f;
}

// The group of an event id in [first, first + 32), else -1.
int GroupOf(int eventId, int first) {
  // Event first + 3 gives group 3. Ids below first, or at first + kCursorGroupCount and beyond,
  // give -1.
  return eventId >= first && eventId < first + kCursorGroupCount ? eventId - first : -1;
}

}  // namespace

// clang-format off
constexpr CommandEntry<Cursor> Cursor::kCommands[] = {
    {kSetCursorEnable, "CursorEnable", P, 0, {kValueBool}, LowBitFlagSetter<&Cursor::cursorFlags_, kCursorEnable>, FlagGetter<&Cursor::cursorFlags_, kCursorEnable>},
    {kSetCursorRayCategoryBits, "CursorRayCategoryBits", P, 0, {kValueDword}, FieldSetter<&Cursor::rayCategoryBits_>, FieldGetter<&Cursor::rayCategoryBits_>},
    {kSetCursorRayGroupBits, "CursorRayGroupBits", P, 0, {kValueDword}, FieldSetter<&Cursor::rayGroupBits_>, FieldGetter<&Cursor::rayGroupBits_>},
    {kSetCursorRayLength, "CursorRayLength", P, 0, {kValueFloat}, FieldSetter<&Cursor::rayLength_>, FieldGetter<&Cursor::rayLength_>},
    {kGetCursorRayHitPosition, "GetCursorRayHitPosition", C, 0, {kValueVector3}, Member<&Cursor::GetHitPositionCommand>},
    {kGetCursorRayHitNormal, "GetCursorRayHitNormal", C, 0, {kValueVector3}, Member<&Cursor::GetHitNormalCommand>},
    {kSetCursorEnableCameraNavigation, "CursorEnableCameraNavigation", P, 0, {kValueBool}, LowBitFlagSetter<&Cursor::cursorFlags_, kCursorCameraNavigation>, FlagGetter<&Cursor::cursorFlags_, kCursorCameraNavigation>},
    {kSetCursorCameraControlPosition, "CursorCameraControlPosition", P, 0, {kValueBool}, LowBitFlagSetter<&Cursor::cursorFlags_, kCursorCameraControlPosition>, FlagGetter<&Cursor::cursorFlags_, kCursorCameraControlPosition>},
    {kSetCursorCameraNavigationBorder, "CursorCameraNavigationBorder", P, 0, {kValueFloat}, FieldSetter<&Cursor::navigationBorder_>, FieldGetter<&Cursor::navigationBorder_>},
    {kSetCursorCameraMaxSpeed, "CursorCameraMaxSpeed", P, 0, {kValueVector3}, FieldSetter<&Cursor::cameraMaxSpeed_>, FieldGetter<&Cursor::cameraMaxSpeed_>},
    {kSetCursorCameraAccSpeed, "CursorCameraAccSpeed", P, 0, {kValueVector3}, FieldSetter<&Cursor::cameraAccSpeed_>, FieldGetter<&Cursor::cameraAccSpeed_>},
    {kSetCursorCameraDecSpeed, "CursorCameraDecSpeed", P, 0, {kValueVector3}, FieldSetter<&Cursor::cameraDecSpeed_>, FieldGetter<&Cursor::cameraDecSpeed_>},
    {kOnCursorEnter, "OnCursorEnter", E, 0, {}},
    {kOnCursorExit, "OnCursorExit", E, 0, {}},
    {kOnCursorCollision, "OnCursorCollision", E, 0, {}},
};

std::span<const CommandEntry<Cursor>> Cursor::Commands() { return kCommands; }
// clang-format on

Cursor::Cursor() : Object(kClassCursor) {}

int Cursor::ExecuteCommand(std::uint32_t id, void* args) {
  // Run answers the ids in the table: the property setters and getters and the two hit getters.
  // Any other id falls through to the checks below and then to Object.
  static constexpr CommandHandlers<Cursor> handlers(kClassCursor, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The start and stop steps only flip the enable bit and still reach Object's handling below.
  if (id == kCommandActionStartStep) cursorFlags_ |= kCursorEnable;
  if (id == kCommandActionStopStep) cursorFlags_ &= ~kCursorEnable;
  // A new cursor keeps its orientation in world space and does not take its parent's.
  if (id == kCommandInitializeNewObject) {
    SetInheritOrientation(false);
    SetWSOrientation(true);
  }
  return Object::ExecuteCommand(id, args);
}

int Cursor::GetHitPositionCommand(CommandArgs args) {
  // A miss does not clear this, so the value holds the last hit until another ray hits.
  args.Set(hitPosition_);
  return 1;
}

int Cursor::GetHitNormalCommand(CommandArgs args) {
  Vector3 scaled;
  args.Set(Vector3Scale(scaled, hitNormal_, kHitNormalScale));
  return 1;
}

void Cursor::Precalculate() {
  // Without this, Update never runs and the cursor neither moves nor picks.
  EnableUpdate();
  // This optional child is moved to every hit point by CastRay. With no such child, the reference
  // stays empty.
  run_.hitSlave.Set(FindChildByName("RayHitPositionSlave"));
  if (const auto* scripts = GetScripts()) {
    for (const ObjectScript& script : *scripts) {
      // A script on either the enter or the exit event of a group marks the group. UpdateGroups
      // then fires both of its events.
      for (int first : {Cursor::kOnCursorEnter1, Cursor::kOnCursorExit1}) {
        const int group = GroupOf(script.eventId, first);
        if (group >= 0) run_.groups[static_cast<std::size_t>(group)].hasScript = 1;
      }
    }
  }
  // Children are named from 1 and stored from index 0: OnCursorOver1 is group 0's object, started
  // on enter and stopped on exit.
  for (int n = 1; n <= kCursorGroupCount; ++n) {
    run_.groups[static_cast<std::size_t>(n - 1)].overObject.Set(FindChildByName("OnCursorOver" + std::to_string(n)));
  }
  Object::Precalculate();
}

Vector3 Cursor::ScreenPoint() const {
  const UiHooks* hooks = GetUiHooks();
  // Without UI hooks the cursor sits at the origin.
  if (hooks == nullptr) return {};
  const Vector3 cursor = hooks->GetCursorPosition();
  return {cursor.x * hooks->GetScreenScaleX(), cursor.y * hooks->GetScreenScaleY(), cursor.z};
}

void Cursor::Update() {
  // A skipped frame leaves the groups as they were, so disabling the cursor fires no exit events.
  if (!GetActive() || (cursorFlags_ & kCursorEnable) == 0 || HasFlag(kFlagKilled)) return;
  const Vector3 point = ScreenPoint();
  // The position must be set before CameraNavigate, which reads it back through GetPosition.
  SetPosition(point, true);
  if ((cursorFlags_ & kCursorCameraNavigation) != 0) CameraNavigate();
  const EngineServices* services = GetEngineServices();
  // The ray is cast every enabled frame. An empty pick from a miss makes every group that saw an
  // object fire its exit.
  UpdateGroups(CastRay(point, services != nullptr && TakeClick(*services) ? kClickBit : 0));
}

// A release clicks only when this cursor saw its press: a key held while a
// level with a cursor loaded clicks nothing there when let go.
bool Cursor::TakeClick(const EngineServices& services) {
  bool click = false;
  for (std::size_t i = 0; i < std::size(kClickActions); ++i) {
    // The press is noted before the release is checked, so a press and release in the same frame
    // still click. Two actions released together give one click.
    if (services.IsInputActionPressed(0, kClickActions[i]) != 0) run_.clickPresses.set(i);
    if (services.IsInputActionReleased(0, kClickActions[i]) != 0 && run_.clickPresses.test(i)) {
      run_.clickPresses.reset(i);
      click = true;
    }
  }
  return click;
}

// A cursor in no Space, a screen or projection without size, or an engine
// without Spaces casts no ray: no group sees a hit.
Cursor::Pick Cursor::CastRay(const Vector3& point, std::uint32_t clickBit) {
  EngineServices* services = GetEngineServices();
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (services == nullptr || hooks == nullptr || GetSpace() == nullptr) return {};
  const auto width = static_cast<float>(static_cast<unsigned>(services->GetScreenWidth()));
  const auto height = static_cast<float>(static_cast<unsigned>(services->GetScreenHeight()));
  const Matrix4& projection = services->GetView().GetProjectionMatrix();
  // This guards the divisions below against zero.
  if (width <= 0 || height <= 0 || projection.m[0] == 0 || projection.m[5] == 0) return {};
  // The pixel becomes -1..1 across the screen, divided by the projection's scale. Y is negated
  // because screen y grows downward. On an 800-wide screen, x = 400 gives sx = 0, the centre ray.
  const float sx = (2 * point.x / width - 1) / projection.m[0];
  const float sy = -((2 * point.y / height - 1) / projection.m[5]);
  Matrix4 inverse;
  // The inverse view maps camera space to world space: its first three rows are the camera's axes
  // and the fourth is its position.
  Matrix4Inverse(inverse, nullptr, services->GetView().GetViewMatrix());
  const float* I = inverse.m;
  // The direction is sx times the right axis plus sy times the up axis plus the forward axis, with
  // forward at depth 1.
  Vector3 direction{sx * I[0] + sy * I[4] + I[8], sx * I[1] + sy * I[5] + I[9], sx * I[2] + sy * I[6] + I[10]};
  Vector3Normalize(direction, direction);
  const Vector3 origin{I[12], I[13], I[14]};
  Vector3 end;
  // The end point is origin + direction × rayLength_, so the ray length sets how far picking
  // reaches.
  Vector3AddScaled(end, origin, direction, rayLength_);
  const std::uint32_t mask = rayCategoryBits_ | clickBit;
  WorldRayHit hit;
  // A miss keeps the old hit position and normal, does not move the slave, and returns no owner
  // and no bits.
  if (!hooks->PickRay(*GetSpace(), this, origin, end, mask, hit, 1, false) || hit.record == nullptr) return {};
  hitPosition_ = hit.position;
  hitNormal_ = hit.normal;
  if (Object* slave = run_.hitSlave.Get()) slave->SetPosition(hit.position, true);
  // The group bits are the mask bits that the hit record also carries.
  return {hit.record->owner, mask & hit.record->collisionBits};
}

void Cursor::UpdateGroups(const Pick& pick) {
  for (int i = 0; i < kCursorGroupCount; ++i) {
    CursorGroup& group = run_.groups[static_cast<std::size_t>(i)];
    Object* current = (pick.groupBits & (1u << i)) != 0 ? pick.owner : nullptr;
    // Entry happens only on a change from unseen. Moving straight from one object to another in
    // the same group fires nothing, and the first object stays entered.
    if (current != nullptr && !group.previousSeen) {
      group.enteredObject.Set(current);
      if (Object* over = group.overObject.Get()) over->Start();
      if (group.hasScript != 0) FireEvent(Cursor::kOnCursorEnter1 + i, current);
    } else if (current == nullptr && group.previousSeen) {
      if (Object* over = group.overObject.Get()) over->Stop();
      // The exit event carries the object that was entered, since current is null here.
      if (group.hasScript != 0) FireEvent(Cursor::kOnCursorExit1 + i, group.enteredObject.Get());
      group.enteredObject.Reset();
    }
    // This is updated every frame, whether or not an event fired.
    group.previousObject.Set(current);
    group.previousSeen = current != nullptr;
  }
}

// Acts on the camera of viewport 0: moves it, or turns it about its pivot
// and raises or lowers it within its limits.
void Cursor::CameraNavigate() {
  ViewCamera* view = GetActiveCameraTable().Get(0);
  const EngineServices* services = GetEngineServices();
  if (view == nullptr || services == nullptr) return;
  const Vector3 p = GetPosition();
  const float dt = GetFrameTime();
  const auto width = static_cast<float>(static_cast<unsigned>(services->GetScreenWidth()));
  const auto height = static_cast<float>(static_cast<unsigned>(services->GetScreenHeight()));
  const float border = navigationBorder_;
  Vector3& v = cameraVelocity_;
  // The edges within border pixels accelerate the camera. The top of the screen gives positive z,
  // since screen y grows downward. Between the borders each axis decays toward 0 with Decelerated.
  if (p.x <= border) {
    v.x -= dt * cameraAccSpeed_.x;
  } else if (p.x >= width - border) {
    v.x += dt * cameraAccSpeed_.x;
  } else {
    v.x = Decelerated(v.x, dt * cameraDecSpeed_.x);
  }
  if (p.y <= border) {
    v.z += dt * cameraAccSpeed_.z;
  } else if (p.y >= height - border) {
    v.z -= dt * cameraAccSpeed_.z;
  } else {
    v.z = Decelerated(v.z, dt * cameraDecSpeed_.z);
  }
  // Only x and z are clamped. v.y is never changed here, so it keeps whatever value it already
  // holds.
  v.x = std::clamp(v.x, -cameraMaxSpeed_.x, cameraMaxSpeed_.x);
  v.z = std::clamp(v.z, -cameraMaxSpeed_.z, cameraMaxSpeed_.z);
  // In position mode the camera is translated by v × dt. Otherwise only a Camera reacts: with v.x
  // = 10 and dt = 0.02 it turns 0.02 about its target, and with v.z = 4 it rises 0.1 within its
  // limits.
  if ((cursorFlags_ & kCursorCameraControlPosition) != 0) {
    view->AddPosition({v.x * dt, v.y * dt, v.z * dt});
  } else if (view->GetClassId() == kClassCamera) {
    auto& camera = static_cast<Camera&>(*view);
    camera.RotateAroundTarget({0, v.x * dt * 0.1f, 0});
    camera.AddPositionLimited({0, v.z * dt * 0.5f, 0});
  }
}

bool Cursor::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 records hold only the base object's data.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(cursorFlags_);
  stream.Serialize(rayCategoryBits_);
  stream.Serialize(rayGroupBits_);
  stream.Serialize(rayLength_);
  if (stream.GetVersion() < kFileVersionNavigation) return !stream.Failed();
  stream.Serialize(cameraMaxSpeed_);
  stream.Serialize(cameraAccSpeed_);
  stream.Serialize(cameraDecSpeed_);
  stream.Serialize(navigationBorder_);
  return !stream.Failed();
}

// The 64 group events are named at registration, enter and exit of one
// group together.
void RegisterCursorCommands() {
  // Each group's events get consecutive ids: group n's enter is kOnCursorEnter1 + n - 1, and exit
  // follows the same pattern from kOnCursorExit1.
  RegisterTableType<Cursor>(kClassCursor, Cursor::Commands(), &DescribeCursor);
  CommandRegistry& registry = BuildCommandRegistry();
  for (int n = 1; n <= kCursorGroupCount; ++n) {
    registry.RegisterEvent(Cursor::kOnCursorEnter1 + n - 1, "OnCursorEnter" + std::to_string(n), kClassCursor, 0, {});
    registry.RegisterEvent(Cursor::kOnCursorExit1 + n - 1, "OnCursorExit" + std::to_string(n), kClassCursor, 0, {});
  }
}

}  // namespace tge
