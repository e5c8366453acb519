// PlayerFPS's command table, editor set-up, linking, equipping, hits,
// contacts, crosshair and file record.
#include "objects/gameplay/characters/PlayerFPS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/object/ObjectMistake.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsMass.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/props/SensorSupport.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/Animation.h"
#include "objects/ui/sound/Sound.h"
#include "objects/ui/widgets/Window.h"
#include "services/EngineServices.h"
#include "services/render/RenderQueue.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/ResourceType.h"
#include "services/resources/TextureResource.h"

namespace tge {
namespace {

// Setter flag, written as S in the command rows below.
constexpr int S = kCommandSetter;

// A ground contact's normal points up more steeply than this.
constexpr float kGroundNormalY = 0.4f;
// Added to the friction coefficient of each contact that HandleContact counts as ground.
constexpr float kGroundFriction = 3.5f;
// Seconds put on the hit timer by each hit taken while alive.
constexpr float kHitTime = 0.2f;

// The crosshair. A sway of 1 moves it this far across the screen (pixels).
constexpr float kSwayShiftX = 250.0f;
// Together with kSwayShiftX, this keeps a 4:3 ratio of 250 to 187.5 pixels per unit of sway.
constexpr float kSwayShiftY = 187.5f;
// Past this hand exhaustion it shakes along the bob phase, at these rates
// and this far, and a second crosshair trails it, fading and growing.
constexpr float kShakeExhaustion = 0.8f;
constexpr float kShakeRateX = 5.0f;
constexpr float kShakeRateY = 2.0f;
constexpr float kShakeReach = 2.5f;
constexpr float kTrailRateX = 5.0f;
constexpr float kTrailRateY = 3.0f;
constexpr float kTrailReach = 5.0f;
// In Draw, e is hand exhaustion over its maximum. Past 0.8, the crosshair shakes on each axis by
// sin(rate * e * bobPhase) * e * reach. The trailing copy is drawn at size kTrailGrowth * e + 1,
// for example 1.45 at e = 0.9.
constexpr float kTrailGrowth = 0.5f;
// The sprite's centre sits this far right of and below the aim point, at
// this depth.
constexpr float kCrosshairOffset = 4.0f;
// Used as the z of the crosshair sprite's position.
constexpr float kCrosshairDepth = 2.0f;

// The crosshair's grey: black at an aim blend of -1, white at 1.
float CrosshairGrey(float aimBlend) { return (aimBlend + 1) * 0.5f; }

// One link shared by every PlayerFPS. Each Precalculate sets it to itself, so the last one
// precalculated is current; as a function-local static, it is made on first use.
ObjectRef<PlayerFPS>& CurrentPlayer() {
  static ObjectRef<PlayerFPS> current;
  return current;
}

// The static_cast relies on the lookup honouring classId, so T must be the class that id names.
template <class T>
T* FindTyped(const Object& root, const char* name, int classId) {
  return static_cast<T*>(root.FindChildByName(name, classId));
}

}  // namespace

// Null until some PlayerFPS has been precalculated.
PlayerFPS* GetCurrentPlayerFPS() { return CurrentPlayer().Get(); }

Weapon* PlayerFPS::HeldWeapon(const Object* hand) {
  // Only the hand's first child is looked at, and it counts only when its class id is
  // kClassWeapon; a null or empty hand gives null.
  Object* child = hand != nullptr && hand->GetChildCount() > 0 ? hand->GetChild(0) : nullptr;
  return child != nullptr && child->GetClassId() == kClassWeapon ? static_cast<Weapon*>(child) : nullptr;
}

bool PlayerFPS::MoveUnder(Object& object, Object& parent) {
  ObjectHooks* hooks = GetObjectHooks();
  // False when no object hooks are installed; otherwise, whatever MoveObject reports.
  return hooks != nullptr && hooks->MoveObject(object, parent);
}

// A maximum of 0 or below yields 1 instead of dividing; for example, 30 out of 120 gives 0.25.
float RatioOfMaximum(float value, float maximum) { return maximum > 0 ? value / maximum : 1.0f; }

// The property "PlayerFPSActionCategoryBits" is registered before the
// damage group pair, as files and scripts expect.
// clang-format off
using F = PlayerFPS;
// Health is set through SetHealthCommand, so a positive value clears dead_. The group damage
// factor reads and writes the slot last chosen through PlayerFPSCurrentGroupDamage, so that
// property has to be set first.
constexpr CommandEntry<PlayerFPS> PlayerFPS::kCommands[] = {
    {kSetPlayerFPSCrouchSpeed, "PlayerFPSCrouchSpeed", P, 0, {kValueFloat}, FieldSetter<&F::crouchSpeed_>, FieldGetter<&F::crouchSpeed_>},
    {kSetPlayerFPSWalkSpeed, "PlayerFPSWalkSpeed", P, 0, {kValueFloat}, FieldSetter<&F::walkSpeed_>, FieldGetter<&F::walkSpeed_>},
    {kSetPlayerFPSRunSpeed, "PlayerFPSRunSpeed", P, 0, {kValueFloat}, FieldSetter<&F::runSpeed_>, FieldGetter<&F::runSpeed_>},
    {kSetPlayerFPSSprintSpeedMul, "PlayerFPSSprintSpeedMul", P, 0, {kValueFloat}, FieldSetter<&F::sprintSpeedFactor_>, FieldGetter<&F::sprintSpeedFactor_>},
    {kSetPlayerFPSRotationSpeed, "PlayerFPSRotationSpeed", P, 0, {kValueFloat}, FieldSetter<&F::rotationSpeed_>, FieldGetter<&F::rotationSpeed_>},
    {kSetPlayerFPSLookSpeed, "PlayerFPSLookSpeed", P, 0, {kValueFloat}, FieldSetter<&F::lookSpeed_>, FieldGetter<&F::lookSpeed_>},
    {kSetPlayerFPSJumpForce, "PlayerFPSJumpForce", P, 0, {kValueFloat}, FieldSetter<&F::jumpForce_>, FieldGetter<&F::jumpForce_>},
    {kSetPlayerFPSAutoAim, "PlayerFPSAutoAim", P, 0, {kValueBool}, FlagSetter<&F::options_, kAutoAim>, FlagGetter<&F::options_, kAutoAim>},
    {kSetPlayerFPSInverseLook, "PlayerFPSInverseLook", P, 0, {kValueBool}, FlagSetter<&F::options_, kInverseLook>, FlagGetter<&F::options_, kInverseLook>},
    {kSetPlayerFPSAutoLookahead, "PlayerFPSAutoLookahead", P, 0, {kValueBool}, FlagSetter<&F::options_, kAutoLookahead>, FlagGetter<&F::options_, kAutoLookahead>},
    {kSetPlayerFPSAimModeHold, "PlayerFPSAimModeHold", P, 0, {kValueBool}, FlagSetter<&F::options_, kAimModeHold>, FlagGetter<&F::options_, kAimModeHold>},
    {kSetPlayerFPSCrouchModeHold, "PlayerFPSCrouchModeHold", P, 0, {kValueBool}, FlagSetter<&F::options_, kCrouchModeHold>, FlagGetter<&F::options_, kCrouchModeHold>},
    {kSetPlayerFPSVibration, "PlayerFPSVibration", P, 0, {kValueBool}, FlagSetter<&F::options_, kVibration>, FlagGetter<&F::options_, kVibration>},
    {kSetPlayerFPSVibrationMode, "PlayerFPSVibrationMode", P, 0, {kValueDword}, ByteSetter<&F::options_, kVibrationModeShift>, ByteGetter<&F::options_, kVibrationModeShift>},
    {kSetPlayerFPSWeaponChangeMode, "PlayerFPSWeaponChangeMode", P, 0, {kValueDword}, ByteSetter<&F::options_, kWeaponChangeModeShift>, ByteGetter<&F::options_, kWeaponChangeModeShift>},
    {kSetPlayerFPSAimInRunState, "PlayerFPSAimInRunState", P, 0, {kValueBool}, FlagSetter<&F::options_, kAimInRunState>, FlagGetter<&F::options_, kAimInRunState>},
    {kSetPlayerFPSHealth, "PlayerFPSHealth", P, 0, {kValueFloat}, Member<&F::SetHealthCommand>, FieldGetter<&F::health_>},
    {kSetPlayerFPSMaxHealth, "PlayerFPSMaxHealth", P, 0, {kValueFloat}, FieldSetter<&F::maxHealth_>, FieldGetter<&F::maxHealth_>},
    {kSetPlayerFPSEndurance, "PlayerFPSEndurance", P, 0, {kValueFloat}, FieldSetter<&F::endurance_>, FieldGetter<&F::endurance_>},
    {kSetPlayerFPSMaxEndurance, "PlayerFPSMaxEndurance", P, 0, {kValueFloat}, FieldSetter<&F::maxEndurance_>, FieldGetter<&F::maxEndurance_>},
    {kSetPlayerFPSVision, "PlayerFPSVision", P, 0, {kValueFloat}, FieldSetter<&F::vision_>, FieldGetter<&F::vision_>},
    {kSetPlayerFPSMaxVision, "PlayerFPSMaxVision", P, 0, {kValueFloat}, FieldSetter<&F::maxVision_>, FieldGetter<&F::maxVision_>},
    {kSetPlayerFPSHearing, "PlayerFPSHearing", P, 0, {kValueFloat}, FieldSetter<&F::hearing_>, FieldGetter<&F::hearing_>},
    {kSetPlayerFPSMaxHearing, "PlayerFPSMaxHearing", P, 0, {kValueFloat}, FieldSetter<&F::maxHearing_>, FieldGetter<&F::maxHearing_>},
    {kSetPlayerFPSExhaustion, "PlayerFPSExhaustion", P, 0, {kValueFloat}, FieldSetter<&F::exhaustion_>, FieldGetter<&F::exhaustion_>},
    {kSetPlayerFPSMaxExhaustion, "PlayerFPSMaxExhaustion", P, 0, {kValueFloat}, FieldSetter<&F::maxExhaustion_>, FieldGetter<&F::maxExhaustion_>},
    {kAddPlayerFPSHealth, "AddPlayerFPSHealth", C, S, {kValueFloat}, Member<&F::AddHealthCommand>},
    {kSetPlayerFPSWalkExhaust, "PlayerFPSWalkExhaust", P, 0, {kValueFloat}, FieldSetter<&F::walkExhaust_>, FieldGetter<&F::walkExhaust_>},
    {kSetPlayerFPSWalkFastExhaust, "PlayerFPSWalkFastExhaust", P, 0, {kValueFloat}, FieldSetter<&F::walkFastExhaust_>, FieldGetter<&F::walkFastExhaust_>},
    {kSetPlayerFPSRunExhaust, "PlayerFPSRunExhaust", P, 0, {kValueFloat}, FieldSetter<&F::runExhaust_>, FieldGetter<&F::runExhaust_>},
    {kSetPlayerFPSHandExhaust, "PlayerFPSHandExhaust", P, 0, {kValueFloat}, FieldSetter<&F::handExhaust_>, FieldGetter<&F::handExhaust_>},
    {kSetPlayerFPSHandAutoRestTime, "PlayerFPSHandAutoRestTime", P, 0, {kValueFloat}, FieldSetter<&F::handAutoRestTime_>, FieldGetter<&F::handAutoRestTime_>},
    {kSetPlayerFPSActionCategoryBits, "PlayerFPSActionCategoryBits", P, 0, {kValueDword}, FieldSetter<&F::actionCategoryBits_>, FieldGetter<&F::actionCategoryBits_>},
    {kSetPlayerFPSCurrentGroupDamage, "PlayerFPSCurrentGroupDamage", P, 0, {kValueDword}, FieldSetter<&F::currentDamageGroup_>, FieldGetter<&F::currentDamageGroup_>},
    {kSetPlayerFPSGroupDamageMul, "PlayerFPSGroupDamageMul", P, 0, {kValueFloat}, Member<&F::SetGroupDamageCommand>, Member<&F::GetGroupDamageCommand>},
    {kEquipLeftHand, "EquipLeftHand", C, S, {kValueString}, Member<&F::EquipCommand<false>>},
    {kEquipRightHand, "EquipRightHand", C, S, {kValueString}, Member<&F::EquipCommand<true>>},
    {kSetLeftHandItemIconSprite, "SetLeftHandItemIconSprite", C, S, {kValueString}, Member<&F::SetIconWindowCommand<false>>},
    {kSetRightHandItemIconSprite, "SetRightHandItemIconSprite", C, S, {kValueString}, Member<&F::SetIconWindowCommand<true>>},
    {kOnPlayerFPSDead, "OnPlayerFPSDead", E, 0, {}},
    {kOnPlayerFPSGetHit, "OnPlayerFPSGetHit", E, 0, {}},
};

std::span<const CommandEntry<PlayerFPS>> PlayerFPS::Commands() { return kCommands; }
// clang-format on

PlayerFPS::PlayerFPS() : Object(kClassPlayerFPS) {
  // Every damage group starts at a factor of 1, and the use record points back at this object.
  groupDamage_.fill(1.0f);
  run_.useRecord.owner = this;
}

// The copy keeps the settings, health and heading; its Runtime starts
// fresh: no child link, no use sphere, no crosshair, standing still. It
// links its own children when it is precalculated.
PlayerFPS::PlayerFPS(const PlayerFPS& source) = default;

void PlayerFPS::CopyFrom(const Object& source) {
  Object::CopyFrom(source);
  // Re-pointed after the base copy, so the use record names this object rather than the source.
  run_.useRecord.owner = this;
}

int PlayerFPS::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<PlayerFPS> handlers(kClassPlayerFPS, {kCommands});
  // Table entries answer first. The engine commands in the switch then fall through to the base,
  // except physics creation, which returns 1 on its own.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandSetActive:
      // Deactivating with a value of 0 zeroes the body's linear velocity.
      if (args != nullptr && CommandArgs(args).Get<std::int32_t>() == 0 && GetBody() != nullptr) {
        SetBodyLinearVel(ToOde(GetBody()), {0, 0, 0});
      }
      break;
    case kApplyHit:
      // The arguments are the HitMessage itself.
      if (args != nullptr) TakeHit(*static_cast<const HitMessage*>(args));
      break;
    case kCommandCreatePhysics:
      StartPhysics(args);
      return 1;
    case kCommandInitializeNewObject: InitializeNewObject(); break;
    case kCommandChildDeleted:
    case kCommandChildMoved:
      // Drops any link to a child that is deleted or moved away.
      if (args != nullptr) ForgetChild(static_cast<const Object*>(args));
      break;
    default: break;
  }
  return Object::ExecuteCommand(id, args);
}

