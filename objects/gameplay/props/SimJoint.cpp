// SimJoint's command table, joint, damage, creak and file record.
#include "objects/gameplay/props/SimJoint.h"

#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/props/JointHinge.h"
#include "objects/gameplay/props/JointObject.h"
#include "objects/gameplay/props/JointUniversal.h"
#include "objects/gameplay/world/HitMessage.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {
// Values of the type byte (bits 16 to 23 of flags_). CreateJoint builds a hinge for 0, a universal
// joint for 1, and nothing for any other value.
constexpr std::uint32_t kHinge = 0;
constexpr std::uint32_t kUniversal = 1;
// Files older than this version end before health and the damage mask, which then keep the values
// the object already holds.
constexpr int kFileVersionHealth = 34;
// The creak's volume and pitch are refreshed only once the timer passes this many seconds, about
// 15 times a second.
constexpr float kSoundPeriod = 0.066f;
// The second body may come to rest however slowly it drifts.
constexpr AutoDisableSettings kFirstBodySleep{1.0f, 0.1f, 2.0f, 1};
constexpr AutoDisableSettings kSecondBodySleep{0.0f, 0.1f, 2.0f, 1};
// The file holds the motor values before the stop values, and no StopCFM.
constexpr SimJointParameter kFileOrder[] = {kSimJointCFM,       kSimJointLoStop,     kSimJointHiStop,
                                            kSimJointVelocity,  kSimJointMaxForce,   kSimJointFudgeFactor,
                                            kSimJointStopBounce, kSimJointStopERP};

}  // namespace

// clang-format off
using S = SimJoint;
// Rows: id, script name, kind (P property, C command, E event), then value types, setter and
// getter. Type and axis share flags_ and are reached through a mask and a shift.
constexpr CommandEntry<SimJoint> SimJoint::kCommands[] = {
    {kSetSimJointType, "SimJointType", P, 0, {kValueDword}, Member<&S::SetByteCommand<kSimJointTypeMask, kSimJointTypeShift>>, Member<&S::GetByteCommand<kSimJointTypeMask, kSimJointTypeShift>>},
    {kSetSimJointAxis, "SimJointAxis", P, 0, {kValueDword}, Member<&S::SetByteCommand<kSimJointAxisMask, 0>>, Member<&S::GetByteCommand<kSimJointAxisMask, 0>>},
    {kSetSimJointCFM, "SimJointCFM", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointCFM>>, Member<&S::GetParameterCommand<kSimJointCFM>>},
    {kSetSimJointLoStop, "SimJointLoStop", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointLoStop>>, Member<&S::GetParameterCommand<kSimJointLoStop>>},
    {kSetSimJointHiStop, "SimJointHiStop", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointHiStop>>, Member<&S::GetParameterCommand<kSimJointHiStop>>},
    {kSetSimJointStopCFM, "SimJointStopCFM", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopCFM>>, Member<&S::GetParameterCommand<kSimJointStopCFM>>},
    {kSetSimJointStopERP, "SimJointStopERP", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopERP>>, Member<&S::GetParameterCommand<kSimJointStopERP>>},
    {kSetSimJointStopBounce, "SimJointStopBounce", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopBounce>>, Member<&S::GetParameterCommand<kSimJointStopBounce>>},
    {kSetSimJointVelocity, "SimJointVelocity", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointVelocity>>, Member<&S::GetParameterCommand<kSimJointVelocity>>},
    {kSetSimJointMaxForce, "SimJointMaxForce", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointMaxForce>>, Member<&S::GetParameterCommand<kSimJointMaxForce>>},
    {kSetSimJointFudgeFactor, "SimJointFudgeFactor", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointFudgeFactor>>, Member<&S::GetParameterCommand<kSimJointFudgeFactor>>},
    {kSetSimJointSound, "SimJointSound", P, 0, {kValueString}, Member<&S::SetSoundCommand>, FieldGetter<&S::soundName_>},
    {kSetSimJointStopSound, "SimJointStopSound", P, 0, {kValueString}, Member<&S::SetStopSoundCommand>, FieldGetter<&S::stopSoundName_>},
    {kSetSimJointSoundMinRange, "SimJointSoundMinRange", P, 0, {kValueFloat}, FieldSetter<&S::soundMinRange_>, FieldGetter<&S::soundMinRange_>},
    {kSetSimJointSoundMaxRange, "SimJointSoundMaxRange", P, 0, {kValueFloat}, FieldSetter<&S::soundMaxRange_>, FieldGetter<&S::soundMaxRange_>},
    {kSetSimJointHealth, "SimJointHealth", P, 0, {kValueFloat}, FieldSetter<&S::health_>, FieldGetter<&S::health_>},
    {kSetSimJointResiveDamage, "SimJointResiveDamage", P, 0, {kValueDword}, FieldSetter<&S::damageMask_>, FieldGetter<&S::damageMask_>},
    {kSetSimJointBreakOnDie, "SimJointBreakOnDie", P, 0, {kValueBool}, Member<&S::SetBreakOnDieCommand>, Member<&S::GetBreakOnDieCommand>},
    {kSimJointBreak, "SimJointBreak", C, 0, {}, Member<&S::BreakCommand>},
    {kOnSimJointDie, "OnSimJointDie", E, 0, {}},
};

