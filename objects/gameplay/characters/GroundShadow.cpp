/*
 * Draws the soft shadow under a character. Create makes the triangle list from the scene's
 * Collector and, when asked and where the device's shadow quality is not zero, a 128 by 128
 * render-target texture and a material of type 6, with fog off, that shows it. Each Draw gathers
 * the level triangles near the centre into that list. Where there is a texture, Draw also renders
 * the skin's silhouette into it from above, writes the triangles into vertex room taken from the
 * render queue with coordinates that lay the texture on the ground, and queues them as one
 * triangle list. PrepareBlur is static and touches none of this state.
 */
#include "objects/gameplay/characters/GroundShadow.h"

#include <numbers>

#include "core/math/Color.h"
#include "core/math/Matrix4.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/scene/effects/Collector.h"
#include "platform/gfx/States.h"
#include "services/EngineServices.h"
#include "services/RenderDevice.h"
#include "services/render/EmptyTexture.h"
#include "services/render/ShadowTexture.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"

namespace tge {
namespace {

// Passed unchanged to CreateCollectorTriangleList.
constexpr std::uint32_t kListCapacity = 500;
constexpr float kListParameter = 2.0f, kListRadius = 6.0f;
// Side of the square silhouette texture in texels; PrepareBlur checks the device for a blur target
// of this size.
constexpr std::uint32_t kTextureSize = 128;
constexpr std::uint32_t kShadowMaterialType = 6;
constexpr std::uint32_t kTriangleList = 4;
constexpr float kSilhouetteFov = 0.1f, kSilhouetteNear = 0.1f;
constexpr float kDepthBelowCentre = 0.6f, kEyeOffsetZ = 0.1f;

}  // namespace

// Everything is dropped first, so a second call replaces an earlier link's objects and a call that
// stops early leaves nothing stale behind.
void GroundShadow::Create(bool withTexture) {
  triangles_.reset();
  // The material is released before the texture it holds.
  material_.Reset();
  texture_.Reset();
  // Without a Collector, HasTriangles and CanDraw stay false and Draw does nothing.
  if (Collector::GetGlobal() == nullptr) return;
  triangles_ = CreateCollectorTriangleList(kListCapacity, kListParameter, kListRadius);
  EngineServices* services = GetEngineServices();
  RenderDevice* device = GetRenderDevice();
  // Triangles only: Draw then gathers each frame but queues nothing.
  if (!withTexture || services == nullptr || device == nullptr || GetShadowQuality(*device) == 0) return;
  texture_ = CreateEmptyTexture(services->GetResources(), *device, kTextureSize, kTextureSize, gfx::kFormatX8R8G8B8,
                                true);
  // Without the texture no material is made, and HasTexture stays false.
  if (!texture_) return;
  material_ = services->GetResources().CreateMaterial();
  SetMaterialTexture(material_.Get(), 0, texture_.Get());
  SetMaterialType(material_.Get(), kShadowMaterialType);
  SetMaterialFog(material_.Get(), false);
}

// Static: it uses its own texture, held only by a local reference for this call.
void GroundShadow::PrepareBlur() {
  EngineServices* services = GetEngineServices();
  RenderDevice* device = GetRenderDevice();
  if (services == nullptr || device == nullptr || device->GetShadowTargets().HasShadowTarget(kTextureSize)) return;
  const ResourceRef texture = CreateEmptyTexture(services->GetResources(), *device, kTextureSize, kTextureSize,
                                                 gfx::kFormatX8R8G8B8, true);
  PrepareShadowBlur(*device, texture.Get());
}

bool GroundShadow::CanDraw() const { return triangles_ != nullptr && Collector::GetGlobal() != nullptr; }

void GroundShadow::Draw(const Vector3& centre, SkinMesh* skin, const GroundShadowView& view, bool blur) {
  Collector* collector = Collector::GetGlobal();
  if (triangles_ == nullptr || collector == nullptr) return;
  // Gathering happens even without a texture, so the list follows the character in any case.
  collector->GatherTriangles(*triangles_, centre);
  if (!texture_) return;
  // Without a skin the texture keeps whatever the last render left in it.
  if (skin != nullptr) Render(centre, *skin, view, blur);
  if (EngineServices* services = GetEngineServices()) {
    RenderQueue& queue = services->GetRenderQueue();
    // Three vertices per triangle: 100 gathered triangles take room for 300 ColourVertex.
    const VertexRoom room = queue.TakeVertexRoom(triangles_->count * 3u * sizeof(ColourVertex));
    MapTexture(centre, view, reinterpret_cast<ColourVertex*>(room.Data()));
    // The count given is in triangles; type 4 is a triangle list.
    queue.QueuePrimitives(room, {.format = kColourVertexFormat,
                                 .type = kTriangleList,
                                 .count = triangles_->count,
                                 .material = material_.Get()});
  }
}

void GroundShadow::Render(const Vector3& centre, SkinMesh& skin, const GroundShadowView& view, bool blur) {
  RenderDevice* device = GetRenderDevice();
  if (device == nullptr) return;
  ShadowTransforms transforms;
  // The view is a look-at from above the centre to below it; the 0.1 offset in z keeps the view
  // direction from lying along the up vector (0,1,0).
  transforms.world = skin.GetWorldMatrix();
  Matrix4LookAt(transforms.view, {centre.x, centre.y + view.eyeHeight, centre.z + kEyeOffsetZ},
                {centre.x, centre.y - kDepthBelowCentre, centre.z}, {0, 1, 0});
  // Aspect 1 because the texture is square.
  Matrix4PerspectiveFov(transforms.projection, kSilhouetteFov, 1.0f, kSilhouetteNear, view.farPlane);
  RenderShadowTexture(*device, texture_.Get(), transforms, static_cast<MeshResource*>(skin.GetResourceMesh()), blur);
}

// The texture is centred on the character; a quarter turn lines its
// silhouette up with the ground.
void GroundShadow::MapTexture(const Vector3& centre, const GroundShadowView& view, ColourVertex* out) const {
  Matrix4 turn;
  Matrix4RotationY(turn, -std::numbers::pi_v<float> / 2);
  const std::uint32_t white = ColorToDword({1, 1, 1, 1});
  // The offset of each vertex from the centre is scaled by 1/groundPerTexture. A vertex at the
  // centre maps to (0.5, 0.5), the texture's middle, and one that is groundPerTexture/2 away along
  // x or z lands on an edge, at 0 or 1.
  const float scale = 1.0f / view.groundPerTexture;
  for (std::uint32_t i = 0; i < triangles_->count * 3u; ++i) {
    const ColourVertex& vertex = triangles_->vertices[i];
    Vector3 e;
    Vector3TransformNormal(e, {(centre.x - vertex.x) * scale, 0, (centre.z - vertex.z) * scale}, turn);
    // The position is the gathered one raised by view.lift, the colour is opaque white, and u and
    // v come from the turned offset's z and x.
    out[i] = {vertex.x, vertex.y + view.lift, vertex.z, white, e.z + 0.5f, e.x + 0.5f};
  }
}

}  // namespace tge
