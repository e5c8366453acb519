// An example game of docs/MAKING_A_GAME.md, made, packed and started once
// for the suite by the very commands the guide gives, against the engine
// installed from this build (GuideCommands.h), and then played: its data
// opens in this process as the game opens it, with the OpenGL device on a
// headless window, the keys pressed through the window's event queue and the
// frames drawn on a clock the test steps. Game names the guide's mark above
// its block (kMark) and the start's options (kStartOptions).
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Screenshot.h"
#include "core/registry/BaseCommandIds.h"
#include "core/script/Data.h"
#include "core/world/World.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "engine/Engine.h"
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
#include "tests/app/ScreenItemBoxes.h"
#include "tests/support/SlowClock.h"
#include "tests/platform/window/SdlTestEnvironment.h"
#include "tests/platform/window/SdlTestEvents.h"

namespace tge::test {

template <class Game>
class GuideGameTest : public ::testing::Test {
 protected:
  // The guide's commands run once for the suite; the game's folder is kept.
  static void SetUpTestSuite() {
    made_ = std::make_unique<::tge::testing::TempFolder>();
    RunGuideCommands(*made_, Game::kMark, Game::kStartOptions);
    madeOk_ = !HasFailure();
  }
  static void TearDownTestSuite() { made_.reset(); }

  void TearDown() override {
    ShutdownEngine();
    DestroyEngineServices();
    pump_.reset();
    window_.reset();
  }

  // The picture the guide's start took.
  static image::Image StartShot() { return ReadShot(*made_, "game/play/shot.bmp"); }

  // The game's staging folder opened as the game opens it, with its start,
  // on a screen of the size given.
  void Open(int width = kShotWidth, int height = kShotHeight) {
    ASSERT_TRUE(madeOk_) << "the guide's commands failed";
    platform::UseHeadlessSdl();
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // A first start, the driver's shader cache cold, its scripts watched on
    // a clock ten times slower than this machine's, as the game's shell
    // would watch them there.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    WatchThreadProcessorTime();
    SetThreadProcessorClockScale(kSlowClock);
    gfx::GlDevice::PrepareWindowAttributes();
    platform::WindowSettings window;
    window.title = "Guide game test";
    window.width = width;
    window.height = height;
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
    settings.width = width;
    settings.height = height;
    settings.window = window_->NativeHandle();
    ASSERT_EQ(services.Initialize(&settings), 1) << GetErrorMessage();
    gfx::KeepGlDriverLoaded();
    const std::string root = (made_->Path() / "game" / "staging").string() + "/";
    services.SetDataFolder(root);
    ASSERT_EQ(services.SerializeLibrary(root + "Data/Library.sli", 1), 1) << GetErrorMessage();
    ASSERT_TRUE(CreateEngine());
    engine_ = GetEngine();
    engine_->SetDataPath(root + "Data/");
    now_ = 0;
    World::SetClock(&ReadClock);
    ASSERT_TRUE(engine_->OpenObjectFile(*engine_, "Global.sac")) << GetErrorMessage();
    RaiseEventInTree(*engine_, kEventOnEngineStarted);
    engine_->MarkSimulatorBuilt();
    engine_->SetRunning(true);
    platform::PushFocus(window_->Id(), true);
  }

