// Error and notice boxes. The text always goes to standard error as well, so
// a run without a display (a test, a server, SDL's offscreen or dummy video
// driver) still shows it; there the box itself is skipped rather than left
// waiting for a click nobody can give.
//
// The box is SDL's; where SDL cannot draw one (it needs X core fonts that
// many X servers lack: a virtual one, a desktop without the old font
// packages) the desktop's own dialog program shows it: zenity, kdialog, or
// xmessage from the X utilities.
#pragma once
#include <string_view>

struct SDL_Window;

namespace tge::platform {

// `owner` may be null. Returns once the box is closed, or at once when no
// box can be shown.
void ShowMessageBox(std::string_view caption, std::string_view text,
                    SDL_Window* owner = nullptr);

// Shows the box through the first dialog program on the PATH and waits for
// it to close; false when none is there or none could be run.
bool ShowWithDialogProgram(std::string_view caption, std::string_view text);

// Whether a box could reach a person: boxes are not turned off, standard
// input is a terminal or a desktop session runs, and a real video driver is
// running or, before video starts, no offscreen or dummy driver is asked for
// and an X or Wayland display is named.
bool CanShowMessageBox();

// Off, every box is skipped and its text only written to standard error:
// for runs that must never wait for a click (a picture taken by -shot).
void SetMessageBoxesShown(bool shown);

}  // namespace tge::platform
