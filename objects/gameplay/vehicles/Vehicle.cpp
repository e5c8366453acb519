// Vehicle's command table, the building of its tree from a layout, the
// linking of its children, its recording and its file record. What it does
// every frame is in VehicleDriving.cpp.
#include "objects/gameplay/vehicles/Vehicle.h"

#include <algorithm>
#include <numbers>
#include <optional>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/object/DataCommands.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/props/JointHinge2.h"
#include "objects/gameplay/vehicles/VehicleRecording.h"
#include "objects/gameplay/vehicles/Wheel.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/scene/Camera.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/effects/Collector.h"
#include "objects/ui/sound/Sound.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/resources/MeshResource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"
#include "objects/scene/effects/ParticleSystem.h"

namespace tge {
namespace {

// Bit position of the material field in a geometry's info word; AddWheelSphere keeps the low 16
// bits and puts material 1 above them.
constexpr std::uint32_t kMaterialShift = 16;

// Used by WheelRadius when the mesh gives no positive top, and for every wheel that ModifyWheels
// adds.
constexpr float kDefaultWheelRadius = 0.3f;
// Stop handed to AddWheelJoint for a built wheel that steers: lo becomes -0.5 and hi 0.5; other
// wheels get 0 for both.
constexpr float kBuiltStop = 0.5f;
// Shadow triangles gathered within 6 units, at most 500.
constexpr std::uint32_t kShadowCapacity = 500;
constexpr float kShadowParameter = 2.0f;
constexpr float kShadowRadius = 6.0f;
// Optional material looked up both in Precalculate and, when still missing, in CollectResources.
constexpr const char* kShadowMaterial = "VehicleShadowMat";
// A wheel record in a file: its name's length word and eleven floats.
constexpr std::int64_t kMinWheelRecordBytes = 12 * 4;

// One row of a layout's wheel table. Unset fields keep what the record held.
struct WheelLayout {
  // Becomes the wheel record's name and the name of its joint child, which is how LinkChildren
  // finds the joint again.
  const char* name;
  float x, z;  // in half widths and half lengths
  // When true the wheel gets the half-turn rotation; when false the record's rotation is left
  // untouched.
  bool turned;
  std::optional<float> steeringMul;
  // Always written, unlike the optional fields, so every layout sets each wheel's engine share.
  float engineMul;
  std::optional<float> brakeMul;
  std::optional<float> handbrakeMul;
};

// Front pair at z = 1 steers with -1, back pair at z = -1 gets 0; the turned left wheels take
// engine +1 and the right ones -1; every wheel gets brake 1 and handbrake 0.
constexpr WheelLayout kFourWheels[] = {
    {"LF_Wheel", -1, 1, true, -1.0f, 1, 1.0f, 0.0f},
    {"RF_Wheel", 1, 1, false, -1.0f, -1, 1.0f, 0.0f},
    {"LB_Wheel", -1, -1, true, 0.0f, 1, 1.0f, 0.0f},
    {"RB_Wheel", 1, -1, false, 0.0f, -1, 1.0f, 0.0f},
};
// Rear pair steers with +1, against the front pair's -1; the middle pair at z = 0 sets only its
// engine share and keeps the record's steering, brake and handbrake.
constexpr WheelLayout kSixWheels[] = {
    {"LF_Wheel", -1, 1, true, -1.0f, 1, 1.0f, 0.0f},
    {"RF_Wheel", 1, 1, false, -1.0f, -1, 1.0f, 0.0f},
    {"LB_Wheel", -1, -1, true, 1.0f, 1, 1.0f, 0.0f},
    {"RB_Wheel", 1, -1, false, 1.0f, -1, 1.0f, 0.0f},
    {"LM_Wheel", -1, 0, true, {}, 1, {}, {}},
    {"RM_Wheel", 1, 0, false, {}, -1, {}, {}},
};

// The sound entries the vehicle plays, by name.
struct SoundSlot {
  const char* name;
  // Pointer to the index member, so one loop in FindSoundEntries resets and fills all five fields.
  std::int32_t Vehicle::*index;
};

// A wheel body's sphere, rolling on the ground (category 1) but never
// touching the chassis. Its contacts go through the body's handler, which
// gives a Wheel its tyre grip.
void AddWheelSphere(Object& body, float radius) {
  GeometryRecord& sphere = body.AddGeometry();
  sphere.info |= kGeometryCallback;
  sphere.dimension = {radius, 0, 0};
  sphere.collisionBits = 2;
  sphere.categoryBits = 3;
  // Keeps the low 16 bits of info and replaces everything above them with material 1 (1 << 16).
  sphere.info = (sphere.info & 0xFFFF) | (1u << kMaterialShift);
  // The sphere only moves once the body's rigid body is on.
  body.GetPhysics()->flags |= kPhysicsEnableRigidBody;
}

template <class T>
T* FindLinked(const Object& parent, const char* name, int classId) {
  // Looks the child up by name and class id and casts the result to T with no further check.
  return static_cast<T*>(parent.FindChildByName(name, classId));
}

}  // namespace

// clang-format off
using V = Vehicle;
using W = WheelRecord;
// Every Wheel* row acts on the wheel chosen by SetWheelList; every Set* command row is a setter
// with no getter.
constexpr CommandEntry<Vehicle> Vehicle::kCommands[] = {
    {kSetVehicleType, "VehicleType", P, 0, {kValueDword}, Member<&V::SetTypeCommand>, FieldGetter<&V::vehicleType_>},
    {kSetVehicleInputDevice, "VehicleInputDevice", P, 0, {kValueDword}, FieldSetter<&V::inputDevice_>, FieldGetter<&V::inputDevice_>},
    {kSetModifyWheels, "ModifyWheels", P, 0, {kValueDword}, Member<&V::SetModifyWheelsCommand>, FieldGetter<&V::vehicleType_>},
    {kSetSteeringVelocityMul, "SteeringVelocityMul", P, 0, {kValueFloat}, FieldSetter<&V::steeringVelocityMul_>, FieldGetter<&V::steeringVelocityMul_>},
    {kSetSteeringForceMul, "SteeringForceMul", P, 0, {kValueFloat}, FieldSetter<&V::steeringForceMul_>, FieldGetter<&V::steeringForceMul_>},
    {kSetEngineVelocityMul, "EngineVelocityMul", P, 0, {kValueFloat}, FieldSetter<&V::engineVelocityMul_>, FieldGetter<&V::engineVelocityMul_>},
    {kSetEngineForceMul, "EngineForceMul", P, 0, {kValueFloat}, FieldSetter<&V::engineForceMul_>, FieldGetter<&V::engineForceMul_>},
    {kSetBrakeForceMul, "BrakeForceMul", P, 0, {kValueFloat}, FieldSetter<&V::brakeForceMul_>, FieldGetter<&V::brakeForceMul_>},
    {kSetHandbrakeForceMul, "HandbrakeForceMul", P, 0, {kValueFloat}, FieldSetter<&V::handbrakeForceMul_>, FieldGetter<&V::handbrakeForceMul_>},
    {kSetWheelList, "SetWheelList", C, kCommandSetter, {kValueDword}, Member<&V::SetWheelListCommand>},
    {kGetWheelList, "GetWheelList", C, kCommandGetter | kCommandObjectBlock, {kValuePointer}, Member<&V::GetWheelListCommand>},
    {kSetWheelName, "WheelName", P, 0, {kValueString}, Member<&V::SetWheelField<&W::name>>, Member<&V::GetWheelField<&W::name>>},
    {kSetWheelPosition, "WheelPosition", P, 0, {kValueVector3}, Member<&V::SetWheelField<&W::position>>, Member<&V::GetWheelField<&W::position>>},
    {kSetWheelSteeringMul, "WheelSteeringMul", P, 0, {kValueFloat}, Member<&V::SetWheelField<&W::steeringMul>>, Member<&V::GetWheelField<&W::steeringMul>>},
    {kSetWheelEngineMul, "WheelEngineMul", P, 0, {kValueFloat}, Member<&V::SetWheelField<&W::engineMul>>, Member<&V::GetWheelField<&W::engineMul>>},
    {kSetWheelBrakeMul, "WheelBrakeMul", P, 0, {kValueFloat}, Member<&V::SetWheelField<&W::brakeMul>>, Member<&V::GetWheelField<&W::brakeMul>>},
    {kSetWheelHandbrakeMul, "WheelHandbrakeMul", P, 0, {kValueFloat}, Member<&V::SetWheelField<&W::handbrakeMul>>, Member<&V::GetWheelField<&W::handbrakeMul>>},
    {kSetWheelLoStop, "WheelLoStop", P, 0, {kValueFloat}, Member<&V::SetWheelStop<kHinge2LoStop>>, Member<&V::GetWheelStop<kHinge2LoStop>>},
    {kSetWheelHiStop, "WheelHiStop", P, 0, {kValueFloat}, Member<&V::SetWheelStop<kHinge2HiStop>>, Member<&V::GetWheelStop<kHinge2HiStop>>},
    {kSetChassiMesh, "ChassiMesh", P, 0, {kValueString}, FieldSetter<&V::chassisMesh_>, FieldGetter<&V::chassisMesh_>},
    {kSetCreateWheelMesh, "CreateWheelMesh", P, 0, {kValueString}, FieldSetter<&V::wheelMesh_>, FieldGetter<&V::wheelMesh_>},
    {kSetChassiDimesion, "ChassiDimesion", P, 0, {kValueVector3}, FieldSetter<&V::chassisDimension_>, FieldGetter<&V::chassisDimension_>},
    {kSetVehicleMovement, "SetVehicleMovement", C, kCommandSetter, {kValueFloat}, Member<&V::SetControl<&VehicleControls::throttle>>},
    {kSetVehicleSteering, "SetVehicleSteering", C, kCommandSetter, {kValueFloat}, Member<&V::SetControl<&VehicleControls::steering>>},
    {kSetVehicleBreak, "SetVehicleBreak", C, kCommandSetter, {kValueFloat}, Member<&V::SetControl<&VehicleControls::brake>>},
    {kSetVehicleHandbreak, "SetVehicleHandbreak", C, kCommandSetter, {kValueFloat}, FieldSetter<&V::handbrake_>},
};

std::span<const CommandEntry<Vehicle>> Vehicle::Commands() { return kCommands; }
// clang-format on

Vehicle::Vehicle() : Object(kClassVehicle) {}

// Table commands return at once; resource collection and recording keys do their work here and
// then still reach Object::ExecuteCommand.
int Vehicle::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Vehicle> handlers(kClassVehicle, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCollectResources:
      CollectResources(args);
      break;
    case kCommandAddObjectRecordingKey:
      AddInputKey(args);
      break;
    case kCommandPlayObjectRecordingKey: {
      // The base plays the key first. The inputs are restored only when it reports a key played
      // (non-zero), and its answer is returned so the base is not called twice.
      const int played = Object::ExecuteCommand(id, args);
      if (played != 0) PlayInputKey(args);
      return played;
    }
    default:
      break;
  }
  return Object::ExecuteCommand(id, args);
}

