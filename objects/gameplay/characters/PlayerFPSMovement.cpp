// PlayerFPS's frame: reading player 0's actions, turning, the walking
// speeds the ground contacts take, jumping, fall damage, the hands and
// weapons, using things, exhaustion and breathing, head bob and sway.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/object/PhysicsHooks.h"
#include "core/world/World.h"
#include "core/math/Quaternion.h"
#include "core/math/Shapes.h"
#include "objects/gameplay/characters/AIPlayerFPS.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/props/PhysicsMagnet.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/Animation.h"
#include "objects/ui/sound/Sound.h"
#include "objects/ui/widgets/Window.h"
#include "services/EngineServices.h"
#include "services/input/InputActions.h"
#include "services/input/InputState.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Runs one frame of the first-person player. Update reads player 0's actions into run_.input, or
// clears them once health is gone, then passes that input through a fixed chain of steps: firing
// and using, the hand and weapon state machine, turning, walking and jumping speeds, fall damage,
// footstep loops, exhaustion and breathing, and last hand sway and look pitch. The steps share
// their per-frame state through run_, and several read values an earlier step set in the same
// frame, so the order inside Update matters. The hands cycle kReady, kLowering, kLowered, kRaising
// on timers. This constant is the seconds ChangeWeapon waits before the new weapon's HandIn plays.
constexpr float kWeaponChangeDelay = 0.8f;
// Radius of the use probe sphere that Use builds on first call.
constexpr float kUseRadius = 0.4f;
// The probe sits this far above the player's position and this far along forwardAxis.
constexpr float kUseReach = 0.8f;
// Stick deflection below this gives no turn at all while aiming.
constexpr float kAimTurnDeadZone = 0.6f;
// Look pitch is clamped to plus or minus this value.
constexpr float kLookLimit = 1.2f;
// The most smoothedSpeed can move toward the body's real speed in one second.
constexpr float kSmoothedSpeedRate = 12.0f;
// Mid-jump steering force is only added while the body is slower than this.
constexpr float kJumpSteerSpeed = 3.0f;
// Passed to the magnet's ReleaseObjects when L2 throws its load.
constexpr float kMagnetPush = 1.5f;
constexpr std::uint32_t kAngleTextFlags = 0x12;

// Pairs a PlayerFPSInput field with an action id, so ReadInput can fill every field in one loop.
struct PressedAction {
  std::int32_t PlayerFPSInput::*field;
  int action;
};
constexpr PressedAction kPressed[] = {
    {&PlayerFPSInput::pressedTriangle, kActionPadTriangle}, {&PlayerFPSInput::pressedCircle, kActionPadCircle},
    {&PlayerFPSInput::pressedCross, kActionPadCross},       {&PlayerFPSInput::pressedSquare, kActionPadSquare},
    {&PlayerFPSInput::pressedPadLeft, kActionPadLeft},      {&PlayerFPSInput::pressedPadRight, kActionPadRight},
    {&PlayerFPSInput::pressedL1, kActionPadL1},             {&PlayerFPSInput::pressedR1, kActionPadR1},
    {&PlayerFPSInput::pressedL2, kActionPadL2},             {&PlayerFPSInput::pressedR2, kActionPadR2},
    {&PlayerFPSInput::pressedStart, kActionPadStart},       {&PlayerFPSInput::pressedSelect, kActionPadSelect},
};
// Held values are analog and are rounded to 0 or 1, so an action value of 0.5 or more counts as
// held.
constexpr PressedAction kHeld[] = {
    {&PlayerFPSInput::heldCross, kActionPadCross}, {&PlayerFPSInput::heldL1, kActionPadL1},
    {&PlayerFPSInput::heldR1, kActionPadR1},       {&PlayerFPSInput::heldL2, kActionPadL2},
    {&PlayerFPSInput::heldR2, kActionPadR2},
};

// Clamps value to [low, high]; if low exceeds high the result is high.
float Limit(float value, float low, float high) { return std::min(std::max(value, low), high); }

// Beyond the dead zone, (excess x gain) squared in the input's direction.
float AimRate(float input, float gain) {
  const float excess = std::abs(input) - kAimTurnDeadZone;
  if (excess <= 0) return 0;
  // Worked example: input 0.8 with gain 2.4 gives excess 0.2, then (0.2 x 2.4) squared = 0.2304;
  // input -0.8 gives -0.2304.
  const float rate = excess * gain * excess * gain;
  return input < 0 ? -rate : rate;
}

