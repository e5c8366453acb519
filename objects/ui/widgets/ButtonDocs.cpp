// The reference text of Button's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/Button.h"

namespace tge {
namespace {

// Each entry gives the id, its text, and the value range with its default. The defaults stated
// match Button.h, where all four bits start on: two through the constructor and two in
// buttonFlags_.
constexpr CommandDoc kButtonDocs[] = {
    {Button::kSetUseStandardButtonFocusHilite, "On: the skin's highlight sprite (the engine's UIButtonHiliteSprite) frames the button while it has the focus.", "on or off; default on"},
    {Button::kSetUseStandardButtonOverHilite, "On: the highlight frames the button at half strength while the pointer is over it.", "on or off; default on"},
    {Button::kSetUseStandardButtonHiliteSound, "On: the skin's UIButtonHiliteSound plays when the pointer comes over the button.", "on or off; default on"},
    {Button::kSetUseStandardButtonActionSound, "On: the skin's UIButtonActionSound plays when the button is pressed.", "on or off; default on"},
};

// The about text covers focus movement and pressing, which the top-level window joined in
// Precalculate carries out. Button.cpp itself only turns the pointer, navigate and input calls
// into events and sounds.
constexpr TypeDoc kButtonType = {
    .classId = kClassButton,
    .baseClassId = kClassWindow,
    .about = "A window that can be pressed. It must stand below a top-level Window (or TextDialogWindow), with "
             "which it registers at start; that window must have the focus (SetWindowFocus) for keys and pad to "
             "reach it. Up, Down, Tab, the wheel and the pad's d-pad move the focus to the nearest widget above or "
             "below, by height only: buttons side by side are not reached, and Left and Right move nothing (a "
             "script moves the focus there with SetWindowFocus; GAME_RULES.md, Menus). Return and pad Cross press the "
             "focused button wherever the pointer is; a click (the left button) presses the button under the "
             "pointer, which takes the focus, and no other: nothing when it is over none, nor while the engine's "
             "CursorActive is off (no pointer is shown). Its position is measured from its window's position. "
             "Its back colour and its text are white until WindowBackColor or WindowForeColor is set. Its text is "
             "drawn inside it like a window's.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "OnInputOver and OnInputOut when the pointer, or the focus moved by a key, comes and goes (not "
              "when SetWindowFocus moves it), OnInputDown on a press and OnInputUp on the release (a click: store "
              "the button's script under OnInputUp; a click's only while the pointer is still on it; only "
              "for a press it saw, so a key held while the focus came to it presses nothing). None while it is disabled (WindowEnable off).",
    .commands = kButtonDocs,
};

}  // namespace

// Called only for its side effect: the constant TypeDoc, whose strings have static storage, is
// handed to the registry.
void DescribeButton() { BuildCommandRegistry().Describe(kButtonType); }

}  // namespace tge
