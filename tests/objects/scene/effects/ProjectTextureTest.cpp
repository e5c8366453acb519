// ProjectTexture: nothing without a global collector, the triangles it
// gathers, a texture matrix that puts the image centre on its axis, frustums
// that are none, and its file record.
#include <algorithm>
#include <cmath>

#include "core/world/ActiveCameraTable.h"
#include "core/math/Quaternion.h"
#include "objects/scene/Camera.h"
#include "objects/scene/effects/ProjectTexture.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/GroundFixture.h"

namespace tge::test {
namespace {

// Each test starts with the camera at (3, 6, −8) looking at the origin.
class ProjectTextureTest : public GroundFixture {
 protected:
  void SetUp() override {
    GroundFixture::SetUp();
    AddMaterial("Slide");
    View().SetCameraLookAt({3, 6, -8}, {0, 0, 0});
  }

  // A projector 4 above the origin looking straight down.
  ProjectTexture& NewProjector() {
    ProjectTexture& projector = Add<ProjectTexture>(kClassProjectTexture, "Projector");
    std::string slide = "Slide";
    projector.ExecuteCommand(ProjectTexture::kSetProjectTextureMaterial, &slide);
    projector.SetPosition({0, 4, 0}, false);
    Quaternion down;
    // A quarter turn about x points the projector straight down.
    QuaternionFromAxisAngle(down, {1, 0, 0}, 1.5707964f);
    projector.SetRotation(down, false);
    projector.Precalculate();
    return projector;
  }

  // Scans every list up to kListCallbacks and returns the first primitives command, or null.
  const PrimitivesCommand* Queued() {
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const auto* c : SceneFixture::Queued<PrimitivesCommand>(list)) {
        if (c->kind == RenderCommandKind::kPrimitives) return c;
      }
    }
    return nullptr;
  }

  // Where a world point lands in the texture.
  static std::pair<float, float> TextureAt(const Matrix4& texture, const Matrix4& view, const Vector3& world) {
    Vector3 eye;
    Vector3TransformCoord(eye, world, view);
    const float in[4] = {eye.x, eye.y, eye.z, 1};
    float out[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 4; ++i) out[j] += in[i] * texture.m[i * 4 + j];
    }
    // The perspective divide: u = x/w and v = y/w.
    return {out[0] / out[2], out[1] / out[2]};
  }
};

TEST_F(ProjectTextureTest, WithoutAGlobalCollectorItMakesNoListAndDrawsNothing) {
  ProjectTexture& projector = NewProjector();
  // With no global collector, no triangle list is made.
  EXPECT_EQ(projector.GetTriangleList(), nullptr);
  Queue().Reset();
  projector.Draw();
  EXPECT_EQ(Queued(), nullptr);
}

TEST_F(ProjectTextureTest, QueuesTheGatheredTrianglesWithItsTextureMatrix) {
  Space& yard = AddGround(6, 2.0f, 40, true);
  AddGlobalCollector(yard);
  ProjectTexture& projector = NewProjector();
  ASSERT_NE(projector.GetTriangleList(), nullptr);
  // The list has room for 4000 triangles.
  EXPECT_EQ(projector.GetTriangleList()->capacity, 4000u);
  Queue().Reset();
  projector.Draw();
  const PrimitivesCommand* queued = Queued();
  ASSERT_NE(queued, nullptr);
  // The command draws exactly the triangles that were gathered.
  EXPECT_EQ(queued->count, projector.GetTriangleList()->count);
  EXPECT_GT(queued->count, 0u);
  ASSERT_NE(queued->projection, nullptr);
  // The queued projection equals the texture matrix element by element.
  EXPECT_TRUE(std::equal(std::begin(queued->projection->m), std::end(queued->projection->m),
                         std::begin(projector.GetTextureMatrix().m)));
  // The vertices are opaque white.
  EXPECT_EQ(static_cast<const ColourVertex*>(queued->vertices)[0].colour, 0xFFFFFFFFu);

  const Matrix4& view = View().GetViewMatrix();
  const auto [u, v] = TextureAt(projector.GetTextureMatrix(), view, {0, 0, 0});
  // The origin lies straight below the projector, so it maps to the texture's centre.
  EXPECT_NEAR(u, 0.5f, 1e-4);
  EXPECT_NEAR(v, 0.5f, 1e-4);
  // The frustum's edge, depth 4 and half-width 4 tan(0.5) x aspect, is the
  // texture's edge.
  const float edge = 4.0f * std::tan(0.5f) * 1.333f;
  EXPECT_NEAR(TextureAt(projector.GetTextureMatrix(), view, {edge, 0, 0}).first, 1.0f, 1e-3);
}

TEST_F(ProjectTextureTest, AFrustumThatIsNoneDrawsNothing) {
  Space& yard = AddGround(2, 2.0f, 40, true);
  AddGlobalCollector(yard);
  // Field of view 0, field of view 3.2 (over π), aspect 0 and far 0.05 each leave no frustum, so
  // nothing is queued.
  const std::pair<std::uint32_t, float> bad[] = {{ProjectTexture::kSetProjectTextureFov, 0.0f},
                                                 {ProjectTexture::kSetProjectTextureFov, 3.2f},
                                                 {ProjectTexture::kSetProjectTextureAspect, 0.0f},
                                                 {ProjectTexture::kSetProjectTextureFar, 0.05f}};
  for (const auto& [id, value] : bad) {
    ProjectTexture& projector = NewProjector();
    Send(projector, id, value);
    Queue().Reset();
    projector.Draw();
    EXPECT_EQ(Queued(), nullptr) << id;
  }
  ProjectTexture& fine = NewProjector();
  // A near plane of 0.5 still leaves a frustum, so this projector draws.
  Send(fine, ProjectTexture::kSetProjectTextureNear, 0.5f);
  Queue().Reset();
  fine.Draw();
  EXPECT_NE(Queued(), nullptr);
}

TEST_F(ProjectTextureTest, RecordRoundTrips) {
  ProjectTexture& projector = Add<ProjectTexture>(kClassProjectTexture, "Projector");
  std::string slide = "Slide";
  projector.ExecuteCommand(ProjectTexture::kSetProjectTextureMaterial, &slide);
  Send(projector, ProjectTexture::kSetProjectTextureFov, 0.7f);
  std::unique_ptr<ProjectTexture> loaded = RoundTrip(projector);
  ASSERT_NE(loaded, nullptr);
  // Saving the loaded copy gives the same record as saving the original.
  EXPECT_EQ(Save(*loaded), Save(projector));
}

}  // namespace
}  // namespace tge::test
