// The demo's controls as its README lists them, driven by keys through the
// window's event queue: Escape goes back from Options and from the
// conversation to the title, and on the title quits; Return moves the
// conversation on a phrase at a time; the stage's keys act only while no
// menu shows, nor do the players, who stand still under it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/world/World.h"
#include "core/math/Color.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/ui/widgets/Slider.h"
#include "objects/ui/widgets/TextDialog.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "objects/ui/widgets/TextInput.h"
#include "objects/ui/widgets/VirtualKeyboard.h"
#include "services/render/ViewState.h"
#include "tests/app/DemoFixture.h"
#include "engine/Engine.h"

namespace tge::test {
namespace {

bool gControlsQuit = false;
// The engine's command that opens a scene file, as a script's Open does.

class DemoControlsTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    gControlsQuit = false;
    engine->SetQuitCallback([] { gControlsQuit = true; });
    OpenDemo();
    Frame();
  }

  bool Shows(const std::string& window) { return Find("/DemoWorld/" + window).HasFlag(kFlagActionStarted); }
  bool Exists(const std::string& path) { return ResolveScriptPath(*engine, path, nullptr) != nullptr; }
  // Up to the title's first button, down until the one wanted has the
  // focus, then Return presses it.
  void Choose(const std::string& button) {
    auto& title = Find<Window>("/DemoWorld/Title");
    const Object* wanted = &Find("/DemoWorld/Title/" + button);
    for (int i = 0; i < 3; ++i) TapKey(SDL_SCANCODE_UP);
    for (int i = 0; i < 3 && title.GetFocusedWidget() != wanted; ++i) TapKey(SDL_SCANCODE_DOWN);
    ASSERT_EQ(title.GetFocusedWidget(), wanted);
    TapKey(SDL_SCANCODE_RETURN);
  }
  // Only the title shows, and it has the focus.
  void ExpectTitleAlone() {
    EXPECT_TRUE(Shows("Title"));
    EXPECT_FALSE(Shows("Options"));
    EXPECT_FALSE(Shows("Dialog"));
    EXPECT_EQ(World::GetGlobalFocus(), &Find("/DemoWorld/Title"));
  }
  // F starts the walk and T brings out the horse: each leaves its holder.
  void PressStageKeys() {
    TapKey(SDL_SCANCODE_F);
    TapKey(SDL_SCANCODE_T);
  }
  bool StageKeysActed() { return !Exists("/DemoWorld/Stage/Walk") || !Exists("/DemoWorld/Stage/Ride"); }
};

// A tap shorter than a frame, its press and release both between two polls,
// is one press at 60 frames a second and at 5: Down moves the title's focus
// one button as a longer press does, Up moves it back, Return presses
// Start, a stage key acts in play and Escape brings the title back.
TEST_F(DemoControlsTest, ATapInsideOneFrameIsOnePressAtSixtyAndAtFiveFramesASecond) {
  auto& title = Find<Window>("/DemoWorld/Title");
  const Object* start = &Find("/DemoWorld/Title/Start");
  ASSERT_EQ(title.GetFocusedWidget(), start);
  TapKey(SDL_SCANCODE_DOWN);
  const Object* second = title.GetFocusedWidget();
  ASSERT_NE(second, start);
  TapKey(SDL_SCANCODE_UP);
  const struct {
    double step;
    SDL_Scancode stageKey;
    const char* acted;
  } rates[] = {{1.0 / 60, SDL_SCANCODE_F, "/DemoWorld/Stage/Mission/Walk"},
               {1.0 / 5, SDL_SCANCODE_T, "/DemoWorld/Stage/Horse"}};
  for (const auto& rate : rates) {
    SCOPED_TRACE(::testing::Message() << 1 / rate.step << " frames a second");
    const auto tap = [this, &rate](SDL_Scancode key) {
      platform::PushKey(key, true);
      platform::PushKey(key, false);
      Frame(rate.step);
      Frame(rate.step);
    };
    ASSERT_EQ(title.GetFocusedWidget(), start);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title.GetFocusedWidget(), second);
    tap(SDL_SCANCODE_UP);
    EXPECT_EQ(title.GetFocusedWidget(), start);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Shows("Title"));
    EXPECT_FALSE(Exists(rate.acted));
    tap(rate.stageKey);
    EXPECT_TRUE(Exists(rate.acted));
    tap(SDL_SCANCODE_ESCAPE);
    ExpectTitleAlone();
  }
}

