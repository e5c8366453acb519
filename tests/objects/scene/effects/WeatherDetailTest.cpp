// WeatherDetail: rain outdoors only, falling drops and short-lived splashes,
// ground detail and decals on newly collected ground, a collector that goes,
// queued arrays that outlive the object, a full frame of ground detail, the
// layer commands and its file record.
#include <cmath>

#include "core/math/Random.h"
#include "objects/scene/effects/WeatherDetail.h"
#include "services/ErrorMessage.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/GroundFixture.h"

namespace tge::test {
namespace {

// Tests build a ground Space with AddGround, add a WeatherDetail through NewWeather, then call
// Start before DrawFrame. Each NewWeather call overwrites the fixture's collector pointer, so it
// always refers to the newest collector.
class WeatherDetailTest : public GroundFixture {
 protected:
  // Registers the rain, splash, decal and grass materials that the tests look up by name. It
  // places the camera just above the ground looking along +z and seeds the random source with 11,
  // so drop and splash positions are the same on every run.
  void SetUp() override {
    GroundFixture::SetUp();
    for (const char* name : {"ParticleRainMat", "ParticleRainHitMat", "detail_decal_01Mat", "Grass"}) AddMaterial(name);
    View().SetCameraLookAt({0, 1, -4}, {0, 0, 4});
    SeedRand(11);
  }

  // Each switch command is sent with the value 1 before the collector is added under the weather.
  // The default radius of 8 matches the 8-unit distance ahead of the eye that the rain test
  // checks.
  WeatherDetail& NewWeather(Space& yard, std::initializer_list<std::uint32_t> switches, float radius = 8.0f,
                            std::uint32_t capacity = 2000) {
    WeatherDetail& weather = Add<WeatherDetail>(yard, kClassWeatherDetail, "Weather");
    for (std::uint32_t id : switches) Send<std::int32_t>(weather, id, 1);
    collector = &AddCollector(weather, radius, 1.0f, capacity);
    collector->SetName("Collector");
    return weather;
  }

  // The Space is precalculated first and the collector updated after it; the tests depend on this
  // order before any drawing.
  void Start(Space& yard) {
    yard.Precalculate();
    collector->Update();
  }

  // Emptying the queue first means that Primitives and QueuedMeshes count only the commands from
  // this single draw.
  void DrawFrame(WeatherDetail& weather) {
    Queue().Reset();
    weather.Draw();
  }

  // Walks every callback list, keeping the primitive batches that use one material. An empty
  // result means that material drew nothing this frame.
  std::vector<const PrimitivesCommand*> Primitives(Resource* material) {
    std::vector<const PrimitivesCommand*> out;
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const auto* c : Queued<PrimitivesCommand>(list)) {
        if (c->kind == RenderCommandKind::kPrimitives && c->material == material) out.push_back(c);
      }
    }
    return out;
  }
  Resource* Material(const char* name) { return Resources().LookupResource(name, 3); }

  // Follows the next links of every callback list and counts mesh-part commands. The detail tests
  // compare this count with the number of instances placed.
  std::size_t QueuedMeshes() {
    std::size_t count = 0;
    for (std::size_t list = 0; list < kListCallbacks; ++list) {
      for (const RenderCommand* c = Queue().GetList(list); c != nullptr; c = c->next) {
        count += c->kind == RenderCommandKind::kMeshPart ? 1 : 0;
      }
    }
    return count;
  }

  // Stays null until the first NewWeather call.
  Collector* collector = nullptr;
};

