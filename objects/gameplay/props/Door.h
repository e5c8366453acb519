// Door (class 37): a scripted door of one or two leaves (the children
// "Door1" and "Door2") that turn about an axis or slide along it over a set
// time, moved through their transforms rather than by physics. A "DoorSpeaker"
// Sound child plays the door's sounds; a door can close by itself, be
// locked, and raises an event at each step. Standing directly in a
// connection Space, it opens and closes that doorway with itself.
//
// The leaves' closed placement is recorded whenever opening starts, and at
// Precalculate (a door loaded open records it one full opening back), so
// closing always ends exactly where the leaves stood closed.
#pragma once
#include <cstdint>
#include <span>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"

namespace tge {

class Sound;

enum class DoorState : std::int32_t { kClosed = 0, kOpen = 1, kClosing = 2, kOpening = 3 };

// doorFlags.
inline constexpr std::uint32_t kDoorOpenOnCollision = 0x1;
inline constexpr std::uint32_t kDoorAutoClose = 0x2;
inline constexpr std::uint32_t kDoorNoAutoCloseOnCollision = 0x4;
inline constexpr std::uint32_t kDoorOpenAwayFromOpener = 0x8;
inline constexpr std::uint32_t kDoorLocked = 0x10;
inline constexpr std::uint32_t kDoorCollided = 0x80;
inline constexpr std::uint32_t kDoorInConnectionSpace = 0x100;
// What the running door finds out for itself: never saved.
inline constexpr std::uint32_t kDoorRunningBits = kDoorCollided | kDoorInConnectionSpace;

class Door : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetDoorType = 9250,
    kGetDoorType = 9251,
    kSetDoorOpenTime = 9252,
    kGetDoorOpenTime = 9253,
    kSetDoorCloseTime = 9254,
    kGetDoorCloseTime = 9255,
    kSetDoorAutoCloseTime = 9256,
    kGetDoorAutoCloseTime = 9257,
    kSetDoorOpenOnCollision = 9258,
    kGetDoorOpenOnCollision = 9259,
    kSetDoorAutoClose = 9260,
    kGetDoorAutoClose = 9261,
    kSetDoorNoAutoCloseOnCollision = 9262,
    kGetDoorNoAutoCloseOnCollision = 9263,
    kSetDoorOpenAwayFromOpener = 9264,
    kGetDoorOpenAwayFromOpener = 9265,
    kSetDoorLocked = 9266,
    kGetDoorLocked = 9267,
    kSetDoorLockGroup = 9268,
    kGetDoorLockGroup = 9269,
    kSetDoorOpenLength = 9270,
    kGetDoorOpenLength = 9271,
    kSetDoorOpenAngle = 9272,
    kGetDoorOpenAngle = 9273,
    kSetDoorOpenAxis = 9274,
    kGetDoorOpenAxis = 9275,
    kDoorOpen = 9276,
    kDoorClose = 9277,
    kDoorCalculatePlacement = 9278,
    kOnDoorOpen = 9279,
    kOnDoorOpened = 9280,
    kOnDoorClose = 9281,
    kOnDoorClosed = 9282,
    kOnDoorLock = 9283,
    kOnDoorUnlock = 9284,
    kOnDoorLocked = 9285,
  };

  static std::span<const CommandEntry<Door>> Commands();
  static const CommandEntry<Door> kCommands[];

  Door();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  // A closed door opens, and a closing one turns back; opener may be null
  // (the camera decides the side then).
  void Open(Object* opener);
  // An open door closes, and an opening one turns back.
  void Close();
  DoorState GetState() const { return state_; }
  int IsInConnectionSpace() const { return (doorFlags_ & kDoorInConnectionSpace) != 0 ? 1 : 0; }
  // Adds a frame, one or two leaves and a speaker as children.
  void SetType(std::int32_t type);

  std::uint32_t GetDoorFlags() const { return doorFlags_; }
  Object* GetLeaf1() const { return run_.door1.Get(); }
  Object* GetLeaf2() const { return run_.door2.Get(); }
  Sound* GetSpeaker() const;

 protected:
  friend class ObjectFactory;
  Door(const Door&) = default;

 private:
  int SetTypeCommand(CommandArgs args);
  int OpenCommand(CommandArgs args);
  int CloseCommand(CommandArgs args);
  int NothingCommand(CommandArgs args);
  // 185 and 186: a leaf or the speaker deleted or moved away.
  void ForgetChild(const Object* child);

  void FindChildren();
  void JoinConnectionSpace();
  void RecordClosedPlacement();
  // For a door loaded open: the placement one full opening back.
  void RecordPlacementBeforeOpening();
  // The speeds an opening without a side preference takes.
  void TakeOpeningSpeeds();
  float OpeningRate(Object* opener);
  void TurnBackToOpen(Object* opener);
  // The part of a move of the given time that doorTimer_ has covered.
  float PartDone(float time) const;
  void MoveLeaves(float dt);
  void FinishOpening();
  void FinishClosing();
  void Play(const char* entry);
  void SetDoorwayOpen(bool open);

  std::int32_t type_ = 0;
  DoorState state_ = DoorState::kClosed;
  float openTime_ = 0;
  float closeTime_ = 0;
  float autoCloseTime_ = 0;
  std::int32_t lockGroup_ = 0;
  Vector3 openAxis_{0, 1, 0};
  float openLength_ = 0;
  float openAngle_ = 0;
  Vector3 slideVelocity_{};
  Vector3 closedPosition1_{}, closedPosition2_{};
  float angleRate_ = 0;
  Quaternion closedRotation1_{}, closedRotation2_{};
  float doorTimer_ = 0;
  std::uint32_t doorFlags_ = 0;

  // The leaves and speaker, found at link. A copy finds its own.
  struct Runtime {
    ObjectRef<> door1, door2;
    ObjectRef<Sound> speaker;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (DoorDocs.cpp) to the registry.
void DescribeDoor();

}  // namespace tge
