// AIPlayer's command table, links to its children, physics, contacts,
// damage, ground shadow and file record; its tasks are in AIPlayerTasks.cpp.
#include "objects/gameplay/characters/AIPlayer.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/navigation/PathRecord.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsMass.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

using A = AIPlayer;
using S = AIPlayerSettings;
// Fills the fourth column of the task command rows below, none of which has a getter.
constexpr int Set = kCommandSetter;
// Argument type of the commands whose target is given as a value-tree path: the walk, run, go,
// align, turn-at, enter-transport and look-at tasks.
constexpr std::int32_t kPath = kValueTreePath;

// Name of the optional mesh drawn under the character. ExecuteCommand and Precalculate acquire it
// only while none is held, and Draw skips the shadow while it is empty.
constexpr const char* kShadowPlane = "CharacterShadowPlane";
// The engine keeps no shadow detail setting: characters always draw theirs.
constexpr float kShadowLevel = 1.0f;
// Number of 32-bit words that Serialize passes through a zeroed local array. Read values are
// dropped and written values are zeros, but the words keep their place in the record.
constexpr int kSpareWords = 5;
// Records from this version on carry the animation names after the numeric settings. Older records
// leave the names already held in the settings.
constexpr int kFirstNamesVersion = 62;
// Records of this version or older get the idle LOD bit set when read, whatever they stored.
constexpr int kLastIdleLodDefaultVersion = 70;

// Skeleton bone ids of the links.
constexpr int kShadowBoneA = 3, kShadowBoneB = 21, kLeftHandBone = 51, kRightHandBone = 70, kHeadBone = 47,
              kSpineBone = 38;

// Contact surfaces: a normal this upright is ground, one below this steep
// is a wall.
constexpr float kGroundNormal = 0.95f;
// For example, a contact normal with an up component of 0.5 is no ground, yet at 0.4 or above it
// still gets the walking surface in HandleContact.
constexpr float kWallNormal = 0.4f;
// Added to the near callback's friction on each ground or slope contact, so the surface motion
// grips the body.
constexpr float kWalkFriction = 3.5f;
// Added on top while the current animation forbids AI turning: 3.5 + 2.0 = 5.5 more friction per
// contact.
constexpr float kNoSteerFriction = 2.0f;

}  // namespace

