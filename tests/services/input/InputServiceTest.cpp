#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/MouseState.h"
#include "platform/input/PadMapping.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "services/EngineServices.h"
#include "services/input/InputService.h"
#include "tests/platform/window/SdlTestEnvironment.h"
#include "tests/platform/window/SdlTestEvents.h"
#include "tests/platform/window/VirtualPad.h"

namespace tge {
namespace {

constexpr int kKeyW = 272;
constexpr int kActionForward = 1;  // secondary: W
constexpr int kActionLook = 2;     // secondary: MouseX

// A headless window whose pump feeds the input service of a services object
// started with input on; events are pushed as SDL would deliver them and a
// frame is pump plus poll.
class InputServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseHeadlessSdl();
    std::string error;
    platform::WindowSettings settings;
    settings.title = "Input service test";
    settings.openGl = false;
    window_ = platform::Window::Create(settings, error);
    ASSERT_NE(window_, nullptr) << error;
    pump_ = std::make_unique<platform::EventPump>(*window_);
    pump_->PumpEvents();
    auto input = std::make_unique<InputService>();
    input_ = input.get();
    pump_->AddListener(*input_);
    services_.SetInputService(std::move(input));
    StartupSettings startup;
    startup.inputEnabled = 1;
    ASSERT_EQ(services_.Initialize(&startup), 1);
  }

  void Focus(bool gained) { platform::PushFocus(window_->Id(), gained); }
  int Frame() {
    pump_->PumpEvents();
    return services_.PollInput(0.016f);
  }
  // Pressed, released and value of one action of player 0.
  std::tuple<int, int, float> Read(int action) const {
    return {services_.IsInputActionPressed(0, action), services_.IsInputActionReleased(0, action),
            services_.GetInputActionValue(0, action)};
  }
  // The same as the focus reads it.
  std::tuple<int, int, float> ReadFocus(int action) const {
    const InputState& focus = *services_.GetFocusInput();
    return {focus.IsActionPressed(action) ? 1 : 0, focus.IsActionReleased(action) ? 1 : 0,
            focus.GetActionValue(action)};
  }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::EventPump> pump_;
  EngineServices services_;
  InputService* input_ = nullptr;
};

using Edges = std::tuple<int, int, float>;

TEST_F(InputServiceFixture, AHeldKeyIsPressedInItsFirstFrameAndReleasedInTheFirstFrameAfter) {
  platform::PushKey(SDL_SCANCODE_W, true);
  EXPECT_EQ(Frame(), 1);
  // The key's own id is bound on both maps, so it counts twice.
  EXPECT_EQ(Read(kKeyW), Edges(1, 0, 2.0f));
  EXPECT_EQ(Read(kActionForward), Edges(1, 0, 1.0f));
  platform::PushKey(SDL_SCANCODE_W, true, true);  // a repeat changes nothing
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(0, 0, 1.0f));
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(0, 0, 1.0f));
  platform::PushKey(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(0, 1, 0.0f));
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(0, 0, 0.0f));
}

// Frames can come slower than a tap: a press and release between two polls
// reads as pressed in the first and released in the next, and a held key
// let go and pressed again between two polls as released, then pressed. A
// click tapped after the tap is pressed with it, as each button goes its
// own way; the focus reads the click after the tap's release, which came
// before it.
TEST_F(InputServiceFixture, ATapBetweenTwoFramesIsPressedInOneAndReleasedInTheNext) {
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_RETURN, false);
  platform::PushButton(SDL_BUTTON_LEFT, true);
  platform::PushButton(SDL_BUTTON_LEFT, false);
  const Edges press(1, 0, 1.0f);
  const Edges release(0, 1, 0.0f);
  const Edges none(0, 0, 0.0f);
  // Return and the left button, as held and as the focus reads them.
  const std::array<Edges, 4> kFrames[] = {
      {press, press, press, none},
      {release, release, release, none},
      {none, none, none, press},
      {none, none, none, release},
  };
  for (const std::array<Edges, 4>& expected : kFrames) {
    Frame();
    EXPECT_EQ((std::array<Edges, 4>{Read(46), Read(13), ReadFocus(46), ReadFocus(13)}), expected);
  }

  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  platform::PushKey(SDL_SCANCODE_W, false);
  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(0, 1, 0.0f));
  Frame();
  EXPECT_EQ(Read(kActionForward), Edges(1, 0, 1.0f));
}

