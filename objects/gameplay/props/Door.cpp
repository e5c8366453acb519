// Door's command table, opening and closing, leaf motion and file record.
#include "objects/gameplay/props/Door.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "core/files/SerializeStream.h"
#include "core/math/Shapes.h"
#include "objects/gameplay/world/Space.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Type 0, the default, is none of these, so Turns and Slides are both false and MoveLeaves never
// moves a leaf.
enum DoorType : std::int32_t { kTurningLeaf = 1, kSlidingLeaf = 2, kTurningPair = 3, kSlidingPair = 4 };

bool Turns(std::int32_t type) { return type == kTurningLeaf || type == kTurningPair; }
bool Slides(std::int32_t type) { return type == kSlidingLeaf || type == kSlidingPair; }
// Only pair types get a Door2 from SetType or have one moved by MoveLeaves.
bool HasPair(std::int32_t type) { return type == kTurningPair || type == kSlidingPair; }

// The rotation that turned by angle about axis gives rotation (as RotateBy
// turns a leaf).
Quaternion TurnedBack(const Quaternion& rotation, const Vector3& axis, float angle) {
  return rotation * AxisAngle(axis, -angle);
}

}  // namespace

// clang-format off
constexpr CommandEntry<Door> Door::kCommands[] = {
    {kSetDoorType, "DoorType", P, 0, {kValueDword}, Member<&Door::SetTypeCommand>, FieldGetter<&Door::type_>},
    {kSetDoorOpenTime, "DoorOpenTime", P, 0, {kValueFloat}, FieldSetter<&Door::openTime_>, FieldGetter<&Door::openTime_>},
    {kSetDoorCloseTime, "DoorCloseTime", P, 0, {kValueFloat}, FieldSetter<&Door::closeTime_>, FieldGetter<&Door::closeTime_>},
    {kSetDoorAutoCloseTime, "DoorAutoCloseTime", P, 0, {kValueFloat}, FieldSetter<&Door::autoCloseTime_>, FieldGetter<&Door::autoCloseTime_>},
    {kSetDoorOpenOnCollision, "DoorOpenOnCollision", P, 0, {kValueBool}, FlagSetter<&Door::doorFlags_, kDoorOpenOnCollision>, FlagGetter<&Door::doorFlags_, kDoorOpenOnCollision>},
    {kSetDoorAutoClose, "DoorAutoClose", P, 0, {kValueBool}, FlagSetter<&Door::doorFlags_, kDoorAutoClose>, FlagGetter<&Door::doorFlags_, kDoorAutoClose>},
    {kSetDoorNoAutoCloseOnCollision, "DoorNoAutoCloseOnCollision", P, 0, {kValueBool}, FlagSetter<&Door::doorFlags_, kDoorNoAutoCloseOnCollision>, FlagGetter<&Door::doorFlags_, kDoorNoAutoCloseOnCollision>},
    {kSetDoorOpenAwayFromOpener, "DoorOpenAwayFromOpener", P, 0, {kValueBool}, FlagSetter<&Door::doorFlags_, kDoorOpenAwayFromOpener>, FlagGetter<&Door::doorFlags_, kDoorOpenAwayFromOpener>},
    {kSetDoorLocked, "DoorLocked", P, 0, {kValueBool}, FlagSetter<&Door::doorFlags_, kDoorLocked>, FlagGetter<&Door::doorFlags_, kDoorLocked>},
    {kSetDoorLockGroup, "DoorLockGroup", P, 0, {kValueDword}, FieldSetter<&Door::lockGroup_>, FieldGetter<&Door::lockGroup_>},
    {kSetDoorOpenLength, "DoorOpenLength", P, 0, {kValueFloat}, FieldSetter<&Door::openLength_>, FieldGetter<&Door::openLength_>},
    {kSetDoorOpenAngle, "DoorOpenAngle", P, 0, {kValueFloat}, FieldSetter<&Door::openAngle_>, FieldGetter<&Door::openAngle_>},
    {kSetDoorOpenAxis, "DoorOpenAxis", P, 0, {kValueVector3}, FieldSetter<&Door::openAxis_>, FieldGetter<&Door::openAxis_>},
    {kDoorOpen, "DoorOpen", C, 0, {}, Member<&Door::OpenCommand>},
    {kDoorClose, "DoorClose", C, 0, {}, Member<&Door::CloseCommand>},
    {kDoorCalculatePlacement, "DoorCalculatePlacement", C, 0, {}, Member<&Door::NothingCommand>},
    {kOnDoorOpen, "OnDoorOpen", E, 0, {}},
    {kOnDoorOpened, "OnDoorOpened", E, 0, {}},
    {kOnDoorClose, "OnDoorClose", E, 0, {}},
    {kOnDoorClosed, "OnDoorClosed", E, 0, {}},
    {kOnDoorLock, "OnDoorLock", E, 0, {}},
    {kOnDoorUnlock, "OnDoorUnlock", E, 0, {}},
    {kOnDoorLocked, "OnDoorLocked", E, 0, {}},
};

