// SimObject's command table, start, damage, drawing and file record; its
// contacts and per-frame motion are in SimObjectMotion.cpp.
#include "objects/gameplay/props/SimObject.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "objects/gameplay/world/HitMessage.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The collision and category bits given to the unit box that InitializeNewObject makes.
constexpr std::uint32_t kDefaultCollisionBits = 0x80000;
constexpr std::uint32_t kDefaultCategoryBits = 0x80001;

// Acquires only when the ref is empty, services exist and the name is not empty. The held
// resource, or null, is returned either way, so an empty name after a Reset leaves null.
Resource* Acquire(ResourceRef& ref, const std::string& name, int type) {
  EngineServices* services = GetEngineServices();
  if (!ref && services != nullptr && !name.empty()) ref = services->GetResources().AcquireResource(name, type);
  return ref.Get();
}

}  // namespace

// The hit-effect mask is registered a second time under the minimum time's
// name: by name scripts reach the minimum time, the mask only by id.
// clang-format off
constexpr CommandEntry<SimObject> SimObject::kCommands[] = {
    {kSetSimObjectAnimated, "SimObjectAnimated", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kAnimated>, FlagGetter<&SimObject::flags_, kAnimated>},
    {kSetSimObjectEnableBounceEvent, "SimObjectEnableBounceEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableBounceEvent>, FlagGetter<&SimObject::flags_, kEnableBounceEvent>},
    {kSetSimObjectEnableSlideEvent, "SimObjectEnableSlideEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableSlideEvent>, FlagGetter<&SimObject::flags_, kEnableSlideEvent>},
    {kSetSimObjectEnableRestEvent, "SimObjectEnableRestEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableRestEvent>, FlagGetter<&SimObject::flags_, kEnableRestEvent>},
    {kSetSimObjectEnableHitEvent, "SimObjectEnableHitEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableHitEvent>, FlagGetter<&SimObject::flags_, kEnableHitEvent>},
    {kSetSimObjectHitEventCategory, "SimObjectHitEventCategory", P, 0, {kValueBool}, FieldSetter<&SimObject::hitEventCategory_>, FieldGetter<&SimObject::hitEventCategory_>},
    {kSetSimObjectHitEventRepeatTime, "SimObjectHitEventRepeatTime", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEventRepeatTime_>, FieldGetter<&SimObject::hitEventRepeatTime_>},
    {kSetSimObjectUseHitEffect, "SimObjectUseHitEffect", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kUseHitEffect>, FlagGetter<&SimObject::flags_, kUseHitEffect>},
    {kSetSimObjectUseHitEffectTreshold, "SimObjectUseHitEffectTreshold", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEffectThreshold_>, FieldGetter<&SimObject::hitEffectThreshold_>},
    {kSetSimObjectUseHitEffectMinTime, "SimObjectUseHitEffectMinTime", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEffectMinTime_>, FieldGetter<&SimObject::hitEffectMinTime_>},
    {kSetSimObjectHitEffectMask, "SimObjectUseHitEffectMinTime", P, 0, {kValueDword}, FieldSetter<&SimObject::hitEffectMask_>, FieldGetter<&SimObject::hitEffectMask_>},
    {kSetSimObjectFriction, "SimObjectFriction", P, 0, {kValueFloat}, FieldSetter<&SimObject::friction_>, FieldGetter<&SimObject::friction_>},
    {kSetSimObjectBounce, "SimObjectBounce", P, 0, {kValueFloat}, FieldSetter<&SimObject::bounce_>, FieldGetter<&SimObject::bounce_>},
    {kSetSimObjectMesh, "SimObjectMesh", P, 0, {kValueString}, Member<&SimObject::SetMeshCommand>, FieldGetter<&SimObject::meshName_>},
    {kSetSimObjectSound, "SimObjectSound", P, 0, {kValueString}, Member<&SimObject::SetSoundCommand>, FieldGetter<&SimObject::soundName_>},
    {kSetSimObjectSoundMinRange, "SimObjectSoundMinRange", P, 0, {kValueFloat}, FieldSetter<&SimObject::soundMinRange_>, FieldGetter<&SimObject::soundMinRange_>},
    {kSetSimObjectSoundMaxRange, "SimObjectSoundMaxRange", P, 0, {kValueFloat}, FieldSetter<&SimObject::soundMaxRange_>, FieldGetter<&SimObject::soundMaxRange_>},
    {kSetSimObjectMaterial, "SetSimObjectMaterial", C, 0, {kValueString}, Member<&SimObject::SetMaterialCommand>},
    {kSetSimObjectMaterialColor, "SetSimObjectMaterialColor", C, 0, {kValueColor}, Member<&SimObject::SetMaterialColourCommand>},
    {kSetSimObjectHealth, "SimObjectHealth", P, 0, {kValueFloat}, FieldSetter<&SimObject::health_>, FieldGetter<&SimObject::health_>},
    {kSetSimObjectResiveDamage, "SimObjectResiveDamage", P, 0, {kValueDword}, FieldSetter<&SimObject::receiveDamageMask_>, FieldGetter<&SimObject::receiveDamageMask_>},
    {kSetSimObjectDamage, "SimObjectDamage", P, 0, {kValueFloat}, FieldSetter<&SimObject::damage_>, FieldGetter<&SimObject::damage_>},
    {kOnSimObjectBounce, "OnSimObjectBounce", E, 0, {}},
    {kOnSimObjectStartSlide, "OnSimObjectStartSlide", E, 0, {}},
    {kOnSimObjectStopSlide, "OnSimObjectStopSlide", E, 0, {}},
    {kOnSimObjectStartRest, "OnSimObjectStartRest", E, 0, {}},
    {kOnSimObjectStopRest, "OnSimObjectStopRest", E, 0, {}},
    {kOnSimObjectHit, "OnSimObjectHit", E, 0, {}},
    {kOnSimObjectDie, "OnSimObjectDie", E, 0, {}},
};

std::span<const CommandEntry<SimObject>> SimObject::Commands() { return kCommands; }
// clang-format on

SimObject::SimObject() : Object(kClassSimObject) {}

int SimObject::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<SimObject> handlers(kClassSimObject, {kCommands});
  // Table commands answer here. Every other message runs its case below and then Object's
  // handling, except the physics start, which returns early.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandInitializeNewObject: {
      // A box of no volume would have no mass: the new prop is a unit cube.
      GeometryRecord& box = AddGeometry();
      box.info = (box.info & ~kGeometryShapeMask) | kGeometryBox | kGeometryCallback;
      box.dimension = {1, 1, 1};
      box.collisionBits = kDefaultCollisionBits;
      box.categoryBits = kDefaultCategoryBits;
      // This flag is what makes the physics start, through the object hooks, give the prop a rigid
      // body.
      GetPhysics()->flags |= kPhysicsEnableRigidBody;
      SetInheritOrientation(false);
      break;
    }
    case kCommandCollectResources:
      if (args != nullptr) {
        auto* set = static_cast<ResourceSet*>(args);
        // Resolving first lets a name changed since the last collection enter the set.
        ResolveMesh();
        ResolveSound();
        set->AddToResourceSet(run_.mesh.Get());
        set->AddToResourceSet(run_.sound.Get());
      }
      break;
    // The body is made at the action start. A prop opened from a file gets
    // no action start, so a started one without a body makes it here.
    case kCommandCreatePhysics:
      // An inactive prop builds no physics for itself or its children, and the message goes no
      // further.
      if (!GetActive()) return 1;
      if (HasFlag(kFlagActionStarted)) ActionStart();
      PassPhysicsStartToChildren(*this, args);
      // Returning here keeps this message from Object::ExecuteCommand; the children were already
      // reached above.
      return 1;
    // The usual path by which the body is made; ActionStart does nothing once a body exists.
    case kCommandActionStartStep: ActionStart(); break;
    // When drawing stops, the per-frame update is turned off.
    case static_cast<std::uint32_t>(kEventOnStopDraw): DisableUpdate(); break;
    case kApplyHit:
      if (args != nullptr) ApplyHit(*static_cast<const HitMessage*>(args));
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

int SimObject::SetMeshCommand(CommandArgs args) {
  meshName_ = args.AsString();
  // The Reset lets the next ResolveMesh, in Draw, Precalculate or a resource collection, acquire
  // the new name.
  run_.mesh.Reset();
  return 1;
}

int SimObject::SetSoundCommand(CommandArgs args) {
  soundName_ = args.AsString();
  // As with the mesh: ResolveSound runs at a resource collection and in ActionStart.
  run_.sound.Reset();
  return 1;
}

int SimObject::SetMaterialCommand(CommandArgs args) {
  // Reset comes first so Acquire takes the new name; an empty name leaves no material override.
  material_.Reset();
  Acquire(material_, args.AsString(), kMaterialResource);
  return 1;
}

// White is no override at all.
int SimObject::SetMaterialColourCommand(CommandArgs args) {
  const Color colour = args.Get<Color>();
  // Only exact white with full alpha clears the colour; (1, 1, 1, 0.5) still overrides.
  if (colour.r == 1 && colour.g == 1 && colour.b == 1 && colour.a == 1) {
    run_.materialColour.reset();
    return 1;
  }
  const gfx::ColorValue value{colour.r, colour.g, colour.b, colour.a};
  run_.materialColour = gfx::Material{value, value, {}, {}, 0};
  return 1;
}

void SimObject::ResolveMesh() { Acquire(run_.mesh, meshName_, kMeshResource); }

void SimObject::ResolveSound() { Acquire(run_.sound, soundName_, kSoundResource); }

void SimObject::ActionStart() {
  ObjectPhysics* physics = GetPhysics();
  // With no physics record, or with a body already made, the method returns at once. The body,
  // start position and sound are therefore set up once.
  if (physics == nullptr || physics->body != nullptr) return;
  lastPosition_ = GetPositionWS();
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  // An Animated prop gets a kinematic body, which moves with its transform rather than under
  // forces.
  if ((flags_ & kAnimated) != 0 && physics->body != nullptr) {
    SetBodyKinematic(ToOde(physics->body));
    SetWSOrientation(false);
  }
  // awake_ is set even when the hooks made no body.
  awake_ = true;
  ResolveSound();
  EngineServices* services = GetEngineServices();
  // Without services or a sound, the start ends here, with the body already made.
  if (services == nullptr || !run_.sound) return;
  const Vector3 position = GetPositionWS();
  services->SetSoundDistances(run_.sound.Get(), soundMinRange_, soundMaxRange_);
  services->SetSoundPosition(run_.sound.Get(), &position);
  services->StartSound(run_.sound.Get(), 1);
  // The sound starts at volume 0.
  services->UpdateSoundVolume(run_.sound.Get(), 0);
}

void SimObject::ApplyHit(const HitMessage& hit) {
  // damageGroup & 31 picks the bit, so groups 3 and 35 both test bit 3.
  if ((receiveDamageMask_ & (1u << (hit.damageGroup & 31))) != 0) TakeDamage(hit.damage, hit.attacker);
}

void SimObject::TakeDamage(float damage, Object* sender) {
  // Only the hit that takes health from above 0 to 0 or below raises OnSimObjectDie. Health 10 and
  // damage 10 fire it; later hits do not. The event runs before the subtraction, so its script
  // still reads the old health.
  if (health_ > 0 && health_ - damage <= 0) {
    const DeletionHold hold;
    FireEvent(kOnSimObjectDie, sender);
  }
  health_ -= damage;
}

void SimObject::Draw() {
  if (!GetActive()) return;
  // Nothing of the prop's own is drawn at an action value of 0 or less; above 0, the value also
  // becomes the mesh's alpha.
  const float action = GetActionValue();
  EngineServices* services = GetEngineServices();
  if (action > 0 && services != nullptr) {
    // The mesh is acquired on the first draw after a name change.
    ResolveMesh();
    if (run_.mesh) {
      services->GetRenderQueue().QueueMesh(
          run_.mesh.Get(), GetWorldMatrix(),
          {.materialOverride = material_.Get(), .colour = GetMaterialColour(), .alpha = action});
    }
  }
  // Object::Draw runs even when the prop's mesh is not drawn.
  Object::Draw();
}

// A first hit may be reported at once.
void SimObject::Precalculate() {
  hitEventTimer_ = hitEventRepeatTime_;
  // The mesh is acquired before the first draw.
  ResolveMesh();
  Object::Precalculate();
}

bool SimObject::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Each block is read only from files at or past the version that added it; older files leave
  // those fields at their current values.
  const int version = stream.GetVersion();
  if (version >= 1) {
    // A reserved slot: written as 0, and read but then discarded.
    std::uint32_t reserved = 0;
    stream.Serialize(flags_);
    stream.Serialize(reserved);
    stream.Serialize(hitEffectMask_);
    stream.Serialize(hitEffectThreshold_);
    stream.Serialize(hitEffectMinTime_);
  }
  if (version >= 14) stream.SerializeString(meshName_);
  if (version >= 15) {
    stream.SerializeString(soundName_);
    stream.Serialize(soundMinRange_);
    stream.Serialize(soundMaxRange_);
  }
  if (version >= 19) {
    stream.Serialize(hitEventCategory_);
    stream.Serialize(hitEventRepeatTime_);
  }
  if (version >= 20) {
    stream.Serialize(friction_);
    stream.Serialize(bounce_);
  }
  if (version >= 34) {
    stream.Serialize(health_);
    stream.Serialize(receiveDamageMask_);
    stream.Serialize(damage_);
  }
  return !stream.Failed();
}

}  // namespace tge