int PlayerFPS::SetHealthCommand(CommandArgs args) {
  health_ = args.Get<float>();
  // A value of 0 or below leaves dead_ as it was.
  if (health_ > 0) dead_ = 0;
  return 1;
}

int PlayerFPS::AddHealthCommand(CommandArgs args) {
  // Clamped to 0..maxHealth_: 90 plus 25 with a maximum of 100 gives 100, and 90 minus 120 gives
  // 0.
  health_ = std::max(std::min(health_ + args.Get<float>(), maxHealth_), 0.0f);
  if (health_ > 0) dead_ = 0;
  return 1;
}

int PlayerFPS::SetGroupDamageCommand(CommandArgs args) {
  // A group index past the array is ignored, and the command still answers 1.
  if (currentDamageGroup_ < groupDamage_.size()) groupDamage_[currentDamageGroup_] = args.Get<float>();
  return 1;
}

int PlayerFPS::GetGroupDamageCommand(CommandArgs args) {
  if (currentDamageGroup_ < groupDamage_.size()) args.Set(groupDamage_[currentDamageGroup_]);
  return 1;
}

template <bool Right>
int PlayerFPS::EquipCommand(CommandArgs args) {
  // On failure, the refusal names the command for the hand asked for.
  if (Equip(Right, args.AsString())) return 1;
  return RefuseCommand(*this, Right ? "EquipRightHand" : "EquipLeftHand",
                       "no Weapon named \"" + args.AsString() + "\" among its items, or it has no hands to hold one");
}