std::span<const CommandEntry<Door>> Door::Commands() { return kCommands; }

// clang-format on

Door::Door() : Object(kClassDoor) {}

// The command table answers first. A child-deleted or child-moved notification with an object
// pointer then clears any reference to that child and still falls through to
// Object::ExecuteCommand, so the base class sees it too.
int Door::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Door> handlers(kClassDoor, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if ((id == kCommandChildDeleted || id == kCommandChildMoved) && args != nullptr) {
    ForgetChild(static_cast<const Object*>(args));
  }
  return Object::ExecuteCommand(id, args);
}

Sound* Door::GetSpeaker() const { return run_.speaker.Get(); }

int Door::SetTypeCommand(CommandArgs args) {
  SetType(args.Get<std::int32_t>());
  return 1;
}

// A script open passes no opener, so OpeningRate uses the camera position to choose the side.
int Door::OpenCommand(CommandArgs) {
  Open(nullptr);
  return 1;
}

int Door::CloseCommand(CommandArgs) {
  Close();
  return 1;
}

int Door::NothingCommand(CommandArgs) { return 1; }

void Door::ForgetChild(const Object* child) {
  if (run_.door1 == child) run_.door1.Reset();
  if (run_.door2 == child) run_.door2.Reset();
  if (run_.speaker.Get() == child) run_.speaker.Reset();
}

// Each call adds another DoorFrame mesh, which no reference keeps, plus new leaves and a speaker
// whose references replace the earlier ones; a failed creation leaves its reference null.
void Door::SetType(std::int32_t type) {
  type_ = type;
  CreateObject(kClassMesh, nullptr, *this, "DoorFrame");
  const auto leaf = [this](int classId, const char* name) {
    Object* child = CreateObject(classId, nullptr, *this, name);
    if (child != nullptr) child->SetInheritOrientation(false);
    return child;
  };
  run_.door1.Set(leaf(kClassMesh, "Door1"));
  run_.speaker.Set(static_cast<Sound*>(leaf(kClassSound, "DoorSpeaker")));
  if (HasPair(type)) run_.door2.Set(leaf(kClassMesh, "Door2"));
}

// Run at Precalculate so loaded or copied doors rebind their children by name; the speaker only
// matches a child of class Sound, and any missing child leaves its reference null.
void Door::FindChildren() {
  run_.door1.Set(FindChildByName("Door1"));
  run_.door2.Set(FindChildByName("Door2"));
  run_.speaker.Set(static_cast<Sound*>(FindChildByName("DoorSpeaker", kClassSound)));
}

void Door::JoinConnectionSpace() {
  // Cleared first so a door that is no longer directly inside a connection Space loses the flag
  // when this runs again.
  doorFlags_ &= ~kDoorInConnectionSpace;
  Object* parent = GetParent();
  if (parent == nullptr || parent->GetClassId() != kClassSpace) return;
  auto& space = static_cast<Space&>(*parent);
  if (!space.IsConnection()) return;
  // Any state but kClosed, including kOpening and kClosing, counts as an open doorway.
  space.SetSpaceFlag(kSpaceConnectionOpen, state_ != DoorState::kClosed);
  // Inside a connection Space, a touch always blocks auto close.
  doorFlags_ |= kDoorInConnectionSpace | kDoorNoAutoCloseOnCollision;
  GeometryRecord* geometry = GetPhysics() != nullptr && !GetPhysics()->geometries.empty()
                                 ? GetPhysics()->geometries[0].get()
                                 : nullptr;
  // Only the first geometry record is marked; a door with no physics record or no geometry is left
  // unmarked.
  if (geometry != nullptr) geometry->info |= kGeometryCallback;
}

