/*
 * Exercises a Cursor that casts a ray from a screen point into a collision space on every frame.
 * Entering or leaving a hit object raises that group's enter or exit event and starts or stops the
 * group's child named OnCursorOver1, and edge navigation drives the active camera. LoggedCursor
 * logs every event from kOnCursorEnter up, and OverObject counts the ActionStart and ActionStop it
 * receives. SetUp builds the world, the cell, the box and the cursor; each test then moves the
 * cursor with FrameAt, which advances the manual clock 0.1 s, runs one frame and restores the
 * view. The tests also cover copying, leaving the space, deleting the hit object and a save round
 * trip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/world/ActiveCameraTable.h"
#include "core/registry/BaseCommandIds.h"
#include "core/world/World.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Camera.h"
#include "objects/ui/Cursor.h"
#include "tests/engine/EngineFrameFixture.h"
#include "tests/support/ManualWorldClock.h"
#include "tests/support/ObjectRecordBytes.h"

namespace tge::test {
namespace {

using RaisedLog = std::vector<std::pair<int, Object*>>;

// Group thirty-two's enter and exit events, the last of each run.
constexpr int kEnterGroup32 = Cursor::kOnCursorEnter1 + kCursorGroupCount - 1;
// With kCursorGroupCount groups, the last group's ids lie kCursorGroupCount - 1 past group one's;
// for thirty-two groups that is 31.
constexpr int kExitGroup32 = Cursor::kOnCursorExit1 + kCursorGroupCount - 1;

class LoggedCursor : public Cursor {
 public:
  // Logs (id, sender) for every id from kOnCursorEnter up, then hands the event to Cursor so its
  // normal handling still runs.
  int FireEvent(int eventId, Object* sender) override {
    if (eventId >= Cursor::kOnCursorEnter) raised.emplace_back(eventId, sender);
    return Cursor::FireEvent(eventId, sender);
  }
  RaisedLog raised;
};

// Counts the ActionStart and ActionStop it is sent.
class OverObject : public Object {
 public:
  // Counts the command first, then passes it on so the base handling is unchanged.
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kCommandActionStart) ++starts;
    if (id == kCommandActionStop) ++stops;
    return Object::ExecuteCommand(id, args);
  }
  int starts = 0, stops = 0;
};

// The engine's World with a collision cell; the view looks from the origin
// along +Z, where a box stands 5 units ahead. The screen is 64 x 32.
class CursorTest : public EngineFrameTest {
 protected:
  // Physics is switched on and the world precalculated before the cell and the box exist. The
  // cursor gets script entries for group one's and group thirty-two's enter and exit, and the
  // group-without-script test clears them again. The OverObject is named before
  // InitializeNewObject and Precalculate run.
  void SetUp() override {
    EngineFrameTest::SetUp();
    ManualWorldClock::Install();
    world = &engine->GetEngineWorld();
    std::int32_t on = 1;
    // ExecuteCommand takes a pointer to its argument; 1 switches physics on.
    world->ExecuteCommand(World::kSetWorldEnablePhysics, &on);
    world->Precalculate();
    cell = static_cast<Space*>(CreateObject(kClassSpace, nullptr, *engine, "Cell"));
    cell->SetWorld(world);
    cell->SetSpaceFlag(kSpaceCollision, true);
    cell->Precalculate();
    // A 2 x 2 x 2 box centred at z = 5 has its near face at z = 4, the hit depth the first test
    // expects.
    box = &AddBox({0, 0, 5});
    cursor = static_cast<LoggedCursor*>(cell->AddChild(std::make_unique<LoggedCursor>()));
    cursor->SetName("Cursor");
    cursor->SetWorld(world);
    cursor->SetSpace(cell);
    // A mask of 1 alone would leave out the World's own collision space.
    std::uint32_t category = 3;
    cursor->ExecuteCommand(Cursor::kSetCursorRayCategoryBits, &category);
    std::uint32_t off = 0;
    // Keeps edge navigation from moving the camera in the event tests; the navigation test turns
    // it back on.
    cursor->ExecuteCommand(Cursor::kSetCursorEnableCameraNavigation, &off);
    cursor->SetUseScript(true);
    for (int id : {int{Cursor::kOnCursorEnter1}, int{Cursor::kOnCursorExit1}, kEnterGroup32, kExitGroup32}) {
      cursor->GetScripts()->push_back({"Event", "", id, 0});
    }
    over = static_cast<OverObject*>(cursor->AddChild(std::make_unique<OverObject>()));
    over->SetName("OnCursorOver1");
    cursor->ExecuteCommand(kCommandInitializeNewObject, nullptr);
    cursor->Precalculate();
    Look();
  }

  // A geometry without a body; group 1 and the click group see it.
  Object& AddBox(const Vector3& at) {
    Object& object = *CreateObject(kClassObject, nullptr, *cell, "Box");
    object.SetSpace(cell);
    object.SetInheritOrientation(false);
    object.SetPosition(at, true);
    object.SetUsePhysics(true);
    GeometryRecord& geometry = object.AddGeometry();
    geometry.info = kGeometryBox;
    geometry.dimension = {2, 2, 2};
    // Sets bit 0 and bit 31, which is 0x80000001.
    geometry.collisionBits = 1u | (1u << 31);
    geometry.categoryBits = 1;
    object.ExecuteCommand(kCommandCreatePhysics, nullptr);
    return object;
  }

  // FrameAt calls this after every frame, so each ray in a test starts from the origin looking
  // along +Z, even after edge navigation has moved the camera.
  static void Look() {
    ViewState& view = GetEngineServices()->GetView();
    view.SetCameraLookAt({0, 0, 0}, {0, 0, 1});
    view.SetProjection(0.8f, 2.0f, 1.0f, 1000.0f);
  }

  // One frame 0.1 s after the last with the cursor at a point of the
  // 800 x 600 reference screen.
  void FrameAt(float x, float y) {
    SetCursor(true, x, y);
    // Each frame sees exactly 0.1 s pass; the navigation speeds in the edge test are worked out
    // from that step.
    ManualWorldClock::Now() += 0.1;
    Frame();
    Look();
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& [id, sender] : cursor->raised) ids.push_back(id);
    return ids;
  }

  World* world = nullptr;
  Space* cell = nullptr;
  Object* box = nullptr;
  LoggedCursor* cursor = nullptr;
  OverObject* over = nullptr;
};

// On the 800 x 600 screen, (400, 300) is the centre and aims straight at the box, while (20, 20)
// misses it. Only group one raises events here because no button is pressed. The position check
// works out to 20 * 64 / 800 = 1.6.
TEST_F(CursorTest, MovingOverABoxEntersAndLeavesGroupOne) {
  FrameAt(20, 20);
  EXPECT_TRUE(cursor->raised.empty());
  FrameAt(400, 300);
  ASSERT_EQ(cursor->raised.size(), 1u);
  EXPECT_EQ(cursor->raised[0], RaisedLog::value_type(Cursor::kOnCursorEnter1, box));
  EXPECT_EQ(over->starts, 1);
  EXPECT_NEAR(cursor->GetRayHitPosition().z, 4.0f, 1e-3f);
  Vector3 normal;
  cursor->ExecuteCommand(Cursor::kGetCursorRayHitNormal, &normal);
  EXPECT_NEAR(normal.z, -400.0f, 1e-2f);
  FrameAt(410, 300);  // still over it: nothing
  EXPECT_EQ(cursor->raised.size(), 1u);
  FrameAt(20, 20);
  ASSERT_EQ(cursor->raised.size(), 2u);
  EXPECT_EQ(cursor->raised[1], RaisedLog::value_type(Cursor::kOnCursorExit1, box));
  EXPECT_EQ(over->stops, 1);
  // The cursor follows the screen point.
  EXPECT_NEAR(cursor->GetPosition().x, 20 * 64.0f / 800, 1e-4f);
}

// The press frame raises nothing for group thirty-two. The release frame raises group thirty-two's
// enter, and the frame after that raises its exit.
TEST_F(CursorTest, AReleasedButtonClicksThroughGroupThirtyTwo) {
  FrameAt(400, 300);
  platform::PushButton(SDL_BUTTON_LEFT, true);
  FrameAt(400, 300);
  platform::PushButton(SDL_BUTTON_LEFT, false);
  FrameAt(400, 300);
  EXPECT_EQ(Ids(), (std::vector<int>{Cursor::kOnCursorEnter1, kEnterGroup32}));
  FrameAt(400, 300);
  EXPECT_EQ(Ids(), (std::vector<int>{Cursor::kOnCursorEnter1, kEnterGroup32, kExitGroup32}));
}

// A release whose press the cursor did not see (the button held while the
// cursor was off, or while a level with it loaded) clicks nothing.
TEST_F(CursorTest, AButtonPressedWhileTheCursorWasOffClicksNothing) {
  // The cursor is off when the button goes down. After it is switched back on, it raises only
  // group one's enter, and the release produces no group thirty-two event.
  std::uint32_t enable = 0;
  cursor->ExecuteCommand(Cursor::kSetCursorEnable, &enable);
  platform::PushButton(SDL_BUTTON_LEFT, true);
  FrameAt(400, 300);
  enable = 1;
  cursor->ExecuteCommand(Cursor::kSetCursorEnable, &enable);
  FrameAt(400, 300);
  platform::PushButton(SDL_BUTTON_LEFT, false);
  FrameAt(400, 300);
  EXPECT_EQ(Ids(), (std::vector<int>{Cursor::kOnCursorEnter1}));
}

// The second Cursor has no script entries, so its first group reports hasScript 0, yet its
// OnCursorOver1 child is still sent ActionStart.
TEST_F(CursorTest, AGroupWithoutAScriptStillStartsItsOverObject) {
  cursor->GetScripts()->clear();
  Cursor& plain = *static_cast<Cursor*>(CreateObject(kClassCursor, nullptr, *cell, "Plain"));
  plain.SetSpace(cell);
  std::uint32_t category = 3, off = 0;
  plain.ExecuteCommand(Cursor::kSetCursorRayCategoryBits, &category);
  plain.ExecuteCommand(Cursor::kSetCursorEnableCameraNavigation, &off);
  auto& plainOver = *static_cast<OverObject*>(plain.AddChild(std::make_unique<OverObject>()));
  plainOver.SetName("OnCursorOver1");
  plain.Precalculate();
  FrameAt(400, 300);
  EXPECT_EQ(plainOver.starts, 1);
  EXPECT_EQ(plain.GetGroup(0).hasScript, 0);
}

// With the box and the over object both deleted, the next frame still raises group one's exit,
// with a null sender, and a later frame raises nothing further.
TEST_F(CursorTest, ADeletedHitObjectStillExitsWithoutASender) {
  FrameAt(400, 300);
  box->Delete(false);
  over->Delete(false);
  FrameAt(400, 300);
  ASSERT_EQ(cursor->raised.size(), 2u);
  EXPECT_EQ(cursor->raised[1], RaisedLog::value_type(Cursor::kOnCursorExit1, static_cast<Object*>(nullptr)));
  FrameAt(400, 300);
  EXPECT_EQ(cursor->raised.size(), 2u);
}

// The source has seen a hit, but the copy starts with no previous hit and no entered or over
// object.
TEST_F(CursorTest, ACopiedCursorStartsWithEmptyGroups) {
  FrameAt(400, 300);
  ASSERT_TRUE(cursor->GetGroup(0).previousSeen);
  Object& copy = *CreateObject(kClassCursor, cursor, *cell, "Copy");
  const auto& copied = static_cast<Cursor&>(copy);
  EXPECT_FALSE(copied.GetGroup(0).previousSeen);
  EXPECT_EQ(copied.GetGroup(0).enteredObject.Get(), nullptr);
  EXPECT_EQ(copied.GetGroup(0).overObject.Get(), nullptr);
}

// With no space the ray hits nothing, so the next frame exits group one as if the cursor had moved
// off the box.
TEST_F(CursorTest, ACursorInNoSpaceSeesNoHit) {
  FrameAt(400, 300);
  cursor->SetSpace(nullptr);
  FrameAt(400, 300);
  EXPECT_EQ(Ids(), (std::vector<int>{Cursor::kOnCursorEnter1, Cursor::kOnCursorExit1}));
}

TEST_F(CursorTest, EdgeNavigationSpeedsUpClampsAndSlowsDown) {
  auto& camera = *static_cast<Camera*>(CreateObject(kClassCamera, nullptr, *cell, "Camera"));
  camera.SetInheritOrientation(false);
  GetActiveCameraTable().Set(0, &camera);
  std::uint32_t on = 1;
  cursor->ExecuteCommand(Cursor::kSetCursorEnableCameraNavigation, &on);
  // Reuses on (1) to make the camera's position follow the navigation speeds.
  cursor->ExecuteCommand(Cursor::kSetCursorCameraControlPosition, &on);
  float border = 4;
  cursor->ExecuteCommand(Cursor::kSetCursorCameraNavigationBorder, &border);
  // Acceleration 20 and deceleration 40 per second, at most 10; frames of 0.1 s.
  struct Step {
    float x, y;
    int frames;
    float vx, vz;
  };
  // At 0.1 s per frame, acceleration adds 2 and deceleration takes off 4. The left edge gives -2,
  // -4, -6; five more frames reach -16, clamped to -10. At the centre one frame gives -6, then -2,
  // then 0. At the top left both axes run 3 frames to -6 and 6. At the bottom right both turn back
  // by 2 per frame over 2 frames, giving -2 and 2.
  const Step steps[] = {
      {0, 300, 3, -6, 0},     // left edge
      {0, 300, 5, -10, 0},    // clamped
      {400, 300, 1, -6, 0},   // slowing down
      {400, 300, 2, 0, 0},    // down to 2, then snapped to 0
      {0, 0, 3, -6, 6},       // top left: both at once
      {800, 600, 2, -2, 2},   // bottom right turns both back
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.x << ", " << step.y);
    for (int i = 0; i < step.frames; ++i) FrameAt(step.x, step.y);
    EXPECT_NEAR(cursor->GetCameraVelocity().x, step.vx, 1e-3f);
    EXPECT_NEAR(cursor->GetCameraVelocity().z, step.vz, 1e-3f);
  }
  // With CameraControlPosition the camera moved by the speeds.
  EXPECT_NE(camera.GetPosition().x, 0.0f);
  // Clears the table so the camera built in this test is not left active after it.
  GetActiveCameraTable().Clear();
}

// Saves, loads and resaves at versions 67 and 70. A version-67 record reads the saved y of 2 back
// as 20, yet the resave still matches the first save byte for byte.
TEST_F(CursorTest, SaveLoadSaveGivesIdenticalBytes) {
  float length = 42;
  cursor->ExecuteCommand(Cursor::kSetCursorRayLength, &length);
  Vector3 speed{1, 2, 3};
  cursor->ExecuteCommand(Cursor::kSetCursorCameraAccSpeed, &speed);
  for (int version : {67, 70}) {
    SCOPED_TRACE(version);
    const std::vector<std::uint8_t> first = SaveRecord(*cursor, version);
    const std::unique_ptr<Cursor> copy = LoadRecord<Cursor>(kClassCursor, first, version);
    ASSERT_NE(copy, nullptr);
    Vector3 read;
    copy->ExecuteCommand(Cursor::kGetCursorCameraAccSpeed, &read);
    EXPECT_FLOAT_EQ(read.y, version >= 68 ? 2.0f : 20.0f);
    EXPECT_EQ(SaveRecord(*copy, version), first);
  }
}

}  // namespace
}  // namespace tge::test
