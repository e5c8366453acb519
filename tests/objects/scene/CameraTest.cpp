// Camera: the viewport slots, the projection hand-over, the view of each
// type, the follow camera in front of walls, the file record's gates, and
// the World's post pass drawing through the active camera's Space.
#include <cmath>

#include "core/world/ActiveCameraTable.h"
#include "objects/scene/Camera.h"
#include "objects/scene/Mesh.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

// Camera tests run on the scene fixture, with one helper that builds a camera of a given type
// under any parent.
class CameraTest : public SceneFixture {
 protected:
  // Adds a camera named "Camera" under parent and returns a reference to the object the tree now
  // holds. The type is set through the command path, so anything that command does on a type
  // change runs before the camera is placed at `at`.
  Camera& NewCamera(Object& parent, std::uint32_t type, const Vector3& at) {
    Camera& camera = Add<Camera>(parent, kClassCamera, "Camera");
    Send(camera, Camera::kSetCameraType, type);
    camera.SetPosition(at, false);
    return camera;
  }
};

// Slot 0 of the active camera table is empty at first, so the first camera's Update claims it. The
// second camera's Update finds the slot taken and stays inactive. The activate command then moves
// the slot to the second camera and takes it from the first. Destroying the second camera leaves
// slot 0 empty; it does not hand the slot back to the first camera.
TEST_F(CameraTest, FirstUpdateTakesAnEmptySlotAndActivationMovesIt) {
  Camera& first = NewCamera(*engine, kCameraFixed, {});
  Camera& second = NewCamera(*engine, kCameraFixed, {});
  first.Update();
  second.Update();
  EXPECT_TRUE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  second.ExecuteCommand(Camera::kSetCameraActive, nullptr);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first.IsActive());
  DestroyObjectTree(engine->DetachChild(second));
  EXPECT_EQ(GetActiveCameraTable().Get(0), nullptr);
}

// Viewport 7 lies past the table's range, so the setter stores 3, the last slot, and Activate
// registers the camera there.
TEST_F(CameraTest, ViewportsAboveTheTableTakeTheLastSlot) {
  Camera& camera = NewCamera(*engine, kCameraFixed, {});
  Send(camera, Camera::kSetCameraViewport, std::uint32_t{7});
  EXPECT_EQ(camera.GetViewport(), 3u);
  camera.Activate();
  EXPECT_EQ(GetActiveCameraTable().Get(3), &camera);

  // The same for a file that names viewport 9: the viewport is the record's last word.
  std::vector<std::uint8_t> bytes = Save(camera);
  // Overwriting the first of the record's last four bytes turns the stored 3 into 9. The loader
  // then clamps 9 back to 3, the same way the setter does.
  bytes[bytes.size() - 4] = 9;
  std::unique_ptr<Camera> loaded = Load<Camera>(kClassCamera, bytes, SerializeStream::kLatestVersion);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetViewport(), 3u);
}

// A field of view set while the camera is inactive does not reach the view. Activate hands the
// camera's current value over, and from then on each setter passes straight through. The far
// distance of 200 comes from the camera with no setter called.
TEST_F(CameraTest, ProjectionReachesTheViewOnlyFromTheActiveCamera) {
  Camera& camera = NewCamera(*engine, kCameraFixed, {});
  const float before = View().GetFieldOfView();
  Send(camera, Camera::kSetCameraFov, 0.5f);
  EXPECT_FLOAT_EQ(View().GetFieldOfView(), before);
  camera.Activate();
  EXPECT_FLOAT_EQ(View().GetFieldOfView(), 0.5f);
  Send(camera, Camera::kSetCameraFov, 0.7f);
  EXPECT_FLOAT_EQ(View().GetFieldOfView(), 0.7f);
  EXPECT_FLOAT_EQ(View().GetFarDistance(), 200.0f);
}