// clang-format off
constexpr CommandEntry<AIPlayer> AIPlayer::kCommands[] = {
    {kSetAIPlayerIdleAnimation, "AIPlayerIdleAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIIdle>>, Member<&A::GetAnimationName<kAIIdle>>},
    {kSetAIPlayerWalkAnimation, "AIPlayerWalkAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIWalk>>, Member<&A::GetAnimationName<kAIWalk>>},
    {kSetAIPlayerRunAnimation, "AIPlayerRunAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIRun>>, Member<&A::GetAnimationName<kAIRun>>},
    {kSetAIPlayerJumpAnimation, "AIPlayerJumpAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIJump>>, Member<&A::GetAnimationName<kAIJump>>},
    {kSetAIPlayerJumpWalkAnimation, "AIPlayerJumpWalkAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIJumpWalk>>, Member<&A::GetAnimationName<kAIJumpWalk>>},
    {kSetAIPlayerJumpRunAnimation, "AIPlayerJumpRunAnimation", P, 0, {kValueString}, Member<&A::SetAnimationName<kAIJumpRun>>, Member<&A::GetAnimationName<kAIJumpRun>>},
    {kSetAIPlayerHealth, "AIPlayerHealth", P, 0, {kValueFloat}, Member<&A::SetHealthCommand>, Member<&A::GetField<&S::health>>},
    {kSetAIPlayerMaxHealth, "AIPlayerMaxHealth", P, 0, {kValueFloat}, Member<&A::SetField<&S::maxHealth>>, Member<&A::GetField<&S::maxHealth>>},
    {kSetAIPlayerEndurance, "AIPlayerEndurance", P, 0, {kValueFloat}, Member<&A::SetField<&S::endurance>>, Member<&A::GetField<&S::endurance>>},
    {kSetAIPlayerMaxEndurance, "AIPlayerMaxEndurance", P, 0, {kValueFloat}, Member<&A::SetField<&S::maxEndurance>>, Member<&A::GetField<&S::maxEndurance>>},
    {kSetAIPlayerVision, "AIPlayerVision", P, 0, {kValueFloat}, Member<&A::SetField<&S::vision>>, Member<&A::GetField<&S::vision>>},
    {kSetAIPlayerMaxVision, "AIPlayerMaxVision", P, 0, {kValueFloat}, Member<&A::SetField<&S::maxVision>>, Member<&A::GetField<&S::maxVision>>},
    {kSetAIPlayerHearing, "AIPlayerHearing", P, 0, {kValueFloat}, Member<&A::SetField<&S::hearing>>, Member<&A::GetField<&S::hearing>>},
    {kSetAIPlayerMaxHearing, "AIPlayerMaxHearing", P, 0, {kValueFloat}, Member<&A::SetField<&S::maxHearing>>, Member<&A::GetField<&S::maxHearing>>},
    {kSetAIPlayerExhaustion, "AIPlayerExhaustion", P, 0, {kValueFloat}, Member<&A::SetField<&S::exhaustion>>, Member<&A::GetField<&S::exhaustion>>},
    {kSetAIPlayerMaxExhaustion, "AIPlayerMaxExhaustion", P, 0, {kValueFloat}, Member<&A::SetField<&S::maxExhaustion>>, Member<&A::GetField<&S::maxExhaustion>>},
    {kGetAIPlayerNormalizedHealth, "GetAIPlayerNormalizedHealth", C, kCommandGetter, {kValueFloat}, Member<&A::GetNormalizedCommand<&S::health, &S::maxHealth>>},
    {kGetAIPlayerNormalizedExhaustion, "GetAIPlayerNormalizedExhaustion", C, kCommandGetter, {kValueFloat}, Member<&A::GetNormalizedCommand<&S::exhaustion, &S::maxExhaustion>>},
    {kSetAIPlayerEnableIdleLod, "AIPlayerEnableIdleLod", P, 0, {kValueBool}, Member<&A::SetIdleLodCommand>, Member<&A::GetIdleLodCommand>},
    {kSetAIPlayerCharacterGroup, "AIPlayerCharacterGroup", P, 0, {kValueDword}, Member<&A::SetField<&S::characterGroup>>, Member<&A::GetField<&S::characterGroup>>},
    {kSetAIPlayerFightGroup, "AIPlayerFightGroup", P, 0, {kValueDword}, Member<&A::SetField<&S::fightGroup>>, Member<&A::GetField<&S::fightGroup>>},
    {kAIPlayerBeginTaskGroup, "AIPlayerBeginTaskGroup", C, Set, {kValueString}, Member<&A::NothingCommand>},
    {kAIPlayerEndTaskGroup, "AIPlayerEndTaskGroup", C, Set, {}, Member<&A::NothingCommand>},
    {kAIPlayerDeleteTaskGroup, "AIPlayerDeleteTaskGroup", C, Set, {kValueString}, Member<&A::NothingCommand>},
    {kAIPlayerClearTaskGroupTaskList, "AIPlayerClearTaskGroupTaskList", C, Set, {kValueString, kValueDword}, Member<&A::NothingCommand>},
    {kAIPlayerClearTaskGroupSubTaskList, "AIPlayerClearTaskGroupSubTaskList", C, Set, {kValueString, kValueDword}, Member<&A::NothingCommand>},
    {kAIPlayerSuspendPrimaryTaskGroup, "AIPlayerSuspendPrimaryTaskGroup", C, Set, {}, Member<&A::SuspendCommand>},
    {kAIPlayerResumePrimaryTaskGroup, "AIPlayerResumePrimaryTaskGroup", C, Set, {}, Member<&A::ResumeCommand>},
    {kAIPlayerBeginTaskWalkTo, "AIPlayerBeginTaskWalkTo", C, Set, {kPath}, Member<&A::BeginWalkToCommand>},
    {kAIPlayerBeginTaskRunTo, "AIPlayerBeginTaskRunTo", C, Set, {kPath}, Member<&A::BeginRunToCommand>},
    {kAIPlayerBeginTaskGoTo, "AIPlayerBeginTaskGoTo", C, Set, {kPath}, Member<&A::BeginRunToCommand>},
    {kAIPlayerBeginTaskAnimation, "AIPlayerBeginTaskAnimation", C, Set, {kValueString}, Member<&A::BeginNamedTaskCommand<AITaskType::kAnimation>>},
    {kAIPlayerBeginTaskIdle, "AIPlayerBeginTaskIdle", C, Set, {}, Member<&A::BeginIdleCommand>},
    {kAIPlayerBeginTaskPerform, "AIPlayerBeginTaskPerform", C, Set, {kValueString}, Member<&A::BeginNamedTaskCommand<AITaskType::kPerform>>},
    {kAIPlayerBeginTaskAlign, "AIPlayerBeginTaskAlign", C, Set, {kPath}, Member<&A::BeginTargetTaskCommand<AITaskType::kAlign>>},
    {kAIPlayerBeginTaskTurnAt, "AIPlayerBeginTaskTurnAt", C, Set, {kPath}, Member<&A::BeginTurnAtCommand>},
    {kAIPlayerBeginTaskEnterTransport, "AIPlayerBeginTaskEnterTransport", C, Set, {kPath}, Member<&A::BeginTargetTaskCommand<AITaskType::kEnterTransport>>},
    {kAIPlayerBeginTaskExitTransport, "AIPlayerBeginTaskExitTransport", C, Set, {}, Member<&A::BeginExitTransportCommand>},
    {kSetAIPlayerTaskTime, "SetAIPlayerTaskTime", C, Set, {kValueFloat}, Member<&A::SetTaskTimeCommand>},
    {kSetAIPlayerTaskTimeInfinite, "SetAIPlayerTaskTimeInfinite", C, Set, {}, Member<&A::SetTaskTimeInfiniteCommand>},
    {kSetAIPlayerTaskLoop, "SetAIPlayerTaskLoop", C, Set, {kValueInt}, Member<&A::SetTaskLoopCommand>},
    {kSetAIPlayerTaskLoopInfinite, "SetAIPlayerTaskLoopInfinite", C, Set, {}, Member<&A::SetTaskLoopInfiniteCommand>},
    {kAIPlayerInsertTaskFirst, "AIPlayerInsertTaskFirst", C, Set, {}, Member<&A::InsertTaskFirstCommand>},
    {kAIPlayerInsertTaskLast, "AIPlayerInsertTaskLast", C, Set, {}, Member<&A::InsertTaskLastCommand>},
    {kAIPlayerClearTaskList, "AIPlayerClearTaskList", C, Set, {}, Member<&A::ClearTaskListCommand>},
    {kAIPlayerClearSubTaskList, "AIPlayerClearSubTaskList", C, Set, {kValueDword}, Member<&A::ClearSubTaskListCommand>},
    {kAIPlayerBeginSubTaskLookAt, "AIPlayerBeginSubTaskLookAt", C, Set, {kPath}, Member<&A::BeginLookAtCommand>},
    {kAIPlayerInsertSubTaskFirst, "AIPlayerInsertSubTaskFirst", C, Set, {kValueDword}, Member<&A::InsertSubTaskFirstCommand>},
    {kAIPlayerInsertSubTaskLast, "AIPlayerInsertSubTaskLast", C, Set, {kValueDword}, Member<&A::InsertSubTaskLastCommand>},
    {kSetAIPlayerSensorCollisionCategory, "AIPlayerSensorCollisionCategory", P, 0, {kValueDword}, Member<&A::SetField<&S::sensorCategory>>, Member<&A::GetField<&S::sensorCategory>>},
    {kSetAIPlayerSensorFar, "AIPlayerSensorFar", P, 0, {kValueFloat}, Member<&A::SetField<&S::sensorFar>>, Member<&A::GetField<&S::sensorFar>>},
    {kSetAIPlayerSensorMid, "AIPlayerSensorMid", P, 0, {kValueFloat}, Member<&A::SetField<&S::sensorMid>>, Member<&A::GetField<&S::sensorMid>>},
    {kSetAIPlayerSensorClose, "AIPlayerSensorClose", P, 0, {kValueFloat}, Member<&A::SetField<&S::sensorClose>>, Member<&A::GetField<&S::sensorClose>>},
    {kSetAIPlayerSensorNear, "AIPlayerSensorNear", P, 0, {kValueFloat}, Member<&A::SetField<&S::sensorNear>>, Member<&A::GetField<&S::sensorNear>>},
    {kSetAIPlayerCurrentGroupDamage, "AIPlayerCurrentGroupDamage", P, 0, {kValueDword}, Member<&A::SetField<&S::currentGroupDamage>>, Member<&A::GetField<&S::currentGroupDamage>>},
    {kSetAIPlayerGroupDamageMul, "AIPlayerGroupDamageMul", P, 0, {kValueFloat}, Member<&A::SetGroupDamageMulCommand>, Member<&A::GetGroupDamageMulCommand>},
    {kSetAIPlayerDamage, "AIPlayerDamage", P, 0, {kValueFloat}, Member<&A::SetField<&S::damage>>, Member<&A::GetField<&S::damage>>},
    {kSetAIPlayerDamageGroup, "AIPlayerDamageGroup", P, 0, {kValueDword}, Member<&A::SetField<&S::damageGroup>>, Member<&A::GetField<&S::damageGroup>>},
    {kOnAIPlayerEnterSensorFar, "OnAIPlayerEnterSensorFar", E, 0, {}},
    {kOnAIPlayerExitSensorFar, "OnAIPlayerExitSensorFar", E, 0, {}},
    {kOnAIPlayerEnterSensorMid, "OnAIPlayerEnterSensorMid", E, 0, {}},
    {kOnAIPlayerExitSensorMid, "OnAIPlayerExitSensorMid", E, 0, {}},
    {kOnAIPlayerEnterSensorClose, "OnAIPlayerEnterSensorClose", E, 0, {}},
    {kOnAIPlayerExitSensorClose, "OnAIPlayerExitSensorClose", E, 0, {}},
    {kOnAIPlayerEnterSensorNear, "OnAIPlayerEnterSensorNear", E, 0, {}},
    {kOnAIPlayerExitSensorNear, "OnAIPlayerExitSensorNear", E, 0, {}},
    {kOnAIPlayerChangeHealth, "OnAIPlayerChangeHealth", E, 0, {}},
};

// ExecuteCommand runs this table and the hidden one before its own switch.
std::span<const CommandEntry<AIPlayer>> AIPlayer::Commands() { return kCommands; }

// Holds the object task, whose target comes as a raw pointer rather than a path. It is kept out of
// the span that Commands returns.
constexpr CommandEntry<AIPlayer> AIPlayer::kHiddenCommands[] = {
    {kAIPlayerBeginTaskObject, "AIPlayerBeginTaskObject", C, 0, {kValuePointer}, Member<&A::BeginTargetTaskCommand<AITaskType::kObject>>},
};

// Returns only the pointer-argument task table.
std::span<const CommandEntry<AIPlayer>> AIPlayer::HiddenCommands() { return kHiddenCommands; }
// clang-format on

AIPlayer::AIPlayer() : Object(kClassAIPlayer) {}

AIPlayer::~AIPlayer() = default;

// A copy keeps the settings, the world-space flags and the heading; its
// links, tasks and path are its own, found again by Precalculate, and it
// starts standing still: its Runtime starts fresh.
AIPlayer::AIPlayer(const AIPlayer&) = default;

// Null until LinkChildren finds a skin mesh child, and again after ForgetChild drops it.
SkinMesh* AIPlayer::GetSkinMesh() const { return run_.skinMesh.Get(); }

// The command tables answer first. The switch then handles engine messages: the cases that return
// skip Object's handling, and the rest fall through to Object::ExecuteCommand.
int AIPlayer::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once from both tables and shared by every AIPlayer.
  static constexpr CommandHandlers<AIPlayer> handlers(kClassAIPlayer, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCollectResources:
      // Acquires the shadow mesh only if none is held yet. The resource set is filled only when
      // args is given.
      if (EngineServices* services = GetEngineServices(); services != nullptr && !run_.shadowMesh) {
        run_.shadowMesh = services->GetResources().AcquireOptionalResource(kShadowPlane, kMeshResource);
      }
      if (args != nullptr) static_cast<ResourceSet*>(args)->AddToResourceSet(run_.shadowMesh.Get());
      break;
    case kCommandSetOrientationByObject: {
      // The base class sets the orientation first, then yaw_ is read back from the new Z axis.
      // Update rebuilds the rotation from yaw_ each frame and would otherwise undo the change.
      const int result = Object::ExecuteCommand(id, args);
      SetYawFromAxis();
      return result;
    }
    // These two cases return without reaching Object, so the base handling of physics creation and
    // start never runs for an AIPlayer.
    case kCommandCreatePhysics:
      CreatePhysics();
      return 1;
    case kCommandStartPhysics:
      StartChildrenPhysics();
      return 1;
    // A new Space brings a new vision graph; the message still goes on to Object.
    case kCommandSetSpace: FindVisionGraph(static_cast<Space*>(args)); break;
    case kCommandChildDeleted:
    // A deleted or moved child must not stay linked, so any link pointing at it is cleared.
    case kCommandChildMoved: ForgetChild(static_cast<const Object*>(args)); break;
    case kApplyHit:
      if (args != nullptr) ApplyHit(*static_cast<const HitMessage*>(args));
      break;
    case kCommandSkinMeshAnimationStarted:
      // The argument is the index of the started animation entry in the skin mesh.
      if (args != nullptr) AnimationStarted(CommandArgs(args).Get<std::int32_t>());
      break;
    case Horse::kHorseRiderAnimation:
      // Prefixes the rider animation name, so an argument of "Walk" plays "HorseWalk" at once.
      if (args != nullptr) run_.skinMesh.PlayNow("Horse" + CommandArgs(args).AsString());
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// Field is a pointer to a member of AIPlayerSettings. StoreArgument takes the value from args in
// that member's type.
template <auto Field>
int AIPlayer::SetField(CommandArgs args) {
  return StoreArgument(settings_.*Field, args);
}

template <auto Field>
int AIPlayer::GetField(CommandArgs args) {
  return LoadArgument(settings_.*Field, args);
}

// Index selects one of the animation name slots, from kAIIdle to kAIJumpRun in the table.
template <int Index>
int AIPlayer::SetAnimationName(CommandArgs args) {
  return StoreArgument(settings_.animations[Index], args);
}

template <int Index>
int AIPlayer::GetAnimationName(CommandArgs args) {
  return LoadArgument(settings_.animations[Index], args);
}

// Raised even when the value does not change.
int AIPlayer::SetHealthCommand(CommandArgs args) {
  settings_.health = args.Get<float>();
  const DeletionHold hold;
  FireEvent(kOnAIPlayerChangeHealth, nullptr);
  return 1;
}

// A maximum of 0 answers 0, not a division by zero.
template <float AIPlayerSettings::*Value, float AIPlayerSettings::*Maximum>
int AIPlayer::GetNormalizedCommand(CommandArgs args) {
  const float maximum = settings_.*Maximum;
  // For example, health 30 with maximum 120 answers 0.25.
  args.Set<float>(maximum == 0 ? 0.0f : settings_.*Value / maximum);
  return 1;
}

// Writes only the kEnableIdleLod bit of aiFlags. The skin's far cache is set from that bit in
// Precalculate, not here.
int AIPlayer::SetIdleLodCommand(CommandArgs args) { return StoreFlagArgument(settings_.aiFlags, kEnableIdleLod, args); }

int AIPlayer::GetIdleLodCommand(CommandArgs args) { return LoadFlagArgument(settings_.aiFlags, kEnableIdleLod, args); }

int AIPlayer::SetGroupDamageMulCommand(CommandArgs args) {
  // currentGroupDamage picks a 0-based slot, while ApplyHit uses 1-based hit groups: slot 1 scales
  // hits of group 2. An index past the end is ignored, yet the command still answers 1.
  if (settings_.currentGroupDamage < settings_.groupDamageMul.size()) {
    settings_.groupDamageMul[settings_.currentGroupDamage] = args.Get<float>();
  }
  return 1;
}

int AIPlayer::GetGroupDamageMulCommand(CommandArgs args) {
  if (settings_.currentGroupDamage < settings_.groupDamageMul.size()) {
    // An index past the end leaves args as it was.
    args.Set<float>(settings_.groupDamageMul[settings_.currentGroupDamage]);
  }
  return 1;
}

// The task-group commands are accepted and do nothing; answering 1 marks them as handled.
int AIPlayer::NothingCommand(CommandArgs) { return 1; }

// Attaching files an object in its parent's Space without the set-Space
// message, so a loaded character takes its cell's path mesh here.
void AIPlayer::Precalculate() {
  // Children are linked first, because the bone lookups at the end need the skin mesh.
  // Object::Precalculate runs before the bones are read.
  LinkChildren();
  FindVisionGraph(GetSpace());
  // Each call starts with an empty path record.
  run_.path = std::make_unique<PathRecord>();
  if (EngineServices* services = GetEngineServices(); services != nullptr && !run_.shadowMesh) {
    run_.shadowMesh = services->GetResources().AcquireOptionalResource(kShadowPlane, kMeshResource);
  }
  EnableUpdate();
  Object::Precalculate();
  SkinMesh* skin = run_.skinMesh.Get();
  // Without a skin mesh there are no bones, no listener and no idle animation, and Update also
  // does nothing.
  if (skin == nullptr) return;
  run_.shadowBoneA.Set(skin->GetBoneObject(kShadowBoneA));
  run_.shadowBoneB.Set(skin->GetBoneObject(kShadowBoneB));
  run_.leftHandBone.Set(skin->GetBoneObject(kLeftHandBone));
  run_.rightHandBone.Set(skin->GetBoneObject(kRightHandBone));
  run_.headBone.Set(skin->GetBoneObject(kHeadBone));
  run_.spineBone.Set(skin->GetBoneObject(kSpineBone));
  skin->SetAnimationListener(this);
  run_.skinMesh.PlayNow(Animation(kAIIdle));
  // The far skin cache follows the idle LOD bit stored in the settings.
  skin->SetFarSkinCache((settings_.aiFlags & kEnableIdleLod) != 0);
}

void AIPlayer::LinkChildren() {
  // Only the first skin mesh child is linked. Any name that is not found leaves its link empty.
  run_.skinMesh.Set(static_cast<SkinMesh*>(FindChildByClass(kClassSkinMesh)));
  run_.speaker.Set(static_cast<Sound*>(FindChildByName("PlayerSpeaker", kClassSound)));
  run_.items.Set(FindChildByName("Items"));
  run_.leftHand.Set(FindChildByName("LeftHand"));
  run_.rightHand.Set(FindChildByName("RightHand"));
  run_.head.Set(FindChildByName("Head"));
  run_.spine2.Set(FindChildByName("Spine2"));
}

// The skin mesh takes its bones along.
void AIPlayer::ForgetChild(const Object* child) {
  // Only the first matching link is cleared; the speaker is checked last.
  if (child == nullptr) return;
  if (run_.skinMesh.Get() == child) {
    for (ObjectRef<Bone>* bone : {&run_.shadowBoneA, &run_.shadowBoneB, &run_.leftHandBone, &run_.rightHandBone, &run_.headBone, &run_.spineBone}) {
      bone->Reset();
    }
    run_.skinMesh.Reset();
    return;
  }
  for (ObjectRef<>* link : {&run_.leftHand, &run_.rightHand, &run_.items}) {
    if (*link == child) return link->Reset();
  }
  if (run_.speaker.Get() == child) run_.speaker.Reset();
}

VisionGraph* AIPlayer::GetVisionGraph() const { return run_.visionGraph.Get(); }

void AIPlayer::FindVisionGraph(Space* space) {
  // Cleared first, so a Space without a vision graph leaves none linked.
  run_.visionGraph.Reset();
  if (space == nullptr) return;
  // An inheriting Space with a parent is searched through its parent; otherwise the given Space
  // itself is searched.
  const Space* searched = space->IsInherit() && space->GetParentSpace() != nullptr ? space->GetParentSpace() : space;
  run_.visionGraph.Set(static_cast<VisionGraph*>(searched->FindChildByClass(kClassVisionGraph)));
}

// The body never turns and never falls asleep: a sleeping body takes no
// surface motion, so an AI idle for a moment would never walk again.
void AIPlayer::CreatePhysics() {
  // Inactive characters get no body, and their children get no physics command.
  if (!GetActive()) return;
  // The hooks create the body; the settings below apply to whatever body results.
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  if (PhysicsBody* body = GetBody()) {
    const dBodyID ode = ToOde(body);
    EnableBodyRotation(ode, 0);
    SetBodyAngularVel(ode, {});
    SetBodyInertia(ode, {0.1f, 0.1f, 0.1f});
    SetBodyAutoDisable(ode, 0);
  }
  // Skin mesh children are skipped, so they never receive the create command from here.
  ForEachChild(*this, [](Object& child) {
    if (child.GetClassId() != kClassSkinMesh) child.ExecuteCommand(kCommandCreatePhysics, nullptr);
  });
}

void AIPlayer::StartChildrenPhysics() {
  if (!GetActive()) return;
  ForEachChild(*this, [](Object& child) {
    // Skin mesh children and children flagged kFlagBlockStartPhysics are not started.
    if (child.GetClassId() != kClassSkinMesh && !child.HasFlag(kFlagBlockStartPhysics)) {
      child.ExecuteCommand(kCommandStartPhysics, nullptr);
    }
  });
}

int AIPlayer::FireEvent(int eventId, Object* sender) {
  // On spawn the heading is read back from the axis, just as after setting the orientation.
  if (eventId == kEventOnSpawn) SetYawFromAxis();
  return Object::FireEvent(eventId, sender);
}

// Flattens the world Z axis to a yaw, the heading that Update applies each frame.
void AIPlayer::SetYawFromAxis() { yaw_ = Vector3YawFlat(GetAxisZWS()); }

void AIPlayer::Update() {
  // The holds, the frame steps and the clearing of contacts at the end run only for an active
  // character with a skin mesh.
  if (!GetActive() || !run_.skinMesh) return;
  const DeletionHold hold;
  const float dt = GetFrameTime();
  // Uses the door touched by contacts since the last Update, before the tasks run.
  OpenTouchedDoor();
  bool move = true;
  // The tasks may clear move, which freezes the animation, rotation and root motion for this
  // frame.
  StepTaskLists(dt, move);
  // An empty primary list queues the idle animation next.
  if (run_.taskLists[0].empty()) run_.skinMesh.PlayNext(Animation(kAIIdle));
  SkinMesh* skin = run_.skinMesh.Get();
  if (move && skin != nullptr) {
    skin->UpdateAnimation(dt);
    Quaternion rotation;
    SetRotation(QuaternionFromYawPitchRoll(rotation, yaw_, 0, 0), true);
    // Keeps only the forward root motion; HandleContact uses z as speed along the heading and x as
    // sideways speed, which stays 0.
    run_.rootVelocity = {0, 0, skin->GetRootMotion().z};
    run_.forward = GetAxisZWS();
    // Turns per-frame motion into speed: 0.05 over 0.02 s gives 2.5 per second. A zero length or
    // zero dt leaves it unscaled.
    if (Vector3Length(run_.rootVelocity) > 0 && dt > 0) Vector3Scale(run_.rootVelocity, run_.rootVelocity, 1.0f / dt);
  }
  CarryChildren();
  // Cleared each frame, so only contacts reported since this Update count in the next one.
  run_.touchedCharacter.Reset();
  run_.touchedDoor.Reset();
}

// Across Spaces the door is in the way; within one Space only a door that
// does not stand in a connection is.
void AIPlayer::OpenTouchedDoor() {
  Door* door = run_.touchedDoor.Get();
  Object* target = run_.target.Get();
  // Acts only on a closed door, and only while the AI has a target.
  if (door == nullptr || target == nullptr || door->GetState() != DoorState::kClosed) return;
  if (GetSpace() != target->GetSpace() || door->IsInConnectionSpace() == 0) door->Open(this);
}

void AIPlayer::CarryChildren() {
  // Each linked child is paired with the bone that carries it.
  const std::pair<ObjectRef<>*, ObjectRef<Bone>*> carried[] = {
      {&run_.leftHand, &run_.leftHandBone}, {&run_.rightHand, &run_.rightHandBone}, {&run_.head, &run_.headBone}, {&run_.spine2, &run_.spineBone}};
  for (const auto& [child, bone] : carried) {
    Object* object = child->Get();
    Bone* from = bone->Get();
    // A child or bone that is missing leaves that pair alone.
    if (object == nullptr || from == nullptr) continue;
    object->SetPosition(from->GetPositionWS(), false);
    object->SetRotation(from->GetRotationWS(), true);
  }
}

void AIPlayer::AnimationStarted(std::int32_t index) {
  SkinMesh* skin = run_.skinMesh.Get();
  if (skin == nullptr) return;
  if (const SkinMeshAnimationEntry* entry = skin->GetAnimationEntry(index)) {
    // The no-turning flag of the started entry sets noSteer, which raises the walking friction in
    // HandleContact.
    const std::int32_t noSteer = (entry->flags & kSkinEntryNoAITurning) != 0 ? 1 : 0;
    // The start position is recorded only when no-turning begins, not while it continues.
    if (run_.noSteer == 0 && noSteer != 0) run_.noSteerStart = GetPositionWS();
    run_.noSteer = noSteer;
  }
  // Varies each animation's speed: a RandomSigned of 1 gives 1.15, and one of -1 gives 0.85.
  skin->SetAnimationSpeedMul(1.0f + 0.15f * RandomSigned());
  // The speaker plays the sound entry named by the animation's alternative name.
  if (Sound* speaker = run_.speaker.Get()) speaker->PlaySoundEntry(skin->GetAlternativeAnimationName(index));
}

// Floors and slopes move the body by surface motion along its heading; a
// wall keeps the surface the near callback gave it; a touched character
// makes every contact frictionless, so characters slide past each other.
int AIPlayer::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  Object* owner = other != nullptr ? other->owner : nullptr;
  // An event-only geometry produces no contact response; only a touched door is remembered from
  // it.
  if (other != nullptr && (other->info & kGeometryEventOnly) != 0) {
    if (owner != nullptr && owner->GetClassId() == kClassDoor) run_.touchedDoor.Set(static_cast<Door*>(owner));
    return kContactUsual;
  }
  const bool character =
      owner != nullptr && (owner->GetClassId() == kClassAIPlayer || owner->GetClassId() == kClassPlayerTP);
  if (character) run_.touchedCharacter.Set(owner);
  // The contacts name the outer transform geometry when there is one, so that is what is compared.
  PhysicsGeom* mine = own->transformGeometry != nullptr ? own->transformGeometry : own->geometry;
  // When this character is the second geometry, the normals point toward it and are flipped: a
  // normal y of -1 then reads as 1, which is ground.
  const bool second = count > 0 && contacts[0].geom.g2 == ToOde(mine);
  const float sign = second ? -1.0f : 1.0f;
  // The contact joint moves its first body at the surface's speed; a
  // static geometry is never its first body, but a moving one may be.
  const float motionSign = second && owner != nullptr && owner->GetBody() != nullptr ? -1.0f : 1.0f;
  for (int i = 0; i < count; ++i) {
    ContactParameters& contact = contacts[i];
    const float normalY = static_cast<float>(contact.geom.normal[1]) * sign;
    if (normalY > kGroundNormal) {
      // Ground height is the contact height raised along the normal by the depth: pos y 2.0,
      // normal 1, depth 0.03 give 2.03.
      run_.groundHeight = static_cast<float>(contact.geom.pos[1]) + normalY * static_cast<float>(contact.geom.depth);
      run_.onGround = 1;
    }
    // Compares the magnitude, so a steep downward surface is driven like a slope.
    if (std::abs(normalY) >= kWallNormal) {
      // fdir1 points along the heading, so motion1 drives forward at the root speed and motion2
      // drives sideways.
      contact.surface.mode |= dContactFDir1 | dContactMotion1 | dContactMotion2;
      // Adds to the near callback's friction instead of replacing it.
      contact.surface.mu += kWalkFriction + (run_.noSteer != 0 ? kNoSteerFriction : 0.0f);
      contact.fdir1[0] += run_.forward.x;
      contact.fdir1[1] += run_.forward.y;
      contact.fdir1[2] += run_.forward.z;
      contact.surface.motion1 += motionSign * run_.rootVelocity.z;
      contact.surface.motion2 += motionSign * run_.rootVelocity.x;
    }
    // Applied last, so it overrides the walking friction added above.
    if (character) contact.surface.mu = 0;
  }
  // Non-event contacts always return this value.
  return kContactKeepSurface;
}

int AIPlayer::ApplyHit(const HitMessage& hit) {
  SkinMesh* skin = run_.skinMesh.Get();
  // A dead character or one without a skin mesh ignores hits and answers 0.
  if (settings_.health <= 0 || skin == nullptr) return 0;
  float amount = hit.damage;
  // Groups 1 to the table size are scaled by the slot group-1 and by the nearest bone. For
  // example, damage 10, slot multiplier 0.5 and bone multiplier 2 give 10. Other groups apply the
  // raw damage unscaled.
  if (hit.damageGroup >= 1 && hit.damageGroup <= settings_.groupDamageMul.size()) {
    amount *= settings_.groupDamageMul[hit.damageGroup - 1];
    if (const Bone* bone = skin->FindNearestBone(hit.position, false, true)) amount *= bone->GetDamageMul();
    if (amount <= 0) return 0;
  }
  // Health never goes below 0, so a killing hit leaves exactly 0.
  settings_.health = std::max(0.0f, settings_.health - amount);
  // If the event removed this character, no reaction task is queued.
  if (!FireEventStillHere(kOnAIPlayerChangeHealth, nullptr)) return 1;
  const bool dead = settings_.health == 0;
  // On an idle AI the reaction itself runs; otherwise it ends the running task.
  const bool idle = run_.taskLists[0].empty();
  AppendPrimaryTask(dead ? AITaskType::kDie : AITaskType::kGetHit, run_.target.Get(), dead ? "Die" : "Gethit", 0);
  StartTask(0, !idle);
  return 1;
}

void AIPlayer::Draw() {
  // kShadowLevel is fixed at 1, so only activity and the mesh decide whether a shadow is drawn.
  if (GetActive() && run_.shadowMesh && kShadowLevel > 0.1f) {
    // Fades at 2 per second: from 0 it takes half a second to reach full. onGround must be set
    // again by a contact before each draw.
    run_.shadowAlpha = std::clamp(run_.shadowAlpha + (run_.onGround != 0 ? 2.0f : -2.0f) * GetFrameTime(), 0.0f, 1.0f);
    run_.onGround = 0;
    EngineServices* services = GetEngineServices();
    if (run_.shadowAlpha > 0 && services != nullptr) {
      run_.shadowMatrix = GetWorldMatrix();
      // Puts the shadow 0.01 above the last ground height found by HandleContact.
      run_.shadowMatrix.m[13] = run_.groundHeight + 0.01f;
      Bone* a = run_.shadowBoneA.Get();
      Bone* b = run_.shadowBoneB.Get();
      if (a != nullptr && b != nullptr) {
        // Stretches the shadow by the bone distance d: (d-0.15)*3.5+1, clamped to 0..3. For
        // example, d=0.35 gives 1.7, and d=0.15 gives 1.
        const float stretch = std::clamp((a->GetDistanceTo(*b) - 0.15f) * 3.5f + 1.0f, 0.0f, 3.0f);
        Matrix4 scaling;
        // The placed matrix is copied because it is also the output, so the scale is applied
        // before placement.
        const Matrix4 placed = run_.shadowMatrix;
        Matrix4Multiply(run_.shadowMatrix, Matrix4Scaling(scaling, 1.1f, 1.0f, stretch), placed);
      }
      // The fade is written into both the diffuse and ambient alpha.
      run_.shadowParams.diffuse.a = run_.shadowParams.ambient.a = run_.shadowAlpha;
      services->GetRenderQueue().QueueMesh(run_.shadowMesh.Get(), run_.shadowMatrix, {.colour = &run_.shadowParams});
    }
  }
  // The base class draws even when the shadow is skipped.
  Object::Draw();
}

bool AIPlayer::Serialize(SerializeStream& stream) {
  // The base record comes first; a failure there stops before any AI data is read or written.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Version 0 records carry no AI data. The order of the calls below is the record layout.
  if (version >= 1) {
    AIPlayerSettings& s = settings_;
    stream.Serialize(s.aiFlags);
    std::uint32_t spare[kSpareWords] = {};
    // Read values are discarded, and zeros are written.
    stream.Serialize(spare);
    stream.Serialize(s.characterGroup);
    stream.Serialize(s.fightGroup);
    stream.Serialize(s.reserved);
    for (float* value : {&s.health, &s.maxHealth, &s.endurance, &s.maxEndurance, &s.vision, &s.maxVision, &s.hearing,
                         &s.maxHearing, &s.exhaustion, &s.maxExhaustion}) {
      stream.Serialize(*value);
    }
    stream.Serialize(s.sensorCategory);
    for (float* value : {&s.sensorFar, &s.sensorMid, &s.sensorClose, &s.sensorNear}) stream.Serialize(*value);
    // The whole multiplier table is stored, not only the current slot.
    stream.Serialize(s.groupDamageMul);
    stream.Serialize(s.damage);
    stream.Serialize(s.damageGroup);
  }
  if (version >= kFirstNamesVersion) {
    // Each name slot is stored in index order.
    for (std::string& name : settings_.animations) stream.SerializeString(name);
  }
  // Applies only when reading, after the stored flags, so old records always turn idle LOD on.
  if (!stream.IsWriting() && version <= kLastIdleLodDefaultVersion) settings_.aiFlags |= kEnableIdleLod;
  // Reports any failure of the stream during this record.
  return !stream.Failed();
}

}  // namespace tge
