/*
 * Ends the whole SDL library with one call to SDL_Quit.
 */
#include "platform/window/SdlLibrary.h"

#include <SDL.h>

namespace tge::platform {

void ShutdownSdl() { SDL_Quit(); }

}  // namespace tge::platform
