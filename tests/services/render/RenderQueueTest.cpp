// The render queue's lists and sort keys, its arena, and the visibility
// tests it culls with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "services/render/FrameRender.h"
#include "services/render/MaterialType.h"
#include "services/render/MorphBlend.h"
#include "services/render/PostEffects.h"
#include "services/render/PrimitivePools.h"
#include "services/render/RenderQueue.h"
#include "services/render/ViewState.h"
#include "services/ResourceDatabase.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/MorphMeshResource.h"
#include "tests/services/render/RecordingRenderDevice.h"

namespace tge {
namespace {

// Field of view for the test projections: a quarter turn, so at any depth d the view's sides lie
// at x = ±d and y = ±d.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
const Color kWhite{1, 1, 1, 1};

// Walks one list from its head through the next pointers and returns the keys in list order, which
// is the order the list will be drawn in.
std::vector<float> Keys(const RenderQueue& queue, std::size_t list) {
  std::vector<float> keys;
  for (const RenderCommand* c = queue.GetList(list); c; c = c->next) keys.push_back(c->key);
  return keys;
}

std::size_t Count(const RenderQueue& queue, std::size_t list) { return Keys(queue, list).size(); }

// Every test sees the same view: the eye at the origin looking down +z, aspect 1, near plane 1 and
// far plane 100, so a mesh part at depth z gets key z.
class RenderQueueTest : public ::testing::Test {
 protected:
  RenderQueueTest() {
    view_.SetProjection(kQuarterTurn, 1.0f, 1.0f, 100.0f);
    view_.SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  }

  // Builds a bare material owned by the test and outside any resource database; only its type and
  // flags are set.
  static std::unique_ptr<MaterialResource> Material(std::uint32_t type, std::uint32_t flags = 0) {
    auto m = std::make_unique<MaterialResource>();
    m->materialType = type;
    m->flags = flags;
    return m;
  }

  // One part of radius 1 at the origin, drawn at depth z.
  int QueueMeshAt(MeshResource& mesh, float z, Resource* material, const gfx::Material* colour = nullptr,
                  float alpha = 1.0f) {
    Matrix4 world;
    Matrix4Translation(world, 0, 0, z);
    return queue_.QueueMesh(&mesh, world, {.materialOverride = material, .colour = colour, .alpha = alpha});
  }

  // A mesh with one part that has no geometry, only a radius of 1. That radius is all the queue
  // needs to cull the part and key it.
  static std::unique_ptr<MeshResource> OnePart() {
    auto mesh = std::make_unique<MeshResource>();
    mesh->parts.resize(1);
    mesh->parts[0].radius = 1.0f;
    return mesh;
  }

