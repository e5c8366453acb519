// The base commands every object type answers, ids 1 to 249: their
// registration and dispatch over the tables of ObjectCommandTables.h, and the
// handlers for identity, flags, transform and tree commands and for the
// internal ids objects send one another. The physics, Action, Lerp and
// recording handlers live in files of their own. A type's handler passes
// every id it does not know here; an id nobody handles is accepted without
// effect.
#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/object/ObjectAtWork.h"
#include "core/registry/ClassIds.h"
#include "core/world/CommandScheduler.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectMistake.h"
#include "core/object/ObjectRecording.h"
#include "core/object/SkippedStart.h"
#include "core/world/World.h"
#include "core/commands/BaseCommandTable.h"
#include "core/commands/ObjectCommandTables.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"

namespace tge {
namespace {

using object_handlers::IsOn;
using Table = std::span<const CommandEntry<Object>>;

// A command sent to an object and all below it, which stops once the work
// of the scripts running is spent.
void SendDown(Object& object, std::uint32_t id) {
  object.ExecuteCommand(id, nullptr);
  ForEachChild(object, [id](Object& child) {
    if (WalkGoesOn(child, id, nullptr)) SendDown(child, id);
  });
}

}  // namespace

// A handler that reads a block is not called without one.
int Object::ExecuteCommand(std::uint32_t id, void* args) {
  using T = CommandTables;
  static constexpr CommandHandlers<Object> handlers(
      kClassObject, {T::kIdentity, T::kPhysics, T::kAction, T::kLerp, T::kRecording, T::kInternal});
  return handlers.Run(*this, id, args).value_or(1);
}

void RegisterBaseCommands() {
  using T = Object::CommandTables;
  for (Table table : {Table(T::kIdentity), Table(T::kPhysics), Table(T::kAction), Table(T::kLerp), Table(T::kRecording)}) {
    RegisterCommandTable<Object>(BuildCommandRegistry(), kClassObject, table);
  }
  DescribeBaseCommands(BuildCommandRegistry());
}

void Object::SendToChildren(std::uint32_t id, void* args, std::uint32_t unlessFlag) {
  ForEachChild(*this, [&](Object& child) {
    if (unlessFlag == 0 || !child.HasFlag(unlessFlag)) child.ExecuteCommand(id, args);
  });
}

namespace {

// A script's name like a sibling's leaves one of them out of every path's
// reach: said, and given all the same.
void SetNameFromScript(Object& object, const std::string& name) {
  const Object* parent = object.GetParent();
  if (parent != nullptr && name != object.GetName() && parent->FindDirectChild(name, &object) != nullptr) {
    SayObjectMistake(object, "SetName(" + name + ") names it like another child of its parent, so a path finds "
                             "only the first of them");
  }
  object.SetName(name);
}

}  // namespace

int Object::SetNameCommand(CommandArgs args) {
  SetNameFromScript(*this, args.AsString());
  return 1;
}

int Object::GetNameCommand(CommandArgs args) {
  args.AsString() = name_;
  return 1;
}

int Object::SetNameSZCommand(CommandArgs args) {
  SetNameFromScript(*this, args.GetText128());
  return 1;
}

// An object a Precalculate passed while inactive is not started by becoming
// active; that is said, once for the object.
int Object::SetActiveCommand(CommandArgs args) {
  const bool wasActive = GetActive();
  SetActive(IsOn(args));
  if (!wasActive && GetActive() && WasStartSkipped() && !IsStarted()) SaySkippedStart(*this);
  return 1;
}

int Object::GetClassIdCommand(CommandArgs args) {
  args.Set<std::uint32_t>(static_cast<std::uint32_t>(classId_));
  return 1;
}

int Object::SetInheritOrientationCommand(CommandArgs args) {
  SetInheritOrientation(IsOn(args));
  return 1;
}

int Object::SetWSOrientationCommand(CommandArgs args) {
  SetWSOrientation(IsOn(args));
  return 1;
}

int Object::SetPositionCommand(CommandArgs args) {
  SetPosition(args.Get<Vector3>(), true);
  return 1;
}

int Object::GetPositionCommand(CommandArgs args) {
  args.Set(GetPosition());
  return 1;
}

int Object::SetScaleCommand(CommandArgs args) {
  SetScale(args.Get<Vector3>(), true);
  return 1;
}

int Object::GetScaleCommand(CommandArgs args) {
  args.Set(GetScale());
  return 1;
}

int Object::SetRotationCommand(CommandArgs args) {
  SetRotation(args.Get<Quaternion>(), true);
  return 1;
}

int Object::GetRotationCommand(CommandArgs args) {
  args.Set(GetRotation());
  return 1;
}

int Object::AddPositionCommand(CommandArgs args) {
  AddPosition(args.Get<Vector3>());
  return 1;
}

int Object::AddScaleCommand(CommandArgs args) {
  AddScale(args.Get<Vector3>());
  return 1;
}

// The rotation that turns +Z towards the world point, relative to the
// parent unless the object's transform is in world space.
int Object::LookAtCommand(CommandArgs args) {
  if (!transform_) return 1;
  Vector3 direction;
  Vector3Subtract(direction, args.Get<Vector3>(), GetPositionWS());
  Quaternion rotation;
  QuaternionFromDirection(rotation, direction, Vector3{0, 1, 0});
  if (!HasFlag(kFlagWSOrientation) && parent_ != nullptr) {
    Quaternion inverse;
    QuaternionInverse(inverse, parent_->GetRotationWS());
    QuaternionMultiply(rotation, Quaternion(rotation), inverse);
  }
  SetRotation(rotation, true);
  return 1;
}

int Object::LookAtObjectCommand(CommandArgs args) {
  Object* target = args.GetPointer<Object>();
  if (target == nullptr) return 1;
  ArgumentBlock block;
  block.Push(target->GetPositionWS());
  return LookAtCommand(block.Args());
}

int Object::SetOrientationByObjectCommand(CommandArgs args) {
  Object* target = args.GetPointer<Object>();
  if (target == nullptr) return 1;
  SetPosition(target->GetPositionWS(), true);
  SetScale(target->GetScaleWS(), true);
  SetRotation(target->GetRotationWS(), true);
  return 1;
}

int Object::GetPositionWSCommand(CommandArgs args) {
  args.Set(GetPositionWS());
  return 1;
}

int Object::GetScaleWSCommand(CommandArgs args) {
  args.Set(GetScaleWS());
  return 1;
}

int Object::GetRotationWSCommand(CommandArgs args) {
  args.Set(GetRotationWS());
  return 1;
}

int Object::StartPhysicsCommand(CommandArgs) {
  ExecuteCommand(kCommandCreatePhysics, nullptr);
  ExecuteCommand(kCommandStartPhysics, nullptr);
  return 1;
}

// A body's place is kept as the local transform before the body goes.
int Object::StopPhysicsCommand(CommandArgs) {
  if (GetBody() != nullptr) {
    const Vector3 position = GetPositionWS();
    const Quaternion rotation = GetRotationWS();
    SetPosition(position, false);
    SetRotation(rotation, false);
  }
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  return 1;
}

int Object::SetUseScriptCommand(CommandArgs args) {
  SetUseScript(IsOn(args));
  return 1;
}

int Object::SetGlobalScriptAccessCommand(CommandArgs args) {
  LeaveGlobalAccess();
  SetFlag(kFlagGlobalScriptAccess, IsOn(args));
  JoinGlobalAccess();
  return 1;
}

// At once: the subtree leaves the tree now; its memory lives until the
// holds of whatever is still running on it end.
int Object::DeleteCommand(CommandArgs) {
  Delete(false);
  return 1;
}

int Object::CopyCommand(CommandArgs args) {
  ObjectHooks* hooks = GetObjectHooks();
  Object* target = args.GetPointer<Object>();
  if (hooks != nullptr && target != nullptr) hooks->CloneObject(*this, *target, true, true, true);
  return 1;
}

int Object::MoveCommand(CommandArgs args) {
  ObjectHooks* hooks = GetObjectHooks();
  Object* target = args.GetPointer<Object>();
  if (hooks != nullptr && target != nullptr) hooks->MoveObject(*this, *target);
  return 1;
}

int Object::TimerCommandCommand(CommandArgs args) {
  const int id = FindCommandId(this, args.GetText128());
  if (id >= 0 && GetWorld() != nullptr) GetWorld()->DelayCommand(*this, id, nullptr, args.Get<float>(128), kScheduleGeneral);
  return 1;
}

// Only commands without arguments are meant to be sent this way. It goes
// down the subtree as far as the work of the scripts running allows.
int Object::SendRecursiveCommandCommand(CommandArgs args) {
  const int id = FindCommandId(this, args.GetText128());
  if (id < 0) return 1;
  const DeletionHold hold;
  SendDown(*this, static_cast<std::uint32_t>(id));
  return 1;
}

int Object::CreateObjectCommand(CommandArgs args) {
  const int classId = FindScriptClassId(args.GetText128());
  if (classId < 0) return 1;
  const std::string name = args.GetText128(128);
  if (FindDirectChild(name) != nullptr) {
    SayObjectMistake(*this, "CreateObject makes a second child named \"" + name + "\", which a path never "
                                                                                "reaches (it finds the first)");
  }
  CreateObject(classId, nullptr, *this, name.c_str());
  return 1;
}

// The answer goes over the name's first word and into the Dword argument
// too, where a script reads a getter's value when its arguments start with
// inputs.
int Object::FindObjectCommand(CommandArgs args) {
  const std::uint32_t found = FindChildByName(args.GetText128()) != nullptr ? 1 : 0;
  args.Set(found);
  args.Set(found, 128);
  return 1;
}

// The clone goes under the Space around this object when it is free to move
// between Spaces or is placed in place, else (and without a Space) under
// this object. Never into the source's own subtree.
int Object::SpawnObjectInPlaceCommand(CommandArgs args) {
  ObjectHooks* hooks = GetObjectHooks();
  Object* source = ResolveObjectPath(this, args.GetText128(), nullptr, nullptr);
  if (source == nullptr || hooks == nullptr) return 1;
  const ObjectPhysics* physics = source->GetPhysics();
  const bool inPlace = (physics && (physics->flags & kPhysicsNotLockedInSpace)) || args.Get<std::int32_t>(128) != 0;
  Object* space = parent_;
  while (space != nullptr && space->GetClassId() != kClassSpace) space = space->GetParent();
  Object* clone = hooks->CloneObject(*source, inPlace && space ? *space : *this, true, true, false);
  if (clone == nullptr) return 1;
  const SpawnPlacement here{GetPositionWS(), GetRotationWS()};
  FinishSpawn(*this, *clone, inPlace ? &here : nullptr);
  return 1;
}

int Object::CollectSaveGameObjects(CommandArgs args) {
  if (HasFlag(kFlagSaveGameEnable)) {
    static_cast<std::vector<Object*>*>(args.Data())->push_back(this);
    return 1;
  }
  SendToChildren(kCommandCollectSaveGameObjects, args.Data());
  return 1;
}

// The engine builds the physics through the wrapper; the message then
// travels down to the children that do not block it. An object deleted by
// the events before it builds nothing.
int Object::CreatePhysicsInternal(CommandArgs) {
  if (!GetActive() || IsRetired()) return 1;
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  SendToChildren(kCommandCreatePhysics, nullptr, kFlagBlockStartPhysics);
  return 1;
}

int Object::StartPhysicsInternal(CommandArgs) {
  if (GetActive()) SendToChildren(kCommandStartPhysics, nullptr, kFlagBlockStartPhysics);
  return 1;
}

int Object::ReleasePhysicsInternal(CommandArgs) {
  ReleasePhysics();
  SetFlag(kFlagMatrixValid, false);
  SendToChildren(kCommandReleasePhysics, nullptr);
  return 1;
}

int Object::StopPhysicsInternal(CommandArgs) {
  SendToChildren(kCommandStopPhysics, nullptr);
  return 1;
}

int Object::SetSpaceInternal(CommandArgs args) {
  space_ = static_cast<Space*>(args.Data());
  return 1;
}

// An object that changes World takes its update registration along.
int Object::SetWorldInternal(CommandArgs args) {
  auto* world = static_cast<World*>(args.Data());
  const bool carryUpdate = HasFlag(kFlagUpdateRegistered) && world != GetWorld();
  if (carryUpdate) DisableUpdate();
  SetWorld(world);
  if (carryUpdate) EnableUpdate();
  return 1;
}

int Object::BroadcastInternal(CommandArgs args) {
  const DeletionHold hold;
  const ObjectAtWork atWork(*this);
  ExecuteCommand(args.Get<std::uint32_t>(), args.GetPointer<void>(4));
  SendToChildren(kCommandBroadcast, args.Data());
  return 1;
}

int Object::RaiseEventInternal(CommandArgs args) {
  if (!GetActive()) return 1;
  const DeletionHold hold;
  FireEvent(args.Get<std::int32_t>(), args.GetPointer<Object>(4));
  FanOutToChildren(*this, kCommandRaiseEvent, args.Data());
  return 1;
}

// A killed parent whose last child is leaving has nothing left to wait for.
int Object::ChildLeavingInternal(CommandArgs) {
  if (HasFlag(kFlagKilled) && GetChildCount() == 1) Delete(true);
  return 1;
}

// Block: two words, position, scale, rotation.
int Object::SetTransformInternal(CommandArgs args) {
  SetPosition(args.Get<Vector3>(8), true);
  SetScale(args.Get<Vector3>(20), true);
  SetRotation(args.Get<Quaternion>(32), true);
  return 1;
}

int Object::GetTransformInternal(CommandArgs args) {
  if (args.Get<std::uint32_t>() == 0) args.Set<std::uint32_t>(48);
  args.Set(GetPosition(), 8);
  args.Set(GetScale(), 20);
  args.Set(GetRotation(), 32);
  return 1;
}

}  // namespace tge
