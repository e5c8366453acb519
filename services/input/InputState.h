// One player's input record: the value of every input id after the latest
// poll and the one before it, the devices the player owns, and two maps from
// action ids to input ids. Everything that reads controls asks by action: the
// action's value is the sum of its two bound inputs; pressed and released are
// the crossings of 0.5 between the two polls.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/ScanCodeTable.h"

namespace tge {

constexpr int kInputCount = 512;
constexpr int kActionCount = 512;

// Input ids the service writes and the default maps name.
enum InputId : int {
  kInputMouseLButton = 128,
  kInputMouseRButton = 129,
  kInputMouseMButton = 130,
  kInputMouseX = 140,
  kInputMouseY = 141,
  // The names are crossed: 150 holds the pointer's x and 151 its y.
  kInputMousePositionY = 150,
  kInputMousePositionX = 151,
  kInputMouseWheelUp = 160,
  kInputMouseWheelDown = 161,
  // Key code k is input 255 + k.
  kInputFirstKey = platform::kFirstKeyInput,
};

// Device flag bits.
constexpr std::uint32_t kInputDeviceKeyboardMouse = 2;
constexpr std::uint32_t kInputDeviceGamePad = 8;

// Mouse motion in pixels times this is the MouseX and MouseY value.
constexpr float kMouseMotionScale = 0.05f;

// A view-turning action in one frame, split by what its inputs measure: a
// stick (or a key) holds a rate, which counts for the frame time; mouse
// motion is a distance, which counts the same at any frame rate and with a
// pad connected or not. Both read as seconds of full deflection, which the
// view multiplies by its turn rate.
struct ViewAction {
  // The action's value less its mouse motion.
  float rate = 0;
  // The mouse motion (platform::kMouseViewSecondsPerPixel a pixel).
  float distance = 0;

  float Over(float frameTime) const { return rate * frameTime + distance; }
};

class InputState {
 public:
  // Identity maps with the keyboard-and-mouse bindings on the secondary map;
  // all values 0, no devices.
  InputState();

  // Moves the input's current value to previous and stores the new one.
  // An input that went down during a load goes up without a release (see
  // Carry). Ids outside 0..511 are ignored.
  void Store(int input, float value);
  // The value the device holds as a load ends. An input held before the
  // load keeps its press: still held, it reads held with no new edge; let go
  // meanwhile, it reads held until the next Store, which releases it. Any
  // other input takes the value as both current and previous, so it is no
  // press; one that went down during the load is dropped whole, its end no
  // release either.
  void Carry(int input, float value);
  // What is held now is what Carry takes as held before the load, until
  // ForgetHeld: for a wait whose own polls move the values (a movie's skip
  // test), so that what went down during it is still dropped.
  void MarkHeld();
  void ForgetHeld() { heldMarked_ = false; }
  // Sets the current value without touching the previous one.
  void SetCurrent(int input, float value);
  // Both values 0, so a device that leaves makes no edge.
  void Clear(int input);

  float Current(int input) const;
  float Previous(int input) const;

  // 0 for action ids outside 0..511 and for bindings outside the inputs.
  float GetActionValue(int action) const;
  // The action's value split into its rate and its mouse motion.
  ViewAction GetViewAction(int action) const;
  bool IsActionPressed(int action) const;
  bool IsActionReleased(int action) const;
  // The input itself went above 0.5 in this frame, whatever the maps say.
  bool IsInputPressed(int input) const;

  std::uint16_t GetPrimaryBinding(int action) const;
  std::uint16_t GetSecondaryBinding(int action) const;

  std::uint32_t GetDeviceFlags() const { return deviceFlags_; }
  void SetDeviceFlags(std::uint32_t flags) { deviceFlags_ = flags; }

  // The game-pad slot this player reads; -1 for none.
  int GetPadSlot() const { return padSlot_; }
  void SetPadSlot(int slot) { padSlot_ = slot; }

 private:
  using Map = std::array<std::uint16_t, kActionCount>;

  // Whether either bound input of the action went across 0.5, upwards when
  // `upwards` is set.
  bool Crossed(int action, bool upwards) const;
  bool InputCrossed(int input, bool upwards) const;
  static bool ValidInput(int input) { return input >= 0 && input < kInputCount; }

  int padSlot_ = -1;
  std::array<float, kInputCount> current_{};
  std::array<float, kInputCount> previous_{};
  std::bitset<kInputCount> carried_;
  std::bitset<kInputCount> held_;
  bool heldMarked_ = false;
  std::uint32_t deviceFlags_ = 0;
  Map primary_{};
  Map secondary_{};
};

}  // namespace tge
