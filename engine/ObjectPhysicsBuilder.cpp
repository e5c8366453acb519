/*
 * Builds and frees an object's physics handles: a rigid body, an optional local collision space,
 * and one geometry per geometry record. Creation checks the object's place first: it must not be
 * inside an ObjectPool and its World must have physics. A Space builds its collision entries, a
 * body is made if flagged, and then the geometries go into the local space or the World's space.
 * Any failed geometry tears down everything built so far. Destruction nulls each handle, so a
 * second call frees nothing twice.
 */
#include "engine/ObjectPhysicsBuilder.h"

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/script/ScriptInterpreter.h"
#include "core/world/World.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsMass.h"
#include "objects/gameplay/physics/PhysicsShape.h"
#include "objects/gameplay/physics/PhysicsSpace.h"
#include "objects/gameplay/physics/PhysicsWorld.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {

// Speeds under 0.5 held for 1 second let a body auto-disable.
constexpr float kAutoDisableThreshold = 0.5f;
constexpr float kAutoDisableSeconds = 1.0f;

// A pool's templates and the copies waiting in it stand in no scene,
// whatever starts them (the start passed down from the pool's parent, a
// type's own start): nothing may collide with them.
bool InObjectPool(const Object& object) {
  for (const Object* at = object.GetParent(); at != nullptr; at = at->GetParent()) {
    if (at->GetClassId() == kClassObjectPool) return true;
  }
  return false;
}

// The geometry the rest of the world sees: the shape, or the transform
// holding it at the record's offset.
dGeomID BuildGeometry(dSpaceID space, GeometryRecord& record) {
  // Planes are never wrapped; a wrapped shape is created outside any space, and its transform
  // joins the space instead.
  const bool wrapped = (record.info & kGeometryUseTransform) != 0 && !IsPlaneRecord(record);
  dGeomID shape = CreateRecordShape(wrapped ? nullptr : space, record);
  if (shape == nullptr) return nullptr;
  record.geometry = ToPhysicsGeom(shape);
  SetGeomData(shape, &record);
  if (!wrapped) return shape;
  dGeomID transform = CreateGeomTransform(space);
  // On this failure the shape already stands in record.geometry, so the caller's teardown still
  // frees it.
  if (transform == nullptr) return nullptr;
  record.transformGeometry = ToPhysicsGeom(transform);
  SetGeomTransformGeom(transform, shape);
  SetGeomTransformInfo(transform, 1);
  SetGeomPosition(shape, record.position);
  SetGeomRotation(shape, record.rotation);
  SetGeomData(transform, &record);
  return transform;
}

dBodyID BuildBody(Object& object, PhysicsWorld* physicsWorld) {
  const Vector3 position = object.GetPositionWS();
  const Quaternion rotation = object.GetRotationWS();
  dBodyID body = CreateBody(physicsWorld);
  if (body == nullptr) return nullptr;
  SetBodyData(body, &object);
  SetBodyAutoDisable(body, 1);
  SetBodyAutoDisableLinearThreshold(body, kAutoDisableThreshold);
  SetBodyAutoDisableAngularThreshold(body, kAutoDisableThreshold);
  SetBodyAutoDisableTime(body, kAutoDisableSeconds);
  SetBodyAutoDisableSteps(body, 0);
  SetBodyPosition(body, position);
  SetBodyRotation(body, rotation);
  return body;
}

bool BuildGeometries(ObjectPhysics& physics, dSpaceID container) {
  dBodyID body = ToOde(physics.body);
  bool massSet = false;
  for (const auto& record : physics.geometries) {
    dGeomID geometry = BuildGeometry(container, *record);
    if (geometry == nullptr) return false;
    SetGeomCategoryBits(geometry, record->categoryBits);
    SetGeomCollideBits(geometry, record->collisionBits);
    // Without a body the geometry stays static, and planes never take a body or mass.
    if (body == nullptr || IsPlaneRecord(*record)) continue;
    SetGeomBody(geometry, body);
    // With the density flag, record->mass is read as a density for the shape's volume.
    const int byDensity = (record->info & kGeometryMassByDensity) != 0 ? 1 : 0;
    dGeomID shape = ToOde(record->geometry);
    // The first record sets the mass and later ones add to it. For example, records of mass 2 and
    // 3 (not by density) give the body 5.
    if (massSet) AddBodyMassFromGeom(body, shape, record->mass, byDensity);
    else SetBodyMassFromGeom(body, shape, record->mass, byDensity);
    massSet = true;
  }
  return true;
}

}  // namespace

// A Space builds its collision entries' geometries in its own collision
// space; a Space needs no physics record for that.
bool CreateObjectPhysics(Object& object) {
  ObjectPhysics* physics = object.GetPhysics();
  World* world = object.GetWorld();
  // Each of these cases returns false before anything is built.
  if (InObjectPool(object) || object.GetSpace() == nullptr || world == nullptr || world->GetPhysicsWorld() == nullptr) return false;
  const bool isSpace = object.GetClassId() == kClassSpace;
  // This runs before the record check, so a Space without a physics record still returns true.
  if (isSpace) static_cast<Space&>(object).BuildCollisionGeometries();
  if (physics == nullptr) return isSpace;
  // Already built: this returns true without making a second body.
  if (physics->HasLiveHandles()) return true;
  if ((physics->flags & kPhysicsEnableRigidBody) != 0) {
    physics->body = ToPhysicsBody(BuildBody(object, world->GetPhysicsWorld()));
    if (physics->body == nullptr) return false;
  }
  if ((physics->flags & kPhysicsEnableLocalSpace) != 0) {
    physics->space = ToPhysicsSpace(CreateSimpleSpace(ToOde(world->GetCollisionSpace())));
  }
  // Geometries go into the object's own space when one was made, otherwise straight into the
  // World's space.
  dSpaceID container = physics->space != nullptr ? ToOde(physics->space) : ToOde(world->GetCollisionSpace());
  if (!BuildGeometries(*physics, container)) {
    // This frees the body, space and any geometries built before the failure.
    DestroyObjectPhysics(object);
    return false;
  }
  // A body-less object places its static geometries from its own transform.
  if (physics->body == nullptr) object.PlaceGeometries();
  world->AddPhysicsObject(object);
  return true;
}

bool DestroyObjectPhysics(Object& object) {
  if (object.GetClassId() == kClassSpace) static_cast<Space&>(object).ReleaseCollisionGeometries();
  ObjectPhysics* physics = object.GetPhysics();
  if (physics == nullptr) return false;
  // Charges script work by the number of geometry records.
  ChargeScriptWork(static_cast<long long>(physics->geometries.size()));
  for (const auto& record : physics->geometries) {
    // The transform is freed before its shape, and both pointers are nulled so a repeated call
    // skips them.
    for (PhysicsGeom** geometry : {&record->transformGeometry, &record->geometry}) {
      if (*geometry != nullptr) DestroyGeom(ToOde(*geometry));
      *geometry = nullptr;
    }
  }
  if (physics->space != nullptr) DestroySpace(ToOde(physics->space));
  physics->space = nullptr;
  if (physics->body != nullptr) DestroyBody(ToOde(physics->body));
  physics->body = nullptr;
  // Removal from the World is skipped once that World is no longer live.
  if (World::IsLive(object.GetWorld())) object.GetWorld()->RemovePhysicsObject(object);
  return true;
}

}  // namespace tge
