/*
 * Tests texture resources, empty render-target textures and shadow textures, each against a
 * RecordingRenderDevice that records device calls and can be told to fail one kind of call. The
 * format cases call ChooseTextureRequest directly on a bare TextureResource. The loading cases
 * register a texture in a ResourceDatabase pointed at a temporary data folder, then watch Load,
 * Unload, GetTexture and the error message. The shadow cases make render targets with
 * CreateEmptyTexture and count the draws the device recorded. Each test builds its own device and
 * database, so no state carries from one test to the next.
 */
#include "services/resources/TextureResource.h"

#include <gtest/gtest.h>

#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"
#include "services/render/EmptyTexture.h"
#include "services/render/ShadowTexture.h"
#include "services/resources/MeshResource.h"
#include "tests/services/TestBytes.h"
#include "tests/services/render/RecordingRenderDevice.h"

namespace tge {
namespace {

using gfx::CallType;
using test::RecordingRenderDevice;

// Every case uses a 128 by 32 texture. Rows two and three show that compressed mode picks Dxt1 at
// 16 bits and Dxt3 at 32 bits. The "halved" row shows that a device with only two texture stages
// gets the width asked for at 64, half of 128. The kTextureCompressFullSize row keeps the expected
// width at 0 on the same device.
TEST(TextureResource, FormatAndSizeFollowTheStorageModeAndTheDevice) {
  struct Case {
    const char* name;
    std::uint8_t bits, mode;
    std::uint32_t stages;
    bool dxt;
    std::uint32_t format, width;
  };
  const Case cases[] = {
      {"file format", 32, kTextureKeepFileFormat, 2, true, gfx::kFormatA8R8G8B8, 0},
      {"16 bits compressed", 16, 1, 4, true, gfx::kFormatDxt1, 0},
      {"32 bits compressed", 32, 1, 4, true, gfx::kFormatDxt3, 0},
      {"halved on two stages", 16, 1, 2, true, gfx::kFormatDxt1, 64},
      {"full size on two stages", 16, kTextureCompressFullSize, 2, true, gfx::kFormatDxt1, 0},
  };
  for (const Case& c : cases) {
    // A fresh device for each case, so the stage count is the only capability that differs between
    // cases.
    gfx::DeviceCaps caps;
    caps.maxSimultaneousTextures = c.stages;
    RecordingRenderDevice r(caps);
    TextureResource texture;
    texture.width = 128;
    texture.height = 32;
    texture.bitDepth = c.bits;
    texture.storageMode = c.mode;
    const gfx::TextureRequest request = ChooseTextureRequest(texture, r.device);
    EXPECT_EQ(request.format, c.format) << c.name;
    EXPECT_EQ(request.width, c.width) << c.name;
  }
}

// A library entry whose file is not there: standard error names the entry
// and the file it looked for once, however many draws load it.
TEST(TextureResource, MissingFileIsSaidOnce) {
  RecordingRenderDevice r;
  test::TempDataFolder folder;
  ResourceDatabase db;
  db.SetDataFolder(folder.Folder());
  auto created = db.CreateResource(kTextureResource);
  auto* texture = ResourceCast<TextureResource>(created.get());
  texture->SetName("Floor");
  texture->SetFileName("floor.png");
  db.RegisterResource(std::move(created));
  ::testing::internal::CaptureStderr();
  // A missing file makes Load return 0 on every attempt, not just the first.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(texture->Load(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Texture \"Floor\": cannot open its file " + folder.Folder() + "Data\\floor.png: no such file\n");
}

TEST(TextureResource, LoadsLazilyAndRefusesBadFiles) {
  RecordingRenderDevice r;
  test::TempDataFolder folder;
  ResourceDatabase db;
  db.SetDataFolder(folder.Folder());
  // A texture that is in no database and has no file name returns 1 from Load but still has no
  // texture.
  TextureResource nameless;
  EXPECT_EQ(nameless.Load(), 1);
  EXPECT_EQ(nameless.GetTexture(), nullptr);

  auto created = db.CreateResource(kTextureResource);
  auto* texture = ResourceCast<TextureResource>(created.get());
  db.RegisterResource(std::move(created));
  texture->SetFileName("stone.tga");
  EXPECT_EQ(texture->Load(), 0);
  // Each later file content is followed by Unload before the next Load, so every Load below reads
  // the current file.
  EXPECT_NE(std::string(GetErrorMessage()).find("Error Opening File"), std::string::npos);
  folder.Write("Data/stone.tga", {1, 2, 3});
  EXPECT_EQ(texture->Unload(), 1);
  EXPECT_EQ(texture->Load(), 0);
  // A three-byte file fails too, and this message names the file rather than the open error.
  EXPECT_NE(std::string(GetErrorMessage()).find("stone.tga"), std::string::npos);
  test::Bytes tga;
  // A header for a 2 by 2 image with origin 0,0, followed below by four three-byte pixels: just
  // big enough to decode.
  tga.Raw("\0\0\2\0\0\0\0\0", 8).U16(0).U16(0).U16(2).U16(2).U16(0x2018);
  for (int i = 0; i < 4; ++i) tga.Raw("\1\2\3", 3);
  folder.Write("Data/stone.tga", tga.data);
  EXPECT_EQ(texture->Unload(), 1);
  ASSERT_EQ(texture->Load(), 1) << GetErrorMessage();
  ASSERT_NE(texture->GetTexture(), nullptr);
  // A 2 by 2 image with a full chain has two levels, 2x2 and 1x1.
  EXPECT_EQ(texture->GetTexture()->LevelCount(), 2u);  // a full chain
  EXPECT_EQ(texture->Unload(), 1);
  EXPECT_EQ(texture->GetTexture(), nullptr);

  // GetTextureInfo reads the fields as set, with no load needed; a null texture gives width 0.
  texture->width = 300;
  texture->kind = TextureResource::kCubeMap;
  EXPECT_EQ(GetTextureInfo(texture).width, 300);
  EXPECT_EQ(GetTextureInfo(texture).kind, 2);
  EXPECT_EQ(GetTextureInfo(nullptr).width, 0);
}

TEST(EmptyTexture, RenderTargetsNeedPermissionAndAreOwnedByTheirHandles) {
  RecordingRenderDevice r;
  ResourceDatabase db;
  ResourceRef plain = CreateEmptyTexture(db, r.device, 8, 8, gfx::kFormatX8R8G8B8, false);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(static_cast<TextureResource*>(plain.Get())->GetTexture()->IsRenderTarget());
  // From here on every texture creation fails, so the render-target request returns an empty
  // handle and names the failed call.
  r.recording->FailCalls(CallType::kCreateTexture);
  EXPECT_FALSE(CreateEmptyTexture(db, r.device, 8, 8, gfx::kFormatX8R8G8B8, true));
  EXPECT_STREQ(GetErrorMessage(), "D3DXCreateTexture");
  // The count of 1 is the first texture, held only by `plain`; resetting the handle deletes it.
  EXPECT_EQ(db.GetUnregisteredCount(), 1u);
  plain.Reset();
  EXPECT_EQ(db.GetUnregisteredCount(), 0u);
}

TEST(ShadowTexture, RendersIntoTheTargetAndRestoresTheFrame) {
  RecordingRenderDevice r;
  ResourceDatabase db;
  ResourceRef shadow = CreateEmptyTexture(db, r.device, 128, 128, gfx::kFormatX8R8G8B8, true);
  MeshResource* box = r.device.GetBoxMesh();
  ShadowTransforms transforms;
  Matrix4Translation(transforms.view, 0, -5, 0);
  // With no mesh, or a target that is not a render target, RenderShadowTexture returns 0.
  EXPECT_EQ(RenderShadowTexture(r.device, shadow.Get(), transforms, nullptr, false), 0);
  ResourceRef plain = CreateEmptyTexture(db, r.device, 8, 8, gfx::kFormatX8R8G8B8, false);
  EXPECT_EQ(RenderShadowTexture(r.device, plain.Get(), transforms, box, false), 0);

  ASSERT_EQ(r.recording->BeginScene(), gfx::Result::kOk);  // inside the frame's scene
  r.recording->ClearCalls();
  // Inside an open scene, one indexed draw is recorded for the box and one DrawPrimitiveUP for the
  // blur. Afterwards the frame's target is back and the view transform has lost the -5 translation
  // it was given.
  ASSERT_EQ(RenderShadowTexture(r.device, shadow.Get(), transforms, box, true), 1);
  EXPECT_EQ(r.recording->CountCalls(CallType::kDrawIndexedPrimitive), 1u);
  EXPECT_EQ(r.recording->CountCalls(CallType::kDrawPrimitiveUP), 1u);  // the blur
  EXPECT_EQ(r.recording->GetRenderTarget(), nullptr);
  EXPECT_EQ(r.recording->GetViewport().width, 64u);
  gfx::Matrix view;
  r.recording->GetTransform(gfx::kTransformView, &view);
  EXPECT_EQ(view.m[13], 0.0f);
  EXPECT_EQ(r.recording->EndScene(), gfx::Result::kOk);  // the frame's scene is still open
  EXPECT_EQ(GetShadowQuality(r.device), 2);
  EXPECT_EQ(r.device.GetShadowTargets().GetShadowTarget(r.device, 128), 2);
}

// Preparing runs the blurred pass once with no mesh in it and gives the
// frame's target back; a device that cannot blur is left alone.
TEST(ShadowTexture, PreparingRunsTheBlurOnceWithNoMesh) {
  // The case where the device cannot make mip maps also makes no blur draw and gets no 128 shadow
  // target.
  for (const bool canBlur : {true, false}) {
    SCOPED_TRACE(canBlur ? "blurs" : "cannot blur");
    gfx::DeviceCaps caps;
    caps.canAutoGenerateMipMaps = canBlur;
    RecordingRenderDevice r(caps);
    ResourceDatabase db;
    ResourceRef shadow = CreateEmptyTexture(db, r.device, 128, 128, gfx::kFormatX8R8G8B8, true);
    r.recording->ClearCalls();
    PrepareShadowBlur(r.device, shadow.Get());
    EXPECT_EQ(r.recording->CountCalls(CallType::kDrawIndexedPrimitive), 0u);
    EXPECT_EQ(r.recording->CountCalls(CallType::kDrawPrimitiveUP), canBlur ? 1u : 0u);  // the blur
    EXPECT_EQ(r.recording->GetRenderTarget(), nullptr);
    EXPECT_EQ(r.device.GetShadowTargets().HasShadowTarget(128), canBlur);
    r.recording->ClearCalls();
    PrepareShadowBlur(r.device, shadow.Get());
    // The second call records nothing, so the preparation runs only once for each device.
    EXPECT_TRUE(r.recording->Calls().empty());
  }
}

}  // namespace
}  // namespace tge
