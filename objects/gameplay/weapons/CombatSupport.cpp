/*
 * Helpers the weapon types share. SendHit packs a HitMessage and hands it to the target's ApplyHit
 * command. Push and PushAt enable a body before adding force to it. MoveKeepingPlacement reparents
 * an object, turning its world matrix into placement relative to the new parent.
 */
#include "objects/gameplay/weapons/CombatSupport.h"

#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/world/HitMessage.h"

namespace tge {

void SendHit(Object* target, Object* attacker, const Vector3& position, const Vector3& direction, float damage,
             std::uint32_t damageGroup, std::uint32_t kind) {
  if (target == nullptr) return;
  HitMessage hit{attacker, position, direction, damage, damageGroup, kind};
  target->ExecuteCommand(kApplyHit, &hit);
}

void Push(Object& object, const Vector3& force) {
  // The body is enabled first so the force reaches a body that had come to rest; objects without a
  // body skip this step but still get the call.
  if (PhysicsBody* body = object.GetBody()) EnableBody(ToOde(body), 1);
  object.ApplyBodyVector(BodyVector::kAddForce, force);
}

void PushAt(Object& object, const Vector3& force, const Vector3& point) {
  if (PhysicsBody* body = object.GetBody()) EnableBody(ToOde(body), 1);
  object.AddForceAtPosition(force, point);
}

bool MoveKeepingPlacement(Object& object, Object& parent) {
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks == nullptr) return false;
  // The world matrix is captured before the physics are dropped and the object moves, because
  // afterwards its placement is relative to the new parent.
  const Matrix4 world = object.GetWorldMatrix();
  hooks->DestroyObjectPhysics(object);
  // When the move fails the physics are already gone and false is returned.
  if (!hooks->MoveObject(object, parent)) return false;
  object.SetWSOrientation(false);
  Matrix4 inverse;
  parent.GetInverseWorldMatrix(inverse);
  Matrix4 local;
  // The local matrix is the world matrix times the parent's inverse; its translation is read from
  // elements 12 to 14.
  Matrix4Multiply(local, world, inverse);
  Quaternion rotation;
  QuaternionFromMatrix4(rotation, local);
  object.SetPosition({local.m[12], local.m[13], local.m[14]}, true);
  object.SetRotation(rotation, true);
  return true;
}

}  // namespace tge
