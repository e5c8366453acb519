// The reference text of Window's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/Window.h"

namespace tge {
namespace {

// Shared range-and-default text for the switch commands, so every on/off entry below prints the
// same wording. kWindowOff serves the flags that start cleared. kWindowOn serves the two that
// start set: text translation and WindowEnable. A change to either string reaches every entry that
// points at it.
constexpr const char* kWindowOff = "on or off; default off";
constexpr const char* kWindowOn = "on or off; default on";

// One row per command or event: its id from Window, the prose shown for it, then its range and
// default. The event rows and SetWindowFocus give no third field, so it keeps CommandDoc's default
// for that member. The input events come from Window::OnInput on release, and only for a press
// that was recorded while the window had the focus (Window::TakePress). A key held across a change
// of window focus therefore raises nothing. Up and Down move the focus on the press, in
// Window::MoveFocus.
constexpr CommandDoc kWindowDocs[] = {
    {Window::kSetWindowText, "The line of text the window draws (with WindowFont or WindowUseSystemFont); with text translation on it names an entry of the text database (the entry's own name, matched exactly), replaced by the entry's text at start. A text that names no entry is shown as written and not said, since a plain word is a text too: turn translation off for texts that are not entries.", "text; default empty"},
    {Window::kSetWindowEnableTextTranslation, "On: at start WindowText is looked up in the game's text database and replaced by its entry.", kWindowOn},
    {Window::kSetWindowStyle, "A size preset: 1, 2 or 3 make the window 800 x 600, 10, 11 or 12 make it 400 x 300.", "code; default 0"},
    {Window::kSetWindowWidth, "The window's width before its scale.", "screen units (an 800 x 600 screen); default 256"},
    {Window::kSetWindowHeight, "The window's height before its scale.", "screen units; default 256"},
    {Window::kSetWindowAlignX, "Horizontal alignment (values below): which point of the window its position gives, or with WindowAlignToScreen which screen edge it keeps to; also aligns its text.", "0 to 2, kept within; default 0 (left)"},
    {Window::kSetWindowAlignY, "Vertical alignment (values below), as WindowAlignX.", "0 to 2, kept within; default 0 (top)"},
    {Window::kSetWindowMarginX, "With WindowAlignToScreen, the distance from the screen's left or right edge.", "screen units; default 0"},
    {Window::kSetWindowMarginY, "With WindowAlignToScreen, the distance from the screen's top or bottom edge.", "screen units; default 0"},
    {Window::kSetWindowFullscreen, "On: the window is 800 x 600 and scales to the screen (WindowMainWindow and WindowAdjustSize on). Off: 300 x 200, both off.", kWindowOff},
    {Window::kSetWindowUseSystemSprite, "On: the window's backdrop is the skin's sprite for its type (the engine's UIWindowBgSprite, UIButtonBgSprite and so on) in place of WindowSprite.", kWindowOff},
    {Window::kSetWindowUseSystemBackColor, "On: the backdrop is tinted with the skin's UIWindowBgColor in place of WindowBackColor.", kWindowOff},
    {Window::kSetWindowUseSystemForeColor, "On: the text is drawn in the skin's UIWindowBgColor in place of WindowForeColor.", kWindowOff},
    {Window::kSetWindowUseSystemFont, "On: the text is drawn in the skin's font (the engine's UIWindowFont) in place of WindowFont.", kWindowOff},
    {Window::kSetWindowAdjustSize, "On: the window is scaled by the screen's size over 800 x 600, so a layout made for 800 x 600 fills any screen.", kWindowOff},
    {Window::kSetWindowEnable, "Off: a widget ignores input, cannot take the focus and is drawn at half strength.", kWindowOn},
    {Window::kSetWindowDefaultFocus, "On: this widget takes the focus when its window first gets the focus; without one the window's first widget does.", kWindowOff},
    {Window::kSetWindowAlignToScreen, "On: alignment and margins place the window against the screen's edges (its position's x and y are then worked out; z stays).", kWindowOff},
    {Window::kSetWindowMainWindow, "Marks a main (full-screen) window; kept and saved, set and cleared by WindowFullscreen.", kWindowOff},
    {Window::kSetWindowCustomCursor, "A material the pointer is drawn with over this window.", "resource name; default empty"},
    {Window::kSetWindowLocalCursorSpace, "On: the window keeps a pointer of its own, moved by the mouse and held inside its rectangle.", kWindowOff},
    {Window::kSetWindowSprite, "The material drawn as the window's backdrop, stretched over its rectangle; nothing is drawn without one (unless WindowUseSystemSprite).", "resource name; default empty (none)"},
    {Window::kSetWindowFont, "The font of the window's text; no text is drawn without one (unless WindowUseSystemFont).", "resource name; default empty (none)"},
    {Window::kSetWindowLineSpace, "Extra space between lines of the text.", "screen units; default 0"},
    {Window::kSetWindowLetterSpace, "Extra space between letters of the text.", "screen units; default 0"},
    {Window::kSetWindowTextMarginX, "How far the text stands in from the window's left or right edge.", "screen units; default 0"},
    {Window::kSetWindowTextMarginY, "How far the text stands in from the window's top or bottom edge.", "screen units; default 0"},
    {Window::kSetWindowBackColor, "The tint of the backdrop; its alpha fades it. White by default, like the text: on a flat skin sprite a widget's text shows only once one of the two is set.", "colour; default 1, 1, 1, 1 (white)"},
    {Window::kSetWindowForeColor, "The colour of the text.", "colour; default 1, 1, 1, 1 (white)"},
    {Window::kSetWindowFocus, "On a top-level window: gives it the World's input focus, so keys and pad reach it (a menu calls it at start). On a widget: makes it the focused widget of its window, which keeps or lacks the World's focus as before; this is how a script moves the focus where the keys cannot (a grid's columns). Only while WindowEnable is on."},
    {Window::kOnWindowFocus, "Raised on a widget that becomes its window's focused widget, by a key or by SetWindowFocus (not on a top-level window)."},
    {Window::kOnWindowKillFocus, "Raised on a widget that stops being its window's focused widget."},
    {Window::kOnWindowInputOk, "Raised on the focus window when Ok (Return or the left mouse button) is released."},
    {Window::kOnWindowInputCancel, "Raised on the focus window when Cancel (the right mouse button) is released."},
    {Window::kOnWindowInputLeft, "Raised on the focus window when the Left arrow key is released (not by the pad's d-pad). Left moves no focus itself: a script here can (SetWindowFocus on a widget)."},
    {Window::kOnWindowInputRight, "Raised on the focus window when the Right arrow is released; as OnWindowInputLeft."},
    {Window::kOnWindowInputUp, "Raised on the focus window when the Up arrow is released, after its press moved the focus to the nearest widget above."},
    {Window::kOnWindowInputDown, "Raised on the focus window when the Down arrow is released, after its press moved the focus to the nearest widget below."},
    {Window::kOnWindowInputButtonStart, "Raised on the focus window when the pad's Start, or Escape, is released."},
    {Window::kOnWindowInputButtonSelect, "Raised on the focus window when the pad's Select (Back) is released."},
    {Window::kOnWindowInputButtonL1, "Raised on the focus window when the pad's L1 is released."},
    {Window::kOnWindowInputButtonL2, "Raised on the focus window when the pad's L2 is released."},
    {Window::kOnWindowInputButtonR1, "Raised on the focus window when the pad's R1 is released."},
    {Window::kOnWindowInputButtonR2, "Raised on the focus window when the pad's R2 is released."},
    {Window::kOnWindowInputButtonTriangle, "Raised on the focus window when the pad's Triangle (Y) is released."},
    {Window::kOnWindowInputButtonCircle, "Raised on the focus window when the pad's Circle (B) is released."},
    {Window::kOnWindowInputButtonCross, "Raised on the focus window when the pad's Cross (A) is released."},
    {Window::kOnWindowInputButtonSquare, "Raised on the focus window when the pad's Square (X) is released."},
};

// Rows naming each value of a command, keyed by the same ids as kWindowDocs; the two alignment
// entries there point here with "(values below)". They match Window::PlaceOnScreen and
// Window::UpdateLayout. With WindowAlignToScreen, centre adds the margin after centring and right
// subtracts it from the screen's far edge. Without it, centre and right shift the rectangle back
// from the position by half or all of its scaled size. For example, position x 400, width 200 and
// centre give a rectangle from 300 to 500.
constexpr ValueDoc kWindowValues[] = {
    {Window::kSetWindowAlignX, "0", "left: the position is the left edge (or the window keeps to the screen's left)"},
    {Window::kSetWindowAlignX, "1", "centre: the position is the middle (or the window is centred on the screen)"},
    {Window::kSetWindowAlignX, "2", "right: the position is the right edge (or the window keeps to the screen's right)"},
    {Window::kSetWindowAlignY, "0", "top"},
    {Window::kSetWindowAlignY, "1", "centre"},
    {Window::kSetWindowAlignY, "2", "bottom"},
};

// The class's whole page: the two ids tie it into the Object hierarchy, and the two tables above
// supply its commands and values. Designated initialisers must follow the order of TypeDoc's
// members, so a member moved in TypeDoc must move here too. The rule that a widget is placed from
// its window's position, not its rectangle's corner, matches Window::UpdateLayout. That method
// leaves the transform's position alone and offsets only screenRect_ and textAnchor_ by the
// alignment.
constexpr TypeDoc kWindowType = {
    .classId = kClassWindow,
    .baseClassId = kClassObject,
    .about = "A rectangle on the screen with a backdrop and a line of text, and the base of every widget (Sprite, "
             "Text, Button, ListBox, Slider, CheckBox, TextInput and the rest). Its position is in screen units of an "
             "800 x 600 screen from the top left, and its z is its screen depth: see GAME_RULES.md for the drawing "
             "order. A Window placed under a World is a top-level window: it holds the focus and the widgets below "
             "it; widgets take its input. A widget's position is measured from its window's position (not from the "
             "corner of the window's rectangle): the top left corner of a window with WindowAlignToScreen, else the "
             "point its alignment names. Up, Down and Tab move the focus by the height of the widgets' positions "
             "only; Left and Right move none (GAME_RULES.md, Menus). A window written inactive starts when it is "
             "first drawn or focused, so it may be shown later with SetActive(1), Start() and SetWindowFocus().",
    .initialize = "Gives the window its own transform and places it at (0, 0, 1). Not needed: set the position.",
    .events = "The OnWindowInput events of the keys and pad buttons released while it has the focus; as a widget, "
              "OnWindowFocus and OnWindowKillFocus.",
    .commands = kWindowDocs,
    .values = kWindowValues,
};

}  // namespace

// The one name here seen outside the file, since the tables sit in an anonymous namespace. It
// passes kWindowType to Describe on what BuildCommandRegistry returns. The tables are constexpr
// objects of static storage, so pointers into them stay valid for the whole program.
void DescribeWindow() { BuildCommandRegistry().Describe(kWindowType); }

}  // namespace tge
