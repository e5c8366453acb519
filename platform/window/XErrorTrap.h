// Keeps an X protocol error from ending the process while the window and its
// OpenGL context are made. Xlib's own handler prints such an error and ends
// the process, before the engine could say which context it asked for and
// what the driver offered; while a trap lives, the first error is kept
// instead and read back as text. Nothing is installed where SDL's video
// driver is not X11. One trap at a time, on the thread that drives SDL.
#pragma once
#include <string>

struct SDL_Window;

namespace tge::platform {

class XErrorTrap {
 public:
  XErrorTrap();
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits until the X server has answered every request sent so far on the
  // window's connection (a refused one answers late), then names the first
  // error caught: "X_GLXCreateContext (GLX 3): BadValue (integer parameter
  // out of range for operation)". Empty when none came; window may be null.
  std::string Error(SDL_Window* window) const;
  // Keeps Error(window) for LeftOn(window): SDL makes a first context of its
  // own with an OpenGL window, whose refusal explains the engine's later.
  void LeaveOn(SDL_Window* window) const;
  // What the last LeaveOn kept for this window; empty for any other.
  static std::string LeftOn(SDL_Window* window);

 private:
  bool installed_ = false;
};

}  // namespace tge::platform
