// The Lerp commands move, turn or scale an object smoothly to a target. A
// LerpTo... command posts an interpolated call of its driven command (t from
// 0 to 1 over the time, with the start and end values in the block) after
// cancelling the one already running, so a new lerp replaces the old. At
// t = 1 the driven command sets the target itself, so a lerp ends exactly on
// it. The ...ByObject lerps follow a target that may move and may go away:
// they hold it weakly and end when it is gone.
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/world/CommandScheduler.h"
#include "core/world/World.h"

namespace tge {
namespace {

template <class V>
V Toward(const V& a, const V& b, float t) {
  if (t >= 1.0f) return b;
  if constexpr (std::is_same_v<V, Quaternion>)
    return Slerp(a, b, t);
  else
    return Lerp(a, b, t);
}

// The modes of LerpOrientationByObject are the ids of the commands that start it.
bool HasMode(std::uint32_t mode, std::uint32_t wanted) {
  return mode == wanted || mode == kCommandLerpToOrientationByObject;
}

}  // namespace

void Object::StartLerp(std::uint32_t driven, ArgumentBlock& block, float time) {
  if (GetWorld() == nullptr) return;
  World::CancelCommands(*this, static_cast<int>(driven), kScheduleGeneral);
  GetWorld()->InterpolateCommand(*this, static_cast<int>(driven), block.Data(), time, 0, 1.0f, kScheduleGeneral);
}

int Object::LerpToRotationCommand(CommandArgs args) {
  ArgumentBlock block;
  block.Push(0.0f).Push(GetRotation()).Push(args.Get<Quaternion>());
  StartLerp(kCommandLerpRotation, block, args.Get<float>(sizeof(Quaternion)));
  return 1;
}

int Object::LerpToScaleCommand(CommandArgs args) {
  ArgumentBlock block;
  block.Push(0.0f).Push(GetScale()).Push(args.Get<Vector3>());
  StartLerp(kCommandLerpScale, block, args.Get<float>(sizeof(Vector3)));
  return 1;
}

int Object::LerpPositionCommand(CommandArgs args) {
  SetPosition(Toward(args.Get<Vector3>(4), args.Get<Vector3>(16), args.Get<float>()), true);
  return 1;
}

int Object::LerpRotationCommand(CommandArgs args) {
  SetRotation(Toward(args.Get<Quaternion>(4), args.Get<Quaternion>(20), args.Get<float>()), true);
  return 1;
}

int Object::LerpScaleCommand(CommandArgs args) {
  SetScale(Toward(args.Get<Vector3>(4), args.Get<Vector3>(16), args.Get<float>()), true);
  return 1;
}

// Start values are local, targets are world values read again every tick.
// Only the target of the running lerp is followed, and only while it lives.
int Object::LerpOrientationByObjectCommand(CommandArgs args) {
  constexpr std::size_t kTarget = 4;
  constexpr std::size_t kPosition = kTarget + sizeof(void*);
  constexpr std::size_t kRotation = kPosition + sizeof(Vector3);
  constexpr std::size_t kScale = kRotation + sizeof(Quaternion);
  constexpr std::size_t kMode = kScale + sizeof(Vector3);
  Object* target = lerpTarget_ ? lerpTarget_->object : nullptr;
  if (target == nullptr || target != args.GetPointer<Object>(kTarget)) {
    World::CancelCommands(*this, kCommandLerpOrientationByObject, kScheduleGeneral);
    return 1;
  }
  const float t = args.Get<float>();
  const auto mode = args.Get<std::uint32_t>(kMode);
  if (HasMode(mode, kCommandLerpToPositionByObject)) SetPosition(Toward(args.Get<Vector3>(kPosition), target->GetPositionWS(), t), true);
  if (HasMode(mode, kCommandLerpToRotationByObject)) SetRotation(Toward(args.Get<Quaternion>(kRotation), target->GetRotationWS(), t), true);
  if (HasMode(mode, kCommandLerpToScaleByObject)) SetScale(Toward(args.Get<Vector3>(kScale), target->GetScaleWS(), t), true);
  return 1;
}

}  // namespace tge