template <bool Right>
int PlayerFPS::SetIconWindowCommand(CommandArgs args) {
  ObjectRef<Window>& window = Right ? run_.rightIconWindow : run_.leftIconWindow;
  // The path is resolved from this object. Anything that is not a Window leaves the link null, and
  // the icon shows only if that hand holds an item.
  window.Set(dynamic_cast<Window*>(ResolveObjectPath(this, args.AsString(), nullptr, nullptr)));
  ShowIcon(window, Right ? run_.rightItem.Get() : run_.leftItem.Get());
  return 1;
}

Weapon* PlayerFPS::GetRightItem() const { return run_.rightItem.Get(); }
Weapon* PlayerFPS::GetLeftItem() const { return run_.leftItem.Get(); }
Door* PlayerFPS::GetDoorInReach() const { return run_.doorInReach.Get(); }
AmmunitionPool* PlayerFPS::GetAmmunitionPool() const { return run_.ammunitionPool.Get(); }
Camera* PlayerFPS::GetCamera() const { return run_.camera.Get(); }
Animation* PlayerFPS::GetLook() const { return run_.look.Get(); }

// Builds the default body for an object new in the editor: a capsule geometry, the AmmunitionPool
// and Items children, and Look holding LookBase, which in turn holds the speaker, camera and both
// hands.
void PlayerFPS::InitializeNewObject() {
  SetInheritOrientation(false);
  SetUsePhysics(true);
  GetPhysics()->flags |= kPhysicsEnableLocalSpace | kPhysicsEnableRigidBody | kPhysicsNotLockedInSpace;
  GeometryRecord& capsule = AddGeometry();
  // Clears the shape bits and sets a capped cylinder placed through its own transform.
  capsule.info = (capsule.info & ~kGeometryShapeMask) | kGeometryCCylinder | kGeometryUseTransform | kGeometryCallback;
  capsule.position = {0, 1.0f, 0};
  // A pitch of a quarter turn, normalised after being built.
  QuaternionFromYawPitchRoll(capsule.rotation, 0, std::numbers::pi_v<float> / 2, 0);
  QuaternionNormalize(capsule.rotation, capsule.rotation);
  capsule.dimension = {0.6f, 1.0f, 0};
  capsule.collisionBits = 2;
  capsule.categoryBits = 7;

  CreateObject(kClassAmmunitionPool, nullptr, *this, "AmmunitionPool");
  CreateObject(kClassObject, nullptr, *this, "Items");
  Object* look = CreateObject(kClassAnimation, nullptr, *this, "Look");
  // Without Look or LookBase the remaining parts have no parent, so creation stops there.
  if (look == nullptr) return;
  Object* base = CreateObject(kClassObject, nullptr, *look, "LookBase");
  if (base == nullptr) return;
  Object* speaker = CreateObject(kClassSound, nullptr, *base, "PlayerSpeaker");
  Object* camera = CreateObject(kClassCamera, nullptr, *base, "Camera");
  Object* left = CreateObject(kClassAnimation, nullptr, *base, "L_Hand");
  Object* right = CreateObject(kClassAnimation, nullptr, *base, "R_Hand");
  for (Object* part : {look, base, speaker, camera, left, right}) {
    if (part != nullptr) part->SetInheritOrientation(false);
  }
  for (Object* animated : {look, left, right}) {
    // Only parts that really are Animations get the name-prefix and child-target settings.
    if (animated == nullptr || animated->GetClassId() != kClassAnimation) continue;
    static_cast<Animation*>(animated)->SetHasNamePrefix(true);
    static_cast<Animation*>(animated)->SetUseChildrenAsTargets(true);
  }
  // Look sits 1.6 above the body, the camera 0.175 above LookBase, and the hands 0.14 to either
  // side of it.
  const std::pair<Object*, Vector3> placements[] = {
      {look, {0, 1.6f, 0}}, {camera, {0, 0.175f, 0}}, {left, {-0.14f, 0, 0}}, {right, {0.14f, 0, 0}}};
  for (const auto& [part, at] : placements) {
    if (part != nullptr) part->SetPosition(at, true);
  }
}

