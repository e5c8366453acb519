// Trigger's command table, contact recording, events and file record.
#include "objects/gameplay/props/Trigger.h"

#include <array>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// Enter and exit at least this far apart.
constexpr float kStateMinTime = 0.1f;
// SetEnableCommand and ActionStart reset stateTimer_ to this value. It already exceeds
// kStateMinTime, so the first contact after enabling enters on the next update instead of waiting
// 0.1 s.
constexpr float kStateTimerStart = 10000.0f;
// Files before this version knew no disabled trigger.
constexpr int kEnableSavedVersion = 17;

// "OnTriggerEnter%d" and "OnTriggerExit%d" for groups 1 to 32, enter and exit
// of one group together.
std::span<const CommandEntry<Trigger>> GroupEvents() {
  // The names are built once, apart from the table, because each table entry keeps a c_str pointer
  // into this vector. Enter and exit alternate: for group 3 (i = 2), names[4] is "OnTriggerEnter3"
  // and names[5] is "OnTriggerExit3".
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (int n = 1; n <= Trigger::kGroupCount; ++n) {
      made.push_back("OnTriggerEnter" + std::to_string(n));
      made.push_back("OnTriggerExit" + std::to_string(n));
    }
    return made;
  }();
  // Enter ids run from kOnTriggerEnter1 and exit ids from kOnTriggerExit1, one per group index i.
  // UpdateGroups and FlushGroups fire them by the same offset.
  static const std::vector<CommandEntry<Trigger>> table = [] {
    std::vector<CommandEntry<Trigger>> made;
    for (int i = 0; i < Trigger::kGroupCount; ++i) {
      made.push_back({Trigger::kOnTriggerEnter1 + i, names[static_cast<std::size_t>(i * 2)].c_str(), E, 0, {}});
      made.push_back({Trigger::kOnTriggerExit1 + i, names[static_cast<std::size_t>(i * 2 + 1)].c_str(), E, 0, {}});
    }
    return made;
  }();
  // The span views a function-static vector, so it stays valid for the program's life.
  return table;
}

}  // namespace

// clang-format off
constexpr CommandEntry<Trigger> Trigger::kCommands[] = {
    {kSetCollisionRepeatTime, "CollisionRepeatTime", P, 0, {kValueFloat}, FieldSetter<&Trigger::collisionRepeatTime_>, FieldGetter<&Trigger::collisionRepeatTime_>},
    {kSetTriggerRadius, "TriggerRadius", P, 0, {kValueFloat}, Member<&Trigger::SetRadiusCommand>, Member<&Trigger::GetRadiusCommand>},
    {kSetTriggerEnable, "TriggerEnable", P, 0, {kValueBool}, Member<&Trigger::SetEnableCommand>, Member<&Trigger::GetEnableCommand>},
    {kSetTriggerEnableGroupEvent, "TriggerEnableGroupEvent", P, 0, {kValueBool}, Member<&Trigger::SetGroupEventsCommand>, Member<&Trigger::GetGroupEventsCommand>},
    {kOnTriggerEnter, "OnTriggerEnter", E, 0, {}},
    {kOnTriggerExit, "OnTriggerExit", E, 0, {}},
    {kOnTriggerCollision, "OnTriggerCollision", E, 0, {}},
};

// Only the fixed entries; the generated per-group events are registered separately in
// RegisterTriggerCommands.
std::span<const CommandEntry<Trigger>> Trigger::Commands() { return kCommands; }
// clang-format on

Trigger::Trigger() : Object(kClassTrigger) {}

