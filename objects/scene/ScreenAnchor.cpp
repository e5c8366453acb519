// ScreenAnchor's projection and file record.
#include "objects/scene/ScreenAnchor.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/RenderDevice.h"

namespace tge {
namespace {

// Depth 1 is the far plane.
constexpr float kFarDepth = 1.0f;

}  // namespace

ScreenAnchor::ScreenAnchor() : Object(kClassScreenAnchor) {}

int ScreenAnchor::ExecuteCommand(std::uint32_t id, void* args) {
  // A new anchor stops taking its parent's orientation; this is the "own transform" its initialize
  // text names.
  if (id == kCommandInitializeNewObject) SetInheritOrientation(false);
  return Object::ExecuteCommand(id, args);
}

// Children see the projected anchor, not the world transform. Draw reads the real position through
// Object::GetWorldMatrix.
const Matrix4& ScreenAnchor::GetWorldMatrix() { return anchor_; }

void ScreenAnchor::Draw() {
  if (!GetActive()) return;
  const Matrix4& world = Object::GetWorldMatrix();
  // Elements 12 to 14 hold the translation of the world matrix.
  const Vector3 point{world.m[12], world.m[13], world.m[14]};
  const RenderDevice* device = GetRenderDevice();
  if (device != nullptr && device->IsOpen()) {
    Vector3 screen;
    device->ProjectToScreen(screen, point);
    // A point at or beyond the far plane leaves anchor_ as the last projection set it.
    if (screen.z < kFarDepth) {
      anchor_.m[12] = screen.x;
      anchor_.m[13] = screen.y;
      anchor_.m[14] = screen.z;
      anchor_.m[15] = 1.0f;
      // Invalidating makes the children rebuild their transforms from the new anchor.
      InvalidateWorldTransform();
    }
  }
  Object::Draw();
}

bool ScreenAnchor::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Records from version 1 on carry three spare words; nothing else reads them.
  if (stream.GetVersion() >= 1) stream.Serialize(spare_);
  return !stream.Failed();
}

// The reference text of the type (docs/COMMANDS.md): it has no commands.
constexpr TypeDoc kScreenAnchorType = {
    .classId = kClassScreenAnchor,
    .baseClassId = kClassObject,
    .about = "Ties screen items (a label, an icon, a Sprite) to a point of the scene: each frame it is drawn it "
             "projects its own world position to the screen and places its children there, at that point's screen "
             "x and y and its depth between the near and far planes (0 to 1). Beyond the far plane the children "
             "stay where they were. Place it in a Space so it is drawn. It has no commands of its own.",
    .initialize = "Gives it its own transform.",
    .events = "None.",
};

void RegisterScreenAnchor() {
  // The factory can create the type, and the registry gets its text, through this one call.
  GetObjectFactory().RegisterType<ScreenAnchor>(kClassScreenAnchor);
  BuildCommandRegistry().Describe(kScreenAnchorType);
}

}  // namespace tge
