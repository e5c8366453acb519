/*
 * Opens pads on added events into the first empty slot and closes them on removal, leaving the
 * slot for reuse. Button events go into the shared ButtonLatch, each slot owning kCount
 * consecutive button numbers from first_. TakeInputs polls SDL through Read, passes the buttons
 * through the latch and maps the result with MapPadReading.
 */
#include "platform/input/GamePads.h"

#include <SDL.h>

#include <algorithm>

namespace tge::platform {
namespace {

// Read and HandleEvent cast indices straight between the pad enums and SDL's, so both must number
// axes and buttons as SDL does.
static_assert(static_cast<int>(PadAxis::kCount) == SDL_CONTROLLER_AXIS_MAX);
static_assert(static_cast<int>(PadAxis::kTriggerRight) ==
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(static_cast<int>(PadButton::kCount) == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(PadButton::kDpadRight) ==
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::kTouchpad) ==
              SDL_CONTROLLER_BUTTON_TOUCHPAD);

SDL_JoystickID InstanceOf(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

}  // namespace

void GamePads::ControllerCloser::operator()(
    SDL_GameController* controller) const {
  SDL_GameControllerClose(controller);
}

GamePads::GamePads(ButtonLatch& latch, std::size_t first)
    : available_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0), latch_(latch), first_(first) {}

GamePads::~GamePads() {
  // Closes the controllers here, while the subsystem still runs, rather than in the members'
  // destruction after the body.
  slots_.clear();
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::HandleEvent(const SDL_Event& event) {
  if (!available_) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // For an added pad `which` is a device index; for removal and button events it is the joystick
    // instance ID, which is what SlotOf matches.
    Open(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    Close(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
    const int slot = SlotOf(event.cbutton.which);
    // Slot s owns latch buttons from first_ + s * kCount, so button b of slot 2 is first_ + 2 *
    // kCount + b.
    if (slot >= 0 && event.cbutton.button < static_cast<int>(PadButton::kCount))
      latch_.Change(FirstButton(static_cast<std::size_t>(slot)) + event.cbutton.button,
                    event.type == SDL_CONTROLLERBUTTONDOWN);
  }
}

void GamePads::Open(int deviceIndex) {
  if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks() ||
      !SDL_IsGameController(deviceIndex))
    return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad already open is not opened twice when another added event names it.
  if (SlotOf(instance) >= 0) return;
  Controller controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  auto freeSlot = std::find(slots_.begin(), slots_.end(), nullptr);
  if (freeSlot == slots_.end()) freeSlot = slots_.insert(slots_.end(), nullptr);
  *freeSlot = std::move(controller);
  // Drops changes left waiting by a pad that held this slot before, so they do not show on the new
  // one.
  latch_.Forget(FirstButton(static_cast<std::size_t>(freeSlot - slots_.begin())),
                static_cast<std::size_t>(PadButton::kCount));
}

std::size_t GamePads::FirstButton(std::size_t slot) const {
  return first_ + slot * static_cast<std::size_t>(PadButton::kCount);
}

void GamePads::Close(int instanceId) {
  for (Controller& controller : slots_) {
    // The slot stays in the vector, empty, so other pads keep their numbers and Open can reuse it.
    if (controller && InstanceOf(controller.get()) == instanceId)
      controller.reset();
  }
}

int GamePads::SlotOf(int instanceId) const {
  for (int slot = 0; slot < SlotCount(); ++slot) {
    if (At(slot) != nullptr && InstanceOf(At(slot)) == instanceId) return slot;
  }
  return -1;
}

SDL_GameController* GamePads::At(int slot) const {
  if (slot < 0 || slot >= SlotCount()) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

bool GamePads::IsConnected(int slot) const { return At(slot) != nullptr; }

int GamePads::ConnectedCount() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(),
                    [](const Controller& c) { return c != nullptr; }));
}

std::optional<PadReading> GamePads::Read(int slot) const {
  SDL_GameController* controller = At(slot);
  if (controller == nullptr) return std::nullopt;
  PadReading reading;
  for (std::size_t a = 0; a < reading.axes.size(); ++a)
    reading.axes[a] = SDL_GameControllerGetAxis(
        controller, static_cast<SDL_GameControllerAxis>(a));
  for (std::size_t b = 0; b < reading.buttons.size(); ++b)
    reading.buttons[b] =
        SDL_GameControllerGetButton(
            controller, static_cast<SDL_GameControllerButton>(b)) != 0;
  return reading;
}

std::optional<PadInputs> GamePads::TakeInputs(int slot, ButtonView view) {
  std::optional<PadReading> reading = Read(slot);
  if (!reading) return std::nullopt;
  const std::size_t first = FirstButton(static_cast<std::size_t>(slot));
  for (std::size_t b = 0; b < reading->buttons.size(); ++b)
    reading->buttons[b] = latch_.Read(first + b, reading->buttons[b], view);
  return MapPadReading(*reading);
}

std::string GamePads::Name(int slot) const {
  SDL_GameController* controller = At(slot);
  // When SDL gives no name the result is an empty string.
  const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
  return name ? name : "";
}

}  // namespace tge::platform
