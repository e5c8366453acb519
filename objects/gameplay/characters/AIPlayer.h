// AIPlayer (class 60): a computer-controlled character. Its upright body
// walks on its own animated skin mesh: the update takes the forward speed
// from the skin mesh's root motion and the contact handler hands it to the
// ground contacts as surface motion, so the ground pushes the body along.
// Scripts drive it through task commands: build a task, adjust it, insert
// it into one of its task lists (AITask.h). It finds its way over its
// Space's VisionGraph, opens doors on its way, attacks the first-person
// player it reaches and takes damage from hit messages.
//
// The implementation is split by responsibility: AIPlayer.cpp (commands,
// links, physics, contacts, damage, shadow, file record) and
// AIPlayerTasks.cpp (building, inserting, starting and stepping tasks).
//
// Links to other objects (targets, bones, carried children, the door or
// character touched) are weak references. A copy keeps the settings and
// starts with no tasks.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"
#include "objects/gameplay/characters/AITask.h"
#include "objects/gameplay/characters/SkinPlayback.h"
#include "platform/gfx/Types.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Bone;
class Door;
class SkinMesh;
class Sound;
class VisionGraph;
struct HitMessage;
struct PathRecord;

// The locomotion animations, by index into the names.
enum AIAnimation : int { kAIIdle = 0, kAIWalk, kAIRun, kAIJump, kAIJumpWalk, kAIJumpRun, kAIAnimationCount };

// What a copy keeps and the object file holds.
struct AIPlayerSettings {
  std::array<std::string, kAIAnimationCount> animations{"Idle", "Walk", "Run", "Jump", "JumpWalk", "JumpRun"};
  float health = 100.0f, maxHealth = 100.0f;
  float endurance = 100.0f, maxEndurance = 100.0f;
  float vision = 100.0f, maxVision = 100.0f;
  float hearing = 100.0f, maxHearing = 100.0f;
  float exhaustion = 0, maxExhaustion = 100.0f;
  std::uint32_t characterGroup = 0, fightGroup = 0;
  std::array<std::uint32_t, 3> reserved{};
  std::uint32_t sensorCategory = 6;
  float sensorFar = 20.0f, sensorMid = 10.0f, sensorClose = 4.0f, sensorNear = 2.0f;
  std::array<float, 32> groupDamageMul = MakeGroupDamageMul();
  std::uint32_t currentGroupDamage = 0;
  float damage = 20.0f;
  std::uint32_t damageGroup = 1;
  std::uint32_t hitExtra = 0;
  std::uint32_t aiFlags = 1;

  static constexpr std::array<float, 32> MakeGroupDamageMul() {
    std::array<float, 32> all{};
    for (float& mul : all) mul = 1.0f;
    return all;
  }
};