// An upright body: no rotation, a small inertia, and never put to sleep.
void PlayerFPS::StartPhysics(void* args) {
  // An inactive player gets no body, and its children get no start call.
  if (!GetActive()) return;
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks != nullptr) hooks->CreateObjectPhysics(*this);
  if (PhysicsBody* body = GetBody()) {
    EnableBodyRotation(ToOde(body), 0);
    SetBodyAngularVel(ToOde(body), {0, 0, 0});
    SetBodyInertia(ToOde(body), {0.1f, 0.1f, 0.1f});
    SetBodyAutoDisable(ToOde(body), 0);
  }
  // Children start their physics only after this body has been set up.
  PassPhysicsStartToChildren(*this, args);
}

void PlayerFPS::ForgetChild(const Object* child) {
  // Links are compared by pointer, so only the exact child is dropped.
  for (ObjectRef<Animation>* link : {&run_.leftHand, &run_.rightHand, &run_.look}) {
    if (link->Get() == child) link->Reset();
  }
  for (ObjectRef<Weapon>* item : {&run_.leftItem, &run_.rightItem}) {
    if (item->Get() == child) item->Reset();
  }
  if (run_.ammunitionPool.Get() == child) run_.ammunitionPool.Reset();
  if (run_.items.Get() == child) run_.items.Reset();
  if (run_.camera.Get() == child) run_.camera.Reset();
  if (run_.speaker.Get() == child) run_.speaker.Reset();
}

