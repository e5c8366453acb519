/*
 * Starts and stops the physics library once, guarded by a flag that ShutdownPhysics clears, and
 * routes the library's own output. LibraryLine formats every library report; fatal errors and
 * internal errors are written straight to standard error, while ordinary messages pass through
 * SayOnce. ReportPhysicsError keeps the wrapper's most recent refusal for GetLastPhysicsError.
 */
#include "objects/gameplay/physics/PhysicsLibrary.h"

#include <ode/ode.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/SaidOnce.h"
#include "objects/gameplay/physics/PhysicsWrapperHooks.h"

namespace tge {
namespace {

bool initialised = false;
std::string lastError;

// The formatted text is cut at 511 characters by vsnprintf; the prefix and the newline are added
// after that cut.
std::string LibraryLine(const char* kind, int number, const char* format, va_list arguments) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  return "Physics: ODE " + std::string(kind) + " " + std::to_string(number) + ": " + text + "\n";
}

// The library ends the process after an error: its reason is always said.
void OnLibraryError(int number, const char* format, va_list arguments) {
  std::fputs(LibraryLine("error", number, format, arguments).c_str(), stderr);
}

void OnLibraryDebug(int number, const char* format, va_list arguments) {
  std::fputs(LibraryLine("internal error", number, format, arguments).c_str(), stderr);
}

// A step may repeat a message at every frame.
void OnLibraryMessage(int number, const char* format, va_list arguments) {
  SayOnce(LibraryLine("message", number, format, arguments));
}

}  // namespace

void InitPhysics() {
  if (initialised) return;
  // The handlers are installed before dInitODE2, so anything the library reports while starting up
  // is already routed.
  dSetErrorHandler(OnLibraryError);
  dSetDebugHandler(OnLibraryDebug);
  dSetMessageHandler(OnLibraryMessage);
  dInitODE2(0);
  InstallPhysicsHooks();
  initialised = true;
}

int ShutdownPhysics() {
  // A shutdown without a start, or a second shutdown, does nothing and still returns 1.
  if (initialised) {
    UninstallPhysicsHooks();
    dCloseODE();
  }
  initialised = false;
  return 1;
}

void SeedPhysicsRandom(unsigned long seed) { dRandSetSeed(seed); }

void ReportPhysicsError(const char* operation, const char* reason) {
  lastError = std::string(operation) + ": " + reason;
  SayOnce("Physics: " + lastError + "\n");
}

const char* GetLastPhysicsError() { return lastError.c_str(); }

void ClearLastPhysicsError() { lastError.clear(); }

}  // namespace tge