Sound* Vehicle::GetSpeaker() const { return run_.speaker.Get(); }

Camera* Vehicle::GetCamera() const { return run_.camera.Get(); }

template <auto Field>
int Vehicle::SetControl(CommandArgs args) {
  // Writes the argument straight into one field of controls_ and returns what StoreArgument
  // returns.
  return StoreArgument(controls_.*Field, args);
}

WheelRecord* Vehicle::SelectedWheel() {
  // A negative index becomes a huge unsigned value: -1 turns into 4294967295, which is past any
  // size, so it selects nothing, just like an index past the end.
  const auto index = static_cast<std::uint32_t>(selectedWheel_);
  return index < wheels_.size() ? &wheels_[index] : nullptr;
}

template <auto Field>
int Vehicle::SetWheelField(CommandArgs args) {
  // With no wheel selected the write is skipped but the command still answers 1.
  if (WheelRecord* wheel = SelectedWheel()) StoreArgument(wheel->*Field, args);
  return 1;
}

template <auto Field>
int Vehicle::GetWheelField(CommandArgs args) {
  if (WheelRecord* wheel = SelectedWheel()) LoadArgument(wheel->*Field, args);
  return 1;
}

template <std::size_t Parameter>
int Vehicle::SetWheelStop(CommandArgs args) {
  WheelRecord* wheel = SelectedWheel();
  // Stops live on the joint, not in the record. Without a joint the set does nothing and the get
  // leaves the argument as it was.
  if (wheel != nullptr && wheel->joint) wheel->joint->SetParameter(Parameter, args.Get<float>());
  return 1;
}