// A pad's button events keep a tap between two polls, as the keys do.
TEST_F(InputServiceFixture, APadButtonTappedBetweenTwoFramesIsPressedInOneAndReleasedInTheNext) {
  test::VirtualPad pad;
  Frame();
  ASSERT_EQ(services_.GetInputDeviceFlags(0), kInputDeviceKeyboardMouse | kInputDeviceGamePad);
  SDL_Event button{};
  button.cbutton.which = pad.Instance();
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
    button.type = type;
    platform::PushSdlEvent(button);
  }
  Frame();
  EXPECT_EQ(Read(16), Edges(1, 0, 2.0f));  // ButtonCross
  Frame();
  EXPECT_EQ(Read(16), Edges(0, 1, 0.0f));
}

// A view action's mouse motion is a distance with a pad plugged in or not,
// read apart from the rate its stick holds, so neither counts as the other.
TEST_F(InputServiceFixture, AViewActionsMouseMotionStaysADistanceBesideAPadsStick) {
  std::optional<test::VirtualPad> pad;
  for (const bool withPad : {false, true}) {
    SCOPED_TRACE(withPad ? "with a pad" : "without a pad");
    if (withPad) {
      pad.emplace();
      Frame();
      ASSERT_TRUE(pad->Open());
      pad->Set(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    }
    platform::PushMotion(0, 0, 300, -150);
    Frame();
    const ViewAction turn = services_.GetViewAction(0, kActionLook);
    EXPECT_FLOAT_EQ(turn.distance, 300 * platform::kMouseViewSecondsPerPixel);
    EXPECT_FLOAT_EQ(turn.rate, withPad ? platform::StickValue(32767) : 0.0f);
    EXPECT_FLOAT_EQ(turn.Over(0.25f) - turn.Over(1.0f / 60), turn.rate * (0.25f - 1.0f / 60));
    EXPECT_FLOAT_EQ(services_.GetViewAction(0, 3).distance, -150 * platform::kMouseViewSecondsPerPixel);
  }
}

TEST_F(InputServiceFixture, PrimaryAndSecondaryMapsBothFeedAnAction) {
  // Action 5 is pad down on the primary map and S on the secondary; the
  // arrows that once sat there went to W, A, S, D and to actions 48 to 51.
  const std::tuple<SDL_Scancode, int, int> cases[] = {
      {SDL_SCANCODE_S, 5, 286},        {SDL_SCANCODE_A, 6, 285},        {SDL_SCANCODE_D, 7, 287},
      {SDL_SCANCODE_ESCAPE, 8, 256},   {SDL_SCANCODE_ESCAPE, 60, 256},  {SDL_SCANCODE_C, 11, 301},
      {SDL_SCANCODE_RETURN, 46, 283},  {SDL_SCANCODE_UP, 4, 455},       {SDL_SCANCODE_UP, 48, 455},
      {SDL_SCANCODE_DOWN, 49, 463},    {SDL_SCANCODE_LEFT, 50, 458},    {SDL_SCANCODE_RIGHT, 51, 460},
      {SDL_SCANCODE_TAB, 52, 270},
  };
  for (const auto& [scancode, action, input] : cases) {
    platform::PushKey(scancode, true);
    Frame();
    EXPECT_EQ(Read(action), Edges(1, 0, 1.0f)) << "action " << action;
    EXPECT_EQ(Read(input), Edges(1, 0, 2.0f)) << "input " << input;
    platform::PushKey(scancode, false);
    Frame();
    EXPECT_EQ(Read(action), Edges(0, 1, 0.0f)) << "action " << action;
  }
  // Arrows no longer reach 6 and 7 (A and D replaced them): one press of Left
  // leaves action 6 at 0.
  platform::PushKey(SDL_SCANCODE_LEFT, true);
  Frame();
  EXPECT_EQ(Read(6), Edges(0, 0, 0.0f));
}

TEST_F(InputServiceFixture, BothBoundInputsAddUpAndEitherCrossingCounts) {
  // Action 12: R1 on the primary map, the left mouse button on the secondary;
  // action 13 the same button; the button's own id reads it too.
  platform::PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_EQ(Read(12), Edges(1, 0, 1.0f));
  EXPECT_EQ(Read(13), Edges(1, 0, 1.0f));
  EXPECT_EQ(Read(128), Edges(1, 0, 2.0f));
  // Two buttons pressed inside one frame are pressed together.
  platform::PushButton(SDL_BUTTON_RIGHT, true);
  platform::PushButton(SDL_BUTTON_MIDDLE, true);
  Frame();
  EXPECT_EQ(Read(10), Edges(1, 0, 1.0f));
  EXPECT_EQ(Read(130), Edges(1, 0, 2.0f));
  EXPECT_EQ(Read(12), Edges(0, 0, 1.0f));
  // Action 140 is MouseX on both maps, so it reads the motion twice;
  // 40 pixels read 2.0 on action 2.
  platform::PushMotion(70, 80, 40, -10);
  Frame();
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, kActionLook), 2.0f);
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 3), -0.5f);
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 140), 4.0f);
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 150), 2 * 70.0f);  // named ...Y, holds x
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 151), 2 * 80.0f);
  Frame();
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, kActionLook), 0.0f);
}

