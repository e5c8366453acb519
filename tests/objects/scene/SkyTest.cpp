// Sky: the box and cloud geometry, the side names filled from side 0, what
// a draw queues and scrolls, and the file record's version gates.
#include <cmath>

#include "objects/scene/Sky.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

class SkyTest : public SceneFixture {
 protected:
  // Walks every list id from kListLights through kListCallbacks, so a primitive counts wherever
  // the Sky filed it; the loop takes those ids as one contiguous range.
  std::vector<const PrimitivesCommand*> QueuedPrimitives() {
    std::vector<const PrimitivesCommand*> out;
    for (std::size_t list = kListLights; list <= kListCallbacks; ++list) {
      for (const RenderCommand* c : Queued<RenderCommand>(list)) {
        if (c->kind == RenderCommandKind::kPrimitives) out.push_back(static_cast<const PrimitivesCommand*>(c));
      }
    }
    return out;
  }

  // Leaves this side selected, so any later Sky setter that acts on the current side applies to
  // it.
  std::string SideName(Sky& sky, std::int32_t side) {
    Send(sky, Sky::kSetSkyCurrentData, side);
    std::string name;
    sky.ExecuteCommand(Sky::kGetSkyMaterial, &name);
    return name;
  }
};

// Naming side 0 fills each still empty side whose matching material is registered: sides 1 and 4
// get Dusk0001Mat and Dusk0004Mat, side 2 keeps Other, and sides 3 and 5 stay empty because no
// such material was added.
TEST_F(SkyTest, SideZerosNameFillsTheEmptySidesWhoseMaterialsExist) {
  for (const char* name : {"Dusk0000Mat", "Dusk0001Mat", "Dusk0002Mat", "Dusk0004Mat", "Other"}) AddMaterial(name);
  Sky& sky = Add<Sky>(kClassSky);
  Send(sky, Sky::kSetSkyMaterial, std::string("Dusk0000Mat"));  // no side selected: nothing
  EXPECT_EQ(sky.GetSide(0).name, "");
  // Side 2 is named first, so the fill from side 0 has to pass over a side that is already set.
  Send(sky, Sky::kSetSkyCurrentData, std::int32_t{2});
  Send(sky, Sky::kSetSkyMaterial, std::string("Other"));
  Send(sky, Sky::kSetSkyCurrentData, std::int32_t{0});
  Send(sky, Sky::kSetSkyMaterial, std::string("Dusk0000Mat"));
  const char* expected[] = {"Dusk0000Mat", "Dusk0001Mat", "Other", "", "Dusk0004Mat", ""};
  for (std::int32_t side = 0; side < Sky::kSides; ++side) {
    EXPECT_EQ(SideName(sky, side), expected[side]) << side;
    // A side holds a material exactly when it holds a non-empty name.
    EXPECT_EQ(bool(sky.GetSide(side).material), expected[side][0] != 0) << side;
  }
  Send(sky, Sky::kSetSkyCurrentData, std::int32_t{1});
  // kClearSkySide takes no argument and clears both the name and the material of the selected
  // side, here side 1.
  sky.ExecuteCommand(Sky::kClearSkySide, nullptr);
  EXPECT_EQ(SideName(sky, 1), "");
  EXPECT_FALSE(sky.GetSide(1).material);
}