template <std::size_t Parameter>
int Vehicle::GetWheelStop(CommandArgs args) {
  WheelRecord* wheel = SelectedWheel();
  if (wheel != nullptr && wheel->joint) args.Set(wheel->joint->GetParameter(Parameter));
  return 1;
}

int Vehicle::SetTypeCommand(CommandArgs args) {
  // Type 0 changes nothing; see BuildFromType.
  BuildFromType(args.Get<std::int32_t>());
  return 1;
}

int Vehicle::SetModifyWheelsCommand(CommandArgs args) {
  ModifyWheels(args.Get<std::uint32_t>());
  return 1;
}

int Vehicle::SetWheelListCommand(CommandArgs args) {
  // Stored unchecked; SelectedWheel tests it on every use.
  selectedWheel_ = args.Get<std::int32_t>();
  return 1;
}

int Vehicle::GetWheelListCommand(CommandArgs args) {
  // The caller's vector of strings receives the names appended in wheel order; it is not cleared
  // first.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const WheelRecord& wheel : wheels_) names.push_back(wheel.name);
  return 1;
}

// From the last child back, so that no child leaving moves those after it:
// a vehicle rebuilt beside many children takes them down in one pass.
void Vehicle::DeleteChildren() {
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks == nullptr) return;
  // After each deletion i becomes min(i, count) - 1. Example: with 5 children, deleting child 4
  // leaves 4, and i = min(4, 4) - 1 = 3. If the count had dropped to 3, i = min(4, 3) - 1 = 2
  // stays in range.
  for (int i = GetChildCount() - 1; i >= 0; i = std::min(i, GetChildCount()) - 1) {
    hooks->DeleteObject(*GetChild(i), false);
  }
}