// Table handlers answer first. Anything they leave goes through the switch and then on to
// Object::ExecuteCommand. CreatePhysics is the exception: on an inactive or disabled trigger it
// returns 1 without reaching the base. A disabled one still forwards the physics start to its
// children, so they get their bodies although it makes no sensor.
int Trigger::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Trigger> handlers(kClassTrigger, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandActionStartStep: ActionStart(); break;
    case kCommandActionStopStep: ActionStop(); break;
    case kCommandActionKillStep: ActionKill(); break;
    case kCommandCreatePhysics:
      if (!GetActive()) return 1;
      if ((triggerFlags_ & kEnable) == 0) {
        PassPhysicsStartToChildren(*this, args);
        return 1;
      }
      SayIfShapeless(*this);
      // Starting the timer at the repeat time makes the first OnTriggerCollision fire on the first
      // update with a contact, since any positive dt pushes it past.
      collisionTimer_ = collisionRepeatTime_;
      break;
    case kCommandInitializeNewObject:
      AddEmptyEventScript(*this, "OnTriggerEnter");
      InitializeSensor(*this, 1.0f, 2);
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

int Trigger::SetRadiusCommand(CommandArgs args) {
  // The radius is stored as the sensor's x dimension. GetRadiusCommand reads it back, and reads 0
  // when there is no sensor.
  ResizeSensor(*this, {args.Get<float>(), 0, 0});
  return 1;
}

int Trigger::GetRadiusCommand(CommandArgs args) {
  const GeometryRecord* sensor = GetSensor(*this);
  args.Set<float>(sensor != nullptr ? sensor->dimension.x : 0.0f);
  return 1;
}

// Switching off raises no exit; switching on starts outside.
int Trigger::SetEnableCommand(CommandArgs args) {
  StoreFlagArgument(triggerFlags_, kEnable, args);
  if ((triggerFlags_ & kEnable) != 0) {
    // Clearing kInside with the timer already past 0.1 s means an object standing in the sensor
    // raises OnTriggerEnter on the next update.
    triggerFlags_ &= ~kInside;
    stateTimer_ = kStateTimerStart;
    EnableGeometries();
  } else {
    DisableGeometries();
  }
  return 1;
}

int Trigger::GetEnableCommand(CommandArgs args) { return LoadFlagArgument(triggerFlags_, kEnable, args); }

int Trigger::SetGroupEventsCommand(CommandArgs args) { return StoreFlagArgument(triggerFlags_, kGroupEvents, args); }

int Trigger::GetGroupEventsCommand(CommandArgs args) { return LoadFlagArgument(triggerFlags_, kGroupEvents, args); }

void Trigger::ActionStart() {
  ObjectHooks* hooks = GetObjectHooks();
  // A disabled trigger skipped making its sensor in CreatePhysics, and Leave destroys it, so the
  // physics is made again only in that case.
  if ((triggerFlags_ & kEnable) == 0 && hooks != nullptr) hooks->CreateObjectPhysics(*this);
  stateTimer_ = kStateTimerStart;
  triggerFlags_ = (triggerFlags_ | kEnable) & ~kInside;
  run_.currentContact.Reset();
  run_.lastContact.Reset();
  collisionTimer_ = collisionRepeatTime_;
}

void Trigger::ActionStop() {
  // The exit reports the object the previous Update saw. Leave runs before kEnable is cleared and
  // also destroys the physics.
  if ((triggerFlags_ & kEnable) != 0) Leave(run_.lastContact.Get());
  triggerFlags_ &= ~kEnable;
}

// A kill raises the exit with what was reported since the last update.
void Trigger::ActionKill() {
  // A second kill finds kEnable already cleared and does nothing.
  if ((triggerFlags_ & kEnable) == 0) return;
  triggerFlags_ &= ~kEnable;
  Leave(run_.currentContact.Get());
}

void Trigger::Leave(Object* sender) {
  const DeletionHold hold;
  // With no sender, no exit is raised, but the groups are still flushed and the physics destroyed.
  if (sender != nullptr) FireEvent(kOnTriggerExit, sender);
  run_.currentContact.Reset();
  run_.lastContact.Reset();
  FlushGroups();
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->DestroyObjectPhysics(*this);
}

void Trigger::FlushGroups() {
  // Only a scripted group that was occupied at the last update raises its exit, naming the object
  // that entered. An occupant reported since then raises nothing.
  if ((triggerFlags_ & kGroupEvents) == 0) return;
  for (int i = 0; i < static_cast<int>(run_.groups.size()); ++i) {
    TriggerGroup& group = run_.groups[static_cast<std::size_t>(i)];
    if (!group.hasScript) continue;
    if (group.previousOccupant) FireEvent(kOnTriggerExit1 + i, group.enteredObject.Get());
    group.enteredObject.Reset();
    group.previousOccupant.Reset();
    group.currentOccupant.Reset();
  }
}

// Called inside the physics step: records only.
// The level's geometry never enters: a sphere reaching into the floor would
// otherwise stay inside for good.
int Trigger::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters*, int) {
  Object* owner = ContactObject(other);
  if ((triggerFlags_ & kEnable) == 0 || owner == nullptr) return 0;
  run_.currentContact.Set(owner);
  if ((triggerFlags_ & kGroupEvents) != 0 && !run_.groups.empty()) {
    // Bit i of the trigger's collision bits and the other object's category bits selects group i +
    // 1. For example, 0x6 & 0x4 gives 0x4, which is group 3. The groups are empty when
    // Precalculate found group events off, even if the flag was set afterwards.
    const std::uint32_t bits = own->collisionBits & other->categoryBits;
    for (int i = 0; i < kGroupCount; ++i) {
      TriggerGroup& group = run_.groups[static_cast<std::size_t>(i)];
      if (group.hasScript && (bits & (1u << i)) != 0) group.currentOccupant.Set(owner);
    }
  }
  // Wakes Update so it consumes the recorded contact.
  EnableUpdate();
  return 0;
}