TEST_F(WeatherDetailTest, RainFallsOutdoorsAndNotIndoors) {
  Space& yard = AddGround(4, 2.0f, 30, true);
  WeatherDetail& weather = NewWeather(yard, {WeatherDetail::kSetWeatherRain});
  Start(yard);
  DrawFrame(weather);
  std::vector<const PrimitivesCommand*> batches = Primitives(Material("ParticleRainMat"));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]->count, WeatherDetail::kDropCount);
  // Every drop was reborn in the box above the point 8 ahead of the eye.
  const auto& drops = weather.GetBuffers().drops;
  // The camera looks from (0,1,-4) towards (0,0,4), so the forward y is -1/√65 ≈ -0.124 and
  // centreY ≈ 1 - 0.992 ≈ 0.008. The tops of the drops must therefore lie between about 3.007 and
  // 5.008.
  const float centreY = View().GetCameraPosition().y + 8.0f * View().GetCameraForward().y;
  for (const RainDrop& drop : drops) {
    EXPECT_GE(drop.corners[0].y, centreY + 3.0f - 0.001f);
    EXPECT_LE(drop.corners[0].y, centreY + 5.0f);
    // The second corner of each drop sits 1.2 below its top, giving every streak the same height.
    EXPECT_NEAR(drop.corners[1].y, drop.corners[0].y - 1.2f, 1e-4);
  }
  // The batch reads the drops' corners, written for this frame.
  const auto* queued = static_cast<const ColourVertex*>(batches[0]->vertices);
  // The queued vertices are the drops' own corners, so the batch shows whatever the buffer holds
  // for this frame.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(queued[i].y, drops[0].corners[i].y);
  const float before = drops[0].corners[0].y;
  DrawFrame(weather);
  // Drops fall 20 units per second; a frame time of 0.02, for example, lowers a drop by 0.4.
  EXPECT_NEAR(drops[0].corners[0].y, before - 20.0f * weather.GetFrameTime(), 1e-4);

  // Once the Space is no longer exterior, neither the drop batch nor the splash batch is queued.
  Send<std::int32_t>(yard, Space::kSetSpaceExterior, 0);
  DrawFrame(weather);
  EXPECT_TRUE(Primitives(Material("ParticleRainMat")).empty());
  EXPECT_TRUE(Primitives(Material("ParticleRainHitMat")).empty());
}

TEST_F(WeatherDetailTest, SplashesLandOnUpwardGroundAndLiveAFifthOfASecond) {
  Space& yard = AddGround(4, 2.0f, 30, true);
  WeatherDetail& weather = NewWeather(yard, {WeatherDetail::kSetWeatherRain});
  Start(yard);
  DrawFrame(weather);
  ASSERT_EQ(Primitives(Material("ParticleRainHitMat")).size(), 1u);
  const auto& splashes = weather.GetBuffers().splashes;
  std::size_t alive = 0;
  for (const RainSplash& splash : splashes) {
    if (splash.life < 0) continue;
    ++alive;
    // Every live splash starts with life 1.2. Its first corner rests on the ground at y 0 and its
    // second corner is 0.07 above.
    EXPECT_FLOAT_EQ(splash.life, 1.2f);
    EXPECT_NEAR(splash.corners[0].y, 0.0f, 1e-4);
    EXPECT_NEAR(splash.corners[1].y, 0.07f, 1e-4);
  }
  ASSERT_GT(alive, 0u);
  const float dt = weather.GetFrameTime();
  // Life falls by 6·dt per frame, so 1.2 lasts a fifth of a second. With dt 0.025, 6·dt is 0.15
  // and frames is 8, which means 7 more draws bring the first splash to its last frame.
  const int frames = static_cast<int>(std::ceil(1.2f / (6.0f * dt)));
  std::size_t first = 0;
  while (splashes[first].life < 0) ++first;
  for (int i = 0; i < frames - 1; ++i) DrawFrame(weather);
  EXPECT_GT(splashes[first].life, -1e-4f);
  EXPECT_LT(splashes[first].life, 6.0f * dt);
}

