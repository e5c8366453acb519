/*
 * Checks how World::DrawSpaces walks Spaces from a start cell. The fixture joins a hall and a
 * kitchen through a door Space that is a portal, and adds a global sky cell. An EventLog child
 * under the kitchen records the kitchen's draw events. The tests check which Spaces carry the
 * current frame stamp, the static drawn-cell count, that the draw events fire once per span of
 * visibility, that mesh entries reach the render queue, and that the walk starts in the Space
 * holding the camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "services/render/RenderQueue.h"
#include "services/render/ViewState.h"
#include "tests/objects/gameplay/world/SpaceTestScene.h"

namespace tge::test {
namespace {


// Records each event id it is sent, then passes the event on to Object::FireEvent so the base
// handling still runs.
class EventLog : public Object {
 public:
  int FireEvent(int eventId, Object* sender) override {
    events.push_back(eventId);
    return Object::FireEvent(eventId, sender);
  }
  int Count(int eventId) const { return static_cast<int>(std::count(events.begin(), events.end(), eventId)); }
  std::vector<int> events;
};

// Hall and kitchen joined by a door that is a portal; a global sky cell.
class SpaceDrawTest : public SpaceScene {
 protected:
  void SetUp() override {
    SpaceScene::SetUp();
    hall = &AddSpace("Hall", {-5, 0, 0}, Cube(5));
    kitchen = &AddSpace("Kitchen", {5, 0, 0}, Cube(5));
    door = &AddSpace("Door", {0, 0, 0}, Cube(1), kSpaceConnection | kSpacePortal);
    sky = &AddSpace("Sky", {0, 50, 0}, Cube(1), kSpaceGlobal);
    // The draw event counts below are read from this log under the kitchen.
    log = static_cast<EventLog*>(kitchen->AddChild(std::make_unique<EventLog>()));
    Start();
  }

  // One frame's walk, with the frame step's reset of the drawn-cell count.
  void DrawFromHall() {
    World::ResetDrawnCellCount();
    world->DrawSpaces(hall, {-5, 1, 0});
  }

  Space* hall = nullptr;
  Space* kitchen = nullptr;
  Space* door = nullptr;
  Space* sky = nullptr;
  EventLog* log = nullptr;
};

TEST_F(SpaceDrawTest, AShutDoorShowsItselfButNothingBehindIt) {
  DrawFromHall();
  const int frame = world->GetFrameStamp();
  EXPECT_EQ(hall->GetLastDrawnFrame(), frame);
  EXPECT_EQ(door->GetLastDrawnFrame(), frame);
  EXPECT_EQ(sky->GetLastDrawnFrame(), frame);
  // The kitchen was never reached, so its last drawn frame keeps its initial 0.
  EXPECT_EQ(kitchen->GetLastDrawnFrame(), 0);
  EXPECT_EQ(World::GetDrawnCellCount(), 2);  // the hall and the sky; portals do not count
}

TEST_F(SpaceDrawTest, EachSpaceIsDrawnOncePerFrameAndStartsDrawingOnce) {
  door->SetSpaceFlag(kSpaceConnectionOpen, true);
  for (int frame = 1; frame <= 3; ++frame) {
    DrawFromHall();
    EXPECT_EQ(kitchen->GetLastDrawnFrame(), world->GetFrameStamp());
    // Three cells each frame: the hall, the kitchen and the sky. The door is a portal and is not
    // counted.
    EXPECT_EQ(World::GetDrawnCellCount(), 3);
  }
  // Drawn on consecutive frames, the kitchen fires its start-draw event only on the first of them.
  EXPECT_EQ(log->Count(kEventOnFirstTimeDrawn), 1);
  EXPECT_EQ(log->Count(kEventOnStartDraw), 1);

  // Out of sight for a frame, then seen again: it starts drawing anew.
  door->SetSpaceFlag(kSpaceConnectionOpen, false);
  DrawFromHall();
  door->SetSpaceFlag(kSpaceConnectionOpen, true);
  // The kitchen was skipped one frame, so this frame counts as a new start: start-draw reaches 2
  // and first-time stays at 1.
  DrawFromHall();
  EXPECT_EQ(log->Count(kEventOnFirstTimeDrawn), 1);
  EXPECT_EQ(log->Count(kEventOnStartDraw), 2);
}

TEST_F(SpaceDrawTest, MeshEntriesOfDrawnCellsAreQueued) {
  AddCubeMesh("Cube");
  hall->AddMeshEntry("Cube");
  kitchen->AddMeshEntry("Cube");
  RenderQueue& queue = GetEngineServices()->GetRenderQueue();
  GetEngineServices()->GetView().SetCameraLookAt({-5, 1, -4}, {-5, 1, 0});
  // Free room before any drawing; the drop after the first frame is what the hall's cube took.
  const std::size_t empty = queue.GetFreeRoom();
  DrawFromHall();
  const std::size_t hallOnly = queue.GetFreeRoom();
  EXPECT_LT(hallOnly, empty);
  door->SetSpaceFlag(kSpaceConnectionOpen, true);
  GetEngineServices()->GetView().SetCameraLookAt({-5, 1, 0}, {5, 1, 0});
  DrawFromHall();  // the queue is not reset between these frames
  // Say the hall's cube uses u. The second frame queues both cubes, 2u, on top of the u still
  // held, giving 3u.
  EXPECT_EQ(empty - queue.GetFreeRoom(), 3 * (empty - hallOnly));
}

TEST_F(SpaceDrawTest, TheWalkStartsInTheSpaceHoldingTheCamera) {
  door->SetSpaceFlag(kSpaceConnectionOpen, true);
  // The hall is passed as the start, but the camera stands in the kitchen, and the kitchen is
  // drawn.
  world->DrawSpaces(hall, {5, 1, 0});
  EXPECT_EQ(kitchen->GetLastDrawnFrame(), world->GetFrameStamp());
  EXPECT_EQ(world->FindSpaceAt(nullptr, {5, 1, 0}), kitchen);
  EXPECT_EQ(world->FindSpaceAt(hall, {-5, 1, 0}), hall);
  // A point inside no Space gives null.
  EXPECT_EQ(world->FindSpaceAt(nullptr, {0, -30, 0}), nullptr);
}

}  // namespace
}  // namespace tge::test