TEST_F(InputServiceFixture, EventsHandedToTheServicesObjectReachTheDevices) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_W;
  services_.HandleInputMessage(platform::WindowEvent{event});
  EXPECT_EQ(services_.PollInput(0.0f), 1);
  EXPECT_EQ(Read(kActionForward), Edges(1, 0, 1.0f));
}

// A frame with a step of the wheel is a press of its direction. A
// direction's steps that came inside one frame are pressed one a frame; the
// focus reads the two directions' steps one a frame in their order, and the
// players each direction on its own. Each step counts: a turn back is a
// step of its own.
TEST_F(InputServiceFixture, EachStepOfTheWheelIsAPressOfItsDirectionInAFrameOfItsOwn) {
  // Each frame as the players read it, then as the focus does.
  const auto frames = [&](int count) {
    std::string held;
    std::string focus;
    const auto letter = [](bool up, bool down) { return up ? (down ? 'B' : 'U') : (down ? 'D' : '-'); };
    for (int frame = 0; frame < count; ++frame) {
      Frame();
      held += letter(Read(160) == Edges(1, 0, 2.0f), Read(161) == Edges(1, 0, 2.0f));
      focus += letter(ReadFocus(160) == Edges(1, 0, 2.0f), ReadFocus(161) == Edges(1, 0, 2.0f));
    }
    return held + " " + focus;
  };
  platform::PushWheel(2);
  EXPECT_EQ(frames(1), "U U");
  platform::PushWheel(1);
  EXPECT_EQ(frames(4), "UU-- UU--");
  platform::PushWheel(1);
  platform::PushWheel(-1);
  EXPECT_EQ(frames(3), "B-- UD-");
  platform::PushWheel(-1);
  platform::PushWheel(2);
  platform::PushWheel(-1);
  EXPECT_EQ(frames(5), "BB--- DUUD-");
}