Quaternion YawPitch(float yaw, float pitch) {
  Quaternion q;
  // Roll is always zero, so the result only turns about the vertical axis and pitches.
  return QuaternionFromYawPitchRoll(q, yaw, pitch, 0);
}

// Collects the owners of every geometry whose box overlaps the probe's,
// without a contact test.
void CollectOverlapOwners(void* data, dGeomID a, dGeomID b) {
  // A space on either side is opened with the same callback, so only leaf geometry pairs reach the
  // box test.
  if (IsGeomSpace(a) || IsGeomSpace(b)) {
    CollideSpaces(a, b, data, &CollectOverlapOwners);
    return;
  }
  Vector3 aMin, aMax, bMin, bMax;
  GetGeomAABB(a, &aMin, &aMax);
  GetGeomAABB(b, &bMin, &bMax);
  if (!AABoxOverlap(aMin, aMax, bMin, bMax)) return;
  // data must point to a vector of ObjectRef. The owners of both geometries are appended, so the
  // probe's own owner is collected too and callers must filter it out.
  auto& owners = *static_cast<std::vector<ObjectRef<>>*>(data);
  for (dGeomID geometry : {a, b}) {
    const GeometryRecord* record = GetGeomData(geometry);
    if (record != nullptr && record->owner != nullptr) owners.emplace_back(record->owner);
  }
}

}  // namespace

void PlayerFPS::ReadInput(PlayerFPSInput& input) {
  EngineServices* services = GetEngineServices();
  // Without services the input is left as it was, so run_.input keeps last frame's values.
  if (services == nullptr) return;
  const auto value = [services](int action) { return services->GetInputActionValue(0, action); };
  if ((services->GetInputDeviceFlags(0) & kInputDeviceGamePad) != 0) {
    input.strafe = value(kActionMoveX);
    input.forward = value(kActionMoveY);
  } else {
    // Digital fallback: left wins over right and up wins over down when both are pressed.
    input.strafe = value(kActionPadLeft) != 0 ? -1.0f : (value(kActionPadRight) != 0 ? 1.0f : 0.0f);
    input.forward = value(kActionPadUp) != 0 ? 1.0f : (value(kActionPadDown) != 0 ? -1.0f : 0.0f);
  }
  const ViewAction turn = services->GetViewAction(0, kActionLookX);
  const ViewAction look = services->GetViewAction(0, kActionLookY);
  // The vertical look value is negated unless kInverseLook is set.
  const float lookSign = (options_ & kInverseLook) != 0 ? 1.0f : -1.0f;
  input.turn = turn.rate;
  input.turnMotion = turn.distance;
  input.look = lookSign * look.rate;
  input.lookMotion = lookSign * look.distance;
  for (const PressedAction& pressed : kPressed) input.*pressed.field = services->IsInputActionPressed(0, pressed.action);
  // Adding 0.5 before the integer cast rounds to the nearest whole value.
  for (const PressedAction& held : kHeld) input.*held.field = static_cast<std::int32_t>(value(held.action) + 0.5f);
}

// All four shoulder buttons held give endless endurance; Start and Select
// open the menu fade and the objectives.
void PlayerFPS::RunMenuActions() {
  if (run_.input.heldR1 != 0 && run_.input.heldL1 != 0 && run_.input.heldR2 != 0 && run_.input.heldL2 != 0) endurance_ = 10000;
  if (run_.input.pressedStart != 0) {
    if (Object* fade = ResolveObjectPath(this, "/Inventory/FadeDownGoToMenu", nullptr, nullptr)) fade->Start();
  }
  if (run_.input.pressedSelect != 0) {
    // The Objectives window is searched for from the scene root, not from the player.
    Object* root = this;
    while (root->GetParent() != nullptr) root = root->GetParent();
    if (Object* objectives = root->FindChildByName("Objectives", kClassWindow)) objectives->Start();
  }
}