void Vehicle::BuildFromType(std::int32_t type) {
  // 0 leaves the children, physics and wheels as they are.
  if (type == 0) return;
  DeleteChildren();
  SetUsePhysics(false);
  SetUsePhysics(true);
  // Set only after physics is back on, since GetPhysics is read straight after
  // SetUsePhysics(true).
  GetPhysics()->flags |= kPhysicsNotLockedInSpace;
  vehicleType_ = type;
  // The layout comes first because the wheel positions use chassisDimension_. The speaker is made
  // before the wheels, and one radius serves them all.
  SetWheelLayout(type);
  BuildChassis();
  const float radius = WheelRadius();
  run_.speaker.Set(static_cast<Sound*>(CreateObject(kClassSound, nullptr, *this, "VehicleSpeaker")));
  for (WheelRecord& wheel : wheels_) BuildWheel(wheel, radius);
  std::int32_t on = 1;
  // Local space is switched on last, after every child exists.
  ExecuteCommand(kCommandSetEnableLocalSpace, &on);
}

void Vehicle::SetWheelLayout(std::int32_t type) {
  std::span<const WheelLayout> layout;
  if (type == kVehicleFourWheels) layout = kFourWheels;
  if (type == kVehicleSixWheels) layout = kSixWheels;
  // No-wheels empties the list; an unknown type picks no table and leaves wheels_ as it was.
  if (type == kVehicleNoWheels) wheels_.clear();
  if (layout.empty()) return;
  // Half extents, but y uses 0.6 so the wheels sit below the chassis centre. Example: a 2 x 1 x 4
  // chassis gives (1, 0.6, 2), and LF_Wheel lands at (-1, -0.6, 2).
  const Vector3 half{chassisDimension_.x * 0.5f, chassisDimension_.y * 0.6f, chassisDimension_.z * 0.5f};
  Quaternion turned;
  // A yaw of pi: a half turn about the vertical axis.
  QuaternionFromYawPitchRoll(turned, std::numbers::pi_v<float>, 0, 0);
  // resize keeps the existing records, so unset optional fields, and the rotation of wheels that
  // are not turned, keep their earlier values.
  wheels_.resize(layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const WheelLayout& row = layout[i];
    WheelRecord& wheel = wheels_[i];
    wheel.name = row.name;
    wheel.position = {row.x * half.x, -half.y, row.z * half.z};
    if (row.turned) wheel.rotation = turned;
    wheel.steeringMul = row.steeringMul.value_or(wheel.steeringMul);
    wheel.engineMul = row.engineMul;
    wheel.brakeMul = row.brakeMul.value_or(wheel.brakeMul);
    wheel.handbrakeMul = row.handbrakeMul.value_or(wheel.handbrakeMul);
  }
}