// Every camera sits under a pivot at (0, 0, 10). The look-at case expects the view to aim at that
// pivot position, even though no target is ever set on the camera.
TEST_F(CameraTest, EachTypeSetsItsView) {
  Object& pivot = Add<Object>(kClassObject, "Pivot");
  pivot.SetPosition({0, 0, 10}, false);
  struct Case {
    std::uint32_t type;
    Vector3 eye, target;
  };
  // The fixed and free-fly cameras look along their own axis; type 7 sets
  // no view (the view keeps the previous case's) but the projection.
  const Case cases[] = {
      {kCameraFixed, {1, 2, 3}, {1, 2, 4}},
      {kCameraLookAt, {1, 2, 3}, {0, 0, 10}},
      {kCameraFreeFly, {4, 0, 0}, {4, 0, 1}},
      {7, {4, 0, 0}, {4, 0, 1}},
  };
  // Each case gets its own field of view, 0.25 + type / 10. Type 7, for example, gets 0.95. The
  // final check therefore proves that case's own projection was applied, even where its view was
  // not.
  for (const Case& c : cases) {
    Camera& camera = NewCamera(pivot, c.type, {});
    camera.SetWSOrientation(true);
    camera.SetPosition(c.eye, false);
    Send(camera, Camera::kSetCameraFov, 0.25f + static_cast<float>(c.type) / 10);
    camera.ApplyView();
    EXPECT_FLOAT_EQ(View().GetCameraPosition().x, c.eye.x) << c.type;
    EXPECT_FLOAT_EQ(View().GetCameraPosition().z, c.eye.z) << c.type;
    const Vector3 forward = View().GetCameraForward();
    Vector3 toTarget;
    Vector3Subtract(toTarget, c.target, c.eye);
    Vector3Normalize(toTarget, toTarget);
    // A dot product of the unit forward vector with the unit direction to the target near 1 means
    // both point the same way. For type 7 this matches only because its case repeats the free-fly
    // case's eye and target.
    EXPECT_NEAR(Vector3Dot(forward, toTarget), 1.0f, 1e-5f) << c.type;
    EXPECT_FLOAT_EQ(View().GetFieldOfView(), 0.25f + static_cast<float>(c.type) / 10);
  }
}

// The absolute path "/Hero" finds the object added under the engine root. The getter returns the
// stored text, not a path rebuilt from the object. A path that resolves to nothing clears the
// target object.
TEST_F(CameraTest, TargetPathResolvesFromTheCameraAndStaysAsText) {
  Object& hero = Add<Object>(kClassObject, "Hero");
  Camera& camera = NewCamera(*engine, kCameraLookAt, {});
  std::string path = "/Hero";
  camera.ExecuteCommand(Camera::kSetCameraTarget, &path);
  EXPECT_EQ(camera.GetTargetObject(), &hero);
  std::string read;
  camera.ExecuteCommand(Camera::kGetCameraTarget, &read);
  EXPECT_EQ(read, "/Hero");
  path = "/Nobody";
  camera.ExecuteCommand(Camera::kSetCameraTarget, &path);
  EXPECT_EQ(camera.GetTargetObject(), nullptr);
}

// From these cases: a file at version 37 loses the camera type, target and viewport. Version 39
// keeps the type, version 41 also keeps the target, and version 81 keeps the viewport as well.
TEST_F(CameraTest, OlderFilesDropTheFieldsTheirVersionLacked) {
  Camera& camera = NewCamera(*engine, kCameraFreeFly, {});
  std::string path = "/Hero";
  camera.ExecuteCommand(Camera::kSetCameraTarget, &path);
  Send(camera, Camera::kSetCameraViewport, std::uint32_t{2});
  struct Case {
    int version;
    std::uint32_t type;
    const char* target;
    std::uint32_t viewport;
  };
  for (const Case& c : {Case{37, kCameraFixed, "", 0}, Case{39, kCameraFreeFly, "", 0},
                        Case{41, kCameraFreeFly, "/Hero", 0}, Case{81, kCameraFreeFly, "/Hero", 2}}) {
    std::unique_ptr<Camera> loaded = RoundTrip(camera, c.version);
    ASSERT_NE(loaded, nullptr) << c.version;
    EXPECT_EQ(loaded->GetType(), c.type) << c.version;
    std::string target;
    loaded->ExecuteCommand(Camera::kGetCameraTarget, &target);
    EXPECT_EQ(target, c.target) << c.version;
    EXPECT_EQ(loaded->GetViewport(), c.viewport) << c.version;
  }
}

// A room with a wall whose near face stands 1.5 units behind the hero, and
// a follow camera 4 units behind the hero.
class FollowCameraTest : public CameraTest {
 protected:
  // The wall box is 1 unit deep and centred at z = -2, so its near face is at z = -1.5. Collision
  // entries are resolved before the geometry is built, the same order Start uses. The build must
  // succeed, or the follow tests would see no wall.
  void SetUp() override {
    CameraTest::SetUp();
    AddBoxGeometry("Wall", {0, 0, -2}, {10, 10, 1});
    room = &AddSpace(*engine, "Room", {}, 20);
    room->AddCollisionEntry("Wall");
    hero = &Add<Object>(*room, kClassObject, "Hero");
    hero->SetPosition({0, 0, 0}, false);
    camera = &NewCamera(*room, kCameraFollow, {});
    camera->SetTargetObject(hero);
    room->Precalculate();
    room->ResolveCollisionEntries();
    ASSERT_TRUE(room->BuildCollisionGeometries());
  }

