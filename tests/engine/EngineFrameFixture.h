// The engine over services with a recording render device and the input
// service fed by a headless window's pump, for tests of the frame step.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "services/EngineServices.h"
#include "services/input/InputService.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/platform/window/SdlTestEnvironment.h"
#include "tests/platform/window/SdlTestEvents.h"
#include "tests/services/render/RecordingRenderDevice.h"

namespace tge::test {

// Keys and mouse motion reach the frame step as they would in the game.
class EngineFrameTest : public EngineTest {
 protected:
  void SetUp() override {
    // Headless SDL must be selected before the window is created.
    platform::UseHeadlessSdl();
    std::string error;
    platform::WindowSettings window;
    window.title = "Engine frame test";
    window.openGl = false;
    window_ = platform::Window::Create(window, error);
    ASSERT_NE(window_, nullptr) << error;
    // The pump reads this window's events.
    pump_ = std::make_unique<platform::EventPump>(*window_);
    ASSERT_TRUE(CreateEngineServices());
    EngineServices& services = *GetEngineServices();
    // The recording device is installed before Initialize, so the services start with it.
    services.SetSubsystem(ServiceSlot::kRenderDevice,
                          std::make_unique<RenderDevice>(RecordingRenderDevice::MakeBackend({})));
    auto input = std::make_unique<InputService>();
    // The listener is registered before ownership of the input service moves into the services.
    pump_->AddListener(*input);
    services.SetInputService(std::move(input));
    // Both flags are set so that Initialize starts the render device and input.
    startup.renderDeviceEnabled = 1;
    startup.inputEnabled = 1;
    ASSERT_EQ(services.Initialize(&startup), 1);
    // The cast holds because the installed backend came from RecordingRenderDevice::MakeBackend.
    recording = static_cast<gfx::RecordingDevice*>(&GetRenderDevice()->Device());
    // The engine is created only after the services have initialized.
    EngineTest::SetUp();
    engine->SetRunning(true);
    // A focus event is pumped once, so the window is focused before the first frame.
    platform::PushFocus(window_->Id(), true);
    pump_->PumpEvents();
  }
  // Teardown runs in the reverse order of SetUp.
  void TearDown() override {
    EngineTest::TearDown();
    DestroyEngineServices();
    pump_.reset();
    window_.reset();
  }

  // Pumping first means events pushed since the last frame reach input in this frame.
  void Frame() {
    pump_->PumpEvents();
    engine->RunFrame();
  }
  World& AddWorld(const std::string& name, bool active) {
    auto& world = static_cast<World&>(*CreateObject(kClassWorld, nullptr, *engine, name.c_str()));
    world.SetActive(active);
    world.SetUseScript(true);
    // Exit-to-menu sets the world's time multiplier to 3, which tests read as the sign that the
    // event arrived.
    world.GetScripts()->push_back(
        {"OnInputExitToMenu", "this.SetWorldTimeMul(3);", static_cast<std::int32_t>(kEventOnInputExitToMenu), 0});
    return world;
  }
  void SetCursor(bool active, float x, float y) {
    // Floats go in through std::to_string, so 100 is written as 100.000000.
    RunScriptText(*engine, "this.SetCursorActive(" + std::to_string(active ? 1 : 0) + "); this.SetCursorPosition(" +
                               std::to_string(x) + ", " + std::to_string(y) + ", 0);",
                  nullptr);
  }

  platform::EventPump& Pump() { return *pump_; }

  // Set in SetUp once the services have initialized; null until then.
  gfx::RecordingDevice* recording = nullptr;
  // What the services start with; a derived fixture may change it first.
  StartupSettings startup = RecordingRenderDevice::Windowed();

 private:
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::EventPump> pump_;
};

}  // namespace tge::test