void PlayerFPS::Precalculate() {
  // Registered as the current player before its children are linked.
  CurrentPlayer().Set(this);
  LinkChildren();
  Object* items = run_.items.Get();
  // Items is active only around the base Precalculate and is switched off again after it.
  if (items != nullptr) items->SetActive(true);
  EnableUpdate();
  Object::Precalculate();
  if (items != nullptr) items->SetActive(false);
  // The heading is taken flat from the world Z axis.
  yaw_ = Vector3YawFlat(GetAxisZWS());
}

void PlayerFPS::LinkChildren() {
  run_.camera.Set(static_cast<Camera*>(FindChildByClass(kClassCamera)));
  run_.look.Set(FindTyped<Animation>(*this, "Look", kClassAnimation));
  run_.items.Set(FindChildByName("Items"));
  run_.speaker.Set(FindTyped<Sound>(*this, "PlayerSpeaker", kClassSound));
  // The pool is linked before the hands because Hold passes it to each held weapon.
  run_.ammunitionPool.Set(static_cast<AmmunitionPool*>(FindChildByClass(kClassAmmunitionPool)));
  run_.leftHand.Set(FindTyped<Animation>(*this, "L_Hand", kClassAnimation));
  if (Animation* hand = run_.leftHand.Get()) {
    // Each part's position at link time is kept as its rest position.
    run_.leftHandRest = hand->GetPosition();
    run_.leftItem.Set(HeldWeapon(hand));
    if (Weapon* item = run_.leftItem.Get()) Hold(*item);
  }
  LinkRightHand();
  if (Camera* camera = run_.camera.Get()) {
    // The camera is activated, and its field of view is kept as the base one.
    camera->Activate();
    run_.cameraRest = camera->GetPosition();
    run_.cameraBaseFov = camera->GetFov();
  }
  if (Animation* look = run_.look.Get()) run_.lookRest = look->GetPosition();
}