// The demo from its start to its end as a player plays it: a wait on the
// title (in frames of a tenth of a second, the longest a World's clock
// hands out), Start, F starts the walk and Up walks it, Escape brings the
// title back and a second Escape quits.
TEST_F(DemoControlsTest, AfterAWaitOnTheTitleTheWalkPlaysAndEscapeQuits) {
  for (int frame = 0; frame < 80; ++frame) Frame(0.1);
  ExpectTitleAlone();
  Choose("Start");
  EXPECT_FALSE(Shows("Title"));
  TapKey(SDL_SCANCODE_F);
  Object& walker = Find("/DemoWorld/Stage/Mission/Walk/Walker");
  const float from = walker.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_UP, 60);
  EXPECT_GT(walker.GetPositionWS().z - from, 2.0f) << "the walk";
  TapKey(SDL_SCANCODE_ESCAPE);
  ExpectTitleAlone();
  EXPECT_FALSE(gControlsQuit);
  TapKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(gControlsQuit);
}

TEST_F(DemoControlsTest, EscapeClosesOptionsAndTheConversationAndOnTheTitleQuits) {
  Choose("Options");
  EXPECT_TRUE(Shows("Options"));
  EXPECT_FALSE(Shows("Title"));
  TapKey(SDL_SCANCODE_ESCAPE);
  ExpectTitleAlone();

  Choose("Talk");
  auto& dialog = Find<TextDialogWindow>("/DemoWorld/Dialog");
  ASSERT_EQ(World::GetGlobalFocus(), &dialog);
  EXPECT_EQ(dialog.GetPhraseIndex(), 0);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(dialog.GetPhraseIndex(), 1) << "one Return per phrase";
  TapKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(dialog.GetCurrentDialog(), nullptr);
  ExpectTitleAlone();
  EXPECT_FALSE(gControlsQuit);

  TapKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(gControlsQuit);
}

TEST_F(DemoControlsTest, TheConversationEndsAfterItsLastPhraseWithTheTitleBack) {
  Choose("Talk");
  for (int phrase = 0; phrase < 3; ++phrase) TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Find<TextDialogWindow>("/DemoWorld/Dialog").GetCurrentDialog(), nullptr);
  ExpectTitleAlone();
}

TEST_F(DemoControlsTest, NoMenuLetsTheStageKeysThrough) {
  PressStageKeys();
  EXPECT_FALSE(StageKeysActed()) << "under the title";
  Choose("Options");
  PressStageKeys();
  EXPECT_FALSE(StageKeysActed()) << "under Options";
  TapKey(SDL_SCANCODE_ESCAPE);
  Choose("Start");
  TapKey(SDL_SCANCODE_F);
  EXPECT_FALSE(Exists("/DemoWorld/Stage/Walk")) << "F starts the walk once the game runs";
  TapKey(SDL_SCANCODE_ESCAPE);
  ExpectTitleAlone();
  TapKey(SDL_SCANCODE_T);
  EXPECT_TRUE(Exists("/DemoWorld/Stage/Ride")) << "under the title brought back";
  EXPECT_FALSE(gControlsQuit);
}

TEST_F(DemoControlsTest, UpUnderTheTitleWalksNobodyAndStartGivesTheWalkBack) {
  Choose("Start");
  TapKey(SDL_SCANCODE_F);
  Object& player = Find("/DemoWorld/Stage/Mission/Walk/Walker");
  HoldKey(SDL_SCANCODE_UP, 30);
  TapKey(SDL_SCANCODE_ESCAPE);
  ExpectTitleAlone();
  for (int frame = 0; frame < 30; ++frame) Frame();
  const float underTitle = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_UP, 60);
  EXPECT_NEAR(player.GetPositionWS().z, underTitle, 0.05f) << "Up under the title moves the focus only";
  Choose("Start");
  EXPECT_FALSE(Shows("Title"));
  const float resumed = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_UP, 60);
  EXPECT_GT(player.GetPositionWS().z - resumed, 2.0f) << "Start gives the walk back";
}

