// The action ids the engine and the object types read, named by what each
// action does, with the input the default maps bind it to. An action's
// secondary binding (InputState) may add a key or the mouse; a game's own
// maps can bind any of them elsewhere.
#pragma once
#include "platform/input/PadMapping.h"
#include "services/input/InputState.h"
#include "services/input/KeyCodes.h"

namespace tge {

enum InputAction : int {
  // The left stick: strafe or steer, and move forward (also W).
  kActionMoveX = platform::kPadInputLeftX,
  kActionMoveY = platform::kPadInputLeftY,
  // The right stick, and the mouse: turn the camera, move the cursor.
  kActionLookX = platform::kPadInputRightX,
  kActionLookY = platform::kPadInputRightY,
  // The pad's directions, also the up arrow, S, A and D.
  kActionPadUp = platform::kPadInputUp,
  kActionPadDown = platform::kPadInputDown,
  kActionPadLeft = platform::kPadInputLeft,
  kActionPadRight = platform::kPadInputRight,
  // The pad's buttons from Start to Square. Start is also Escape, L1 the
  // right mouse button, L2 the C key, R1 and R2 the left mouse button.
  kActionPadStart = platform::kPadInputStart,
  kActionPadSelect = platform::kPadInputSelect,
  kActionPadL1 = platform::kPadInputL1,
  kActionPadL2 = platform::kPadInputL2,
  kActionPadR1 = platform::kPadInputR1,
  kActionPadR2 = platform::kPadInputR2,
  kActionPadTriangle = platform::kPadInputTriangle,
  kActionPadCircle = platform::kPadInputCircle,
  kActionPadCross = platform::kPadInputCross,
  kActionPadSquare = platform::kPadInputSquare,
  // Menu moves, the widgets' own codes: Return, back, the arrows and Tab.
  kActionAccept = 46,
  kActionBack = 47,
  kActionMenuUp = 48,
  kActionMenuDown = 49,
  kActionMenuLeft = 50,
  kActionMenuRight = 51,
  kActionMenuNext = 52,
  // Escape.
  kActionExitToMenu = 60,
  // The mouse buttons: click, fire, use; cancel, dismount.
  kActionPrimary = kInputMouseLButton,
  kActionSecondary = kInputMouseRButton,
  kActionWheelUp = kInputMouseWheelUp,
  kActionWheelDown = kInputMouseWheelDown,
  // The mouse's motion alone: the free-fly camera's turn.
  kActionMouseX = kInputMouseX,
  kActionMouseY = kInputMouseY,
  // Keys, 255 + their scan code.
  kActionForward = LetterKeyInput('W'),
  kActionUse = LetterKeyInput('E'),
  kActionLeft = LetterKeyInput('A'),
  kActionBackward = LetterKeyInput('S'),
  kActionRight = LetterKeyInput('D'),
  kActionRun = KeyInput(kKeyCodeLeftShift),
  kActionHalt = LetterKeyInput('X'),
  // Space; a vehicle's hand brake.
  kActionJump = KeyInput(kKeyCodeSpace),
  kActionRightControl = KeyInput(kKeyCodeRightControl),
  kActionArrowUp = KeyInput(kKeyCodeUp),
  kActionPageUp = KeyInput(kKeyCodePageUp),
  kActionArrowLeft = KeyInput(kKeyCodeLeft),
  kActionArrowRight = KeyInput(kKeyCodeRight),
  kActionArrowDown = KeyInput(kKeyCodeDown),
  kActionPageDown = KeyInput(kKeyCodePageDown),
};

// The actions the focus reads in the frame step (engine/EngineFrame.cpp):
// the widgets' codes, the wheel and page keys, the pad's buttons, Escape.
// The inputs bound to them reach the focus in the order they changed.
constexpr bool IsFocusAction(int action) {
  return (action >= kActionPadStart && action <= kActionPadSquare) ||
         (action >= kActionAccept && action <= kActionMenuNext) || action == kActionExitToMenu ||
         action == kActionPrimary || action == kActionSecondary || action == kActionWheelUp ||
         action == kActionWheelDown || action == kActionPageUp || action == kActionPageDown;
}

}  // namespace tge
