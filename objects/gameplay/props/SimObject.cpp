// SimObject's command table, start, damage, drawing and file record; its
// contacts and per-frame motion are in SimObjectMotion.cpp.
#include "objects/gameplay/props/SimObject.h"

#include "core/BaseCommandIds.h"
#include "core/ClassIds.h"
#include "core/CommandAccessors.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/ObjectHooks.h"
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

constexpr auto P = CommandKind::kProperty;
constexpr auto C = CommandKind::kCommand;
constexpr auto E = CommandKind::kEvent;
constexpr std::uint32_t kDefaultCollisionBits = 0x80000;
constexpr std::uint32_t kDefaultCategoryBits = 0x80001;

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
    {13000, "SimObjectAnimated", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kAnimated>, FlagGetter<&SimObject::flags_, kAnimated>},
    {13002, "SimObjectEnableBounceEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableBounceEvent>, FlagGetter<&SimObject::flags_, kEnableBounceEvent>},
    {13004, "SimObjectEnableSlideEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableSlideEvent>, FlagGetter<&SimObject::flags_, kEnableSlideEvent>},
    {13006, "SimObjectEnableRestEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableRestEvent>, FlagGetter<&SimObject::flags_, kEnableRestEvent>},
    {13008, "SimObjectEnableHitEvent", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kEnableHitEvent>, FlagGetter<&SimObject::flags_, kEnableHitEvent>},
    {13010, "SimObjectHitEventCategory", P, 0, {kValueBool}, FieldSetter<&SimObject::hitEventCategory_>, FieldGetter<&SimObject::hitEventCategory_>},
    {13012, "SimObjectHitEventRepeatTime", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEventRepeatTime_>, FieldGetter<&SimObject::hitEventRepeatTime_>},
    {13014, "SimObjectUseHitEffect", P, 0, {kValueBool}, FlagSetter<&SimObject::flags_, kUseHitEffect>, FlagGetter<&SimObject::flags_, kUseHitEffect>},
    {13016, "SimObjectUseHitEffectTreshold", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEffectThreshold_>, FieldGetter<&SimObject::hitEffectThreshold_>},
    {13018, "SimObjectUseHitEffectMinTime", P, 0, {kValueFloat}, FieldSetter<&SimObject::hitEffectMinTime_>, FieldGetter<&SimObject::hitEffectMinTime_>},
    {13020, "SimObjectUseHitEffectMinTime", P, 0, {kValueDword}, FieldSetter<&SimObject::hitEffectMask_>, FieldGetter<&SimObject::hitEffectMask_>},
    {13022, "SimObjectFriction", P, 0, {kValueFloat}, FieldSetter<&SimObject::friction_>, FieldGetter<&SimObject::friction_>},
    {13024, "SimObjectBounce", P, 0, {kValueFloat}, FieldSetter<&SimObject::bounce_>, FieldGetter<&SimObject::bounce_>},
    {13026, "SimObjectMesh", P, 0, {kValueString}, Member<&SimObject::SetMeshCommand>, FieldGetter<&SimObject::meshName_>},
    {13028, "SimObjectSound", P, 0, {kValueString}, Member<&SimObject::SetSoundCommand>, FieldGetter<&SimObject::soundName_>},
    {13030, "SimObjectSoundMinRange", P, 0, {kValueFloat}, FieldSetter<&SimObject::soundMinRange_>, FieldGetter<&SimObject::soundMinRange_>},
    {13032, "SimObjectSoundMaxRange", P, 0, {kValueFloat}, FieldSetter<&SimObject::soundMaxRange_>, FieldGetter<&SimObject::soundMaxRange_>},
    {13034, "SetSimObjectMaterial", C, 0, {kValueString}, Member<&SimObject::SetMaterialCommand>},
    {13035, "SetSimObjectMaterialColor", C, 0, {kValueColor}, Member<&SimObject::SetMaterialColourCommand>},
    {13036, "SimObjectHealth", P, 0, {kValueFloat}, FieldSetter<&SimObject::health_>, FieldGetter<&SimObject::health_>},
    {13038, "SimObjectResiveDamage", P, 0, {kValueDword}, FieldSetter<&SimObject::receiveDamageMask_>, FieldGetter<&SimObject::receiveDamageMask_>},
    {13040, "SimObjectDamage", P, 0, {kValueFloat}, FieldSetter<&SimObject::damage_>, FieldGetter<&SimObject::damage_>},
    {13042, "OnSimObjectBounce", E, 0, {}},
    {13043, "OnSimObjectStartSlide", E, 0, {}},
    {13044, "OnSimObjectStopSlide", E, 0, {}},
    {kEventStartRest, "OnSimObjectStartRest", E, 0, {}},
    {kEventStopRest, "OnSimObjectStopRest", E, 0, {}},
    {kEventHit, "OnSimObjectHit", E, 0, {}},
    {kEventDie, "OnSimObjectDie", E, 0, {}},
};

std::span<const CommandEntry<SimObject>> SimObject::Commands() { return kCommands; }
// clang-format on

SimObject::SimObject() : Object(kClassSimObject) {}

int SimObject::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<SimObject> handlers(kClassSimObject, {kCommands});
  handlers.Run(*this, id, args);
  switch (id) {
    case kCommandInitializeNewObject: {
      // A box of no volume would have no mass: the new prop is a unit cube.
      GeometryRecord& box = AddGeometry();
      box.info = (box.info & ~kGeometryShapeMask) | kGeometryBox | kGeometryCallback;
      box.dimension = {1, 1, 1};
      box.collisionBits = kDefaultCollisionBits;
      box.categoryBits = kDefaultCategoryBits;
      GetPhysics()->flags |= kPhysicsEnableRigidBody;
      SetInheritOrientation(false);
      break;
    }
    case kCommandCollectResources:
      if (args != nullptr) {
        auto* set = static_cast<ResourceSet*>(args);
        ResolveMesh();
        ResolveSound();
        set->AddToResourceSet(mesh_.Get());
        set->AddToResourceSet(sound_.Get());
      }
      break;
    // The body is made at the action start. A prop opened from a file gets
    // no action start, so a started one without a body makes it here.
    case kCommandCreatePhysics:
      if (!GetActive()) return 1;
      if (HasFlag(kFlagActionStarted)) ActionStart();
      PassPhysicsStartToChildren(*this, args);
      return 1;
    case kCommandActionStartStep: ActionStart(); break;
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
  mesh_.Reset();
  return 1;
}

int SimObject::SetSoundCommand(CommandArgs args) {
  soundName_ = args.AsString();
  sound_.Reset();
  return 1;
}

int SimObject::SetMaterialCommand(CommandArgs args) {
  material_.Reset();
  Acquire(material_, args.AsString(), kMaterialResource);
  return 1;
}

// White is no override at all.
int SimObject::SetMaterialColourCommand(CommandArgs args) {
  const Color colour = args.Get<Color>();
  if (colour.r == 1 && colour.g == 1 && colour.b == 1 && colour.a == 1) {
    materialColour_.reset();
    return 1;
  }
  const gfx::ColorValue value{colour.r, colour.g, colour.b, colour.a};
  materialColour_ = gfx::Material{value, value, {}, {}, 0};
  return 1;
}

void SimObject::ResolveMesh() { Acquire(mesh_, meshName_, kMeshResource); }

void SimObject::ResolveSound() { Acquire(sound_, soundName_, kSoundResource); }

void SimObject::ActionStart() {
  ObjectPhysics* physics = GetPhysics();
  if (physics == nullptr || physics->body != nullptr) return;
  lastPosition_ = GetPositionWS();
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  if ((flags_ & kAnimated) != 0 && physics->body != nullptr) {
    SetBodyGravityMode(ToOde(physics->body), 0);
    SetWSOrientation(false);
  }
  awake_ = true;
  ResolveSound();
  EngineServices* services = GetEngineServices();
  if (services == nullptr || !sound_) return;
  const Vector3 position = GetPositionWS();
  services->SetSoundDistances(sound_.Get(), soundMinRange_, soundMaxRange_);
  services->SetSoundPosition(sound_.Get(), &position);
  services->StartSound(sound_.Get(), 1);
  services->UpdateSoundVolume(sound_.Get(), 0);
}

void SimObject::ApplyHit(const HitMessage& hit) {
  if ((receiveDamageMask_ & (1u << (hit.damageGroup & 31))) != 0) TakeDamage(hit.damage, hit.attacker);
}

void SimObject::TakeDamage(float damage, Object* sender) {
  if (health_ > 0 && health_ - damage <= 0) {
    const DeletionHold hold;
    FireEvent(kEventDie, sender);
  }
  health_ -= damage;
}

void SimObject::Draw() {
  if (!GetActive()) return;
  const float action = GetActionValue();
  EngineServices* services = GetEngineServices();
  if (action > 0 && services != nullptr) {
    ResolveMesh();
    if (mesh_) {
      services->GetRenderQueue().QueueMesh(mesh_.Get(), GetWorldMatrix(), material_.Get(), GetMaterialColour(),
                                           action, nullptr);
    }
  }
  Object::Draw();
}

// A first hit may be reported at once.
void SimObject::Precalculate() {
  hitEventTimer_ = hitEventRepeatTime_;
  ResolveMesh();
  Object::Precalculate();
}

// The clone resolves its resources by name again.
void SimObject::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  mesh_.Reset();
  sound_.Reset();
  hitObject_.Reset();
  touchedCharacter_.Reset();
  materialColour_.reset();
}

bool SimObject::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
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

// The reference text of the SimObject's commands (docs/COMMANDS.md).
constexpr const char* kSimOff = "on or off; default off";
constexpr const char* kSimKept = "Kept and saved for scripts; the prop itself does not use it.";

constexpr CommandDoc kSimObjectDocs[] = {
    {13000, "On: scripts and animation move the prop, and its body follows without gravity.", kSimOff},
    {13002, kSimKept, kSimOff},
    {13004, kSimKept, kSimOff},
    {13006, "On: the prop raises OnSimObjectStartRest and OnSimObjectStopRest.", kSimOff},
    {13008, "On: the prop raises OnSimObjectHit when it touches something of SimObjectHitEventCategory.", kSimOff},
    {13010, "The category bits whose touch counts as a hit (a bit mask, though read as on or off).", "32 bits; default 0"},
    {13012, "The least time between two OnSimObjectHit events.", "seconds; default 1"},
    {13014, kSimKept, kSimOff},
    {13016, kSimKept, "number; default 0.1"},
    {13018, kSimKept, "seconds; default 0.1"},
    {13020, "Which global hit-effect pools (GHE_01 to GHE_32, bit n - 1) a hard hit spawns from; the name repeats the one above.", "32 bits; default 0"},
    {13022, "Added to the friction of its contacts.", "factor; default 0.7"},
    {13024, "Added to the bounce of its contacts.", "0 to 1; default 0.5"},
    {13026, "The mesh resource drawn at the prop's place; a name the library lacks draws nothing.", "resource name; default empty"},
    {13028, "A sound that loops while the prop rolls or slides, louder the faster it goes.", "resource name; default empty"},
    {13030, "Within this distance the rolling sound plays at full volume.", "metres; default 3"},
    {13032, "Beyond this distance the rolling sound is not heard.", "metres; default 10"},
    {13034, "Draws the mesh with this material in place of its own."},
    {13035, "Tints the mesh with a colour; 1, 1, 1, 1 removes the tint."},
    {13036, "The prop's health: a hard hit takes SimObjectDamage, a weapon its damage; OnSimObjectDie comes when it reaches 0.", "number; default 100"},
    {13038, "Which damage groups of weapons hurt it (bit = group).", "32 bits; default all"},
    {13040, "Health a hard hit (faster than 4 m/s) takes.", "number; default 20"},
    {13042, "Never raised by the prop (kept for scripts)."},
    {13043, "Never raised by the prop (kept for scripts)."},
    {13044, "Never raised by the prop (kept for scripts)."},
    {13045, "Raised when the body comes to rest (with SimObjectEnableRestEvent)."},
    {13046, "Raised when the body wakes and moves again (with SimObjectEnableRestEvent)."},
    {13047, "Raised when it touches something of SimObjectHitEventCategory; the sender is that object."},
    {13048, "Raised when its health reaches 0; the sender is the attacker (itself for a hard hit)."},
};

constexpr TypeDoc kSimObjectType = {
    .classId = kClassSimObject,
    .baseClassId = kClassObject,
    .about = "A loose physical prop (a crate, a barrel): a rigid body that falls, slides and bounces, draws one mesh, "
             "plays a rolling sound and takes damage. Its body is made when it starts (after the World's physics "
             "is up), so place it before the World starts.",
    .initialize = "Needed for a SimObject a game makes: adds its geometry (a 1 x 1 x 1 box that reports contacts; set "
                  "GeometryDimension to its size), collision bits 0x80000, category bits 0x80001, turns its rigid "
                  "body on and gives it its own transform.",
    .events = "OnSimObjectStartRest, OnSimObjectStopRest, OnSimObjectHit and OnSimObjectDie.",
    .commands = kSimObjectDocs,
};

void RegisterSimObjectCommands() {
  RegisterCommandTable<SimObject>(BuildCommandRegistry(), kClassSimObject, SimObject::Commands());
  BuildCommandRegistry().Describe(kSimObjectType);
  GetObjectFactory().RegisterType<SimObject>(kClassSimObject);
}

}  // namespace tge