// Keys held as the title comes back are let go of: their release comes
// while the stage's keys are off.
TEST_F(DemoControlsTest, TheTitleEndsTheHoldsOfTheStageKeys) {
  Choose("Start");
  Object& lamp = Find("/DemoWorld/Stage/LampSway/Lamp");
  Object& crate = Find("/DemoWorld/Stage/Left1");
  Color orange{};
  lamp.ExecuteCommand(Light::kGetLightColor, &orange);
  platform::PushKey(SDL_SCANCODE_L, true);
  platform::PushKey(SDL_SCANCODE_U, true);
  Frame();
  ASSERT_GT(crate.GetPosition().y, 1.0f);
  TapKey(SDL_SCANCODE_ESCAPE);
  platform::PushKey(SDL_SCANCODE_L, false);
  platform::PushKey(SDL_SCANCODE_U, false);
  Frame();
  Color colour{};
  lamp.ExecuteCommand(Light::kGetLightColor, &colour);
  EXPECT_EQ(colour.b, orange.b);
  EXPECT_EQ(crate.GetPosition().y, 0.0f);
}

// T brings out the horse once; E before T, and E where the rider stands out
// of the horse's reach, mount nothing; the keys pressed again name nothing
// that is not there.
TEST_F(DemoControlsTest, TheStageKeysPressedAgainSayNothing) {
  Choose("Start");
  ::testing::internal::CaptureStderr();
  for (const SDL_Scancode key : {SDL_SCANCODE_E, SDL_SCANCODE_T, SDL_SCANCODE_T, SDL_SCANCODE_E, SDL_SCANCODE_E,
                                 SDL_SCANCODE_F, SDL_SCANCODE_F, SDL_SCANCODE_T, SDL_SCANCODE_E}) {
    TapKey(key);
    for (int frame = 0; frame < 20; ++frame) Frame();
  }
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("Script: "), std::string::npos) << errors;
  EXPECT_EQ(Find<Horse>("/DemoWorld/Stage/Horse").GetRider(), nullptr);
  EXPECT_EQ(Find("/DemoWorld/Stage/Mission").GetChildCount(), 1);
}

// One HUD for the view: the ride's T hides the walk's HUD whether the walk
// came out before it or comes after.
TEST_F(DemoControlsTest, TheRideHidesTheWalksHud) {
  Choose("Start");
  TapKey(SDL_SCANCODE_F);
  Object& hud = Find("/DemoWorld/Stage/Mission/Walk/Inventory");
  EXPECT_TRUE(hud.GetActive());
  TapKey(SDL_SCANCODE_T);
  EXPECT_FALSE(hud.GetActive());
}

TEST_F(DemoControlsTest, TheWalkAfterTheRideShowsItsHud) {
  Choose("Start");
  TapKey(SDL_SCANCODE_T);
  TapKey(SDL_SCANCODE_F);
  EXPECT_TRUE(Find("/DemoWorld/Stage/Mission/Walk/Inventory").GetActive());
}

// Escape and Return tapped between two frames, as at a low frame rate: the
// Return read by the frame that takes Escape back to the title reaches the
// title in the next, and presses its Start; no Escape is left over to quit.
TEST_F(DemoControlsTest, AReturnTappedWithEscapeReachesTheTitleItBrings) {
  Choose("Start");
  ASSERT_FALSE(Shows("Title"));
  for (const bool down : {true, false}) {
    platform::PushKey(SDL_SCANCODE_ESCAPE, down);
    platform::PushKey(SDL_SCANCODE_RETURN, down);
  }
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(Shows("Title")) << "the Return pressed the title's Start";
  EXPECT_FALSE(gControlsQuit);
}

// Return steps the focused game-speed slider up, and from its top back to
// its bottom; a click presses only what the pointer is on: in the screen's
// corner, on no widget, it moves nothing.
TEST_F(DemoControlsTest, ReturnStepsTheFocusedSliderUpAndRoundAgainAndAClickOnNothingPressesNothing) {
  Choose("Options");
  TapKey(SDL_SCANCODE_DOWN);
  auto& pace = Find<Slider>("/DemoWorld/Options/Pace");
  ASSERT_EQ(Find<Window>("/DemoWorld/Options").GetFocusedWidget(), &pace);
  ASSERT_EQ(pace.GetPosition(), 2.0f);
  for (const float expected : {3.0f, 0.0f, 1.0f}) {
    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(pace.GetPosition(), expected);
  }
  RunScriptText(*engine, "this.SetCursorActive(1); this.SetCursorPosition(0, 0, 0);", nullptr);
  platform::PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  platform::PushButton(SDL_BUTTON_LEFT, false);
  Frame();
  EXPECT_EQ(pace.GetPosition(), 1.0f);
  EXPECT_EQ(Find<Window>("/DemoWorld/Options").GetFocusedWidget(), &pace);
}

