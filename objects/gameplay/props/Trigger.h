// Trigger (class 16): an invisible sensor volume that raises script events
// for what touches it: an enter when something comes in, an exit once the
// volume is empty again (enter and exit at least 0.1 s apart), a repeated
// collision event while something stays, and an enter and exit per
// collision group whose events have scripts.
//
// Its sensor is geometry 0, an event-only sphere with the Callback flag:
// HandleContact, inside the physics step, only records the owner of what
// touched it; Update, in the same frame's tick, turns that into events.
// Everything remembered across frames is held weakly, so an object deleted
// while inside leaves with its exit raised without a sender.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"

namespace tge {

// One collision group's occupants: seen in the previous and the current
// frame, and the sender of the group's events.
struct TriggerGroup {
  ObjectRef<> previousOccupant;
  ObjectRef<> currentOccupant;
  ObjectRef<> enteredObject;
  bool hasScript = false;
};

class Trigger : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetCollisionRepeatTime = 4000,
    kGetCollisionRepeatTime = 4001,
    kSetTriggerRadius = 4002,
    kGetTriggerRadius = 4003,
    kSetTriggerEnable = 4004,
    kGetTriggerEnable = 4005,
    kSetTriggerEnableGroupEvent = 4006,
    kGetTriggerEnableGroupEvent = 4007,
    kOnTriggerEnter = 4008,
    kOnTriggerExit = 4009,
    kOnTriggerCollision = 4010,
    // OnTriggerEnter1 to OnTriggerEnter32, then OnTriggerExit1 to
    // OnTriggerExit32.
    kOnTriggerEnter1 = 4011,
    kOnTriggerExit1 = 4043,
  };

  static constexpr std::uint32_t kEnable = 1;
  static constexpr std::uint32_t kInside = 2;
  static constexpr std::uint32_t kGroupEvents = 4;
  static constexpr std::uint32_t kHasEnterScript = 0x100;
  static constexpr std::uint32_t kHasExitScript = 0x200;
  static constexpr std::uint32_t kHasCollisionScript = 0x400;
  // What the running trigger finds out for itself: never saved.
  static constexpr std::uint32_t kRunningBits = kInside | kHasEnterScript | kHasExitScript | kHasCollisionScript;
  static constexpr int kGroupCount = 32;

  static std::span<const CommandEntry<Trigger>> Commands();
  static const CommandEntry<Trigger> kCommands[];

  Trigger();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  std::uint32_t GetTriggerFlags() const { return triggerFlags_; }
  bool HasGroups() const { return !run_.groups.empty(); }
  // The object that entered and is still inside; null when none.
  Object* GetObjectInside() const { return (triggerFlags_ & kInside) != 0 ? enteredObject_.Get() : nullptr; }

 protected:
  friend class ObjectFactory;
  Trigger(const Trigger&) = default;

 private:
  int SetRadiusCommand(CommandArgs args);
  int GetRadiusCommand(CommandArgs args);
  int SetEnableCommand(CommandArgs args);
  int GetEnableCommand(CommandArgs args);
  int SetGroupEventsCommand(CommandArgs args);
  int GetGroupEventsCommand(CommandArgs args);

  void ActionStart();
  void ActionStop();
  void ActionKill();
  // Raises the exit of every group still occupied and forgets them all.
  void FlushGroups();
  // Raises the exit with sender, forgets the contacts and the groups and
  // releases the physics.
  void Leave(Object* sender);
  void UpdateGroups();
  void UpdateEnterAndExit();

  float collisionRepeatTime_ = 0;
  float collisionTimer_ = 0;
  float stateTimer_ = 10000.0f;
  ObjectRef<> enteredObject_;
  std::uint32_t triggerFlags_ = kEnable;

  // What the trigger sees while it runs: the objects in it last step and this
  // one, and each group's occupants. A copy starts with none.
  struct Runtime {
    ObjectRef<> lastContact;
    ObjectRef<> currentContact;
    // Empty until Precalculate builds them with group events on.
    std::vector<TriggerGroup> groups;
  };
  NotCopied<Runtime> run_;
};

void RegisterTriggerCommands();
// Hands the type's reference text (TriggerDocs.cpp) to the registry.
void DescribeTrigger();

}  // namespace tge
