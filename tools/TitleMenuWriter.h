// The title window most games open with: a centred window with the game's
// name over Start and Quit, drawn in the engine's bitmap font with flat
// sprites tinted by each window's own colour. Start hides it, Escape brings
// it back and Quit ends the game.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tge {

class Object;
class ResourceDatabase;

// What a game's title says and does beyond showing and hiding itself.
struct TitleMenu {
  std::string caption;    // the window's text
  std::string backColor;  // the window's colour, "r, g, b, a"
  std::string onShow;     // run by the World whenever the title shows (start, Escape)
  std::string onStart;    // run by the Start button after the title hides
};

// The menu's skin: the sprites "MenuPanel", "MenuButton" and "MenuHilite"
// (flat, in the colour of the window that uses them) and the font
// "MenuFont"; false with the error message set when the font cannot be
// written.
bool AddMenuSkin(ResourceDatabase& resources, const std::filesystem::path& dataFolder);

// The window "Title" under world, with the World's scripts that skin the
// interface, load the world's resources (named by its path, so a World of
// any name; what draws loads in any case) and focus the title at start.
// The title shows the pointer (the engine's CursorActive), so that a click
// presses the button under it while Return presses the focused one; Start
// hides the pointer before onStart runs (which may show it again).
void AddTitleMenu(Object& world, const TitleMenu& menu);

// A button of a menu window: its name, which is also its text, and the
// script its press runs.
struct MenuButton {
  std::string name;
  std::string script;
};

// A menu window under world in the title's style, named name and showing
// its name as its caption: centred at the top of the screen and scaled
// with it, in the colour "r, g, b, a", with its buttons one under the
// other, each as wide as its text needs (120 at least) and the window as
// wide as its widest button or caption needs (300 at least), in the
// menu's units (pixels at 800 x 600, scaled with the screen, text too). It shows until a script stops it; a script that starts it
// gives it the focus (SetWindowFocus), so that Return presses the focused
// button, and shows the pointer (/.SetCursorActive(1)) for clicks to press
// the button under it; a button that hides it hides the pointer again
// where the game plays without it.
Object& AddMenuWindow(Object& world, const std::string& name, const std::string& colour,
                      const std::vector<MenuButton>& buttons);

}  // namespace tge