void PlayerFPS::Update() {
  if (!GetActive()) return;
  const float dt = GetFrameTime();
  // hitTimer counts down every frame; firing, reloading and fall damage wait until it is negative.
  run_.hitTimer -= dt;
  if (health_ <= 0 && dead_ == 0) {
    // If the handler reports that the player is no longer here, the frame stops before dead_ is
    // set, so the event fires again next frame.
    if (!FireEventStillHere(kOnPlayerFPSDead, nullptr)) return;
    PlayLook("Die");
    dead_ = 1;
  }
  if (health_ <= 0) {
    // A dead player gets zeroed input, so the remaining steps run idle: no firing, no walking
    // speed and no turning.
    run_.input = {};
  } else {
    ReadInput(run_.input);
    RunMenuActions();
  }
  if (run_.input.heldR1 != 0 && run_.handState == kReady && run_.hitTimer < 0) Fire();
  if (run_.input.pressedCross != 0 || run_.input.heldCross != 0) Use();
  HandsAndWeapons(dt);
  Turn(dt);
  // Sprinting needs R2 held and no aiming; the factor is read later by Walk and Exhaust.
  run_.speedMultiplier = run_.input.heldR2 != 0 && run_.aiming == 0 ? sprintSpeedFactor_ : 1.0f;
  MagnetPush();
  QueueAngleText();
  // The body only takes yaw; pitch goes to the look child in PlaceLook.
  SetRotation(YawPitch(yaw_, 0), true);
  run_.moving = 0;
  const Vector3 velocity = GetLinearVelocity();
  const float speed = std::sqrt(Vector3Dot(velocity, velocity));
  run_.timeSinceHardLanding += dt;
  // Uses the vertical velocity stored at the end of the previous Update, not this frame's.
  FallDamage(run_.lastVelocity.y);
  run_.idleTime = std::abs(run_.input.strafe) > 0.02f || std::abs(run_.input.forward) > 0.02f ? 0 : run_.idleTime + dt;
  Walk();
  Jump(speed);
  // Moves by a fixed step and does not stop at the target: with smoothed 4.9, speed 5 and dt 0.02
  // it becomes 5.14, then falls back the next frame.
  run_.smoothedSpeed = speed > run_.smoothedSpeed ? run_.smoothedSpeed + kSmoothedSpeedRate * dt
                                          : std::max(run_.smoothedSpeed - kSmoothedSpeedRate * dt, 0.0f);
  Footsteps();
  Exhaust(dt);
  Breathe();
  // The +3 keeps the bob phase moving while standing still, and it runs faster with speed.
  run_.bobPhase += (run_.smoothedSpeed + 3.0f) * dt;
  float handYaw = 0, handPitch = 0;
  Sway(dt, handYaw, handPitch);
  PlaceHands(std::sin(run_.bobPhase) * 0.004f, handYaw, handPitch);
  PlaceLook(dt);
  // onGroundLastFrame must be copied before onGround is cleared; FallDamage and Jump compare the
  // two to detect a landing.
  run_.onGroundLastFrame = run_.onGround;
  run_.onGround = 0;
  run_.doorInReach.Reset();
  run_.lastVelocity = velocity;
}

void PlayerFPS::Fire() {
  Weapon* weapon = run_.rightHand ? HeldWeapon(run_.rightHand.Get()) : nullptr;
  // A weapon that reports 0 from Fire has not fired, so it adds no exhaustion, crosshair kick or
  // vibration.
  if (weapon == nullptr || weapon->Fire(nullptr, nullptr, false) == 0) return;
  exhaustion_ += weapon->GetFireExhaustion();
  run_.crosshairScale = 1.5f;
  // The vibration mode is the 8 bits of options_ starting at kVibrationModeShift.
  const std::uint32_t mode = (options_ >> kVibrationModeShift) & 0xFFu;
  EngineServices* services = GetEngineServices();
  if ((options_ & kVibration) != 0 && weapon->GetType() != 3 && (mode == 1 || mode == 2) && services != nullptr) {
    services->Vibrate(0, 0, 0);
  }
  // Resetting the timer stops AdvanceHandTimer from lowering the hands while the player keeps
  // firing.
  if (run_.handState == kReady) run_.handTimer = 0;
}

