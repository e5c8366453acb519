// SimObject (class 52): a loose physical prop. Its body falls, slides and
// bounces; it draws one mesh, plays a rolling sound while it moves in
// contact, spawns the engine's global hit effects when it strikes something
// hard, raises events when it comes to rest or wakes, when it touches
// objects of chosen categories and when its health runs out, and takes
// damage from hit messages. An "animated" one is moved by its transform,
// its body following kinematically.
//
// HandleContact, inside the physics step, only records the deepest contact
// and the object touched and writes the contact surfaces; Update, in the
// same frame's tick, turns them into events, hits and sound.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Color.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector.h"
#include "platform/gfx/Types.h"
#include "services/resources/ResourceRef.h"

namespace tge {

struct HitMessage;

class SimObject : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSimObjectAnimated = 13000,
    kGetSimObjectAnimated = 13001,
    kSetSimObjectEnableBounceEvent = 13002,
    kGetSimObjectEnableBounceEvent = 13003,
    kSetSimObjectEnableSlideEvent = 13004,
    kGetSimObjectEnableSlideEvent = 13005,
    kSetSimObjectEnableRestEvent = 13006,
    kGetSimObjectEnableRestEvent = 13007,
    kSetSimObjectEnableHitEvent = 13008,
    kGetSimObjectEnableHitEvent = 13009,
    kSetSimObjectHitEventCategory = 13010,
    kGetSimObjectHitEventCategory = 13011,
    kSetSimObjectHitEventRepeatTime = 13012,
    kGetSimObjectHitEventRepeatTime = 13013,
    kSetSimObjectUseHitEffect = 13014,
    kGetSimObjectUseHitEffect = 13015,
    kSetSimObjectUseHitEffectTreshold = 13016,
    kGetSimObjectUseHitEffectTreshold = 13017,
    kSetSimObjectUseHitEffectMinTime = 13018,
    kGetSimObjectUseHitEffectMinTime = 13019,
    kSetSimObjectHitEffectMask = 13020,
    kGetSimObjectHitEffectMask = 13021,
    kSetSimObjectFriction = 13022,
    kGetSimObjectFriction = 13023,
    kSetSimObjectBounce = 13024,
    kGetSimObjectBounce = 13025,
    kSetSimObjectMesh = 13026,
    kGetSimObjectMesh = 13027,
    kSetSimObjectSound = 13028,
    kGetSimObjectSound = 13029,
    kSetSimObjectSoundMinRange = 13030,
    kGetSimObjectSoundMinRange = 13031,
    kSetSimObjectSoundMaxRange = 13032,
    kGetSimObjectSoundMaxRange = 13033,
    kSetSimObjectMaterial = 13034,
    kSetSimObjectMaterialColor = 13035,
    kSetSimObjectHealth = 13036,
    kGetSimObjectHealth = 13037,
    kSetSimObjectResiveDamage = 13038,
    kGetSimObjectResiveDamage = 13039,
    kSetSimObjectDamage = 13040,
    kGetSimObjectDamage = 13041,
    kOnSimObjectBounce = 13042,
    kOnSimObjectStartSlide = 13043,
    kOnSimObjectStopSlide = 13044,
    kOnSimObjectStartRest = 13045,
    kOnSimObjectStopRest = 13046,
    kOnSimObjectHit = 13047,
    kOnSimObjectDie = 13048,
  };

  static constexpr std::uint32_t kUseHitEffect = 1;
  static constexpr std::uint32_t kEnableBounceEvent = 2;
  static constexpr std::uint32_t kEnableSlideEvent = 4;
  static constexpr std::uint32_t kEnableRestEvent = 8;
  static constexpr std::uint32_t kEnableHitEvent = 0x10;
  static constexpr std::uint32_t kAnimated = 0x40;

  static std::span<const CommandEntry<SimObject>> Commands();
  static const CommandEntry<SimObject> kCommands[];

  SimObject();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  void InvalidateWorldTransform() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  float GetHealth() const { return health_; }
  std::uint32_t GetSimFlags() const { return flags_; }
  const gfx::Material* GetMaterialColour() const { return run_.materialColour ? &*run_.materialColour : nullptr; }
  // A thrown prop pushes the first-person AI it touches; a magnet arms it.
  void ArmPush() { pushArmed_ = true; }

 protected:
  friend class ObjectFactory;
  SimObject(const SimObject&) = default;

 private:
  int SetMeshCommand(CommandArgs args);
  int SetSoundCommand(CommandArgs args);
  int SetMaterialCommand(CommandArgs args);
  int SetMaterialColourCommand(CommandArgs args);

  void ActionStart();
  void ApplyHit(const HitMessage& hit);
  // Health falls by damage; the hit that takes it to 0 raises the die event.
  void TakeDamage(float damage, Object* sender);
  void ResolveMesh();
  void ResolveSound();
  void UpdateRest(bool awake);
  void LimitMotion(const Vector3& velocity, float mass);
  void HardHit();
  void PushTouchedCharacter(const Vector3& velocity, float dt);
  void UpdateHitEvent(float dt);
  void FollowTransform();
  // An animated prop's velocity lasts the step after its move.
  void StillUnlessMoved();
  void WakeWhatRides(const GeometryRecord& other);

  std::string meshName_;
  ResourceRef material_;
  std::string soundName_;
  float soundMinRange_ = 3.0f;
  float soundMaxRange_ = 10.0f;
  std::uint32_t hitEffectMask_ = 0;
  float hitEffectThreshold_ = 0.1f;
  float hitEffectMinTime_ = 0.1f;
  float timeSinceHitEffect_ = -0.2f;
  float deepestContact_ = 0;
  Vector3 contactPoint_;
  Vector3 contactNormal_;
  bool awake_ = true;
  bool hadContact_ = false;
  std::uint32_t hitEventCategory_ = 0;
  float hitEventRepeatTime_ = 1.0f;
  float hitEventTimer_ = 0;
  float friction_ = 0.7f;
  float bounce_ = 0.5f;
  float health_ = 100.0f;
  std::uint32_t receiveDamageMask_ = 0xFFFFFFFFu;
  float damage_ = 20.0f;
  Vector3 lastPosition_;
  std::uint32_t flags_ = 0;
  bool pushArmed_ = false;
  float timeSincePush_ = 0;

  // What the object holds while it runs: its mesh and sound, acquired by name,
  // the mesh's colour, and the objects it last hit and touched. A copy starts
  // with none.
  struct Runtime {
    ResourceRef mesh;
    std::optional<gfx::Material> materialColour;
    ResourceRef sound;
    ObjectRef<> hitObject;
    ObjectRef<> touchedCharacter;
    // Where an animated prop's body started the frame of the World's step
    // mark followMark.
    Vector3 followFrom;
    std::uint64_t followMark = 0;
  };
  NotCopied<Runtime> run_;
};

// The placement of a hard hit's effects: z along the normal, x across it
// from a random vector (drawn again while it lies along the normal), y
// completing the frame, at point. A zero normal gives the plain rotation.
Matrix4 HitEffectPlacement(const Vector3& point, const Vector3& normal, Vector3 (*draw)());
// A random vector of components 0 to 15.
Vector3 DrawHitVector();

// Hands the type's reference text (SimObjectDocs.cpp) to the registry.
void DescribeSimObject();

}  // namespace tge
