// The demo's chase, loaded from the files the demo writer makes over a
// recording render device (the figure's skin needs one to load): once the
// walk starts, the spawn point's AI runs round the wall to the player
// within ten seconds and never enters the wall; there it keeps a distance
// the player sees past, and runs after the player that moves away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/registry/ClassIds.h"
#include "core/object/ObjectRef.h"
#include "tests/app/DemoFixture.h"

namespace tge::test {
namespace {

class DemoChaseTest : public DemoTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteDemoFiles(folder.Path("Data"), DemoOptions{}, error)) << error;
    Start(false, true);
    OpenDemo();
  }
};

TEST_F(DemoChaseTest, TheSpawnedAIRunsRoundTheWallToThePlayerAndKeepsItsDistance) {
  Object& keys = Find("/DemoWorld/Stage/WalkKeys");
  RunScriptText(keys, "parent/Walk.Copy(parent/Mission); parent/Walk.Delete();", nullptr);
  Object& stage = Find("/DemoWorld/Stage");
  Object& player = Find("/DemoWorld/Stage/Mission/Walk/Walker");
  Object* chaser = nullptr;
  for (int i = 0; i < stage.GetChildCount() && chaser == nullptr; ++i) {
    Object* child = stage.GetChild(i);
    if (child->GetClassId() == kClassAIPlayer && child->GetActive()) chaser = child;
  }
  ASSERT_NE(chaser, nullptr);
  ObjectRef<> runner(chaser);
  bool enteredWall = false, reached = false;
  for (int frame = 0; frame < 10 * 60 && !reached && runner; ++frame) {
    Frame();
    Vector3 at;
    Vector3Subtract(at, runner->GetPositionWS(), stage.GetPositionWS());
    enteredWall = enteredWall || (std::abs(at.x) < 3 && std::abs(at.z + 14.5f) < 0.2f);
    reached = runner->GetDistanceTo(player) < 5.0f;
  }
  ASSERT_TRUE(reached);
  EXPECT_FALSE(enteredWall);
  // Standing off: never nearer than the keep-off distance less a stride.
  auto nearestOver = [&](double seconds) {
    float nearest = 1e9f;
    for (long frame = std::lround(seconds * 60); frame > 0 && runner; --frame) {
      Frame();
      nearest = std::min(nearest, runner->GetDistanceTo(player));
    }
    return nearest;
  };
  EXPECT_GT(nearestOver(5), 2.5f);
  ASSERT_TRUE(runner);
  EXPECT_LT(runner->GetDistanceTo(player), 5.5f);
  // The player (placed in the world) steps well away: the runner comes
  // after it, and stands off again.
  Vector3 away = player.GetPositionWS();
  away.x -= 8;
  player.SetPosition(away, true);
  EXPECT_GT(nearestOver(8), 2.5f);
  ASSERT_TRUE(runner);
  EXPECT_LT(runner->GetDistanceTo(player), 5.5f);
}

}  // namespace
}  // namespace tge::test