void Door::Precalculate() {
  // Children come first because both placement records read the leaves; JoinConnectionSpace reads
  // state_ as loaded.
  FindChildren();
  JoinConnectionSpace();
  // Only a door saved fully open records one opening back; a door saved while opening or closing
  // takes its current placement as closed.
  if (state_ == DoorState::kOpen) {
    RecordPlacementBeforeOpening();
  } else {
    RecordClosedPlacement();
  }
  EnableUpdate();
  Object::Precalculate();
}

void Door::RecordClosedPlacement() {
  if (Object* leaf = run_.door1.Get()) {
    closedPosition1_ = leaf->GetPosition();
    closedRotation1_ = leaf->GetRotation();
  }
  if (Object* leaf = run_.door2.Get()) {
    closedPosition2_ = leaf->GetPosition();
    closedRotation2_ = leaf->GetRotation();
  }
}

void Door::RecordPlacementBeforeOpening() {
  // With positive openAngle_ and openTime_, this leaves angleRate_ positive, so a later Close
  // turns the leaves back with the negative rate.
  TakeOpeningSpeeds();
  const bool turns = Turns(type_);
  const Vector3 slide = Slides(type_) ? openAxis_ * openLength_ : Vector3{};
  const float angle = turns ? openAngle_ : 0.0f;
  if (Object* leaf = run_.door1.Get()) {
    // Opening slides Door1 by +slide and Door2 by -slide, so the slide is taken off Door1 and
    // added back to Door2. Example: axis 1,0,0 and length 2, with Door1 at 2,0,0 and Door2 at
    // -2,0,0, records both as closed at the origin.
    Vector3Subtract(closedPosition1_, leaf->GetPosition(), slide);
    closedRotation1_ = TurnedBack(leaf->GetRotation(), openAxis_, angle);
  }
  if (Object* leaf = run_.door2.Get()) {
    Vector3Add(closedPosition2_, leaf->GetPosition(), slide);
    closedRotation2_ = TurnedBack(leaf->GetRotation(), openAxis_, -angle);
  }
}

void Door::TakeOpeningSpeeds() {
  // A zero open time keeps the previous speeds and avoids dividing by zero.
  if (openTime_ == 0) return;
  angleRate_ = openAngle_ / openTime_;
  slideVelocity_ = openAxis_ * (1.0f / openTime_) * openLength_;
}

// Away from the opener: positive when the opener stands on the side Door1's
// local +Z faces.
float Door::OpeningRate(Object* opener) {
  const float rate = openAngle_ / openTime_;
  Object* leaf = run_.door1.Get();
  if ((doorFlags_ & kDoorOpenAwayFromOpener) == 0 || leaf == nullptr) return rate;
  Vector3 normal;
  Vector3TransformNormal(normal, {0, 0, 1}, leaf->GetWorldMatrix());
  Plane plane;
  PlaneFromPointNormal(plane, leaf->GetPositionWS(), normal);
  Vector3 from;
  if (opener != nullptr) {
    from = opener->GetPositionWS();
  } else if (EngineServices* services = GetEngineServices()) {
    from = services->GetView().GetCameraPosition();
  }
  // normal·from + d tells which side of the plane through Door1's position from lies on. A point
  // exactly on the plane gives 0, which takes the negative rate.
  const float side = Vector3Dot(normal, from) + plane.d;
  return side > 0 ? rate : -rate;
}

