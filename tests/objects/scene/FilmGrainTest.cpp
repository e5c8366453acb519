// FilmGrain with a fixed seed: the grain quad and its texture window, specks
// inside the screen, scratches from a one-entry line list, a screen without
// size, and the file record's gates and counts.
#include "core/registry/BaseCommandIds.h"
#include "core/math/Random.h"
#include "objects/scene/FilmGrain.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/TextureResource.h"
#include "tests/objects/scene/animation/MotionFixture.h"

namespace tge::test {
namespace {

// The film grain fixture, built on the motion fixture, so frames can be advanced with a chosen
// time step.
class FilmGrainTest : public MotionFixture {
 protected:
  // A screen wider than it is tall, so specks placed by the width would
  // fall below it.
  void SetUp() override {
    MotionFixture::SetUp();
    GetEngineServices()->SetScreenSize(800, 200);
    // A fixed seed makes the random speck positions and widths the same on every run.
    SeedRand(7);
    for (const char* name : {"Grain", "Speck", "Dust", "Hair", "Scratch"}) AddMaterial(name);
  }

  // Sets the grain material and three detail materials, then precalculates so the grain is ready
  // to draw.
  FilmGrain& AddGrain() {
    FilmGrain& grain = Add<FilmGrain>(kClassFilmGrain, "Grain");
    Send(grain, FilmGrain::kSetFilmGrainMaterial, std::string("Grain"));
    for (const char* name : {"Speck", "Dust", "Hair"})
      Send(grain, FilmGrain::kAddFilmGrainDetailMaterial, std::string(name));
    grain.Precalculate();
    return grain;
  }

  // Every material of every entry held, as a scene's resource pass leaves them.
  void Collect(FilmGrain& grain) {
    // A fresh set is passed to the collect command, and the grain is expected to take hold of
    // every material its entries name.
    std::unique_ptr<ResourceSet> set = Resources().CreateResourceSet(false);
    grain.ExecuteCommand(kCommandCollectResources, set.get());
  }

