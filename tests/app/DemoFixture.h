// The demo loaded from the files the demo writer makes into an engine with
// a sound system and the input service, started as the game starts it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ObjectServices.h"
#include "demo/DemoData.h"
#include "objects/scene/Light.h"
#include "services/ErrorMessage.h"
#include "tests/objects/ui/UiObjectFixture.h"
#include "tests/support/SlowClock.h"

namespace tge::test {

class DemoTest : public UiObjectTest {
 protected:
  // The demo's scripts are watched on a clock ten times slower than this
  // machine's, as the game's shell would watch them there.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteDemoFiles(folder.Path("Data"), DemoOptions{}, error)) << error;
    WatchThreadProcessorTime();
    SetThreadProcessorClockScale(kSlowClock);
    Start(true);
  }
  // Opens the demo and raises the engine's start, after any device the
  // test attaches has arrived.
  void OpenDemo() {
    LoadDemoLibrary();
    ASSERT_TRUE(engine->OpenObjectFile(*engine, "Global.sac")) << GetErrorMessage();
    RaiseEngineStarted();
  }
  void LoadDemoLibrary() {
    ASSERT_EQ(Services().SerializeLibrary(folder.Folder() + "Data/Library.sli", 1), 1) << GetErrorMessage();
    engine->SetDataPath(folder.Folder() + "Data/");
  }
  void RaiseEngineStarted() { RaiseEventInTree(*engine, kEventOnEngineStarted); }

  // One press and release of a key, a frame each.
  void TapKey(SDL_Scancode key) {
    platform::PushKey(key, true);
    Frame();
    platform::PushKey(key, false);
    Frame();
  }
  // A key held for a number of frames, then let go.
  void HoldKey(SDL_Scancode key, int frames) {
    platform::PushKey(key, true);
    for (int frame = 0; frame < frames; ++frame) Frame();
    platform::PushKey(key, false);
    Frame();
  }
  // Return on the title presses its focused Start: the game runs and the
  // stage's keys listen from then on.
  void PressStart() { TapKey(SDL_SCANCODE_RETURN); }

  template <class T = Object>
  T& Find(const std::string& path) {
    Object* object = ResolveScriptPath(*engine, path, nullptr);
    EXPECT_NE(object, nullptr) << path;
    return static_cast<T&>(*object);
  }
};

// The demo opened at once, run in frames of 1/60 s.
class OpenedDemoTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    OpenDemo();
  }
  void Seconds(double seconds) {
    for (long frame = std::lround(seconds * 60); frame > 0; --frame) Frame();
  }
};

}  // namespace tge::test