std::span<const CommandEntry<SimJoint>> SimJoint::Commands() { return kCommands; }
// clang-format on

SimJoint::SimJoint() : Object(kClassSimJoint) {
  // fill zeroes every parameter that gets no default below, such as the stops, the velocity and
  // the maximum force.
  parameters_.fill({});
  parameters_[kSimJointCFM] = parameters_[kSimJointStopCFM] = {0.00001f, 0.00001f, 0.00001f};
  parameters_[kSimJointFudgeFactor] = {1, 1, 1};
  parameters_[kSimJointStopERP] = {0.4f, 0.4f, 0.4f};
}

// Destroying the object releases its joint and fades its creak through ReleaseJoint.
SimJoint::~SimJoint() { ReleaseJoint(); }

int SimJoint::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<SimJoint> handlers(kClassSimJoint, {kCommands});
  // Table commands answer here. Every other message runs its case below and then reaches
  // Object::ExecuteCommand, except a physics start on an inactive joint.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCollectResources:
      if (args != nullptr) CollectResources(args);
      break;
    case kCommandStartPhysics:
      // An inactive joint makes no joint and returns 0 without passing the message on to Object.
      if (!GetActive()) return 0;
      CreateJoint();
      break;
    case kCommandStopPhysics:
      // A physics release destroys the joint and fades the creak, just as a break does.
      ReleaseJoint();
      break;
    case kApplyHit:
      if (args != nullptr) ApplyHit(*static_cast<const HitMessage*>(args));
      break;
    default:
      break;
  }
  return Object::ExecuteCommand(id, args);
}

template <std::size_t Index>
int SimJoint::SetParameterCommand(CommandArgs args) {
  // The z component is stored, but BuildHinge and BuildUniversal read only x and y.
  parameters_[Index] = args.Get<Vector3>();
  return 1;
}

template <std::size_t Index>
int SimJoint::GetParameterCommand(CommandArgs args) {
  args.Set(parameters_[Index]);
  return 1;
}

template <std::uint32_t Mask, std::uint32_t Shift>
int SimJoint::SetByteCommand(CommandArgs args) {
  // For the type (mask 0xFF0000, shift 16), a value of 1 gives 0x10000. A value of 0x1FF is cut by
  // the mask to 0xFF0000 and reads back as 255. Bits outside the mask, such as BreakOnDie, stay as
  // they were.
  flags_ = (flags_ & ~Mask) | ((args.Get<std::uint32_t>() << Shift) & Mask);
  return 1;
}

template <std::uint32_t Mask, std::uint32_t Shift>
int SimJoint::GetByteCommand(CommandArgs args) {
  args.Set<std::uint32_t>((flags_ & Mask) >> Shift);
  return 1;
}

int SimJoint::SetBreakOnDieCommand(CommandArgs args) { return StoreFlagArgument(flags_, kSimJointBreakOnDie, args); }

int SimJoint::GetBreakOnDieCommand(CommandArgs args) { return LoadFlagArgument(flags_, kSimJointBreakOnDie, args); }

// The next resource collection takes the sound of the new name.
int SimJoint::SetSoundCommand(CommandArgs args) {
  soundName_ = args.AsString();
  run_.sound.Reset();
  return 1;
}

int SimJoint::SetStopSoundCommand(CommandArgs args) {
  stopSoundName_ = args.AsString();
  run_.stopSound.Reset();
  return 1;
}

