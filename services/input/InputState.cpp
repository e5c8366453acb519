/*
 * Holds one player's input values and action maps. Each input id has a current and a previous
 * value, and an action reads two inputs, its primary and secondary binding. A poll writes through
 * Store, which moves current to previous, so a press or release is a crossing of 0.5 between the
 * two. Around a load, MarkHeld and Carry set the values so that the load makes no false edges.
 * carried_ marks an input that went down during the load.
 */
#include "services/input/InputState.h"

#include <utility>

#include "platform/input/MouseState.h"
#include "services/input/InputActions.h"
#include "services/input/KeyCodes.h"

namespace tge {
namespace {

constexpr int kKeyW = LetterKeyInput('W');
constexpr int kKeyA = LetterKeyInput('A');
constexpr int kKeyS = LetterKeyInput('S');
constexpr int kKeyD = LetterKeyInput('D');
constexpr int kKeyC = LetterKeyInput('C');
constexpr int kKeyEscape = KeyInput(kKeyCodeEscape);
constexpr int kKeyTab = KeyInput(kKeyCodeTab);
constexpr int kKeyReturn = KeyInput(kKeyCodeReturn);
constexpr int kKeyUp = KeyInput(kKeyCodeUp);
constexpr int kKeyDown = KeyInput(kKeyCodeDown);
constexpr int kKeyLeft = KeyInput(kKeyCodeLeft);
constexpr int kKeyRight = KeyInput(kKeyCodeRight);

// The keyboard-and-mouse bindings over the identity, in this order: a later
// entry for the same action wins (the arrows on the pad's Down, Left and
// Right give way to S, A and D; W goes on the left stick's forward).
constexpr std::pair<int, int> kSecondaryDefaults[] = {
    {kActionLookX, kInputMouseX},       {kActionLookY, kInputMouseY},
    {kActionPadUp, kKeyUp},             {kActionPadDown, kKeyDown},
    {kActionPadLeft, kKeyLeft},         {kActionPadRight, kKeyRight},
    {kActionPadL1, kInputMouseRButton}, {kActionPadL2, kKeyC},
    {kActionPadR1, kInputMouseLButton}, {kActionPadR2, kInputMouseLButton},
    {kActionPadStart, kKeyEscape},      {kActionMoveY, kKeyW},
    {kActionPadDown, kKeyS},            {kActionPadLeft, kKeyA},
    {kActionPadRight, kKeyD},           {kActionAccept, kKeyReturn},
    {kActionMenuUp, kKeyUp},            {kActionMenuDown, kKeyDown},
    {kActionMenuLeft, kKeyLeft},        {kActionMenuRight, kKeyRight},
    {kActionMenuNext, kKeyTab},         {kActionExitToMenu, kKeyEscape},
};

}  // namespace

InputState::InputState() {
  // Every action starts bound to the input with its own id in both slots; the defaults table then
  // replaces secondary bindings only.
  for (int action = 0; action < kActionCount; ++action) {
    primary_[static_cast<std::size_t>(action)] = static_cast<std::uint16_t>(action);
    secondary_[static_cast<std::size_t>(action)] = static_cast<std::uint16_t>(action);
  }
  for (const auto& [action, input] : kSecondaryDefaults)
    secondary_[static_cast<std::size_t>(action)] = static_cast<std::uint16_t>(input);
}

void InputState::Store(int input, float value) {
  if (!ValidInput(input)) return;
  const auto index = static_cast<std::size_t>(input);
  // An input that went down during a load is let go without an edge: previous takes the new value
  // too, so neither a press nor a release is seen.
  if (carried_[index] && value < 0.5f) {
    carried_[index] = false;
    previous_[index] = value;
  } else {
    previous_[index] = current_[index];
  }
  current_[index] = value;
}

void InputState::Carry(int input, float value) {
  if (!ValidInput(input)) return;
  const auto index = static_cast<std::size_t>(input);
  // Whether the input was held before the load comes from MarkHeld's snapshot when there is one,
  // else from its value now.
  const bool heldBefore = heldMarked_ ? held_[index] : current_[index] > 0.5f;
  // Held before and up now: current keeps its held value and previous matches it, so the next
  // Store sees it fall and reports the release.
  if (heldBefore && value < 0.5f) {
    previous_[index] = current_[index];
    return;
  }
  // Otherwise both values take the device's value, so the load makes no edge, and an input that
  // went down during it is marked carried.
  current_[index] = value;
  previous_[index] = value;
  if (!heldBefore) carried_[index] = value > 0.5f;
}

void InputState::MarkHeld() {
  for (std::size_t index = 0; index < current_.size(); ++index) held_[index] = current_[index] > 0.5f;
  heldMarked_ = true;
}

void InputState::SetCurrent(int input, float value) {
  if (ValidInput(input)) current_[static_cast<std::size_t>(input)] = value;
}

// Both values drop together, so a button held on a pad that is gone makes no release edge.
void InputState::Clear(int input) {
  if (!ValidInput(input)) return;
  current_[static_cast<std::size_t>(input)] = 0.0f;
  previous_[static_cast<std::size_t>(input)] = 0.0f;
  carried_[static_cast<std::size_t>(input)] = false;
}

float InputState::Current(int input) const {
  return ValidInput(input) ? current_[static_cast<std::size_t>(input)] : 0.0f;
}

float InputState::Previous(int input) const {
  return ValidInput(input) ? previous_[static_cast<std::size_t>(input)] : 0.0f;
}

std::uint16_t InputState::GetPrimaryBinding(int action) const {
  return action >= 0 && action < kActionCount ? primary_[static_cast<std::size_t>(action)] : 0;
}

std::uint16_t InputState::GetSecondaryBinding(int action) const {
  return action >= 0 && action < kActionCount ? secondary_[static_cast<std::size_t>(action)] : 0;
}

float InputState::GetActionValue(int action) const {
  if (action < 0 || action >= kActionCount) return 0.0f;
  // The bindings add up: MoveY with the stick at 0.3 and W held reads 1.3.
  return Current(GetPrimaryBinding(action)) + Current(GetSecondaryBinding(action));
}

ViewAction InputState::GetViewAction(int action) const {
  ViewAction view;
  if (action < 0 || action >= kActionCount) return view;
  for (const int input : {int{GetPrimaryBinding(action)}, int{GetSecondaryBinding(action)}}) {
    if (input == kInputMouseX || input == kInputMouseY) {
      // Polled mouse motion was multiplied by kMouseMotionScale. Dividing gives pixels again,
      // which become a turn distance, while any other input adds to the turn rate.
      view.distance += Current(input) / kMouseMotionScale * platform::kMouseViewSecondsPerPixel;
    } else {
      view.rate += Current(input);
    }
  }
  return view;
}

bool InputState::IsActionPressed(int action) const { return Crossed(action, true); }

bool InputState::IsActionReleased(int action) const { return Crossed(action, false); }

bool InputState::Crossed(int action, bool upwards) const {
  if (action < 0 || action >= kActionCount) return false;
  for (const int input : {int{GetPrimaryBinding(action)}, int{GetSecondaryBinding(action)}}) {
    // A crossing on either binding is enough.
    if (InputCrossed(input, upwards)) return true;
  }
  return false;
}

bool InputState::IsInputPressed(int input) const { return InputCrossed(input, true); }

bool InputState::InputCrossed(int input, bool upwards) const {
  const float now = Current(input);
  const float before = Previous(input);
  // Both tests are strict, so 0.5 is neither down nor up: 0.5 then 1 is not a press, while 0.4
  // then 0.6 is.
  return upwards ? (now > 0.5f && before < 0.5f) : (now < 0.5f && before > 0.5f);
}

}  // namespace tge