  void Frames(int count, double step = 1.0 / 60) {
    for (int frame = 0; frame < count; ++frame) {
      now_ += step;
      pump_->PumpEvents();
      engine_->RunFrame();
    }
  }
  // A player's wait on the title before pressing Start, in frames of a
  // tenth of a second (the longest a World's clock hands out at once): what
  // runs while the title shows must not spend the game's start.
  void WaitOnTitle(double seconds = 8) {
    Frames(static_cast<int>(seconds * 10), 0.1);
    EXPECT_TRUE(Showing("/Game/Title")) << "the title still shows";
  }
  // Frames until done() holds, at most limit; whether it held.
  template <class Done>
  bool FramesUntil(int limit, Done done) {
    for (int frame = 0; frame < limit && !done(); ++frame) Frames(1);
    return done();
  }
  // A key held for a number of frames, then let go.
  void HoldKey(SDL_Scancode key, int frames) {
    platform::PushKey(key, true);
    Frames(frames);
    platform::PushKey(key, false);
    Frames(1);
  }
  // The mouse moved to a point of the 800 x 600 screen the pointer lives
  // on, by the distance from where the pointer is (a pixel of motion moves
  // it one unit).
  void PointAt(float x, float y) {
    const Vector3 at = engine_->GetCursorPosition();
    platform::PushMotion(0, 0, static_cast<int>(std::lround(x - at.x)), static_cast<int>(std::lround(y - at.y)));
    Frames(1);
  }
  void Click() {
    platform::PushButton(SDL_BUTTON_LEFT, true);
    Frames(1);
    platform::PushButton(SDL_BUTTON_LEFT, false);
    Frames(2);
  }
  // A click on a button of a menu of AddMenuWindow: the menus stand 20 from
  // the top, their buttons' middles 88 below that and then every 55, in the
  // middle.
  void ClickMenuButton(int number) {
    PointAt(400, 20 + 88 + 55 * static_cast<float>(number));
    Click();
  }
  image::Image Shoot() {
    std::string error;
    EXPECT_TRUE(WriteScreenshot((shots_.Path() / "shot.bmp").string(), error)) << error;
    return ReadShot(shots_, "shot.bmp");
  }
  // The game's HUD: its items (hidden one at a time to find each) and the
  // windows that may show over it (each shown, or hidden when it shows),
  // by path.
  struct Hud {
    std::vector<std::string> items;
    std::vector<std::string> windows;
  };
  // At each checked screen size the game is opened and brought by show()
  // to where its HUD shows over a still scene, then measured from the
  // picture; each size is checked against the layout's own.
  template <class Bring>
  void ExpectHudHoldsAtEverySize(const Hud& hud, Bring show) {
    HudBoxes reference;
    for (const ScreenSize& size : kCheckedScreenSizes) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
      if (window_ != nullptr) TearDown();
      Open(size.width, size.height);
      ASSERT_FALSE(HasFatalFailure());
      show();
      ASSERT_FALSE(HasFatalFailure());
      const HudBoxes boxes = MeasureHud(hud, size);
      if (reference.items.empty()) reference = boxes;
      ExpectHudHolds(boxes, reference);
    }
  }
  HudBoxes MeasureHud(const Hud& hud, const ScreenSize& size) {
    HudBoxes boxes{.screen = size};
    Frames(1);
    const image::Image still = Shoot();
    Frames(1);
    EXPECT_EQ(ChangedPixels(still, Shoot()).pixels, 0) << "the scene stands still";
    for (const std::string& path : hud.items) {
      boxes.items.push_back({path, BoxOf(path, still, [](Object& item, bool shown) { item.SetActive(shown); })});
    }
    for (const std::string& path : hud.windows) {
      boxes.windows.push_back({path, BoxOf(path, still, [](Object& window, bool shown) {
                                 if (shown) {
                                   window.Start();
                                 } else {
                                   window.Stop();
                                 }
                               })});
    }
    return boxes;
  }
  // The pixels that change from still when the item at path is shown as it
  // is not (show(item, shown)), then shown as before; none when nothing is
  // at path.
  template <class SetShown>
  PixelBox BoxOf(const std::string& path, const image::Image& still, SetShown show) {
    Object* item = ResolveScriptPath(*engine_, path, nullptr);
    if (item == nullptr) return {};
    const bool shown = item->GetActive() && item->HasFlag(kFlagActionStarted);
    show(*item, !shown);
    Frames(1);
    const PixelBox box = ChangedPixels(still, Shoot());
    show(*item, shown);
    return box;
  }
  template <class T = Object>
  T& Find(const std::string& path) {
    Object* object = ResolveScriptPath(*engine_, path, nullptr);
    EXPECT_NE(object, nullptr) << path;
    return static_cast<T&>(*object);
  }
  // A whole-number value of the Data at path, as a script's GetDataUInt
  // reads it.
  std::uint32_t DataUInt(const std::string& path, const std::string& name) {
    std::array<char, 132> block{};
    std::strncpy(block.data(), name.c_str(), 127);
    Find(path).ExecuteCommand(Data::kGetDataUInt, block.data());
    std::uint32_t value = 0;
    std::memcpy(&value, block.data() + 128, sizeof value);
    return value;
  }
  // A script run as the engine's own; its paths start from the engine.
  void Script(const std::string& text) { RunScriptText(*engine_, text, nullptr); }
  // Whether the window at path shows.
  bool Showing(const std::string& path) { return Find(path).HasFlag(kFlagActionStarted); }

  static inline std::unique_ptr<::tge::testing::TempFolder> made_;
  static inline bool madeOk_ = false;
  ::tge::testing::TempFolder shots_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::EventPump> pump_;
  Engine* engine_ = nullptr;

 private:
  static double ReadClock() { return now_; }
  static inline double now_ = 0;
};

}  // namespace tge::test
