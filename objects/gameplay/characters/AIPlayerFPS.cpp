// AIPlayerFPS's command table, linking, physics, contacts, shadow and file
// record.
#include "objects/gameplay/characters/AIPlayerFPS.h"

#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsMass.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Skin-mesh bone indices whose bone objects Precalculate stores as the left and right look bones.
constexpr int kLeftLookBone = 47;
constexpr int kRightLookBone = 42;
// CreatePhysics uses this same value on all three axes of the body's inertia.
constexpr float kBodyInertia = 0.1f;
// Height added to the ground height found in contacts when the shadow plane is placed, so the
// plane sits just above that surface.
constexpr float kShadowLift = 0.05f;
// Size of the zeroed word block that Serialize passes after the attack evaluation time. The block
// is local, so anything read into it is dropped.
constexpr int kScratchWords = 4;
// Order matters: entry i sets or clears bit kGetHitBitsShift + i of flags_ in Precalculate, so
// reordering the names changes which bit stands for which animation.
constexpr const char* kGetHitAnimations[] = {"N_Gethit_LeftFoot", "N_Gethit_RightFoot", "N_Gethit_Body",
                                             "N_Gethit_Head",     "N_Gethit_LeftArm",   "N_Gethit_RightArm"};

}  // namespace

// "AIPlayerFPSUseDieAnimation" is registered after the fight group; the
// ids bind.
// clang-format off
using A = AIPlayerFPS;
// Each entry binds an id and a script name to its argument types and handlers. FieldSetter and
// FieldGetter entries read and write the named field directly, while Member entries go through the
// command methods below. The trailing event entries carry no handlers.
constexpr CommandEntry<AIPlayerFPS> AIPlayerFPS::kCommands[] = {
    {kSetAIPlayerFPSType, "AIPlayerFPSType", P, 0, {kValueDword}, FieldSetter<&A::type_>, FieldGetter<&A::type_>},
    {kSetAIPlayerFPSHealth, "AIPlayerFPSHealth", P, 0, {kValueFloat}, Member<&A::SetHealthCommand>, FieldGetter<&A::health_>},
    {kSetAIPlayerFPSMaxHealth, "AIPlayerFPSMaxHealth", P, 0, {kValueFloat}, FieldSetter<&A::maxHealth_>, FieldGetter<&A::maxHealth_>},
    {kSetAIPlayerFPSEndurance, "AIPlayerFPSEndurance", P, 0, {kValueFloat}, FieldSetter<&A::endurance_>, FieldGetter<&A::endurance_>},
    {kSetAIPlayerFPSMaxEndurance, "AIPlayerFPSMaxEndurance", P, 0, {kValueFloat}, FieldSetter<&A::maxEndurance_>, FieldGetter<&A::maxEndurance_>},
    {kSetAIPlayerFPSVision, "AIPlayerFPSVision", P, 0, {kValueFloat}, FieldSetter<&A::vision_>, FieldGetter<&A::vision_>},
    {kSetAIPlayerFPSMaxVision, "AIPlayerFPSMaxVision", P, 0, {kValueFloat}, FieldSetter<&A::maxVision_>, FieldGetter<&A::maxVision_>},
    {kSetAIPlayerFPSHearing, "AIPlayerFPSHearing", P, 0, {kValueFloat}, FieldSetter<&A::hearing_>, FieldGetter<&A::hearing_>},
    {kSetAIPlayerFPSMaxHearing, "AIPlayerFPSMaxHearing", P, 0, {kValueFloat}, FieldSetter<&A::maxHearing_>, FieldGetter<&A::maxHearing_>},
    {kSetAIPlayerFPSExhaustion, "AIPlayerFPSExhaustion", P, 0, {kValueFloat}, FieldSetter<&A::exhaustion_>, FieldGetter<&A::exhaustion_>},
    {kSetAIPlayerFPSMaxExhaustion, "AIPlayerFPSMaxExhaustion", P, 0, {kValueFloat}, FieldSetter<&A::maxExhaustion_>, FieldGetter<&A::maxExhaustion_>},
    {kAddAIPlayerHealth, "AddAIPlayerHealth", C, kCommandSetter, {kValueFloat}, Member<&A::AddHealthCommand>},
    {kGetAIPlayerFPSNormalizedHealth, "GetAIPlayerFPSNormalizedHealth", C, kCommandGetter, {kValueFloat}, Member<&A::NormalizedHealthCommand>},
    {kGetAIPlayerFPSNormalizedExhaustion, "GetAIPlayerFPSNormalizedExhaustion", C, kCommandGetter, {kValueFloat}, Member<&A::NormalizedExhaustionCommand>},
    {kSetAIPlayerFPSCharacterGroup, "AIPlayerFPSCharacterGroup", P, 0, {kValueDword}, FieldSetter<&A::characterGroup_>, FieldGetter<&A::characterGroup_>},
    {kSetAIPlayerFPSFightGroup, "AIPlayerFPSFightGroup", P, 0, {kValueDword}, FieldSetter<&A::fightGroup_>, FieldGetter<&A::fightGroup_>},
    {kSetAIPlayerFPSUseDieAnimation, "AIPlayerFPSUseDieAnimation", P, 0, {kValueBool}, Member<&A::SetUseDieAnimationCommand>, Member<&A::GetUseDieAnimationCommand>},
    {kSetAIPlayerFPSCurrentGroupDamage, "AIPlayerFPSCurrentGroupDamage", P, 0, {kValueDword}, FieldSetter<&A::currentGroupDamage_>, FieldGetter<&A::currentGroupDamage_>},
    {kSetAIPlayerFPSGroupDamageMul, "AIPlayerFPSGroupDamageMul", P, 0, {kValueFloat}, Member<&A::SetGroupDamageMulCommand>, Member<&A::GetGroupDamageMulCommand>},
    {kSetAIPlayerFPSDamage, "AIPlayerFPSDamage", P, 0, {kValueFloat}, FieldSetter<&A::damage_>, FieldGetter<&A::damage_>},
    {kSetAIPlayerFPSDamageGroup, "AIPlayerFPSDamageGroup", P, 0, {kValueDword}, FieldSetter<&A::damageGroup_>, FieldGetter<&A::damageGroup_>},
    {kSetAIPlayerFPSSensorFar, "AIPlayerFPSSensorFar", P, 0, {kValueFloat}, FieldSetter<&A::sensorFar_>, FieldGetter<&A::sensorFar_>},
    {kSetAIPlayerFPSSensorMid, "AIPlayerFPSSensorMid", P, 0, {kValueFloat}, FieldSetter<&A::sensorMid_>, FieldGetter<&A::sensorMid_>},
    {kSetAIPlayerFPSSensorClose, "AIPlayerFPSSensorClose", P, 0, {kValueFloat}, FieldSetter<&A::sensorClose_>, FieldGetter<&A::sensorClose_>},
    {kSetAIPlayerFPSSensorNear, "AIPlayerFPSSensorNear", P, 0, {kValueFloat}, FieldSetter<&A::sensorNear_>, FieldGetter<&A::sensorNear_>},
    {kSetAIPlayerFPSStateIdle, "SetAIPlayerFPSStateIdle", C, 0, {}, Member<&A::SetStateIdleCommand>},
    {kSetAIPlayerFPSStateMotion, "SetAIPlayerFPSStateMotion", C, 0, {kValueString128}, Member<&A::SetStateMotionCommand>},
    {kAIPlayerPause, "AIPlayerPause", C, 0, {}, Member<&A::SetPausedCommand<1>>},
    {kAIPlayerResume, "AIPlayerResume", C, 0, {}, Member<&A::SetPausedCommand<0>>},
    {kSetAIPlayerFPSAttackEvaluationTime, "AIPlayerFPSAttackEvaluationTime", P, 0, {kValueFloat}, FieldSetter<&A::attackEvaluationTime_>, FieldGetter<&A::attackEvaluationTime_>},
    {kOnAIPlayerFPSStartIdle, "OnAIPlayerFPSStartIdle", E, 0, {}},
    {kOnAIPlayerFPSStopIdle, "OnAIPlayerFPSStopIdle", E, 0, {}},
    {kOnAIPlayerFPSStartFollow, "OnAIPlayerFPSStartFollow", E, 0, {}},
    {kOnAIPlayerFPSStopFollow, "OnAIPlayerFPSStopFollow", E, 0, {}},
    {kOnAIPlayerFPSStartFight, "OnAIPlayerFPSStartFight", E, 0, {}},
    {kOnAIPlayerFPSStopFight, "OnAIPlayerFPSStopFight", E, 0, {}},
    {kOnAIPlayerFPSStartAttack, "OnAIPlayerFPSStartAttack", E, 0, {}},
    {kOnAIPlayerFPSStopAttack, "OnAIPlayerFPSStopAttack", E, 0, {}},
    {kOnAIPlayerFPSStartGetHit, "OnAIPlayerFPSStartGetHit", E, 0, {}},
    {kOnAIPlayerFPSStopGetHit, "OnAIPlayerFPSStopGetHit", E, 0, {}},
    {kOnAIPlayerFPSStartScared, "OnAIPlayerFPSStartScared", E, 0, {}},
    {kOnAIPlayerFPSStopScared, "OnAIPlayerFPSStopScared", E, 0, {}},
    {kOnAIPlayerFPSStartDead, "OnAIPlayerFPSStartDead", E, 0, {}},
    {kOnAIPlayerFPSStopDead, "OnAIPlayerFPSStopDead", E, 0, {}},
    {kOnAIPlayerFPSEnterSensorFar, "OnAIPlayerFPSEnterSensorFar", E, 0, {}},
    {kOnAIPlayerFPSExitSensorFar, "OnAIPlayerFPSExitSensorFar", E, 0, {}},
    {kOnAIPlayerFPSEnterSensorMid, "OnAIPlayerFPSEnterSensorMid", E, 0, {}},
    {kOnAIPlayerFPSExitSensorMid, "OnAIPlayerFPSExitSensorMid", E, 0, {}},
    {kOnAIPlayerFPSEnterSensorClose, "OnAIPlayerFPSEnterSensorClose", E, 0, {}},
    {kOnAIPlayerFPSExitSensorClose, "OnAIPlayerFPSExitSensorClose", E, 0, {}},
    {kOnAIPlayerFPSEnterSensorNear, "OnAIPlayerFPSEnterSensorNear", E, 0, {}},
    {kOnAIPlayerFPSExitSensorNear, "OnAIPlayerFPSExitSensorNear", E, 0, {}},
    {kOnAIPlayerFPSChangeHealth, "OnAIPlayerFPSChangeHealth", E, 0, {}},
};

