// Horse's command table, tree, linking, physics start and file record.
#include "objects/gameplay/characters/Horse.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/characters/CharacterBody.h"
#include "objects/gameplay/characters/HorseRecording.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"

namespace tge {
namespace {

// Flag column of the two animation commands.
constexpr int S = kCommandSetter;

// Recording command ids that ExecuteCommand reacts to before passing them on or answering them
// itself.
constexpr std::uint32_t kStopRecording = 199, kPauseRecording = 200, kResumeRecording = 201, kPlayRecording = 202,
                        kAddRecordingKey = 204, kPlayRecordingKey = 205;
// BoneRotation replaces the animated rotation of the bent bones.
constexpr std::int32_t kBoneRotationReplaces = 2;
// Bit in an animation entry's flags that marks root motion; OnAnimationStarted reads it.
constexpr std::uint32_t kEntryRootMotion = 0x2;

}  // namespace

// clang-format off
using H = Horse;
// Only the setter ids are listed; each getter id is its setter's id plus one. The gait rows go
// through SetGait and GetGait on HorseGaits fields, and the three event rows have no handlers.
constexpr CommandEntry<Horse> Horse::kCommands[] = {
    {kSetHorseHealth, "HorseHealth", P, 0, {kValueFloat}, FieldSetter<&H::health_>, FieldGetter<&H::health_>},
    {kSetHorseMaxHealth, "HorseMaxHealth", P, 0, {kValueFloat}, FieldSetter<&H::maxHealth_>, FieldGetter<&H::maxHealth_>},
    {kSetHorseEndurance, "HorseEndurance", P, 0, {kValueFloat}, FieldSetter<&H::endurance_>, FieldGetter<&H::endurance_>},
    {kSetHorseMaxEndurance, "HorseMaxEndurance", P, 0, {kValueFloat}, FieldSetter<&H::maxEndurance_>, FieldGetter<&H::maxEndurance_>},
    {kSetHorseVision, "HorseVision", P, 0, {kValueFloat}, FieldSetter<&H::vision_>, FieldGetter<&H::vision_>},
    {kSetHorseMaxVision, "HorseMaxVision", P, 0, {kValueFloat}, FieldSetter<&H::maxVision_>, FieldGetter<&H::maxVision_>},
    {kSetHorseHearing, "HorseHearing", P, 0, {kValueFloat}, FieldSetter<&H::hearing_>, FieldGetter<&H::hearing_>},
    {kSetHorseMaxHearing, "HorseMaxHearing", P, 0, {kValueFloat}, FieldSetter<&H::maxHearing_>, FieldGetter<&H::maxHearing_>},
    {kSetHorseExhaustion, "HorseExhaustion", P, 0, {kValueFloat}, FieldSetter<&H::exhaustion_>, FieldGetter<&H::exhaustion_>},
    {kSetHorseMaxExhaustion, "HorseMaxExhaustion", P, 0, {kValueFloat}, FieldSetter<&H::maxExhaustion_>, FieldGetter<&H::maxExhaustion_>},
    {kAddHorseHealth, "AddHorseHealth", C, 0, {kValueFloat}, Member<&H::AddHealthCommand>},
    {kSetHorseMinSpeed, "HorseMinSpeed", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::minSpeed>>, Member<&H::GetGait<&HorseGaits::minSpeed>>},
    {kSetHorseMaxSpeed, "HorseMaxSpeed", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::maxSpeed>>, Member<&H::GetGait<&HorseGaits::maxSpeed>>},
    {kSetHorseSpeedChangeStep, "HorseSpeedChangeStep", P, 0, {kValueFloat}, FieldSetter<&H::speedChangeStep_>, FieldGetter<&H::speedChangeStep_>},
    {kSetHorseMinSpeedChangeTime, "HorseMinSpeedChangeTime", P, 0, {kValueFloat}, FieldSetter<&H::minSpeedChangeTime_>, FieldGetter<&H::minSpeedChangeTime_>},
    {kSetHorseWalkTreshold, "HorseWalkTreshold", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::walk>>, Member<&H::GetGait<&HorseGaits::walk>>},
    {kSetHorseTrotTreshold, "HorseTrotTreshold", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::trot>>, Member<&H::GetGait<&HorseGaits::trot>>},
    {kSetHorseCanterTreshold, "HorseCanterTreshold", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::canter>>, Member<&H::GetGait<&HorseGaits::canter>>},
    {kSetHorseGallopTreshold, "HorseGallopTreshold", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::gallop>>, Member<&H::GetGait<&HorseGaits::gallop>>},
    {kSetHorseReverseTreshold, "HorseReverseTreshold", P, 0, {kValueFloat}, Member<&H::SetGait<&HorseGaits::reverse>>, Member<&H::GetGait<&HorseGaits::reverse>>},
    {kSetHorseCurrentMaxSpeed, "HorseCurrentMaxSpeed", P, 0, {kValueFloat}, FieldSetter<&H::currentMaxSpeed_>, FieldGetter<&H::currentMaxSpeed_>},
    {kSetHorseSpeed, "HorseSpeed", P, 0, {kValueFloat}, FieldSetter<&H::speed_>, FieldGetter<&H::speed_>},
    {kSetHorseJumpEnable, "HorseJumpEnable", P, 0, {kValueBool}, Member<&H::SetJumpEnableCommand>, Member<&H::GetJumpEnableCommand>},
    {kSetHorseState, "HorseState", P, 0, {kValueDword}, Member<&H::SetStateCommand>, Member<&H::GetStateCommand>},
    {kHorsePlayAnimation, "HorsePlayAnimation", C, S, {kValueString}, Member<&H::PlayAnimationCommand>},
    {kHorseNextAnimation, "HorseNextAnimation", C, S, {kValueString}, Member<&H::NextAnimationCommand>},
    {kHorseBreak, "HorseBreak", C, 0, {}, Member<&H::BreakCommand>},
    {kOnHorseStartIdle, "OnHorseStartIdle", E, 0, {}},
    {kOnHorseStopIdle, "OnHorseStopIdle", E, 0, {}},
    {kOnHorseChangeState, "OnHorseChangeState", E, 0, {}},
};

// The one command table, used by ExecuteCommand and by registration.
std::span<const CommandEntry<Horse>> Horse::Commands() { return kCommands; }
// clang-format on

HorseState HorseGaits::FromSpeed(float speed) const {
  // The checks run in order and the first match wins. With the defaults (reverse -10, walk 10,
  // trot 30, canter 60, gallop 80), -15 gives Reverse, 5 gives Idle, 45 gives Trot, and 80 gives
  // Gallop, since it is not below 80.
  if (speed < reverse) return kHorseReverse;
  if (speed < walk) return kHorseIdle;
  if (speed < trot) return kHorseWalk;
  if (speed < canter) return kHorseTrot;
  if (speed < gallop) return kHorseCanter;
  return kHorseGallop;
}

// gaits_ is declared before currentMaxSpeed_, so its maxSpeed (100) is already set here.
Horse::Horse() : Object(kClassHorse), currentMaxSpeed_(gaits_.maxSpeed) {}

int Horse::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Horse> handlers(kClassHorse, {kCommands});
  // The table's answer is not returned: every id, handled or not, goes on to the switch below.
  handlers.Run(*this, id, args);
  switch (id) {
    case kCommandSkinMeshAnimationStarted:
      // args points at the started animation's index as a 32-bit int.
      if (args != nullptr) OnAnimationStarted(*static_cast<const std::int32_t*>(args));
      break;
    // The base applies the orientation first; the heading is then taken from the new Z axis so the
    // motion keeps it.
    case kCommandSetOrientationByObject: {
      const int result = Object::ExecuteCommand(id, args);
      heading_ = Vector3YawFlat(GetAxisZWS());
      return result;
    }
    // Physics creation and start are handled here and never reach Object; both report 1.
    case kCommandCreatePhysics: StartCharacterBody(*this, args); return 1;
    case kCommandStartPhysics: PassToCharacterChildren(*this, id, args); return 1;
    // The children are built, then Object also handles the command.
    case kCommandInitializeNewObject: BuildTree(); break;
    case kStopRecording:
    case kPauseRecording: heading_ = Vector3YawFlat(GetAxisZWS()); break;
    // Resuming re-enters the state that was left when the last animation state began, playing its
    // animation at once.
    case kResumeRecording: SetState(previousState_, true); break;
    case kAddRecordingKey: AddRecordingKey(args); break;
    case kPlayRecording: return PlayRecording(args);
    case kPlayRecordingKey: return PlayRecordingKey(args);
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// Each recording starts as a new, empty HorseRecording.
std::unique_ptr<ObjectRecording> Horse::MakeRecording() const { return std::make_unique<HorseRecording>(); }

int Horse::FireEvent(int eventId, Object* sender) {
  // On spawn the heading follows the spawn orientation before the base fires the event.
  if (eventId == kEventOnSpawn) heading_ = Vector3YawFlat(GetAxisZWS());
  return Object::FireEvent(eventId, sender);
}

// One handler per HorseGaits field, picked at compile time by the member pointer.
template <float HorseGaits::*Field>
int Horse::SetGait(CommandArgs args) {
  return StoreArgument(gaits_.*Field, args);
}

template <float HorseGaits::*Field>
int Horse::GetGait(CommandArgs args) {
  return LoadArgument(gaits_.*Field, args);
}

// Reads and writes only the jump bit of horseFlags_.
int Horse::SetJumpEnableCommand(CommandArgs args) { return StoreFlagArgument(horseFlags_, kHorseJumpEnable, args); }

int Horse::GetJumpEnableCommand(CommandArgs args) { return LoadFlagArgument(horseFlags_, kHorseJumpEnable, args); }

int Horse::SetStateCommand(CommandArgs args) {
  // The script's integer becomes the state, entered without forcing the animation to play at once.
  SetState(static_cast<HorseState>(args.Get<std::int32_t>()), false);
  return 1;
}

int Horse::GetStateCommand(CommandArgs args) {
  args.Set<std::int32_t>(state_);
  return 1;
}

int Horse::AddHealthCommand(CommandArgs args) {
  // The current health, the amount and maxHealth_ all go to AddHealth, and the result replaces
  // health_.
  health_ = AddHealth(health_, args.Get<float>(), maxHealth_);
  return 1;
}

// The named animation plays with Idle queued after it, and the state lasts the animation's length
// plus 0.2 s.
int Horse::PlayAnimationCommand(CommandArgs args) {
  if (SkinMesh* skin = skinMesh_.Get()) skin->SetSkinMeshAnimation(args.AsString(), 0);
  skinMesh_.PlayNext("Idle");
  stateDuration_ = skinMesh_.PlayingLength() + 0.2f;
  // Already animating, only the animation and duration change; otherwise the old state is left and
  // remembered, and the change event fires.
  if (state_ == kHorseAnimation) return 1;
  LeaveState();
  previousState_ = state_;
  state_ = kHorseAnimation;
  stateTime_ = 0;
  FireEvent(kOnHorseChangeState, nullptr);
  return 1;
}

// The animation state then lasts until a script changes it.
int Horse::NextAnimationCommand(CommandArgs args) {
  // Ignored outside the animation state.
  if (state_ != kHorseAnimation) return 1;
  skinMesh_.QueueNext(args.AsString());
  // Close to the largest float, so the state never times out.
  stateDuration_ = 1e38f;
  return 1;
}

int Horse::BreakCommand(CommandArgs) {
  Break();
  return 1;
}

Camera* Horse::GetCamera() const { return camera_.Get(); }

Object* Horse::GetRider() const {
  Object* position = playerPosition_.Get();
  // Null when PlayerPosition is missing or has no child.
  return position != nullptr ? position->GetChild(0) : nullptr;
}

// Runs for a new object. FindChildren looks up HorseItems and PlayerPosition by these names. The
// camera, camera target and bones are not made here and are linked only if the tree already has
// them.
void Horse::BuildTree() {
  SetUpCharacterBody(*this);
  AddCharacterSkin(*this, "HorseSkinMesh");
  AddCharacterSpeaker(*this, "HorseSpeaker");
  CreateObject(kClassObject, nullptr, *this, "HorseItems");
  CreateObject(kClassObject, nullptr, *this, "PlayerPosition");
}

// A child of the wrong class counts as missing.
void Horse::FindChildren() {
  // The skin is found by class; the rest by name, some with a class filter that turns a wrong
  // class into null.
  skinMesh_.Set(static_cast<SkinMesh*>(FindChildByClass(kClassSkinMesh)));
  speaker_.Set(static_cast<Sound*>(FindChildByName("HorseSpeaker", kClassSound)));
  items_.Set(FindChildByName("HorseItems"));
  playerPosition_.Set(FindChildByName("PlayerPosition"));
  camera_.Set(static_cast<Camera*>(FindChildByName("HorseCamera", kClassCamera)));
  cameraTarget_.Set(FindChildByName("HorseCameraTarget"));
  spine2_.Set(static_cast<Bone*>(FindChildByName("Spine 2", kClassBone)));
  spine3_.Set(static_cast<Bone*>(FindChildByName("Spine 3", kClassBone)));
  neck1_.Set(static_cast<Bone*>(FindChildByName("Neck 1", kClassBone)));
}

// Also clears the rider skin and contact object, which FindChildren does not set.
void Horse::ForgetLinks() {
  skinMesh_.Reset();
  riderSkinMesh_.Reset();
  for (ObjectRef<Bone>* ref : {&spine2_, &spine3_, &neck1_}) ref->Reset();
  for (ObjectRef<>* ref : {&items_, &cameraTarget_, &playerPosition_, &contactObject_}) ref->Reset();
  speaker_.Reset();
  camera_.Reset();
}

void Horse::Precalculate() {
  // The links must be fresh before the bone setup and the skin setup below use them.
  FindChildren();
  for (Bone* bone : {spine2_.Get(), spine3_.Get(), neck1_.Get()}) {
    std::int32_t type = kBoneRotationReplaces;
    // The type goes by address; a missing bone is skipped.
    if (bone != nullptr) bone->ExecuteCommand(Bone::kSetBoneRotationType, &type);
  }
  EnableUpdate();
  Object::Precalculate();
  // Without a skin, neither the listener nor the starting idle is set.
  if (SkinMesh* skin = skinMesh_.Get()) {
    skin->SetAnimationListener(this);
    skin->SetSkinMeshAnimation("NoRider_Idle", 0);
    skin->SetAnimate(true);
  }
  shadow_.Create(true);
  heading_ = Vector3YawFlat(GetAxisZWS());
  const ObjectPhysics* physics = GetPhysics();
  // Kept only when physics exists with at least one geometry.
  if (physics != nullptr && !physics->geometries.empty()) bodyDimension_ = physics->geometries[0]->dimension;
  // Stays 0 until an animation flagged for root motion starts.
  rootMotionAnimation_ = 0;
  InvalidateTransform();
}

void Horse::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  // Links copied from the source would point into its tree; they are dropped, and Precalculate
  // finds the copy's own.
  ForgetLinks();
}

void Horse::OnAnimationStarted(std::int32_t index) {
  SkinMesh* skin = skinMesh_.Get();
  // Without a skin or a valid entry, nothing follows.
  const SkinMeshAnimationEntry* entry = skin != nullptr ? skin->GetAnimationEntry(index) : nullptr;
  if (entry == nullptr) return;
  // Both copies become 1 for a root-motion entry and 0 otherwise.
  rootMotionAnimation_ = rootMotionAnimationCopy_ = (entry->flags & kEntryRootMotion) != 0 ? 1 : 0;
  if (Object* target = cameraTarget_.Get(); target != nullptr && rootMotionAnimation_ != 0) {
    Vector3 position = target->GetPosition();
    // Under root motion the camera target's x is zeroed; y and z are kept.
    position.x = 0;
    target->SetPosition(position, true);
  }
  if (Sound* speaker = speaker_.Get()) speaker->PlaySoundEntry(skin->GetAlternativeAnimationName(index));
  Object* rider = GetRider();
  // During the four mount states the rider is not told, since it plays its own mount animation.
  const bool mounting = state_ == kHorseMount || state_ == kHorseDismount || state_ == kHorseMountRight ||
                        state_ == kHorseDismountRight;
  if (rider == nullptr || mounting) return;
  // Copied into a local string because the rider command takes its address.
  std::string name = skin->GetAnimationName(index);
  const DeletionHold hold;
  rider->ExecuteCommand(kHorseRiderAnimation, &name);
}

// Jumping is enabled and the speed cap lifted after every load; a save
// changes nothing.
bool Horse::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // The flags and the ten stat floats are in every version.
  stream.Serialize(horseFlags_);
  for (float* value : {&health_, &maxHealth_, &endurance_, &maxEndurance_, &vision_, &maxVision_, &hearing_,
                       &maxHearing_, &exhaustion_, &maxExhaustion_}) {
    stream.Serialize(*value);
  }
  // Version 45 carries the six values here, then gallop and reverse but no canter; 46 and later
  // add canter before those two; 44 and older carry none of them.
  if (version > 44) {
    for (float* value : {&gaits_.minSpeed, &gaits_.maxSpeed, &speedChangeStep_, &minSpeedChangeTime_, &gaits_.walk,
                         &gaits_.trot}) {
      stream.Serialize(*value);
    }
  }
  if (version > 45) stream.Serialize(gaits_.canter);
  if (version >= 45) {
    stream.Serialize(gaits_.gallop);
    stream.Serialize(gaits_.reverse);
  }
  // Only after reading: jump is switched on and the speed cap goes back to the gait maximum.
  if (!stream.IsWriting()) {
    horseFlags_ |= kHorseJumpEnable;
    currentMaxSpeed_ = gaits_.maxSpeed;
  }
  return !stream.Failed();
}

// Registers the command table, then the type text, then the factory type.
void RegisterHorseCommands() {
  RegisterCommandTable<Horse>(BuildCommandRegistry(), kClassHorse, Horse::Commands());
  DescribeHorse();
  GetObjectFactory().RegisterType<Horse>(kClassHorse);
}

}  // namespace tge