void PlayerFPS::Use() {
  dGeomID sphere = ToOde(run_.useSphere.Get());
  // The probe is built lazily. Its record names the player as owner and is marked event-only with
  // the callback flag cleared.
  if (sphere == nullptr) {
    run_.useRecord.owner = this;
    run_.useRecord.info = (run_.useRecord.info | kGeometryEventOnly) & ~kGeometryCallback;
    sphere = ToOde(run_.useSphere.Make(kUseRadius));
    // If the sphere can't be made, Use gives up for this frame and tries again on the next call.
    if (sphere == nullptr) return;
    SetGeomCategoryBits(sphere, actionCategoryBits_);
    SetGeomData(sphere, &run_.useRecord);
  }
  Vector3 reach;
  Vector3Scale(reach, run_.forwardAxis, kUseReach);
  SetGeomPosition(sphere, GetPositionWS() + Vector3{0, kUseReach, 0} + reach);
  World* world = GetWorld();
  PhysicsSpace* global = world != nullptr ? world->GetCollisionSpace() : nullptr;
  // A fresh press opens any door marked in reach this frame and toggles nearby characters'
  // following.
  if (run_.input.pressedCross != 0) {
    if (Door* door = run_.doorInReach.Get()) door->Open(nullptr);
    if (global != nullptr) WakeFollowers(sphere, ToOde(global));
  }
  // Contact tests against the player's own space and the world's space run only while Cross is
  // held.
  if (run_.input.heldCross == 0 || world == nullptr) return;
  Space* space = GetSpace();
  PhysicsSpace* own = space != nullptr ? space->GetCollisionSpace() : nullptr;
  for (PhysicsSpace* collision : {own, global}) {
    if (collision != nullptr) {
      CollideSpaces(sphere, reinterpret_cast<dGeomID>(ToOde(collision)), world->GetPhysicsWorld(),
                    &PhysicsNearCallback);
    }
  }
}

// Characters around the probe follow the player, or stop following.
void PlayerFPS::WakeFollowers(dGeomID probe, dSpaceID space) {
  std::vector<ObjectRef<>> owners;
  CollideSpaces(probe, reinterpret_cast<dGeomID>(space), &owners, &CollectOverlapOwners);
  const DeletionHold hold;
  for (const ObjectRef<>& owner : owners) {
    Object* character = owner.Get();
    // Only AIPlayerFPS owners are acted on, which also skips the player collected through the
    // probe's own record.
    if (character == nullptr || character->GetClassId() != kClassAIPlayerFPS) continue;
    const bool following = static_cast<AIPlayerFPS*>(character)->GetState() == AIPlayerFPS::kFollow;
    // Toggles the character: one following goes idle, any other state starts following this
    // player.
    AIPlayerFPS::StateWithTarget block{static_cast<std::uint32_t>(following ? AIPlayerFPS::kIdle : AIPlayerFPS::kFollow),
                                       this};
    character->ExecuteCommand(AIPlayerFPS::kSetStateWithTarget, &block);
  }
}

void PlayerFPS::HandsAndWeapons(float dt) {
  Weapon* right = run_.rightItem.Get();
  // Triangle reloads. When LoadClip succeeds, lowered hands are asked to come back up.
  if (run_.input.pressedTriangle != 0 && run_.hitTimer < 0 && right != nullptr && right->LoadClip() != 0) {
    RequestHandState(kReady);
  }
  const bool padPressed = run_.input.pressedPadLeft != 0 || run_.input.pressedPadRight != 0;
  // The first pad press lowers ready hands. Only a press while they are lowered, with L1 released,
  // swaps the weapon.
  if (padPressed && run_.handState == kReady) PlayHand("HandOut", kLowering);
  if (run_.input.heldL1 == 0 && run_.handState == kLowered && padPressed) ChangeWeapon();
  if (run_.weaponChangeDelay > 0) {
    run_.weaponChangeDelay -= dt;
    // When the delay set by ChangeWeapon runs out, lowered hands raise the new weapon.
    if (run_.weaponChangeDelay <= 0 && run_.handState == kLowered) PlayHand("HandIn", kRaising);
  }
  // Read again because ChangeWeapon may have replaced the right-hand item.
  right = run_.rightItem.Get();
  // The aim blend reaches 1 in 0.25 s and falls back to 0 in 0.5 s.
  run_.aimBlend = run_.aiming != 0 ? std::min(run_.aimBlend + 4 * dt, 1.0f) : std::max(run_.aimBlend - 2 * dt, 0.0f);
  if (run_.aimBlend > 0 && right != nullptr) right->SetPrecisionMul(1 - 0.5f * run_.aimBlend);
  // At full aim the field of view narrows by 0.1 from the base value.
  if (Camera* camera = run_.camera.Get()) camera->SetFov(run_.cameraBaseFov - 0.1f * run_.aimBlend);
  run_.weaponKind = right != nullptr && right->GetState() == Weapon::kNeutral ? 1 : 2;
  if (run_.crosshairScale > 1) run_.crosshairScale -= 6 * dt;
  // The crosshair fades over 0.125 s, and it shows only for ready hands holding a neutral weapon.
  run_.crosshairAlpha = run_.handState == kReady && run_.weaponKind == 1 ? std::min(run_.crosshairAlpha + 8 * dt, 1.0f)
                                                              : std::max(run_.crosshairAlpha - 8 * dt, 0.0f);
  // Holding R1 or L1 keeps ready hands from timing out and brings lowered hands back up.
  if (run_.input.heldR1 != 0 || run_.input.heldL1 != 0) {
    if (run_.handState == kReady) run_.handTimer = 0;
    if (run_.handState == kLowered) PlayHand("HandIn", kRaising);
  }
  if (right != nullptr && right->GetAimEnable() && run_.handState == kReady) {
    // Hold mode follows L1 directly, otherwise each L1 press toggles aiming. Aiming only changes
    // while the hands are ready and the weapon allows it.
    if ((options_ & kAimModeHold) != 0) {
      run_.aiming = run_.input.heldL1;
    } else if (run_.input.pressedL1 != 0) {
      run_.aiming = run_.aiming == 0 ? 1 : 0;
    }
  }
  AdvanceHandTimer(dt);
}