void PlayerFPS::LinkRightHand() {
  run_.rightHand.Set(FindTyped<Animation>(*this, "R_Hand", kClassAnimation));
  Animation* hand = run_.rightHand.Get();
  if (hand == nullptr) return;
  run_.rightHandRest = hand->GetPosition();
  run_.handPhaseLength = handAutoRestTime_;
  run_.rightItem.Set(HeldWeapon(hand));
  if (Weapon* item = run_.rightItem.Get()) {
    Hold(*item);
    // Only the right hand's weapon supplies the crosshair, shown at full alpha.
    TakeCrosshair(*item);
    run_.crosshairAlpha = 1.0f;
  }
  // PlayHand then sets the phase length from the HandIn entry and starts the raising state with
  // the timer at 0.
  PlayHand("HandIn", kRaising);
}

void PlayerFPS::Hold(Weapon& item) {
  item.SetHolder(this);
  // The pool may be null when none was linked.
  item.SetAmmunitionPool(run_.ammunitionPool.Get());
}

void PlayerFPS::TakeCrosshair(Weapon& item) {
  // Cleared first, so a weapon without a crosshair material leaves no crosshair.
  run_.crosshair.Reset();
  Resource* material = item.GetCrossHairMaterial();
  EngineServices* services = GetEngineServices();
  if (material != nullptr && services != nullptr) {
    run_.crosshair = services->GetResources().AcquireResource(material->GetName(), kMaterialResource);
  }
  Resource* texture = run_.crosshair ? GetMaterialTexture(run_.crosshair.Get(), 0) : nullptr;
  // Without a texture, the previous width and height stay.
  if (texture == nullptr) return;
  const TextureInfo info = GetTextureInfo(texture);
  run_.crosshairWidth = static_cast<float>(info.width);
  run_.crosshairHeight = static_cast<float>(info.height);
}

void PlayerFPS::ShowIcon(const ObjectRef<Window>& window, Weapon* item) {
  Window* icon = window.Get();
  // Needs both a window and an item; the window is started after its sprite is set.
  if (icon == nullptr || item == nullptr) return;
  icon->SetSpriteFromResource(item->GetIconMaterial());
  icon->Start();
}

// Moves the named Weapon from Items into a hand, first putting a held item back under Items. For
// the right hand, that is what the right hand holds; when the right hand is empty, or for the left
// hand, it is the left hand's item. Returns false without the named item, the chosen hand or a
// left hand.
bool PlayerFPS::Equip(bool right, const std::string& name) {
  Object* items = run_.items.Get();
  Weapon* item = items != nullptr ? FindTyped<Weapon>(*items, name.c_str(), kClassWeapon) : nullptr;
  Animation* hand = (right ? run_.rightHand : run_.leftHand).Get();
  Animation* left = run_.leftHand.Get();
  if (item == nullptr || hand == nullptr || left == nullptr) return false;
  Object* previous = nullptr;
  Object* rightHeld = right && run_.rightHand->GetChildCount() > 0 ? run_.rightHand->GetChild(0) : nullptr;
  if (rightHeld == nullptr) {
    if (left->GetChildCount() > 0 && MoveUnder(*left->GetChild(0), *items)) {
      previous = run_.leftItem.Get();
      run_.leftItem.Reset();
    }
  } else if (MoveUnder(*rightHeld, *items)) {
    previous = run_.rightItem.Get();
    run_.rightItem.Reset();
  }
  // If this move fails, the item put away stays under Items and false is returned.
  if (!MoveUnder(*item, *hand)) return false;
  (right ? run_.rightItem : run_.leftItem).Set(item);
  if (previous != nullptr) {
    // The new item takes the pose of the one put away.
    item->SetPosition(previous->GetPosition(), true);
    item->SetRotation(previous->GetRotation(), true);
  }
  Hold(*item);
  // Only the right hand's item changes the crosshair.
  if (right) TakeCrosshair(*item);
  ShowIcon(right ? run_.rightIconWindow : run_.leftIconWindow, item);
  return true;
}