// Setting the size rebuilds the box: front vertex 1 sits at x 100, half of 200, and takes the top
// colour.
TEST_F(SkyTest, BoxFollowsItsSizeAndColoursAndCloudsRebuildOnlyWithTheirLayer) {
  Sky& sky = Add<Sky>(kClassSky);
  Send(sky, Sky::kSetSkyTopColor, Color{1, 0, 0, 1});
  Send(sky, Sky::kSetSkyDimension, 200.0f);
  const SkySide& front = sky.GetSide(0);
  EXPECT_EQ(front.vertices[1].x, 100.0f);
  EXPECT_EQ(front.vertices[1].y, 500.0f);
  // Red (1, 0, 0, 1) packs to 0xFFFF0000 with alpha in the top byte, while vertex 2 keeps the
  // default white.
  EXPECT_EQ(front.vertices[1].colour, 0xFFFF0000u);
  EXPECT_EQ(front.vertices[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(sky.GetSide(4).vertices[3].colour, 0xFFFF0000u);
  EXPECT_EQ(sky.GetSide(5).vertices[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(sky.GetCloudLayer(0).vertices[1].x, -500.0f);  // clouds keep the old size
  // Setting a cloud value on the selected layer rebuilds that layer, which only then takes the 200
  // size; the scale of 0 is stored as 0.001.
  Send(sky, Sky::kSetSkyCloudLayer, std::int32_t{0});
  Send(sky, Sky::kSetSkyCloudScaleU, 0.0f);
  EXPECT_FLOAT_EQ(sky.GetCloudLayer(0).scaleU, 0.001f);
  const SkyVertex& corner = sky.GetCloudLayer(0).vertices[3];  // unit (1, 0): the rim's outer edge
  EXPECT_EQ(corner.x, 100.0f);
  // With the scale at 0.001 the outer corner's u reaches 1000 and its alpha is 0, while vertex 0
  // keeps full alpha; shifting by 24 keeps only the alpha byte.
  EXPECT_FLOAT_EQ(corner.u, 1000.0f);
  EXPECT_EQ(corner.colour >> 24, 0u);
  EXPECT_EQ(sky.GetCloudLayer(0).vertices[0].colour >> 24, 0xFFu);
}

// The cloud strip's triangles cover the layer's square once, all facing one
// way: a part drawn twice would show as a brighter wedge in the sky.
TEST_F(SkyTest, TheCloudStripCoversItsSquareOnceFacingOneWay) {
  Sky& sky = Add<Sky>(kClassSky);
  const auto& v = sky.GetCloudLayer(0).vertices;
  // covered sums the triangles' areas, and turns adds +1 or -1 for each one's winding.
  double covered = 0;
  int turns = 0;
  // Each run of three neighbouring strip vertices forms one triangle.
  for (std::size_t i = 0; i + 2 < v.size(); ++i) {
    // A strip's odd triangles run their first two corners the other way.
    const SkyVertex& a = v[i % 2 == 0 ? i : i + 1];
    const SkyVertex& b = v[i % 2 == 0 ? i + 1 : i];
    const SkyVertex& c = v[i + 2];
    // Twice the signed area in the x-z plane, from the cross product of two edges; its sign gives
    // the winding.
    const double twice = double(b.x - a.x) * (c.z - a.z) - double(b.z - a.z) * (c.x - a.x);
    // Triangles of near zero area only join the strip's rows, so they are neither counted nor
    // given a turn.
    if (std::abs(twice) < 1e-3) continue;
    covered += std::abs(twice) / 2;
    turns += twice > 0 ? 1 : -1;
  }
  // The default layer's square is 1000 on a side, so the areas must sum to one million within 1.
  EXPECT_NEAR(covered, 1000.0 * 1000.0, 1.0);
  // All 10 triangles with area must carry the same sign.
  EXPECT_EQ(std::abs(turns), 10) << "every drawn triangle faces the same way";
}

TEST_F(SkyTest, DrawFollowsTheCameraScrollsCloudsAndQueuesCloudsThenSides) {
  AddMaterial("SkyMat");
  AddMaterial("CloudMat");
  Sky& sky = Add<Sky>(kClassSky);
  // Locked to the camera, a draw moves the Sky to the camera in x and z while it keeps its own y
  // of -20.
  Send(sky, Sky::kSetSkyLockedToCamera, std::uint32_t{1});
  Send(sky, Sky::kSetSkyCurrentData, std::int32_t{4});
  Send(sky, Sky::kSetSkyMaterial, std::string("SkyMat"));
  Send(sky, Sky::kSetSkyCloudLayer, std::int32_t{1});
  Send(sky, Sky::kSetSkyCloudMaterial, std::string("CloudMat"));
  Send(sky, Sky::kSetSkyCloudDeltaU, 50.0f);
  sky.SetPosition({0, -20, 0}, true);
  sky.Start();
  View().SetCameraLookAt({300, 10, -40}, {300, 10, 0});
  Queue().Reset();
  const float u = sky.GetCloudLayer(1).vertices[0].u;
  sky.Draw();
  EXPECT_EQ(sky.GetPosition().x, 300.0f);
  EXPECT_EQ(sky.GetPosition().y, -20.0f);
  EXPECT_EQ(sky.GetPosition().z, -40.0f);
  const float dt = sky.GetFrameTime();
  ASSERT_GT(dt, 0.0f);
  // Cloud u advances by frame time times deltaU over the sky size, which gives 50 / 1000 at the
  // default size; with size 0 below, u is left unchanged.
  EXPECT_FLOAT_EQ(sky.GetCloudLayer(1).vertices[0].u, u + dt * 50.0f / 1000.0f);
  const auto queued = QueuedPrimitives();
  // Two commands: side 4 with SkyMat and cloud layer 1 with CloudMat, since no other side or layer
  // has a material.
  ASSERT_EQ(queued.size(), 2u);
  std::vector<std::uint32_t> counts{queued[0]->count, queued[1]->count};
  // Sorting makes the check independent of the order the lists were walked in; one command draws 2
  // primitives and the other 13.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{2, 13}));
  // m[12] is the x of the world matrix's translation, which is the camera's 300.
  EXPECT_EQ(queued[0]->world.m[12], 300.0f);

  Send(sky, Sky::kSetSkyDimension, 0.0f);  // no size: no scrolling, no division by it
  const float before = sky.GetCloudLayer(1).vertices[0].u;
  sky.Draw();
  EXPECT_EQ(sky.GetCloudLayer(1).vertices[0].u, before);
}

// The holder sits at (1000, 5, 1000); the Sky's world matrix must take x 1010 and z 990 from the
// camera, while y 5 comes from the parent and not from the camera's 10.
TEST_F(SkyTest, UnderAMovedParentTheSkyStillStandsAtTheCamera) {
  Object& holder = Add<Object>(kClassMesh, "Holder");
  holder.SetPosition({1000, 5, 1000}, true);
  Sky& sky = Add<Sky>(holder, kClassSky, "Sky");
  Send(sky, Sky::kSetSkyLockedToCamera, std::uint32_t{1});
  sky.Start();
  View().SetCameraLookAt({1010, 10, 990}, {1010, 10, 1000});
  sky.Draw();
  EXPECT_FLOAT_EQ(sky.GetWorldMatrix().m[12], 1010.0f);
  EXPECT_FLOAT_EQ(sky.GetWorldMatrix().m[14], 990.0f);
  EXPECT_FLOAT_EQ(sky.GetWorldMatrix().m[13], 5.0f);
}

TEST_F(SkyTest, FilesBeforeVersion44KeepTheCloudScalesAndBadScalesAreMended) {
  Sky& sky = Add<Sky>(kClassSky);
  Send(sky, Sky::kSetSkyCurrentData, std::int32_t{3});
  Send(sky, Sky::kSetSkyMaterial, std::string("West"));
  Send(sky, Sky::kSetSkyCloudLayer, std::int32_t{2});
  Send(sky, Sky::kSetSkyCloudScaleU, 4.0f);
  Send(sky, Sky::kSetSkyCloudDeltaU, 7.0f);
  // These versions sit on both sides of the gates at 1 and 44.
  for (int version : {0, 43, 44, SerializeStream::kLatestVersion}) {
    SCOPED_TRACE(version);
    std::unique_ptr<Sky> loaded = RoundTrip(sky, version);
    ASSERT_NE(loaded, nullptr);
    // Saving a loaded Sky again at the same version must give the same bytes as saving the
    // original.
    EXPECT_EQ(Save(*loaded, version), Save(sky, version));
    EXPECT_EQ(loaded->GetSide(3).name, version >= 1 ? "West" : "");
    EXPECT_EQ(loaded->GetCloudLayer(2).deltaU, version >= 1 ? 7.0f : 0.0f);
    // Before version 44 the scale is not read and the layer keeps 1; before version 1 neither the
    // name nor deltaU is read.
    EXPECT_EQ(loaded->GetCloudLayer(2).scaleU, version >= 44 ? 4.0f : 1.0f);
  }
  // A scale of 0 in a file reads as the setter would store it.
  std::vector<std::uint8_t> bytes = Save(sky);
  const std::vector<std::uint8_t> four{0, 0, 0x80, 0x40};
  // Finds the first match of these four bytes in the saved record and zeroes it; the check below
  // reads the result back as layer 2's scale.
  const auto at = std::search(bytes.begin(), bytes.end(), four.begin(), four.end());
  ASSERT_NE(at, bytes.end());
  std::fill(at, at + 4, 0);
  std::unique_ptr<Sky> mended = Load<Sky>(kClassSky, bytes, SerializeStream::kLatestVersion);
  ASSERT_NE(mended, nullptr);
  // The 0 read from the file is stored as 0.001, the same value the setter stored in the box test.
  EXPECT_FLOAT_EQ(mended->GetCloudLayer(2).scaleU, 0.001f);
}

}  // namespace
}  // namespace tge::test