void Door::Open(Object* opener) {
  if (state_ == DoorState::kClosing) {
    TurnBackToOpen(opener);
    return;
  }
  // An open or opening door ignores the request; a locked one stays closed and only plays Locked
  // and raises the event.
  if (state_ != DoorState::kClosed) return;
  if ((doorFlags_ & kDoorLocked) != 0) {
    Play("Locked");
    FireEvent(Door::kOnDoorLocked, opener);
    return;
  }
  Play("Open");
  // With openTime_ 0 the speeds stay as they were, and the first Update, where doorTimer_ passes
  // 0, finishes the opening at once without moving the leaves.
  if (openTime_ != 0) {
    angleRate_ = OpeningRate(opener);
    slideVelocity_ = openAxis_ * (1.0f / openTime_) * openLength_;
  }
  // Recorded before the state change, from where the leaves stand now, for FinishClosing to
  // restore.
  RecordClosedPlacement();
  doorTimer_ = 0;
  state_ = DoorState::kOpening;
  // The doorway opens only when FireEventStillHere returns true.
  if (FireEventStillHere(Door::kOnDoorOpen, opener)) SetDoorwayOpen(true);
}

// An opening door turns back from where it is: its closing takes the part
// of the closing time that its opening had covered.
void Door::Close() {
  if (state_ != DoorState::kOpen && state_ != DoorState::kOpening) return;
  // A door still opening has covered the fraction PartDone gives; an open one counts as fully
  // open.
  const float opened = state_ == DoorState::kOpening ? PartDone(openTime_) : 1.0f;
  Play("Close");
  if (closeTime_ != 0) {
    const float rate = openAngle_ / closeTime_;
    // The new rate takes the opposite sign of the current one, so each leaf turns back the way it
    // came.
    angleRate_ = angleRate_ > 0 ? -rate : rate;
    slideVelocity_ = openAxis_ * openLength_ * (-1.0f / closeTime_);
  }
  // Starting the timer part-way leaves closeTime_ times opened to run. Example: openTime_ 2,
  // closeTime_ 4, stopped 0.5 s into opening, gives opened 0.25 and doorTimer_ 3, so closing runs
  // 1 s and turns back a quarter of openAngle_.
  doorTimer_ = closeTime_ * (1.0f - opened);
  state_ = DoorState::kClosing;
  // The doorway stays open until FinishClosing; closing is not refused for a locked door.
  FireEvent(Door::kOnDoorClose, nullptr);
}

// A closing door opens again from where it is, the way it first opened;
// its closed placement stays the one recorded when it first opened.
void Door::TurnBackToOpen(Object* opener) {
  // Example: closeTime_ 4 and doorTimer_ 3 give closed 0.75; with openTime_ 2 the timer restarts
  // at 0.5, leaving 1.5 s of opening.
  const float closed = PartDone(closeTime_);
  Play("Open");
  if (openTime_ != 0) {
    const float rate = openAngle_ / openTime_;
    // Flipping the closing rate's sign restores the side the door first opened to, and OpeningRate
    // is not asked again.
    angleRate_ = angleRate_ > 0 ? -rate : rate;
    slideVelocity_ = openAxis_ * (1.0f / openTime_) * openLength_;
  }
  doorTimer_ = openTime_ * (1.0f - closed);
  state_ = DoorState::kOpening;
  if (FireEventStillHere(Door::kOnDoorOpen, opener)) SetDoorwayOpen(true);
}

// Clamped to 1, and a time of zero or less counts as done. Example: doorTimer_ 1 of a 4 s move
// gives 0.25.
float Door::PartDone(float time) const { return time > 0 ? std::min(doorTimer_ / time, 1.0f) : 1.0f; }

void Door::Update() {
  // An inactive door neither moves nor clears kDoorCollided.
  if (!GetActive()) return;
  const float dt = GetFrameTime();
  switch (state_) {
    case DoorState::kOpening:
      doorTimer_ += dt;
      // The move ends on the first frame whose timer passes the move's time, and that frame's step
      // is not passed to MoveLeaves.
      if (doorTimer_ > openTime_) {
        FinishOpening();
      } else {
        MoveLeaves(dt);
      }
      break;
    case DoorState::kClosing:
      doorTimer_ += dt;
      if (doorTimer_ > closeTime_) {
        FinishClosing();
      } else {
        MoveLeaves(dt);
      }
      break;
    case DoorState::kOpen:
      if ((doorFlags_ & kDoorAutoClose) == 0) break;
      doorTimer_ += dt;
      // FinishOpening reset doorTimer_, so this counts from fully open.
      if (doorTimer_ <= autoCloseTime_) break;
      // A blocked door keeps its timer running, so it closes on the first frame without contact.
      if ((doorFlags_ & kDoorNoAutoCloseOnCollision) != 0 && (doorFlags_ & kDoorCollided) != 0) break;
      Close();
      break;
    case DoorState::kClosed:
      break;
  }
  // Cleared every active frame, so a touch keeps blocking auto close only while contacts keep
  // arriving through HandleContact.
  doorFlags_ &= ~kDoorCollided;
}

