// SimJoint's command table, joint, damage, creak and file record.
#include "objects/gameplay/props/SimJoint.h"

#include <cmath>

#include "core/BaseCommandIds.h"
#include "core/ClassIds.h"
#include "core/CommandAccessors.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/World.h"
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

constexpr auto P = CommandKind::kProperty;
constexpr auto C = CommandKind::kCommand;
constexpr auto E = CommandKind::kEvent;

constexpr int kEventOnSimJointDie = 11287;
constexpr std::uint32_t kHinge = 0;
constexpr std::uint32_t kUniversal = 1;
constexpr int kFileVersionHealth = 34;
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
constexpr CommandEntry<SimJoint> SimJoint::kCommands[] = {
    {11250, "SimJointType", P, 0, {kValueDword}, Member<&S::SetByteCommand<kSimJointTypeMask, kSimJointTypeShift>>, Member<&S::GetByteCommand<kSimJointTypeMask, kSimJointTypeShift>>},
    {11252, "SimJointAxis", P, 0, {kValueDword}, Member<&S::SetByteCommand<kSimJointAxisMask, 0>>, Member<&S::GetByteCommand<kSimJointAxisMask, 0>>},
    {11254, "SimJointCFM", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointCFM>>, Member<&S::GetParameterCommand<kSimJointCFM>>},
    {11256, "SimJointLoStop", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointLoStop>>, Member<&S::GetParameterCommand<kSimJointLoStop>>},
    {11258, "SimJointHiStop", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointHiStop>>, Member<&S::GetParameterCommand<kSimJointHiStop>>},
    {11260, "SimJointStopCFM", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopCFM>>, Member<&S::GetParameterCommand<kSimJointStopCFM>>},
    {11262, "SimJointStopERP", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopERP>>, Member<&S::GetParameterCommand<kSimJointStopERP>>},
    {11264, "SimJointStopBounce", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointStopBounce>>, Member<&S::GetParameterCommand<kSimJointStopBounce>>},
    {11266, "SimJointVelocity", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointVelocity>>, Member<&S::GetParameterCommand<kSimJointVelocity>>},
    {11268, "SimJointMaxForce", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointMaxForce>>, Member<&S::GetParameterCommand<kSimJointMaxForce>>},
    {11270, "SimJointFudgeFactor", P, 0, {kValueVector3}, Member<&S::SetParameterCommand<kSimJointFudgeFactor>>, Member<&S::GetParameterCommand<kSimJointFudgeFactor>>},
    {11272, "SimJointSound", P, 0, {kValueString}, Member<&S::SetSoundCommand>, FieldGetter<&S::soundName_>},
    {11274, "SimJointStopSound", P, 0, {kValueString}, Member<&S::SetStopSoundCommand>, FieldGetter<&S::stopSoundName_>},
    {11276, "SimJointSoundMinRange", P, 0, {kValueFloat}, FieldSetter<&S::soundMinRange_>, FieldGetter<&S::soundMinRange_>},
    {11278, "SimJointSoundMaxRange", P, 0, {kValueFloat}, FieldSetter<&S::soundMaxRange_>, FieldGetter<&S::soundMaxRange_>},
    {11280, "SimJointHealth", P, 0, {kValueFloat}, FieldSetter<&S::health_>, FieldGetter<&S::health_>},
    {11282, "SimJointResiveDamage", P, 0, {kValueDword}, FieldSetter<&S::damageMask_>, FieldGetter<&S::damageMask_>},
    {11284, "SimJointBreakOnDie", P, 0, {kValueBool}, Member<&S::SetBreakOnDieCommand>, Member<&S::GetBreakOnDieCommand>},
    {11286, "SimJointBreak", C, 0, {}, Member<&S::BreakCommand>},
    {11287, "OnSimJointDie", E, 0, {}},
};

std::span<const CommandEntry<SimJoint>> SimJoint::Commands() { return kCommands; }
// clang-format on

SimJoint::SimJoint() : Object(kClassSimJoint) {
  parameters_.fill({});
  parameters_[kSimJointCFM] = parameters_[kSimJointStopCFM] = {0.00001f, 0.00001f, 0.00001f};
  parameters_[kSimJointFudgeFactor] = {1, 1, 1};
  parameters_[kSimJointStopERP] = {0.4f, 0.4f, 0.4f};
}

SimJoint::~SimJoint() { ReleaseJoint(); }