void PlayerFPS::ChangeWeapon() {
  Object* items = run_.items.Get();
  Animation* hand = run_.rightHand.Get();
  Weapon* putAway = run_.rightItem.Get();
  if (putAway != nullptr) {
    putAway->SetHolder(nullptr);
    // The old weapon goes back under the items holder before the next one is picked.
    if (items != nullptr) MoveUnder(*putAway, *items);
  }
  run_.rightItem.Reset();
  run_.weaponChangeDelay = kWeaponChangeDelay;
  // Pad right steps forward through the inventory order, pad left steps back.
  run_.weaponStep = run_.input.pressedPadRight != 0 ? 1 : -1;
  Weapon* next = ChooseWeapon(putAway, run_.weaponStep);
  // If no weapon can be moved into the hand, the right item stays empty.
  if (next == nullptr || hand == nullptr || !MoveUnder(*next, *hand)) return;
  run_.rightItem.Set(next);
  Hold(*next);
  TakeCrosshair(*next);
  if (putAway != nullptr) {
    // The new weapon takes the old weapon's transform so it appears where the old one was.
    next->SetPosition(putAway->GetPosition(), true);
    next->SetRotation(putAway->GetRotation(), true);
  }
  // No icon refresh when the choice falls back to the same weapon.
  if (next != putAway) ShowIcon(run_.rightIconWindow, next);
}

Weapon* PlayerFPS::ChooseWeapon(Weapon* putAway, std::int32_t step) const {
  struct Entry {
    std::int64_t key;
    Weapon* weapon;
  };
  std::vector<Entry> list;
  if (Object* items = run_.items.Get()) {
    for (int i = 0; i < items->GetChildCount(); ++i) {
      Object* child = items->GetChild(i);
      if (child == putAway || child == nullptr || child->GetClassId() != kClassWeapon) continue;
      auto* weapon = static_cast<Weapon*>(child);
      // Multiplying by step reverses the order for -1, and the 64-bit key keeps a negated unsigned
      // sort value from overflowing.
      if (weapon->GetInventoryActive()) list.push_back({std::int64_t{weapon->GetInventorySort()} * step, weapon});
    }
  }
  // With no other active weapon the current one is kept, which may be null.
  if (list.empty()) return putAway;
  // Stable, so weapons with equal sort values keep their child order.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  if (putAway == nullptr) return list.front().weapon;
  const std::uint32_t current = putAway->GetInventorySort();
  for (const Entry& entry : list) {
    const std::uint32_t sort = entry.weapon->GetInventorySort();
    // Example: sorts 1 and 5 with current 3; step 1 picks 5, step -1 (keys -5, -1) picks 1. With
    // current 5, step 1 finds nothing larger and wraps to 1.
    if (step > 0 ? sort > current : sort < current) return entry.weapon;
  }
  return list.front().weapon;
}

void PlayerFPS::RequestHandState(HandState target) {
  // kReady and kLowered are reached only by playing the animation from the opposite resting state.
  // A request made mid-animation does nothing.
  if (run_.handState == target) return;
  if (target == kLowered) {
    if (run_.handState == kReady) PlayHand("HandOut", kLowering);
  } else if (target == kReady) {
    if (run_.handState == kLowered) PlayHand("HandIn", kRaising);
  } else {
    run_.handState = target;
    run_.handTimer = 0;
  }
}