// Two boxes: the chassis and a cabin of half its length on top of it, whose
// contacts reach HandleContact for the crash sounds.
void Vehicle::BuildChassis() {
  SetInheritOrientation(false);
  const Vector3& size = chassisDimension_;
  for (int part = 0; part < 2; ++part) {
    GeometryRecord& box = AddGeometry();
    // The shape bits are replaced by the box shape and the callback flag is added, so both boxes
    // report their contacts.
    box.info = (box.info & ~kGeometryShapeMask) | kGeometryBox | kGeometryCallback;
    box.categoryBits = 1;
    // The cabin keeps the full height, with 0.95 of the width and half the length.
    box.dimension = part == 0 ? size : Vector3{size.x * 0.95f, size.y, size.z * 0.5f};
    if (part == 1) {
      box.info |= kGeometryUseTransform;
      // Its own transform lifts the cabin one full chassis height above the chassis centre.
      box.position = {0, size.y, 0};
    }
  }
  GetPhysics()->flags |= kPhysicsEnableRigidBody;
  // ModifyWheels looks for this "Chassi" mesh before it will add a wheel, so wheels can only be
  // added after a build.
  auto* chassis = static_cast<Mesh*>(CreateObject(kClassMesh, nullptr, *this, "Chassi"));
  if (chassis == nullptr) return;
  chassis->SetInheritOrientation(false);
  chassis->AddMesh(chassisMesh_);
  // Lowered by half the height relative to the physics box.
  chassis->SetPosition({0, -size.y * 0.5f, 0}, true);
}

// The top of the wheel mesh's box, or 0.3 without the mesh or when its box
// gives no size (a mesh without parts).
float Vehicle::WheelRadius() const {
  EngineServices* services = GetEngineServices();
  Resource* mesh = services != nullptr ? services->GetResources().LookupResource(wheelMesh_, kMeshResource) : nullptr;
  // The top of the bounding box, taken as the radius; 0 when there is no mesh, so the default
  // applies.
  const float top = mesh != nullptr ? GetMeshBoundingBox(mesh).max.y : 0.0f;
  return top > 0 ? top : kDefaultWheelRadius;
}

JointHinge2* Vehicle::AddWheelJoint(WheelRecord& wheel, float stop) {
  // Named after the wheel so that LinkChildren can find it again after a load.
  auto* joint = static_cast<JointHinge2*>(CreateObject(kClassJointHinge2, nullptr, *this, wheel.name.c_str()));
  // Set even when creation failed, so the record never keeps a link to an earlier joint.
  wheel.joint.Set(joint);
  if (joint == nullptr) return nullptr;
  joint->SetInheritOrientation(false);
  joint->SetPosition(wheel.position, true);
  joint->SetRotation(wheel.rotation, true);
  // The stops are symmetric around straight ahead; 0 for both holds the wheel straight.
  joint->SetParameter(kHinge2LoStop, -stop);
  joint->SetParameter(kHinge2HiStop, stop);
  return joint;
}

// A wheel that does not steer gets no steering motor: its stops hold it
// straight.
void Vehicle::BuildWheel(WheelRecord& wheel, float radius) {
  JointHinge2* joint = AddWheelJoint(wheel, wheel.steeringMul != 0 ? kBuiltStop : 0.0f);
  auto* body = joint != nullptr ? static_cast<Wheel*>(CreateObject(kClassWheel, nullptr, *joint, "Wheel")) : nullptr;
  if (body == nullptr) return;
  body->SetMesh(wheelMesh_);
  // Just under the radius: 0.3 gives 0.294.
  AddWheelSphere(*body, radius * 0.98f);
}

