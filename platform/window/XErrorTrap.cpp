/*
 * Installs a process-wide X error handler for the lifetime of a trap, keeps the first error it
 * reports, and turns that error into text on demand. The constructor saves the previous handler
 * and clears the kept error. Error flushes the connection with XSync so that late errors arrive,
 * then formats the kept codes through Xlib's error database. LeaveOn stores that text with the
 * window it was read for, and the static LeftOn hands it back later. The kept error, the saved
 * handler and the stored text are file-level state shared by every trap.
 */
#include "platform/window/XErrorTrap.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

namespace tge::platform {
namespace {

struct CaughtError {
  Display* display = nullptr;
  int errorCode = 0;
  int requestCode = 0;
  int minorCode = 0;
};

CaughtError caught;
XErrorHandler previous = nullptr;
// Only compared, never followed: the window may be gone.
const SDL_Window* leftOn = nullptr;
std::string left;

// Called by Xlib with the error; it may send the server nothing, so the
// names are looked up afterwards.
int KeepFirst(Display* display, XErrorEvent* event) {
  // Only the first error is kept, and a non-null display marks that one was caught; later errors
  // are dropped.
  if (caught.display == nullptr) caught = {display, event->error_code, event->request_code, event->minor_code};
  return 0;
}

Display* DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return info.info.x11.display;
  }
  // Without an X11 window, this falls back to the connection of the kept error, which is null when
  // none was caught, so Error then skips the sync.
  return caught.display;
}

// The extension whose requests have this major code; empty when none has.
std::string ExtensionNamed(Display* display, int major) {
  int count = 0;
  char** names = XListExtensions(display, &count);
  std::string found;
  // Stops at the first match; XQueryExtension reports each extension's major request code in
  // opcode.
  for (int i = 0; i < count && found.empty(); ++i) {
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, names[i], &opcode, &firstEvent, &firstError) && opcode == major) found = names[i];
  }
  if (names != nullptr) XFreeExtensionList(names);
  return found;
}

// "X_GLXCreateContext (GLX 3)" for an extension's request, "X_CreateWindow
// (1)" for one of the core protocol.
std::string RequestName(Display* display, int major, int minor) {
  // Major codes from 128 up belong to extensions: major 150 with minor 3 on extension GLX looks up
  // "GLX.3" and shows "GLX 3", while an unknown extension gives "request 150.3".
  constexpr int kFirstExtensionCode = 128;
  std::string key = std::to_string(major);
  std::string shown = key;
  if (major >= kFirstExtensionCode) {
    const std::string extension = ExtensionNamed(display, major);
    if (extension.empty()) return "request " + key + "." + std::to_string(minor);
    key = extension + "." + std::to_string(minor);
    shown = extension + " " + std::to_string(minor);
  }
  char name[128] = "";
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  // The lookup's default is empty, so an unknown request leaves only the codes, e.g. "(1)".
  return (*name != '\0' ? std::string(name) + " " : std::string()) + "(" + shown + ")";
}

}  // namespace

XErrorTrap::XErrorTrap() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // Reset so that an error kept under an earlier trap is not reported by this one.
  caught = {};
  previous = XSetErrorHandler(KeepFirst);
  installed_ = true;
}

XErrorTrap::~XErrorTrap() {
  if (installed_) XSetErrorHandler(previous);
}

std::string XErrorTrap::Error(SDL_Window* window) const {
  if (!installed_) return {};
  Display* display = DisplayOf(window);
  // Makes the server answer every outstanding request, so its errors reach KeepFirst before the
  // check below; False keeps queued events.
  if (display != nullptr) XSync(display, False);
  if (caught.display == nullptr) return {};
  char text[256] = "";
  XGetErrorText(caught.display, caught.errorCode, text, sizeof text);
  return RequestName(caught.display, caught.requestCode, caught.minorCode) + ": " + text;
}

void XErrorTrap::LeaveOn(SDL_Window* window) const {
  left = Error(window);
  leftOn = window;
}

// Compares pointers only; a null window never matches, even after LeaveOn(nullptr).
std::string XErrorTrap::LeftOn(SDL_Window* window) { return window != nullptr && window == leftOn ? left : ""; }

}  // namespace tge::platform