void PlayerFPS::PlayHand(const char* entry, HandState state) {
  if (Animation* hand = run_.rightHand.Get()) {
    hand->AnimationPlay(entry);
    // The phase length becomes the playing entry's length.
    run_.handPhaseLength = hand->GetEntryLength(hand->GetPlayingEntry());
  }
  run_.handState = state;
  run_.handTimer = 0;
}

void PlayerFPS::PlayLook(const char* entry) {
  if (Animation* look = run_.look.Get()) look->AnimationPlay(entry);
}

void PlayerFPS::PlaySpeaker(const char* entry) {
  if (Sound* speaker = run_.speaker.Get()) speaker->PlaySoundEntry(entry);
}

void PlayerFPS::PlayGetHitSound() {
  if (run_.speaker.Get() == nullptr) return;
  char entry[16];
  // Picks one of the entries GetHit0 to GetHit3.
  std::snprintf(entry, sizeof(entry), "GetHit%d", Rand() % 4);
  PlaySpeaker(entry);
}

void PlayerFPS::VibrateOnHit() {
  // The vibration mode is the byte of options_ at kVibrationModeShift. Only modes 1 and 3 vibrate,
  // and only with the Vibration option on.
  const std::uint32_t mode = (options_ >> kVibrationModeShift) & 0xFFu;
  EngineServices* services = GetEngineServices();
  if ((options_ & kVibration) != 0 && (mode == 1 || mode == 3) && services != nullptr) services->Vibrate(0, 0, 0);
}

int PlayerFPS::TakeHit(const HitMessage& hit) {
  // A player with no health ignores hits and answers 0.
  if (health_ <= 0) return 0;
  run_.hitTimer = kHitTime;
  static const char* const kSides[] = {"GetHitRight", "GetHitBack", "GetHitLeft"};
  // extra picks the side: 1 right, 2 back, 3 left. A value of 0 picks one of the three at random,
  // and any other value plays no look animation but still deals the damage.
  const std::uint32_t side = hit.extra == 0 ? static_cast<std::uint32_t>(Rand() % 3) + 1 : hit.extra;
  if (side >= 1 && side <= 3) PlayLook(kSides[side - 1]);
  // Clamped at 0: health 10 hit for 25 becomes 0.
  health_ = std::max(health_ - hit.damage, 0.0f);
  PlayGetHitSound();
  VibrateOnHit();
  FireEvent(kOnPlayerFPSGetHit, nullptr);
  return 1;
}

int PlayerFPS::HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) {
  if (!GetActive()) return kContactUsual;
  // Event-only geometry is not treated as ground; a door's marks it as the door in reach.
  if (other != nullptr && (other->info & kGeometryEventOnly) != 0) {
    if (other->owner != nullptr && other->owner->GetClassId() == kClassDoor) {
      run_.doorInReach.Set(static_cast<Door*>(other->owner));
    }
    return kContactUsual;
  }
  // The transform geometry is preferred because the capsule is built to use a transform; g2 is
  // compared against this.
  PhysicsGeom* mine = own != nullptr && own->transformGeometry != nullptr ? own->transformGeometry
                                                                          : (own != nullptr ? own->geometry : nullptr);
  for (int i = 0; i < count; ++i) {
    dContact& contact = contacts[i];
    // The normal is negated when the player is g2, so a normal of (0, 0.9, 0) counts as ground
    // with the player as g1 and is skipped with the player as g2.
    const double sign = ToPhysicsGeom(contact.geom.g2) == mine ? -1.0 : 1.0;
    if (contact.geom.normal[1] * sign <= kGroundNormalY) continue;
    // On ground contacts, the first friction direction follows the forward axis and the surface
    // motion carries the forward and strafe speeds, so the ground itself drives the walk.
    contact.surface.mode |= dContactFDir1 | dContactMotion1 | dContactMotion2;
    contact.surface.mu += kGroundFriction;
    contact.fdir1[0] += run_.forwardAxis.x;
    contact.fdir1[1] += run_.forwardAxis.y;
    contact.fdir1[2] += run_.forwardAxis.z;
    contact.surface.motion1 += run_.forwardSpeed;
    contact.surface.motion2 += run_.strafeSpeed;
    // Set here only; this method never clears it.
    run_.onGround = 1;
  }
  return kContactKeepSurface;
}

