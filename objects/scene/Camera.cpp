// Camera's command table, activation, view and file record.
#include "objects/scene/Camera.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Streams from version 1 through 78 carry three words after the projection values, which are read
// and thrown away.
constexpr int kLastVersionWithDroppedWords = 78;
// A stream older than 38 that holds the free-fly type has that type turned into fixed on read.
constexpr int kFirstVersionWithFreeFly = 38;
constexpr int kFirstVersionWithTarget = 40;
constexpr int kFirstVersionWithViewport = 42;
// With the table's four slots this is 3, the highest slot index.
constexpr std::uint32_t kLastViewport = kViewportCount - 1;

// The frame from eye towards target with world up as the view matrix is
// built; none when the two meet or the line is vertical.
std::optional<ViewFrame> UprightFrame(const Vector3& eye, const Vector3& target) {
  Vector3 ahead;
  Vector3Subtract(ahead, target, eye);
  const Vector3 forward = Normalized(ahead);
  Vector3 right;
  Vector3Cross(right, Vector3{0, 1, 0}, forward);
  // A forward shorter than 0.5 means eye and target met. A near-zero right means forward lies
  // along world up: eye (0,0,0) and target (0,5,0) give forward (0,1,0) and right (0,0,0).
  if (Vector3Length(forward) < 0.5f || Vector3Length(right) < 1e-6f) return std::nullopt;
  right = Normalized(right);
  Vector3 up;
  // Forward and right are unit length and perpendicular, so their cross product is a unit up at
  // right angles to both.
  Vector3Cross(up, forward, right);
  return ViewFrame{eye, forward, up};
}

}  // namespace

// clang-format off
constexpr CommandEntry<Camera> Camera::kCommands[] = {
    {kSetCameraType, "CameraType", P, 0, {kValueDword}, FieldSetter<&Camera::type_>, FieldGetter<&Camera::type_>},
    {kSetCameraViewport, "CameraViewport", P, 0, {kValueDword}, Member<&Camera::SetViewportCommand>, FieldGetter<&Camera::viewport_>},
    {kSetCameraFov, "CameraFov", P, 0, {kValueFloat}, Member<&Camera::SetProjectionCommand<&Camera::fov_>>, FieldGetter<&Camera::fov_>},
    {kSetCameraAspect, "CameraAspect", P, 0, {kValueFloat}, Member<&Camera::SetProjectionCommand<&Camera::aspect_>>, FieldGetter<&Camera::aspect_>},
    {kSetCameraNear, "CameraNear", P, 0, {kValueFloat}, Member<&Camera::SetProjectionCommand<&Camera::near_>>, FieldGetter<&Camera::near_>},
    {kSetCameraFar, "CameraFar", P, 0, {kValueFloat}, Member<&Camera::SetProjectionCommand<&Camera::far_>>, FieldGetter<&Camera::far_>},
    {kSetCameraActive, "SetCameraActive", C, 0, {}, Member<&Camera::SetCameraActiveCommand>},
    {kSetCameraTargetSmooth, "CameraTargetSmooth", P, 0, {kValueFloat}, FieldSetter<&Camera::targetSmooth_>, FieldGetter<&Camera::targetSmooth_>},
    {kSetCameraPositionYOffset, "CameraPositionYOffset", P, 0, {kValueFloat}, FieldSetter<&Camera::positionYOffset_>, FieldGetter<&Camera::positionYOffset_>},
    {kSetCameraPositionDistance, "CameraPositionDistance", P, 0, {kValueFloat}, FieldSetter<&Camera::positionDistance_>, FieldGetter<&Camera::positionDistance_>},
    {kSetCameraPositionSmooth, "CameraPositionSmooth", P, 0, {kValueFloat}, FieldSetter<&Camera::positionSmooth_>, FieldGetter<&Camera::positionSmooth_>},
    {kSetMinCameraYAngle, "MinCameraYAngle", P, 0, {kValueFloat}, FieldSetter<&Camera::minYAngle_>, FieldGetter<&Camera::minYAngle_>},
    {kSetMaxCameraYAngle, "MaxCameraYAngle", P, 0, {kValueFloat}, FieldSetter<&Camera::maxYAngle_>, FieldGetter<&Camera::maxYAngle_>},
    {kSetCameraTarget, "CameraTarget", P, 0, {kValueString}, Member<&Camera::SetTargetCommand>, Member<&Camera::GetTargetCommand>},
    {kCameraResetPosition, "CameraResetPosition", C, 0, {}, Member<&Camera::ResetPositionCommand>},
};