  // Resets the queue first, so only this frame's overlay quads come back.
  std::vector<const ScreenQuadCommand*> DrawFrame(FilmGrain& grain, double dt = kFrame) {
    Queue().Reset();
    Frame(grain, dt);
    return Queued<ScreenQuadCommand>(kListOverlay);
  }
};

// The quad's far corner matches the 800 × 200 screen, at depth 0.99. Across 20 frames, each frame
// queues the grain quad plus every speck. The y bound on each speck is the check the wide screen
// exists for.
TEST_F(FilmGrainTest, TheGrainJumpsAndSixSpecksFallInsideTheScreen) {
  FilmGrain& grain = AddGrain();
  Collect(grain);
  const auto& quad = grain.GetGrainQuad();
  EXPECT_EQ(quad[3].x, 800.0f);
  EXPECT_EQ(quad[3].y, 200.0f);
  EXPECT_EQ(quad[0].z, 0.99f);
  for (int jump = 0; jump < 20; ++jump) {
    const auto queued = DrawFrame(grain);
    ASSERT_EQ(queued.size(), 1u + FilmGrain::kSpecks);
    // No texture width known: the window spans the texture once across.
    EXPECT_FLOAT_EQ(quad[1].u - quad[0].u, 1.0f);
    EXPECT_FLOAT_EQ(quad[2].v - quad[0].v, 0.75f);
    for (const FilmGrainSpeck& speck : grain.GetSpecks()) {
      EXPECT_LT(speck.position.x, 800.0f);
      EXPECT_LT(speck.position.y, 200.0f);
      EXPECT_GE(speck.width, 32.0f);
      EXPECT_LT(speck.width, 64.0f);
      EXPECT_TRUE(speck.material);
    }
  }
}

// A texture 200 wide repeats 800 / 200 = 4 times across the screen, so the quad's u span is 4.
TEST_F(FilmGrainTest, AGrainTextureOfKnownWidthRepeatsAcrossTheScreen) {
  auto texture = std::make_unique<TextureResource>();
  texture->SetName("GrainTexture");
  texture->width = 200;
  SetMaterialTexture(Resources().LookupResource("Grain", kMaterialResource), 0, texture.get());
  Resources().RegisterResource(std::move(texture));
  FilmGrain& grain = AddGrain();
  DrawFrame(grain);
  EXPECT_FLOAT_EQ(grain.GetGrainQuad()[1].u - grain.GetGrainQuad()[0].u, 4.0f);
}

// With action in use and an action value of 0, only the grain quad drops out, leaving one quad per
// speck.
TEST_F(FilmGrainTest, WithoutActionTheGrainIsNotQueuedButTheSpecksStay) {
  FilmGrain& grain = AddGrain();
  Collect(grain);
  DrawFrame(grain);
  grain.SetUseAction(true);
  grain.SetActionValueRecursive(0);
  const auto queued = DrawFrame(grain);
  EXPECT_EQ(queued.size(), std::size_t(FilmGrain::kSpecks));
}

// The one scratch quad spans the full 200-pixel screen height. After the only line entry is
// selected and deleted, no quad uses the scratch material.
TEST_F(FilmGrainTest, AOneEntryLineListScratchesWithThatEntryUntilItIsDeleted) {
  FilmGrain& grain = AddGrain();
  Send(grain, FilmGrain::kAddFilmGrainLineMaterial, std::string("Scratch"));
  Collect(grain);
  Resource* scratch = Resources().LookupResource("Scratch", kMaterialResource);
  const auto queued = DrawFrame(grain);
  ASSERT_TRUE(grain.IsScratchShowing());
  std::size_t scratches = 0;
  for (const ScreenQuadCommand* quad : queued) {
    if (quad->material != scratch) continue;
    ++scratches;
    EXPECT_EQ(quad->vertices[2].y - quad->vertices[0].y, 200.0f);
  }
  EXPECT_EQ(scratches, 1u);
  Send(grain, FilmGrain::kSetFilmGrainLineMaterialList, std::int32_t{0});
  grain.ExecuteCommand(FilmGrain::kDeleteFilmGrainLineMaterial, nullptr);
  for (const ScreenQuadCommand* quad : DrawFrame(grain)) EXPECT_NE(quad->material, scratch);
}

// A zero width or zero height each leave the frame empty. Each grain is destroyed so the next case
// starts with just one.
TEST_F(FilmGrainTest, AScreenWithoutSizeShowsNothing) {
  for (const auto& [width, height] : {std::pair{0, 200}, {800, 0}}) {
    GetEngineServices()->SetScreenSize(width, height);
    FilmGrain& grain = AddGrain();
    Send(grain, FilmGrain::kAddFilmGrainLineMaterial, std::string("Scratch"));
    Collect(grain);
    EXPECT_TRUE(DrawFrame(grain).empty());
    DestroyObjectTree(engine->DetachChild(grain));
  }
}

// From these cases: version 0 keeps no entries at all, while version 1 and later keep 3 details
// and 1 line. Before version 30 the detail width reverts to 32. Re-saving the loaded object at the
// same version must give the same bytes as the original.
TEST_F(FilmGrainTest, FilesBeforeVersion30KeepNoEntrySizesAndCountsBeyondTheFileAreRefused) {
  FilmGrain& grain = AddGrain();
  Send(grain, FilmGrain::kAddFilmGrainLineMaterial, std::string("Scratch"));
  Send(grain, FilmGrain::kSetFilmGrainDetailMaterialList, std::int32_t{1});
  Send(grain, FilmGrain::kSetFilmGrainDetailWidth, 5.0f);
  for (const int version : {0, 29, 30, SerializeStream::kLatestVersion}) {
    SCOPED_TRACE(version);
    std::unique_ptr<FilmGrain> loaded = RoundTrip(grain, version);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Save(*loaded, version), Save(grain, version));
    EXPECT_EQ(loaded->GetDetails().size(), version >= 1 ? 3u : 0u);
    EXPECT_EQ(loaded->GetLines().size(), version >= 1 ? 1u : 0u);
    if (version >= 1) {
      EXPECT_EQ(loaded->GetDetails()[1].width, version >= 30 ? 5.0f : 32.0f);
    }
  }
  std::vector<std::string> names;
  grain.ExecuteCommand(FilmGrain::kGetFilmGrainLineMaterialList, &names);
  EXPECT_EQ(names, std::vector<std::string>{"Scratch"});

  // The detail count is the record's last list: raise it past the bytes.
  std::vector<std::uint8_t> bytes = Save(grain);
  // Matches the detail count 3 stored as four bytes, followed by the first name's length, 5, and
  // its first letter. Raising the count to 200 asks for more entries than the bytes hold, so the
  // load is refused.
  const std::vector<std::uint8_t> three{3, 0, 0, 0, 5, 0, 0, 0, 'S'};
  const auto at = std::search(bytes.begin(), bytes.end(), three.begin(), three.end());
  ASSERT_NE(at, bytes.end());
  *at = 200;
  EXPECT_EQ(Load<FilmGrain>(kClassFilmGrain, bytes, SerializeStream::kLatestVersion), nullptr);
}

}  // namespace
}  // namespace tge::test
