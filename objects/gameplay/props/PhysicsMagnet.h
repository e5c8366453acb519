// PhysicsMagnet (class 6): picks up one physics object that touches its
// sensor sphere and holds it: every frame it damps the object's motion,
// cancels its weight and pulls it towards the magnet, harder the closer it
// is; a script throws it away along the magnet's Z axis. A glow sprite is
// drawn at the held object.
//
// HandleContact, inside the physics step, only notes the candidates; an
// object touching is chosen in one frame's Update and pulled from the next
// on while it keeps touching. Candidates and targets are held weakly: when
// a held object is deleted, the magnet chooses again.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Vector.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class PhysicsMagnet : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetPhysicsMagnetRadius = 1500,
    kGetPhysicsMagnetRadius = 1501,
    kSetPhysicsMagnetEnable = 1502,
    kGetPhysicsMagnetEnable = 1503,
    kPhysicsMagnetReleaseObjects = 1504,
    kOnPhysicsMagnetEnter = 1505,
    kOnPhysicsMagnetExit = 1506,
    kOnPhysicsMagnetCollision = 1507,
  };

  static constexpr std::uint32_t kMagnetEnable = 1;
  static constexpr std::uint32_t kSingleTarget = 2;
  static constexpr int kCandidateCount = 5;

  static std::span<const CommandEntry<PhysicsMagnet>> Commands();
  static const CommandEntry<PhysicsMagnet> kCommands[];

  PhysicsMagnet();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  float GetMagnetRadius() const { return magnetRadius_; }
  // The object held in the last frame, or null.
  Object* GetHeldObject() const { return previousTarget_.Get(); }
  float GetGlow() const { return glow_; }
  // Throws what was held in the last frame along the magnet's Z axis.
  void ReleaseObjects(float strength);

 protected:
  friend class ObjectFactory;
  PhysicsMagnet(const PhysicsMagnet&) = default;

 private:
  using Slots = std::array<ObjectRef<>, kCandidateCount>;

  int SetRadiusCommand(CommandArgs args);
  int GetRadiusCommand(CommandArgs args);
  int SetEnableCommand(CommandArgs args);
  int GetEnableCommand(CommandArgs args);
  int ReleaseObjectsCommand(CommandArgs args);

  void ActionStart();
  void ActionStop();
  void ChooseTarget();
  void Pull(Object& target, float dt);
  void ForgetCandidates();

  float magnetRadius_ = 0;
  ObjectRef<> previousTarget_;
  Vector3 glowPosition_;
  ResourceRef glowMaterial_;
  float glow_ = 0;
  std::uint32_t magnetFlags_ = kMagnetEnable | kSingleTarget;

  // What the magnet holds while it runs: the bodies in reach last step and
  // this one, and the one it pulls. A copy starts with none.
  struct Runtime {
    Slots previousCandidates;
    Slots candidates;
    ObjectRef<> magnetTarget;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (PhysicsMagnetDocs.cpp) to the registry.
void DescribePhysicsMagnet();

}  // namespace tge
