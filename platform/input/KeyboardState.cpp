#include "platform/input/KeyboardState.h"

#include <SDL_events.h>

namespace tge::platform {

// A repeat is the window system's, not the player's: a key counted up (by
// ReleaseAll) while held stays up until it is pressed again.
void KeyboardState::HandleEvent(const SDL_Event& event) {
  if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0) return;
  const std::uint8_t code = KeyCodeForScancode(event.key.keysym.scancode);
  if (code == 0) return;
  down_[code] = event.type == SDL_KEYDOWN;
  latch_.Change(first_ + code, down_[code]);
}

bool KeyboardState::IsDown(int keyCode) const {
  if (keyCode < 0 || keyCode >= kKeyCodeCount) return false;
  return down_[static_cast<std::size_t>(keyCode)];
}

bool KeyboardState::TakeDown(int keyCode, ButtonView view) {
  if (keyCode < 0 || keyCode >= kKeyCodeCount) return false;
  return latch_.Read(first_ + static_cast<std::size_t>(keyCode), down_[static_cast<std::size_t>(keyCode)], view);
}

void KeyboardState::SetInOrder(int keyCode, bool inOrder) {
  if (keyCode >= 0 && keyCode < kKeyCodeCount) latch_.SetInOrder(first_ + static_cast<std::size_t>(keyCode), inOrder);
}

void KeyboardState::ReleaseAll() {
  down_.fill(false);
  latch_.Forget(first_, kKeyCodeCount);
}

}  // namespace tge::platform