  ViewState view_;
  RenderQueue queue_{view_};
};

TEST_F(RenderQueueTest, ListsKeepDescendingKeysAndEqualKeysInSubmissionOrder) {
  auto standard = Material(kMaterialStandard);
  auto mesh = OnePart();
  // Queued at depths 5, 5, 7, 9 and 2, the opaque list comes out as 9, 7, 5, 5, 2.
  for (float z : {5.0f, 5.0f, 7.0f, 9.0f, 2.0f}) QueueMeshAt(*mesh, z, standard.get());
  EXPECT_EQ(Keys(queue_, kListOpaque), (std::vector<float>{9, 7, 5, 5, 2}));
  // The third node is the first of the two key-5 commands.
  const RenderCommand* fives = queue_.GetList(kListOpaque)->next->next;
  EXPECT_LT(fives, fives->next);  // carved in submission order

  // A text with no font adds nothing: the overlay list below holds only the three sprites.
  queue_.QueueText(nullptr, "dropped", {0, 0, 0}, kWhite);
  auto overlay = Material(kMaterialSolidColor);
  // Sprites at z 3, 1 and 2 get keys -3, -1 and -2. Descending order then puts the sprite at z 1
  // first.
  for (float z : {3.0f, 1.0f, 2.0f}) queue_.QueueSprite(overlay.get(), {0, 0, z}, {.width = 4, .height = 4});
  EXPECT_EQ(Keys(queue_, kListOverlay), (std::vector<float>{-1, -2, -3}));  // greater z drawn last
}

TEST_F(RenderQueueTest, MaterialTypeAlphaAndSortBackChooseTheList) {
  struct Case {
    std::uint32_t type;
    std::uint32_t flags;
    float alpha;
    float overrideAlpha;  // 0: no override
    std::size_t list;
    float key;
  };
  // Standard moves to the blended list when the alpha is below 1, or when an override colour's
  // diffuse alpha is below 1; an override alpha of 1 keeps it opaque. The sort-back flag adds 1000
  // to the key, so depth 10 becomes 1010.
  const Case cases[] = {
      {kMaterialStandard, 0, 1, 0, kListOpaque, 10},
      {kMaterialStandard, 0, 0.5f, 0, kListBlended, 10},
      {kMaterialStandard, 0, 1, 0.5f, kListBlended, 10},
      {kMaterialStandard, 0, 1, 1, kListOpaque, 10},
      {kMaterialAdd, 0, 1, 0, kListAdditive, 10},
      {kMaterialTextureAlphaSortIndependent, 0, 1, 0, kListSortIndependent, 10},
      {kMaterialProjected, 0, 1, 0, kListBlended, 10},
      {kMaterialMul, kMaterialSortBack, 1, 0, kListBlended, 1010},
      {kMaterialEnvironment, 0, 1, 0, kListOpaque, 10},
  };
  auto mesh = OnePart();
  for (const Case& c : cases) {
    // Each case starts from an empty queue, so the checked list holds only that case's command.
    queue_.Reset();
    auto material = Material(c.type, c.flags);
    gfx::Material colour;
    colour.diffuse.a = c.overrideAlpha;
    QueueMeshAt(*mesh, 10, material.get(), c.overrideAlpha > 0 ? &colour : nullptr, c.alpha);
    EXPECT_EQ(Keys(queue_, c.list), std::vector<float>{c.key}) << "type " << c.type << " alpha " << c.alpha;
  }
}

// In the table above, a projected material on a plain mesh goes to the blended list. Queued
// through a morph mesh, the same material stays in the opaque list.
TEST_F(RenderQueueTest, MorphedPartsKeepProjectedMaterialsOpaque) {
  auto projected = Material(kMaterialProjected);
  auto base = OnePart();
  MorphMeshResource morph;
  morph.baseMesh = base.get();
  queue_.QueueLinkedMesh(&morph, Matrix4{}, {.materialOverride = projected.get()});
  EXPECT_EQ(Count(queue_, kListOpaque), 1u);
  EXPECT_EQ(Count(queue_, kListBlended), 0u);
}

TEST_F(RenderQueueTest, PrimitivesAreCulledByTheirSphereAndKeyedByDepth) {
  // 18 floats: three vertices of six floats each, a position and a normal.
  const float vertices[18] = {};  // a triangle of position and normal
  const Sphere near{{0, 0, 20}, 1}, behind{{0, 0, -5}, 1};
  // Null vertices and a zero count both return 0 and queue nothing.
  EXPECT_EQ(queue_.QueuePrimitives(nullptr, {.format = 0x12, .type = 4, .count = 1, .drawValue = 0, .sphere = &near}),
            0);
  EXPECT_EQ(queue_.QueuePrimitives(vertices, {.format = 0x12, .type = 4, .count = 0, .drawValue = 0, .sphere = &near}),
            0);
  // A sphere wholly behind the eye returns 2 and is not queued. The near sphere and the batch with
  // no sphere each return 1.
  EXPECT_EQ(
      queue_.QueuePrimitives(vertices, {.format = 0x12, .type = 4, .count = 1, .drawValue = 0, .sphere = &behind}), 2);
  EXPECT_EQ(queue_.QueuePrimitives(vertices, {.format = 0x12, .type = 4, .count = 1, .drawValue = 0, .sphere = &near}),
            1);
  EXPECT_EQ(queue_.QueuePrimitives(vertices, {.format = 0x12, .type = 4, .count = 1, .drawValue = 0}), 1);
  // The near batch is keyed by its sphere's depth, 20. The batch with no sphere gets key 0, so it
  // sorts last.
  EXPECT_EQ(Keys(queue_, kListOpaque), (std::vector<float>{20, 0}));
  // The head is the near batch, marked inside the view; the batch with no sphere is marked
  // crossing.
  EXPECT_EQ(queue_.GetList(kListOpaque)->cull, std::uint32_t(kSphereInside));
  EXPECT_EQ(queue_.GetList(kListOpaque)->next->cull, std::uint32_t(kSphereCrossing));
}

// The queue reads only its own copies of what the caller handed in: the
// caller may change or free it as soon as the call returns.
TEST_F(RenderQueueTest, WhatTheCallerHandsInIsCopiedAtTheCall) {
  auto mesh = OnePart();
  auto colour = std::make_unique<gfx::Material>();
  colour->diffuse = {0.5f, 0.25f, 1, 1};
  auto textureMatrix = std::make_unique<Matrix4>();
  textureMatrix->m[12] = 3;
  Matrix4 ahead;
  Matrix4Translation(ahead, 0, 0, 10);
  ASSERT_EQ(queue_.QueueMesh(mesh.get(), ahead, {.colour = colour.get(), .textureMatrix = textureMatrix.get()}), 1);

  MorphMeshResource morph;
  morph.baseMesh = mesh.get();
  std::vector<std::uint32_t> indices = {1, 0};
  std::vector<float> weights = {0.75f, 0.25f};
  queue_.QueueLinkedMesh(&morph, ahead,
                         {.count = 2, .indices = indices.data(), .weights = weights.data(), .colour = colour.get()});

  // Two quads of a quad list: eight vertices of 28 bytes are read.
  std::vector<ScreenVertex> quads(8);
  // Only the last vertex carries a mark, so seeing it in the copy shows the whole batch was
  // copied.
  quads[7].u = 0.5f;
  const Sphere near{{0, 0, 20}, 1};
  ASSERT_EQ(queue_.QueuePrimitives(quads.data(), {.format = kScreenVertexFormat,
                                                  .type = kEngineQuadList,
                                                  .count = 2,
                                                  .drawValue = 0,
                                                  .colour = colour.get(),
                                                  .sphere = &near,
                                                  .textureProjection = textureMatrix.get()}),
            1);
  // Kept before the colour is freed, so the check below has something to compare with.
  const gfx::Material kept = *colour;
  // Every input is now freed or overwritten. The checks below can pass only if the queue read its
  // own copies.
  colour.reset();
  textureMatrix.reset();
  indices.assign(100, 7);
  weights.assign(100, 0.0f);
  quads.assign(1, ScreenVertex{});

  std::vector<const RenderCommand*> commands;
  for (const RenderCommand* c = queue_.GetList(kListOpaque); c; c = c->next) commands.push_back(c);
  // The primitives batch, key 20, comes first. The mesh part and the morph blend share depth 10
  // and stay in submission order.
  ASSERT_EQ(commands.size(), 3u);
  const auto& primitives = static_cast<const PrimitivesCommand&>(*commands[0]);
  EXPECT_FLOAT_EQ(static_cast<const ScreenVertex*>(primitives.vertices)[7].u, 0.5f);
  EXPECT_FLOAT_EQ(primitives.projection->m[12], 3.0f);
  EXPECT_FLOAT_EQ(primitives.colour->diffuse.b, kept.diffuse.b);
  const auto& part = static_cast<const MeshPartCommand&>(*commands[1]);
  EXPECT_FLOAT_EQ(part.colour->diffuse.r, 0.5f);
  EXPECT_FLOAT_EQ(part.textureMatrix->m[12], 3.0f);
  const auto& blend = static_cast<const MorphBlendCommand&>(*commands[2]);
  EXPECT_EQ(std::vector<std::uint32_t>(blend.indices, blend.indices + 2), (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(std::vector<float>(blend.weights, blend.weights + 2), (std::vector<float>{0.75f, 0.25f}));
  EXPECT_FLOAT_EQ(blend.colour->diffuse.g, 0.25f);

  // A batch the pools cannot draw files nothing to read.
  queue_.Reset();
  // A position-only format and an unknown primitive type still return 1, yet neither puts a
  // command in a list.
  EXPECT_EQ(queue_.QueuePrimitives(quads.data(), {.format = 0x2, .type = 4, .count = 1, .drawValue = 0}), 1);
  EXPECT_EQ(
      queue_.QueuePrimitives(quads.data(), {.format = kScreenVertexFormat, .type = 99, .count = 1, .drawValue = 0}), 1);
  EXPECT_EQ(Count(queue_, kListOpaque), 0u);
}

// Vertices written into room the queue handed out are read where they lie;
// a batch reading past the room's end files nothing.
TEST_F(RenderQueueTest, VerticesWrittenIntoTheQueuesRoomAreReadInPlace) {
  // The room may be larger than asked for, never smaller.
  const VertexRoom room = queue_.TakeVertexRoom(8 * sizeof(ScreenVertex));
  ASSERT_GE(room.Size(), 8 * sizeof(ScreenVertex));
  auto* quads = reinterpret_cast<ScreenVertex*>(room.Data());
  for (std::size_t i = 0; i < 8; ++i) quads[i] = ScreenVertex{float(i), 0, 0, 1, 0, 0, 0};
  const std::size_t oneQuad = 4 * sizeof(ScreenVertex);
  // Measured after the room is taken, so the difference below counts only the two command records.
  const std::size_t free = queue_.GetFreeRoom();
  EXPECT_EQ(queue_.QueuePrimitives(
                room, {.format = kScreenVertexFormat, .type = kEngineQuadList, .count = 1, .drawValue = 0}),
            1);
  EXPECT_EQ(
      queue_.QueuePrimitives(room.From(oneQuad),
                             {.format = kScreenVertexFormat, .type = kEngineQuadList, .count = 1, .drawValue = 0}),
      1);
  // Each record is rounded up to a whole multiple of kRecordAlign. The vertices are not copied
  // again, because they already lie in the queue's room.
  EXPECT_EQ(free - queue_.GetFreeRoom(), 2 * RenderQueue::kRecordAlign *
                                             ((sizeof(PrimitivesCommand) + RenderQueue::kRecordAlign - 1) /
                                              RenderQueue::kRecordAlign));
  // From the second quad onward only one quad's vertices remain, so asking for two would read past
  // the end.
  EXPECT_EQ(
      queue_.QueuePrimitives(room.From(oneQuad),
                             {.format = kScreenVertexFormat, .type = kEngineQuadList, .count = 2, .drawValue = 0}),
      0);
  // An offset equal to the room's size leaves nothing to read.
  EXPECT_EQ(
      queue_.QueuePrimitives(room.From(room.Size()),
                             {.format = kScreenVertexFormat, .type = kEngineQuadList, .count = 1, .drawValue = 0}),
      0);
  std::vector<const void*> read;
  for (const RenderCommand* c = queue_.GetList(kListOpaque); c; c = c->next) {
    read.push_back(static_cast<const PrimitivesCommand*>(c)->vertices);
  }
  // The filed batches point straight at the room's first and fifth vertices.
  EXPECT_EQ(read, (std::vector<const void*>{quads, quads + 4}));
  // A request for no room returns a null pointer.
  EXPECT_EQ(queue_.TakeVertexRoom(0).Data(), nullptr);
}

// A material made for one owner (a shadow's) and its texture stay until
// the frame is over, though the owner lets go of them after queueing.
TEST_F(RenderQueueTest, AnUnregisteredMaterialAndItsTextureAreHeldUntilReset) {
  // A database of its own, so the unregistered count below counts only this material and its
  // texture.
  ResourceDatabase db;
  auto mesh = OnePart();
  ResourceRef material = db.CreateMaterial();
  ResourceRef texture = db.AdoptResource(db.CreateResource(kTextureResource));
  SetMaterialTexture(material.Get(), 0, texture.Get());
  const std::vector<float> vertices(18);
  QueueMeshAt(*mesh, 10, material.Get());
  queue_.QueuePrimitives(vertices.data(),
                         {.format = 0x12, .type = 4, .count = 1, .material = material.Get(), .drawValue = 0});
  material.Reset();
  texture.Reset();
  // The test has let go of both, but the queued mesh part and batch still hold the material, and
  // through it the texture.
  EXPECT_EQ(db.GetUnregisteredCount(), 2u);
  queue_.Reset();
  // Reset drops the queue's holds, and both resources go.
  EXPECT_EQ(db.GetUnregisteredCount(), 0u);
}

TEST_F(RenderQueueTest, TextTakesItsLengthInWholeBlocksAndAFullArenaBlockMovesOnToANewOne) {
  FontResource font;
  const std::size_t start = queue_.GetFreeRoom();
  queue_.QueueText(&font, "", {0, 0, 0}, kWhite);
  // The room one text record takes when its string is empty.
  const std::size_t emptyText = start - queue_.GetFreeRoom();
  queue_.QueueText(&font, std::string(15, 'x').c_str(), {0, 0, 0}, kWhite);
  // Fifteen characters fit in the room of an empty text record.
  EXPECT_EQ(start - queue_.GetFreeRoom(), 2 * emptyText);
  queue_.QueueText(&font, std::string(16, 'x').c_str(), {0, 0, 0}, kWhite);
  // A sixteenth character takes one more block of kRecordAlign.
  EXPECT_EQ(start - queue_.GetFreeRoom(), 3 * emptyText + RenderQueue::kRecordAlign);
  EXPECT_EQ(static_cast<const TextCommand*>(queue_.GetList(kListOverlay)->next->next)->text, std::string(16, 'x'));

  while (queue_.GetFreeRoom() >= emptyText) queue_.QueueText(&font, "", {0, 0, 0}, kWhite);
  const std::size_t texts = Count(queue_, kListOverlay);
  auto mesh = OnePart();
  // Once the current block is too full, the mesh, the light and the texts below are still queued.
  EXPECT_EQ(QueueMeshAt(*mesh, 10, nullptr), 1);
  queue_.QueuePointLight({{}, 1, {1, 0, 0}}, kWhite, kWhite);
  queue_.QueueText(&font, "", {0, 0, 0}, kWhite);
  // Twice the arena's capacity, so it fits in no block. It is still queued, as the count below
  // shows.
  const std::string longText(2 * RenderQueue::kCapacity, 'y');
  queue_.QueueText(&font, longText.c_str(), {0, 0, 0}, kWhite);
  EXPECT_EQ(Count(queue_, kListOpaque) + Count(queue_, kListLights), 2u);
  EXPECT_EQ(Count(queue_, kListOverlay), texts + 2);

  // The blocks are kept: refilling them takes no new ones.
  queue_.Reset();
  // After Reset the free room is one whole block again.
  EXPECT_EQ(queue_.GetFreeRoom(), RenderQueue::kCapacity);
  EXPECT_EQ(queue_.GetList(kListOverlay), nullptr);
  // The same oversized text is queued again after Reset, as the first overlay command.
  queue_.QueueText(&font, longText.c_str(), {0, 0, 0}, kWhite);
  EXPECT_EQ(static_cast<const TextCommand*>(queue_.GetList(kListOverlay))->text, longText);
}

// 5,000 meshes, more than one arena block holds, in an order that makes the
// lists interleave: all are kept, each list as inserting one by one orders
// it (descending keys, equal keys in submission order, a key that is not a
// number where inserting put it).
TEST_F(RenderQueueTest, FiveThousandMeshesAreAllKeptInTheOrderOfSortedInsertion) {
  auto mesh = OnePart();
  // Every third mesh gets a blended material; the others have none and go to the opaque list.
  auto blended = Material(kMaterialTextureAlpha);
  constexpr int kMeshes = 5000;
  std::vector<float> expected;
  for (int i = 0; i < kMeshes; ++i) {
    // Since 37 and 90 share no factor, each run of 90 meshes gives every depth from 2 to 91 once.
    // Repeats therefore come in a jumbled order and mix with the blended meshes' commands.
    const float z = 2.0f + static_cast<float>((i * 37) % 90);
    QueueMeshAt(*mesh, z, i % 3 == 0 ? blended.get() : nullptr);
    if (i % 3 != 0) {
      // The model of sorted insertion: a new key goes before the first key smaller than it, which
      // keeps equal keys in submission order.
      const auto at = std::find_if(expected.begin(), expected.end(), [z](float key) { return key < z; });
      expected.insert(at, z);
    }
  }
  // None of the 5,000 commands is lost across block boundaries.
  EXPECT_EQ(Count(queue_, kListOpaque) + Count(queue_, kListBlended), std::size_t{kMeshes});
  EXPECT_EQ(Keys(queue_, kListOpaque), expected);

  queue_.Reset();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Under the insertion rule above, a NaN compares smaller than nothing. It lands after 5, and
  // both 3s go after it: 9, 7, 5, NaN, 3, 3.
  for (float z : {5.0f, nan, 3.0f, 7.0f, 3.0f, 9.0f}) QueueMeshAt(*mesh, z, nullptr);
  std::vector<float> order;
  for (const RenderCommand* c = queue_.GetList(kListOpaque); c; c = c->next) {
    // NaN is mapped to -1 because NaN never compares equal, which would make the vector check
    // fail.
    order.push_back(std::isnan(c->key) ? -1.0f : c->key);
  }
  EXPECT_EQ(order, (std::vector<float>{9, 7, 5, -1, 3, 3}));
}

TEST_F(RenderQueueTest, SpriteFlagsAlignTheQuadAndLightsSortByType) {
  auto material = Material(kMaterialSolidColor);
  struct Case {
    std::uint32_t flags;
    float left, top;
  };
  // With an 8 by 8 sprite at (10, 20): centring takes 4 off each axis, right and bottom take 8,
  // and with both centre-X and right set the centring wins.
  for (const Case& c : {Case{0, 10, 20}, Case{kAlignCentreX | kAlignCentreY, 6, 16}, Case{kAlignRight | kAlignBottom, 2, 12},
                        Case{kAlignCentreX | kAlignRight, 6, 20}}) {
    queue_.Reset();
    queue_.QueueSprite(material.get(), {10, 20, 0}, {.width = 8, .height = 8, .colour = Color{1, 0, 0, 1}, .flags = c.flags});
    // Vertex 0 is the top-left corner and vertex 3 the bottom-right one.
    const auto& quad = static_cast<const ScreenQuadCommand*>(queue_.GetList(kListOverlay))->vertices;
    EXPECT_FLOAT_EQ(quad[0].x, c.left) << c.flags;
    EXPECT_FLOAT_EQ(quad[0].y, c.top) << c.flags;
    EXPECT_FLOAT_EQ(quad[3].x, c.left + 8);
    EXPECT_FLOAT_EQ(quad[3].y, c.top + 8);
    // Red at full alpha, packed with alpha in the top byte.
    EXPECT_EQ(quad[3].colour, 0xFFFF0000u);
  }
  queue_.QueuePointLight({{}, 1, {1, 0, 0}}, kWhite, kWhite);
  queue_.QueueDirectionalLight({0, -1, 0}, kWhite, kWhite);
  queue_.QueueSpotLight({{}, 1, {1, 0, 0}}, {{0, 0, 1}, 1, 0.1f, 0.2f}, kWhite, kWhite);
  queue_.QueueDirectionalLight({0, 1, 0}, kWhite, kWhite);
  std::vector<std::uint32_t> types;
  for (const RenderCommand* c = queue_.GetList(kListLights); c; c = c->next) {
    types.push_back(static_cast<const LightCommand*>(c)->light.type);
  }
  // The two directional lights, type 3, come first, then the spot light (2), then the point light
  // (1): higher types first.
  EXPECT_EQ(types, (std::vector<std::uint32_t>{3, 3, 2, 1}));
}

TEST(ViewStateTest, SphereTestsUseTheEyePlaneTheFogEndAndClampedSides) {
  ViewState view;
  view.SetProjection(kQuarterTurn, 1.0f, 1.0f, 100.0f);
  view.SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  float depth = 0;
  // A sphere at -0.5 with radius 1 reaches past the eye plane, so it counts as crossing; the
  // reported depth is its centre's.
  EXPECT_EQ(view.TestSphereInFrustum({{0, 0, -0.5f}, 1}, &depth, true), kSphereCrossing);
  EXPECT_FLOAT_EQ(depth, -0.5f);
  // Centred at -2 with radius 1, the sphere lies wholly behind the eye.
  EXPECT_EQ(view.TestSphereInFrustum({{0, 0, -2}, 1}, nullptr, true), kSphereOutside);
  EXPECT_EQ(view.TestSphereInFrustum({{0, 0, 50}, 1}, nullptr, true), kSphereInside);
  // At depth 20 the side lies at x = 20, and this sphere's nearest point is at x = 29.
  EXPECT_EQ(view.TestSphereInFrustum({{30, 0, 20}, 1}, nullptr, true), kSphereOutside);

  view.SetFog(10, 40, kWhite, 0);
  view.EnableFog(true);
  // With fog on, the third argument makes the fog end, 40, the far limit. Passing false keeps the
  // far plane at 100.
  EXPECT_EQ(view.TestSphereInFrustum({{0, 0, 50}, 1}, nullptr, true), kSphereOutside);
  EXPECT_EQ(view.TestSphereInFrustum({{0, 0, 50}, 1}, nullptr, false), kSphereInside);

  // Wider than a half turn across: the sides would turn over and hide all.
  view.SetProjection(kQuarterTurn * 1.5f, 3.0f, 1.0f, 100.0f);
  view.SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  // Even a sphere at x = 60, depth 20, is not culled, because the clamped sides stay open.
  EXPECT_NE(view.TestSphereInFrustum({{0, 0, 20}, 1}, nullptr, false), kSphereOutside);
  EXPECT_NE(view.TestSphereInFrustum({{60, 0, 20}, 1}, nullptr, false), kSphereOutside);
}

TEST(ViewStateTest, VisibleSpheresLieInEveryPortalVolume) {
  ViewState view;
  view.SetProjection(kQuarterTurn, 1.0f, 1.0f, 1000.0f);
  view.SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  const Sphere left{{-100, 0, 200}, 5}, right{{100, 0, 200}, 5};
  view.AddPortalVolume({{-120, -20, 180}, {-80, 20, 220}});
  // With portal volumes, a sphere must lie in each of them. The second argument false skips the
  // portal test.
  EXPECT_TRUE(view.IsSphereVisible(left, true));
  EXPECT_FALSE(view.IsSphereVisible(right, true));
  EXPECT_TRUE(view.IsSphereVisible(right, false));
  // The two volumes are disjoint, so no sphere lies in both.
  view.AddPortalVolume({{80, -20, 180}, {120, 20, 220}});
  EXPECT_FALSE(view.IsSphereVisible(left, true));
  EXPECT_FALSE(view.IsSphereVisible(right, true));
  view.ClearPortalVolumes();
  EXPECT_TRUE(view.IsSphereVisible(right, true));
}

}  // namespace
}  // namespace tge