TEST_F(WeatherDetailTest, GroundDetailNeedsItsMeshesAndFillsOnlyNewGround) {
  // With no det_gro meshes loaded, Start clears the ground-detail flag even though it was switched
  // on.
  Space& bare = AddGround(4, 2.0f, 30, true);
  WeatherDetail& without = NewWeather(bare, {WeatherDetail::kSetWeatherGroundDetail});
  Start(bare);
  EXPECT_EQ(without.GetWeatherFlags() & kWeatherGroundDetail, 0u);

  // Two meshes named det_gro_00 and det_gro_01 become the two detail meshes counted below.
  AddCubeMesh("det_gro_00", 0.3f);
  AddCubeMesh("det_gro_01", 0.3f);
  WeatherDetail& weather = NewWeather(bare, {WeatherDetail::kSetWeatherGroundDetail});
  // Here the camera looks almost straight down from 12 units up, so the collected ground lies in
  // view.
  View().SetCameraLookAt({0, 12, -0.5f}, {0, 0, 0});
  bare.Precalculate();
  // The second weather is precalculated explicitly, after its Space and before the collector
  // update, so it can find the detail meshes that now exist.
  weather.Precalculate();
  collector->Update();
  EXPECT_EQ(weather.GetDetailMeshCount(), 2u);
  // Decals are switched on together with ground detail, although only the ground-detail command
  // was sent.
  EXPECT_NE(weather.GetWeatherFlags() & kWeatherDecals, 0u);
  DrawFrame(weather);
  const std::uint32_t placed = weather.GetPlacedCount();
  EXPECT_GT(placed, 0u);
  // Each placed instance queues exactly one mesh part; only this weather is drawn.
  EXPECT_EQ(QueuedMeshes(), placed);
  EXPECT_GT(weather.GetBuffers().decalCount, 0u);
  const std::vector<const PrimitivesCommand*> decals = Primitives(Material("detail_decal_01Mat"));
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_EQ(decals[0]->type, 8u);

  // Drawn again without a new collection, nothing moves.
  DrawFrame(weather);
  // The placement runs only on newly collected ground, so a second draw with no collector update
  // keeps the same count.
  EXPECT_EQ(weather.GetPlacedCount(), placed);
}

TEST_F(WeatherDetailTest, CollectorThatGoesStopsTheDrawingAndQueuedArraysOutliveTheObject) {
  Space& yard = AddGround(4, 2.0f, 30, true);
  WeatherDetail& weather = NewWeather(yard, {WeatherDetail::kSetWeatherRain});
  Start(yard);
  DrawFrame(weather);
  // Once the collector is detached and destroyed, the weather's pointer to it reads null and no
  // rain batch is queued.
  DestroyObjectTree(weather.DetachChild(*collector));
  EXPECT_EQ(weather.GetCollector(), nullptr);
  DrawFrame(weather);
  EXPECT_TRUE(Primitives(Material("ParticleRainMat")).empty());

  // A new weather in the same Space replaces the fixture's collector pointer with its own
  // collector.
  WeatherDetail& other = NewWeather(yard, {WeatherDetail::kSetWeatherRain});
  Start(yard);
  DrawFrame(other);
  const std::vector<const PrimitivesCommand*> drops = Primitives(Material("ParticleRainMat"));
  ASSERT_EQ(drops.size(), 1u);
  // The y value is read from the queued vertex array while the weather still exists.
  const float y = static_cast<const ColourVertex*>(drops[0]->vertices)[0].y;
  DestroyObjectTree(yard.DetachChild(other));
  // After the weather is destroyed, the queued array still reads the same value.
  EXPECT_EQ(static_cast<const ColourVertex*>(drops[0]->vertices)[0].y, y);
  // The queue is emptied before the test ends, so no queued command refers to the destroyed
  // weather's arrays.
  Queue().Reset();
}

