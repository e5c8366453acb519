/*
 * Draws one frame from the render queue, in the order BeginFrame, RenderFrame, EndFrame.
 * BeginFrame recovers a lost device, points the post effects at their scene target, begins the
 * scene and clears it. RenderFrame draws the scene lists with fog and lights, lets PostEffects
 * compose the result, then draws the overlay list on top. EndFrame empties the queue and presents.
 * The queue is walked as singly linked lists through each command's next pointer. The cached
 * render, sampler and texture-stage setters are used throughout, and material state is forgotten
 * whenever code outside ApplyMaterial has changed states.
 */
#include "services/render/FrameRender.h"

#include <algorithm>

#include "platform/gfx/States.h"
#include "services/RenderDevice.h"
#include "services/render/MaterialType.h"
#include "services/render/MeshDrawing.h"
#include "services/render/MorphBlend.h"
#include "services/render/PostEffects.h"
#include "services/render/PrimitivePools.h"
#include "services/render/RenderQueue.h"
#include "services/render/TerrainResource.h"
#include "services/render/TextDrawing.h"
#include "services/render/ViewState.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/SkinMeshResource.h"

namespace tge {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
// Fonts made smaller than this are drawn texel for pixel, without filtering.
constexpr float kFilteredFontSize = 16.0f;

// Copies the elements of matrix.m in order into the device matrix's m array.
gfx::Matrix ToDevice(const Matrix4& matrix) {
  gfx::Matrix out;
  std::copy(std::begin(matrix.m), std::end(matrix.m), out.m);
  return out;
}

// Only texture stage 0 is changed: its transform, its transform flags and its coordinate index.
void SetTextureTransform(RenderDevice& rd, const Matrix4& matrix, std::uint32_t flags, std::uint32_t coordinates) {
  rd.Device().SetTransform(gfx::kTransformTexture0, ToDevice(matrix));
  rd.SetTextureStageStateCached(0, gfx::kTssTextureTransformFlags, flags);
  rd.SetTextureStageStateCached(0, gfx::kTssTexCoordIndex, coordinates);
}

// Turns the stage-0 texture transform off and sets the coordinate index back to 0, so later
// commands draw with their own coordinates untransformed.
void ClearTextureTransform(RenderDevice& rd) { SetTextureTransform(rd, Matrix4{}, gfx::kTtfDisable, 0); }

void DrawMeshPartCommand(RenderDevice& rd, const MeshPartCommand& c) {
  ApplyMaterial(rd, c.material, c.colour, c.alpha);
  // The texture matrix is set after the material and cleared after the draw, so it does not carry
  // over into the next command.
  if (c.textureMatrix) SetTextureTransform(rd, *c.textureMatrix, gfx::kTtfCount2, 0);
  DrawMeshPart(rd, c.mesh, c.part);
  if (c.textureMatrix) ClearTextureTransform(rd);
}

void DrawSkinMeshPartCommand(RenderDevice& rd, const SkinMeshPartCommand& c) {
  // The part is posed with the command's matrices before it is drawn. Alpha is fixed at 1.
  SkinPart(c.skin, c.part, c.matrices, c.matrixCount);
  ApplyMaterial(rd, c.material, c.colour, 1.0f);
  DrawMeshPart(rd, c.mesh, c.part);
}

void DrawPrimitivesCommand(RenderDevice& rd, const PrimitivesCommand& c) {
  if (c.projection) {
    // Projected commands take their texture coordinates from the camera-space position, divided as
    // three-component projected coordinates.
    SetTextureTransform(rd, *c.projection, gfx::kTtfCount3 | gfx::kTtfProjected, gfx::kTciCameraSpacePosition);
  }
  ApplyMaterial(rd, c.material, c.colour, 1.0f);
  rd.GetPrimitivePools().Draw(rd, c.vertices, c.format, c.type, c.count, c.drawValue);
  if (c.projection) ClearTextureTransform(rd);
}

void SetTextFilter(RenderDevice& rd, std::uint32_t filter) {
  rd.SetSamplerStateCached(0, gfx::kSampMinFilter, filter);
  rd.SetSamplerStateCached(0, gfx::kSampMagFilter, filter);
}

void DrawTextCommand(RenderDevice& rd, const TextCommand& c) {
  // A font that fails to load skips the command and leaves every state untouched.
  if (!c.font->Load()) return;
  ApplyMaterial(rd, ResourceCast<MaterialResource>(c.font->material), nullptr, 1.0f);
  // Fonts below size 16 use point filtering: size 12 gets point, size 16 gets linear. The filter
  // goes back to linear after the text is drawn.
  SetTextFilter(rd, c.font->GetMetrics().size < kFilteredFontSize ? gfx::kFilterPoint : gfx::kFilterLinear);
  // The depth test is turned off, so text draws over whatever the scene left.
  rd.SetRenderStateCached(gfx::kRsZEnable, 0);
  DrawTextUtf8(rd, c.font, c.text, c.position, c.colour, c.style, &c.world);
  SetTextFilter(rd, gfx::kFilterLinear);
}

void DrawScreenQuadCommand(RenderDevice& rd, const ScreenQuadCommand& c) {
  ApplyMaterial(rd, c.material, nullptr, 1.0f);
  rd.SetRenderStateCached(gfx::kRsLighting, 0);
  rd.SetRenderStateCached(gfx::kRsFogEnable, 0);
  rd.SetRenderStateCached(gfx::kRsZEnable, 0);
  // The corners are shifted on a copy, so the queued command keeps its own coordinates.
  std::array<ScreenVertex, 4> vertices = c.vertices;
  for (ScreenVertex& v : vertices) {
    v.x -= kPixelEdgeShift;
    v.y -= kPixelEdgeShift;
  }
  rd.GetPrimitivePools().Draw(rd, vertices.data(), kScreenVertexFormat, gfx::kPrimTriangleStrip, 2, 0.0f);
}

template <class Visit>
void ForEachDrawnList(const RenderQueue& queue, Visit visit) {
  // Visits every list from kListOpaque up to, but not including, kRenderListCount, in list order.
  for (std::size_t list = kListOpaque; list < kRenderListCount; ++list) {
    for (const RenderCommand* c = queue.GetList(list); c; c = c->next) visit(*c);
  }
}

}  // namespace