// Taps come faster than slow frames: each change of a key or a button made
// between two polls is handed on, one a frame, so two taps between two
// polls are two presses.
TEST_F(InputServiceFixture, EveryTapInsideOneFrameIsAPressOfItsOwn) {
  test::VirtualPad pad;
  Frame();
  ASSERT_EQ(services_.GetInputDeviceFlags(0), kInputDeviceKeyboardMouse | kInputDeviceGamePad);
  struct Device {
    const char* what;
    int action;
    float held;
    std::function<void(bool)> push;
  };
  const Device devices[] = {
      {"Return", 46, 1.0f, [](bool down) { platform::PushKey(SDL_SCANCODE_RETURN, down); }},
      {"the left button", 13, 1.0f, [](bool down) { platform::PushButton(SDL_BUTTON_LEFT, down); }},
      {"Cross", 16, 2.0f,
       [&pad](bool down) {
         SDL_Event button{};
         button.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
         button.cbutton.which = pad.Instance();
         button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
         platform::PushSdlEvent(button);
       }},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.what);
    for (const bool down : {true, false, true, false}) d.push(down);
    std::vector<Edges> seen;
    for (int frame = 0; frame < 5; ++frame) {
      Frame();
      seen.push_back(Read(d.action));
    }
    const Edges press(1, 0, d.held);
    const Edges release(0, 1, 0.0f);
    EXPECT_EQ(seen, (std::vector<Edges>{press, release, press, release, Edges(0, 0, 0.0f)}));
  }
}

// The focus reads changes made between two polls in the order they were
// made, whatever their devices, a frame taking at most one press and one
// release, the press made first: two Down taps and a click before a Return
// come before it, and two keys rolled are pressed in two frames. The
// players read each button on its own: the keys rolled are held together.
TEST_F(InputServiceFixture, PressesBetweenTwoPollsAreReadOneAFrameInTheirOrder) {
  // MenuDown, Accept (Return) and an action of the left button, with the
  // letter each writes when pressed (in lower case when released).
  static constexpr std::pair<int, char> kWatched[] = {{49, 'D'}, {46, 'R'}, {13, 'C'}};
  const auto pressedNow = [](const InputState& input) {
    std::string pressed;
    for (const auto& [action, name] : kWatched) {
      if (input.IsActionPressed(action)) pressed += name;
      if (input.IsActionReleased(action)) pressed += static_cast<char>(name + 32);
    }
    return pressed;
  };
  std::vector<std::string> held;
  const auto frames = [&](int count) {
    std::vector<std::string> seen;
    held.clear();
    for (int frame = 0; frame < count; ++frame) {
      Frame();
      seen.push_back(pressedNow(*services_.GetFocusInput()));
      held.push_back(pressedNow(*input_->GetPlayer(0)));
    }
    return seen;
  };
  for (int tap = 0; tap < 2; ++tap) {
    platform::PushKey(SDL_SCANCODE_DOWN, true);
    platform::PushKey(SDL_SCANCODE_DOWN, false);
  }
  platform::PushButton(SDL_BUTTON_LEFT, true);
  platform::PushButton(SDL_BUTTON_LEFT, false);
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(frames(9), (std::vector<std::string>{"D", "d", "D", "d", "C", "c", "R", "r", ""}));

  platform::PushKey(SDL_SCANCODE_DOWN, true);
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_DOWN, false);
  platform::PushKey(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(frames(4), (std::vector<std::string>{"D", "dR", "r", ""}));
  EXPECT_EQ(held, (std::vector<std::string>{"DR", "dr", "", ""}));

  // Keys the focus has no use for (run and right, let go) hold none of its
  // changes up.
  platform::PushKey(SDL_SCANCODE_LSHIFT, true);
  platform::PushKey(SDL_SCANCODE_D, true);
  platform::PushKey(SDL_SCANCODE_LSHIFT, false);
  platform::PushKey(SDL_SCANCODE_D, false);
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(frames(3), (std::vector<std::string>{"R", "r", ""}));
}

TEST_F(InputServiceFixture, WithoutFocusNothingIsPolledAndOtherWindowsMotionIsDropped) {
  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  Focus(false);
  platform::PushMotion(0, 0, 300, 300);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(Read(kActionForward), Edges(1, 0, 1.0f));
  Focus(true);
  Frame();
  // The key's release went to another window: it reads as let go.
  EXPECT_EQ(Read(kActionForward), Edges(0, 1, 0.0f));
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, kActionLook), 0.0f);
}

TEST_F(InputServiceFixture, TypedCharactersComeFromTextAndFromControlKeys) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "h\xC3\xA9");
  platform::PushSdlEvent(text);
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_RETURN, true, true);
  platform::PushKey(SDL_SCANCODE_ESCAPE, true);
  pump_->PumpEvents();
  for (const int expected : {int{'h'}, 0xE9, 13, 27, 0}) EXPECT_EQ(services_.GetTypedCharacter(), expected);
}

