// gtest comes before Xlib, whose macros (None, Bool) would rename its own.
#include <gtest/gtest.h>
// Before the X headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/window/XErrorTrap.h"

namespace tge::platform {
namespace {

// No client makes a window of this id.
constexpr ::Window kNoSuchWindow = 0x7ffffff0;

// Xlib's own handler ends the process at an X error; while a trap lives the
// first error is kept and named, the process goes on, and a trap outside
// X11 keeps nothing.
TEST(PlatformXErrorTrap, KeepsTheFirstErrorInsteadOfEnding) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display to send a wrong request to";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("X error trap", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE) << SDL_GetError();
  {
    const XErrorTrap trap;
    EXPECT_EQ(trap.Error(window), "");
    XMapWindow(info.info.x11.display, kNoSuchWindow);
    XFreeGC(info.info.x11.display, XCreateGC(info.info.x11.display, kNoSuchWindow, 0, nullptr));
    EXPECT_EQ(trap.Error(window), "X_MapWindow (8): BadWindow (invalid Window parameter)");
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(XErrorTrap().Error(nullptr), "");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tge::platform
