// The action ids the engine and the object types read, named by what each
// action does, with the input the default maps bind it to. An action's
// secondary binding (InputState) may add a key or the mouse; a game's own
// maps can bind any of them elsewhere.
#pragma once
#include "services/input/InputState.h"

namespace tge {

enum InputAction : int {
  // The right stick, and the mouse: turn the camera, move the cursor.
  kActionLookX = 2,
  kActionLookY = 3,
  // The pad's buttons from ButtonStart to ButtonSquare; ButtonStart is also
  // Escape.
  kActionPadStart = 8,
  kActionPadCross = 16,
  kActionPadSquare = 17,
  // Menu moves, the widgets' own codes: Return, back, the arrows and Tab.
  kActionAccept = 46,
  kActionBack = 47,
  kActionMenuUp = 48,
  kActionMenuRight = 51,
  kActionMenuNext = 52,
  // Escape.
  kActionExitToMenu = 60,
  // The mouse buttons: click, fire, use; cancel, dismount.
  kActionPrimary = kInputMouseLButton,
  kActionSecondary = kInputMouseRButton,
  kActionWheelUp = kInputMouseWheelUp,
  kActionWheelDown = kInputMouseWheelDown,
  // Keys, 255 + their scan code.
  kActionForward = kInputFirstKey + 0x11,   // W
  kActionUse = kInputFirstKey + 0x12,       // E
  kActionLeft = kInputFirstKey + 0x1E,      // A
  kActionBackward = kInputFirstKey + 0x1F,  // S
  kActionRight = kInputFirstKey + 0x20,     // D
  kActionRun = kInputFirstKey + 0x2A,       // left Shift
  kActionHalt = kInputFirstKey + 0x2D,      // X
  kActionJump = kInputFirstKey + 0x39,      // Space; a vehicle's hand brake
  kActionArrowUp = kInputFirstKey + 0xC8,
  kActionPageUp = kInputFirstKey + 0xC9,
  kActionArrowLeft = kInputFirstKey + 0xCB,
  kActionArrowRight = kInputFirstKey + 0xCD,
  kActionArrowDown = kInputFirstKey + 0xD0,
  kActionPageDown = kInputFirstKey + 0xD1,
};

}  // namespace tge
