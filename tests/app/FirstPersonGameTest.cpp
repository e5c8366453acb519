// The first-person example of docs/MAKING_A_GAME.md, made, packed and
// started by the very commands the guide gives, against this build of the
// engine. Then it is played: its data opens in this process as the game
// opens it, with the OpenGL device on a headless window, the keys pressed
// through the window's event queue and the frames drawn on a clock the test
// steps, and the pictures are probed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Screenshot.h"
#include "core/BaseCommandIds.h"
#include "core/CommandArgs.h"
#include "core/World.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/props/Door.h"
#include "objects/ui/sound/Sound.h"
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/GlDriverPin.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/input/InputService.h"
#include "services/sound/SoundSystem.h"
#include "tests/app/GuideCommands.h"
#include "tests/app/ProgramRun.h"
#include "tests/platform/window/SdlTestEnvironment.h"
#include "tests/platform/window/SdlTestEvents.h"

namespace tge::test {
namespace {

// The line in the guide above the block of commands this test runs.
constexpr const char* kFirstPersonMark = "<!-- The first-person example's test runs the commands below. -->";

double gFirstPersonNow = 0;
double ReadFirstPersonClock() { return gFirstPersonNow; }

// The sky the room clears to, seen above the walls and through the open door.
bool IsSky(const Rgb& p) { return Near(p, {115, 166, 242}, 12); }
// The door's lit wooden leaf: strongly red over blue.
bool IsLeaf(const Rgb& p) { return p[0] > 150 && p[0] > p[2] + 90; }

// The rows of column x from y0 down to the bottom that pass.
template <class Test>
int CountInColumn(const image::Image& shot, std::uint32_t x, std::uint32_t y0, Test test) {
  int count = 0;
  for (std::uint32_t y = y0; y < shot.height; ++y) count += test(PixelAt(shot, x, y)) ? 1 : 0;
  return count;
}

class FirstPersonGameTest : public ::testing::Test {
 protected:
  // The guide's commands run once for the suite; the game's folder is kept.
  static void SetUpTestSuite() {
    made_ = std::make_unique<::tge::testing::TempFolder>();
    RunGuideCommands(*made_, kFirstPersonMark, "-g_w=640 -g_h=480 -shot=shot.bmp -shotframe=40 -shotstep=0.05");
    made_ok_ = !HasFailure();
  }
  static void TearDownTestSuite() { made_.reset(); }

  void TearDown() override {
    ShutdownEngine();
    DestroyEngineServices();
    pump_.reset();
    window_.reset();
  }

  // The game's staging folder opened as the game opens it, with its start.
  void Open() {
    ASSERT_TRUE(made_ok_) << "the guide's commands failed";
    platform::UseHeadlessSdl();
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    gfx::GlDevice::PrepareWindowAttributes();
    platform::WindowSettings window;
    window.title = "First-person game test";
    window.width = kShotWidth;
    window.height = kShotHeight;
    std::string error;
    window_ = platform::Window::Create(window, error);
    ASSERT_NE(window_, nullptr) << error;
    pump_ = std::make_unique<platform::EventPump>(*window_);
    ASSERT_TRUE(CreateEngineServices());
    EngineServices& services = *GetEngineServices();
    services.SetSoundSystem(std::make_unique<SoundSystem>());
    services.SetSubsystem(ServiceSlot::kRenderDevice, std::make_unique<RenderDevice>(GlRenderDeviceBackend()));
    auto input = std::make_unique<InputService>();
    pump_->AddListener(*input);
    services.SetInputService(std::move(input));
    StartupSettings settings;
    settings.soundEnabled = settings.inputEnabled = settings.renderDeviceEnabled = 1;
    settings.fullScreen = 0;
    settings.width = kShotWidth;
    settings.height = kShotHeight;
    settings.window = window_->NativeHandle();
    ASSERT_EQ(services.Initialize(&settings), 1) << GetErrorMessage();
    gfx::KeepGlDriverLoaded();
    const std::string root = (made_->Path() / "game" / "staging").string() + "/";
    services.SetDataFolder(root);
    ASSERT_EQ(services.SerializeLibrary(root + "Data/Library.sli", 1), 1) << GetErrorMessage();
    ASSERT_TRUE(CreateEngine());
    engine_ = GetEngine();
    engine_->SetDataPath(root + "Data/");
    gFirstPersonNow = 0;
    World::SetClock(&ReadFirstPersonClock);
    ASSERT_TRUE(engine_->OpenObjectFile(*engine_, "Global.sac")) << GetErrorMessage();
    ArgumentBlock block;
    block.Push<std::int32_t>(kEventOnEngineStarted).PushPointer(nullptr);
    engine_->ExecuteCommand(kCommandRaiseEvent, block.Data());
    engine_->MarkSimulatorBuilt();
    engine_->SetRunning(true);
    platform::PushFocus(window_->Id(), true);
  }

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      gFirstPersonNow += 1.0 / 60;
      pump_->PumpEvents();
      engine_->RunFrame();
    }
  }
  // A key held for a number of frames, then let go.
  void HoldKey(SDL_Scancode key, int frames) {
    platform::PushKey(key, true);
    Frames(frames);
    platform::PushKey(key, false);
    Frames(1);
  }
  image::Image Shoot() {
    std::string error;
    EXPECT_TRUE(WriteScreenshot((shots_.Path() / "shot.bmp").string(), error)) << error;
    return ReadShot(shots_, "shot.bmp");
  }
  template <class T = Object>
  T& Find(const std::string& path) {
    Object* object = ResolveScriptPath(*engine_, path, nullptr);
    EXPECT_NE(object, nullptr) << path;
    return static_cast<T&>(*object);
  }

