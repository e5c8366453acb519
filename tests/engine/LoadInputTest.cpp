// Input across the loads a game makes (a File's load and reload, both forms
// of LoadResources, the engine's Open, two in one frame): what went down
// while the load ran is dropped whole (its press and its release), as are
// motion, wheel turns and typed characters; what was held before it stays
// held and is released when let go, during the load or after it. The
// window system's repeats of a held key are no presses.
#include <SDL.h>

#include <array>
#include <cstring>
#include <string>
#include <tuple>

#include "services/input/InputActions.h"
#include "tests/engine/EngineFrameFixture.h"

namespace tge::test {
namespace {

constexpr int kActionOk = 46;       // Return
constexpr int kActionNext = 52;     // Tab
// The actions read: forward (W), fire (the left button), aim (the right
// button) and turn (mouse x).
constexpr int kActionWalk = kActionMoveY;
constexpr int kActionFire = kActionPadR2;
constexpr int kActionAim = kActionPadL1;
constexpr int kActionTurn = kActionLookX;

class LoadInputTest : public EngineFrameTest {
 protected:
  void SetUp() override {
    EngineFrameTest::SetUp();
    GetEngineServices()->SetEventPump(&Pump());
    engine->GetEngineWorld().SetActive(true);
    Object& scratch = Add(*engine, "Scratch");
    Add(scratch, "Crate");
    ASSERT_TRUE(engine->GetServices().SaveObjectFile(scratch, "level.sac"));
    engine->GetServices().DeleteObject(scratch, false);
    AddFile(*engine, "Level", "level.sac");
  }
  void TearDown() override {
    GetEngineServices()->SetEventPump(nullptr);
    EngineFrameTest::TearDown();
  }

  // Pressed, released and value of one action of player 0.
  static std::tuple<int, int, float> Read(int action) {
    const EngineServices& services = *GetEngineServices();
    return {services.IsInputActionPressed(0, action), services.IsInputActionReleased(0, action),
            services.GetInputActionValue(0, action)};
  }
  static void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, text);
    platform::PushSdlEvent(event);
  }
};

using Edges = std::tuple<int, int, float>;

TEST_F(LoadInputTest, WhatWentDownDuringTheLoadIsDroppedAndWhatWasHeldBeforeIsReleased) {
  const struct {
    const char* path;
    const char* load;
  } loads[] = {
      {"a File's FileOpen", "/Level.FileOpen(level.sac);"},
      {"a File's reload", "/Level.FileLoad();"},
      {"LoadResources", "this.LoadResources(/Level);"},
      {"LoadResourcesWithProgressBar", "this.LoadResourcesWithProgressBar(/Level,,/Level);"},
      {"a reload and LoadResources in one frame", "/Level.FileLoad(); this.LoadResources(/Level);"},
      {"the engine's Open", "this.ATessaryOpen(level.sac);"},
  };
  for (const auto& load : loads) {
    SCOPED_TRACE(load.path);
    // Held before the load: walking forward, firing and aiming.
    platform::PushKey(SDL_SCANCODE_W, true);
    platform::PushButton(SDL_BUTTON_LEFT, true);
    platform::PushButton(SDL_BUTTON_RIGHT, true);
    Frame();
    ASSERT_EQ(Read(kActionWalk), Edges(1, 0, 1.0f));
    // While the load runs, not yet read: aiming ends, Return goes down and
    // stays, Tab is tapped, the mouse moves, the wheel turns, a letter is
    // typed.
    platform::PushButton(SDL_BUTTON_RIGHT, false);
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    platform::PushKey(SDL_SCANCODE_TAB, true);
    platform::PushKey(SDL_SCANCODE_TAB, false);
    platform::PushMotion(0, 0, 40, 0);
    platform::PushWheel(1);
    PushText("x");
    RunScriptText(*engine, load.load, nullptr);
    for (int repeat = 0; repeat < 3; ++repeat) {
      SCOPED_TRACE(::testing::Message() << "frame " << repeat);
      platform::PushKey(SDL_SCANCODE_RETURN, true, true);
      Frame();
      EXPECT_EQ(Read(kActionWalk), Edges(0, 0, 1.0f));
      EXPECT_EQ(Read(kActionFire), Edges(0, 0, 1.0f));
      EXPECT_EQ(Read(kActionOk), Edges(0, 0, 1.0f));
      EXPECT_EQ(Read(kActionAim), Edges(0, repeat == 0 ? 1 : 0, 0.0f));
      EXPECT_EQ(Read(kActionNext), Edges(0, 0, 0.0f));
      EXPECT_EQ(GetEngineServices()->GetInputActionValue(0, kActionTurn), 0.0f);
      EXPECT_EQ(GetEngineServices()->IsInputPressed(0, kInputMouseWheelUp), 0);
      EXPECT_EQ(GetEngineServices()->GetTypedCharacter(), 0);
    }
    // Let go: Return, pressed during the load, is no release; W, held
    // before it, is one. The next press of Return is one.
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    platform::PushKey(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_EQ(Read(kActionOk), Edges(0, 0, 0.0f));
    EXPECT_EQ(Read(kActionWalk), Edges(0, 1, 0.0f));
    EXPECT_EQ(Read(kActionFire), Edges(0, 0, 1.0f));
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(Read(kActionOk), Edges(1, 0, 1.0f));
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    platform::PushButton(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(Read(kActionOk), Edges(0, 1, 0.0f));
    EXPECT_EQ(Read(kActionFire), Edges(0, 1, 0.0f));
  }
}

// A key held before a load, let go of and pressed again in the frame after
// it, is released and then pressed; one tapped after those is pressed in
// the first frame and released in the next, each key going its own way.
// The focus reads them in their order: the tap after the second press.
TEST_F(LoadInputTest, TheFirstFramesAfterALoadKeepTheirOwnPressesAndTaps) {
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  Frame();
  RunScriptText(*engine, "/Level.FileLoad();", nullptr);
  platform::PushKey(SDL_SCANCODE_RETURN, false);
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  platform::PushKey(SDL_SCANCODE_TAB, true);
  platform::PushKey(SDL_SCANCODE_TAB, false);
  const Edges none(0, 0, 0.0f);
  const Edges press(1, 0, 1.0f);
  const Edges release(0, 1, 0.0f);
  const Edges held(0, 0, 1.0f);
  // Return and Tab held, then as the focus reads them.
  const std::array<Edges, 4> kFrames[] = {
      {release, press, release, none},
      {press, release, press, none},
      {held, none, held, press},
      {held, none, held, release},
  };
  for (const std::array<Edges, 4>& expected : kFrames) {
    Frame();
    const InputState& focus = *GetEngineServices()->GetFocusInput();
    const auto readFocus = [&focus](int action) {
      return Edges(focus.IsActionPressed(action), focus.IsActionReleased(action), focus.GetActionValue(action));
    };
    EXPECT_EQ((std::array<Edges, 4>{Read(kActionOk), Read(kActionNext), readFocus(kActionOk),
                                    readFocus(kActionNext)}),
              expected);
  }
}

}  // namespace
}  // namespace tge::test