void PlayerFPS::AdvanceHandTimer(float dt) {
  run_.handTimer += dt;
  // Nothing changes until the current phase's length has passed.
  if (run_.handTimer <= run_.handPhaseLength) return;
  Weapon* right = run_.rightItem.Get();
  switch (run_.handState) {
    case kReady:
      // Ready hands lower on their own once the rest time passes, unless the weapon is loading or
      // unloading a clip.
      if (right == nullptr || (right->GetState() != Weapon::kClipUnload && right->GetState() != Weapon::kClipLoad)) {
        PlayHand("HandOut", kLowering);
      }
      break;
    case kLowering:
      // Lowering finishes into kLowered, and raising finishes into kReady with the auto-rest time
      // as the next phase length.
      run_.handPhaseLength = 0.1f;
      run_.handState = kLowered;
      break;
    case kRaising:
      run_.handPhaseLength = handAutoRestTime_;
      run_.handState = kReady;
      break;
    case kLowered: break;
  }
}

// The stick's deflection is a rate, shaped by the aiming curve while aiming;
// the mouse's motion is a distance and turns the view in proportion to it,
// whatever the frame time.
float PlayerFPS::ViewStep(float rate, float motion, float aimGain, float dt) const {
  // Lowered, non-aiming hands turn 1.2 times faster, for both stick and mouse.
  const float loweredGain = run_.aiming == 0 && run_.handState == kLowered ? 1.2f : 1.0f;
  // Example: aiming with rate 0.8, gain 2.4 and dt 0.02 gives 0.2304 x 0.02 = 0.0046 before the
  // mouse term.
  const float stick = run_.aiming != 0 ? AimRate(rate, aimGain) * dt : rate * dt * loweredGain;
  return stick + motion * loweredGain;
}

void PlayerFPS::Turn(float dt) { yaw_ += rotationSpeed_ * ViewStep(run_.input.turn, run_.input.turnMotion, 2.4f, dt); }

void PlayerFPS::MagnetPush() {
  Weapon* right = run_.rightItem.Get();
  if (run_.input.pressedL2 == 0 || right == nullptr || run_.handState != kReady) return;
  // A magnet child, if any, releases its objects and the weapon fires in its alternate mode.
  // ArmThrown runs either way.
  if (auto* magnet = static_cast<PhysicsMagnet*>(right->FindChildByClass(kClassPhysicsMagnet))) {
    magnet->ReleaseObjects(kMagnetPush);
    right->Fire(nullptr, nullptr, true);
  }
  right->ArmThrown();
}

void PlayerFPS::QueueAngleText() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  // The font is optional. While it is missing, the acquire is retried every frame and no text is
  // drawn.
  if (!run_.debugFont) run_.debugFont = services->GetResources().AcquireOptionalResource("DebugFont", kFontResource);
  if (!run_.debugFont) return;
  char text[32];
  // Shows the current turn rate, not the yaw; snprintf keeps the text within the 32-byte buffer.
  std::snprintf(text, sizeof(text), "Angle: %.2f", static_cast<double>(run_.input.turn));
  services->GetRenderQueue().QueueText(run_.debugFont.Get(), text, {60, 280, 0}, {1, 1, 1, 0.3f},
                                       {.flags = kAngleTextFlags});
}

// A landing faster than 10 units per second down costs the square of the
// excess over 9, at most once every half second.
void PlayerFPS::FallDamage(float y) {
  // Damage needs a landing: on ground now but not last frame, more than 0.5 s after the last hard
  // landing, and falling faster than 10.
  if (run_.onGround == 0 || run_.onGroundLastFrame != 0 || run_.timeSinceHardLanding <= 0.5f || y >= -10) return;
  if (health_ > 0) {
    // Example: a landing at y = -12 gives d = 3 and costs 9 health; health never drops below 0.
    const float d = std::abs(y) - 9;
    run_.hitTimer = 0.2f;
    PlayLook("GetHitBack");
    health_ = std::max(health_ - d * d, 0.0f);
    PlayGetHitSound();
    VibrateOnHit();
    FireEvent(kOnPlayerFPSGetHit, nullptr);
  }
  // Reset even when the player is already dead, so the half-second gap still holds.
  run_.timeSinceHardLanding = 0;
}