// The copy makes its own joint and takes its sounds at the next collection.
void SimJoint::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  joint_ = nullptr;
  sound_.Reset();
  stopSound_.Reset();
}

int SimJoint::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<SimJoint> handlers(kClassSimJoint, {kCommands});
  handlers.Run(*this, id, args);
  switch (id) {
    case kCommandCollectResources:
      if (args != nullptr) CollectResources(args);
      break;
    case kCommandStartPhysics:
      if (!GetActive()) return 0;
      CreateJoint();
      break;
    case kCommandStopPhysics:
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
  sound_.Reset();
  return 1;
}

int SimJoint::SetStopSoundCommand(CommandArgs args) {
  stopSoundName_ = args.AsString();
  stopSound_.Reset();
  return 1;
}

int SimJoint::BreakCommand(CommandArgs) {
  ReleaseJoint();
  return 1;
}

void SimJoint::CollectResources(void* set) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  for (auto [name, ref] : {std::pair{&soundName_, &sound_}, std::pair{&stopSoundName_, &stopSound_}}) {
    if (!*ref && !name->empty()) *ref = services->GetResources().AcquireResource(*name, kSoundResource);
    static_cast<ResourceSet*>(set)->AddToResourceSet(ref->Get());
  }
}

// The damage group picks a bit of the mask; -1 is group 31.
void SimJoint::ApplyHit(const HitMessage& hit) {
  if (((damageMask_ >> (hit.damageGroup & 31u)) & 1u) == 0) return;
  health_ -= hit.damage;
  if (health_ > 0) return;
  if (!FireEventStillHere(kEventOnSimJointDie, hit.attacker)) return;
  if ((flags_ & kSimJointBreakOnDie) != 0) ReleaseJoint();
}

bool SimJoint::ChooseAxes(Vector3& axis1, Vector3& axis2) {
  const Vector3 x = GetAxisXWS(), y = GetAxisYWS(), z = GetAxisZWS();
  const Vector3 choices[6][2] = {{x, z}, {y, x}, {z, y}, {-x, -z}, {-y, -z}, {-z, -x}};
  const std::uint32_t choice = flags_ & kSimJointAxisMask;
  if (choice >= 6) return false;
  axis1 = choices[choice][0];
  axis2 = choices[choice][1];
  return true;
}

void SimJoint::CreateJoint() {
  const JointBodies bodies = FindJointBodies(*this);
  if (bodies.first == nullptr && bodies.second == nullptr) return;
  if (joint_ != nullptr) {
    DestroyJoint(joint_);
    joint_ = nullptr;
  }
  EnableUpdate();
  if (bodies.first != nullptr) ApplyAutoDisable(bodies.first, kFirstBodySleep);
  if (bodies.second != nullptr) ApplyAutoDisable(bodies.second, kSecondBodySleep);
  if (GetType() == kHinge) joint_ = BuildHinge(bodies.first, bodies.second);
  if (GetType() == kUniversal) joint_ = BuildUniversal(bodies.first, bodies.second);
}

dJointID SimJoint::BuildHinge(dBodyID first, dBodyID second) {
  World* world = GetWorld();
  dJointID joint = CreateHingeJoint(world != nullptr ? world->GetPhysicsWorld() : nullptr);
  if (joint == nullptr) return nullptr;
  AttachJoint(joint, first, second);
  SetHingeAnchor(joint, GetPositionWS());
  Vector3 axis1, axis2;
  if (ChooseAxes(axis1, axis2)) SetHingeAxis(joint, axis1);
  const auto setters = HingeParameterSetters();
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
  for (std::size_t i = 0; i < kSimJointParameterCount; ++i) {
    setters[kSimJointParameterCount + i](joint, parameters_[i].y);
  }
  for (std::size_t i = 0; i < kSimJointParameterCount; ++i) setters[i](joint, parameters_[i].x);
  return joint;
}

void SimJoint::ReleaseJoint() {
  if (joint_ == nullptr) return;
  DestroyJoint(joint_);
  joint_ = nullptr;
  DisableUpdate();
  EngineServices* services = GetEngineServices();
  if (services != nullptr && sound_) services->FadeOutSound(sound_.Get());
}

void SimJoint::Update() { UpdateSound(); }

bool SimJoint::AnyBodyAwake() const {
  for (int index : {0, 1}) {
    dBodyID body = dJointGetBody(joint_, index);
    if (body != nullptr && tge::IsBodyEnabled(body)) return true;
  }
  return false;
}