  Space* room = nullptr;
  Object* hero = nullptr;
  Camera* camera = nullptr;
};

// Before its first Update, the follow camera sits 4 units behind the hero, at z = -4. After the
// Update it stops at -1.25, which is 0.25 in front of the wall face at -1.5, and it still looks at
// the hero at z = 0.
TEST_F(FollowCameraTest, StartsBehindItsTargetAndStopsInFrontOfTheWall) {
  EXPECT_FLOAT_EQ(camera->GetPositionWS().z, -4.0f);
  camera->Update();
  EXPECT_TRUE(camera->IsActive());
  EXPECT_NEAR(camera->GetPositionWS().z, -1.25f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->GetLookAtPoint().z, 0.0f);
}

// With smoothing 0.9 the camera moves 0.1 of the way on its own and the wall adds 0.2. That makes
// 0.3 × 2.75 of the way, so z goes from -4 to -3.175.
TEST_F(FollowCameraTest, SmoothingMovesAShareOfTheWayEachFrame) {
  Send(*camera, Camera::kSetCameraPositionSmooth, 0.9f);
  camera->Update();
  // 1 - 0.9 + 0.2 of the way from -4 to -1.25: the wall's pull adds 0.2.
  EXPECT_NEAR(camera->GetPositionWS().z, -4.0f + 0.3f * 2.75f, 1e-4f);
}

// The cube at z = 5 in the room must come out as exactly one opaque mesh part. The room is stamped
// with the engine World's current frame, which shows the post pass walked that Space.
TEST_F(FollowCameraTest, PostPassAppliesTheViewAndDrawsTheCamerasSpace) {
  AddCubeMesh("Cube");
  Mesh& mesh = Add<Mesh>(*room, kClassMesh, "Box");
  mesh.SetPosition({0, 0, 5}, false);
  mesh.AddMesh("Cube");
  camera->Update();
  // The queue is reset so that only commands from this post pass are counted.
  Queue().Reset();
  engine->GetEngineWorld().PostPass();
  EXPECT_NEAR(View().GetCameraPosition().z, -1.25f, 1e-4f);
  EXPECT_FLOAT_EQ(View().GetCameraTarget().z, 0.0f);
  EXPECT_EQ(Queued<MeshPartCommand>(kListOpaque).size(), 1u);
  EXPECT_EQ(room->GetLastDrawnFrame(), engine->GetEngineWorld().GetFrameStamp());

  // A camera of another World is that World's to draw.
  camera->SetWorld(nullptr);
  // The queue is reset again, so an empty list proves that the camera with no World drew nothing.
  Queue().Reset();
  engine->GetEngineWorld().PostPass();
  EXPECT_TRUE(Queued<MeshPartCommand>(kListOpaque).empty());
}

// Two Worlds, each with a Space its own camera sees: every frame counts the
// cells of both walks once, whatever the order of the passes.
TEST_F(CameraTest, DrawnCellCountIsFrameWide) {
  // The second World is activated and given its own Space and camera, on viewport 1, so that both
  // cameras hold table slots. Each Space is precalculated before its camera is activated.
  Space& near = AddSpace(*engine, "Near", {}, 20);
  Camera& first = NewCamera(near, kCameraFixed, {});
  auto& other = Add<World>(*engine, kClassWorld, "Other");
  other.SetActive(true);
  Space& far = AddSpace(other, "Far", {}, 20);
  Camera& second = NewCamera(far, kCameraFixed, {});
  Send(second, Camera::kSetCameraViewport, std::uint32_t{1});
  near.Precalculate();
  other.Precalculate();
  first.Activate();
  second.Activate();
  ASSERT_EQ(second.GetWorld(), &other);
  engine->SetRunning(true);
  for (int frame = 1; frame <= 2; ++frame) {
    engine->RunFrame();
    // Two Space walks give a count of 2 on both frames. The count is therefore reset each frame
    // rather than summed across frames.
    EXPECT_EQ(World::GetDrawnCellCount(), 2) << frame;
    EXPECT_EQ(near.GetLastDrawnFrame(), engine->GetEngineWorld().GetFrameStamp());
    // Each Space carries the frame stamp of its own World, not the engine World's.
    EXPECT_EQ(far.GetLastDrawnFrame(), other.GetFrameStamp());
  }
}

}  // namespace
}  // namespace tge::test