TEST_F(WeatherDetailTest, AFrameFullOfGroundDetailStillDrawsASpriteQueuedAfterIt) {
  Space& yard = AddGround(50, 1.0f, 60, true);
  AddCubeMesh("det_gro_00", 0.3f);
  WeatherDetail& weather =
      NewWeather(yard, {WeatherDetail::kSetWeatherGroundDetail, WeatherDetail::kSetUseAllDetails}, 36.0f, 40000);
  View().SetProjection(3.0f, 1.0f, 0.1f, 100.0f);
  View().SetCameraLookAt({0, 10, 0}, {0, 0, 0.01f});
  Start(yard);
  DrawFrame(weather);
  EXPECT_EQ(weather.GetPlacedCount(), WeatherDetail::kInstanceCount);
  // The mesh commands together take more bytes than the queue's stated capacity.
  EXPECT_GT(QueuedMeshes() * sizeof(MeshPartCommand), RenderQueue::kCapacity);
  // A sprite queued after that full frame must still appear in the overlay list.
  Queue().QueueSprite(Material("Grass"), {10, 10, 0}, {.width = 32, .height = 32});
  bool sprite = false;
  for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
    sprite = sprite || c->kind == RenderCommandKind::kScreenQuad;
  }
  EXPECT_TRUE(sprite);
}

TEST_F(WeatherDetailTest, LayerIndexOutsideTheFourIsIgnoredAndLayersSwitchedOnLateStillRun) {
  Space& yard = AddGround(4, 2.0f, 30, true);
  WeatherDetail& weather = NewWeather(yard, {});
  // Index 2 is accepted and index 4 is refused, so the getter still returns 2.
  Send(weather, WeatherDetail::kSetWeatherLayerIndex, 2u);
  Send(weather, WeatherDetail::kSetWeatherLayerIndex, 4u);
  std::uint32_t index = 0;
  weather.ExecuteCommand(WeatherDetail::kGetWeatherLayerIndex, &index);
  EXPECT_EQ(index, 2u);
  std::string grass = "Grass";
  // The name applies to the selected layer, which is 2.
  weather.ExecuteCommand(WeatherDetail::kSetWeatherLayerName, &grass);
  Start(yard);
  // Layers and rain are switched on after Start, and both still draw in the very next frame.
  Send<std::int32_t>(weather, WeatherDetail::kSetWeatherLayers, 1);
  Send<std::int32_t>(weather, WeatherDetail::kSetWeatherRain, 1);
  DrawFrame(weather);
  // Made, with room for a few blades: the layer grows with those built.
  EXPECT_FALSE(weather.GetBuffers().layers[2].empty());
  EXPECT_LE(weather.GetBuffers().layers[2].size(), 1500u);
  EXPECT_EQ(Primitives(Material("ParticleRainMat")).size(), 1u);
}

TEST_F(WeatherDetailTest, RecordRoundTripsAndRefusesHugeLayers) {
  // Made loose, with no Space, because only the file record is tested here.
  WeatherDetail& weather = Add<WeatherDetail>(kClassWeatherDetail, "Weather");
  Send<std::int32_t>(weather, WeatherDetail::kSetWeatherRain, 1);
  Send<std::int32_t>(weather, WeatherDetail::kSetWeatherLayers, 1);
  std::string grass = "Grass";
  weather.ExecuteCommand(WeatherDetail::kSetWeatherLayerName, &grass);
  // For each version, a loaded copy saved again must give the same bytes as the original.
  for (int version : {56, 63, 77, SerializeStream::kLatestVersion}) {
    std::unique_ptr<WeatherDetail> loaded = RoundTrip(weather, version);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Save(*loaded, version), Save(weather, version));
  }
  std::vector<std::uint8_t> bytes = Save(weather);
  // The layer vertex count stands before the four layers (name, four floats, two words).
  const std::size_t at = bytes.size() - 4 * (4 + 4 * 4 + 8) - 5 - 4;
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + at, 4);
  ASSERT_EQ(count, 1500u);
  count = WeatherDetail::kMaxLayerVertices + 1;
  std::memcpy(bytes.data() + at, &count, 4);
  // One vertex above kMaxLayerVertices makes the whole load fail.
  EXPECT_EQ(Load<WeatherDetail>(kClassWeatherDetail, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