class AIPlayer : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetAIPlayerIdleAnimation = 15000,
    kGetAIPlayerIdleAnimation = 15001,
    kSetAIPlayerWalkAnimation = 15002,
    kGetAIPlayerWalkAnimation = 15003,
    kSetAIPlayerRunAnimation = 15004,
    kGetAIPlayerRunAnimation = 15005,
    kSetAIPlayerJumpAnimation = 15006,
    kGetAIPlayerJumpAnimation = 15007,
    kSetAIPlayerJumpWalkAnimation = 15008,
    kGetAIPlayerJumpWalkAnimation = 15009,
    kSetAIPlayerJumpRunAnimation = 15010,
    kGetAIPlayerJumpRunAnimation = 15011,
    kSetAIPlayerHealth = 15012,
    kGetAIPlayerHealth = 15013,
    kSetAIPlayerMaxHealth = 15014,
    kGetAIPlayerMaxHealth = 15015,
    kSetAIPlayerEndurance = 15016,
    kGetAIPlayerEndurance = 15017,
    kSetAIPlayerMaxEndurance = 15018,
    kGetAIPlayerMaxEndurance = 15019,
    kSetAIPlayerVision = 15020,
    kGetAIPlayerVision = 15021,
    kSetAIPlayerMaxVision = 15022,
    kGetAIPlayerMaxVision = 15023,
    kSetAIPlayerHearing = 15024,
    kGetAIPlayerHearing = 15025,
    kSetAIPlayerMaxHearing = 15026,
    kGetAIPlayerMaxHearing = 15027,
    kSetAIPlayerExhaustion = 15028,
    kGetAIPlayerExhaustion = 15029,
    kSetAIPlayerMaxExhaustion = 15030,
    kGetAIPlayerMaxExhaustion = 15031,
    kGetAIPlayerNormalizedHealth = 15032,
    kGetAIPlayerNormalizedExhaustion = 15033,
    kSetAIPlayerEnableIdleLod = 15034,
    kGetAIPlayerEnableIdleLod = 15035,
    kSetAIPlayerCharacterGroup = 15036,
    kGetAIPlayerCharacterGroup = 15037,
    kSetAIPlayerFightGroup = 15038,
    kGetAIPlayerFightGroup = 15039,
    kAIPlayerBeginTaskGroup = 15040,
    kAIPlayerEndTaskGroup = 15041,
    kAIPlayerDeleteTaskGroup = 15042,
    kAIPlayerClearTaskGroupTaskList = 15043,
    kAIPlayerClearTaskGroupSubTaskList = 15044,
    kAIPlayerSuspendPrimaryTaskGroup = 15045,
    kAIPlayerResumePrimaryTaskGroup = 15046,
    kAIPlayerBeginTaskWalkTo = 15047,
    kAIPlayerBeginTaskRunTo = 15048,
    kAIPlayerBeginTaskGoTo = 15049,
    kAIPlayerBeginTaskObject = 15050,
    kAIPlayerBeginTaskAnimation = 15051,
    kAIPlayerBeginTaskIdle = 15052,
    kAIPlayerBeginTaskPerform = 15053,
    kAIPlayerBeginTaskAlign = 15054,
    kAIPlayerBeginTaskTurnAt = 15055,
    kAIPlayerBeginTaskEnterTransport = 15056,
    kAIPlayerBeginTaskExitTransport = 15057,
    kSetAIPlayerTaskTime = 15058,
    kSetAIPlayerTaskTimeInfinite = 15059,
    kSetAIPlayerTaskLoop = 15060,
    kSetAIPlayerTaskLoopInfinite = 15061,
    kAIPlayerInsertTaskFirst = 15062,
    kAIPlayerInsertTaskLast = 15063,
    kAIPlayerClearTaskList = 15064,
    kAIPlayerClearSubTaskList = 15065,
    kAIPlayerBeginSubTaskLookAt = 15066,
    kAIPlayerInsertSubTaskFirst = 15067,
    kAIPlayerInsertSubTaskLast = 15068,
    kSetAIPlayerSensorCollisionCategory = 15069,
    kGetAIPlayerSensorCollisionCategory = 15070,
    kSetAIPlayerSensorFar = 15071,
    kGetAIPlayerSensorFar = 15072,
    kSetAIPlayerSensorMid = 15073,
    kGetAIPlayerSensorMid = 15074,
    kSetAIPlayerSensorClose = 15075,
    kGetAIPlayerSensorClose = 15076,
    kSetAIPlayerSensorNear = 15077,
    kGetAIPlayerSensorNear = 15078,
    kSetAIPlayerCurrentGroupDamage = 15079,
    kGetAIPlayerCurrentGroupDamage = 15080,
    kSetAIPlayerGroupDamageMul = 15081,
    kGetAIPlayerGroupDamageMul = 15082,
    kSetAIPlayerDamage = 15083,
    kGetAIPlayerDamage = 15084,
    kSetAIPlayerDamageGroup = 15085,
    kGetAIPlayerDamageGroup = 15086,
    kOnAIPlayerEnterSensorFar = 15087,
    kOnAIPlayerExitSensorFar = 15088,
    kOnAIPlayerEnterSensorMid = 15089,
    kOnAIPlayerExitSensorMid = 15090,
    kOnAIPlayerEnterSensorClose = 15091,
    kOnAIPlayerExitSensorClose = 15092,
    kOnAIPlayerEnterSensorNear = 15093,
    kOnAIPlayerExitSensorNear = 15094,
    kOnAIPlayerChangeHealth = 15095,
  };

  static constexpr int kActiveLists = 5;
  static constexpr int kTaskListCount = 10;
  static constexpr std::uint32_t kEnableIdleLod = 1;

  static std::span<const CommandEntry<AIPlayer>> Commands();
  static const CommandEntry<AIPlayer> kCommands[];
  // Ids only code sends: the task with an object (kAIPlayerBeginTaskObject).
  static std::span<const CommandEntry<AIPlayer>> HiddenCommands();
  static const CommandEntry<AIPlayer> kHiddenCommands[];

  AIPlayer();
  ~AIPlayer() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;
  int HandleContact(GeometryRecord* own, GeometryRecord* other, ContactParameters* contacts, int count) override;
  int FireEvent(int eventId, Object* sender) override;

  // 1 when the hit was taken.
  int ApplyHit(const HitMessage& hit);

  const AIPlayerSettings& GetSettings() const { return settings_; }
  const AITaskList& GetTaskList(int index) const { return run_.taskLists[static_cast<std::size_t>(index)]; }
  const AITask* GetPendingTask() const { return run_.pendingTask.get(); }
  Object* GetTarget() const { return run_.target.Get(); }
  float GetYaw() const { return yaw_; }
  const Vector3& GetRootVelocity() const { return run_.rootVelocity; }
  const PathRecord* GetPath() const { return run_.path.get(); }
  // The ground shadow's fade, 0 to 1.
  float GetShadowAlpha() const { return run_.shadowAlpha; }
  VisionGraph* GetVisionGraph() const;
  SkinMesh* GetSkinMesh() const;

 protected:
  friend class ObjectFactory;
  AIPlayer(const AIPlayer& source);

 private:
  // Commands (AIPlayer.cpp).
  template <auto Field>
  int SetField(CommandArgs args);
  template <auto Field>
  int GetField(CommandArgs args);
  template <int Index>
  int SetAnimationName(CommandArgs args);
  template <int Index>
  int GetAnimationName(CommandArgs args);
  int SetHealthCommand(CommandArgs args);
  template <float AIPlayerSettings::*Value, float AIPlayerSettings::*Maximum>
  int GetNormalizedCommand(CommandArgs args);
  int SetIdleLodCommand(CommandArgs args);
  int GetIdleLodCommand(CommandArgs args);
  int SetGroupDamageMulCommand(CommandArgs args);
  int GetGroupDamageMulCommand(CommandArgs args);
  int NothingCommand(CommandArgs args);

  // Task commands (AIPlayerTasks.cpp).
  template <AITaskType Type>
  int BeginTargetTaskCommand(CommandArgs args);
  template <AITaskType Type>
  int BeginNamedTaskCommand(CommandArgs args);
  int BeginWalkToCommand(CommandArgs args);
  int BeginRunToCommand(CommandArgs args);
  int BeginIdleCommand(CommandArgs args);
  int BeginTurnAtCommand(CommandArgs args);
  int BeginExitTransportCommand(CommandArgs args);
  int BeginLookAtCommand(CommandArgs args);
  int SetTaskTimeCommand(CommandArgs args);
  int SetTaskTimeInfiniteCommand(CommandArgs args);
  int SetTaskLoopCommand(CommandArgs args);
  int SetTaskLoopInfiniteCommand(CommandArgs args);
  int InsertTaskFirstCommand(CommandArgs args);
  int InsertTaskLastCommand(CommandArgs args);
  int InsertSubTaskFirstCommand(CommandArgs args);
  int InsertSubTaskLastCommand(CommandArgs args);
  int ClearTaskListCommand(CommandArgs args);
  int ClearSubTaskListCommand(CommandArgs args);
  int SuspendCommand(CommandArgs args);
  int ResumeCommand(CommandArgs args);

  // Links (AIPlayer.cpp).
  void LinkChildren();
  void ForgetChild(const Object* child);
  void FindVisionGraph(Space* space);
  void CreatePhysics();
  void StartChildrenPhysics();
  void CarryChildren();
  void AnimationStarted(std::int32_t index);
  void OpenTouchedDoor();
  void SetYawFromAxis();
  const std::string& Animation(int index) const { return settings_.animations[static_cast<std::size_t>(index)]; }

  // Tasks (AIPlayerTasks.cpp).
  // A new task of the type, or null for a type outside 1 to 15.
  std::unique_ptr<AITask> CreateTask(AITaskType type);
  void BeginTask(AITaskType type, Object* target, bool needsTarget);
  void InsertPending(int list, bool first, const char* operation);
  // The task lists' bytes charged anew after a list is emptied or moved.
  void ChargeTasks();
  void AppendPrimaryTask(AITaskType type, Object* target, const std::string& name, float time);
  void ClearTaskList(int list);
  // Requeues or deletes the first task with finish, then starts the first.
  void StartTask(int list, bool finish);
  // Finishes the list's first task only when it is still the one given.
  void FinishTask(int list, std::uint32_t serial);
  void StartFirstTask(AITask& task);
  void StartAttack(AITask& task);
  void StartEnterTransport(AITask& task);
  void StepTaskLists(float dt, bool& move);
  void StepTask(int list, float dt, bool& move);
  void RefreshTarget(Object& target);
  void StepAttack(int list, AITask& task);
  void StepAlign(int list, AITask& task, Object& target, float dt);
  void StepMoveTask(int list, AITask& task, float dt);
  void SearchPath(Object& target);
  void Steer(AITask& task, float dt);
  void Arrive(int list, AITask& task);

  // What the AI does and knows while it runs: links to its children, its
  // tasks and path, its motion. A copy starts with none of it.
  struct Runtime {
    SkinPlayback skinMesh;
    ObjectRef<Sound> speaker;
    ObjectRef<> items;
    ObjectRef<Bone> shadowBoneA, shadowBoneB;
    ObjectRef<Bone> leftHandBone, rightHandBone, headBone, spineBone;
    ObjectRef<> leftHand, rightHand, head, spine2;
    Vector4 lookTarget{};
    Quaternion savedHeadRotation{0, 0, 0, 0};
    Vector3 rootVelocity{};
    Vector3 forward{};
    std::int32_t noSteer = 0;
    Vector3 noSteerStart{};
    ObjectRef<> touchedCharacter;
    float avoidTimer = 0;
    ObjectRef<Door> touchedDoor;
    std::array<AITaskList, kTaskListCount> taskLists;
    // What the task lists hold, charged to the memory budget.
    MemoryCharge taskCharge;
    std::unique_ptr<AITask> pendingTask;
    std::int32_t pendingListIndex = 0;
    std::uint32_t nextSerial = 0;
    ObjectRef<> target;
    Vector3 targetPosition{};
    Vector3 targetDirection{};
    float targetDistance = 0;
    std::unique_ptr<PathRecord> path;
    ObjectRef<VisionGraph> visionGraph;
    float replanTimer = 0;
    std::int32_t walkPace = 0;
    float groundHeight = 0;
    std::int32_t onGround = 0;
    // The ground shadow, drawn from the frame's state: its plane (shared by
    // every character), placement, colour (white at the fade's alpha) and
    // fade, which a copy starts at 0.
    ResourceRef shadowMesh;
    Matrix4 shadowMatrix;
    gfx::Material shadowParams{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0};
    float shadowAlpha = 0;
  };

  AIPlayerSettings settings_;
  // The heading: a copy faces the way its source does.
  float yaw_ = 0;
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (AIPlayerDocs.cpp) to the registry.
void DescribeAIPlayer();

}  // namespace tge
