// The keyboard's inputs the engine names, each once: key code k (the set-1
// scan code of platform/input/ScanCodeTable.h) is input kInputFirstKey + k.
// The default maps, the action ids and the input names are written with
// these.
#pragma once
#include "services/input/InputState.h"

namespace tge {

// Set-1 key codes.
enum KeyCode : int {
  kKeyCodeEscape = 0x01,
  kKeyCode1 = 0x02,
  kKeyCode0 = 0x0B,
  kKeyCodeMinus = 0x0C,
  kKeyCodeEquals = 0x0D,
  kKeyCodeBack = 0x0E,
  kKeyCodeTab = 0x0F,
  kKeyCodeReturn = 0x1C,
  kKeyCodeLeftShift = 0x2A,
  kKeyCodeSpace = 0x39,
  kKeyCodeRightControl = 0x9D,
  kKeyCodeUp = 0xC8,
  kKeyCodePageUp = 0xC9,
  kKeyCodeLeft = 0xCB,
  kKeyCodeRight = 0xCD,
  kKeyCodeDown = 0xD0,
  kKeyCodePageDown = 0xD1,
};

// The codes of the letters A to Z and of the keypad's digits 0 to 9.
inline constexpr int kLetterKeyCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
inline constexpr int kKeypadKeyCodes[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The input of a key code, and of a letter ('A' to 'Z').
constexpr int KeyInput(int code) { return kInputFirstKey + code; }
constexpr int LetterKeyInput(char letter) { return KeyInput(kLetterKeyCodes[letter - 'A']); }

}  // namespace tge