std::span<const CommandEntry<Camera>> Camera::Commands() { return kCommands; }
// clang-format on

Camera::Camera() : ViewCamera(kClassCamera) {}

// The first message of the physics release pair stops here: a camera has
// no physics to give back.
int Camera::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Camera> handlers(kClassCamera, {kCommands});
  // The release message is caught before the table, so it never reaches Object.
  if (id == kCommandReleasePhysics) return 1;
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The step-start action activates the camera and is still passed on to Object.
  if (id == kCommandActionStartStep) {
    Activate();
  }
  return Object::ExecuteCommand(id, args);
}

template <auto Field>
int Camera::SetProjectionCommand(CommandArgs args) {
  // The new value is sent to the view only while this camera holds its viewport slot. An inactive
  // camera's values wait until Activate hands them over.
  FieldSetter<Field>(*this, args);
  if (IsActive()) HandProjection();
  return 1;
}

// The table has four slots: a larger viewport takes the last.
int Camera::SetViewportCommand(CommandArgs args) {
  // For example, a value of 7 becomes slot 3.
  viewport_ = std::min(args.Get<std::uint32_t>(), kLastViewport);
  return 1;
}

int Camera::SetCameraActiveCommand(CommandArgs) {
  Activate();
  return 1;
}

int Camera::SetTargetCommand(CommandArgs args) {
  targetPath_ = args.AsString();
  // The path is kept as text, so Precalculate can resolve it again and GetTargetCommand can return
  // it.
  target_.Set(ResolveObjectPath(this, targetPath_, nullptr, nullptr));
  return 1;
}

int Camera::GetTargetCommand(CommandArgs args) {
  args.AsString() = targetPath_;
  return 1;
}

int Camera::ResetPositionCommand(CommandArgs) {
  ResetPosition();
  return 1;
}

void Camera::SetFov(float fov) {
  fov_ = fov;
  if (IsActive()) HandProjection();
}

void Camera::SetFollowTargetHeight(bool on) {
  cameraFlags_ = on ? (cameraFlags_ | kCameraFollowTargetHeight) : (cameraFlags_ & ~kCameraFollowTargetHeight);
}

void Camera::HandProjection() const {
  if (EngineServices* services = GetEngineServices()) services->GetView().SetProjection(fov_, aspect_, near_, far_);
}

void Camera::Activate() {
  // Activate hands over the projection and resets a free-fly camera's pitch and yaw from its world
  // Z axis. It then takes the viewport slot from whichever camera held it.
  HandProjection();
  if (type_ == kCameraFreeFly) {
    pitch_ = 0;
    yaw_ = Vector3YawFlat(GetAxisZWS());
  }
  GetActiveCameraTable().Set(static_cast<int>(viewport_), this);
}

bool Camera::IsActive() const { return GetActiveCameraTable().Get(static_cast<int>(viewport_)) == this; }

std::optional<Vector3> Camera::GetPivot() {
  // The pivot is the target first, then the parent, and none when neither exists.
  if (Object* target = target_.Get()) return target->GetPositionWS();
  if (Object* parent = GetParent()) return parent->GetPositionWS();
  return std::nullopt;
}

