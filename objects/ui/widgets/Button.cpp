// Button's command table, input hooks and file record.
#include "objects/ui/widgets/Button.h"

#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

constexpr auto P = CommandKind::kProperty;

}  // namespace

// clang-format off
using B = Button;
constexpr CommandEntry<Button> Button::kCommands[] = {
    {7250, "UseStandardButtonFocusHilite", P, 0, {kValueBool}, FlagSetter<&B::windowFlags_, kWindowFocusHilite>, FlagGetter<&B::windowFlags_, kWindowFocusHilite>},
    {7252, "UseStandardButtonOverHilite", P, 0, {kValueBool}, FlagSetter<&B::windowFlags_, kWindowOverHilite>, FlagGetter<&B::windowFlags_, kWindowOverHilite>},
    {7254, "UseStandardButtonHiliteSound", P, 0, {kValueBool}, FlagSetter<&B::buttonFlags_, kHiliteSound>, FlagGetter<&B::buttonFlags_, kHiliteSound>},
    {7256, "UseStandardButtonActionSound", P, 0, {kValueBool}, FlagSetter<&B::buttonFlags_, kActionSound>, FlagGetter<&B::buttonFlags_, kActionSound>},
};

std::span<const CommandEntry<Button>> Button::Commands() { return kCommands; }
// clang-format on

Button::Button() : Window(kClassButton) {
  SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true);
}

int Button::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Button> handlers(kClassButton, {kCommands}, BlockRule::kEvery);
  handlers.Run(*this, id, args);
  return Window::ExecuteCommand(id, args);
}

void Button::Draw() {
  if (GetActive()) Window::Draw();
}

void Button::Precalculate() {
  JoinOwnerWindow();
  Window::Precalculate();
}

// Entering again restarts the sound from its start.
void Button::OnPointerEnter(const Vector3&) {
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
  FireEvent(kEventOnInputOut, nullptr);
  buttonFlags_ &= ~kPointerOver;
}

void Button::OnNavigate(const Vector3&, int code) {
  if (!IsLive() || code != kWidgetOk || !FireEventStillHere(kEventOnInputDown, nullptr)) return;
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if ((buttonFlags_ & kActionSound) && services != nullptr && hooks != nullptr) {
    services->StartSound(hooks->GetButtonActionSound(), 0);
  }
}

void Button::OnInput(const Vector3&, int code) {
  if (IsLive() && code == kWidgetOk) FireEvent(kEventOnInputUp, nullptr);
}

// The pointer-over bit is run-time state: never kept in a file.
bool Button::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) stream.Serialize(buttonFlags_);
  buttonFlags_ &= ~kPointerOver;
  return !stream.Failed();
}

// The reference text of the Button's commands (docs/COMMANDS.md).
constexpr CommandDoc kButtonDocs[] = {
    {7250, "On: the skin's highlight sprite (the engine's UIButtonHiliteSprite) frames the button while it has the focus.", "on or off; default on"},
    {7252, "On: the highlight frames the button at half strength while the pointer is over it.", "on or off; default on"},
    {7254, "On: the skin's UIButtonHiliteSound plays when the pointer comes over the button.", "on or off; default on"},
    {7256, "On: the skin's UIButtonActionSound plays when the button is pressed.", "on or off; default on"},
};

constexpr TypeDoc kButtonType = {
    .classId = kClassButton,
    .baseClassId = kClassWindow,
    .about = "A window that can be clicked: with the pointer (the engine's CursorActive on), or by the focus moved "
             "with the arrows, Tab, the wheel or the pad and Return or pad Cross. It must stand below a top-level "
             "Window (or TextDialogWindow), with which it registers at start; that window must have the focus "
             "(SetWindowFocus) for keys and pad to reach it. Its text is drawn inside it like a window's.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "OnInputOver and OnInputOut when the pointer or the focus comes and goes, OnInputDown on a press and "
              "OnInputUp on the release (a click: store the button's script under OnInputUp). None while it is "
              "disabled (WindowEnable off).",
    .commands = kButtonDocs,
};

void RegisterButtonCommands() {
  RegisterCommandTable<Button>(BuildCommandRegistry(), kClassButton, Button::Commands());
  BuildCommandRegistry().Describe(kButtonType);
  GetObjectFactory().RegisterType<Button>(kClassButton);
}

}  // namespace tge
