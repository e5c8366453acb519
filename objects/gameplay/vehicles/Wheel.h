// Wheel (class 35): the rolling body of a vehicle wheel, hung under the
// JointHinge2 that holds it to the vehicle. It draws its mesh at its body,
// gives its contacts a tyre's friction (grip along the rolling direction,
// slip across it growing with speed and spin), and lets go of its joint
// while an object recording places it.
//
// The joint and the vehicle are the parent and grandparent found at
// Precalculate: the parent counts only when it is a JointHinge2.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class JointHinge2;

class Wheel : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetWheelType = 8750,
    kGetWheelType = 8751,
    kSetWheelMesh = 8752,
    kGetWheelMesh = 8753,
  };

  static constexpr float kFriction = 0.9f;
  static constexpr float kTyreSlip = 0.00001f;

  static std::span<const CommandEntry<Wheel>> Commands();
  static const CommandEntry<Wheel> kCommands[];

  Wheel();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;

  Object* GetVehicle() const { return run_.vehicle.Get(); }
  JointHinge2* GetWheelJoint() const;
  Resource* GetMesh() const { return run_.mesh.Get(); }
  void SetMesh(const std::string& name);

 protected:
  friend class ObjectFactory;
  Wheel(const Wheel&) = default;

 private:
  int SetMeshCommand(CommandArgs args);
  int GetMeshCommand(CommandArgs args);
  void AcquireMesh();

  std::string meshName_;
  std::int32_t wheelType_ = 0;

  // The vehicle and joint it belongs to, found at link, and its mesh, acquired
  // by name. A copy finds its own.
  struct Runtime {
    ObjectRef<> vehicle;
    ObjectRef<JointHinge2> wheelJoint;
    ResourceRef mesh;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (WheelDocs.cpp) to the registry.
void DescribeWheel();

}  // namespace tge
