// The base commands on an object's physics description: the physics flags,
// the list of collision geometries and the current one's properties, and
// the velocities and forces of the rigid body. Without a physics record (or
// a body, for the velocities) they do nothing and getters answer neutral
// values.
#include "core/BaseCommandIds.h"
#include "core/Object.h"
#include "core/commands/BaseCommandTable.h"

namespace tge {
namespace {

constexpr std::uint32_t kMaterialShift = 16;

bool IsOn(CommandArgs args) { return args.Get<std::int32_t>() != 0; }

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

// The neutral answer of a geometry getter without a current geometry.
template <class T>
T Neutral() {
  if constexpr (std::is_same_v<T, float>) return 1.0f;
  else return T{};
}

}  // namespace

// clang-format off
std::span<const CommandEntry<Object>> Object::PhysicsCommands() {
  using namespace table_terms;
  static const CommandEntry<Object> table[] = {
    {kCommandSetUsePhysics, "UsePhysics", Kind::kProperty, 0, {kBool}, Member<&Object::SetUsePhysicsCommand>, Member<&Object::GetFlagCommand<kFlagUsePhysics>>},
    {kCommandSetBlockStartPhysics, "BlockStartPhysics", Kind::kProperty, 0, {kBool}, Member<&Object::SetFlagCommand<kFlagBlockStartPhysics>>, Member<&Object::GetFlagCommand<kFlagBlockStartPhysics>>},
    {kCommandScriptStartPhysics, "StartPhysics", Kind::kCommand, S, {}, Member<&Object::StartPhysicsCommand>},
    {kCommandScriptStopPhysics, "StopPhysics", Kind::kCommand, S, {}, Member<&Object::StopPhysicsCommand>},
    {kCommandSetEnableRigidBody, "EnableRigidBody", Kind::kProperty, 0, {kBool}, Member<&Object::SetEnableRigidBodyCommand>, Member<&Object::GetPhysicsFlagCommand<kPhysicsEnableRigidBody>>},
    {kCommandSetRigidBodyUseGeomOrien, "RigidBodyUseGeomOrien", Kind::kProperty, 0, {kBool}, Member<&Object::SetPhysicsFlagCommand<kPhysicsRigidBodyUseGeomOrien>>, Member<&Object::GetPhysicsFlagCommand<kPhysicsRigidBodyUseGeomOrien>>},
    {kCommandSetEnableLocalSpace, "EnableLocalSpace", Kind::kProperty, 0, {kBool}, Member<&Object::SetEnableLocalSpaceCommand>, Member<&Object::GetPhysicsFlagCommand<kPhysicsEnableLocalSpace>>},
    {kCommandSetInheritLocalSpace, "InheritLocalSpace", Kind::kProperty, 0, {kBool}, Member<&Object::SetPhysicsFlagCommand<kPhysicsInheritLocalSpace>>, Member<&Object::GetPhysicsFlagCommand<kPhysicsInheritLocalSpace>>},
    {kCommandSetNotLockedInSpace, "NotLockedInSpace", Kind::kProperty, 0, {kBool}, Member<&Object::SetPhysicsFlagCommand<kPhysicsNotLockedInSpace>>, Member<&Object::GetPhysicsFlagCommand<kPhysicsNotLockedInSpace>>},
    {kCommandAddGeometry, "AddGeometry", Kind::kCommand, Plain | Own, {}, Member<&Object::AddGeometryCommand>},
    {kCommandDeleteGeometry, "DeleteGeometry", Kind::kCommand, Plain | Own, {}, Member<&Object::DeleteGeometryCommand>},
    {kCommandSetGeometryList, "SetGeometryList", Kind::kCommand, S | Own, {kDword}, Member<&Object::SetGeometryListCommand>},
    {kCommandGetGeometryList, "GetGeometryList", Kind::kCommand, G | Own | ObjectBlock, {kDword}, Member<&Object::GetGeometryListCommand>},
    {kCommandSetGeometryType, "GeometryType", Kind::kProperty, 0, {kDword}, Member<&Object::SetGeometryTypeCommand>, Member<&Object::GetGeometryTypeCommand>},
    {kCommandSetGeometryPosition, "GeometryPosition", Kind::kProperty, 0, {kVec3}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::position>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::position>>},
    {kCommandSetGeometryRotation, "GeometryRotation", Kind::kProperty, 0, {kQuat}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::rotation>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::rotation>>},
    {kCommandSetGeometryDimension, "GeometryDimension", Kind::kProperty, 0, {kVec3}, Member<&Object::SetGeometryDimensionCommand>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::dimension>>},
    {kCommandSetGeometryCollisionBits, "GeometryCollisionBits", Kind::kProperty, 0, {kDword}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::collisionBits>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::collisionBits>>},
    {kCommandSetGeometryCategoryBits, "GeometryCategoryBits", Kind::kProperty, 0, {kDword}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::categoryBits>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::categoryBits>>},
    {kCommandSetGeometryHitEffect, "GeometryHitEffect", Kind::kProperty, 0, {kDword}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::hitEffectMask>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::hitEffectMask>>},
    {kCommandSetGeometryMaterial, "GeometryMaterial", Kind::kProperty, 0, {kDword}, Member<&Object::SetGeometryMaterialCommand>, Member<&Object::GetGeometryMaterialCommand>},
    {kCommandSetGeometryMassByDensity, "GeometryMassByDensity", Kind::kProperty, 0, {kBool}, Member<&Object::SetGeometryBitCommand<kGeometryMassByDensity>>, Member<&Object::GetGeometryBitCommand<kGeometryMassByDensity>>},
    {kCommandSetGeometryMass, "GeometryMass", Kind::kProperty, 0, {kFloat}, Member<&Object::SetGeometryFieldCommand<&GeometryRecord::mass>>, Member<&Object::GetGeometryFieldCommand<&GeometryRecord::mass>>},
    {kCommandSetGeometryCallback, "GeometryCallback", Kind::kProperty, 0, {kBool}, Member<&Object::SetGeometryBitCommand<kGeometryCallback>>, Member<&Object::GetGeometryBitCommand<kGeometryCallback>>},
    {kCommandSetGeometryEventOnly, "GeometryEventOnly", Kind::kProperty, 0, {kBool}, Member<&Object::SetGeometryBitCommand<kGeometryEventOnly>>, Member<&Object::GetGeometryBitCommand<kGeometryEventOnly>>},
    {kCommandSetGeometryUseTransform, "GeometryUseTransform", Kind::kProperty, 0, {kBool}, Member<&Object::SetGeometryUseTransformCommand>, Member<&Object::GetGeometryBitCommand<kGeometryUseTransform>>},
    {kCommandSetLinearVelocity, "LinearVelocity", Kind::kProperty, 0, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kSetLinearVelocity>>, Member<&Object::GetLinearVelocityCommand>},
    {kCommandSetAngularVelocity, "AngularVelocity", Kind::kProperty, 0, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kSetAngularVelocity>>, Member<&Object::GetAngularVelocityCommand>},
    {kCommandAddLinearVelocity, "AddLinearVelocity", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddLinearVelocity>>},
    {kCommandAddAngularVelocity, "AddAngularVelocity", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddAngularVelocity>>},
    {kCommandAddForce, "AddForce", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddForce>>},
    {kCommandAddTorque, "AddTorque", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddTorque>>},
    {kCommandAddRelativeForce, "AddRelativeForce", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddRelativeForce>>},
    {kCommandAddRelativeTorque, "AddRelativeTorque", Kind::kCommand, S, {kVec3}, Member<&Object::ApplyBodyVectorCommand<BodyVector::kAddRelativeTorque>>},
  };
  return table;
}
// clang-format on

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

template <std::int32_t Bit>
int Object::SetPhysicsFlagCommand(CommandArgs args) {
  if (physics_) physics_->flags = IsOn(args) ? (physics_->flags | Bit) : (physics_->flags & ~Bit);
  return 1;
}

template <std::int32_t Bit>
int Object::GetPhysicsFlagCommand(CommandArgs args) {
  args.Set<std::int32_t>(physics_ && (physics_->flags & Bit) != 0 ? 1 : 0);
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
  AddGeometry();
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

template <auto Field>
int Object::SetGeometryFieldCommand(CommandArgs args) {
  using T = std::remove_reference_t<decltype(std::declval<GeometryRecord&>().*Field)>;
  if (GeometryRecord* geometry = GetCurrentGeometry()) geometry->*Field = args.Get<T>();
  return 1;
}

template <auto Field>
int Object::GetGeometryFieldCommand(CommandArgs args) {
  using T = std::remove_reference_t<decltype(std::declval<GeometryRecord&>().*Field)>;
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<T>(geometry ? geometry->*Field : Neutral<T>());
  return 1;
}

template <std::uint32_t Bit>
int Object::SetGeometryBitCommand(CommandArgs args) {
  if (GeometryRecord* geometry = GetCurrentGeometry()) {
    geometry->info = IsOn(args) ? (geometry->info | Bit) : (geometry->info & ~Bit);
  }
  return 1;
}

template <std::uint32_t Bit>
int Object::GetGeometryBitCommand(CommandArgs args) {
  const GeometryRecord* geometry = GetCurrentGeometry();
  args.Set<std::int32_t>(geometry && (geometry->info & Bit) != 0 ? 1 : 0);
  return 1;
}

template <BodyVector What>
int Object::ApplyBodyVectorCommand(CommandArgs args) {
  ApplyBodyVector(What, args.Get<Vector3>());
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