int SimJoint::BreakCommand(CommandArgs) {
  // The joint returns only when CreateJoint runs again, as at the next physics start.
  ReleaseJoint();
  return 1;
}

void SimJoint::CollectResources(void* set) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  // A sound already held is kept, and an empty name acquires nothing. Each ref's resource is added
  // to the set whether or not it was acquired now.
  for (auto [name, ref] : {std::pair{&soundName_, &run_.sound}, std::pair{&stopSoundName_, &run_.stopSound}}) {
    if (!*ref && !name->empty()) *ref = services->GetResources().AcquireResource(*name, kSoundResource);
    static_cast<ResourceSet*>(set)->AddToResourceSet(ref->Get());
  }
}

// The damage group picks a bit of the mask; -1 is group 31.
void SimJoint::ApplyHit(const HitMessage& hit) {
  // For example, a mask of 0x8 lets only group 3 hurt the joint; a group of 35 also tests bit 3.
  if (((damageMask_ >> (hit.damageGroup & 31u)) & 1u) == 0) return;
  health_ -= hit.damage;
  // Any accepted hit that leaves health at 0 or below raises OnSimJointDie. A joint already at 0
  // therefore raises it again at each further accepted hit.
  if (health_ > 0) return;
  // A false answer ends the method after the event's script, before flags_ is read.
  if (!FireEventStillHere(SimJoint::kOnSimJointDie, hit.attacker)) return;
  if ((flags_ & kSimJointBreakOnDie) != 0) ReleaseJoint();
}

bool SimJoint::ChooseAxes(Vector3& axis1, Vector3& axis2) {
  const Vector3 x = GetAxisXWS(), y = GetAxisYWS(), z = GetAxisZWS();
  // Rows are indexed by the axis choice. For example, choice 1 turns about the local y axis, with
  // x as the second axis of a universal joint.
  const Vector3 choices[6][2] = {{x, z}, {y, x}, {z, y}, {-x, -z}, {-y, -z}, {-z, -x}};
  const std::uint32_t choice = flags_ & kSimJointAxisMask;
  // For a choice past 5, the builders set no axis at all and leave the library's own.
  if (choice >= 6) return false;
  axis1 = choices[choice][0];
  axis2 = choices[choice][1];
  return true;
}

void SimJoint::CreateJoint() {
  const JointBodies bodies = FindJointBodies(*this);
  if (bodies.first == nullptr && bodies.second == nullptr) return;
  if (run_.joint != nullptr) {
    // Without this, a second physics start with no release in between would leave the old joint in
    // the world.
    DestroyJoint(run_.joint);
    run_.joint = nullptr;
  }
  // Update, and with it the creak, runs from here on; ReleaseJoint turns it off again.
  EnableUpdate();
  if (bodies.first != nullptr) ApplyAutoDisable(bodies.first, kFirstBodySleep);
  if (bodies.second != nullptr) ApplyAutoDisable(bodies.second, kSecondBodySleep);
  if (GetType() == kHinge) run_.joint = BuildHinge(bodies.first, bodies.second);
  // For any other type, run_.joint stays null, so UpdateSound returns before reading rates.
  if (GetType() == kUniversal) run_.joint = BuildUniversal(bodies.first, bodies.second);
}

dJointID SimJoint::BuildHinge(dBodyID first, dBodyID second) {
  World* world = GetWorld();
  // Without a world, the library call gets a null world. A null joint coming back is returned as
  // is, which leaves run_.joint null.
  dJointID joint = CreateHingeJoint(world != nullptr ? world->GetPhysicsWorld() : nullptr);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, first, second);
  // The anchor is the SimJoint's own world position, so the bodies pivot where it is placed in the
  // tree.
  SetHingeAnchor(joint, GetPositionWS());
  Vector3 axis1, axis2;
  if (ChooseAxes(axis1, axis2)) SetHingeAxis(joint, axis1);
  const auto setters = HingeParameterSetters();
  // The setters follow SimJointParameter order, so entry i takes parameters_[i]. A hinge gets only
  // the x component.
  for (std::size_t i = 0; i < kSimJointParameterCount; ++i) setters[i](joint, parameters_[i].x);
  return joint;
}