TEST_F(InputServiceFixture, PlayerZeroHasKeyboardAndMouseAndStrayIdsReadZero) {
  EXPECT_EQ(services_.GetInputDeviceFlags(0), kInputDeviceKeyboardMouse);
  EXPECT_EQ(input_->GetPlayerCount(), 1);
  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  for (const auto& [player, action] :
       {std::pair{0, -1}, {0, 512}, {0, 1 << 20}, {1, kActionForward}, {-1, kActionForward}, {7, -3}}) {
    EXPECT_EQ(services_.IsInputActionPressed(player, action), 0) << player << " " << action;
    EXPECT_EQ(services_.IsInputActionReleased(player, action), 0) << player << " " << action;
    EXPECT_EQ(services_.GetInputActionValue(player, action), 0.0f) << player << " " << action;
  }
  EXPECT_EQ(services_.GetInputDeviceFlags(1), 0u);
  EXPECT_STREQ(services_.GetInputName(-1), "");
  EXPECT_STREQ(services_.GetInputName(512), "");
  EXPECT_EQ(services_.Vibrate(0, 0, 0), 0);
}

TEST_F(InputServiceFixture, StoppedServiceAnswersNeutrallyAndPollsNothing) {
  platform::PushKey(SDL_SCANCODE_W, true);
  Frame();
  services_.Shutdown();
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(services_.GetInputName(0), nullptr);
  EXPECT_EQ(Read(kActionForward), Edges(0, 0, 0.0f));
  EXPECT_EQ(services_.GetInputDeviceFlags(0), 0u);
}

// A pad plugged in while the game runs: SDL's virtual game controller stands
// in for a real one. The headless window never holds the keyboard focus, and
// SDL drops pad changes of unfocused programs unless told otherwise.
TEST_F(InputServiceFixture, APadPluggedInWhilePlayingJoinsPlayerZeroAndLeavesWithoutEdges) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Frame();
  ASSERT_EQ(services_.GetInputDeviceFlags(0), kInputDeviceKeyboardMouse | kInputDeviceGamePad);
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 4915);  // 0.15: dead
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  // Action 0 is the left stick's X on both maps.
  EXPECT_NEAR(services_.GetInputActionValue(0, 0), 2 * 0.9945f, 1e-5f);
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 2), 0.0f);
  EXPECT_EQ(Read(16), Edges(1, 0, 2.0f));  // ButtonCross
  EXPECT_EQ(services_.IsInputActionPressed(0, 64), 1);
  // A second pad is a second player, with the pad alone.
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(second, 0) << SDL_GetError();
  Frame();
  EXPECT_EQ(input_->GetPlayerCount(), 2);
  EXPECT_EQ(services_.GetInputDeviceFlags(1), kInputDeviceGamePad);
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(1, 0), 0.0f);
  SDL_JoystickDetachVirtual(second);
  SDL_JoystickDetachVirtual(device);
  Frame();
  EXPECT_EQ(services_.GetInputDeviceFlags(0), kInputDeviceKeyboardMouse);
  EXPECT_EQ(services_.GetInputDeviceFlags(1), 0u);
  EXPECT_EQ(Read(16), Edges(0, 0, 0.0f));
  EXPECT_FLOAT_EQ(services_.GetInputActionValue(0, 0), 0.0f);
}

TEST(InputService, WithoutAServiceEveryQueryIsNeutral) {
  EngineServices services;
  StartupSettings startup;
  startup.inputEnabled = 1;
  ASSERT_EQ(services.Initialize(&startup), 1);
  EXPECT_EQ(services.GetSettings().inputEnabled, 0);
  EXPECT_EQ(services.PollInput(0.0f), 0);
  EXPECT_EQ(services.GetInputName(1), nullptr);
  EXPECT_EQ(services.GetInputActionValue(0, 1), 0.0f);
  EXPECT_EQ(services.GetTypedCharacter(), 0);
}

}  // namespace
}  // namespace tge
