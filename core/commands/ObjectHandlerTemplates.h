// The base handlers made per axis, flag bit, record field, body vector,
// lerp mode or game command. The base command tables (ObjectCommandTables.h)
// name them, so they are defined here, where every source that sees the
// tables sees them too; the rest of each family's handlers stay in its own
// file (BaseCommands.cpp, ObjectPhysicsCommands.cpp, ActionCommands.cpp,
// LerpCommands.cpp).
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/CommandArgs.h"
#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecords.h"
#include "core/object/PhysicsHooks.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace object_handlers {

inline float& Component(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

inline bool IsOn(CommandArgs args) { return args.Get<std::int32_t>() != 0; }

// The neutral answer of a geometry getter without a current geometry.
template <class T>
T Neutral() {
  if constexpr (std::is_same_v<T, float>) return 1.0f;
  else return T{};
}

}  // namespace object_handlers

template <int Axis>
int Object::SetScaleAxisCommand(CommandArgs args) {
  Vector3 scale = GetScale();
  object_handlers::Component(scale, Axis) = args.Get<float>();
  SetScale(scale, true);
  return 1;
}

template <int Axis>
int Object::SetPositionAxisCommand(CommandArgs args) {
  Vector3 position = GetPosition();
  object_handlers::Component(position, Axis) = args.Get<float>();
  SetPosition(position, true);
  return 1;
}

// Angles about X, Y and Z of the world matrix, one of them replaced.
template <int Axis>
int Object::SetRotationAxisCommand(CommandArgs args) {
  Vector3 angles;
  Matrix4ToYawPitchRoll(GetWorldMatrix(), angles);
  object_handlers::Component(angles, Axis) = args.Get<float>();
  Quaternion rotation;
  QuaternionFromYawPitchRoll(rotation, angles.y, angles.x, angles.z);
  SetRotation(rotation, true);
  return 1;
}

// Lines up the started children along one axis, step apart; each child
// looked at is an object walked.
template <int Axis>
int Object::AlignChildTransformCommand(CommandArgs args) {
  ChargeScriptWork(GetChildCount());
  const float step = args.Get<float>();
  float at = 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    Object* child = GetChild(i);
    if (!child->HasFlag(kFlagActionStarted)) continue;
    Vector3 position = child->GetPosition();
    object_handlers::Component(position, Axis) = at;
    child->SetPosition(position, true);
    at += step;
  }
  return 1;
}

// StartGame, StartSavedGame, PauseGame and ResumeGame raise their events
// (OnStartGame ...) and pass on down the tree.
template <std::uint32_t Id, int Event>
int Object::GameCommand(CommandArgs) {
  if (!GetActive()) return 1;
  const DeletionHold hold;
  FireEvent(Event, nullptr);
  FanOutToChildren(*this, Id, nullptr);
  return 1;
}

template <std::int32_t Bit>
int Object::SetPhysicsFlagCommand(CommandArgs args) {
  if (physics_) physics_->flags = object_handlers::IsOn(args) ? (physics_->flags | Bit) : (physics_->flags & ~Bit);
  return 1;
}

template <std::int32_t Bit>
int Object::GetPhysicsFlagCommand(CommandArgs args) {
  args.Set<std::int32_t>(physics_ && (physics_->flags & Bit) != 0 ? 1 : 0);
  return 1;
}

template <auto Field>
int Object::SetGeometryFieldCommand(CommandArgs args) {
  using T = std::remove_reference_t<decltype(std::declval<GeometryRecord&>().*Field)>;
  if (GeometryRecord* geometry = GetCurrentGeometry()) geometry->*Field = args.Get<T>();
  return 1;
}

template <auto Field>
int Object::GetGeometryFieldCommand(CommandArgs args) {
  using T = std::remove_reference_t<decltype(std::declval<GeometryRecord&>().*Field)>;
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<T>(geometry ? geometry->*Field : object_handlers::Neutral<T>());
  return 1;
}

template <std::uint32_t Bit>
int Object::SetGeometryBitCommand(CommandArgs args) {
  if (GeometryRecord* geometry = GetCurrentGeometry()) {
    geometry->info = object_handlers::IsOn(args) ? (geometry->info | Bit) : (geometry->info & ~Bit);
  }
  return 1;
}

template <std::uint32_t Bit>
int Object::GetGeometryBitCommand(CommandArgs args) {
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<std::int32_t>(geometry && (geometry->info & Bit) != 0 ? 1 : 0);
  return 1;
}

template <BodyVector What>
int Object::ApplyBodyVectorCommand(CommandArgs args) {
  ApplyBodyVector(What, args.Get<Vector3>());
  return 1;
}

template <float ActionRecord::*Field>
int Object::SetActionFieldCommand(CommandArgs args) {
  if (action_) action_.get()->*Field = args.Get<float>();
  return 1;
}

template <float ActionRecord::*Field>
int Object::GetActionFieldCommand(CommandArgs args) {
  args.Set(action_ ? action_.get()->*Field : 0.0f);
  return 1;
}

// Block: the position (or offset) and the time.
template <bool Relative>
int Object::LerpToPositionCommand(CommandArgs args) {
  const Vector3 from = GetPosition();
  Vector3 to = args.Get<Vector3>();
  if constexpr (Relative) Vector3Add(to, from, to);
  ArgumentBlock block;
  block.Push(0.0f).Push(from).Push(to);
  StartLerp(kCommandLerpPosition, block, args.Get<float>(sizeof(Vector3)));
  return 1;
}

// Block: the target (a pointer-sized slot) and the time.
template <std::uint32_t Mode>
int Object::LerpToByObjectCommand(CommandArgs args) {
  Object* target = args.GetPointer<Object>();
  if (target == nullptr) return 1;
  lerpTarget_ = target->GetAnchor();
  ArgumentBlock block;
  block.Push(0.0f).PushPointer(target).Push(GetPosition()).Push(GetRotation()).Push(GetScale()).Push(Mode);
  StartLerp(kCommandLerpOrientationByObject, block, args.Get<float>(sizeof(void*)));
  return 1;
}

}  // namespace tge