dJointID SimJoint::BuildUniversal(dBodyID first, dBodyID second) {
  World* world = GetWorld();
  dJointID joint = CreateUniversalJoint(world != nullptr ? world->GetPhysicsWorld() : nullptr);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, first, second);
  SetUniversalAnchor(joint, GetPositionWS());
  Vector3 axis1, axis2;
  if (ChooseAxes(axis1, axis2)) {
    SetUniversalAxis2(joint, axis2);
    SetUniversalAxis1(joint, axis1);
  }
  const auto setters = UniversalParameterSetters();
  // The universal table holds the first axis's setters at indices 0 to kSimJointParameterCount - 1
  // and the second axis's setters after them. The y values go to the second axis before the x
  // values go to the first.
  for (std::size_t i = 0; i < kSimJointParameterCount; ++i) {
    setters[kSimJointParameterCount + i](joint, parameters_[i].y);
  }
  for (std::size_t i = 0; i < kSimJointParameterCount; ++i) setters[i](joint, parameters_[i].x);
  return joint;
}

void SimJoint::ReleaseJoint() {
  // With no joint there is nothing to do. A release after a break, such as the destructor's,
  // neither disables update nor fades the sound a second time.
  if (run_.joint == nullptr) return;
  DestroyJoint(run_.joint);
  run_.joint = nullptr;
  DisableUpdate();
  EngineServices* services = GetEngineServices();
  // Only the creak is faded; the stop sound is not touched.
  if (services != nullptr && run_.sound) services->FadeOutSound(run_.sound.Get());
}

void SimJoint::Update() { UpdateSound(); }

bool SimJoint::AnyBodyAwake() const {
  for (int index : {0, 1}) {
    // A joint on one body has null at the other index. run_.joint was checked non-null by
    // UpdateSound before this call.
    dBodyID body = GetJointBody(run_.joint, index);
    if (body != nullptr && tge::IsBodyEnabled(body)) return true;
  }
  return false;
}

float SimJoint::TurnRate() const {
  // A universal joint sums its two rates. Rates of +1 and -1 rad/s give 0, which silences the
  // creak even though both axes turn.
  if (GetType() == kUniversal) return GetUniversalAngleRate1(run_.joint) + GetUniversalAngleRate2(run_.joint);
  return GetHingeAngleRate(run_.joint);
}

// The creak plays while the joint turns, louder and higher the faster it
// turns; with both bodies asleep it keeps its last settings.
void SimJoint::UpdateSound() {
  if (!GetActive()) return;
  // The timer advances on every active frame, even without a joint or a sound.
  soundTimer_ += GetFrameTime();
  EngineServices* services = GetEngineServices();
  if (run_.joint == nullptr || !run_.sound || services == nullptr || soundTimer_ <= kSoundPeriod) return;
  // The timer resets only when a refresh is due, so a joint with sleeping bodies still waits a
  // full period before its next check.
  soundTimer_ = 0;
  if (!AnyBodyAwake()) return;
  const float rate = TurnRate();
  Resource* sound = run_.sound.Get();
  // The sound sits at the first child's position; without a child, it stays where it was last put.
  if (GetChildCount() > 0) {
    const Vector3 position = GetChild(0)->GetPositionWS();
    services->SetSoundPosition(sound, &position);
  }
  // Distances are applied and the sound started only when it is not already playing.
  if (!services->IsSoundPlaying(sound)) {
    services->SetSoundDistances(sound, soundMinRange_, soundMaxRange_);
    services->StartSound(sound, 1);
  }
  // The volume is half the absolute rate: 2 rad/s in either direction gives 1.
  services->UpdateSoundVolume(sound, std::abs(rate) * 0.5f);
  // At rate 0 the frequency is 0.8. At 2 it is 0.04 + 0.8 + 0.1 = 0.94, and at -2 it is 0.84, so
  // forward turning sounds slightly higher.
  services->SetSoundFrequency(sound, std::abs(rate) * 0.02f + 0.8f + (rate > 0 ? 0.1f : 0.0f));
}

bool SimJoint::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 files hold only the Object part.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(flags_);
  // Reading and writing use the same order. StopCFM is not in the file and keeps its current
  // value.
  for (SimJointParameter index : kFileOrder) stream.Serialize(parameters_[index]);
  stream.SerializeString(soundName_);
  stream.SerializeString(stopSoundName_);
  stream.Serialize(soundMinRange_);
  stream.Serialize(soundMaxRange_);
  if (stream.GetVersion() < kFileVersionHealth) return !stream.Failed();
  stream.Serialize(health_);
  stream.Serialize(damageMask_);
  return !stream.Failed();
}

}  // namespace tge
