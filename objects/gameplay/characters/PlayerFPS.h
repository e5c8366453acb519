// PlayerFPS (class 41): the first-person player. An upright capsule body
// steered by player 0's action map, carrying a camera rig ("Look" with
// "LookBase", "Camera" and "PlayerSpeaker") and two hands ("L_Hand",
// "R_Hand") that hold weapons taken from its own "Items" store.
//
// Walking is not a force: the contact handler gives the ground contacts a
// surface motion along the player's forward axis and sideways, so the body
// is kept awake (a sleeping body takes no surface motion). Every child and
// object the player keeps is held weakly: a child deleted or moved away, a
// door in reach that goes, reads as missing. A child found by name counts
// only when it is of the class the player uses it as.
//
// PlayerFPS.cpp holds the command table, set-up, linking, equipping, hits,
// contacts, the crosshair and the file record; PlayerFPSMovement.cpp the
// per-frame input, walking, hands, weapons, use and exhaustion.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRecords.h"
#include "core/object/ObjectRef.h"
#include "core/math/Vector.h"
#include "objects/gameplay/characters/ProbeSphere.h"
#include "services/resources/ResourceRef.h"

struct dxGeom;
struct dxSpace;

namespace tge {

class Animation;
class AmmunitionPool;
class Camera;
class Door;
class Sound;
class Weapon;
class Window;
struct HitMessage;

// The player's reading of player 0's actions for one frame: pressed flags
// are set in the frame an action crossed its threshold, held flags while
// its value rounds to 1.
struct PlayerFPSInput {
  std::int32_t pressedTriangle = 0, pressedCircle = 0, pressedCross = 0;
  std::int32_t heldCross = 0;
  std::int32_t pressedSquare = 0, pressedPadLeft = 0, pressedPadRight = 0;
  std::int32_t heldL1 = 0, heldR1 = 0, heldL2 = 0, heldR2 = 0;
  std::int32_t pressedL1 = 0, pressedR1 = 0, pressedL2 = 0, pressedR2 = 0, pressedStart = 0, pressedSelect = 0;
  // Turn and look are the sticks' rates; their mouse motion comes apart as
  // a distance (ViewAction, services/input/InputState.h), taken whole at any
  // frame rate.
  float strafe = 0, forward = 0, turn = 0, look = 0, turnMotion = 0, lookMotion = 0;
};

class PlayerFPS : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetPlayerFPSCrouchSpeed = 10250,
    kGetPlayerFPSCrouchSpeed = 10251,
    kSetPlayerFPSWalkSpeed = 10252,
    kGetPlayerFPSWalkSpeed = 10253,
    kSetPlayerFPSRunSpeed = 10254,
    kGetPlayerFPSRunSpeed = 10255,
    kSetPlayerFPSSprintSpeedMul = 10256,
    kGetPlayerFPSSprintSpeedMul = 10257,
    kSetPlayerFPSRotationSpeed = 10258,
    kGetPlayerFPSRotationSpeed = 10259,
    kSetPlayerFPSLookSpeed = 10260,
    kGetPlayerFPSLookSpeed = 10261,
    kSetPlayerFPSJumpForce = 10262,
    kGetPlayerFPSJumpForce = 10263,
    kSetPlayerFPSAutoAim = 10264,
    kGetPlayerFPSAutoAim = 10265,
    kSetPlayerFPSInverseLook = 10266,
    kGetPlayerFPSInverseLook = 10267,
    kSetPlayerFPSAutoLookahead = 10268,
    kGetPlayerFPSAutoLookahead = 10269,
    kSetPlayerFPSAimModeHold = 10270,
    kGetPlayerFPSAimModeHold = 10271,
    kSetPlayerFPSCrouchModeHold = 10272,
    kGetPlayerFPSCrouchModeHold = 10273,
    kSetPlayerFPSVibration = 10274,
    kGetPlayerFPSVibration = 10275,
    kSetPlayerFPSVibrationMode = 10276,
    kGetPlayerFPSVibrationMode = 10277,
    kSetPlayerFPSWeaponChangeMode = 10278,
    kGetPlayerFPSWeaponChangeMode = 10279,
    kSetPlayerFPSAimInRunState = 10280,
    kGetPlayerFPSAimInRunState = 10281,
    kSetPlayerFPSHealth = 10282,
    kGetPlayerFPSHealth = 10283,
    kSetPlayerFPSMaxHealth = 10284,
    kGetPlayerFPSMaxHealth = 10285,
    kSetPlayerFPSEndurance = 10286,
    kGetPlayerFPSEndurance = 10287,
    kSetPlayerFPSMaxEndurance = 10288,
    kGetPlayerFPSMaxEndurance = 10289,
    kSetPlayerFPSVision = 10290,
    kGetPlayerFPSVision = 10291,
    kSetPlayerFPSMaxVision = 10292,
    kGetPlayerFPSMaxVision = 10293,
    kSetPlayerFPSHearing = 10294,
    kGetPlayerFPSHearing = 10295,
    kSetPlayerFPSMaxHearing = 10296,
    kGetPlayerFPSMaxHearing = 10297,
    kSetPlayerFPSExhaustion = 10298,
    kGetPlayerFPSExhaustion = 10299,
    kSetPlayerFPSMaxExhaustion = 10300,
    kGetPlayerFPSMaxExhaustion = 10301,
    kAddPlayerFPSHealth = 10302,
    kSetPlayerFPSWalkExhaust = 10303,
    kGetPlayerFPSWalkExhaust = 10304,
    kSetPlayerFPSWalkFastExhaust = 10305,
    kGetPlayerFPSWalkFastExhaust = 10306,
    kSetPlayerFPSRunExhaust = 10307,
    kGetPlayerFPSRunExhaust = 10308,
    kSetPlayerFPSHandExhaust = 10309,
    kGetPlayerFPSHandExhaust = 10310,
    kSetPlayerFPSHandAutoRestTime = 10311,
    kGetPlayerFPSHandAutoRestTime = 10312,
    kSetPlayerFPSCurrentGroupDamage = 10313,
    kGetPlayerFPSCurrentGroupDamage = 10314,
    kSetPlayerFPSGroupDamageMul = 10315,
    kGetPlayerFPSGroupDamageMul = 10316,
    kSetPlayerFPSActionCategoryBits = 10317,
    kGetPlayerFPSActionCategoryBits = 10318,
    kEquipLeftHand = 10319,
    kEquipRightHand = 10320,
    kSetLeftHandItemIconSprite = 10321,
    kSetRightHandItemIconSprite = 10322,
    kOnPlayerFPSDead = 10323,
    kOnPlayerFPSGetHit = 10324,
  };

  // Option bits; the vibration mode and weapon change mode bytes follow in
  // bits 8-15 and 16-23 of the same word.
  static constexpr std::uint32_t kAutoAim = 0x1;
  static constexpr std::uint32_t kInverseLook = 0x2;
  static constexpr std::uint32_t kAutoLookahead = 0x4;
  static constexpr std::uint32_t kAimModeHold = 0x8;
  static constexpr std::uint32_t kCrouchModeHold = 0x10;
  static constexpr std::uint32_t kVibration = 0x20;
  static constexpr std::uint32_t kAimInRunState = 0x40;
  static constexpr int kVibrationModeShift = 8;
  static constexpr int kWeaponChangeModeShift = 16;

  enum HandState : std::int32_t { kReady = 0, kLowering = 1, kRaising = 2, kLowered = 3 };
  enum FootstepState : std::int32_t { kNoSteps = 0, kWalking = 1, kRunning = 2 };

  static constexpr int kDamageGroupCount = 32;

  static std::span<const CommandEntry<PlayerFPS>> Commands();
  static const CommandEntry<PlayerFPS> kCommands[];

  PlayerFPS();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  void CopyFrom(const Object& source) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;
  int FireEvent(int eventId, Object* sender) override;

  // The damage message: 1 when it was taken (the player was alive).
  int TakeHit(const HitMessage& hit);
  // Moves the item named under Items into a hand; false when there is no
  // such item or no such hand.
  bool Equip(bool right, const std::string& name);

  // Read by the HUD, the spawn points and the tests.
  float GetHealth() const { return health_; }
  float GetMaxHealth() const { return maxHealth_; }
  float GetExhaustion() const { return exhaustion_; }
  float GetHandExhaustion() const { return run_.handExhaustion; }
  float GetMaxExhaustion() const { return maxExhaustion_; }
  std::uint32_t GetOptions() const { return options_; }
  bool IsDead() const { return dead_ != 0; }
  HandState GetHandState() const { return run_.handState; }
  float GetYaw() const { return yaw_; }
  float GetLookPitch() const { return run_.lookPitch; }
  float GetForwardSpeed() const { return run_.forwardSpeed; }
  float GetStrafeSpeed() const { return run_.strafeSpeed; }
  bool IsOnGround() const { return run_.onGround != 0; }
  bool IsAiming() const { return run_.aiming != 0; }
  const PlayerFPSInput& GetInput() const { return run_.input; }
  Weapon* GetRightItem() const;
  Weapon* GetLeftItem() const;
  Door* GetDoorInReach() const;
  AmmunitionPool* GetAmmunitionPool() const;
  Camera* GetCamera() const;
  Animation* GetLook() const;
  PhysicsGeom* GetUseSphere() const { return run_.useSphere.Get(); }
  const GeometryRecord& GetUseRecord() const { return run_.useRecord; }

  // The weapon after put-away going step ways through the active items of
  // Items by their sort values, wrapping around; put-away itself when no
  // other item is active. Without a put-away item the first of the sorted
  // list.
  Weapon* ChooseWeapon(Weapon* putAway, std::int32_t step) const;

 protected:
  friend class ObjectFactory;
  PlayerFPS(const PlayerFPS& source);

  // Player 0's action map read into input (look accumulates with keyboard
  // and mouse); tests replace it.
  virtual void ReadInput(PlayerFPSInput& input);

 private:
  int SetHealthCommand(CommandArgs args);
  int AddHealthCommand(CommandArgs args);
  int SetGroupDamageCommand(CommandArgs args);
  int GetGroupDamageCommand(CommandArgs args);
  template <bool Right>
  int EquipCommand(CommandArgs args);
  template <bool Right>
  int SetIconWindowCommand(CommandArgs args);

  // PlayerFPS.cpp.
  // The first child of a hand, when it is a weapon.
  static Weapon* HeldWeapon(const Object* hand);
  static bool MoveUnder(Object& object, Object& parent);
  void InitializeNewObject();
  void StartPhysics(void* args);
  void ForgetChild(const Object* child);
  void LinkChildren();
  void LinkRightHand();
  // The item becomes held: owner and ammunition pool set.
  void Hold(Weapon& item);
  // The crosshair material and its size from the right item.
  void TakeCrosshair(Weapon& item);
  void ShowIcon(const ObjectRef<Window>& window, Weapon* item);
  // Plays the entry on R_Hand and enters the hand state, its phase as long
  // as the entry.
  void PlayHand(const char* entry, HandState state);
  void PlayLook(const char* entry);
  void PlaySpeaker(const char* entry);
  void PlayGetHitSound();
  void VibrateOnHit();
  void QueueCrosshair(float x, float y, float alpha, float sizeFactor);

  // PlayerFPSMovement.cpp.
  void RunMenuActions();
  void Fire();
  void Use();
  void WakeFollowers(dxGeom* probe, dxSpace* space);
  void HandsAndWeapons(float dt);
  void ChangeWeapon();
  void RequestHandState(HandState target);
  void AdvanceHandTimer(float dt);
  float ViewStep(float rate, float motion, float aimGain, float dt) const;
  void Turn(float dt);
  void MagnetPush();
  void QueueAngleText();
  void FallDamage(float y);
  void Walk();
  void Jump(float speed);
  void Footsteps();
  void Exhaust(float dt);
  void Breathe();
  void Sway(float dt, float& handYaw, float& handPitch);
  void PlaceHands(float bob, float handYaw, float handPitch);
  void PlaceLook(float dt);

  // What the player does and holds while it runs: its input, motion, hands,
  // weapons, links to its children, use sphere and crosshair. A copy starts
  // with none of it and links its own children when it is precalculated.
  struct Runtime {
    Runtime() { useRecord.info = kGeometrySphere | kGeometryEventOnly; }

    PlayerFPSInput input;
    float speedMultiplier = 0;
    float bobPhase = 0;
    float smoothedSpeed = 0;
    float hitTimer = 0;
    std::int32_t jumping = 0;
    std::int32_t crouching = 0;
    Vector3 forwardAxis{};
    float strafeSpeed = 0, forwardSpeed = 0;
    std::int32_t moving = 0;
    FootstepState footstepState = kNoSteps;
    float idleTime = 0;
    ObjectRef<Animation> leftHand;
    Vector3 leftHandRest{};
    ObjectRef<Window> leftIconWindow;
    ObjectRef<Weapon> leftItem;
    ObjectRef<Animation> rightHand;
    Vector3 rightHandRest{};
    ObjectRef<Window> rightIconWindow;
    HandState handState = kReady;
    float handTimer = 0, handPhaseLength = 0;
    ObjectRef<Weapon> rightItem;
    std::int32_t aiming = 0;
    float swayX = 0, swayY = 0;
    float aimBlend = 0;
    float weaponChangeDelay = 0;
    ResourceRef crosshair;
    float crosshairScale = 1.0f;
    float crosshairWidth = 0, crosshairHeight = 0;
    float crosshairAlpha = 0;
    std::int32_t weaponKind = 0;
    std::int32_t weaponStep = 0;
    ObjectRef<AmmunitionPool> ammunitionPool;
    std::int32_t onGround = 0, onGroundLastFrame = 0;
    ObjectRef<Door> doorInReach;
    float timeSinceHardLanding = 0;
    Vector3 lastVelocity{};
    ObjectRef<> items;
    ObjectRef<Camera> camera;
    Vector3 cameraRest{};
    float cameraBaseFov = 0;
    ObjectRef<Animation> look;
    Vector3 lookRest{};
    float lookPitch = 0;
    ObjectRef<Sound> speaker;
    float exhaustionLastFrame = 0;
    float handExhaustion = 0;
    ProbeSphere useSphere;
    GeometryRecord useRecord;
    ResourceRef debugFont;
  };

  float crouchSpeed_ = 1.0f;
  float walkSpeed_ = 2.0f;
  float runSpeed_ = 3.5f;
  float rotationSpeed_ = 1.8f;
  float lookSpeed_ = 1.2f;
  float sprintSpeedFactor_ = 1.6f;
  float jumpForce_ = 35.0f;
  float exhaustionSpeedFactor_ = 1.0f;
  float strafeFactor_ = 1.0f;
  float spareFactor_ = 0.5f;
  float crouchEyeOffset_ = -0.6f;

  // The heading: a copy faces the way its source does.
  float yaw_ = 0;

  float health_ = 100.0f;
  float maxHealth_ = 100.0f;
  float endurance_ = 100.0f;
  float maxEndurance_ = 100.0f;
  float vision_ = 100.0f, maxVision_ = 100.0f, hearing_ = 100.0f, maxHearing_ = 100.0f;
  float exhaustion_ = 0;
  float maxExhaustion_ = 100.0f;
  float walkExhaust_ = 0, walkFastExhaust_ = 0;
  float runExhaust_ = 0;
  float handExhaust_ = 0;
  float handAutoRestTime_ = 3600.0f;

  std::uint32_t actionCategoryBits_ = 0;

  std::array<float, kDamageGroupCount> groupDamage_{};
  std::uint32_t currentDamageGroup_ = 0;
  // Goes with the health: a copy of a dead player is dead.
  std::int32_t dead_ = 0;
  std::uint32_t options_ = 0;

  NotCopied<Runtime> run_;
};

// The first-person player that linked itself last; null when it is gone or
// none did.
PlayerFPS* GetCurrentPlayerFPS();

// A maximum of 0 or below counts as reached: the ratio is 1, never a
// division by it.
float RatioOfMaximum(float value, float maximum);

// Hands the type's reference text (PlayerFPSDocs.cpp) to the registry.
void DescribePlayerFPS();

}  // namespace tge
