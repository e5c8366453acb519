/*
 * Drives InputDevices through a headless SDL window's event pump. Each test pushes SDL events with
 * the test helpers and pumps them so the listener sees them. It then reads keyboard, mouse, typed
 * characters or focus state. Wheel steps are read frame by frame through NextFrame in both button
 * views.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/input/InputDevices.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "tests/platform/window/SdlTestEnvironment.h"
#include "tests/platform/window/SdlTestEvents.h"

namespace tge::platform {
namespace {

// A headless window whose pump feeds the input devices, and helpers that
// push events as SDL would deliver them.
class PlatformInputDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessSdl();
    std::string error;
    WindowSettings settings;
    settings.title = "Input test";
    settings.openGl = false;
    window_ = Window::Create(settings, error);
    ASSERT_NE(window_, nullptr) << error;
    pump_ = std::make_unique<EventPump>(*window_);
    // Pumps once before the devices listen, so whatever creating the window queued never reaches
    // them and each test sees only its own events.
    pump_->PumpEvents();
    pump_->AddListener(devices_);
  }

  void Focus(bool gained) { PushFocus(window_->Id(), gained); }

  // Members are destroyed in reverse order, so the pump goes before the window it was built on.
  std::unique_ptr<Window> window_;
  std::unique_ptr<EventPump> pump_;
  InputDevices devices_;
};

TEST_F(PlatformInputDevices, KeyEventsSetStateBySetOneCode) {
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_RCTRL, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  pump_->PumpEvents();
  KeyboardState& keys = devices_.Keyboard();
  // Each pushed scancode reads under a one-byte code: up as 0xC8, right control as 0x9D and return
  // as 0x1C.
  EXPECT_TRUE(keys.IsDown(0xC8));
  EXPECT_TRUE(keys.IsDown(0x9D));
  EXPECT_TRUE(keys.IsDown(0x1C));
  EXPECT_FALSE(keys.IsDown(0x1D));  // left control is another key
  // Codes outside 0 to 255 read as up.
  EXPECT_FALSE(keys.IsDown(-1));
  EXPECT_FALSE(keys.IsDown(256));
  PushKey(SDL_SCANCODE_UP, false);
  pump_->PumpEvents();
  EXPECT_FALSE(keys.IsDown(0xC8));
  EXPECT_TRUE(keys.IsDown(0x9D));
}

TEST_F(PlatformInputDevices, MouseButtonsWheelAndMotion) {
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_MIDDLE, true);
  PushButton(SDL_BUTTON_X1, true);
  PushWheel(2);
  PushWheel(-3);
  PushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
  PushMotion(50, 60, 40, -5);
  PushMotion(55, 58, 5, -2);
  pump_->PumpEvents();
  MouseState& mouse = devices_.Mouse();
  EXPECT_TRUE(mouse.IsDown(MouseButton::kLeft));
  EXPECT_FALSE(mouse.IsDown(MouseButton::kRight));
  EXPECT_TRUE(mouse.IsDown(MouseButton::kMiddle));
  EXPECT_FALSE(mouse.IsDown(MouseButton::kCount));
  // Two steps away, three towards, one towards on a flipped wheel: a frame
  // each, each direction's from the first frame as held, and in their order
  // after the frames of the two buttons' presses as the focus reads them.
  std::string held;
  std::string inOrder;
  for (int frame = 0; frame < 9; ++frame) {
    devices_.NextFrame();
    const std::pair<ButtonView, std::string*> views[] = {{ButtonView::kHeld, &held}, {ButtonView::kInOrder, &inOrder}};
    for (const auto& [view, steps] : views) {
      // Each view takes from its own waiting steps, so reading the held view first does not use up
      // what the in-order view reads.
      const bool up = mouse.TakeDown(MouseButton::kWheelUp, view);
      const bool down = mouse.TakeDown(MouseButton::kWheelDown, view);
      *steps += up ? (down ? 'B' : 'U') : (down ? 'D' : '-');
    }
  }
  EXPECT_EQ(held, "BBDD-----");
  EXPECT_EQ(inOrder, "--UUDDDD-");
  EXPECT_FALSE(mouse.IsDown(MouseButton::kWheelUp));
  const MouseMotion motion = mouse.TakeMotion();
  // Motion adds up the relative moves, 40 + 5 and -5 - 2, while X and Y keep the last event's
  // position.
  EXPECT_EQ(motion.dx, 45);
  EXPECT_EQ(motion.dy, -7);
  EXPECT_EQ(mouse.X(), 55);
  EXPECT_EQ(mouse.Y(), 58);
  // TakeMotion empties what had gathered, so a second take reads zero.
  EXPECT_EQ(mouse.TakeMotion().dx, 0);
  PushButton(SDL_BUTTON_LEFT, false);
  pump_->PumpEvents();
  EXPECT_FALSE(mouse.IsDown(MouseButton::kLeft));
}

TEST_F(PlatformInputDevices, TextEventsBecomeEightBitCharacters) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strcpy(event.text.text, "a\xC3\xA9");
  PushSdlEvent(event);
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  pump_->PumpEvents();
  // The two bytes C3 A9 arrive as one character 0xE9, backspace arrives as 8, and 0 comes back
  // once nothing is left.
  for (const int expected : {int{'a'}, 0xE9, 8, 0})
    EXPECT_EQ(devices_.Typed().Take(), expected);
}

TEST_F(PlatformInputDevices, LosingFocusLetsGoOfKeysAndButtons) {
  PushKey(SDL_SCANCODE_W, true);
  PushButton(SDL_BUTTON_RIGHT, true);
  // The loss is queued after both presses, so they are down when it arrives and only losing focus
  // lets go of them.
  Focus(false);
  pump_->PumpEvents();
  EXPECT_FALSE(devices_.HasFocus());
  EXPECT_FALSE(devices_.Keyboard().IsDown(0x11));
  EXPECT_FALSE(devices_.Mouse().IsDown(MouseButton::kRight));
  Focus(true);
  pump_->PumpEvents();
  EXPECT_TRUE(devices_.HasFocus());
}

}  // namespace
}  // namespace tge::platform
