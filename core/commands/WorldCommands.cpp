// The World's command table, its physics settings with their hand-over to
// the physics world, the blur and bloom amounts, and its file record. The
// clock commands are in World.cpp, the frame passes in WorldPhysics.cpp.
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/World.h"
#include "core/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"

namespace tge {
namespace {

constexpr int kFirstVersionWithErpAndCfm = 36;

constexpr std::uint32_t kUpdateBlur = 14276;
constexpr std::uint32_t kUpdateBloom = 14277;

}  // namespace

// clang-format off
std::span<const CommandEntry<World>> World::Commands() {
  static const CommandEntry<World> table[] = {
    {14250, "WorldEnablePhysics", P, 0, {kValueBool}, Member<&World::SetEnablePhysicsCommand>, Member<&World::GetEnablePhysicsCommand>},
    {14252, "WorldPhysicsGravity", P, 0, {kValueVector3}, Member<&World::SetGravityCommand>, Member<&World::GetGravityCommand>},
    {14254, "WorldPhysicsERP", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::erp>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::erp>>},
    {14256, "WorldPhysicsCFM", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::cfm>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::cfm>>},
    {14258, "WorldPhysicsEnableQuickStep", P, 0, {kValueDword}, Member<&World::SetQuickStepCommand>, Member<&World::GetQuickStepCommand>},
    {14260, "WorldPhysicsStepItarations", P, 0, {kValueDword}, Member<&World::SetStepIterationsCommand>, Member<&World::GetStepIterationsCommand>},
    {14262, "WorldPhysicsMaxContactVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxContactVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxContactVelocity>>},
    {14264, "WorldPhysicsSurfaceLayerDepth", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::surfaceLayerDepth>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::surfaceLayerDepth>>},
    {14266, "WorldPhysicsMaxLinerarVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxLinearVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxLinearVelocity>>},
    {14268, "WorldPhysicsMaxAngularVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxAngularVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxAngularVelocity>>},
    {14270, "WorldTimeMul", P, 0, {kValueFloat}, Member<&World::SetTimeMulCommand>, Member<&World::GetTimeMulCommand>},
    {14272, "StartWorld", C, kCommandPlain, {}, Member<&World::StartWorld>},
    {14273, "StopWorld", C, kCommandPlain, {}, Member<&World::StopWorld>},
    {14274, "SetGraphicsBlureEffect", C, kCommandSetter, {kValueFloat}, Member<&World::SetEffectCommand<&World::blurAmount_, kUpdateBlur>>},
    {14275, "SetGraphicsBloomEffect", C, kCommandSetter, {kValueFloat}, Member<&World::SetEffectCommand<&World::bloomAmount_, kUpdateBloom>>},
    {kUpdateBlur, "UpdateGraphicsBlureEffect", C, kCommandSetter, {kValueFloat}, Member<&World::UpdateEffectCommand<&World::blurAmount_>>},
    {kUpdateBloom, "UpdateGraphicsBloomEffect", C, kCommandSetter, {kValueFloat}, Member<&World::UpdateEffectCommand<&World::bloomAmount_>>},
    {14278, "AnimateGraphicsBlureEffect", C, kCommandSetter, {kValueFloat, kValueFloat, kValueFloat}, Member<&World::AnimateEffectCommand<kUpdateBlur>>},
    {14279, "AnimateGraphicsBloomEffect", C, kCommandSetter, {kValueFloat, kValueFloat, kValueFloat}, Member<&World::AnimateEffectCommand<kUpdateBloom>>},
  };
  return table;
}
// clang-format on

// Without a physics world the values wait for the one Precalculate makes.
void World::ApplyPhysicsSettings() {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (physicsWorld_ != nullptr && hooks != nullptr) hooks->ApplyPhysicsSettings(*this);
}

// Only the stored bit changes: a physics world, once made, stays.
int World::SetEnablePhysicsCommand(CommandArgs args) {
  const bool on = args.Get<std::int32_t>() != 0;
  settings_.flags = on ? (settings_.flags | kWorldEnablePhysics) : (settings_.flags & ~kWorldEnablePhysics);
  return 1;
}

int World::GetEnablePhysicsCommand(CommandArgs args) {
  args.Set<std::int32_t>((settings_.flags & kWorldEnablePhysics) != 0 ? 1 : 0);
  return 1;
}

int World::SetGravityCommand(CommandArgs args) {
  settings_.gravity = args.Get<Vector3>();
  ApplyPhysicsSettings();
  return 1;
}

int World::GetGravityCommand(CommandArgs args) {
  args.Set(settings_.gravity);
  return 1;
}

int World::SetQuickStepCommand(CommandArgs args) {
  const bool on = (args.Get<std::uint32_t>() & 1) != 0;
  settings_.flags = on ? (settings_.flags | kWorldQuickStep) : (settings_.flags & ~kWorldQuickStep);
  ApplyPhysicsSettings();
  return 1;
}

int World::GetQuickStepCommand(CommandArgs args) {
  args.Set<std::uint32_t>((settings_.flags & kWorldQuickStep) != 0 ? 1 : 0);
  return 1;
}

int World::SetStepIterationsCommand(CommandArgs args) {
  settings_.stepIterations = args.Get<std::int32_t>();
  ApplyPhysicsSettings();
  return 1;
}

int World::GetStepIterationsCommand(CommandArgs args) {
  args.Set(settings_.stepIterations);
  return 1;
}

template <float WorldPhysicsSettings::*Field>
int World::SetSettingCommand(CommandArgs args) {
  settings_.*Field = args.Get<float>();
  ApplyPhysicsSettings();
  return 1;
}

template <float WorldPhysicsSettings::*Field>
int World::GetSettingCommand(CommandArgs args) {
  args.Set(settings_.*Field);
  return 1;
}

// Setting an amount stops a running animation of it.
template <float World::*Amount, std::uint32_t Update>
int World::SetEffectCommand(CommandArgs args) {
  this->*Amount = args.Get<float>();
  CancelCommands(*this, static_cast<int>(Update), kScheduleGeneral);
  return 1;
}

template <float World::*Amount>
int World::UpdateEffectCommand(CommandArgs args) {
  this->*Amount = args.Get<float>();
  return 1;
}

// Arguments: from, to, duration.
template <std::uint32_t Update>
int World::AnimateEffectCommand(CommandArgs args) {
  InterpolateCommand(*this, static_cast<int>(Update), nullptr, args.Get<float>(8), args.Get<float>(0),
                     args.Get<float>(4), kScheduleGeneral);
  return 1;
}

// Worlds saved before ERP and CFM were stored ran with quick steps and the
// default ERP and CFM.
bool World::Serialize(SerializeStream& stream) {
  if (!File::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    stream.Serialize(settings_.flags);
    stream.Serialize(timeMul_);
    stream.Serialize(settings_.gravity);
    stream.Serialize(settings_.stepIterations);
    stream.Serialize(settings_.maxContactVelocity);
    stream.Serialize(settings_.surfaceLayerDepth);
    stream.Serialize(settings_.maxLinearVelocity);
    stream.Serialize(settings_.maxAngularVelocity);
  }
  if (stream.GetVersion() >= kFirstVersionWithErpAndCfm) {
    stream.Serialize(settings_.erp);
    stream.Serialize(settings_.cfm);
  } else if (!stream.IsWriting()) {
    const WorldPhysicsSettings defaults;
    settings_.flags |= kWorldQuickStep;
    settings_.erp = defaults.erp;
    settings_.cfm = defaults.cfm;
  }
  if (!stream.Failed() && !stream.IsWriting()) ApplyPhysicsSettings();
  return !stream.Failed();
}

// The reference text of the World's commands (docs/COMMANDS.md).
constexpr CommandDoc kWorldDocs[] = {
    {14250, "On: the World simulates physics (bodies, joints, contacts); takes effect when the World starts up.", "on or off; default off: a game's World sets it"},
    {14252, "The pull on every body.", "metres per second squared; default 0, -9.81, 0"},
    {14254, "How fast joints and contacts correct their errors each step.", "0 to 1; default 0.2"},
    {14256, "How soft joints and contacts are (handed on times 0.00001).", "number; default 1"},
    {14258, "1: the fast iterative stepper; 0: the exact one.", "0 or 1; default 1"},
    {14260, "Iterations of the fast stepper.", "count; default 20"},
    {14262, "The fastest a contact pushes bodies apart.", "metres per second; default 100"},
    {14264, "How far bodies may sink into each other before contacts push.", "metres; default 0.005"},
    {14266, "Kept and saved; nothing limits bodies by it.", "metres per second; default 10"},
    {14268, "Kept and saved; nothing limits bodies by it.", "radians per second; default 4"},
    {14270, "Scales the World's time: 0.5 is slow motion, 0 freezes every Timer, Lerp and motion.", "factor; default 1"},
    {14272, "Starts the World: its clock, scheduler and updates run; raises OnStartWorld in its subtree."},
    {14273, "Stops the World: raises OnStopWorld, then holds its clock, Timers, Lerps and updates."},
    {14274, "Sets the screen's motion blur at once, stopping a running blur animation."},
    {14275, "Sets the screen's bloom at once, stopping a running bloom animation."},
    {14276, "One step of a blur animation (the World's own)."},
    {14277, "One step of a bloom animation (the World's own)."},
    {14278, "Fades the blur from a value to another over a number of seconds."},
    {14279, "Fades the bloom from a value to another over a number of seconds."},
};

constexpr ValueDoc kWorldValues[] = {
    {14274, "0 to 1", "no blur to the most: each frame keeps that share of the one before"},
    {14275, "0 to 1", "no bloom to the most"},
};

constexpr TypeDoc kWorldType = {
    .classId = kClassWorld,
    .baseClassId = kClassFile,
    .about = "A part of the game with its own time and physics: it reads the clock each frame, runs its objects' "
             "Timers, Lerps, delayed commands and updates, steps its physics, draws its Spaces through its active "
             "cameras and then its main windows, and holds its windows' input focus. A stopped World holds all of "
             "that. A game usually has one World for the play and may have more (a title, a menu). As a File it can "
             "load its contents from an object file.",
    .initialize = "Nothing.",
    .events = "OnStartWorld and OnStopWorld in its subtree, with the World as sender.",
    .commands = kWorldDocs,
    .values = kWorldValues,
};

void RegisterWorldCommands() {
  RegisterCommandTable<World>(BuildCommandRegistry(), kClassWorld, World::Commands());
  BuildCommandRegistry().Describe(kWorldType);
  GetObjectFactory().RegisterType<World>(kClassWorld);
}

}  // namespace tge
