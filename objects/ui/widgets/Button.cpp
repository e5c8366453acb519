// Button's command table, input hooks and file record.
#include "objects/ui/widgets/Button.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "services/EngineServices.h"

namespace tge {
// clang-format off
using B = Button;
// Each entry holds both the setter and the getter function for one property. The two highlight
// bits live in the inherited windowFlags_ and the two sound bits in buttonFlags_.
constexpr CommandEntry<Button> Button::kCommands[] = {
    {kSetUseStandardButtonFocusHilite, "UseStandardButtonFocusHilite", P, 0, {kValueBool}, FlagSetter<&B::windowFlags_, kWindowFocusHilite>, FlagGetter<&B::windowFlags_, kWindowFocusHilite>},
    {kSetUseStandardButtonOverHilite, "UseStandardButtonOverHilite", P, 0, {kValueBool}, FlagSetter<&B::windowFlags_, kWindowOverHilite>, FlagGetter<&B::windowFlags_, kWindowOverHilite>},
    {kSetUseStandardButtonHiliteSound, "UseStandardButtonHiliteSound", P, 0, {kValueBool}, FlagSetter<&B::buttonFlags_, kHiliteSound>, FlagGetter<&B::buttonFlags_, kHiliteSound>},
    {kSetUseStandardButtonActionSound, "UseStandardButtonActionSound", P, 0, {kValueBool}, FlagSetter<&B::buttonFlags_, kActionSound>, FlagGetter<&B::buttonFlags_, kActionSound>},
};

std::span<const CommandEntry<Button>> Button::Commands() { return kCommands; }
// clang-format on

Button::Button() : Window(kClassButton) {
  // Both highlights start on, matching the button's own default in buttonFlags_, where both sounds
  // start on.
  SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true);
}

int Button::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once and shared. BlockRule::kEvery is passed here and for CheckBox, but ListBox omits
  // it. An id the table does not answer falls through to Window.
  static constexpr CommandHandlers<Button> handlers(kClassButton, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Window::ExecuteCommand(id, args);
}

void Button::Draw() {
  // An inactive button draws nothing, not even its text, because Window::Draw is skipped as well.
  if (GetActive()) Window::Draw();
}

void Button::Precalculate() {
  // Registers with the owning top-level window before the base precalculation runs.
  JoinOwnerWindow();
  Window::Precalculate();
}

// Entering again restarts the sound from its start.
void Button::OnPointerEnter(const Vector3&) {
  // When the event call reports false, nothing else runs: no sound is played and the over bit
  // stays as it was.
  if (!IsLive() || !FireEventStillHere(kEventOnInputOver, nullptr)) return;
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if ((buttonFlags_ & kHiliteSound) && services != nullptr && hooks != nullptr) {
    Resource* sound = hooks->GetButtonHiliteSound();
    services->StopSound(sound);
    services->StartSound(sound, 0);
  }
  buttonFlags_ |= kPointerOver;
}

void Button::OnPointerLeave(const Vector3&) {
  if (!IsLive()) return;
  // Unlike OnPointerEnter, the result of the out event is not checked, so a live button always
  // clears its over bit here.
  FireEvent(kEventOnInputOut, nullptr);
  buttonFlags_ &= ~kPointerOver;
}

void Button::OnNavigate(const Vector3&, int code) {
  // Only the Ok code presses. The action sound follows the down event and, unlike the highlight
  // sound, is not stopped first.
  if (!IsLive() || code != kWidgetOk || !FireEventStillHere(kEventOnInputDown, nullptr)) return;
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if ((buttonFlags_ & kActionSound) && services != nullptr && hooks != nullptr) {
    services->StartSound(hooks->GetButtonActionSound(), 0);
  }
}

void Button::OnInput(const Vector3&, int code) {
  // The release raises OnInputUp and plays no sound; the press's sound already came from
  // OnNavigate.
  if (IsLive() && code == kWidgetOk) FireEvent(kEventOnInputUp, nullptr);
}

// The pointer-over bit is run-time state: never kept in a file.
bool Button::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  // kPointerOver is handed in as the bit to leave out of the file. Version 0 files hold no button
  // part, so the defaults (both sounds on) stay in force.
  if (stream.GetVersion() >= 1) stream.SerializeFlags(buttonFlags_, kPointerOver);
  return !stream.Failed();
}

}  // namespace tge
