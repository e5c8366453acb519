/*
 * Fills the table of display names for input ids. The fixed pad, mouse and special-key entries go
 * in first, then loops name the digit, letter and keypad keys. GetName hands the stored text back.
 */
#include "services/input/InputNameTable.h"

#include <cstdio>
#include <utility>

#include "services/input/KeyCodes.h"

namespace tge {
namespace {

constexpr std::pair<int, const char*> kFixedNames[] = {
    {0, "StickLeftX"},     {1, "StickLeftY"},      {2, "StickRightX"},
    {3, "StickRightY"},    {4, "PadUp"},           {5, "PadDown"},
    {6, "PadLeft"},        {7, "PadRight"},        {8, "ButtonStart"},
    {9, "ButtonSelect"},   {10, "ButtonL1"},       {11, "ButtonL2"},
    {12, "ButtonR1"},      {13, "ButtonR2"},       {14, "ButtonTriangle"},
    {15, "ButtonCircle"},  {16, "ButtonCross"},    {17, "ButtonSquare"},
    {18, "ButtonExtra1"},  {19, "ButtonExtra2"},   {20, "ButtonExtra3"},
    {21, "ButtonExtra4"},  {128, "MouseLButton"},  {129, "MouseRButton"},
    {130, "MouseMButton"}, {140, "MouseX"},        {141, "MouseY"},
    {150, "MousePositionY"}, {151, "MousePositionX"}, {160, "MouseWheelUp"},
    {161, "MouseWheelDown"},
    {KeyInput(kKeyCodeEscape), "Escape"}, {KeyInput(kKeyCode0), "Key0"},
    {KeyInput(kKeyCodeMinus), "Minus"},   {KeyInput(kKeyCodeEquals), "Equals"},
    {KeyInput(kKeyCodeBack), "Back"},     {KeyInput(kKeyCodeTab), "Tab"},
};

}  // namespace

InputNameTable::InputNameTable() {
  for (const auto& [input, name] : kFixedNames) SetName(input, name);
  char name[kMaxNameLength + 1];
  // Key1 to Key9 take consecutive codes from kKeyCode1, while Key0 comes from the fixed list.
  // Letters and keypad digits go through lookup tables instead.
  for (int digit = 1; digit <= 9; ++digit) {
    std::snprintf(name, sizeof name, "Key%d", digit);
    SetName(KeyInput(kKeyCode1 + digit - 1), name);
  }
  for (int letter = 0; letter < 26; ++letter) {
    std::snprintf(name, sizeof name, "%c", 'A' + letter);
    SetName(KeyInput(kLetterKeyCodes[letter]), name);
  }
  for (int digit = 0; digit <= 9; ++digit) {
    std::snprintf(name, sizeof name, "Numpad%d", digit);
    SetName(KeyInput(kKeypadKeyCodes[digit]), name);
  }
}

const char* InputNameTable::GetName(int input) const {
  // An id outside the table gives an empty string, not null.
  if (input < 0 || input >= kInputCount) return "";
  return names_[static_cast<std::size_t>(input)].data();
}

void InputNameTable::SetName(int input, const char* name) {
  auto& slot = names_[static_cast<std::size_t>(input)];
  // snprintf cuts a long name to the slot size and always ends it with a terminator.
  std::snprintf(slot.data(), slot.size(), "%s", name);
}

}  // namespace tge