void Camera::ApplyView() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  ViewState& view = services->GetView();
  // Fixed and free-fly cameras use their own world matrix. LookAt aims at the pivot and leaves the
  // view as it was when there is none. Follow aims at lookAt_, and other types set no view matrix
  // but still hand over the projection.
  switch (type_) {
    case kCameraFixed:
    case kCameraFreeFly:
      view.SetCameraMatrix(GetWorldMatrix());
      break;
    case kCameraLookAt:
      if (const auto pivot = GetPivot()) view.SetCameraLookAt(GetPositionWS(), *pivot);
      break;
    case kCameraFollow:
      view.SetCameraLookAt(GetPositionWS(), lookAt_);
      break;
    default:
      break;
  }
  HandProjection();
}

ViewFrame Camera::GetViewFrame() {
  const Vector3 eye = GetPositionWS();
  std::optional<Vector3> target;
  if (type_ == kCameraLookAt) target = GetPivot();
  if (type_ == kCameraFollow) target = lookAt_;
  if (target) {
    if (const auto frame = UprightFrame(eye, *target)) return *frame;
  }
  // When no target exists or UprightFrame finds none, the frame uses the camera's own Z and Y
  // axes.
  return {eye, Normalized(GetAxisZWS()), Normalized(GetAxisYWS())};
}

int Camera::HandleContact(GeometryRecord*, GeometryRecord*, ContactParameters*, int) { return 1; }

void Camera::Precalculate() {
  // A non-empty path is resolved again here; an empty one leaves target_ as it was.
  if (!targetPath_.empty()) target_.Set(ResolveObjectPath(this, targetPath_, nullptr, nullptr));
  ResetPosition();
  EnableUpdate();
  Object::Precalculate();
}

void Camera::ResetPosition() {
  Object* anchor = target_ ? target_.Get() : GetParent();
  // Both lookAt_ and previousTarget_ start at the anchor's position, so the first follow step
  // begins with no movement.
  if (anchor != nullptr) lookAt_ = previousTarget_ = Translation(anchor->GetWorldMatrix());
  followPosition_ = Translation(GetWorldMatrix());
  followPosition_.y += positionYOffset_;
  // Only Follow cameras are moved to a start position.
  if (type_ != kCameraFollow) return;
  Vector3 start = lookAt_;
  start.y += positionYOffset_;
  if (Object* target = target_.Get()) {
    // For a target, the start lies behind it along its Z axis: target at (0,0,0) with Z (0,0,1), a
    // y offset of 2 and a distance of 5 give (0,2,-5). For a parent, the start lies ahead along
    // its Z axis.
    Vector3AddScaled(start, start, target->GetAxisZWS(), -positionDistance_);
  } else if (Object* parent = GetParent()) {
    Vector3AddScaled(start, start, parent->GetAxisZWS(), positionDistance_);
  }
  SetPosition(start, true);
  SetWSOrientation(true);
}

bool Camera::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    // These six fields, then the dropped words, the four follow values, the target path and the
    // viewport, make up the file layout in this order.
    stream.Serialize(cameraFlags_);
    stream.Serialize(type_);
    stream.Serialize(fov_);
    stream.Serialize(aspect_);
    stream.Serialize(near_);
    stream.Serialize(far_);
  }
  if (version >= 1 && version <= kLastVersionWithDroppedWords) {
    std::uint32_t dropped[3] = {};
    stream.Serialize(dropped);
  }
  if (version >= 1) {
    stream.Serialize(targetSmooth_);
    stream.Serialize(positionYOffset_);
    stream.Serialize(positionDistance_);
    stream.Serialize(positionSmooth_);
  }
  if (version >= kFirstVersionWithTarget) stream.SerializeString(targetPath_);
  if (version >= kFirstVersionWithViewport) stream.Serialize(viewport_);
  // On read, an out-of-range viewport is clamped to the last slot, as in SetViewportCommand.
  if (!stream.IsWriting()) {
    viewport_ = std::min(viewport_, kLastViewport);
    if (version < kFirstVersionWithFreeFly && type_ == kCameraFreeFly) type_ = kCameraFixed;
  }
  return !stream.Failed();
}

}  // namespace tge