int FrameRender::BeginFrame(RenderDevice& rd) {
  // When HandleDeviceLost fails, nothing is begun and the caller gets 0.
  if (!rd.HandleDeviceLost()) return 0;
  // The previous frame's material cache is dropped, so the first ApplyMaterial of this frame sets
  // its states again.
  rd.Material().Forget();
  rd.SetFogEnabled(view_.IsFogEnabled());
  // This runs before BeginScene and Clear. When post effects are running, the clear below
  // therefore lands in their scene texture rather than the back buffer.
  postEffects_.BeginFrame();
  rd.Device().BeginScene();
  // The clear colour is the fog colour when fog is on, otherwise opaque black. Depth is cleared to
  // 1.0 and stencil to 0.
  const std::uint32_t colour = view_.IsFogEnabled() ? view_.GetFogColour() : kBlack;
  rd.Device().Clear(gfx::kClearTarget | gfx::kClearZBuffer | gfx::kClearStencil, colour, 1.0f, 0);
  return 1;
}

void FrameRender::SetFogStates(RenderDevice& rd) const {
  // With fog off, no fog state is written at all.
  if (!view_.IsFogEnabled()) return;
  rd.SetRenderStateFloat(gfx::kRsFogStart, view_.GetFogStart());
  rd.SetRenderStateFloat(gfx::kRsFogEnd, view_.GetFogEnd());
  rd.SetRenderStateCached(gfx::kRsFogVertexMode, gfx::kFogLinear);
  rd.SetRenderStateCached(gfx::kRsFogColor, view_.GetFogColour());
  rd.SetRenderStateCached(gfx::kRsRangeFogEnable, 1);
}

std::uint32_t FrameRender::EnableLights(RenderDevice& rd) const {
  std::uint32_t count = 0;
  // Only the first kMaxLights light commands are used, in list order; any others are ignored. The
  // count returned lets DrawScene turn off exactly these lights.
  for (const RenderCommand* c = queue_.GetList(kListLights); c && count < gfx::kMaxLights; c = c->next) {
    rd.Device().SetLight(count, static_cast<const LightCommand*>(c)->light);
    rd.Device().LightEnable(count, true);
    ++count;
  }
  return count;
}

