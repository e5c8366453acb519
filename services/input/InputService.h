// The input service: turns the keyboard, the mouse and the game pads into one
// array of input values per player, polled once a frame, and answers action
// queries through each player's maps. It is the services object's input
// subsystem, and the event listener to register with the window's pump (the
// devices follow the events from the moment the window exists; values only
// change when the frame polls).
//
// The focus reads player 0's keys and buttons in a view of its own, in the
// order they changed (platform::ButtonView::kInOrder): one press and one
// release a frame of the inputs bound to the actions it reads
// (IsFocusAction), while the players' values take each button's changes in
// the frame they came, so that keys pressed together are held together.
//
// Players: player 0 owns the keyboard and the mouse. Game pad slot p belongs
// to player p: a pad plugged in while the game runs is attached at the next
// poll (the player record is added when it does not exist yet) and carries
// device flag 8 while it stays.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputDevices.h"
#include "platform/window/EventListener.h"
#include "services/ServiceSubsystem.h"
#include "services/input/InputNameTable.h"
#include "services/input/InputState.h"

namespace tge {

class InputService : public ServiceSubsystem, public platform::EventListener {
 public:
  const char* GetName() const override { return "Input"; }
  // One player with keyboard and mouse and the default maps; the mouse
  // switches to relative motion (where it can: a headless driver cannot).
  bool Start(EngineServices& services) override;
  void Stop() override;
  bool IsRunning() const { return running_; }

  // The window's events, handed over by the pump.
  void OnEvent(const platform::WindowEvent& event) override;

  // Reads every device into the players' values: 1 when polled, 0 when the
  // service is not running or the window lacks focus (values stay).
  int PollInput(float timeStep);

  // Neutral answers (0, null) before Start, for players that do not exist
  // and for action ids outside 0..511.
  float GetInputActionValue(int player, int action) const;
  int IsInputActionPressed(int player, int action) const;
  int IsInputActionReleased(int player, int action) const;
  // An input read past the action maps (0 for ids outside 0..511).
  int IsInputPressed(int player, int input) const;
  ViewAction GetViewAction(int player, int action) const;
  std::uint32_t GetInputDeviceFlags(int player) const;
  const char* GetInputName(int input) const;
  // The oldest character typed and not yet taken; 0 when none.
  int GetTypedCharacter();
  // After a load: the presses, releases, motion, wheel turns and characters
  // the devices gathered meanwhile go, and every input reads what its device
  // holds now (InputState::Carry): a key held before the load stays held and
  // is released when let go, during the load or after; one that went down
  // during it is neither pressed nor released.
  void DropWaitingInput();
  // Before a wait that polls the devices itself (a movie's skip test): what
  // is held now is what DropWaitingInput takes as held before it.
  void MarkHeldInput();

  int GetPlayerCount() const { return static_cast<int>(players_.size()); }
  const InputState* GetPlayer(int player) const;
  // Player 0's keys, mouse buttons, wheel and pad in the focus's view, read
  // through player 0's maps; null when the service is not running.
  const InputState* GetFocusInput() const { return running_ ? &focus_ : nullptr; }
  platform::InputDevices& Devices() { return devices_; }

 private:
  // How a read reaches a player's values: InputState::Store in a frame's
  // poll, InputState::Carry as a load ends.
  using Write = void (InputState::*)(int, float);

  void OrderFocusButtons();
  void ReadDevices(Write write);
  void PollMouse(InputState& player, Write write);
  void PollMouseButtons(InputState& values, Write write, platform::ButtonView view);
  void PollKeyboard(InputState& values, Write write, platform::ButtonView view);
  void FollowPads();
  void PollPad(InputState& player, Write write);
  // The pad's inputs in `view`; false, its inputs cleared, when it is gone.
  bool ReadPad(InputState& values, int slot, Write write, platform::ButtonView view);

  platform::InputDevices devices_;
  InputNameTable names_;
  std::vector<InputState> players_;
  InputState focus_;
  bool running_ = false;
};

}  // namespace tge