  static std::unique_ptr<::tge::testing::TempFolder> made_;
  static bool made_ok_;
  ::tge::testing::TempFolder shots_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::EventPump> pump_;
  Engine* engine_ = nullptr;
};

std::unique_ptr<::tge::testing::TempFolder> FirstPersonGameTest::made_;
bool FirstPersonGameTest::made_ok_ = false;

// The guide's start: the title over the room seen by the player, the door
// closed in the far wall, and the crate come to rest on the floor by the
// fortieth frame (two seconds).
TEST_F(FirstPersonGameTest, GuideCommandsBuildPackAndStartTheTitleOverTheRoom) {
  ASSERT_TRUE(made_ok_) << "the guide's commands failed";
  const image::Image shot = ReadShot(*made_, "game/play/shot.bmp");
  ASSERT_EQ(shot.width, 640u);
  EXPECT_TRUE(IsSky(PixelAt(shot, 20, 20)));
  EXPECT_TRUE(Near(PixelAt(shot, 215, 150), Rgb{128, 51, 26}, 8)) << "the title's panel";
  EXPECT_GT(CountInColumn(shot, 320, 200, IsLeaf), 40) << "the closed door";
  EXPECT_EQ(CountInColumn(shot, 320, 200, IsSky), 0);
  const Rgb crate = MedianAround(shot, 485, 360, 3);
  EXPECT_GT(crate[0], crate[2] + 50) << "the crate on the floor";
}

// Under the title S (the player's step back) moves nobody; Return presses
// Start, and Up (its step forward) then walks the player onto the pad, whose
// trigger opens the door with its creak: through the doorway, where the
// leaf stood, the sky shows. The crate has come to rest on the floor, and S
// now steps the player back.
TEST_F(FirstPersonGameTest, WalkingOntoThePadOpensTheDoorWithACreak) {
  Open();
  ASSERT_FALSE(HasFailure());
  Frames(30);
  auto& player = Find("/Game/Room/Player");
  const float start = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_S, 30);
  EXPECT_NEAR(player.GetPositionWS().z, start, 0.05f) << "the title holds the player";
  HoldKey(SDL_SCANCODE_RETURN, 1);
  EXPECT_FALSE(Find("/Game/Title").HasFlag(kFlagActionStarted));
  const image::Image before = Shoot();
  EXPECT_GT(CountInColumn(before, 320, 240, IsLeaf), 20);
  EXPECT_EQ(CountInColumn(before, 320, 240, IsSky), 0);

  // The speaker's entry records the variant it started, which stays after
  // the sound (played in real time) has ended.
  auto& door = Find<Door>("/Game/Room/Door");
  const SoundEntry& creak = *door.GetSpeaker()->GetEntry(0);
  EXPECT_EQ(creak.startedVariant, -1);
  platform::PushKey(SDL_SCANCODE_UP, true);
  for (int frame = 0; frame < 120 && door.GetState() == DoorState::kClosed; ++frame) Frames(1);
  platform::PushKey(SDL_SCANCODE_UP, false);
  EXPECT_EQ(door.GetState(), DoorState::kOpening);
  EXPECT_GT(player.GetPositionWS().z, -1.5f) << "at the pad's edge";
  EXPECT_EQ(creak.startedVariant, 0) << "the creak";
  Frames(90);
  EXPECT_EQ(door.GetState(), DoorState::kOpen);
  const image::Image after = Shoot();
  EXPECT_GT(CountInColumn(after, 320, 240, IsSky), 20) << "through the doorway";
  EXPECT_NEAR(Find("/Game/Room/Crate").GetPositionWS().y, 0.5f, 0.1f);
  const float onPad = player.GetPositionWS().z;
  HoldKey(SDL_SCANCODE_S, 30);
  EXPECT_LT(player.GetPositionWS().z, onPad - 1);
}

}  // namespace
}  // namespace tge::test
