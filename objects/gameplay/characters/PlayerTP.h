// PlayerTP (class 50): the third-person player. An upright capsule body
// walks on the root motion of its skinned mesh's animations, which its
// contact handler turns into the ground's surface motion; an orbiting
// follow camera, a jump, opening the door in reach, and mounting and
// dismounting transports (a Vehicle or a Horse) complete it. While it
// rides, the player hangs under the transport's "PlayerPosition" child
// without physics, and the transport reads player 0's input itself.
//
// Everything it keeps of its tree and of the world (skin mesh, camera,
// door, transport) is held by weak reference; the shadow's list, material
// and texture and the action geometry are its own and a copy makes them
// again when it links.
//
// The implementation is split: PlayerTP.cpp (commands, tree, linking, file
// record), PlayerTPMotion.cpp (input, the frame, contacts and the shadow)
// and PlayerTPTransport.cpp (mounting and dismounting).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"
#include "objects/gameplay/characters/GroundShadow.h"
#include "objects/gameplay/characters/SkinPlayback.h"
#include "platform/gfx/Types.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Camera;
class Door;
class SkinMesh;
class Sound;

enum class PlayerTPState : std::uint32_t {
  kFree = 0,
  kPlaying = 1,
  kTakeOff = 2,
  kAirborne = 3,
  kLanding = 4,
  kMounting = 5,
  kRiding = 6,
  kDismounting = 7,
  kDismounted = 8,
};

// Bits of the option word.
inline constexpr std::uint32_t kPlayerTPAutoAim = 0x1;
inline constexpr std::uint32_t kPlayerTPInverseLook = 0x2;
inline constexpr std::uint32_t kPlayerTPAutoLookahead = 0x4;
inline constexpr std::uint32_t kPlayerTPAutoModeHold = 0x8;
inline constexpr std::uint32_t kPlayerTPCrouchModeHold = 0x10;
inline constexpr std::uint32_t kPlayerTPVibration = 0x20;
inline constexpr std::uint32_t kPlayerTPPauseMovement = 0x1000000;
inline constexpr std::uint32_t kPlayerTPPauseCamera = 0x2000000;
inline constexpr std::uint32_t kPlayerTPCameraCloseUp = 0x4000000;

