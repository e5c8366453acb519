/*
 * Fans each window event out to keyboard, mouse, typed characters and pads after updating focus,
 * and releases or drops pending input across the devices.
 */
#include "platform/input/InputDevices.h"

#include <SDL_events.h>

namespace tge::platform {

void InputDevices::OnEvent(const WindowEvent& event) {
  // Runs before the devices so a focus loss has already cleared held state.
  FollowFocus(event.sdl);
  keyboard_.HandleEvent(event.sdl);
  mouse_.HandleEvent(event.sdl);
  typed_.HandleEvent(event.sdl);
  pads_.HandleEvent(event.sdl);
}

void InputDevices::FollowFocus(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    focused_ = true;
  } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    focused_ = false;
    ReleaseAll();
  }
}

void InputDevices::ReleaseAll() {
  keyboard_.ReleaseAll();
  mouse_.ReleaseAll();
}

void InputDevices::DropWaiting() {
  latch_.Forget();
  mouse_.TakeMotion();
  typed_.Clear();
}

}  // namespace tge::platform
