// The World's command table and dispatch, its physics settings with their
// hand-over to the physics world, the blur and bloom amounts, and its file
// record. The clock commands are in World.cpp, the frame passes in
// WorldPhysics.cpp.
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/world/World.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// Records of a lower version hold neither ERP nor CFM; Serialize fills both in when it reads such
// a record.
constexpr int kFirstVersionWithErpAndCfm = 36;

}  // namespace

// clang-format off
constexpr CommandEntry<World> World::kCommands[] = {
    {kSetWorldEnablePhysics, "WorldEnablePhysics", P, 0, {kValueBool}, Member<&World::SetEnablePhysicsCommand>, Member<&World::GetEnablePhysicsCommand>},
    {kSetWorldPhysicsGravity, "WorldPhysicsGravity", P, 0, {kValueVector3}, Member<&World::SetGravityCommand>, Member<&World::GetGravityCommand>},
    {kSetWorldPhysicsERP, "WorldPhysicsERP", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::erp>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::erp>>},
    {kSetWorldPhysicsCFM, "WorldPhysicsCFM", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::cfm>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::cfm>>},
    {kSetWorldPhysicsEnableQuickStep, "WorldPhysicsEnableQuickStep", P, 0, {kValueDword}, Member<&World::SetQuickStepCommand>, Member<&World::GetQuickStepCommand>},
    {kSetWorldPhysicsStepItarations, "WorldPhysicsStepItarations", P, 0, {kValueDword}, Member<&World::SetStepIterationsCommand>, Member<&World::GetStepIterationsCommand>},
    {kSetWorldPhysicsMaxContactVelocity, "WorldPhysicsMaxContactVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxContactVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxContactVelocity>>},
    {kSetWorldPhysicsSurfaceLayerDepth, "WorldPhysicsSurfaceLayerDepth", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::surfaceLayerDepth>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::surfaceLayerDepth>>},
    {kSetWorldPhysicsMaxLinerarVelocity, "WorldPhysicsMaxLinerarVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxLinearVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxLinearVelocity>>},
    {kSetWorldPhysicsMaxAngularVelocity, "WorldPhysicsMaxAngularVelocity", P, 0, {kValueFloat}, Member<&World::SetSettingCommand<&WorldPhysicsSettings::maxAngularVelocity>>, Member<&World::GetSettingCommand<&WorldPhysicsSettings::maxAngularVelocity>>},
    {kSetWorldTimeMul, "WorldTimeMul", P, 0, {kValueFloat}, Member<&World::SetTimeMulCommand>, Member<&World::GetTimeMulCommand>},
    {kStartWorld, "StartWorld", C, kCommandPlain, {}, Member<&World::StartWorld>},
    {kStopWorld, "StopWorld", C, kCommandPlain, {}, Member<&World::StopWorld>},
    {kSetGraphicsBlureEffect, "SetGraphicsBlureEffect", C, kCommandSetter, {kValueFloat}, Member<&World::SetEffectCommand<&World::blurAmount_, kUpdateGraphicsBlureEffect>>},
    {kSetGraphicsBloomEffect, "SetGraphicsBloomEffect", C, kCommandSetter, {kValueFloat}, Member<&World::SetEffectCommand<&World::bloomAmount_, kUpdateGraphicsBloomEffect>>},
    {kUpdateGraphicsBlureEffect, "UpdateGraphicsBlureEffect", C, kCommandSetter, {kValueFloat}, Member<&World::UpdateEffectCommand<&World::blurAmount_>>},
    {kUpdateGraphicsBloomEffect, "UpdateGraphicsBloomEffect", C, kCommandSetter, {kValueFloat}, Member<&World::UpdateEffectCommand<&World::bloomAmount_>>},
    {kAnimateGraphicsBlureEffect, "AnimateGraphicsBlureEffect", C, kCommandSetter, {kValueFloat, kValueFloat, kValueFloat}, Member<&World::AnimateEffectCommand<kUpdateGraphicsBlureEffect>>},
    {kAnimateGraphicsBloomEffect, "AnimateGraphicsBloomEffect", C, kCommandSetter, {kValueFloat, kValueFloat, kValueFloat}, Member<&World::AnimateEffectCommand<kUpdateGraphicsBloomEffect>>},
};
// clang-format on

// Starting and stopping raise events whose scripts may unload the File
// holding this World: its memory waits until the command is done with it.
int World::ExecuteCommand(std::uint32_t id, void* args) {
  const DeletionHold hold;
  // The table is turned into handlers once, for the class id kClassWorld, and is shared by every
  // World; an id the table answers ends the dispatch here.
  static constexpr CommandHandlers<World> handlers(kClassWorld, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // ResumeGame is not in the table: if the World kept a focus window, that window takes the global
  // focus again, and the command still goes on to File's handling below.
  if (id == kCommandResumeGame && run_.focusWindow) globalFocus_ = run_.focusWindow;
  // Any id the World's table does not answer, ResumeGame included, is handled as for a File.
  return File::ExecuteCommand(id, args);
}

// Without a physics world the values wait for the one Precalculate makes.
void World::ApplyPhysicsSettings() {
  // The settings always live in settings_; they reach the physics world only when one exists and
  // the physics hooks are installed.
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  if (run_.physicsWorld != nullptr && hooks != nullptr) hooks->ApplyPhysicsSettings(*this);
}

// Only the stored bit changes: a physics world, once made, stays.
int World::SetEnablePhysicsCommand(CommandArgs args) {
  // Any nonzero value turns physics on.
  const bool on = args.Get<std::int32_t>() != 0;
  settings_.flags = on ? (settings_.flags | kWorldEnablePhysics) : (settings_.flags & ~kWorldEnablePhysics);
  return 1;
}

int World::GetEnablePhysicsCommand(CommandArgs args) {
  // The getter answers exactly 1 or 0, whatever other bits the flags hold.
  args.Set<std::int32_t>((settings_.flags & kWorldEnablePhysics) != 0 ? 1 : 0);
  return 1;
}

int World::SetGravityCommand(CommandArgs args) {
  settings_.gravity = args.Get<Vector3>();
  // Handed on at once, so a running physics world feels the new gravity from its next step.
  ApplyPhysicsSettings();
  return 1;
}

int World::GetGravityCommand(CommandArgs args) {
  args.Set(settings_.gravity);
  return 1;
}

int World::SetQuickStepCommand(CommandArgs args) {
  // Only the lowest bit counts: 2 turns the quick stepper off and 3 turns it on.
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
  // Stored as given and handed on; it matters to the quick stepper only.
  settings_.stepIterations = args.Get<std::int32_t>();
  ApplyPhysicsSettings();
  return 1;
}

int World::GetStepIterationsCommand(CommandArgs args) {
  args.Set(settings_.stepIterations);
  return 1;
}

// Shared by each of the six float settings in the table; the member pointer picks the field, and
// every set is handed on to the physics world.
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
  // Amount is the World's own field; Update is the id that an animation of this amount repeats.
  this->*Amount = args.Get<float>();
  // Without this, a running fade would overwrite the value just set at its next step.
  CancelCommands(*this, static_cast<int>(Update), kScheduleGeneral);
  return 1;
}

template <float World::*Amount>
int World::UpdateEffectCommand(CommandArgs args) {
  // Unlike the Set command, this cancels nothing, so each step of a fade leaves the fade running.
  this->*Amount = args.Get<float>();
  return 1;
}

// Arguments: from, to, duration.
template <std::uint32_t Update>
int World::AnimateEffectCommand(CommandArgs args) {
  // The block holds from at offset 0, to at offset 4 and duration at offset 8; the call takes the
  // duration first. Arguments 0, 1 and 2 fade the blur from 0 to 1 over 2 seconds, through
  // repeated UpdateGraphicsBlureEffect calls.
  InterpolateCommand(*this, static_cast<int>(Update), nullptr, args.Get<float>(8), args.Get<float>(0),
                     args.Get<float>(4), kScheduleGeneral);
  return 1;
}

// Worlds saved before ERP and CFM were stored ran with quick steps and the
// default ERP and CFM.
bool World::Serialize(SerializeStream& stream) {
  // The File part comes first; the fields below keep this order for both reading and writing.
  if (!File::Serialize(stream)) return false;
  // A version 0 record holds none of the World's settings, so they keep their current values.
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
    // A default-built settings record supplies the ERP and CFM defaults.
    const WorldPhysicsSettings defaults;
    settings_.flags |= kWorldQuickStep;
    settings_.erp = defaults.erp;
    settings_.cfm = defaults.cfm;
  }
  // After a good read, the loaded settings reach an existing physics world; a write changes
  // nothing that would need handing on.
  if (!stream.Failed() && !stream.IsWriting()) ApplyPhysicsSettings();
  return !stream.Failed();
}

void RegisterWorldCommands() {
  // The same table that ExecuteCommand dispatches is registered, with DescribeWorld to give its
  // reference text.
  RegisterTableType<World>(kClassWorld, World::kCommands, &DescribeWorld);
}

}  // namespace tge