class PlayerTP : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetPlayerTPCrouchSpeed = 12500,
    kGetPlayerTPCrouchSpeed = 12501,
    kSetPlayerTPWalkSpeed = 12502,
    kGetPlayerTPWalkSpeed = 12503,
    kSetPlayerTPRunSpeed = 12504,
    kGetPlayerTPRunSpeed = 12505,
    kSetPlayerTPJumpForce = 12506,
    kGetPlayerTPJumpForce = 12507,
    kSetPlayerTPAutoAim = 12508,
    kGetPlayerTPAutoAim = 12509,
    kSetPlayerTPInverseLook = 12510,
    kGetPlayerTPInverseLook = 12511,
    kSetPlayerTPAutoLookahead = 12512,
    kGetPlayerTPAutoLookahead = 12513,
    kSetPlayerTPAutoModeHold = 12514,
    kGetPlayerTPAutoModeHold = 12515,
    kSetPlayerTPCrouchModeHold = 12516,
    kGetPlayerTPCrouchModeHold = 12517,
    kSetPlayerTPVibration = 12518,
    kGetPlayerTPVibration = 12519,
    kSetPlayerTPVibrationMode = 12520,
    kGetPlayerTPVibrationMode = 12521,
    kSetPlayerTPWeaponChangeMode = 12522,
    kGetPlayerTPWeaponChangeMode = 12523,
    kSetPlayerTPIdleAnimation = 12524,
    kGetPlayerTPIdleAnimation = 12525,
    kSetPlayerTPWalkAnimation = 12526,
    kGetPlayerTPWalkAnimation = 12527,
    kSetPlayerTPRunAnimation = 12528,
    kGetPlayerTPRunAnimation = 12529,
    kSetPlayerTPJumpAnimation = 12530,
    kGetPlayerTPJumpAnimation = 12531,
    kSetPlayerTPJumpWalkAnimation = 12532,
    kGetPlayerTPJumpWalkAnimation = 12533,
    kSetPlayerTPJumpRunAnimation = 12534,
    kGetPlayerTPJumpRunAnimation = 12535,
    kSetPlayerTPHealth = 12536,
    kGetPlayerTPHealth = 12537,
    kSetPlayerTPMaxHealth = 12538,
    kGetPlayerTPMaxHealth = 12539,
    kSetPlayerTPEndurance = 12540,
    kGetPlayerTPEndurance = 12541,
    kSetPlayerTPMaxEndurance = 12542,
    kGetPlayerTPMaxEndurance = 12543,
    kSetPlayerTPVision = 12544,
    kGetPlayerTPVision = 12545,
    kSetPlayerTPMaxVision = 12546,
    kGetPlayerTPMaxVision = 12547,
    kSetPlayerTPHearing = 12548,
    kGetPlayerTPHearing = 12549,
    kSetPlayerTPMaxHearing = 12550,
    kGetPlayerTPMaxHearing = 12551,
    kSetPlayerTPExhaustion = 12552,
    kGetPlayerTPExhaustion = 12553,
    kSetPlayerTPMaxExhaustion = 12554,
    kGetPlayerTPMaxExhaustion = 12555,
    kAddPlayerTPHealth = 12556,
    kSetPlayerTPEnableAction = 12557,
    kGetPlayerTPEnableAction = 12558,
    kSetPlayerTPPauseMovement = 12559,
    kGetPlayerTPPauseMovement = 12560,
    kSetPlayerTPPauseCamera = 12561,
    kGetPlayerTPPauseCamera = 12562,
    kSetPlayerTPCameraCloseUp = 12563,
    kGetPlayerTPCameraCloseUp = 12564,
    kSetPlayerTPCameraCloseUpDistance = 12565,
    kGetPlayerTPCameraCloseUpDistance = 12566,
    kPlayerTPPlayAnimation = 12567,
    kPlayerTPNextAnimation = 12568,
    kPlayerTPEnterTransport = 12569,
    kPlayerTPExitTransport = 12570,
    kSetPlayerTPEnableExitTransport = 12571,
    kGetPlayerTPEnableExitTransport = 12572,
    kOnPlayerTPEnableExitTransport = 12573,
    kOnPlayerTPDisableExitTransport = 12574,
    kOnPlayerTPRefuseExitTransport = 12575,
    kOnPlayerTPEnterTransport = 12576,
    kOnPlayerTPExitTransport = 12577,
  };

  static std::span<const CommandEntry<PlayerTP>> Commands();
  static const CommandEntry<PlayerTP> kCommands[];

  PlayerTP();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;
  int FireEvent(int eventId, Object* sender) override;

  // Mounting and dismounting (PlayerTPTransport.cpp).
  void EnterTransport(Object* transport);
  void StartDismount();

  PlayerTPState GetState() const { return state_; }
  Object* GetTransport() const { return run_.transport.Get(); }
  float GetYaw() const { return yaw_; }
  float GetHealth() const { return health_; }
  float GetCloseUpDistance() const { return closeUpDistance_; }
  std::uint32_t GetOptions() const { return options_; }
  int GetActionGeometry() const { return run_.actionGeometry; }
  bool HasShadow() const { return run_.shadow.HasTriangles(); }

 protected:
  friend class ObjectFactory;
  PlayerTP(const PlayerTP&) = default;

 private:
  void PrepareShadow();
  // The graphics detail above which the ground shadow is blurred.
  static constexpr float kBlurredShadowDetail = 0.5f;
  enum AnimationName { kIdle, kWalk, kRun, kJump, kJumpWalk, kJumpRun, kRest, kAnimationNameCount };

  template <int Name>
  int SetAnimationNameCommand(CommandArgs args);
  template <int Name>
  int GetAnimationNameCommand(CommandArgs args);
  int AddHealthCommand(CommandArgs args);
  int SetEnableActionCommand(CommandArgs args);
  int SetPauseMovementCommand(CommandArgs args);
  int SetCameraCloseUpCommand(CommandArgs args);
  int PlayAnimationCommand(CommandArgs args);
  int NextAnimationCommand(CommandArgs args);
  int EnterTransportCommand(CommandArgs args);
  int ExitTransportCommand(CommandArgs args);

  // Tree and linking (PlayerTP.cpp).
  void BuildTree();
  void FindChildren();
  void OnAnimationStarted(std::int32_t index);
  bool HasRigidBody() const;
  bool MountingOrRiding() const { return state_ == PlayerTPState::kMounting || state_ == PlayerTPState::kRiding; }
  void RestoreCameraTarget();

  // The frame (PlayerTPMotion.cpp).
  void ReadInput();
  void EnterState(PlayerTPState state);
  void StepState(float dt);
  void UseDoorAndExit();
  void ArmActionGeometry();
  void SteerCamera(float dt);
  void Walk(float dt);
  void Place(float dt);
  void TakeRootMotion(float dt);

  // Transport (PlayerTPTransport.cpp).
  void FinishDismount();
  void SetRidingCamera(Object* target);

  PlayerTPState state_ = PlayerTPState::kFree;
  float stateTime_ = 0;
  float stateLength_ = 0;
  std::int32_t releasedAction_ = 0;
  std::int32_t releasedUse_ = 0;
  float strafe_ = 0, forward_ = 0, turn_ = 0, look_ = 0;
  float crouchSpeed_ = 8, walkSpeed_ = 12, runSpeed_ = 18, jumpForce_ = 25;
  float yaw_ = 0;
  float restTimer_ = 0;
  Vector3 rootVelocity_;
  Vector3 forwardAxis_;
  std::int32_t inMotion_ = 1;
  Vector3 cameraTargetRest_;
  float closeUpDistance_ = 1.8f;
  float cameraDistance_ = 0, cameraSmoothing_ = 0, cameraHeight_ = 0;
  std::array<std::string, kAnimationNameCount> animations_{"Idle", "Walk", "Run", "Jump", "JumpWalk", "JumpRun",
                                                           "Rest"};
  float health_ = 1, maxHealth_ = 1, endurance_ = 1, maxEndurance_ = 1;
  float vision_ = 1, maxVision_ = 1, hearing_ = 1, maxHearing_ = 1;
  float exhaustion_ = 0, maxExhaustion_ = 1;
  // The plain shadow's colour: white at the shadow's fade.
  gfx::Material shadowColour_{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0};
  float shadowFade_ = 0;
  float groundHeight_ = 0;
  std::int32_t onGround_ = 0;
  std::int32_t enableAction_ = 1;
  std::int32_t exitAllowedByEvents_ = 0;
  std::int32_t exitEnabled_ = 1;
  float positionBlendTime_ = 0;
  Vector3 positionBlendTarget_;
  float rotationBlendTime_ = 0;
  Quaternion rotationBlendTarget_;
  std::uint32_t options_ = 0;

  // What the player is tied to while it runs: the children found at link (skin,
  // speaker, camera and its target, items, the event-only geometry), what it
  // touches and reaches, the transport it rides, and its ground shadow. A copy
  // finds its own.
  struct Runtime {
    ObjectRef<Door> doorInReach;
    ObjectRef<> touchedObject, previousTouchedObject;
    SkinPlayback skinMesh;
    ObjectRef<Sound> speaker;
    ObjectRef<Camera> camera;
    ObjectRef<> cameraTarget;
    ObjectRef<> items;
    ResourceRef shadowGround;
    GroundShadow shadow;
    // Index of the first event-only geometry, found at link; -1 for none.
    std::int32_t actionGeometry = -1;
    ObjectRef<> actionTarget;
    ObjectRef<> transport;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (PlayerTPDocs.cpp) to the registry.
void DescribePlayerTP();

}  // namespace tge
