#include "services/input/InputService.h"

#include <bitset>
#include <utility>

#include "platform/input/PadMapping.h"
#include "platform/input/ScanCodeTable.h"
#include "services/input/InputActions.h"
#include "services/input/KeyCodes.h"

namespace tge {
namespace {

constexpr std::pair<int, platform::MouseButton> kMouseButtons[] = {
    {kInputMouseLButton, platform::MouseButton::kLeft},
    {kInputMouseRButton, platform::MouseButton::kRight},
    {kInputMouseMButton, platform::MouseButton::kMiddle},
};

}  // namespace

bool InputService::Start(EngineServices&) {
  players_.assign(1, InputState{});
  focus_ = InputState{};
  players_[0].SetDeviceFlags(kInputDeviceKeyboardMouse);
  OrderFocusButtons();
  // Motion gathered before the game ran is not the player's.
  devices_.Mouse().TakeMotion();
  devices_.Mouse().DropWheelSteps();
  platform::MouseState::SetRelativeMode(true);
  running_ = true;
  return true;
}

// Only the keys and mouse buttons bound to an action the focus reads reach
// it in order: a key the focus has no use for (a run key let go as Return
// is tapped) holds none of its changes up. The wheel and the pads' buttons
// all navigate.
void InputService::OrderFocusButtons() {
  std::bitset<kInputCount> focusInputs;
  const InputState& player = players_[0];
  for (int action = 0; action < kActionCount; ++action) {
    if (!IsFocusAction(action)) continue;
    for (const int input : {int{player.GetPrimaryBinding(action)}, int{player.GetSecondaryBinding(action)}}) {
      if (input < kInputCount) focusInputs.set(static_cast<std::size_t>(input));
    }
  }
  for (int code = 0; code < platform::kKeyCodeCount; ++code)
    devices_.Keyboard().SetInOrder(code, focusInputs[static_cast<std::size_t>(KeyInput(code))]);
  for (const auto& [input, button] : kMouseButtons)
    devices_.Mouse().SetInOrder(button, focusInputs[static_cast<std::size_t>(input)]);
}

void InputService::Stop() {
  if (!running_) return;
  platform::MouseState::SetRelativeMode(false);
  players_.clear();
  running_ = false;
}

void InputService::OnEvent(const platform::WindowEvent& event) { devices_.OnEvent(event); }

int InputService::PollInput(float) {
  if (!running_) return 0;
  if (!devices_.HasFocus()) {
    // Motion and wheel turns made over other windows are not this game's.
    devices_.Mouse().TakeMotion();
    devices_.Mouse().DropWheelSteps();
    return 0;
  }
  ReadDevices(&InputState::Store);
  return 1;
}

// The focus reads player 0's pad before a pad gone takes its slot away.
void InputService::ReadDevices(Write write) {
  devices_.NextFrame();
  PollMouse(players_[0], write);
  PollKeyboard(players_[0], write, platform::ButtonView::kHeld);
  PollMouseButtons(focus_, write, platform::ButtonView::kInOrder);
  PollKeyboard(focus_, write, platform::ButtonView::kInOrder);
  FollowPads();
  if (const int slot = players_[0].GetPadSlot(); slot >= 0)
    ReadPad(focus_, slot, write, platform::ButtonView::kInOrder);
  for (InputState& player : players_) PollPad(player, write);
}

void InputService::PollMouse(InputState& player, Write write) {
  platform::MouseState& mouse = devices_.Mouse();
  const platform::MouseMotion motion = mouse.TakeMotion();
  (player.*write)(kInputMouseX, static_cast<float>(motion.dx) * kMouseMotionScale);
  (player.*write)(kInputMouseY, static_cast<float>(motion.dy) * kMouseMotionScale);
  player.SetCurrent(kInputMousePositionY, static_cast<float>(mouse.X()));
  player.SetCurrent(kInputMousePositionX, static_cast<float>(mouse.Y()));
  PollMouseButtons(player, write, platform::ButtonView::kHeld);
}

void InputService::PollMouseButtons(InputState& values, Write write, platform::ButtonView view) {
  platform::MouseState& mouse = devices_.Mouse();
  for (const auto& [input, button] : kMouseButtons) (values.*write)(input, mouse.TakeDown(button, view) ? 1.0f : 0.0f);

  // Each polled frame with a step of the wheel reads as a press of its
  // direction (the previous values stay 0); a direction's steps that came
  // inside one frame are handed on one a frame.
  values.SetCurrent(kInputMouseWheelUp, mouse.TakeDown(platform::MouseButton::kWheelUp, view) ? 1.0f : 0.0f);
  values.SetCurrent(kInputMouseWheelDown, mouse.TakeDown(platform::MouseButton::kWheelDown, view) ? 1.0f : 0.0f);
}

void InputService::PollKeyboard(InputState& values, Write write, platform::ButtonView view) {
  platform::KeyboardState& keyboard = devices_.Keyboard();
  for (int code = 0; code < platform::kKeyCodeCount; ++code)
    (values.*write)(KeyInput(code), keyboard.TakeDown(code, view) ? 1.0f : 0.0f);
}

void InputService::FollowPads() {
  platform::GamePads& pads = devices_.Pads();
  for (int slot = 0; slot < pads.SlotCount(); ++slot) {
    if (!pads.IsConnected(slot)) continue;
    if (slot >= GetPlayerCount()) players_.resize(static_cast<std::size_t>(slot) + 1);
    InputState& player = players_[static_cast<std::size_t>(slot)];
    player.SetPadSlot(slot);
    player.SetDeviceFlags(player.GetDeviceFlags() | kInputDeviceGamePad);
  }
}

void InputService::PollPad(InputState& player, Write write) {
  if (player.GetPadSlot() < 0 || ReadPad(player, player.GetPadSlot(), write, platform::ButtonView::kHeld)) return;
  player.SetPadSlot(-1);
  player.SetDeviceFlags(player.GetDeviceFlags() & ~kInputDeviceGamePad);
}

// Unplugged, the pad's inputs drop to 0 without a release edge, so a
// button held while the cable came out fires nothing.
bool InputService::ReadPad(InputState& values, int slot, Write write, platform::ButtonView view) {
  const auto inputs = devices_.Pads().TakeInputs(slot, view);
  for (int input = 0; input < platform::kPadInputCount; ++input) {
    if (inputs) {
      (values.*write)(input, (*inputs)[static_cast<std::size_t>(input)]);
    } else {
      values.Clear(input);
    }
  }
  return inputs.has_value();
}

const InputState* InputService::GetPlayer(int player) const {
  if (!running_ || player < 0 || player >= GetPlayerCount()) return nullptr;
  return &players_[static_cast<std::size_t>(player)];
}

float InputService::GetInputActionValue(int player, int action) const {
  const InputState* state = GetPlayer(player);
  return state ? state->GetActionValue(action) : 0.0f;
}

int InputService::IsInputActionPressed(int player, int action) const {
  const InputState* state = GetPlayer(player);
  return state && state->IsActionPressed(action) ? 1 : 0;
}

int InputService::IsInputActionReleased(int player, int action) const {
  const InputState* state = GetPlayer(player);
  return state && state->IsActionReleased(action) ? 1 : 0;
}

int InputService::IsInputPressed(int player, int input) const {
  const InputState* state = GetPlayer(player);
  return state && state->IsInputPressed(input) ? 1 : 0;
}

ViewAction InputService::GetViewAction(int player, int action) const {
  const InputState* state = GetPlayer(player);
  return state ? state->GetViewAction(action) : ViewAction{};
}

std::uint32_t InputService::GetInputDeviceFlags(int player) const {
  const InputState* state = GetPlayer(player);
  return state ? state->GetDeviceFlags() : 0;
}

const char* InputService::GetInputName(int input) const { return running_ ? names_.GetName(input) : nullptr; }

int InputService::GetTypedCharacter() { return devices_.Typed().Take(); }

void InputService::DropWaitingInput() {
  devices_.DropWaiting();
  if (running_) ReadDevices(&InputState::Carry);
  for (InputState& player : players_) player.ForgetHeld();
  focus_.ForgetHeld();
}

void InputService::MarkHeldInput() {
  for (InputState& player : players_) player.MarkHeld();
  focus_.MarkHeld();
}

}  // namespace tge
