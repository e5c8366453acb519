/*
 * Shared set-up and helpers for characters built as an upright capsule. One call sets the physics
 * flags and the capsule geometry record, and two others add child objects placed one unit up with
 * their own orientation. StartCharacterBody builds the body through the object hooks, fixes its
 * rotation and sleep settings, then passes the start message to the children. The input functions
 * read player 0 through the engine services and return neutral values when there are no services.
 * The contact helpers read and write the raw contact record, flipping its normal to match a given
 * geometry's side.
 */
#include "objects/gameplay/characters/CharacterBody.h"

#include <numbers>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsMass.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Capsule radius and length for geometry 0, and the height of its centre, which the skin and
// speaker children share.
constexpr float kCapsuleRadius = 0.6f, kCapsuleLength = 1.0f, kCapsuleHeight = 1.0f;
constexpr std::uint32_t kCapsuleCollisionBits = 2, kCapsuleCategoryBits = 7;
constexpr float kUprightInertia = 0.1f;
constexpr float kSpeakerMinRange = 4.0f, kSpeakerMaxRange = 14.0f;

Object* AddOneUp(Object& parent, int classId, const char* name) {
  Object* child = CreateObject(classId, nullptr, parent, name);
  // A failed creation returns null, and the callers pass that on.
  if (child == nullptr) return nullptr;
  child->SetInheritOrientation(false);
  child->SetPosition({0, kCapsuleHeight, 0}, true);
  return child;
}

}  // namespace

void SetUpCharacterBody(Object& object) {
  object.SetInheritOrientation(false);
  object.SetUsePhysics(true);
  object.GetPhysics()->flags |= kPhysicsEnableRigidBody | kPhysicsEnableLocalSpace | kPhysicsNotLockedInSpace;
  GeometryRecord& capsule = object.AddGeometry();
  // Only the shape bits are cleared before the capped cylinder is set; the other bits of info are
  // kept.
  capsule.info = (capsule.info & ~kGeometryShapeMask) | kGeometryCCylinder | kGeometryUseTransform | kGeometryCallback;
  capsule.position = {0, kCapsuleHeight, 0};
  // A pitch of half pi tips the cylinder's axis over from its default direction.
  QuaternionFromYawPitchRoll(capsule.rotation, 0, std::numbers::pi_v<float> / 2, 0);
  capsule.dimension = {kCapsuleRadius, kCapsuleLength, 0};
  capsule.collisionBits = kCapsuleCollisionBits;
  capsule.categoryBits = kCapsuleCategoryBits;
}

SkinMesh* AddCharacterSkin(Object& object, const char* name) {
  auto* skin = static_cast<SkinMesh*>(AddOneUp(object, kClassSkinMesh, name));
  if (skin != nullptr) skin->SetApplyRootMotion(false);
  return skin;
}

Sound* AddCharacterSpeaker(Object& object, const char* name) {
  auto* speaker = static_cast<Sound*>(AddOneUp(object, kClassSound, name));
  if (speaker == nullptr) return nullptr;
  float minRange = kSpeakerMinRange;
  speaker->ExecuteCommand(Sound::kSetSpeakerMinRange, &minRange);
  speaker->SetSpeakerMaxRange(kSpeakerMaxRange);
  return speaker;
}

void StartCharacterBody(Object& object, void* args) {
  // An inactive object gets neither a body nor any child messages.
  if (!object.GetActive()) return;
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(object);
  // Without a body these settings are skipped, but the children still get the message.
  if (dBodyID body = ToOde(object.GetBody())) {
    // Disabling rotation and zeroing the angular velocity keep the body upright; turning
    // auto-disable off keeps it awake.
    EnableBodyRotation(body, 0);
    SetBodyAngularVel(body, {0, 0, 0});
    SetBodyInertia(body, {kUprightInertia, kUprightInertia, kUprightInertia});
    SetBodyAutoDisable(body, 0);
  }
  PassToCharacterChildren(object, kCommandCreatePhysics, args);
}

void PassToCharacterChildren(Object& object, std::uint32_t id, void* args) {
  if (!object.GetActive()) return;
  ForEachChild(object, [id, args](Object& child) {
    // Skin meshes and children flagged kFlagBlockStartPhysics are skipped, whatever id is passed.
    if (child.GetClassId() != kClassSkinMesh && !child.HasFlag(kFlagBlockStartPhysics)) {
      child.ExecuteCommand(id, args);
    }
  });
}

float ActionValue(int action) {
  const EngineServices* services = GetEngineServices();
  // Always reads player index 0.
  return services != nullptr ? services->GetInputActionValue(0, action) : 0.0f;
}

bool ActionPressed(int action) {
  const EngineServices* services = GetEngineServices();
  return services != nullptr && services->IsInputActionPressed(0, action) != 0;
}

float ViewActionTime(int action, float frameTime) {
  const EngineServices* services = GetEngineServices();
  return services != nullptr ? services->GetViewAction(0, action).Over(frameTime) : 0.0f;
}

bool ActionReleased(int action) {
  const EngineServices* services = GetEngineServices();
  return services != nullptr && services->IsInputActionReleased(0, action) != 0;
}

float AddHealth(float health, float amount, float maximum) {
  health += amount;
  // The sum is clamped to maximum first and then to 0, so a negative maximum gives 0. Example: 80
  // + 30 with maximum 100 gives 100, and 80 - 90 gives 0.
  if (health > maximum) health = maximum;
  return health < 0 ? 0.0f : health;
}

bool IsFirstGeometry(const ContactParameters& contact, const GeometryRecord& own) {
  // Compares the transform geometry when the record has one, and the plain geometry otherwise.
  PhysicsGeom* mine = own.transformGeometry != nullptr ? own.transformGeometry : own.geometry;
  return contact.geom.g1 == ToOde(mine);
}

Vector3 StoredNormal(const ContactParameters& contact) {
  // The stored normal is narrowed from dReal to float.
  const dReal* n = contact.geom.normal;
  return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

Vector3 NormalFromOwnSide(const ContactParameters& contact, const GeometryRecord& own) {
  const Vector3 n = StoredNormal(contact);
  // The normal is negated when own is the contact's second geometry.
  return IsFirstGeometry(contact, own) ? n : Vector3{-n.x, -n.y, -n.z};
}

void SetContactPoint(ContactParameters& contact, const Vector3& point) {
  // Overwrites the contact's position in place.
  contact.geom.pos[0] = point.x;
  contact.geom.pos[1] = point.y;
  contact.geom.pos[2] = point.z;
}

void SetFrictionDirection(ContactParameters& contact, const Vector3& direction) {
  // Writes the first friction direction as given, without normalizing it.
  contact.fdir1[0] = direction.x;
  contact.fdir1[1] = direction.y;
  contact.fdir1[2] = direction.z;
}

Vector3 GetFrictionDirection(const ContactParameters& contact) {
  return {static_cast<float>(contact.fdir1[0]), static_cast<float>(contact.fdir1[1]),
          static_cast<float>(contact.fdir1[2])};
}

}  // namespace tge
