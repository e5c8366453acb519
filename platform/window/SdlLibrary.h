// The SDL library as a whole, beyond the subsystems the window, the pads and
// the cursor start and stop for themselves.
#pragma once

namespace tge::platform {

// Ends SDL once every window, pad and cursor is gone: this also releases
// what SDL keeps for the whole run, such as its desktop-bus connection.
void ShutdownSdl();

}  // namespace tge::platform