int PlayerFPS::FireEvent(int eventId, Object* sender) {
  // On spawn, the heading is read again from the world Z axis.
  if (eventId == kEventOnSpawn) yaw_ = Vector3YawFlat(GetAxisZWS());
  return Object::FireEvent(eventId, sender);
}

void PlayerFPS::Draw() {
  EngineServices* services = GetEngineServices();
  // The crosshair is drawn only while active, aiming and holding a crosshair material.
  if (GetActive() && run_.crosshair && run_.aiming != 0 && services != nullptr) {
    const float c = CrosshairGrey(run_.aimBlend);
    const float e = RatioOfMaximum(run_.handExhaustion, maxExhaustion_);
    // Screen centre plus sway: a 1280-wide screen with swayX 0.2 gives 640 + 50 = 690.
    float x = run_.swayX * kSwayShiftX + static_cast<float>(services->GetScreenWidth()) / 2;
    float y = run_.swayY * kSwayShiftY + static_cast<float>(services->GetScreenHeight()) / 2;
    if (e > kShakeExhaustion) {
      x += std::sin(kShakeRateX * e * run_.bobPhase) * e * kShakeReach;
      y += std::sin(kShakeRateY * e * run_.bobPhase) * e * kShakeReach;
    }
    // Alpha falls as exhaustion rises, reaching 0 at e = 1.
    const float alpha = c * run_.crosshairAlpha * (1 - e) * run_.crosshairAlpha;
    QueueCrosshair(x + kCrosshairOffset, y + kCrosshairOffset, alpha, 1.0f);
    if (e > kShakeExhaustion) {
      // The trail's alpha is the main one times (1 - e) squared, which is 0.01 of it at e = 0.9.
      QueueCrosshair(std::sin(kTrailRateX * e * run_.bobPhase) * e * kTrailReach + x + kCrosshairOffset,
                     std::sin(kTrailRateY * e * run_.bobPhase) * e * kTrailReach + y + kCrosshairOffset,
                     alpha * (1 - e) * (1 - e), kTrailGrowth * e + 1);
    }
  }
  Object::Draw();
}

void PlayerFPS::QueueCrosshair(float x, float y, float alpha, float sizeFactor) {
  // The size is the crosshair scale times the texture size times the factor, and the sprite is
  // centred on the point on both axes.
  const float c = CrosshairGrey(run_.aimBlend);
  // Draw has already checked the services before calling here.
  GetEngineServices()->GetRenderQueue().QueueSprite(
      run_.crosshair.Get(), {x, y, kCrosshairDepth},
      {.width = run_.crosshairScale * run_.crosshairWidth * sizeFactor,
       .height = run_.crosshairScale * run_.crosshairHeight * sizeFactor,
       .colour = {c, c, c, alpha},
       .flags = kAlignCentreX | kAlignCentreY});
}

// The AimModeHold option, the spare factor and the body's freedom to leave
// its Space are set after a load only: a save changes nothing live.
bool PlayerFPS::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Field order is fixed by version: from 1, the options, exhaust rates, a spare word, speeds and
  // category bits; from 11, the movement and stat floats; from 22, the damage factors.
  const int version = stream.GetVersion();
  if (version >= 1) {
    // The spare word is written as 0 and read into this local, then dropped.
    std::uint32_t spare = 0;
    stream.Serialize(options_);
    for (float* value : {&walkExhaust_, &walkFastExhaust_, &runExhaust_, &handExhaust_, &handAutoRestTime_}) {
      stream.Serialize(*value);
    }
    stream.Serialize(spare);
    for (float* value : {&sprintSpeedFactor_, &rotationSpeed_, &lookSpeed_}) stream.Serialize(*value);
    stream.Serialize(actionCategoryBits_);
  }
  if (version >= 11) {
    for (float* value : {&crouchSpeed_, &walkSpeed_, &runSpeed_, &jumpForce_, &exhaustionSpeedFactor_,
                         &strafeFactor_, &spareFactor_, &crouchEyeOffset_, &health_, &maxHealth_, &endurance_,
                         &maxEndurance_, &vision_, &maxVision_, &hearing_, &maxHearing_, &exhaustion_,
                         &maxExhaustion_}) {
      stream.Serialize(*value);
    }
  }
  if (version >= 22) {
    for (float& factor : groupDamage_) stream.Serialize(factor);
  }
  if (!stream.IsWriting()) {
    // After a load, these three values override what the file held.
    options_ |= kAimModeHold;
    spareFactor_ = 0.5f;
    if (ObjectPhysics* physics = GetPhysics()) physics->flags |= kPhysicsNotLockedInSpace;
  }
  return !stream.Failed();
}

}  // namespace tge