void FrameRender::DrawSceneCommand(RenderDevice& rd, const RenderCommand& c) const {
  switch (c.kind) {
    case RenderCommandKind::kMeshPart:
      DrawMeshPartCommand(rd, static_cast<const MeshPartCommand&>(c));
      break;
    case RenderCommandKind::kSkinMeshPart:
      DrawSkinMeshPartCommand(rd, static_cast<const SkinMeshPartCommand&>(c));
      break;
    // A morph blend writes the blended vertices and applies its material, but draws nothing
    // itself.
    case RenderCommandKind::kMorphBlend: {
      const auto& blend = static_cast<const MorphBlendCommand&>(c);
      BlendMorphMesh(blend.destination, blend.morph, blend.part, blend.count, blend.indices, blend.weights);
      ApplyMaterial(rd, blend.material, blend.colour, blend.alpha);
      break;
    }
    case RenderCommandKind::kPrimitives:
      DrawPrimitivesCommand(rd, static_cast<const PrimitivesCommand&>(c));
      break;
    case RenderCommandKind::kTerrain: {
      const auto& terrain = static_cast<const TerrainCommand&>(c);
      UpdateAndDrawTerrain(rd, view_, terrain.terrain, terrain.userValue, terrainWireframe_);
      break;
    }
    case RenderCommandKind::kCallback: {
      const auto& callback = static_cast<const CallbackCommand&>(c);
      callback.function(callback.object, callback.value);
      break;
    }
    // Kinds with no case here, such as text and screen quads, are skipped in the scene pass.
    default:
      break;
  }
}

void FrameRender::DrawScene(RenderDevice& rd) const {
  SetFogStates(rd);
  const std::uint32_t lights = EnableLights(rd);
  ForEachDrawnList(queue_, [&](const RenderCommand& c) {
    // Each command's world matrix is set before it is drawn. Callbacks and morph blends receive it
    // as well.
    rd.SetWorldMatrix(c.world);
    DrawSceneCommand(rd, c);
  });
  // The lights enabled for the scene are switched off again, so the overlay is drawn with none of
  // them.
  for (std::uint32_t i = 0; i < lights; ++i) rd.Device().LightEnable(i, false);
}

void FrameRender::DrawOverlayCommand(RenderDevice& rd, const RenderCommand& c) const {
  if (c.kind == RenderCommandKind::kText) {
    rd.SetWorldMatrix(c.world);
    DrawTextCommand(rd, static_cast<const TextCommand&>(c));
  } else if (c.kind == RenderCommandKind::kScreenQuad) {
    rd.SetWorldMatrix(c.world);
    DrawScreenQuadCommand(rd, static_cast<const ScreenQuadCommand&>(c));
  }
}

// The fog parameters are written, but fog itself is switched off for the whole overlay.
void FrameRender::DrawOverlay(RenderDevice& rd) const {
  SetFogStates(rd);
  rd.SetRenderStateCached(gfx::kRsFogEnable, 0);
  // Text and screen quads are filed in the overlay list only.
  for (const RenderCommand* c = queue_.GetList(kListOverlay); c; c = c->next) DrawOverlayCommand(rd, *c);
}

int FrameRender::RenderFrame(RenderDevice& rd, const PostEffectActions& actions, bool terrainWireframe) {
  // Stored for DrawSceneCommand, which passes it to each terrain draw.
  terrainWireframe_ = terrainWireframe;
  DrawScene(rd);
  // Composing comes after the scene and before the overlay, so text and screen quads are not
  // blurred or bloomed.
  postEffects_.Compose(actions);
  // Post effects leave states that belong to no material type, so the overlay's first
  // ApplyMaterial must set every state again.
  rd.Material().Forget();
  DrawOverlay(rd);
  return 1;
}

int FrameRender::EndFrame(RenderDevice* rd) {
  // The queue is emptied first, so commands are dropped even when rd is null and nothing is
  // presented.
  queue_.Reset();
  if (!rd) return 1;
  rd->Device().EndScene();
  rd->Device().Present();
  return 1;
}

}  // namespace tge