// The span takes its length from the array, so adding an entry needs no separate count.
std::span<const CommandEntry<AIPlayerFPS>> AIPlayerFPS::Commands() { return kCommands; }
// clang-format on

AIPlayerFPS::AIPlayerFPS() : Object(kClassAIPlayerFPS) {
  // groupDamageMul_ has no default member initializer, so this loop is what gives every one of the
  // 32 groups a neutral multiplier of 1.
  for (float& mul : groupDamageMul_) mul = 1.0f;
}

// Dispatch order: the table's handlers run first, and any answer they give is returned. Next come
// the ids handled here. The two physics ids return 1 without reaching Object. Set-Space and child
// deleted or moved are handled locally and then still passed to Object::ExecuteCommand.
int AIPlayerFPS::ExecuteCommand(std::uint32_t id, void* args) {
  // Static, so the handler set is built once and shared by all instances.
  static constexpr CommandHandlers<AIPlayerFPS> handlers(kClassAIPlayerFPS, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCreatePhysics: CreatePhysics(args); return 1;
    case kCommandStartPhysics: StartChildPhysics(args); return 1;
    // This uses break, not return, so Object's handler also receives the Space.
    case kCommandSetSpace: JoinSpace(args); break;
    case kCommandChildDeleted:
    case kCommandChildMoved:
      // Only the cached skin-mesh link is dropped, and only when the deleted or moved child is
      // that mesh. Other links such as the speaker are left alone.
      if (args != nullptr && args == run_.skinMesh.Get()) run_.skinMesh.Reset();
      break;
    case kSetStateWithTarget: return SetStateWithTargetCommand(CommandArgs(args));
    case kApplyHit: return ApplyHitCommand(CommandArgs(args));
    case kCommandSkinMeshAnimationStarted: return AnimationStartedCommand(CommandArgs(args));
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// Raised even when the value is unchanged.
int AIPlayerFPS::SetHealthCommand(CommandArgs args) {
  // The value is stored as given. It is not clamped to maxHealth_, and a value of 0 or below does
  // not change the state here.
  health_ = args.Get<float>();
  FireEvent(kOnAIPlayerFPSChangeHealth, nullptr);
  return 1;
}

// A negative value is a hit at the character itself.
int AIPlayerFPS::AddHealthCommand(CommandArgs args) {
  // A value of 0 or more is added directly. The result is not clamped to maxHealth_ and does not
  // fire the change-health event.
  const float value = args.Get<float>();
  if (value >= 0) {
    health_ += value;
    return 1;
  }
  const Vector3 position = GetPositionWS();
  const Vector3 direction = GetAxisZWS();
  // A negative value becomes a hit with no sender, group 0 and kind 0, at the character's own
  // position and along its world Z axis. For example, -5 becomes a hit of 5 damage.
  Hit(nullptr, 0, -value, &position, &direction, 0);
  return 1;
}

// A maximum of 0 reads as nothing left.
int AIPlayerFPS::NormalizedHealthCommand(CommandArgs args) {
  // Example: health 30 of max 40 reads 0.75. There is no clamp, so health above the maximum reads
  // above 1.
  args.Set(maxHealth_ != 0 ? health_ / maxHealth_ : 0.0f);
  return 1;
}

int AIPlayerFPS::NormalizedExhaustionCommand(CommandArgs args) {
  // Same rule as normalized health: a maximum of 0 gives 0, and there is no clamp.
  args.Set(maxExhaustion_ != 0 ? exhaustion_ / maxExhaustion_ : 0.0f);
  return 1;
}

// The bool argument is kept in the kUseDieAnimation bit of flags_, not in a field of its own.
int AIPlayerFPS::SetUseDieAnimationCommand(CommandArgs args) { return StoreFlagArgument(flags_, kUseDieAnimation, args); }

int AIPlayerFPS::GetUseDieAnimationCommand(CommandArgs args) { return LoadFlagArgument(flags_, kUseDieAnimation, args); }

// currentGroupDamage_ chooses the slot, so scripts set AIPlayerFPSCurrentGroupDamage first. An
// index of 32 or more is silently ignored, and the call still returns 1.
int AIPlayerFPS::SetGroupDamageMulCommand(CommandArgs args) {
  if (currentGroupDamage_ < kGroupCount) groupDamageMul_[currentGroupDamage_] = args.Get<float>();
  return 1;
}

int AIPlayerFPS::GetGroupDamageMulCommand(CommandArgs args) {
  // With an out-of-range index the argument is left untouched, but success is still reported.
  if (currentGroupDamage_ < kGroupCount) args.Set(groupDamageMul_[currentGroupDamage_]);
  return 1;
}

int AIPlayerFPS::SetStateIdleCommand(CommandArgs) {
  // A character with health 0 or less ignores the request.
  if (health_ > 0) SetState(kIdle);
  return 1;
}

int AIPlayerFPS::SetStateMotionCommand(CommandArgs args) {
  SkinMesh* skin = GetSkinMesh();
  // A dead character ignores the command. With no skin mesh the state still becomes kMotion, but
  // motionLength_ keeps its previous value.
  if (health_ <= 0) return 1;
  const std::string name = args.GetText128();
  if (skin != nullptr) {
    // The name is set both as the playing and as the next animation. motionLength_ is then read
    // from the entry that is current after the switch.
    skin->SetSkinMeshAnimation(name, 0);
    skin->SetSkinMeshNextAnimation(name);
    motionLength_ = skin->GetAnimationLength(skin->GetCurrentEntryIndex());
  }
  SetState(kMotion);
  return 1;
}

// The table instantiates this twice: 1 for AIPlayerPause and 0 for AIPlayerResume.
template <std::int32_t Value>
int AIPlayerFPS::SetPausedCommand(CommandArgs) {
  paused_ = Value;
  return 1;
}

int AIPlayerFPS::SetStateWithTargetCommand(CommandArgs args) {
  // The block is a StateWithTarget. A null block returns 0 and changes nothing.
  if (args.IsNull()) return 0;
  const auto block = args.Get<StateWithTarget>();
  // state is unsigned, so only 0 to kDead (9) pass. kNoState (-1) wraps to 0xFFFFFFFF and is
  // rejected, as is any larger value.
  if (block.state > kDead) return 0;
  // The target is stored before SetState runs, so SetState already finds the new target in
  // run_.target.
  run_.target.Set(block.target);
  SetState(static_cast<State>(block.state));
  return 1;
}

int AIPlayerFPS::ApplyHitCommand(CommandArgs args) {
  if (args.IsNull()) return 0;
  // Each field of the HitMessage is passed to Hit unchanged.
  const auto hit = args.Get<HitMessage>();
  Hit(hit.attacker, hit.damageGroup, hit.damage, &hit.position, &hit.direction, hit.extra);
  return 1;
}

// A new animation may forbid turning; the speaker says its name.
int AIPlayerFPS::AnimationStartedCommand(CommandArgs args) {
  // Precalculate registers this object as the skin's animation listener. The argument is the index
  // of the entry that started.
  SkinMesh* skin = GetSkinMesh();
  if (args.IsNull() || skin == nullptr) return 0;
  const int index = args.Get<std::int32_t>();
  const SkinMeshAnimationEntry* entry = skin->GetAnimationEntry(index);
  if (entry == nullptr) return 0;
  const std::int32_t noTurning = (entry->flags & kSkinEntryNoAITurning) != 0 ? 1 : 0;
  // The timer restarts only when the no-turning setting actually flips. Consecutive animations
  // with the same setting keep the timer counting.
  if (noTurning != noTurning_) timeSinceNoTurningChange_ = 0;
  noTurning_ = noTurning;
  Object* speaker = run_.speaker.Get();
  // Sound is played only through a Sound child. Without one, the turning flag is still updated and
  // 1 is returned.
  if (speaker == nullptr || speaker->GetClassId() != kClassSound) return 1;
  const std::string name = skin->GetAnimationName(index);
  // rfind(prefix, 0) == 0 is a prefix test. Any animation whose name starts with N_G plays the
  // shared N_Gethit0 entry (for example N_Gethit_Head), and any other name plays the sound entry
  // of the same name.
  static_cast<Sound*>(speaker)->PlaySoundEntry(name.rfind("N_G", 0) == 0 ? "N_Gethit0" : name);
  return 1;
}

// The cast holds because FindChildren stores only a child found by class SkinMesh.
SkinMesh* AIPlayerFPS::GetSkinMesh() const { return static_cast<SkinMesh*>(run_.skinMesh.Get()); }

// JoinSpace stores only objects collected by class VisionGraph.
VisionGraph* AIPlayerFPS::GetVisionGraph() const { return static_cast<VisionGraph*>(visionGraph_.Get()); }

// The body turns only by the character's own yaw, never falls asleep (a
// sleeping body takes no surface motion) and has a small, equal inertia.
void AIPlayerFPS::CreatePhysics(void* args) {
  // An inactive character creates nothing, and that includes its children's physics.
  if (!GetActive()) return;
  // The hooks build the body. The adjustments below apply only if a body exists afterwards.
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  if (PhysicsBody* body = GetBody()) {
    EnableBodyRotation(ToOde(body), 0);
    SetBodyAutoDisable(ToOde(body), 0);
    // Zeroing the angular velocity removes any spin the body had after creation.
    ApplyBodyVector(BodyVector::kSetAngularVelocity, {});
    SetBodyInertia(ToOde(body), {kBodyInertia, kBodyInertia, kBodyInertia});
  }
  // Skin-mesh children are skipped. Every other direct child gets the same command with the same
  // arguments.
  ForEachChild(*this, [args](Object& child) {
    if (child.GetClassId() != kClassSkinMesh) child.ExecuteCommand(kCommandCreatePhysics, args);
  });
}

void AIPlayerFPS::StartChildPhysics(void* args) {
  if (!GetActive()) return;
  ForEachChild(*this, [args](Object& child) {
    // The skin mesh and any child flagged kFlagBlockStartPhysics are not started.
    if (child.GetClassId() != kClassSkinMesh && !child.HasFlag(kFlagBlockStartPhysics)) {
      child.ExecuteCommand(kCommandStartPhysics, args);
    }
  });
}

// The path mesh of the cell, or of its parent when the cell inherits.
void AIPlayerFPS::JoinSpace(void* args) {
  // Reset first, so a null Space or a Space with no graph leaves no stale link behind.
  visionGraph_.Reset();
  auto* space = static_cast<Space*>(args);
  if (space == nullptr) return;
  // Example: an inheriting cell with a parent is searched through its parent, while an inheriting
  // cell without a parent is searched itself.
  const Space* searched = space->IsInherit() && space->GetParentSpace() != nullptr ? space->GetParentSpace() : space;
  std::vector<Object*> graphs;
  searched->CollectDescendants(graphs, kClassVisionGraph, -1);
  // Only the first graph collected is used.
  if (!graphs.empty()) visionGraph_.Set(graphs.front());
}

void AIPlayerFPS::FindChildren() {
  run_.skinMesh.Set(FindChildByClass(kClassSkinMesh));
  // The Speaker must also be a Sound to be found, while the attack trails are matched by name
  // alone.
  run_.speaker.Set(FindChildByName("Speaker", kClassSound));
  run_.attackTrailLeft.Set(FindChildByName("AttackTrailLeft"));
  run_.attackTrailRight.Set(FindChildByName("AttackTrailRight"));
}

// Attaching files an object in its parent's Space without the set-Space
// message, so a loaded character takes its cell's path mesh here.
void AIPlayerFPS::Precalculate() {
  // Links are found before anything reads them: the skin mesh below, and the speaker in
  // AnimationStartedCommand.
  FindChildren();
  JoinSpace(GetSpace());
  // A copy starts without a path record because OwnPath's copy constructor leaves it empty, so one
  // is made here if it is missing.
  if (path_.Get() == nullptr) path_.Make();
  EnableUpdate();
  Object::Precalculate();
  // The state is assigned directly after Object::Precalculate rather than through SetState.
  state_ = kIdle;
  previousState_ = kNoState;
  if (SkinMesh* skin = GetSkinMesh()) {
    run_.leftLookBone.Set(skin->GetBoneObject(kLeftLookBone));
    run_.rightLookBone.Set(skin->GetBoneObject(kRightLookBone));
    skin->SetAnimationListener(this);
    skin->SetSkinMeshAnimation("N_Neutral", 0);
    // Each of the six get-hit bits is set or cleared to match the skin, so linking a different
    // skin also clears the bits it lacks.
    for (int i = 0; i < 6; ++i) {
      const std::uint32_t bit = 1u << (kGetHitBitsShift + i);
      flags_ = skin->HasAnimation(kGetHitAnimations[i]) != 0 ? flags_ | bit : flags_ & ~bit;
    }
  }
  // The shadow plane is acquired only once. If none is held, DrawShadow returns early.
  if (EngineServices* services = GetEngineServices(); services != nullptr && !run_.shadowMesh) {
    run_.shadowMesh = services->GetResources().AcquireOptionalResource("SimShadowPlane", kMeshResource);
  }
}

int AIPlayerFPS::FireEvent(int eventId, Object* sender) {
  // On spawn the yaw is re-read from the world Z axis flattened to a yaw, matching the direction
  // the character was placed in.
  if (eventId == kEventOnSpawn) yaw_ = Vector3YawFlat(GetAxisZWS());
  return Object::FireEvent(eventId, sender);
}

int AIPlayerFPS::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  Object* owner = other != nullptr ? other->owner : nullptr;
  // Event-only geometry skips all solid-contact handling. A Door is remembered, and the usual
  // result is returned before any contact is changed.
  if (other != nullptr && (other->info & kGeometryEventOnly) != 0) {
    if (owner != nullptr && owner->GetClassId() == kClassDoor) run_.touchedDoor.Set(owner);
    return kContactUsual;
  }
  // A non-null owner implies other is non-null. Only owners whose geometry has collision bit 0
  // clear are noted.
  if (owner != nullptr && (other->collisionBits & 1u) == 0) {
    const int classId = owner->GetClassId();
    if (classId == kClassAIPlayerFPS) touchingAI_ = true;
    if (classId == kClassPlayerFPS) touchingPlayer_ = true;
    if (classId == kClassSimObject) run_.touchedProp.Set(owner);
  }
  // Contacts name the geometry that collided, which is the transform wrapper when one exists, so
  // the comparison below uses it.
  PhysicsGeom* mine = own->transformGeometry != nullptr ? own->transformGeometry : own->geometry;
  for (int i = 0; i < count; ++i) {
    ContactParameters& contact = contacts[i];
    // The normal is flipped when this character is g2, so every normal has the same sense relative
    // to the character, whichever slot it occupies.
    const float sign = contact.geom.g2 == ToOde(mine) ? -1.0f : 1.0f;
    const Vector3 normal{static_cast<float>(contact.geom.normal[0]) * sign,
                         static_cast<float>(contact.geom.normal[1]) * sign,
                         static_cast<float>(contact.geom.normal[2]) * sign};
    const Vector3 point{static_cast<float>(contact.geom.pos[0]), static_cast<float>(contact.geom.pos[1]),
                        static_cast<float>(contact.geom.pos[2])};
    const float ny = std::fabs(normal.y);
    // Normals within about 26 degrees of vertical count as ground. Example: point y 1.0, depth
    // 0.02 and normal y 1 give a ground height of 1.02.
    if (ny > 0.9f) {
      groundFound_ = true;
      groundHeight_ = normal.y * static_cast<float>(contact.geom.depth) + point.y;
    }
    // Normals within about 66 degrees of vertical are floor. The band between 0.4 and 0.9 moves
    // the character but does not set ground height.
    if (ny >= 0.4f) {
      // Root motion carries the body through surface motion: z velocity drives motion1 along the
      // forward direction, and x velocity drives motion2. All values are added to what the contact
      // already holds.
      contact.surface.mode |= dContactFDir1 | dContactMotion1 | dContactMotion2;
      contact.surface.mu += 2.5;
      contact.fdir1[0] += forwardAxis_.x;
      contact.fdir1[1] += forwardAxis_.y;
      contact.fdir1[2] += forwardAxis_.z;
      contact.surface.motion1 += rootVelocity_.z;
      contact.surface.motion2 += rootVelocity_.x;
      floorContact_ = true;
    } else {
      // Only the last wall contact processed is kept.
      wallNormal_ = normal;
      wallPoint_ = point;
      wallContact_ = true;
    }
  }
  return kContactKeepSurface;
}

void AIPlayerFPS::Draw() {
  if (!GetActive()) return;
  // timeSinceDrawn_ restarts at 0 on every frame the character is drawn.
  timeSinceDrawn_ = 0;
  DrawShadow();
  Object::Draw();
}

// A shadow under the feet that fades in over ground and out elsewhere.
void AIPlayerFPS::DrawShadow() {
  EngineServices* services = GetEngineServices();
  // A dead character draws no shadow, and its fade stays where it was.
  if (!run_.shadowMesh || state_ == kDead) return;
  // The fade moves one unit per second. For example, 0.5 s over ground takes it from 0 to 0.5, and
  // the result is clamped to the range 0 to 1.
  run_.shadowAlpha += groundFound_ ? GetFrameTime() : -GetFrameTime();
  run_.shadowAlpha = std::fmin(std::fmax(run_.shadowAlpha, 0.0f), 1.0f);
  // groundFound_ is used up here, so a contact must set it again before the next draw or the
  // shadow starts fading out.
  groundFound_ = false;
  if (run_.shadowAlpha <= 0 || services == nullptr) return;
  const Matrix4& world = GetWorldMatrix();
  Matrix4 placement;
  // Only the world translation's x and z are taken. y comes from the ground height found in
  // contacts.
  Matrix4Translation(placement, world.m[12], groundHeight_ + kShadowLift, world.m[14]);
  // The fade is written to both the diffuse and the ambient alpha.
  run_.shadowColour.diffuse.a = run_.shadowColour.ambient.a = run_.shadowAlpha;
  services->GetRenderQueue().QueueMesh(run_.shadowMesh.Get(), placement, {.colour = &run_.shadowColour});
}

bool AIPlayerFPS::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Each section is gated by file version: 1 for the base record, 11 for attributes, 22 for
  // multipliers and 23 for damage. An older file leaves the later fields at their defaults.
  if (version >= 1) {
    stream.SerializeFlags(flags_, kGetHitBits);
    stream.Serialize(type_);
    stream.Serialize(characterGroup_);
    stream.Serialize(fightGroup_);
    stream.Serialize(reserved_);
    stream.Serialize(attackEvaluationTime_);
    std::uint32_t scratch[kScratchWords] = {};
    // These four words exist only in the format: they are written as zeros, and read values are
    // dropped.
    stream.Serialize(scratch);
  }
  if (version >= 11) {
    // This order is part of the file format. Reordering the list breaks existing files.
    for (float* value : {&health_, &maxHealth_, &endurance_, &maxEndurance_, &vision_, &maxVision_, &hearing_,
                         &maxHearing_, &exhaustion_, &maxExhaustion_}) {
      stream.Serialize(*value);
    }
  }
  if (version >= 22) stream.Serialize(groupDamageMul_);
  if (version >= 23) {
    stream.Serialize(damage_);
    stream.Serialize(damageGroup_);
  }
  // A loaded character is free to leave its cell; saving changes nothing.
  if (!stream.IsWriting() && GetPhysics() != nullptr) GetPhysics()->flags |= kPhysicsNotLockedInSpace;
  // Returns false if any read or write failed, even when earlier sections succeeded.
  return !stream.Failed();
}

}  // namespace tge