// The exhaustion factor is worked out here, before it counts, so a new or
// just-loaded player walks at its own speed from its first frame.
void PlayerFPS::Walk() {
  // Speed halves once exhaustion reaches its maximum.
  exhaustionSpeedFactor_ = exhaustion_ >= maxExhaustion_ ? 0.5f : 1.0f;
  // Input is doubled, then clamped: a deflection of 0.3 becomes 0.6, and half deflection or more
  // is full speed.
  const float s = Limit(run_.input.strafe * 2, -1, 1);
  const float f = Limit(run_.input.forward * 2, -1, 1);
  const float base = (run_.crouching != 0 ? crouchSpeed_ : runSpeed_) * run_.speedMultiplier * exhaustionSpeedFactor_;
  run_.forwardSpeed = base * f;
  run_.strafeSpeed = strafeFactor_ * base * s;
  run_.forwardAxis = GetAxisZWS();
  // Below 0.1 on both axes the speeds are zeroed, so a slightly off-centre stick doesn't creep.
  if (std::abs(run_.input.strafe) < 0.1f && std::abs(run_.input.forward) < 0.1f) run_.forwardSpeed = run_.strafeSpeed = 0;
  if (run_.input.forward > 0.1f || run_.input.strafe > 0.1f) run_.moving = 1;
}

void PlayerFPS::Jump(float speed) {
  if (run_.onGround != 0 && run_.input.pressedCircle != 0 && run_.jumping == 0) {
    // A single upward force on the frame the jump starts, only from the ground and not while
    // already jumping.
    ApplyBodyVector(BodyVector::kAddForce, {0, jumpForce_, 0});
    if (run_.speaker) {
      PlaySpeaker("JumpStart");
      run_.jumping = 1;
    }
    return;
  }
  if (run_.jumping == 0) return;
  if (speed < kJumpSteerSpeed) {
    Vector3 push;
    // Mid-air steering pushes along forwardAxis using the same doubled, clamped forward input as
    // Walk.
    ApplyBodyVector(BodyVector::kAddForce, Vector3Scale(push, run_.forwardAxis, Limit(run_.input.forward * 2, -1, 1)));
  }
  // Landing is the frame onGround turns on after a frame without it.
  if (run_.onGround != 0 && run_.onGroundLastFrame == 0) {
    PlaySpeaker("JumpLand");
    run_.jumping = 0;
  }
}

void PlayerFPS::Footsteps() {
  FootstepState next = run_.footstepState;
  // Hysteresis: steps start above 0.5, running starts above 3.5, drops back to walking below 3.0
  // and stops below 0.1, one change per frame.
  if (run_.footstepState == kNoSteps && run_.smoothedSpeed > 0.5f) next = kWalking;
  if (run_.footstepState == kWalking) {
    if (run_.smoothedSpeed > 3.5f) {
      next = kRunning;
    } else if (run_.smoothedSpeed < 0.1f) {
      next = kNoSteps;
    }
  }
  if (run_.footstepState == kRunning && run_.smoothedSpeed < 3.0f) next = kWalking;
  if (next == run_.footstepState) return;
  // Indexed by FootstepState, so this order must match that enum's values, with no loop for
  // kNoSteps.
  static const char* const kLoops[] = {nullptr, "N_Forward", "R_Forward"};
  if (Sound* speaker = run_.speaker.Get()) {
    if (kLoops[run_.footstepState] != nullptr) speaker->StopSoundEntry(kLoops[run_.footstepState]);
    if (kLoops[next] != nullptr) speaker->PlaySoundEntry(kLoops[next]);
  }
  run_.footstepState = next;
}

void PlayerFPS::Exhaust(float dt) {
  // Exhaustion rises 20 per second while a hit is recent, plus runExhaust_ while sprinting with
  // the stick past 0.15.
  float rate = run_.hitTimer > 0 ? 20.0f : 0.0f;
  if (run_.speedMultiplier > 1 && (std::abs(run_.input.strafe) > 0.15f || std::abs(run_.input.forward) > 0.15f)) {
    rate += runExhaust_;
  }
  Weapon* right = run_.rightItem.Get();
  const bool steady = right != nullptr && right->GetState() != Weapon::kClipUnload &&
                      right->GetState() != Weapon::kClipLoad;
  const float handRate = run_.aiming != 0 && steady ? handExhaust_ : 0.0f;
  const float rest = endurance_ * dt;
  const float top = std::max(maxExhaustion_, 0.0f);
  // Example: exhaustion 40, runExhaust_ 30, endurance_ 10 and dt 0.1 give 40 + 3 - 1 = 42, clamped
  // to [0, max(maxExhaustion_, 0)].
  exhaustion_ = Limit(exhaustion_ + rate * dt - rest, 0, top);
  // Hand exhaustion never falls below body exhaustion.
  run_.handExhaustion = Limit(std::max(run_.handExhaustion + handRate * dt - rest, exhaustion_), 0, top);
}

