/*
 * Runs the demo scene on a real engine. The first test builds it with an exit timer of 0.2 s and
 * steps frames on a manual clock until the quit callback fires. The second builds it through a
 * scene description with a title menu, then drives the title window and the exit-to-menu event
 * while checking the global focus, the Turn timer and the quit callback. Both tests share gQuit
 * through their quit callbacks, reset it before installing them, create the engine first and shut
 * it down last.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/world/World.h"
#include "core/script/Timer.h"
#include "core/trees/ObjectServices.h"
#include "demo/DemoData.h"
#include "demo/places/DemoMenu.h"
#include "engine/Engine.h"
#include "objects/ui/widgets/Window.h"
#include "services/EngineServices.h"
#include "tests/objects/ui/widgets/LoggedWidget.h"
#include "tests/support/ManualWorldClock.h"
#include "tools/SceneWriter.h"

namespace tge::test {
namespace {

// Set only by the quit callbacks below; at namespace scope so the capture-free lambdas can reach
// it.
bool gQuit = false;

TEST(DemoSceneTest, ExitTimerEndsTheGame) {
  ASSERT_TRUE(CreateEngine());
  Engine& engine = *GetEngine();
  // Installed before the scene is built, so world time moves only when the loop adds to Now().
  ManualWorldClock::Install();
  gQuit = false;
  engine.SetQuitCallback([] { gQuit = true; });
  BuildDemoScene(engine, DemoOptions{0.2f});
  RaiseEventInTree(engine, kEventOnEngineStarted);
  engine.SetRunning(true);
  // Frames of 20 ms; the timer's 0.2 s pass in ten.
  for (int i = 0; i < 1000 && !gQuit; ++i) {
    // The cap of 1000 frames (20 s of clock) ends the loop if the timer never fires, so the test
    // fails at the check below instead of hanging.
    ManualWorldClock::Now() += 0.02;
    engine.RunFrame();
  }
  EXPECT_TRUE(gQuit);
  // Quit must not come early: ten frames of 0.02 are needed to reach 0.2.
  EXPECT_GE(ManualWorldClock::Now(), 0.2);
  ShutdownEngine();
}

// The title's scripts: focus at the start, Start hides it and starts the
// turning, Escape brings it back, the pad's Cross presses the focused
// Start and Circle answers for Quit.
TEST(DemoSceneTest, TitleMenuStartsTheTurningAndComesBackOnEscape) {
  ASSERT_TRUE(CreateEngine());
  Engine& engine = *GetEngine();
  gQuit = false;
  engine.SetQuitCallback([] { gQuit = true; });
  SceneDescription scene;
  scene.buildObjects = [](Object& root) { BuildDemoScene(root, DemoOptions{}); };
  AddTitleMenu(scene, "DemoWorld");
  scene.buildObjects(engine);
  // AddTitleMenu names this world, so buildObjects must have run before the lookup.
  Object& world = *engine.FindChildByName("DemoWorld");
  world.Precalculate();
  RaiseEventInTree(engine, kEventOnEngineStarted);
  auto& title = static_cast<Window&>(*world.FindChildByName("Title"));
  auto& turn = static_cast<Timer&>(*world.FindChildByName("Turn"));
  EXPECT_EQ(World::GetGlobalFocus(), &title);
  EXPECT_EQ(title.GetFocusedWidget(), title.FindChildByName("Start"));
  EXPECT_FALSE(turn.IsRunning());
  Release(title, kWidgetOk);
  EXPECT_FALSE(title.HasFlag(kFlagActionStarted));
  EXPECT_EQ(World::GetGlobalFocus(), nullptr);
  EXPECT_TRUE(turn.IsRunning());
  // Escape's event must bring the title back with the focus, which the Start press took away.
  RaiseEventInTree(world, kEventOnInputExitToMenu);
  EXPECT_TRUE(title.HasFlag(kFlagActionStarted));
  EXPECT_EQ(World::GetGlobalFocus(), &title);
  Release(title, 16);
  EXPECT_FALSE(title.HasFlag(kFlagActionStarted));
  RaiseEventInTree(world, kEventOnInputExitToMenu);
  Release(title, 15);
  EXPECT_TRUE(gQuit);
  ShutdownEngine();
}

}  // namespace
}  // namespace tge::test