// The on-screen keyboard types into the name field the focus came from,
// up to its twelve letters, and its END hands the focus back to the field
// and closes the keyboard, which Down then passes by; Return on the name
// opens it again.
TEST_F(DemoControlsTest, TheOnScreenKeyboardTypesTheNameAndEndHandsItBack) {
  Choose("Options");
  for (int i = 0; i < 3; ++i) TapKey(SDL_SCANCODE_DOWN);
  auto& options = Find<Window>("/DemoWorld/Options");
  auto& name = Find<TextInput>("/DemoWorld/Options/Name");
  auto& keys = Find<VirtualKeyboard>("/DemoWorld/Options/Keys");
  ASSERT_EQ(options.GetFocusedWidget(), &name);
  TapKey(SDL_SCANCODE_DOWN);
  ASSERT_EQ(options.GetFocusedWidget(), &keys);
  TapKey(SDL_SCANCODE_RETURN);
  TapKey(SDL_SCANCODE_RIGHT);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(name.GetInputText(), "AB");
  EXPECT_EQ(keys.GetTypedText(), "");
  for (int i = 0; i < 20; ++i) TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(name.GetInputText(), "ABBBBBBBBBBB") << "twelve letters at most";
  for (int i = 0; i < VirtualKeyboard::kLastKey; ++i) TapKey(SDL_SCANCODE_RIGHT);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(options.GetFocusedWidget(), &name) << "END";
  EXPECT_FALSE(keys.HasFlag(kFlagActionStarted));
  TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(options.GetFocusedWidget(), &Find("/DemoWorld/Options/Back"));
  TapKey(SDL_SCANCODE_UP);
  ASSERT_EQ(options.GetFocusedWidget(), &name);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(options.GetFocusedWidget(), &keys);
  EXPECT_TRUE(keys.HasFlag(kFlagActionStarted));
  EXPECT_EQ(name.GetInputText(), "ABBBBBBBBBBB");
}

// The fog box switches the fog the ground sets: off, it lies beyond the
// camera's far plane; on, back at its range.
TEST_F(DemoControlsTest, TheFogBoxMovesTheGroundsFogAwayAndBack) {
  Choose("Options");
  auto& fog = Find<Window>("/DemoWorld/Options/Fog");
  ASSERT_EQ(Find<Window>("/DemoWorld/Options").GetFocusedWidget(), &fog);
  const ViewState& view = Services().GetView();
  ASSERT_EQ(view.GetFogStart(), 10.0f);
  TapKey(SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_GT(view.GetFogStart(), 100.0f);
  TapKey(SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_EQ(view.GetFogStart(), 10.0f);
  EXPECT_EQ(view.GetFogEnd(), 42.0f);
}

// Characters typed faster than the frames come all reach the focused name
// field, up to its twelve letters.
TEST_F(DemoControlsTest, EveryCharacterTypedBetweenTwoFramesReachesTheNameField) {
  Choose("Options");
  for (int i = 0; i < 3; ++i) TapKey(SDL_SCANCODE_DOWN);
  auto& name = Find<TextInput>("/DemoWorld/Options/Name");
  ASSERT_EQ(Find<Window>("/DemoWorld/Options").GetFocusedWidget(), &name);
  for (const char* typed : {"abcdefghij", "01xyz"}) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, typed);
    platform::PushSdlEvent(text);
  }
  Frame();
  EXPECT_EQ(name.GetInputText(), "abcdefghij01");
}

// Keys pressed while the demo's scene loads wait in the window's queue: once
// it has loaded they are dropped, so a Return tapped while a script's Open
// reads the title's scene does not press its Start, nor does one held down
// through the load and let go of after it; one pressed after does.
class DemoLoadingTest : public DemoControlsTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    engine->SetQuitCallback([] { gControlsQuit = true; });
  }
};

TEST_F(DemoLoadingTest, AReturnTappedOrHeldWhileTheTitleLoadsDoesNotActOnIt) {
  LoadDemoLibrary();
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held through the load" : "tapped during the load");
    platform::PushKey(SDL_SCANCODE_RETURN, true);
    if (!held) platform::PushKey(SDL_SCANCODE_RETURN, false);
    std::string scene = "Global.sac";
    engine->ExecuteCommand(Engine::kATessaryOpen, &scene);
    RaiseEngineStarted();
    for (int frame = 0; frame < 3; ++frame) Frame();
    platform::PushKey(SDL_SCANCODE_RETURN, false);
    for (int frame = 0; frame < 3; ++frame) Frame();
    ExpectTitleAlone();
  }
  PressStart();
  EXPECT_FALSE(Shows("Title"));
}

}  // namespace
}  // namespace tge::test
