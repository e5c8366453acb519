// The mouse as the input service reads it once a frame: motion gathered
// since the last read (relative mouse mode keeps it coming at the screen's
// edges, where the engine once re-centred the system pointer), the three
// buttons, wheel steps and the pointer's position in the window.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/input/ButtonLatch.h"

union SDL_Event;

namespace tge::platform {

// The wheel's two directions are read as buttons each step taps for one
// frame (see ButtonLatch::Step); they are never held.
enum class MouseButton { kLeft, kRight, kMiddle, kWheelUp, kWheelDown, kCount };

// What a pixel of mouse motion is worth when it turns a view: the seconds
// of full stick deflection it stands for, whatever the frame time. A view a
// stick turns at r radians a second turns r times this for a pixel: the
// cameras that turn at 2 a second go round once in 3,000 pixels. The one
// place the feel of mouse turning is set; the pointer in menus moves by
// pixels and does not use it.
inline constexpr float kMouseViewSecondsPerPixel = 3.14159265f / 3000;

struct MouseMotion {
  int dx = 0;
  int dy = 0;
};

class MouseState {
 public:
  // The buttons' changes and the wheel's steps wait in `latch`, as buttons
  // first .. first + 4.
  MouseState(ButtonLatch& latch, std::size_t first) : latch_(latch), first_(first) {}

  void HandleEvent(const SDL_Event& event);

  // Motion since the previous call, in window pixels; right and down are
  // positive.
  MouseMotion TakeMotion();
  // The wheel's steps not yet read go (turned over another window or
  // before the game ran).
  void DropWheelSteps();

  bool IsDown(MouseButton button) const;
  // The frame's read of a button in `view` (see ButtonLatch): a click
  // between two reads is down in one and up in the next; a wheel direction
  // is down in the frames that read one of its steps, away from the user
  // being up.
  bool TakeDown(MouseButton button, ButtonView view = ButtonView::kHeld);
  // Whether the button reaches the in-order view (ButtonLatch::SetInOrder).
  void SetInOrder(MouseButton button, bool inOrder);
  int X() const { return x_; }
  int Y() const { return y_; }
  void ReleaseAll();

  // On for play; off for menus, where the pointer moves freely. False when
  // the video driver cannot do it.
  static bool SetRelativeMode(bool on);

 private:
  // Steps away from the user when positive.
  void StepWheel(std::int64_t steps);

  MouseMotion motion_;
  bool buttons_[static_cast<int>(MouseButton::kCount)] = {};
  ButtonLatch& latch_;
  std::size_t first_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace tge::platform
