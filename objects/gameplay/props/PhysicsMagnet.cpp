// PhysicsMagnet's command table, choosing, pulling, throwing and glow.
#include "objects/gameplay/props/PhysicsMagnet.h"

#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/ui/UiHooks.h"
#include "services/EngineServices.h"
#include "services/RenderDevice.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Collision bits given to InitializeSensor for a new sensor.
constexpr std::uint32_t kSensorCollisionBits = 0x80000;
// The damping force is mass × 20 against the velocity, applied only above a speed of 0.2.
constexpr float kLinearDamping = 20.0f;
constexpr float kLinearDampingFrom = 0.2f;
// The spin damping torque is mass × 0.4 against the angular velocity, applied only above an
// angular speed of 4.
constexpr float kSpinDamping = 0.4f;
constexpr float kSpinDampingFrom = 4.0f;
// The pull factor falls from 1.6 at the magnet to 0 at the radius.
constexpr float kPullScale = 1.6f;
// Pull gain for bones; other objects use kPull.
constexpr float kPullBone = 280.0f;
constexpr float kPull = 200.0f;
// Throw gains along Z, for bones and for other objects.
constexpr float kThrowBone = 1600.0f;
constexpr float kThrow = 600.0f;
// Glow rise per second while pulling, so full glow comes after 0.25 s.
constexpr float kGlowRise = 4.0f;
// Sprite size before it is scaled by the UI's screen scale.
constexpr float kGlowSize = 380.0f;

// A sleeping body takes no force: what the magnet pulls or throws wakes.
void Wake(Object& object) {
  // An object without a body is left alone.
  if (PhysicsBody* body = object.GetBody()) EnableBody(ToOde(body), 1);
}

float DistanceBetween(Object& a, Object& b) {
  const Vector3 p = a.GetPositionWS();
  const Vector3 q = b.GetPositionWS();
  return Vector3Length({p.x - q.x, p.y - q.y, p.z - q.z});
}

// The sensor's radius: x of a sphere, y of any other shape.
float& RadiusOf(std::uint32_t shape, Vector3& dimension) {
  // Returns a reference into dimension, so callers can write the radius as well as read it.
  return shape == kGeometrySphere ? dimension.x : dimension.y;
}

}  // namespace

// clang-format off
constexpr CommandEntry<PhysicsMagnet> PhysicsMagnet::kCommands[] = {
    {kSetPhysicsMagnetRadius, "PhysicsMagnetRadius", P, 0, {kValueFloat}, Member<&PhysicsMagnet::SetRadiusCommand>, Member<&PhysicsMagnet::GetRadiusCommand>},
    {kSetPhysicsMagnetEnable, "PhysicsMagnetEnable", P, 0, {kValueBool}, Member<&PhysicsMagnet::SetEnableCommand>, Member<&PhysicsMagnet::GetEnableCommand>},
    {kPhysicsMagnetReleaseObjects, "PhysicsMagnetReleaseObjects", C, 0, {kValueFloat}, Member<&PhysicsMagnet::ReleaseObjectsCommand>},
    {kOnPhysicsMagnetEnter, "OnPhysicsMagnetEnter", E, 0, {}},
    {kOnPhysicsMagnetExit, "OnPhysicsMagnetExit", E, 0, {}},
    {kOnPhysicsMagnetCollision, "OnPhysicsMagnetCollision", E, 0, {}},
};

std::span<const CommandEntry<PhysicsMagnet>> PhysicsMagnet::Commands() { return kCommands; }
// clang-format on

PhysicsMagnet::PhysicsMagnet() : Object(kClassPhysicsMagnet) {}