float SimJoint::TurnRate() const {
  if (GetType() == kUniversal) return GetUniversalAngleRate1(joint_) + GetUniversalAngleRate2(joint_);
  return GetHingeAngleRate(joint_);
}

// The creak plays while the joint turns, louder and higher the faster it
// turns; with both bodies asleep it keeps its last settings.
void SimJoint::UpdateSound() {
  if (!GetActive()) return;
  soundTimer_ += GetFrameTime();
  EngineServices* services = GetEngineServices();
  if (joint_ == nullptr || !sound_ || services == nullptr || soundTimer_ <= kSoundPeriod) return;
  soundTimer_ = 0;
  if (!AnyBodyAwake()) return;
  const float rate = TurnRate();
  Resource* sound = sound_.Get();
  if (GetChildCount() > 0) {
    const Vector3 position = GetChild(0)->GetPositionWS();
    services->SetSoundPosition(sound, &position);
  }
  if (!services->IsSoundPlaying(sound)) {
    services->SetSoundDistances(sound, soundMinRange_, soundMaxRange_);
    services->StartSound(sound, 1);
  }
  services->UpdateSoundVolume(sound, std::abs(rate) * 0.5f);
  services->SetSoundFrequency(sound, std::abs(rate) * 0.02f + 0.8f + (rate > 0 ? 0.1f : 0.0f));
}

bool SimJoint::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(flags_);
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

// The reference text of the SimJoint's commands (docs/COMMANDS.md).

constexpr CommandDoc kSimJointDocs[] = {
    {11250, "The kind of joint (values below).", "0 or 1; default 0"},
    {11252, "Which of its own axes the joint turns about (0 to 5); set before the joint is made.", "0 to 5; default 0"},
    {11254, "How soft the joint is, per axis (x the first, y the second).", "default 0.00001 each"},
    {11256, "The lowest angle per axis; both stops at 0 hold the joint where it was made.", "radians; default 0, 0, 0"},
    {11258, "The highest angle per axis.", "radians; default 0, 0, 0"},
    {11260, "How soft the stops are, per axis.", "default 0.00001 each"},
    {11262, "How hard the stops push back, per axis.", "0 to 1; default 0.4 each"},
    {11264, "How much it bounces off its stops, per axis.", "0 to 1; default 0"},
    {11266, "The motor's speed per axis.", "radians per second; default 0"},
    {11268, "The motor's most force per axis; 0 switches it off.", "default 0"},
    {11270, "Scales the push off the stops while the motor runs, per axis.", "default 1 each"},
    {11272, "A sound that loops while the joint turns, louder and higher the faster (a creak).", "resource name; default empty"},
    {11274, "A second sound, loaded but not played.", "resource name; default empty"},
    {11276, "Within this distance the creak plays at full volume.", "metres; default 3"},
    {11278, "Beyond this distance it is not heard.", "metres; default 10"},
    {11280, "The joint's health: weapons' hits take from it; OnSimJointDie comes at 0.", "number; default 100"},
    {11282, "Which damage groups hurt it (bit = group).", "32 bits; default all"},
    {11284, "On: the joint breaks (is removed) when its health runs out.", "on or off; default off"},
    {11286, "Breaks the joint now, letting the bodies go."},
    {11287, "Raised when its health reaches 0; the sender is the attacker."},
};

constexpr ValueDoc kSimJointValues[] = {
    {11250, "0", "a hinge: turns about one axis"},
    {11250, "1", "a universal joint: turns about two axes"},
};

constexpr TypeDoc kSimJointType = {
    .classId = kClassSimJoint,
    .baseClassId = kClassObject,
    .about = "A breakable joint with a voice between two rigid bodies (its parent's and its own or its first child's, "
             "as the Joint types): a hinge or a universal joint with health that weapons wear down, an optional "
             "break at 0, and a creaking sound that follows how fast it turns (a door on hinges, a hanging sign).",
    .initialize = "Nothing.",
    .events = "OnSimJointDie.",
    .commands = kSimJointDocs,
    .values = kSimJointValues,
};

void RegisterSimJointCommands() {
  RegisterCommandTable<SimJoint>(BuildCommandRegistry(), kClassSimJoint, SimJoint::Commands());
  BuildCommandRegistry().Describe(kSimJointType);
  GetObjectFactory().RegisterType<SimJoint>(kClassSimJoint);
}

}  // namespace tge
