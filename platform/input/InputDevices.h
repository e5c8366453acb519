// The input devices the input service polls once a frame: keyboard, mouse,
// typed characters and game pads, all fed by the window's event pump (this
// is an EventListener to register there). It also follows the window's
// focus: losing it lets go of every key and button, since their releases
// then go to another window.
#pragma once
#include "platform/input/GamePads.h"
#include "platform/input/KeyboardState.h"
#include "platform/input/MouseState.h"
#include "platform/input/TypedCharacters.h"
#include "platform/window/EventListener.h"

namespace tge::platform {

class InputDevices : public EventListener {
 public:
  void OnEvent(const WindowEvent& event) override;

  bool HasFocus() const { return focused_; }
  // Every key and mouse button up until pressed again, as when the focus
  // goes: their releases will not come here.
  void ReleaseAll();
  // The button changes, motion, wheel turns and characters gathered and not
  // yet read go, while what is held stays held: what the player did while
  // the game was busy (a load) is no answer to what it brought, but a key
  // held through it is still held.
  void DropWaiting();
  // Starts a frame's read of the keys and buttons: the changes waiting
  // that this frame reads are handed on (see ButtonLatch).
  void NextFrame() { latch_.NextFrame(); }

  KeyboardState& Keyboard() { return keyboard_; }
  MouseState& Mouse() { return mouse_; }
  TypedCharacters& Typed() { return typed_; }
  GamePads& Pads() { return pads_; }

 private:
  void FollowFocus(const SDL_Event& event);

  // The window is created focused and raised; focus events correct this.
  bool focused_ = true;
  // The changes of every device's buttons, in the order they came: the
  // keys, then the mouse's buttons, then the pads'.
  ButtonLatch latch_;
  KeyboardState keyboard_{latch_, 0};
  MouseState mouse_{latch_, kKeyCodeCount};
  TypedCharacters typed_;
  GamePads pads_{latch_, kKeyCodeCount + static_cast<std::size_t>(MouseButton::kCount)};
};

}  // namespace tge::platform