// As in other objects: the table answers first, and unanswered ids go on to the switch and then to
// the base class.
int PhysicsMagnet::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<PhysicsMagnet> handlers(kClassPhysicsMagnet, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandActionStartStep: ActionStart(); break;
    case kCommandActionStopStep: ActionStop(); break;
    // Kill only clears the flag; the candidates, the held object and the physics stay as they are.
    case kCommandActionKillStep: magnetFlags_ &= ~kMagnetEnable; break;
    case kCommandCreatePhysics:
      if (!GetActive()) return 1;
      if ((magnetFlags_ & kMagnetEnable) == 0) {
        PassPhysicsStartToChildren(*this, args);
        return 1;
      }
      SayIfShapeless(*this);
      break;
    // A new sensor has radius 1.
    case kCommandInitializeNewObject: InitializeSensor(*this, 1.0f, kSensorCollisionBits); break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

// The pull radius follows at the next Precalculate.
int PhysicsMagnet::SetRadiusCommand(CommandArgs args) {
  // Without a sensor, the setter does nothing and still answers 1.
  GeometryRecord* sensor = GetSensor(*this);
  if (sensor == nullptr) return 1;
  Vector3 dimension = sensor->dimension;
  // The radius is written into a copy of the dimensions, and ResizeSensor applies the whole copy.
  RadiusOf(sensor->Shape(), dimension) = args.Get<float>();
  ResizeSensor(*this, dimension);
  return 1;
}

int PhysicsMagnet::GetRadiusCommand(CommandArgs args) {
  GeometryRecord* sensor = GetSensor(*this);
  args.Set<float>(sensor != nullptr ? RadiusOf(sensor->Shape(), sensor->dimension) : 0.0f);
  return 1;
}

int PhysicsMagnet::SetEnableCommand(CommandArgs args) {
  StoreFlagArgument(magnetFlags_, kMagnetEnable, args);
  if ((magnetFlags_ & kMagnetEnable) != 0) EnableGeometries();
  else DisableGeometries();
  return 1;
}

int PhysicsMagnet::GetEnableCommand(CommandArgs args) { return LoadFlagArgument(magnetFlags_, kMagnetEnable, args); }

int PhysicsMagnet::ReleaseObjectsCommand(CommandArgs args) {
  ReleaseObjects(args.Get<float>());
  return 1;
}

void PhysicsMagnet::ActionStart() {
  // An already enabled magnet does nothing; otherwise the physics is created and the target
  // cleared before the flag is set.
  if ((magnetFlags_ & kMagnetEnable) != 0) return;
  if (ObjectHooks* hooks = GetObjectHooks()) hooks->CreateObjectPhysics(*this);
  run_.magnetTarget.Reset();
  magnetFlags_ |= kMagnetEnable;
}

void PhysicsMagnet::ActionStop() {
  if ((magnetFlags_ & kMagnetEnable) != 0) {
    // Everything held is forgotten before the physics is released; the flag is cleared in every
    // case.
    ForgetCandidates();
    previousTarget_.Reset();
    if (ObjectHooks* hooks = GetObjectHooks()) hooks->DestroyObjectPhysics(*this);
  }
  magnetFlags_ &= ~kMagnetEnable;
}

void PhysicsMagnet::ForgetCandidates() {
  // Both slot arrays are emptied, along with the current target.
  for (Slots* slots : {&run_.previousCandidates, &run_.candidates}) slots->fill({});
  run_.magnetTarget.Reset();
}

// Inside the physics step: notes each distinct owner with a body, in
// report order. The level's geometry and other bodiless objects cannot be
// pulled, and holding one would keep the magnet from what it can lift.
int PhysicsMagnet::HandleContact(GeometryRecord*, GeometryRecord* other, ContactParameters*, int) {
  Object* owner = ContactBody(other);
  if ((magnetFlags_ & kMagnetEnable) == 0 || owner == nullptr) return 0;
  // The slots fill from the front. An owner already present stops the scan, and once all five are
  // taken, further owners are dropped. A previous target that touches again becomes magnetTarget,
  // which keeps the hold going.
  for (ObjectRef<>& slot : run_.candidates) {
    if (slot == owner) break;
    if (slot) continue;
    slot.Set(owner);
    if (previousTarget_ == owner) run_.magnetTarget.Set(owner);
    break;
  }
  return 0;
}

void PhysicsMagnet::Update() {
  if (!GetActive() || HasFlag(kFlagKilled) || (magnetFlags_ & kMagnetEnable) == 0) return;
  // Holding means that last frame's target touched again during this step.
  const bool holding = static_cast<bool>(run_.magnetTarget);
  if (holding) {
    // The held object is put in slot 0, over whichever candidate came first.
    run_.candidates[0] = run_.magnetTarget;
  } else {
    // A newly chosen target is not pulled in this frame, because holding is false.
    ChooseTarget();
  }
  if (holding && run_.candidates[0] && magnetRadius_ > 0) Pull(*run_.candidates[0].Get(), GetFrameTime());
  // This frame's candidates become the set ReleaseObjects throws; the live slots are then cleared
  // for the next physics step.
  run_.previousCandidates = run_.candidates;
  run_.candidates.fill({});
  // previousTarget_ carries the hold into the next step's HandleContact and into the glow;
  // magnetTarget must be noted again by a new touch.
  previousTarget_ = run_.magnetTarget;
  run_.magnetTarget.Reset();
}

// The last candidate within the radius wins; it is pulled from the next
// frame on.
void PhysicsMagnet::ChooseTarget() {
  // The scan stops at the first empty slot, since the slots fill from the front. The last
  // candidate in reach wins: with a radius of 1, candidates at 0.5 and 0.8 choose the second.
  for (ObjectRef<>& slot : run_.candidates) {
    Object* candidate = slot.Get();
    if (candidate == nullptr) break;
    const float d = DistanceBetween(*this, *candidate);
    // isfinite rejects a distance that is NaN or infinite.
    if (std::isfinite(d) && d < magnetRadius_) {
      run_.magnetTarget = slot;
      // Choosing a target restarts its glow from 0.
      glow_ = 0;
    }
  }
}

void PhysicsMagnet::Pull(Object& target, float dt) {
  const Vector3 p = GetPositionWS();
  const Vector3 q = target.GetPositionWS();
  const Vector3 v{p.x - q.x, p.y - q.y, p.z - q.z};
  const float d = Vector3Length(v);
  // A target at or beyond the radius gets no force in this frame.
  if (d >= magnetRadius_) return;
  Wake(target);
  const float m = target.GetMass();
  const Vector3 w = -target.GetLinearVelocity();
  if (Vector3Length(w) > kLinearDampingFrom) target.ApplyBodyVector(BodyVector::kAddForce, w * (kLinearDamping * m));
  const Vector3 a = -target.GetAngularVelocity();
  if (Vector3Length(a) > kSpinDampingFrom) target.ApplyBodyVector(BodyVector::kAddTorque, a * (kSpinDamping * m));
  // Falloff example: d = 0.5 and radius 1 give s = (1 − 0.5) × 1.6 = 0.8.
  const float s = (1 - d / magnetRadius_) * kPullScale;
  Vector3 gravity;
  if (World* world = GetWorld()) world->GetPhysicsGravity(gravity);
  // Cancels the target's weight by adding −m × gravity.
  target.ApplyBodyVector(BodyVector::kAddForce, gravity * -m);
  const float k = target.GetClassId() == kClassBone ? kPullBone : kPull;
  // v is not normalised, so the force's size is d × m × s × k. For m = 1, d = 0.5, radius 1 and a
  // non-bone, that is 0.5 × 0.8 × 200 = 80, pointing towards the magnet.
  target.ApplyBodyVector(BodyVector::kAddForce, v * (m * s * k));
  // The glow rises with each pull but never goes above 1.
  glow_ = std::fmin(glow_ + dt * kGlowRise, 1.0f);
}

void PhysicsMagnet::ReleaseObjects(float strength) {
  if ((magnetFlags_ & kMagnetEnable) == 0 || magnetRadius_ <= 0) return;
  // A copy, so the loop is not affected by ForgetCandidates afterwards.
  const Slots thrown = run_.previousCandidates;
  // When slot 0 holds an object, only that one is thrown; otherwise all five slots are checked.
  const int count = thrown[0] ? 1 : kCandidateCount;
  const Vector3 z = GetAxisZWS();
  for (int i = 0; i < count; ++i) {
    Object* object = thrown[static_cast<std::size_t>(i)].Get();
    // Empty slots and objects out of reach are skipped.
    if (object == nullptr || DistanceBetween(*this, *object) >= magnetRadius_) continue;
    Wake(*object);
    const float m = object->GetMass();
    const bool bone = object->GetClassId() == kClassBone;
    // The force is m × gain × strength along Z. For m = 2, a non-bone and a strength of 1, that is
    // 1200.
    object->ApplyBodyVector(BodyVector::kAddForce, z * (m * (bone ? kThrowBone : kThrow) * strength));
    // The cast relies on the class id check just before it.
    if (object->GetClassId() == kClassSimObject) static_cast<SimObject*>(object)->ArmPush();
  }
  // With previousTarget_ cleared, a fresh touch does not keep the hold going; the object can only
  // be chosen again by ChooseTarget.
  ForgetCandidates();
  previousTarget_.Reset();
}

void PhysicsMagnet::Precalculate() {
  EnableUpdate();
  Object::Precalculate();
  // The radius is copied from the sensor after the base Precalculate; a magnet without a sensor
  // keeps its earlier radius.
  if (GeometryRecord* sensor = GetSensor(*this)) magnetRadius_ = RadiusOf(sensor->Shape(), sensor->dimension);
  EngineServices* services = GetEngineServices();
  // The material is optional; when it is absent, Draw queues no glow.
  if (services != nullptr) glowMaterial_ = services->GetResources().AcquireOptionalResource("LightFlare_01Mat", kMaterialResource);
}

void PhysicsMagnet::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  const RenderDevice* device = GetRenderDevice();
  // The glow is drawn only with kSingleTarget set, a material present and a positive glow.
  if ((magnetFlags_ & kSingleTarget) != 0 && glowMaterial_ && glow_ > 0 && services != nullptr) {
    // The position keeps the last held object's place, so after a release the glow fades where
    // that object was.
    if (Object* held = previousTarget_.Get()) glowPosition_ = held->GetPositionWS();
    if (device != nullptr && device->IsOpen()) {
      Vector3 screen;
      device->ProjectToScreen(screen, glowPosition_);
      const UiHooks* ui = GetUiHooks();
      const float sx = ui != nullptr ? ui->GetScreenScaleX() : 1.0f;
      const float sy = ui != nullptr ? ui->GetScreenScaleY() : 1.0f;
      services->GetRenderQueue().QueueSprite(glowMaterial_.Get(), screen,
                                             {.width = kGlowSize * sx,
                                              .height = kGlowSize * sy,
                                              .colour = {1, 1, 1, glow_},
                                              .flags = kAlignCentreX | kAlignCentreY});
    }
    // The glow fades by the frame time in each frame that passes the check above, even when the
    // device is closed.
    glow_ -= GetFrameTime();
  }
  Object::Draw();
}

bool PhysicsMagnet::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    // Two spare words are written as zeros, and whatever values are read into them are dropped.
    std::uint32_t spare[2] = {0, 0};
    stream.Serialize(magnetFlags_);
    stream.Serialize(spare);
  }
  // kSingleTarget is set after every serialisation, whatever the record held, so the glow can
  // always be drawn.
  magnetFlags_ |= kSingleTarget;
  return !stream.Failed();
}

}  // namespace tge