void Door::MoveLeaves(float dt) {
  Object* first = run_.door1.Get();
  // A Door2 child of a one-leaf type is never moved.
  Object* second = HasPair(type_) ? run_.door2.Get() : nullptr;
  if (Turns(type_)) {
    if (first != nullptr) first->RotateBy(AxisAngle(openAxis_, angleRate_ * dt));
    // Door2 turns or slides opposite to Door1 by the same amount each frame.
    if (second != nullptr) second->RotateBy(AxisAngle(openAxis_, -angleRate_ * dt));
  } else if (Slides(type_)) {
    if (first != nullptr) first->AddPosition(slideVelocity_ * dt);
    if (second != nullptr) second->AddPosition(slideVelocity_ * -dt);
  }
}

void Door::FinishOpening() {
  Play("Opened");
  doorTimer_ = 0;
  state_ = DoorState::kOpen;
  FireEvent(Door::kOnDoorOpened, nullptr);
}

void Door::FinishClosing() {
  Play("Closed");
  // Snapping to the recorded placement makes closing end exactly closed, whatever the frame steps
  // added up to.
  if (Object* leaf = run_.door1.Get()) {
    leaf->SetPosition(closedPosition1_, true);
    leaf->SetRotation(closedRotation1_, true);
  }
  if (Object* leaf = run_.door2.Get()) {
    leaf->SetPosition(closedPosition2_, true);
    leaf->SetRotation(closedRotation2_, true);
  }
  doorTimer_ = 0;
  state_ = DoorState::kClosed;
  if (FireEventStillHere(Door::kOnDoorClosed, nullptr)) SetDoorwayOpen(false);
}

void Door::Play(const char* entry) {
  if (Sound* speaker = run_.speaker.Get()) speaker->PlaySoundEntry(entry);
}

void Door::SetDoorwayOpen(bool open) {
  Object* parent = GetParent();
  // Only a door that JoinConnectionSpace flagged sends anything; the value goes through the
  // parent's command interface as a 32-bit 1 or 0.
  if ((doorFlags_ & kDoorInConnectionSpace) == 0 || parent == nullptr) return;
  std::int32_t value = open ? 1 : 0;
  parent->ExecuteCommand(Space::kSetSpaceConnectionOpen, &value);
}

int Door::HandleContact(GeometryRecord*, GeometryRecord*, ContactParameters*, int) {
  // Only marks the contact for Update's auto close check; it never opens the door, whatever
  // kDoorOpenOnCollision says.
  doorFlags_ |= kDoorCollided;
  return 0;
}

bool Door::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Files before version 1 carry only the base object's data, and the door keeps its current
  // fields.
  if (stream.GetVersion() < 1) return !stream.Failed();
  // The header marks kDoorRunningBits as never saved; the fields below follow in a fixed order
  // that reading and writing share, so any change alters the file layout.
  stream.SerializeFlags(doorFlags_, kDoorRunningBits);
  stream.Serialize(type_);
  auto state = static_cast<std::int32_t>(state_);
  // state_ passes through a 32-bit local so writing and reading use the same width; on reading it
  // is checked before it is stored.
  stream.Serialize(state);
  for (float* value : {&openTime_, &closeTime_, &autoCloseTime_}) stream.Serialize(*value);
  stream.Serialize(lockGroup_);
  stream.Serialize(openAxis_);
  stream.Serialize(openLength_);
  stream.Serialize(openAngle_);
  // A state the door does not know reads as Closed.
  if (!stream.IsWriting()) state_ = state >= 0 && state <= 3 ? static_cast<DoorState>(state) : DoorState::kClosed;
  return !stream.Failed();
}

}  // namespace tge
