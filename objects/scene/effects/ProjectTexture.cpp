// ProjectTexture's command table, texture matrix, drawing and file record.
#include "objects/scene/effects/ProjectTexture.h"

#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/scene/effects/Collector.h"
#include "services/EngineServices.h"
#include "services/render/ViewState.h"
#include "services/resources/ResourceSet.h"

namespace tge {
namespace {

// Primitive type handed to QueuePrimitives. The queued count is in triangles, each made of three
// consecutive vertices.
constexpr std::uint32_t kTriangleList = 4;
// Capacity, parameter and radius are passed unchanged to CreateCollectorTriangleList in
// Precalculate.
constexpr std::uint32_t kListCapacity = 4000;
constexpr float kListParameter = 6.0f, kListRadius = 12.0f;
// Upper bound for fov_, in radians: BuildTextureMatrix refuses a field of view of 180 degrees or
// more.
constexpr float kPi = 3.14159265f;

// Clip space into the texture: u = 0.5 x / w + 0.5, v = 0.5 - 0.5 y / w,
// with w (the projector depth) in the third coordinate, which the device
// divides by.
Matrix4 ClipToTexture() {
  // Example of the mapping: the frustum's right edge, x = w, gives u = 0.5 + 0.5 = 1, and its top
  // edge, y = w, gives v = 0.5 - 0.5 = 0. The centre gives 0.5, 0.5. Zeroing m[10] and m[15] drops
  // clip z, and m[14] moves w into the third coordinate.
  Matrix4 m;
  m.m[0] = 0.5f;
  m.m[5] = -0.5f;
  m.m[10] = 0;
  m.m[12] = 0.5f;
  m.m[13] = 0.5f;
  m.m[14] = 1.0f;
  m.m[15] = 0;
  return m;
}

}  // namespace

// clang-format off
using T = ProjectTexture;
// Fov, aspect, near and far bind straight to fields with no range check. BuildTextureMatrix
// rejects bad combinations at draw time instead. The material goes through methods because it is a
// name held on material_.
constexpr CommandEntry<ProjectTexture> ProjectTexture::kCommands[] = {
    {kSetProjectTextureFov, "ProjectTextureFov", P, 0, {kValueFloat}, FieldSetter<&T::fov_>, FieldGetter<&T::fov_>},
    {kSetProjectTextureAspect, "ProjectTextureAspect", P, 0, {kValueFloat}, FieldSetter<&T::aspect_>, FieldGetter<&T::aspect_>},
    {kSetProjectTextureNear, "ProjectTextureNear", P, 0, {kValueFloat}, FieldSetter<&T::near_>, FieldGetter<&T::near_>},
    {kSetProjectTextureFar, "ProjectTextureFar", P, 0, {kValueFloat}, FieldSetter<&T::far_>, FieldGetter<&T::far_>},
    {kSetProjectTextureMaterial, "ProjectTextureMaterial", P, 0, {kValueString}, Member<&T::SetMaterialCommand>, Member<&T::GetMaterialCommand>},
};

std::span<const CommandEntry<ProjectTexture>> ProjectTexture::Commands() { return kCommands; }
// clang-format on

ProjectTexture::ProjectTexture() : Object(kClassProjectTexture) {}

// Starts the matrix at the clip-to-texture mapping, so it holds a defined value before the first
// successful BuildTextureMatrix.
ProjectTexture::Runtime::Runtime() : textureMatrix(ClipToTexture()) {}

int ProjectTexture::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<ProjectTexture> handlers(kClassProjectTexture, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Both cases fall through to Object::ExecuteCommand, so the base class still sees these
  // commands.
  if (id == kCommandCollectResources && args != nullptr) {
    material_.Collect(*static_cast<ResourceSet*>(args));
  } else if (id == kCommandInitializeNewObject) {
    SetInheritOrientation(false);
  }
  return Object::ExecuteCommand(id, args);
}

int ProjectTexture::SetMaterialCommand(CommandArgs args) {
  material_.SetName(args.AsString());
  return 1;
}

int ProjectTexture::GetMaterialCommand(CommandArgs args) {
  args.AsString() = material_.GetName();
  return 1;
}

// A scene that never collects its resources still gets its material.
void ProjectTexture::Precalculate() {
  material_.Acquire();
  // The triangle list is made only if a global Collector exists at this point. Draw checks
  // run_.list before each use.
  if (Collector::GetGlobal() != nullptr) {
    run_.list = CreateCollectorTriangleList(kListCapacity, kListParameter, kListRadius);
  }
  Object::Precalculate();
}

bool ProjectTexture::BuildTextureMatrix(Matrix4& out, const Matrix4& view) {
  // Written as negated comparisons, so a NaN in any field also fails. On false, out is left
  // untouched, so Draw skips drawing and run_.textureMatrix keeps its last value.
  if (!(fov_ > 0 && fov_ < kPi) || !(aspect_ > 0) || !(far_ > near_)) return false;
  Matrix4 projection, toProjector, fromCamera, step;
  Matrix4PerspectiveFov(projection, fov_, aspect_, near_, far_);
  // The product takes a point from camera space to world space, into the projector's own space,
  // through its perspective projection, and finally into texture coordinates.
  GetInverseWorldMatrix(toProjector);
  Matrix4Inverse(fromCamera, nullptr, view);
  Matrix4Multiply(step, fromCamera, toProjector);
  Matrix4Multiply(step, step, projection);
  Matrix4Multiply(out, step, ClipToTexture());
  return true;
}

void ProjectTexture::Draw() {
  // An inactive projector returns before Object::Draw as well.
  if (!GetActive()) return;
  Collector* collector = Collector::GetGlobal();
  EngineServices* services = GetEngineServices();
  if (run_.list != nullptr && collector != nullptr && services != nullptr &&
      BuildTextureMatrix(run_.textureMatrix, services->GetView().GetViewMatrix())) {
    collector->GatherTriangles(*run_.list, GetPositionWS());
    const std::uint32_t white = ColorToDword({1.2f, 1.2f, 1.2f, 1.0f});
    RenderQueue& queue = services->GetRenderQueue();
    const VertexRoom room = queue.TakeVertexRoom(run_.list->count * 3u * sizeof(ColourVertex));
    auto* out = reinterpret_cast<ColourVertex*>(room.Data());
    for (std::uint32_t i = 0; i < run_.list->count * 3u; ++i) {
      out[i] = run_.list->vertices[i];
      // Every gathered vertex gets this one colour, replacing whatever colour the collector gave
      // it.
      out[i].colour = white;
    }
    // textureProjection holds the address of run_.textureMatrix, not a copy of it.
    queue.QueuePrimitives(room, {.format = kColourVertexFormat,
                                 .type = kTriangleList,
                                 .count = run_.list->count,
                                 .material = material_.Get(),
                                 .drawValue = 0,
                                 .textureProjection = &run_.textureMatrix});
  }
  Object::Draw();
}

bool ProjectTexture::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records older than version 1 end after the base data, and the fields keep their current
  // values.
  if (stream.GetVersion() < 1) return !stream.Failed();
  // The order here is spare_, then the four projection values, then the material, and it forms the
  // record's layout.
  stream.Serialize(spare_);
  for (float* value : {&fov_, &aspect_, &near_, &far_}) stream.Serialize(*value);
  material_.Serialize(stream);
  return !stream.Failed();
}

}  // namespace tge
