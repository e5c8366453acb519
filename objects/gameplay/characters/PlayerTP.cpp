// PlayerTP's command table, tree, linking, physics start and file record.
#include "objects/gameplay/characters/PlayerTP.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/EventReach.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/characters/CharacterBody.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// S is passed as the fourth field of the entries for PlayerTPPlayAnimation, PlayerTPNextAnimation,
// PlayerTPEnterTransport and PlayerTPExitTransport; every other entry passes 0 or
// kCommandEventOnAnyType there.
constexpr int S = kCommandSetter;

// Bit of a skin mesh animation entry's flags that OnAnimationStarted copies into inMotion_.
constexpr std::uint32_t kEntryInMotion = 0x2;
// Count of 32-bit words that follow the option word in the file record. They are written as zeros
// and skipped when read, so the record's layout stays fixed.
constexpr int kSpareWords = 10;
// The camera orbits its target from behind and above.
constexpr Vector3 kCameraPlace{0, 2, -3};
// BuildTree gives the new follow camera these values. The docs' "3 behind and 1 above" describes
// them, so change that text with them.
constexpr float kCameraYOffset = 1.0f, kCameraDistance = 3.0f;

}  // namespace

// clang-format off
using T = PlayerTP;
// Each entry ties a command id to its script name, argument types, setter and, for properties,
// getter. The two byte properties live inside options_ at bit offsets 8 and 16. The flag bits sit
// in the lowest byte (0x1 to 0x20) and the pause and close-up bits in the top byte (0x1000000 and
// up), so they share one word without overlap. For example, a vibration mode of 3 puts 0x300 into
// options_. Events carry no handlers.
constexpr CommandEntry<PlayerTP> PlayerTP::kCommands[] = {
    {kSetPlayerTPCrouchSpeed, "PlayerTPCrouchSpeed", P, 0, {kValueFloat}, FieldSetter<&T::crouchSpeed_>, FieldGetter<&T::crouchSpeed_>},
    {kSetPlayerTPWalkSpeed, "PlayerTPWalkSpeed", P, 0, {kValueFloat}, FieldSetter<&T::walkSpeed_>, FieldGetter<&T::walkSpeed_>},
    {kSetPlayerTPRunSpeed, "PlayerTPRunSpeed", P, 0, {kValueFloat}, FieldSetter<&T::runSpeed_>, FieldGetter<&T::runSpeed_>},
    {kSetPlayerTPJumpForce, "PlayerTPJumpForce", P, 0, {kValueFloat}, FieldSetter<&T::jumpForce_>, FieldGetter<&T::jumpForce_>},
    {kSetPlayerTPAutoAim, "PlayerTPAutoAim", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPAutoAim>, FlagGetter<&T::options_, kPlayerTPAutoAim>},
    {kSetPlayerTPInverseLook, "PlayerTPInverseLook", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPInverseLook>, FlagGetter<&T::options_, kPlayerTPInverseLook>},
    {kSetPlayerTPAutoLookahead, "PlayerTPAutoLookahead", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPAutoLookahead>, FlagGetter<&T::options_, kPlayerTPAutoLookahead>},
    {kSetPlayerTPAutoModeHold, "PlayerTPAutoModeHold", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPAutoModeHold>, FlagGetter<&T::options_, kPlayerTPAutoModeHold>},
    {kSetPlayerTPCrouchModeHold, "PlayerTPCrouchModeHold", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPCrouchModeHold>, FlagGetter<&T::options_, kPlayerTPCrouchModeHold>},
    {kSetPlayerTPVibration, "PlayerTPVibration", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPVibration>, FlagGetter<&T::options_, kPlayerTPVibration>},
    {kSetPlayerTPVibrationMode, "PlayerTPVibrationMode", P, 0, {kValueDword}, ByteSetter<&T::options_, 8>, ByteGetter<&T::options_, 8>},
    {kSetPlayerTPWeaponChangeMode, "PlayerTPWeaponChangeMode", P, 0, {kValueDword}, ByteSetter<&T::options_, 16>, ByteGetter<&T::options_, 16>},
    {kSetPlayerTPIdleAnimation, "PlayerTPIdleAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kIdle>>, Member<&T::GetAnimationNameCommand<kIdle>>},
    {kSetPlayerTPWalkAnimation, "PlayerTPWalkAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kWalk>>, Member<&T::GetAnimationNameCommand<kWalk>>},
    {kSetPlayerTPRunAnimation, "PlayerTPRunAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kRun>>, Member<&T::GetAnimationNameCommand<kRun>>},
    {kSetPlayerTPJumpAnimation, "PlayerTPJumpAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kJump>>, Member<&T::GetAnimationNameCommand<kJump>>},
    {kSetPlayerTPJumpWalkAnimation, "PlayerTPJumpWalkAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kJumpWalk>>, Member<&T::GetAnimationNameCommand<kJumpWalk>>},
    {kSetPlayerTPJumpRunAnimation, "PlayerTPJumpRunAnimation", P, 0, {kValueString}, Member<&T::SetAnimationNameCommand<kJumpRun>>, Member<&T::GetAnimationNameCommand<kJumpRun>>},
    {kSetPlayerTPHealth, "PlayerTPHealth", P, 0, {kValueFloat}, FieldSetter<&T::health_>, FieldGetter<&T::health_>},
    {kSetPlayerTPMaxHealth, "PlayerTPMaxHealth", P, 0, {kValueFloat}, FieldSetter<&T::maxHealth_>, FieldGetter<&T::maxHealth_>},
    {kSetPlayerTPEndurance, "PlayerTPEndurance", P, 0, {kValueFloat}, FieldSetter<&T::endurance_>, FieldGetter<&T::endurance_>},
    {kSetPlayerTPMaxEndurance, "PlayerTPMaxEndurance", P, 0, {kValueFloat}, FieldSetter<&T::maxEndurance_>, FieldGetter<&T::maxEndurance_>},
    {kSetPlayerTPVision, "PlayerTPVision", P, 0, {kValueFloat}, FieldSetter<&T::vision_>, FieldGetter<&T::vision_>},
    {kSetPlayerTPMaxVision, "PlayerTPMaxVision", P, 0, {kValueFloat}, FieldSetter<&T::maxVision_>, FieldGetter<&T::maxVision_>},
    {kSetPlayerTPHearing, "PlayerTPHearing", P, 0, {kValueFloat}, FieldSetter<&T::hearing_>, FieldGetter<&T::hearing_>},
    {kSetPlayerTPMaxHearing, "PlayerTPMaxHearing", P, 0, {kValueFloat}, FieldSetter<&T::maxHearing_>, FieldGetter<&T::maxHearing_>},
    {kSetPlayerTPExhaustion, "PlayerTPExhaustion", P, 0, {kValueFloat}, FieldSetter<&T::exhaustion_>, FieldGetter<&T::exhaustion_>},
    {kSetPlayerTPMaxExhaustion, "PlayerTPMaxExhaustion", P, 0, {kValueFloat}, FieldSetter<&T::maxExhaustion_>, FieldGetter<&T::maxExhaustion_>},
    {kAddPlayerTPHealth, "AddPlayerTPHealth", C, 0, {kValueFloat}, Member<&T::AddHealthCommand>},
    {kSetPlayerTPEnableAction, "PlayerTPEnableAction", P, 0, {kValueBool}, Member<&T::SetEnableActionCommand>, FieldGetter<&T::enableAction_>},
    {kSetPlayerTPPauseMovement, "PlayerTPPauseMovement", P, 0, {kValueBool}, Member<&T::SetPauseMovementCommand>, FlagGetter<&T::options_, kPlayerTPPauseMovement>},
    {kSetPlayerTPPauseCamera, "PlayerTPPauseCamera", P, 0, {kValueBool}, FlagSetter<&T::options_, kPlayerTPPauseCamera>, FlagGetter<&T::options_, kPlayerTPPauseCamera>},
    {kSetPlayerTPCameraCloseUp, "PlayerTPCameraCloseUp", P, 0, {kValueBool}, Member<&T::SetCameraCloseUpCommand>, FlagGetter<&T::options_, kPlayerTPCameraCloseUp>},
    {kSetPlayerTPCameraCloseUpDistance, "PlayerTPCameraCloseUpDistance", P, 0, {kValueFloat}, FieldSetter<&T::closeUpDistance_>, FieldGetter<&T::closeUpDistance_>},
    {kPlayerTPPlayAnimation, "PlayerTPPlayAnimation", C, S, {kValueString}, Member<&T::PlayAnimationCommand>},
    {kPlayerTPNextAnimation, "PlayerTPNextAnimation", C, S, {kValueString}, Member<&T::NextAnimationCommand>},
    {kPlayerTPEnterTransport, "PlayerTPEnterTransport", C, S, {kValueTreePath}, Member<&T::EnterTransportCommand>},
    {kPlayerTPExitTransport, "PlayerTPExitTransport", C, S, {}, Member<&T::ExitTransportCommand>},
    {kSetPlayerTPEnableExitTransport, "PlayerTPEnableExitTransport", P, 0, {kValueBool}, FieldSetter<&T::exitEnabled_>, FieldGetter<&T::exitEnabled_>},
    {kOnPlayerTPEnableExitTransport, "OnPlayerTPEnableExitTransport", E, kCommandEventOnAnyType, {}},
    {kOnPlayerTPDisableExitTransport, "OnPlayerTPDisableExitTransport", E, kCommandEventOnAnyType, {}},
    {kOnPlayerTPRefuseExitTransport, "OnPlayerTPRefuseExitTransport", E, 0, {}},
    {kOnPlayerTPEnterTransport, "OnPlayerTPEnterTransport", E, 0, {}},
    {kOnPlayerTPExitTransport, "OnPlayerTPExitTransport", E, 0, {}},
};

// Hands the table to RegisterPlayerTPCommands, which registers it for kClassPlayerTP.
std::span<const CommandEntry<PlayerTP>> PlayerTP::Commands() { return kCommands; }
// clang-format on

PlayerTP::PlayerTP() : Object(kClassPlayerTP) {}

// The blur is prepared only with engine services present and a graphics detail above
// kBlurredShadowDetail (0.5). Precalculate creates the plain shadow at any detail above 0.
void PlayerTP::PrepareShadow() {
  const EngineServices* services = GetEngineServices();
  if (services != nullptr && services->GetGraphicsDetailLevel() > kBlurredShadowDetail) GroundShadow::PrepareBlur();
}

// Table commands run first through handlers. Engine commands are then handled in the switch, and
// most of them still reach Object::ExecuteCommand. LookAtObject, CreatePhysics and StartPhysics
// return 1 without the base ever seeing them.
int PlayerTP::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once on first call and shared by every PlayerTP.
  static constexpr CommandHandlers<PlayerTP> handlers(kClassPlayerTP, {kCommands});
  handlers.Run(*this, id, args);
  switch (id) {
    case kCommandSkinMeshAnimationStarted:
      // For this command, args points at the started animation's int32 index.
      if (args != nullptr) OnAnimationStarted(*static_cast<const std::int32_t*>(args));
      break;
    case Horse::kHorseRiderAnimation:
      // The rider animation's name gets the prefix "Horse": a rider animation "Gallop" plays
      // "HorseGallop" at once.
      if (args != nullptr) skinMesh_.PlayNow("Horse" + CommandArgs(args).AsString());
      break;
    case kCommandLookAtObject:
      if (Object* target = args != nullptr ? CommandArgs(args).GetPointer<Object>() : nullptr) {
        // Only yaw_ changes here, since the base is not called for this command. A null args or a
        // null target leaves yaw_ as it was.
        yaw_ = Vector3YawBetween(target->GetPositionWS(), GetPositionWS());
      }
      return 1;
    case kCommandSetOrientationByObject: {
      // The base orients the object first, so that GetAxisZWS then reads the new facing and yaw_
      // follows it. Swapping these two steps would keep the old yaw.
      const int result = Object::ExecuteCommand(id, args);
      yaw_ = Vector3YawFlat(GetAxisZWS());
      return result;
    }
    // Physics creation is done entirely by StartCharacterBody; the base does not create its own.
    case kCommandCreatePhysics: StartCharacterBody(*this, args); return 1;
    case kCommandStartPhysics: PassToCharacterChildren(*this, id, args); return 1;
    // Creates the default children of a new object, then lets the base finish its own
    // initialization.
    case kCommandInitializeNewObject: BuildTree(); break;
    // Collected by a load pass, also while kept inactive for a script to
    // copy in later: the blurred shadow is prepared then, not at its first.
    case kCommandCollectResources: PrepareShadow(); break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// Every event still reaches Object::FireEvent. The two exit events only set or clear
// exitAllowedByEvents_, and a spawn takes yaw_ from the current facing.
int PlayerTP::FireEvent(int eventId, Object* sender) {
  if (eventId == kEventOnSpawn) yaw_ = Vector3YawFlat(GetAxisZWS());
  if (eventId == kOnPlayerTPEnableExitTransport) exitAllowedByEvents_ = 1;
  if (eventId == kOnPlayerTPDisableExitTransport) exitAllowedByEvents_ = 0;
  return Object::FireEvent(eventId, sender);
}

// Name indexes animations_. The table instantiates kIdle through kJumpRun, so kRest has no
// command.
template <int Name>
int PlayerTP::SetAnimationNameCommand(CommandArgs args) {
  return StoreArgument(animations_[Name], args);
}

// Returns the name stored for Name through the getter's argument block.
template <int Name>
int PlayerTP::GetAnimationNameCommand(CommandArgs args) {
  return LoadArgument(animations_[Name], args);
}

// The new health comes from AddHealth, given the current value, the argument and maxHealth_. The
// command always reports success.
int PlayerTP::AddHealthCommand(CommandArgs args) {
  health_ = AddHealth(health_, args.Get<float>(), maxHealth_);
  return 1;
}

// False when the object has no physics record at all.
bool PlayerTP::HasRigidBody() const {
  const ObjectPhysics* physics = GetPhysics();
  return physics != nullptr && (physics->flags & kPhysicsEnableRigidBody) != 0;
}

// While riding or without a rigid body, the value is dropped but the command still returns 1.
int PlayerTP::SetEnableActionCommand(CommandArgs args) {
  if (state_ != PlayerTPState::kRiding && HasRigidBody()) enableAction_ = args.Get<std::int32_t>();
  return 1;
}

// While riding, only the flag is stored. Without a rigid body, the command is ignored entirely.
// Otherwise pausing queues the idle animation, unless a scripted animation is playing (kPlaying).
// Unpausing during kPlaying ends it at once by returning to kFree.
int PlayerTP::SetPauseMovementCommand(CommandArgs args) {
  if (state_ == PlayerTPState::kRiding) return StoreFlagArgument(options_, kPlayerTPPauseMovement, args);
  if (!HasRigidBody()) return 1;
  StoreFlagArgument(options_, kPlayerTPPauseMovement, args);
  const bool paused = (options_ & kPlayerTPPauseMovement) != 0;
  if (paused && state_ != PlayerTPState::kPlaying) skinMesh_.PlayNext(animations_[kIdle]);
  if (!paused && state_ == PlayerTPState::kPlaying) state_ = PlayerTPState::kFree;
  return 1;
}

// Ignored while mounting or riding. Without a camera the flag is still stored but no distance
// changes. Off restores cameraDistance_, which Precalculate captured from the camera.
int PlayerTP::SetCameraCloseUpCommand(CommandArgs args) {
  if (MountingOrRiding()) return 1;
  StoreFlagArgument(options_, kPlayerTPCameraCloseUp, args);
  Camera* camera = camera_.Get();
  if (camera == nullptr) return 1;
  const bool closeUp = (options_ & kPlayerTPCameraCloseUp) != 0;
  camera->SetPositionDistance(closeUp ? closeUpDistance_ : cameraDistance_);
  RestoreCameraTarget();
  return 1;
}

// The named animation starts at once, with idle queued after it. kPlaying lasts the animation's
// length plus 0.2: a 1.5 s animation holds the state for 1.7 s. Both stateTime_ and restTimer_
// restart from 0.
int PlayerTP::PlayAnimationCommand(CommandArgs args) {
  if (MountingOrRiding()) return 1;
  skinMesh_.PlayNow(args.AsString());
  skinMesh_.PlayNext(animations_[kIdle]);
  state_ = PlayerTPState::kPlaying;
  stateLength_ = skinMesh_.PlayingLength() + 0.2f;
  stateTime_ = restTimer_ = 0;
  return 1;
}

// The state length is set to 1e38, so no realistic elapsed time reaches it.
int PlayerTP::NextAnimationCommand(CommandArgs args) {
  if (MountingOrRiding()) return 1;
  skinMesh_.QueueNext(args.AsString());
  stateLength_ = 1e38f;
  return 1;
}

// The argument is resolved from a tree path to an object pointer before mounting.
int PlayerTP::EnterTransportCommand(CommandArgs args) {
  EnterTransport(args.GetPointer<Object>());
  return 1;
}

// Takes no arguments; the dismount is started, not finished, here.
int PlayerTP::ExitTransportCommand(CommandArgs) {
  StartDismount();
  return 1;
}

// Puts the camera target back at the local position Precalculate recorded; a missing target is
// skipped.
void PlayerTP::RestoreCameraTarget() {
  if (Object* target = cameraTarget_.Get()) target->SetPosition(cameraTargetRest_, true);
}

// The names given here are those FindChildren looks up: "PlayerSpeaker", "CameraTarget" and
// "Items" by name, while the skin and camera are found by class. A failed camera creation skips
// its setup but not the other children.
void PlayerTP::BuildTree() {
  SetUpCharacterBody(*this);
  AddCharacterSkin(*this, "SkinMesh");
  AddCharacterSpeaker(*this, "PlayerSpeaker");
  if (auto* camera = static_cast<Camera*>(CreateObject(kClassCamera, nullptr, *this, "Camera"))) {
    camera->SetType(kCameraFollow);
    camera->SetInheritOrientation(false);
    camera->SetWSOrientation(true);
    camera->SetPosition(kCameraPlace, true);
    camera->SetPositionYOffset(kCameraYOffset);
    camera->SetPositionDistance(kCameraDistance);
  }
  CreateObject(kClassObject, nullptr, *this, "Items");
  CreateObject(kClassObject, nullptr, *this, "CameraTarget");
}

// A child of the wrong class counts as missing.
void PlayerTP::FindChildren() {
  // Skin and camera are taken by class, so any name works; the speaker needs both the name and
  // kClassSound.
  skinMesh_.Set(static_cast<SkinMesh*>(FindChildByClass(kClassSkinMesh)));
  speaker_.Set(static_cast<Sound*>(FindChildByName("PlayerSpeaker", kClassSound)));
  camera_.Set(static_cast<Camera*>(FindChildByClass(kClassCamera)));
  cameraTarget_.Set(FindChildByName("CameraTarget"));
  items_.Set(FindChildByName("Items"));
}

// Clears every reference held at run time, so that a copy made by CopyFrom does not point into the
// source's tree or world. Setting actionGeometry_ to -1 means no use geometry until Precalculate
// finds one again.
void PlayerTP::ForgetLinks() {
  skinMesh_.Reset();
  speaker_.Reset();
  camera_.Reset();
  doorInReach_.Reset();
  for (ObjectRef<>* ref : {&touchedObject_, &previousTouchedObject_, &cameraTarget_, &items_, &actionTarget_,
                           &transport_}) {
    ref->Reset();
  }
  shadowGround_.Reset();
  actionGeometry_ = -1;
}

// FindChildren must run first, since everything after it reads the found children. The camera's
// distance, smoothing and height are recorded here, before close-up or riding change them, so they
// can be restored later.
void PlayerTP::Precalculate() {
  FindChildren();
  if (Object* target = cameraTarget_.Get()) cameraTargetRest_ = target->GetPosition();
  if (Camera* camera = camera_.Get()) {
    camera->Activate();
    cameraDistance_ = camera->GetPositionDistance();
    cameraSmoothing_ = camera->GetPositionSmooth();
    cameraHeight_ = camera->GetPositionYOffset();
  }
  // The skin's listener is set after Object::Precalculate, so animation starts reach
  // OnAnimationStarted from then on.
  EnableUpdate();
  Object::Precalculate();
  if (SkinMesh* skin = skinMesh_.Get()) {
    skin->SetAnimationListener(this);
    skin->SetAnimate(true);
    skin->SetFarSkinCache(false);
  }
  shadowGround_ = AcquireOptionalServiceResource("SimShadowPlane", kMeshResource);
  const EngineServices* services = GetEngineServices();
  // The plain ground shadow is created at any graphics detail above 0.
  if (services != nullptr && services->GetGraphicsDetailLevel() > 0) shadow_.Create(true);
  actionGeometry_ = -1;
  if (const ObjectPhysics* physics = GetPhysics()) {
    // Picks the first event-only geometry and stops there: for geometries [solid, event-only,
    // event-only] the index is 1. No match, or no physics, leaves -1.
    for (std::size_t i = 0; i < physics->geometries.size() && actionGeometry_ < 0; ++i) {
      if ((physics->geometries[i]->info & kGeometryEventOnly) != 0) actionGeometry_ = static_cast<std::int32_t>(i);
    }
  }
  yaw_ = Vector3YawFlat(GetAxisZWS());
  // Nothing counts as moving until an animation start reports its in-motion bit.
  inMotion_ = 0;
}

// The base copy brings the source's links with it; ForgetLinks drops them, and the copy's own
// Precalculate finds new ones.
void PlayerTP::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  ForgetLinks();
}

// An index the skin does not know, or a missing skin, ends the call with no effect.
void PlayerTP::OnAnimationStarted(std::int32_t index) {
  SkinMesh* skin = skinMesh_.Get();
  const SkinMeshAnimationEntry* entry = skin != nullptr ? skin->GetAnimationEntry(index) : nullptr;
  if (entry == nullptr) return;
  inMotion_ = (entry->flags & kEntryInMotion) != 0 ? 1 : 0;
  Object* target = cameraTarget_.Get();
  // Only an in-motion animation resets the camera target, to its own current position.
  if (inMotion_ != 0 && target != nullptr) target->SetPosition(target->GetPosition(), true);
  // skin is not null here, because entry could only be found through it. The speaker plays the
  // entry named by the skin's alternative name for this index.
  if (Sound* speaker = speaker_.Get()) speaker->PlaySoundEntry(skin->GetAlternativeAnimationName(index));
  // The remaining steps apply only while dismounting. They restore the camera values captured at
  // Precalculate.
  if (state_ != PlayerTPState::kDismounting) return;
  if (Camera* camera = camera_.Get()) {
    camera->SetPositionSmooth(cameraSmoothing_);
    camera->SetTargetSmooth(cameraSmoothing_);
    camera->SetPositionYOffset(cameraHeight_);
  }
  // Told from inside the skin mesh's draw: the player leaves the transport
  // in its next update, not while the tree is being walked.
  stateLength_ = 0;
}

// The physics record may move within its Space once loaded.
bool PlayerTP::Serialize(SerializeStream& stream) {
  // The base record comes first; on its failure nothing of the player is read or written.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // From version 1 the option word is kept, followed by kSpareWords words. When reading, those
  // spare values are thrown away.
  if (version >= 1) {
    stream.Serialize(options_);
    for (int i = 0; i < kSpareWords; ++i) {
      std::uint32_t spare = 0;
      stream.Serialize(spare);
    }
  }
  // From version 62, the six names kIdle through kJumpRun are kept; kRest is never saved. A
  // version-30 record keeps the option word but leaves the default names.
  if (version >= 62) {
    for (int name = kIdle; name <= kJumpRun; ++name) stream.SerializeString(animations_[static_cast<std::size_t>(name)]);
  }
  // Only when reading, and only with a physics record present, is the body marked as free to move
  // within its Space.
  if (!stream.IsWriting() && GetPhysics() != nullptr) GetPhysics()->flags |= kPhysicsNotLockedInSpace;
  // The result reflects any failure the stream met, not just the base's.
  return !stream.Failed();
}

// The command table is registered before its reference text, and the type is made creatable by
// kClassPlayerTP last.
void RegisterPlayerTPCommands() {
  RegisterCommandTable<PlayerTP>(BuildCommandRegistry(), kClassPlayerTP, PlayerTP::Commands());
  DescribePlayerTP();
  GetObjectFactory().RegisterType<PlayerTP>(kClassPlayerTP);
}

}  // namespace tge