void PlayerFPS::Breathe() {
  const float e = exhaustion_;
  const float p = run_.exhaustionLastFrame;
  if (Sound* speaker = run_.speaker.Get()) {
    // Detects crossings of 50 and 75 against last frame's value. A jump past both in one frame,
    // such as 40 to 80, takes only the 75 branch.
    if (e > 75 && p <= 75) {
      speaker->StopSoundEntry("Breath1");
      speaker->PlaySoundEntryEx("Breath2", 1);
    } else if (e > 50 && p <= 50) {
      speaker->PlaySoundEntryEx("Breath1", 1);
    }
    if (e < 50 && p > 50) {
      speaker->StopSoundEntry("Breath1");
    } else if (e < 75 && p > 75) {
      speaker->StopSoundEntry("Breath2");
      speaker->PlaySoundEntryEx("Breath1", 1);
    }
  }
  // Stored even without a speaker, so crossings are measured frame to frame.
  run_.exhaustionLastFrame = e;
}

void PlayerFPS::Sway(float dt, float& handYaw, float& handPitch) {
  // Sway gathers turn input, is clamped, then shrinks by 7 x dt each frame: at dt 0.02 it keeps
  // 86%.
  run_.swayX = Limit(run_.swayX + (dt * run_.input.turn + run_.input.turnMotion) * 10, -1.3f, 1.3f) * (1 - 7 * dt);
  run_.swayY = Limit(run_.swayY + (dt * run_.input.look + run_.input.lookMotion) * 10, -0.8f, 0.8f) * (1 - 7 * dt);
  // The hand angle scale goes from 0.5 with no aim to 1.3 at full aim.
  const float a = run_.aimBlend * 0.8f + 0.5f;
  handYaw = run_.swayX * a * 0.4f;
  handPitch = run_.swayY * a * 0.3f;
  const float e = RatioOfMaximum(run_.handExhaustion, maxExhaustion_);
  // Above 80% of the maximum hand exhaustion, a small tremor is added whose speed and size grow
  // with the ratio.
  if (e > 0.8f) {
    handYaw += std::sin(5 * e * run_.bobPhase) * e * 0.005f;
    handPitch += std::sin(7 * e * run_.bobPhase) * e * 0.005f;
  }
}

void PlayerFPS::PlaceHands(float bob, float handYaw, float handPitch) {
  const Quaternion rotation = YawPitch(handYaw, handPitch);
  if (Animation* hand = run_.rightHand.Get()) {
    // The right hand bobs diagonally and the left only vertically, both offset from their rest
    // positions.
    hand->SetPosition(run_.rightHandRest + Vector3{bob, bob, 0}, false);
    hand->SetRotation(rotation, true);
  }
  if (Animation* hand = run_.leftHand.Get()) {
    hand->SetPosition(run_.leftHandRest + Vector3{0, bob, 0}, false);
    hand->SetRotation(rotation, true);
  }
}

void PlayerFPS::PlaceLook(float dt) {
  run_.lookPitch += lookSpeed_ * ViewStep(run_.input.look, run_.input.lookMotion, 2.0f, dt);
  // Clamped after the step, so input beyond the limit is lost rather than stored.
  run_.lookPitch = Limit(run_.lookPitch, -kLookLimit, kLookLimit);
  const bool looking = std::abs(run_.input.look) >= 0.06f || run_.input.lookMotion != 0;
  if ((options_ & kAutoLookahead) != 0 && run_.smoothedSpeed > 0.6f && !looking) {
    // Auto-lookahead eases the pitch toward level while moving faster than 0.6 with no look input.
    run_.lookPitch *= 1 - dt;
  }
  Animation* look = run_.look.Get();
  if (look == nullptr) return;
  // Crouching lowers or raises the eye from its rest position by crouchEyeOffset_.
  look->SetPosition(run_.lookRest + Vector3{0, run_.crouching != 0 ? crouchEyeOffset_ : 0.0f, 0}, true);
  look->SetRotation(YawPitch(0, run_.lookPitch), true);
}

}  // namespace tge
