// Environment's command table, fog and file record.
#include "objects/scene/Environment.h"

#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// The Action messages after which the fog follows the Action: its start,
// stop and kill values, and its start and stop steps.
bool ChangesAction(std::uint32_t id) {
  // Only these ids reapply the fog in ExecuteCommand. Every other id goes on to Object untouched.
  return (id >= 69 && id <= 71) || id == kCommandActionStartStep || id == kCommandActionStopStep;
}

// Goes straight to the view, skipping ApplyFog's checks, so fog can be switched off even after the
// enable flag is cleared. Does nothing without engine services.
void EnableFog(bool on) {
  if (EngineServices* services = GetEngineServices()) services->GetView().EnableFog(on);
}

}  // namespace

// clang-format off
constexpr CommandEntry<Environment> Environment::kCommands[] = {
    {kSetEnvironmentAmbientColor, "EnvironmentAmbientColor", P, 0, {kValueColor}, FieldSetter<&Environment::ambientColour_>, FieldGetter<&Environment::ambientColour_>},
    {kSetEnvironmentFogEnable, "EnvironmentFogEnable", P, 0, {kValueBool}, Member<&Environment::SetFogEnableCommand>, Member<&Environment::GetFogEnableCommand>},
    {kSetEnvironmentFogType, "EnvironmentFogType", P, 0, {kValueDword}, Member<&Environment::SetFogFieldCommand<&Environment::fogType_>>, FieldGetter<&Environment::fogType_>},
    {kSetEnvironmentFogNear, "EnvironmentFogNear", P, 0, {kValueFloat}, Member<&Environment::SetFogFieldCommand<&Environment::fogNear_>>, FieldGetter<&Environment::fogNear_>},
    {kSetEnvironmentFogFar, "EnvironmentFogFar", P, 0, {kValueFloat}, Member<&Environment::SetFogFieldCommand<&Environment::fogFar_>>, FieldGetter<&Environment::fogFar_>},
    {kSetEnvironmentFogColor, "EnvironmentFogColor", P, 0, {kValueColor}, FieldSetter<&Environment::fogColour_>, FieldGetter<&Environment::fogColour_>},
};

std::span<const CommandEntry<Environment>> Environment::Commands() { return kCommands; }
// clang-format on

Environment::Environment() : Object(kClassEnvironment) {}

// Switches the frame's fog off whether or not this Environment had turned it on. It stays off
// until some Environment's Draw applies it again.
Environment::~Environment() { EnableFog(false); }

int Environment::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once for the type. Run answers only for ids in kCommands; anything else falls through to
  // the checks below.
  static constexpr CommandHandlers<Environment> handlers(kClassEnvironment, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A matched Action message still reaches Object::ExecuteCommand below, so the base class handles
  // it as usual.
  if (ChangesAction(id)) {
    ApplyFog();
  }
  return Object::ExecuteCommand(id, args);
}

// Stores the value with the same FieldSetter the table uses for plain fields, then reapplies at
// once. The change shows this frame if the fog is on and the Action has started.
template <auto Field>
int Environment::SetFogFieldCommand(CommandArgs args) {
  FieldSetter<Field>(*this, args);
  ApplyFog();
  return 1;
}

int Environment::SetFogEnableCommand(CommandArgs args) {
  // Only bit 0 of the argument counts: 2 reads as off, 3 as on.
  const bool on = (args.Get<std::uint32_t>() & 1) != 0;
  // Other bits of flags_ are kept.
  flags_ = on ? (flags_ | kEnvironmentFogEnable) : (flags_ & ~kEnvironmentFogEnable);
  if (on) {
    ApplyFog();
  } else {
    // Needed because ApplyFog returns early once the flag is clear, which would leave the view's
    // fog on.
    EnableFog(false);
  }
  return 1;
}

int Environment::GetFogEnableCommand(CommandArgs args) {
  // Answers 0 or 1 as a 32-bit int, whatever bit pattern was set.
  args.Set<std::int32_t>(IsFogEnabled() ? 1 : 0);
  return 1;
}

// The Action value pushes both ends out: at 0 the fog starts a whole far
// distance further away.
void Environment::ApplyFog() {
  EngineServices* services = GetEngineServices();
  // Leaves the view untouched, so a disabled Environment drawn later does not clear another one's
  // fog.
  if (!IsFogEnabled() || services == nullptr) return;
  ViewState& view = services->GetView();
  if (!HasFlag(kFlagActionStarted)) {
    view.EnableFog(false);
    return;
  }
  view.EnableFog(true);
  // With fogNear 1 and fogFar 20, an Action value of 1 gives a shift of 0 and a range of 1 to 20.
  // A value of 0.5 gives 11 to 30, and a value of 0 gives 21 to 40.
  const float shift = (1 - GetActionValue()) * fogFar_;
  view.SetFog(fogNear_ + shift, fogFar_ + shift, fogColour_, 0);
}

// Reapplied on every draw while active, which is why the last Environment drawn in a frame
// decides.
void Environment::Draw() {
  if (!GetActive()) return;
  ApplyFog();
  Object::Draw();
}

bool Environment::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 records hold only the Object part, so these fields keep their defaults. Reading and
  // writing share this order, so it must not change.
  if (stream.GetVersion() >= 1) {
    stream.Serialize(flags_);
    stream.Serialize(ambientColour_);
    stream.Serialize(fogType_);
    stream.Serialize(fogColour_);
    stream.Serialize(fogNear_);
    stream.Serialize(fogFar_);
  }
  // Reports any stream failure, including one during the base record.
  return !stream.Failed();
}

}  // namespace tge
