// What the event pump hands each event to: the input devices and anything
// else that follows the window's events registers one of these.
#pragma once

union SDL_Event;

namespace tge::platform {

// One event of the window system as the pump hands it on. Only platform/
// reads it: the rest of the engine passes it to platform's listeners, so
// the window system's headers stay inside platform/.
struct WindowEvent {
  const SDL_Event& sdl;
};

class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void OnEvent(const WindowEvent& event) = 0;
};

}  // namespace tge::platform