void Trigger::Update() {
  // Order matters. Collision, groups and enter/exit all read this frame's contact, then it moves
  // to lastContact and is cleared. HandleContact must report again every step, or the trigger
  // counts as left.
  if (!GetActive() || (triggerFlags_ & kEnable) == 0 || HasFlag(kFlagKilled)) return;
  const DeletionHold hold;
  const float dt = GetFrameTime();
  stateTimer_ += dt;
  // A repeat time of 0 or less turns the collision event off. The timer advances only while
  // something touches the sensor.
  if ((triggerFlags_ & kHasCollisionScript) != 0 && collisionRepeatTime_ > 0 && run_.currentContact) {
    collisionTimer_ += dt;
    if (collisionTimer_ > collisionRepeatTime_) {
      FireEvent(kOnTriggerCollision, run_.currentContact.Get());
      collisionTimer_ = 0;
    }
  }
  if ((triggerFlags_ & kGroupEvents) != 0) UpdateGroups();
  UpdateEnterAndExit();
  run_.lastContact = run_.currentContact;
  run_.currentContact.Reset();
}

// Group events follow presence from frame to frame, without the 0.1 s rule.
void Trigger::UpdateGroups() {
  for (int i = 0; i < static_cast<int>(run_.groups.size()); ++i) {
    TriggerGroup& group = run_.groups[static_cast<std::size_t>(i)];
    if (!group.hasScript) continue;
    if (group.currentOccupant && !group.previousOccupant) {
      // Remembered so the exit names the object that entered, even when another occupant replaced
      // it meanwhile.
      group.enteredObject = group.currentOccupant;
      FireEvent(kOnTriggerEnter1 + i, group.enteredObject.Get());
    } else if (!group.currentOccupant && group.previousOccupant) {
      group.previousOccupant.Reset();
      FireEvent(kOnTriggerExit1 + i, group.enteredObject.Get());
      group.enteredObject.Reset();
    }
    group.previousOccupant = group.currentOccupant;
    group.currentOccupant.Reset();
  }
}

void Trigger::UpdateEnterAndExit() {
  const bool inside = (triggerFlags_ & kInside) != 0;
  // Each change needs more than 0.1 s since the last one. If an enter happens at t = 0 and contact
  // is lost at 0.05 s, no exit comes before 0.1 s. A contact returning before then gives no
  // exit-enter pair. The exit names enteredObject_, not the last object seen.
  if (run_.currentContact && !inside && stateTimer_ > kStateMinTime) {
    triggerFlags_ |= kInside;
    stateTimer_ = 0;
    enteredObject_ = run_.currentContact;
    FireEvent(kOnTriggerEnter, run_.currentContact.Get());
  } else if (!run_.currentContact && inside && stateTimer_ > kStateMinTime) {
    run_.lastContact.Reset();
    FireEvent(kOnTriggerExit, enteredObject_.Get());
    stateTimer_ = 0;
    triggerFlags_ &= ~kInside;
  }
}

void Trigger::Precalculate() {
  Object::Precalculate();
  // The script flags are recomputed on every call. The groups are rebuilt only when group events
  // are on, so turning them on later leaves no groups until the next Precalculate.
  triggerFlags_ &= ~(kHasEnterScript | kHasExitScript | kHasCollisionScript);
  if (HasScriptFor(kOnTriggerEnter)) triggerFlags_ |= kHasEnterScript;
  if (HasScriptFor(kOnTriggerExit)) triggerFlags_ |= kHasExitScript;
  if (HasScriptFor(kOnTriggerCollision)) triggerFlags_ |= kHasCollisionScript;
  collisionTimer_ = collisionRepeatTime_;
  run_.groups.clear();
  if ((triggerFlags_ & kGroupEvents) == 0) return;
  run_.groups.resize(kGroupCount);
  for (int i = 0; i < kGroupCount; ++i) {
    run_.groups[static_cast<std::size_t>(i)].hasScript =
        HasScriptFor(kOnTriggerEnter1 + i) || HasScriptFor(kOnTriggerExit1 + i);
  }
}

bool Trigger::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 records hold neither the flags nor the repeat time. Only the kRunningBits flags are
  // read or written.
  if (stream.GetVersion() >= 1) {
    stream.SerializeFlags(triggerFlags_, kRunningBits);
    stream.Serialize(collisionRepeatTime_);
  }
  // This runs after the flags are read, so in those old files it overrides a cleared enable bit.
  if (!stream.IsWriting() && stream.GetVersion() < kEnableSavedVersion) triggerFlags_ |= kEnable;
  return !stream.Failed();
}

// The group-event table is added under the same class id after the fixed table and DescribeTrigger
// are registered.
void RegisterTriggerCommands() {
  RegisterTableType<Trigger>(kClassTrigger, Trigger::Commands(), &DescribeTrigger);
  RegisterCommandTable<Trigger>(BuildCommandRegistry(), kClassTrigger, GroupEvents());
}

}  // namespace tge
