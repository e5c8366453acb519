// LookAt's command table, sensing, turning, events and file record.
#include "objects/gameplay/props/LookAt.h"

#include <algorithm>
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Angles.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "objects/gameplay/props/SensorSupport.h"

namespace tge {
namespace {

constexpr float kDefaultSensorRadius = 4.0f;
constexpr unsigned kSensorCollisionBits = 2;

// Clamps into [-limit / 2, limit / 2] unless the limit is 0; true when it did.
bool ClampToLimit(float& angle, float limit) {
  // A limit of 0 means no limit, so the angle is left as it is and no clamp is reported. With a
  // limit of pi / 2 the range is about ±0.785, and an angle of 1.0 becomes about 0.785 and returns
  // true.
  if (limit == 0) return false;
  const float clamped = std::clamp(angle, -limit / 2, limit / 2);
  // A clamp is reported only when the angle lay outside the range; an angle exactly on an edge
  // counts as unchanged.
  const bool changed = clamped != angle;
  angle = clamped;
  return changed;
}

}  // namespace

// clang-format off
constexpr CommandEntry<LookAt> LookAt::kCommands[] = {
    {kSetLookAtEnable, "LookAtEnable", P, 0, {kValueBool}, Member<&LookAt::SetEnableCommand>, FlagGetter<&LookAt::lookFlags_, kEnable>},
    {kSetLookAtRadius, "LookAtRadius", P, 0, {kValueFloat}, Member<&LookAt::SetRadiusCommand>, Member<&LookAt::GetRadiusCommand>},
    {kSetLookAtLimitX, "LookAtLimitX", P, 0, {kValueFloat}, FieldSetter<&LookAt::limitX_>, FieldGetter<&LookAt::limitX_>},
    {kSetLookAtLimitY, "LookAtLimitY", P, 0, {kValueFloat}, FieldSetter<&LookAt::limitY_>, FieldGetter<&LookAt::limitY_>},
    {kSetLookAtMinRange, "LookAtMinRange", P, 0, {kValueFloat}, FieldSetter<&LookAt::minRange_>, FieldGetter<&LookAt::minRange_>},
    {kSetLookAtMaxRange, "LookAtMaxRange", P, 0, {kValueFloat}, FieldSetter<&LookAt::maxRange_>, FieldGetter<&LookAt::maxRange_>},
    {kSetLookAtSpeedX, "LookAtSpeedX", P, 0, {kValueFloat}, FieldSetter<&LookAt::speedX_>, FieldGetter<&LookAt::speedX_>},
    {kSetLookAtSpeedY, "LookAtSpeedY", P, 0, {kValueFloat}, FieldSetter<&LookAt::speedY_>, FieldGetter<&LookAt::speedY_>},
    {kSetLookAtEventLimitX, "LookAtEventLimitX", P, 0, {kValueFloat}, Member<&LookAt::SetEventLimitCommand<&LookAt::limitX_, &LookAt::eventLimitX_>>, FieldGetter<&LookAt::eventLimitX_>},
    {kSetLookAtEventLimitY, "LookAtEventLimitY", P, 0, {kValueFloat}, Member<&LookAt::SetEventLimitCommand<&LookAt::limitY_, &LookAt::eventLimitY_>>, FieldGetter<&LookAt::eventLimitY_>},
    {kSetLookAtEventLimitTime, "LookAtEventLimitTime", P, 0, {kValueFloat}, FieldSetter<&LookAt::eventLimitTime_>, FieldGetter<&LookAt::eventLimitTime_>},
    {kSetLookAtControl1, "LookAtControl1", P, 0, {kValueString}, Member<&LookAt::SetPathCommand<&LookAt::control1Path_, &LookAt::control1_>>, FieldGetter<&LookAt::control1Path_>},
    {kSetLookAtControl2, "LookAtControl2", P, 0, {kValueString}, Member<&LookAt::SetPathCommand<&LookAt::control2Path_, &LookAt::control2_>>, FieldGetter<&LookAt::control2Path_>},
    {kSetLookAtControl1RotateX, "LookAtControl1RotateX", P, 0, {kValueBool}, FlagSetter<&LookAt::lookFlags_, kControl1RotateX>, FlagGetter<&LookAt::lookFlags_, kControl1RotateX>},
    {kSetLookAtControl1RotateY, "LookAtControl1RotateY", P, 0, {kValueBool}, FlagSetter<&LookAt::lookFlags_, kControl1RotateY>, FlagGetter<&LookAt::lookFlags_, kControl1RotateY>},
    {kSetLookAtControl2RotateX, "LookAtControl2RotateX", P, 0, {kValueBool}, FlagSetter<&LookAt::lookFlags_, kControl2RotateX>, FlagGetter<&LookAt::lookFlags_, kControl2RotateX>},
    {kSetLookAtControl2RotateY, "LookAtControl2RotateY", P, 0, {kValueBool}, FlagSetter<&LookAt::lookFlags_, kControl2RotateY>, FlagGetter<&LookAt::lookFlags_, kControl2RotateY>},
    {kSetLookAtTarget, "LookAtTarget", P, 0, {kValueString}, Member<&LookAt::SetPathCommand<&LookAt::targetPath_, &LookAt::lookTarget_>>, FieldGetter<&LookAt::targetPath_>},
    {kForceLookAt, "ForceLookAt", C, 0, {}, Member<&LookAt::ForceLookAtCommand>},
    {kOnLookAtEnter, "OnLookAtEnter", E, 0, {}},
    {kOnLookAtExit, "OnLookAtExit", E, 0, {}},
};

// Hands out the whole table above as a span, in its listed order.
std::span<const CommandEntry<LookAt>> LookAt::Commands() { return kCommands; }
// clang-format on

LookAt::LookAt() : Object(kClassLookAt) {}

// The table's handlers answer first, and only ids they leave unanswered reach the switch. Every
// case that breaks out of the switch still goes on to Object::ExecuteCommand.
int LookAt::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once, from this class id and the table.
  static constexpr CommandHandlers<LookAt> handlers(kClassLookAt, {kCommands});
  // When a handler answers, its answer is returned and both the switch and the base class are
  // skipped.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandActionStartStep: ActionStart(); break;
    // Stop raises the exit event with the current looker as its sender.
    case kCommandActionStopStep: ActionEnd(run_.looker.Get()); break;
    // Kill passes the contact noted since the last Update instead of the looker; with none noted,
    // ActionEnd raises no exit event.
    case kCommandActionKillStep: ActionEnd(run_.lookContact.Get()); break;
    case kCommandCreatePhysics:
      // An inactive LookAt answers 1 without the base class seeing the id.
      if (!GetActive()) return 1;
      // While disabled, the children still get the physics start, but returning here keeps the
      // base class from handling this id.
      if ((lookFlags_ & kEnable) == 0) {
        PassPhysicsStartToChildren(*this, args);
        return 1;
      }
      // While enabled, SayIfShapeless runs before the base class takes the id.
      SayIfShapeless(*this);
      break;
    case kCommandInitializeNewObject:
      // A new object gets an empty enter script and its sensor; no exit script is stored.
      AddEmptyEventScript(*this, "OnLookAtEnter");
      InitializeSensor(*this, kDefaultSensorRadius, kSensorCollisionBits);
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

int LookAt::SetEnableCommand(CommandArgs args) {
  // The stored flag then switches the geometries on or off, so sensing follows the flag at once.
  StoreFlagArgument(lookFlags_, kEnable, args);
  if ((lookFlags_ & kEnable) != 0) EnableGeometries();
  else DisableGeometries();
  return 1;
}

int LookAt::SetRadiusCommand(CommandArgs args) {
  // Only x carries the radius; y and z are passed as 0.
  ResizeSensor(*this, {args.Get<float>(), 0, 0});
  return 1;
}

int LookAt::GetRadiusCommand(CommandArgs args) {
  const GeometryRecord* sensor = GetSensor(*this);
  // Without a sensor the radius reads as 0.
  args.Set<float>(sensor != nullptr ? sensor->dimension.x : 0.0f);
  return 1;
}

// The event window never exceeds the turning range.
template <float LookAt::*Limit, float LookAt::*Window>
int LookAt::SetEventLimitCommand(CommandArgs args) {
  // The window is clamped only when it is set, so a later, smaller limit leaves an earlier window
  // as it was. With a limit of pi / 2, a request of 2.0 stores about 1.571.
  this->*Window = std::min(args.Get<float>(), this->*Limit);
  return 1;
}

template <std::string LookAt::*Path, ObjectRef<> LookAt::*Node>
int LookAt::SetPathCommand(CommandArgs args) {
  // The path is stored and resolved at once, so the node follows it without waiting; Precalculate
  // resolves all three paths again.
  this->*Path = args.AsString();
  this->*Node = Resolve(this->*Path);
  return 1;
}

int LookAt::ForceLookAtCommand(CommandArgs) {
  ForceLookAt();
  return 1;
}

ObjectRef<> LookAt::Resolve(const std::string& path) {
  // An empty path gives an empty reference without calling ResolveObjectPath.
  return ObjectRef<>(path.empty() ? nullptr : ResolveObjectPath(this, path, nullptr, nullptr));
}

void LookAt::ActionStart() {
  ObjectHooks* hooks = GetObjectHooks();
  // Physics is created only on the change from off to on, so a repeated start does not create it
  // twice; the flag is set even without hooks.
  if ((lookFlags_ & kEnable) == 0 && hooks != nullptr) hooks->CreateObjectPhysics(*this);
  lookFlags_ |= kEnable;
}

void LookAt::ActionEnd(Object* sender) {
  // Teardown runs only while enabled, but the flag is cleared in every case.
  if ((lookFlags_ & kEnable) != 0) {
    if (sender != nullptr) {
      // The exit event runs under a DeletionHold, as the events in Draw do.
      const DeletionHold hold;
      FireEvent(kOnLookAtExit, sender);
    }
    // The references are cleared only after the event, so the sender is still referenced while the
    // event runs.
    run_.lookContact.Reset();
    run_.looker.Reset();
    if (ObjectHooks* hooks = GetObjectHooks()) hooks->DestroyObjectPhysics(*this);
  }
  lookFlags_ &= ~kEnable;
}

// Inside the physics step: notes what touched the sensor.
// The level's geometry is nothing to look at.
int LookAt::HandleContact(GeometryRecord*, GeometryRecord* other, ContactParameters*, int) {
  // Each call overwrites lookContact, so only the last contact reported in a step is kept.
  Object* owner = ContactObject(other);
  if ((lookFlags_ & kEnable) == 0 || owner == nullptr) return 0;
  run_.lookContact.Set(owner);
  // Requests an Update so that the contact is promoted to the looker.
  EnableUpdate();
  return 0;
}

void LookAt::Update() {
  // While inactive, disabled or killed, the looker is kept as it is.
  if (!GetActive() || (lookFlags_ & kEnable) == 0 || HasFlag(kFlagKilled)) return;
  // The looker becomes whatever touched since the last Update, and nothing if no contact arrived,
  // so a looker lasts only while contacts keep coming.
  run_.looker = run_.lookContact;
  run_.lookContact.Reset();
}

void LookAt::AnglesOf(const Vector3& direction, float& pitch, float& yaw) {
  Matrix4 inverse;
  GetInverseWorldMatrix(inverse);
  Vector3 local;
  // Transforming as a normal ignores translation, so only this object's rotation affects the
  // angles; the pitch is negated and both angles are then wrapped.
  Vector3TransformNormal(local, direction, inverse);
  pitch = WrapAngle(-Vector3Pitch(local));
  yaw = WrapAngle(Vector3Yaw(local));
}

void LookAt::Draw() {
  if (!GetActive()) return;
  // A looker from the sensor wins, and the target path is used only when there is none.
  Object* looked = run_.looker ? run_.looker.Get() : lookTarget_.Get();
  // Nothing turns without control1_, even when control2_ is set.
  if (looked != nullptr && control1_) {
    const Vector3 at = looked->GetPositionWS();
    const Vector3 from = GetPositionWS();
    float tx = 0, ty = 0;
    AnglesOf({at.x - from.x, at.y - from.y, at.z - from.z}, tx, ty);
    const float dt = GetFrameTime();
    // Each angle moves towards its target by at most speed × dt. At pi / 2 radians per second and
    // 60 frames per second, that is about 0.026 radians per frame.
    TurnAngleTowards(angleX_, tx, speedX_ * dt, nullptr);
    TurnAngleTowards(angleY_, ty, speedY_ * dt, nullptr);
    WrapAngleInPlace(angleX_);
    WrapAngleInPlace(angleY_);
    // In a frame where either angle was clamped, the events and the node rotation are skipped, but
    // the clamped angles are still stored.
    if (!ClampToLimits()) {
      const DeletionHold hold;
      UpdateEvents(*looked, tx, ty, dt);
      // Both nodes get the same angles, and each uses only the axes its own flags switch on.
      RotateNode(control1_.Get(), kControl1RotateX, kControl1RotateY);
      RotateNode(control2_.Get(), kControl2RotateX, kControl2RotateY);
    }
  }
  // The base draw runs whether or not anything turned.
  Object::Draw();
}

bool LookAt::ClampToLimits() {
  // Both calls run before they are combined, so a clamp on X cannot keep Y from being clamped, as
  // a short-circuit || would.
  const bool clampedX = ClampToLimit(angleX_, limitX_);
  const bool clampedY = ClampToLimit(angleY_, limitY_);
  return clampedX || clampedY;
}

void LookAt::UpdateEvents(Object& looked, float tx, float ty, float dt) {
  // The error is wrapped, so two angles that lie close across the wrap point count as close.
  const float dx = WrapAngle(angleX_ - tx);
  const float dy = WrapAngle(angleY_ - ty);
  // Both errors must be under half their window. A window of 0.2 accepts errors within ±0.1.
  if (std::fabs(dx) < eventLimitX_ / 2 && std::fabs(dy) < eventLimitY_ / 2) {
    // The timer grows only while inside the window. The enter event fires once the timer passes
    // the time limit, and only from state 0, so it fires once per stay.
    lookTimer_ += dt;
    if (lookingState_ == 0 && lookTimer_ > eventLimitTime_) {
      lookingState_ = 1;
      FireEvent(kOnLookAtEnter, &looked);
    }
    return;
  }
  // The exit event fires only after an enter. The timer resets either way, so a glance shorter
  // than the time limit raises nothing.
  if (lookingState_ == 1) {
    lookingState_ = 0;
    FireEvent(kOnLookAtExit, &looked);
  }
  lookTimer_ = 0;
}

void LookAt::RotateNode(Object* node, std::uint32_t rotateX, std::uint32_t rotateY) {
  const bool pitch = (lookFlags_ & rotateX) != 0;
  const bool yaw = (lookFlags_ & rotateY) != 0;
  // A missing node, or one with both axis flags off, is left untouched.
  if (node == nullptr || (!pitch && !yaw)) return;
  Quaternion rotation;
  // An axis whose flag is off gets 0, so that axis is reset rather than kept.
  QuaternionFromYawPitchRoll(rotation, yaw ? angleY_ : 0.0f, pitch ? angleX_ : 0.0f, 0.0f);
  node->SetRotation(rotation, true);
}

void LookAt::ForceLookAt() {
  Object* target = lookTarget_.Get();
  // Only the target path's object is used; a looker from the sensor is ignored here.
  if (target == nullptr) return;
  const Vector3 at = target->GetPositionWS();
  const Vector3 from = GetPositionWS();
  // The angles are set directly with no speed; the limits next apply at the following Draw's
  // ClampToLimits.
  AnglesOf({at.x - from.x, at.y - from.y, at.z - from.z}, angleX_, angleY_);
}

// The nodes start from where the first one points.
void LookAt::Precalculate() {
  // Resolved again here so that paths read from a file get their references.
  control1_ = Resolve(control1Path_);
  control2_ = Resolve(control2Path_);
  lookTarget_ = Resolve(targetPath_);
  // The angles start from control1_'s world Z axis, so the first turn begins where that node
  // already points rather than from 0.
  if (Object* node = control1_.Get()) AnglesOf(node->GetAxisZWS(), angleX_, angleY_);
  Object::Precalculate();
}

bool LookAt::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // A version 0 record holds only the base part, and the fields below keep their current values.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(lookFlags_);
  // The fields are read and written in this fixed order, so a record's layout depends on it.
  for (float* value : {&limitX_, &limitY_, &speedX_, &speedY_, &eventLimitX_, &eventLimitY_, &eventLimitTime_,
                       &minRange_, &maxRange_}) {
    stream.Serialize(*value);
  }
  // Only the paths are stored; their references are rebuilt by Precalculate.
  for (std::string* path : {&control1Path_, &control2Path_, &targetPath_}) stream.SerializeString(*path);
  return !stream.Failed();
}

}  // namespace tge
