// The base commands on an object's physics description: the physics flags,
// the list of collision geometries and the current one's properties, and
// the velocities and forces of the rigid body. Without a physics record (or
// a body, for the velocities) they do nothing and getters answer neutral
// values.
#include "core/registry/BaseCommandIds.h"
#include "core/object/Object.h"
#include "core/commands/ObjectHandlerTemplates.h"

namespace tge {
namespace {

constexpr std::uint32_t kMaterialShift = 16;

using object_handlers::IsOn;

// The dimension a shape starts with when its type is set.
Vector3 DefaultDimension(std::uint32_t shape) {
  switch (shape) {
    case kGeometrySphere: return {1, 0, 0};
    case kGeometryBox: return {1, 1, 1};
    case kGeometryCCylinder: return {1, 1, 0};
    default: return {0, 1, 0};
  }
}

const char* ShapeName(std::uint32_t shape) {
  switch (shape) {
    case kGeometrySphere: return "Sphere";
    case kGeometryBox: return "Box";
    case kGeometryCCylinder: return "CCylinder";
    default: return "Plane";
  }
}

}  // namespace

int Object::SetUsePhysicsCommand(CommandArgs args) {
  SetUsePhysics(IsOn(args));
  return 1;
}

int Object::SetEnableRigidBodyCommand(CommandArgs args) {
  if (!physics_) {
    SetInheritOrientation(false);
    SetUsePhysics(true);
  }
  physics_->flags = IsOn(args) ? (physics_->flags | kPhysicsEnableRigidBody) : (physics_->flags & ~kPhysicsEnableRigidBody);
  return 1;
}

// Every descendant inherits the local space setting.
int Object::SetEnableLocalSpaceCommand(CommandArgs args) {
  SetUsePhysics(true);
  SetPhysicsFlagCommand<kPhysicsEnableLocalSpace>(args);
  std::int32_t on = IsOn(args) ? 1 : 0;
  ArgumentBlock block;
  block.Push<std::int32_t>(kCommandSetInheritLocalSpace).PushPointer(&on);
  SendToChildren(kCommandBroadcast, block.Data());
  return 1;
}

int Object::AddGeometryCommand(CommandArgs) {
  TryAddGeometry("AddGeometry");
  return 1;
}

int Object::DeleteGeometryCommand(CommandArgs) {
  if (physics_) EraseGeometry(physics_->currentGeometry);
  return 1;
}

int Object::SetGeometryListCommand(CommandArgs args) {
  if (physics_) physics_->currentGeometry = args.Get<std::int32_t>();
  return 1;
}

// The block is a list of text strings to append the shape names to; only
// code sends this command (kCommandObjectBlock).
int Object::GetGeometryListCommand(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  if (!physics_) return 1;
  for (const auto& geometry : physics_->geometries) names.emplace_back(ShapeName(geometry->Shape()));
  return 1;
}

int Object::SetGeometryTypeCommand(CommandArgs args) {
  GeometryRecord* geometry = GetCurrentGeometry();
  if (geometry == nullptr) return 1;
  const std::uint32_t shape = args.Get<std::uint32_t>() & kGeometryShapeMask;
  geometry->info = (geometry->info & ~kGeometryShapeMask) | shape;
  geometry->dimension = DefaultDimension(shape);
  return 1;
}

int Object::GetGeometryTypeCommand(CommandArgs args) {
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<std::uint32_t>(geometry ? geometry->Shape() : 0);
  return 1;
}

// Resizing a live collision geometry belongs to the physics wrapper.
int Object::SetGeometryDimensionCommand(CommandArgs args) {
  GeometryRecord* geometry = GetCurrentGeometry();
  if (geometry == nullptr) return 1;
  Vector3 dimension = args.Get<Vector3>();
  for (float* c : {&dimension.x, &dimension.y, &dimension.z}) *c = *c < 0 ? 0 : *c;
  geometry->dimension = dimension;
  return 1;
}

int Object::SetGeometryMaterialCommand(CommandArgs args) {
  GeometryRecord* geometry = GetCurrentGeometry();
  if (geometry == nullptr) return 1;
  const std::uint32_t material = args.Get<std::uint32_t>() & 0xFFFF;
  geometry->info = (geometry->info & 0xFFFF) | (material << kMaterialShift);
  return 1;
}

int Object::GetGeometryMaterialCommand(CommandArgs args) {
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<std::uint32_t>(geometry ? geometry->info >> kMaterialShift : 0);
  return 1;
}

int Object::SetGeometryUseTransformCommand(CommandArgs args) {
  if (physics_ && (physics_->flags & kPhysicsEnableRigidBody) != 0) SetGeometryBitCommand<kGeometryUseTransform>(args);
  return 1;
}

int Object::GetLinearVelocityCommand(CommandArgs args) {
  args.Set(GetLinearVelocity());
  return 1;
}

int Object::GetAngularVelocityCommand(CommandArgs args) {
  args.Set(GetAngularVelocity());
  return 1;
}

}  // namespace tge
