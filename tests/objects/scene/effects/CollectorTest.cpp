// Collector: following its parent with a hot radius, the capacity and its
// changes, gathering into a list, the global collector and its file record.
#include "core/trees/ObjectServices.h"
#include "services/ErrorMessage.h"
#include "tests/objects/scene/GroundFixture.h"

namespace tge::test {
namespace {

// Each test starts with the ground `AddGround` builds in `yard` and a plain object, `mover`, that
// serves as the collector's parent, so moving `mover` moves the collector.
class CollectorTest : public GroundFixture {
 protected:
  void SetUp() override {
    GroundFixture::SetUp();
    yard = &AddGround(6, 2.0f, 40, true);
    mover = &Add<Object>(*yard, kClassObject, "Mover");
  }

  // `InvalidateTransform` follows `SetPosition` so that the collector's next `Update` reads the
  // new world position rather than a cached one.
  void Place(const Vector3& at) {
    mover->SetPosition(at, false);
    mover->InvalidateTransform();
  }

  Space* yard = nullptr;
  Object* mover = nullptr;
};

TEST_F(CollectorTest, KeepsItsCacheWithinTheHotRadiusAndCollectsAgainBeyondIt) {
  // The radius is 4 and the second value is 1, so the cache is kept while the parent stays within
  // 4 - 1 = 3 of the point where the collector last collected.
  Collector& collector = AddCollector(*mover, 4.0f, 1.0f, 500);
  yard->Precalculate();
  collector.Update();
  EXPECT_EQ(collector.GetCollectCount(), 1u);
  const std::uint32_t around = collector.GetTriangleCount();
  EXPECT_GT(around, 0u);
  // Each record's `triangleByte` must fit in one byte, since gathering copies it into a byte-sized
  // category.
  for (const CollectedTriangle& record : collector.GetTriangleRecords()) EXPECT_LT(record.triangleByte, 256u);

  // 2.9 is inside the distance of 3, so the update keeps the cache and the collect count stays at
  // 1.
  Place({2.9f, 0, 0});  // within 4 - 1
  collector.Update();
  EXPECT_EQ(collector.GetCollectCount(), 1u);
  // 3.1 is past 3, so this update collects again and the count becomes 2.
  Place({3.1f, 0, 0});
  collector.Update();
  EXPECT_EQ(collector.GetCollectCount(), 2u);
  EXPECT_FLOAT_EQ(collector.GetPositionWS().x, 3.1f);
  // The previous point is the origin, where the first collection was made, not the new position.
  EXPECT_FLOAT_EQ(collector.GetPreviousPoint().x, 0.0f);
  // Every cached box touches the radius-4 sphere about the new centre, which shows that the cache
  // was rebuilt around x = 3.1 and not kept from the origin.
  for (const AABox& box : collector.GetTriangleBoxes()) {
    EXPECT_TRUE(SphereBoxCollide(box.min, box.max, {3.1f, 0, 0}, 4.0f, nullptr, nullptr));
  }
}

TEST_F(CollectorTest, CapacityBoundsTheCacheAndChangesAfterPrecalculateResizeIt) {
  // A capacity of 0 caches no triangles, so gathering from this collector adds nothing to the
  // list.
  Collector& none = AddCollector(*mover, 10.0f, 1.0f, 0);
  Collector& small = AddCollector(*mover, 10.0f, 1.0f, 500);
  yard->Precalculate();
  none.Update();
  EXPECT_EQ(none.GetTriangleCount(), 0u);
  // The list's first argument bounds how many triangles it takes (see the test at 100); the third
  // is the sphere radius that gathering tests against.
  CollectorTriangleList list(500, 2.0f, 6.0f);
  none.GatherTriangles(list, {});
  EXPECT_EQ(list.count, 0u);

  // The arrays follow the new capacity at once; the next update collects.
  Send(small, Collector::kSetCollectorCapacity, 3u);
  small.Update();
  // With a capacity of 3, the update stops at exactly three triangles, although raising the
  // capacity to 800 below finds more.
  EXPECT_EQ(small.GetTriangleCount(), 3u);
  Send(small, Collector::kSetCollectorCapacity, 800u);
  small.Update();
  EXPECT_GT(small.GetTriangleCount(), 3u);

  ClearErrorMessage();
  // A capacity above `kMaxCapacity` is refused: the capacity stays at 800, and the error message
  // names the capacity.
  Send(small, Collector::kSetCollectorCapacity, Collector::kMaxCapacity + 1);
  EXPECT_EQ(small.GetCapacity(), 800u);
  EXPECT_NE(std::string(GetErrorMessage()).find("capacity"), std::string::npos);
}

// The room grows with the triangles found, never to the capacity at once,
// and a large capacity finds what a small one that holds them all finds.
TEST_F(CollectorTest, RoomGrowsWithTheTrianglesFoundNotToTheCapacity) {
  // Each tile is marked collectable, so its triangles count toward what the collectors find.
  for (int i = 0; i < 150; ++i) {  // more triangles than the first room holds
    Mesh& tile = Add<Mesh>(*yard, kClassMesh, "Stacked");
    tile.AddMesh("Tile");
    Send<std::int32_t>(tile, Mesh::kSetMeshCollectable, 1);
  }
  Collector& whole = AddCollector(*mover, 10.0f, 1.0f, 100000);
  Collector& large = AddCollector(*mover, 10.0f, 1.0f, Collector::kMaxCapacity);
  yard->Precalculate();
  // `Precalculate` leaves `large` with room for fewer than 1000 triangles, so storage is not
  // reserved up to the capacity.
  EXPECT_LT(large.GetTriangleRoom(), 1000u);
  whole.Update();
  large.Update();
  ASSERT_GT(whole.GetTriangleCount(), 300u);
  ASSERT_LT(whole.GetTriangleCount(), 100000u);
  EXPECT_EQ(large.GetTriangleCount(), whole.GetTriangleCount());
  // After collecting, the room stays below twice the count plus 1000, which bounds how far growth
  // may overshoot.
  EXPECT_LT(large.GetTriangleRoom(), 2 * std::size_t{whole.GetTriangleCount()} + 1000u);
  // Matching first boxes show that both collectors store the triangles in the same order.
  EXPECT_EQ(large.GetTriangleBoxes()[0].min.x, whole.GetTriangleBoxes()[0].min.x);
}

TEST_F(CollectorTest, GatherStopsAtTheListCapacityAndKeepsToItsSphere) {
  Collector& collector = AddCollector(*mover, 8.0f, 1.0f, 1000);
  yard->Precalculate();
  collector.Update();
  ASSERT_GT(collector.GetTriangleCount(), 20u);
  // A list with room for 20 takes the first 20 cached triangles, in cache order, and then stops.
  CollectorTriangleList full(20, 2.0f, 50.0f);
  collector.GatherTriangles(full, {});
  EXPECT_EQ(full.count, 20u);
  const Vector3& first = collector.GetTriangleVertices()[0];
  EXPECT_EQ(full.vertices[0].x, first.x);
  // The list's category is the low byte of the record's `triangleByte`.
  EXPECT_EQ(full.categories[0], collector.GetTriangleRecords()[0].triangleByte & 0xFF);

  // Every collected triangle whose box touches the sphere, in order, and no
  // other, wherever the sphere lies among the runs of triangles; the last
  // sphere floats above the ground.
  struct Sphere {
    Vector3 centre;
    float radius;
    bool touches;
  };
  // The first two spheres meet the ground in different places, and the third, at height 3 with
  // radius 1, touches no box.
  for (const Sphere& sphere : {Sphere{{5, 0, 5}, 0.5f, true}, Sphere{{-3.3f, 0.2f, 1.7f}, 2.5f, true},
                               Sphere{{0, 3, 0}, 1.0f, false}}) {
    // Room for 4000 exceeds the collector's capacity of 1000, so the list limit never cuts this
    // gather short.
    CollectorTriangleList near(4000, 6.0f, sphere.radius);
    collector.GatherTriangles(near, sphere.centre);
    // The reference result is every cached box that `SphereBoxCollide` reports as touching, kept
    // in cache order.
    std::vector<AABox> touching;
    for (const AABox& box : collector.GetTriangleBoxes()) {
      if (SphereBoxCollide(box.min, box.max, sphere.centre, sphere.radius, nullptr, nullptr)) touching.push_back(box);
    }
    // Fewer triangles than the whole cache shows that the gather really filters by the sphere.
    EXPECT_LT(near.count, collector.GetTriangleCount());
    EXPECT_EQ(near.count > 0, sphere.touches);
    ASSERT_EQ(near.count, touching.size());
    // Comparing the boxes pair by pair checks the order as well as the count.
    for (std::uint32_t i = 0; i < near.count; ++i) {
      EXPECT_EQ(near.boxes[i].min.x, touching[i].min.x);
      EXPECT_EQ(near.boxes[i].max.z, touching[i].max.z);
    }
  }
}

TEST_F(CollectorTest, GlobalCollectorComesFromTheFileAndGoesWithTheObject) {
  Collector& made = AddCollector(*yard, 6.0f, 1.0f, 100);
  // Setting the flag on a collector made in code does not register it, as the next line checks.
  Send<std::int32_t>(made, Collector::kSetCollectorGlobalCollector, 1);
  EXPECT_EQ(Collector::GetGlobal(), nullptr);
  // Loading the record registers the loaded collector as the global one.
  std::unique_ptr<Collector> loaded = RoundTrip(made);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Collector::GetGlobal(), loaded.get());
  std::vector<std::uint8_t> first = Save(made), second = Save(*loaded);
  // Equal bytes show that the global flag is kept in the file record.
  EXPECT_EQ(first, second);
  loaded.reset();
  // Destroying the loaded collector clears the global pointer.
  EXPECT_EQ(Collector::GetGlobal(), nullptr);
}

TEST_F(CollectorTest, FileCapacityAboveTheLimitIsRefused) {
  Collector& made = AddCollector(*yard, 6.0f, 1.0f, 100);
  std::vector<std::uint8_t> bytes = Save(made);
  const std::uint32_t huge = Collector::kMaxCapacity + 1;
  // The test writes the over-limit value over the record's last four bytes, where it places the
  // capacity, so the load must refuse the record and return null.
  std::memcpy(bytes.data() + bytes.size() - 4, &huge, 4);
  EXPECT_EQ(Load<Collector>(kClassCollector, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