void Vehicle::ModifyWheels(std::uint32_t value) {
  const auto selected = static_cast<std::uint32_t>(selectedWheel_);
  // 1 removes the selected wheel's record; its joint and body children are not deleted here.
  if (value == 1) {
    if (selected < wheels_.size()) wheels_.erase(wheels_.begin() + selected);
    return;
  }
  // 0 adds a wheel; any other value, or a vehicle without its Chassi mesh, does nothing.
  if (value != 0 || FindChildByName("Chassi", kClassMesh) == nullptr) return;
  // Inserted before the selected wheel, or at the front when none is selected.
  const std::size_t at = selected < wheels_.size() ? selected : 0;
  WheelRecord added;
  // Numbered by the count before the insert: with 4 wheels the new one is "Wheel_4".
  added.name = "Wheel_" + std::to_string(wheels_.size());
  // Reference taken from insert's iterator; it stays valid only until wheels_ changes again.
  WheelRecord& wheel = *wheels_.insert(wheels_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
  JointHinge2* joint = AddWheelJoint(wheel, 0);
  // An added wheel's body is a plain Mesh with the default radius, not a Wheel sized by
  // WheelRadius.
  auto* body = joint != nullptr ? static_cast<Mesh*>(CreateObject(kClassMesh, nullptr, *joint, "Wheel")) : nullptr;
  if (body == nullptr) return;
  body->AddMesh(wheelMesh_);
  AddWheelSphere(*body, kDefaultWheelRadius);
}

void Vehicle::Precalculate() {
  // Links come first: FindSoundEntries reads the speaker that LinkChildren finds, and the base
  // Precalculate runs last.
  LinkChildren();
  if (Collector::GetGlobal() != nullptr) {
    // The shadow list is built only when a global collector exists.
    run_.shadowTriangles = CreateCollectorTriangleList(kShadowCapacity, kShadowParameter, kShadowRadius);
  }
  if (EngineServices* services = GetEngineServices()) {
    run_.shadowMaterial = services->GetResources().AcquireOptionalResource(kShadowMaterial, kMaterialResource);
  }
  FindSoundEntries();
  EnableUpdate();
  Object::Precalculate();
}

void Vehicle::LinkChildren() {
  // Re-finds every child by the names the build gave them, so a vehicle read from a file gets its
  // links here; a missing child links as null.
  for (WheelRecord& wheel : wheels_) wheel.joint.Set(FindLinked<JointHinge2>(*this, wheel.name.c_str(), kClassJointHinge2));
  run_.speaker.Set(FindLinked<Sound>(*this, "VehicleSpeaker", kClassSound));
  run_.exhaust.Set(FindLinked<Object>(*this, "PS", kClassParticleSystem));
  run_.exhaust2.Set(FindLinked<Object>(*this, "PS2", kClassParticleSystem));
  run_.playerPosition.Set(FindChildByName("PlayerPosition"));
  run_.camera.Set(FindLinked<Camera>(*this, "VehicleCamera", kClassCamera));
  run_.weapon.Set(static_cast<Weapon*>(FindChildByClass(kClassWeapon)));
  if (Object* exhaust = run_.exhaust.Get()) {
    // The exhaust's particles-per-second rate, read through its getter, is kept as the base rate.
    exhaust->ExecuteCommand(ParticleSystem::kGetParticlesPerSec, &exhaustBaseRate_);
  }
}

// A later entry of a name replaces an earlier one.
void Vehicle::FindSoundEntries() {
  static constexpr SoundSlot kSlots[] = {
      {"EngineLoop", &Vehicle::engineLoopSound_}, {"EngineStart", &Vehicle::engineStartSound_},
      {"Crash", &Vehicle::crashSound_},           {"Crash2", &Vehicle::crash2Sound_},
      {"Tires", &Vehicle::tiresSound_},
  };
  // Every index is reset to -1 first, so a missing speaker or a missing entry leaves -1.
  for (const SoundSlot& slot : kSlots) this->*slot.index = -1;
  Sound* speaker = run_.speaker.Get();
  if (speaker == nullptr) return;
  for (unsigned i = 0; i < speaker->GetEntryCount(); ++i) {
    const std::string name = speaker->GetEntryName(static_cast<int>(i));
    for (const SoundSlot& slot : kSlots) {
      if (name == slot.name) this->*slot.index = static_cast<std::int32_t>(i);
    }
  }
}

void Vehicle::CollectResources(void* set) {
  if (set == nullptr) return;
  EngineServices* services = GetEngineServices();
  // Acquires the material when Precalculate has not, then adds it to the set.
  if (!run_.shadowMaterial && services != nullptr) {
    run_.shadowMaterial = services->GetResources().AcquireOptionalResource(kShadowMaterial, kMaterialResource);
  }
  static_cast<ResourceSet*>(set)->AddToResourceSet(run_.shadowMaterial.Get());
}

std::unique_ptr<ObjectRecording> Vehicle::MakeRecording() const { return std::make_unique<VehicleRecording>(); }

// The recording is the vehicle's own kind: MakeRecording made it, and the
// scheduled call carries it.
VehicleRecording* Vehicle::OwnRecording() const {
  return static_cast<VehicleRecording*>(GetRecording());
}

void Vehicle::AddInputKey(void* args) {
  VehicleRecording* recording = OwnRecording();
  // Acts only when the argument names this vehicle's own recording. Keys are stored as steering,
  // spare and throttle.
  if (args == nullptr || recording == nullptr || CommandArgs(args).GetPointer<ObjectRecording>() != recording) return;
  recording->inputKeys.push_back({controls_.steering, spareInput_, controls_.throttle});
}

void Vehicle::PlayInputKey(void* args) {
  VehicleRecording* recording = OwnRecording();
  if (args == nullptr || recording == nullptr || CommandArgs(args).GetPointer<ObjectRecording>() != recording) return;
  Vector3 inputs;
  // With no sample available the controls keep their current values; otherwise x, y and z go back
  // in the order AddInputKey stored them.
  if (!recording->SampleInputs(inputs)) return;
  controls_.steering = inputs.x;
  spareInput_ = inputs.y;
  controls_.throttle = inputs.z;
}

bool Vehicle::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  stream.Serialize(vehicleFlags_);
  // Only files of version 43 and up hold the input device; older ones keep the current value.
  if (stream.GetVersion() > 42) stream.Serialize(inputDevice_);
  // On read the device is only checked and reported when outside its documented range; it is still
  // kept.
  if (!stream.IsWriting()) SayIfOutsideDocumentedRange(*this, kSetVehicleInputDevice, inputDevice_);
  for (float* value : {&steeringVelocityMul_, &steeringForceMul_, &engineVelocityMul_, &engineForceMul_,
                       &brakeForceMul_, &handbrakeForceMul_}) {
    stream.Serialize(*value);
  }
  // The reserved floats are read and written so the record layout stays fixed.
  for (float& value : reserved_) stream.Serialize(value);
  auto count = static_cast<std::uint32_t>(wheels_.size());
  stream.Serialize(count);
  if (stream.Failed()) return false;
  if (!stream.IsWriting()) {
    // Each wheel needs at least 48 bytes, so 10 wheels need 480 left in the stream. The product is
    // taken in 64 bits, so even the largest count cannot wrap.
    if (count * kMinWheelRecordBytes > stream.GetSize() - stream.Tell()) {
      FormatErrorMessage("Vehicle %s: %u wheels are more than the file holds", GetName().c_str(), count);
      return false;
    }
    // Cleared before resizing so every read record starts from default values, not from the old
    // wheels.
    wheels_.clear();
    wheels_.resize(count);
  }
  for (WheelRecord& wheel : wheels_) {
    stream.SerializeString(wheel.name);
    stream.Serialize(wheel.position);
    stream.Serialize(wheel.rotation);
    // This field order is what files hold; it differs from the order in the command table.
    for (float* value : {&wheel.steeringMul, &wheel.brakeMul, &wheel.handbrakeMul, &wheel.engineMul}) {
      stream.Serialize(*value);
    }
  }
  // A vehicle read from a file gets the same not-locked flag that BuildFromType sets.
  if (!stream.IsWriting() && GetPhysics() != nullptr) GetPhysics()->flags |= kPhysicsNotLockedInSpace;
  return !stream.Failed();
}

}  // namespace tge
