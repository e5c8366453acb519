/*
 * Turns SDL mouse events into summed motion, the last pointer position, held button flags and
 * latched button changes, with wheel turns recorded as repeated taps on two pseudo-buttons. Button
 * and wheel changes go to the shared latch at slots offset by first_, and reads, in-order settings
 * and forgetting all use those same slots.
 */
#include "platform/input/MouseState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tge::platform {
namespace {

// Only the three main buttons map; other buttons give -1 and HandleEvent ignores them.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return static_cast<int>(MouseButton::kLeft);
    case SDL_BUTTON_RIGHT:
      return static_cast<int>(MouseButton::kRight);
    case SDL_BUTTON_MIDDLE:
      return static_cast<int>(MouseButton::kMiddle);
    default:
      return -1;
  }
}

// Sums saturate: pushed or broken events must not overflow them.
void Accumulate(int& sum, std::int64_t amount) {
  // The int sum widens to 64 bits before adding, so the clamp sees the true total: INT_MAX plus 5
  // stays INT_MAX.
  const std::int64_t total = sum + amount;
  sum = static_cast<int>(std::clamp<std::int64_t>(
      total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void MouseState::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      Accumulate(motion_.dx, event.motion.xrel);
      Accumulate(motion_.dy, event.motion.yrel);
      x_ = event.motion.x;
      y_ = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int index = ButtonIndex(event.button.button); index >= 0) {
        buttons_[index] = event.type == SDL_MOUSEBUTTONDOWN;
        latch_.Change(first_ + static_cast<std::size_t>(index), buttons_[index]);
      }
      break;
    case SDL_MOUSEWHEEL:
      // Negating in 64 bits keeps a flipped y of INT_MIN from overflowing.
      StepWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -std::int64_t{event.wheel.y} : event.wheel.y);
      break;
    default:
      break;
  }
}

MouseMotion MouseState::TakeMotion() {
  const MouseMotion motion = motion_;
  motion_ = {};
  return motion;
}

// Steps past the ones a button keeps waiting would be merged anyway.
void MouseState::StepWheel(std::int64_t steps) {
  const MouseButton direction = steps > 0 ? MouseButton::kWheelUp : MouseButton::kWheelDown;
  // For steps of -7, kWheelDown is tapped min(7, kMaxButtonWaiting) times; zero steps tap nothing.
  const std::int64_t count = std::min<std::int64_t>(steps < 0 ? -steps : steps, ButtonLatch::kMaxButtonWaiting);
  for (std::int64_t step = 0; step < count; ++step) latch_.Step(first_ + static_cast<std::size_t>(direction));
}

void MouseState::DropWheelSteps() {
  // Two slots from kWheelUp cover kWheelDown too, as it follows in the enum.
  latch_.Forget(first_ + static_cast<std::size_t>(MouseButton::kWheelUp), 2);
}

bool MouseState::IsDown(MouseButton button) const {
  const int index = static_cast<int>(button);
  return index >= 0 && index < static_cast<int>(MouseButton::kCount) &&
         buttons_[index];
}

bool MouseState::TakeDown(MouseButton button, ButtonView view) {
  return latch_.Read(first_ + static_cast<std::size_t>(button), IsDown(button), view);
}

void MouseState::SetInOrder(MouseButton button, bool inOrder) {
  latch_.SetInOrder(first_ + static_cast<std::size_t>(button), inOrder);
}

void MouseState::ReleaseAll() {
  // The wheel flags are cleared as well, and the latch forgets all five slots, wheel steps
  // included.
  for (bool& down : buttons_) down = false;
  latch_.Forget(first_, static_cast<std::size_t>(MouseButton::kCount));
}

bool MouseState::SetRelativeMode(bool on) {
  return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

}  // namespace tge::platform
