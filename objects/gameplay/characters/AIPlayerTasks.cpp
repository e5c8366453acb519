// AIPlayer's tasks: the commands that build, adjust, insert and clear them,
// starting a task when it becomes the first of its list, and the per-frame
// step of every task type, walking along paths from the vision graph.
//
// A step that calls out (a hit sent to the target, an event) may run
// scripts that edit the lists, so it finishes its task only while that task
// is still the first of its list.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/object/StorageCharge.h"
#include "core/math/Angles.h"
#include "objects/gameplay/characters/AIPlayer.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/navigation/PathRecord.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"

namespace tge {

namespace {

// A task in its list: the task, the list's two links and its name.
std::size_t TaskBytes(const AITask& task) { return sizeof(AITask) + 2 * sizeof(void*) + task.name.capacity(); }

// kPi, kTwoPi and kFastTurn are turn rates in radians per second; each is multiplied by dt before
// it is passed to TurnAngleTowards.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFastTurn = 12.566371f;
// Seconds added to an animation's playing length when a task takes its time from it, so a 1.3 s
// animation gives a time of 1.5 s.
constexpr float kAnimationTail = 0.2f;
// MoveTo speeds: only a task faster than kWalkSpeed may play the run animation, and any task below
// kRunSpeed is held at walk pace.
constexpr float kWalkSpeed = 0.5f;
constexpr float kRunSpeed = 1.0f;
constexpr float kTurnAtTime = 1.0f;
constexpr float kLookAtTime = 20.0f;
// Sentinels for the AITask fields: TurnAt and LookAt never time out while time is kInfinite, and a
// loopCount of kEndless never counts down to 0.
constexpr float kInfinite = -1.0f;
constexpr std::int32_t kEndless = -1;

// Walking.
constexpr float kNearTarget = 1.5f;
// kArrival is the distance at which MoveTo arrives; during the first kAttackDelay seconds of a
// walk, arrival at a player does not attack and turns use kFastTurn.
constexpr float kArrival = 0.9f;
constexpr float kAttackDelay = 0.5f;
// kReplanTime is the seconds between path searches, kEyeHeight raises path points, kMinReach is
// the smallest waypoint reach, and kStepHeight is the height change that forces walk pace.
constexpr float kReplanTime = 4.0f;
constexpr float kEyeHeight = 0.5f;
constexpr float kMinReach = 1.2f;
constexpr float kStepHeight = 0.4f;
// A touched character whose direction has a dot product above kAvoidAhead with the AI's forward
// axis starts kAvoidTime seconds of turning by kAvoidTurn.
constexpr float kAvoidAhead = 0.4f;
constexpr float kAvoidTime = 0.2f;
constexpr float kAvoidTurn = 0.05f;
// How far past a connection the extra waypoint is placed; the same value is also its radius.
constexpr float kBeyondConnection = 1.0f;

// Attacking.
constexpr float kStrikeTime = 0.4f;
// An attack strikes once elapsed passes kStrikeTime while the target is nearer than kStrikeReach.
constexpr float kStrikeReach = 2.0f;
constexpr float kLookHeight = 1.5f;

// Seconds that Align and EnterTransport run before they finish.
constexpr float kStepDuration = 1.0f;

// Tasks that are about their target finish once it is missing or gone.
bool NeedsTarget(AITaskType type) {
  // StepTask finishes a task of these types on the frame its target reference yields null, so
  // their step code can dereference the target.
  switch (type) {
    case AITaskType::kMoveTo:
    case AITaskType::kAttack:
    case AITaskType::kAlign:
    case AITaskType::kTurnAt:
    case AITaskType::kEnterTransport:
    case AITaskType::kLookAt: return true;
    default: return false;
  }
}

Vector3 Raised(Vector3 point, float height) {
  point.y += height;
  return point;
}

// Spaces one inside the other, or inside one parent, need no connection.
bool SameRoom(const Space* a, const Space* b) {
  // Example: a Space whose parent is the other Space, or two Spaces with the same parent, count as
  // one room; two different Spaces that both have no parent never do.
  if (a == b) return true;
  const Space* parentA = a->GetParentSpace();
  const Space* parentB = b->GetParentSpace();
  if (parentA == nullptr && parentB == nullptr) return false;
  return parentA == b || parentB == a || parentA == parentB;
}

// Ignores y, so raising both points with Raised leaves the result unchanged.
float HorizontalDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

std::unique_ptr<AITask> AIPlayer::CreateTask(AITaskType type) {
  // Only types kIdle to kLookAt are built; any other value returns null.
  const auto value = static_cast<std::uint32_t>(type);
  if (value < static_cast<std::uint32_t>(AITaskType::kIdle) || value > static_cast<std::uint32_t>(AITaskType::kLookAt)) {
    return nullptr;
  }
  auto task = std::make_unique<AITask>();
  task->type = type;
  // Each created task takes the next serial, so a later task gets a number different from the
  // tasks before it.
  task->serial = ++run_.nextSerial;
  return task;
}

// Replaces (and frees) a pending task that was never inserted.
void AIPlayer::BeginTask(AITaskType type, Object* target, bool needsTarget) {
  // A targeted command given a null object returns before touching pendingTask, so an earlier
  // pending task stays pending; otherwise the previous pending task is replaced.
  if (needsTarget && target == nullptr) return;
  run_.pendingTask = CreateTask(type);
  if (run_.pendingTask != nullptr) run_.pendingTask->target.Set(target);
}

template <AITaskType Type>
int AIPlayer::BeginTargetTaskCommand(CommandArgs args) {
  // The task waits in pendingTask until an insert command places it in a list.
  BeginTask(Type, args.GetPointer<Object>(), true);
  return 1;
}

template <AITaskType Type>
int AIPlayer::BeginNamedTaskCommand(CommandArgs args) {
  BeginTask(Type, nullptr, false);
  // For these types the name is the animation that StartTask plays.
  if (run_.pendingTask != nullptr) run_.pendingTask->name = args.AsString();
  return 1;
}

// The command table (AIPlayer.cpp) names these.
template int AIPlayer::BeginTargetTaskCommand<AITaskType::kObject>(CommandArgs);
template int AIPlayer::BeginTargetTaskCommand<AITaskType::kAlign>(CommandArgs);
template int AIPlayer::BeginTargetTaskCommand<AITaskType::kEnterTransport>(CommandArgs);
template int AIPlayer::BeginNamedTaskCommand<AITaskType::kPerform>(CommandArgs);
template int AIPlayer::BeginNamedTaskCommand<AITaskType::kAnimation>(CommandArgs);

int AIPlayer::BeginWalkToCommand(CommandArgs args) {
  BeginTask(AITaskType::kMoveTo, args.GetPointer<Object>(), true);
  // Walk and run differ only in speed, which Steer and StepMoveTask read to choose the pace and
  // the animation.
  if (run_.pendingTask != nullptr) run_.pendingTask->speed = kWalkSpeed;
  return 1;
}

int AIPlayer::BeginRunToCommand(CommandArgs args) {
  BeginTask(AITaskType::kMoveTo, args.GetPointer<Object>(), true);
  if (run_.pendingTask != nullptr) run_.pendingTask->speed = kRunSpeed;
  return 1;
}

int AIPlayer::BeginIdleCommand(CommandArgs) {
  BeginTask(AITaskType::kIdle, nullptr, false);
  // Since no time is set here, StartTask plays the idle animation and takes its length as the
  // task's time.
  if (run_.pendingTask != nullptr) run_.pendingTask->name = Animation(kAIIdle);
  return 1;
}

int AIPlayer::BeginTurnAtCommand(CommandArgs args) {
  BeginTask(AITaskType::kTurnAt, args.GetPointer<Object>(), true);
  // This is only a default time; SetTaskTime can overwrite it before the task is inserted.
  if (run_.pendingTask != nullptr) run_.pendingTask->time = kTurnAtTime;
  return 1;
}

// Takes no argument, so it reads none.
int AIPlayer::BeginExitTransportCommand(CommandArgs) {
  BeginTask(AITaskType::kExitTransport, nullptr, false);
  return 1;
}

int AIPlayer::BeginLookAtCommand(CommandArgs args) {
  BeginTask(AITaskType::kLookAt, args.GetPointer<Object>(), true);
  if (run_.pendingTask != nullptr) run_.pendingTask->time = kLookAtTime;
  return 1;
}

int AIPlayer::SetTaskTimeCommand(CommandArgs args) {
  // The set-up commands change only the pending task and do nothing when none is pending.
  if (run_.pendingTask != nullptr) run_.pendingTask->time = args.Get<float>();
  return 1;
}

int AIPlayer::SetTaskTimeInfiniteCommand(CommandArgs) {
  if (run_.pendingTask != nullptr) run_.pendingTask->time = kInfinite;
  return 1;
}

int AIPlayer::SetTaskLoopCommand(CommandArgs args) {
  // Under StartTask a count of 0 or 1 removes the task at its first finish and 2 runs it twice;
  // any negative count never reaches 0, so the task repeats.
  if (run_.pendingTask != nullptr) run_.pendingTask->loopCount = args.Get<std::int32_t>();
  return 1;
}

int AIPlayer::SetTaskLoopInfiniteCommand(CommandArgs) {
  if (run_.pendingTask != nullptr) run_.pendingTask->loopCount = kEndless;
  return 1;
}

int AIPlayer::InsertTaskFirstCommand(CommandArgs) {
  InsertPending(0, true, "AIPlayerInsertTaskFirst");
  return 1;
}

int AIPlayer::InsertTaskLastCommand(CommandArgs) {
  InsertPending(0, false, "AIPlayerInsertTaskLast");
  return 1;
}

// Only the five active lists take sub-tasks: a larger index inserts
// nothing and the task stays pending.
int AIPlayer::InsertSubTaskFirstCommand(CommandArgs args) {
  const auto list = args.Get<std::uint32_t>();
  // Example: index 2 inserts into active list 2, and pendingListIndex reports 2 while the task
  // starts.
  if (list < kActiveLists) InsertPending(static_cast<int>(list), true, "AIPlayerInsertSubTaskFirst");
  return 1;
}

int AIPlayer::InsertSubTaskLastCommand(CommandArgs args) {
  const auto list = args.Get<std::uint32_t>();
  if (list < kActiveLists) InsertPending(static_cast<int>(list), false, "AIPlayerInsertSubTaskLast");
  return 1;
}

int AIPlayer::ClearTaskListCommand(CommandArgs) {
  ClearTaskList(0);
  return 1;
}

// n from 0 to 5 clears list n + 1 of the ten (the last two are suspended
// lists); larger n nothing.
int AIPlayer::ClearSubTaskListCommand(CommandArgs args) {
  const auto n = args.Get<std::uint32_t>();
  if (n <= 5) ClearTaskList(static_cast<int>(n) + 1);
  return 1;
}

// Neither starts a task: a resumed first task goes on where it was.
int AIPlayer::SuspendCommand(CommandArgs) {
  // Each active list i replaces the old contents of list i + kActiveLists and is left empty; the
  // moved tasks keep their elapsed times.
  for (int i = 0; i < kActiveLists; ++i) {
    AITaskList& suspended = run_.taskLists[static_cast<std::size_t>(i + kActiveLists)];
    suspended.clear();
    suspended.splice(suspended.end(), run_.taskLists[static_cast<std::size_t>(i)]);
  }
  ChargeTasks();
  return 1;
}

int AIPlayer::ResumeCommand(CommandArgs) {
  // The old contents of the active lists are dropped, and the suspended tasks move back into them.
  for (int i = 0; i < kActiveLists; ++i) {
    AITaskList& active = run_.taskLists[static_cast<std::size_t>(i)];
    active.clear();
    active.splice(active.end(), run_.taskLists[static_cast<std::size_t>(i + kActiveLists)]);
  }
  ChargeTasks();
  return 1;
}

void AIPlayer::InsertPending(int list, bool first, const char* operation) {
  if (run_.pendingTask == nullptr) return;
  // The check covers the total after insertion; if ChargeStorageGrowth refuses, nothing is
  // inserted and the task stays pending.
  const std::size_t bytes = run_.taskCharge.Bytes() + TaskBytes(*run_.pendingTask);
  if (!ChargeStorageGrowth(*this, run_.taskCharge, bytes, operation)) return;
  AITaskList& tasks = run_.taskLists[static_cast<std::size_t>(list)];
  // pendingListIndex names the target list only while StartTask runs, then goes back to 0.
  run_.pendingListIndex = list;
  if (first) {
    tasks.push_front(std::move(*run_.pendingTask));
  } else {
    tasks.push_back(std::move(*run_.pendingTask));
  }
  run_.pendingTask.reset();
  // Only a task that became the front is started: one inserted first, or one appended to an empty
  // list. A task pushed in front of a running one does not finish it; that task keeps its elapsed
  // time and is started again when it returns to the front.
  if (first || tasks.size() == 1) StartTask(list, false);
  run_.pendingListIndex = 0;
}

void AIPlayer::AppendPrimaryTask(AITaskType type, Object* target, const std::string& name, float time) {
  // The AI's own steps queue follow-up tasks here. This charges storage without the growth check
  // and never starts the task, which waits its turn at the back of list 0.
  std::unique_ptr<AITask> task = CreateTask(type);
  if (task == nullptr) return;
  task->target.Set(target);
  task->name = name;
  task->time = time;
  run_.taskCharge.Set(run_.taskCharge.Bytes() + TaskBytes(*task));
  run_.taskLists[0].push_back(std::move(*task));
}

void AIPlayer::ClearTaskList(int list) {
  run_.taskLists[static_cast<std::size_t>(list)].clear();
  ChargeTasks();
}

void AIPlayer::ChargeTasks() {
  // The charge is recomputed from scratch over every list, suspended ones included.
  std::size_t bytes = 0;
  for (const AITaskList& tasks : run_.taskLists) {
    for (const AITask& task : tasks) bytes += TaskBytes(task);
  }
  run_.taskCharge.Set(bytes);
}

void AIPlayer::StartTask(int list, bool finish) {
  AITaskList& tasks = run_.taskLists[static_cast<std::size_t>(list)];
  if (tasks.empty()) return;
  // With finish set, the front task counts one run. Example: a loopCount of 2 becomes 1, elapsed
  // resets and the task moves to the back; at the next finish it reaches 0 and is removed, and its
  // bytes are uncharged.
  if (finish) {
    AITask& done = tasks.front();
    if (done.loopCount > 0) --done.loopCount;
    if (done.loopCount != 0) {
      done.elapsed = 0;
      tasks.splice(tasks.end(), tasks, tasks.begin());
    } else {
      run_.taskCharge.Set(run_.taskCharge.Replaced(TaskBytes(done), 0));
      tasks.pop_front();
    }
    if (tasks.empty()) return;
  }
  AITask& task = tasks.front();
  switch (task.type) {
    case AITaskType::kIdle:
      run_.skinMesh.PlayNow(task.name);
      // A time of 0 means the animation's length plus kAnimationTail; a time that was set is kept.
      if (task.time == 0) task.time = run_.skinMesh.PlayingLength() + kAnimationTail;
      break;
    case AITaskType::kPerform:
    case AITaskType::kAnimation:
      run_.skinMesh.PlayNow(task.name);
      run_.skinMesh.PlayNext(Animation(kAIIdle));
      if (task.time == 0) task.time = run_.skinMesh.PlayingLength() + kAnimationTail;
      break;
    case AITaskType::kMoveTo: run_.skinMesh.PlayNow(Animation(kAIWalk)); break;
    case AITaskType::kAttack: StartAttack(task); break;
    case AITaskType::kGetHit:
    case AITaskType::kDie:
      run_.skinMesh.PlayNow(task.name);
      // Die queues the "Dead" animation and GetHit returns to idle; both always take their time
      // from the animation, overriding any time that was set.
      run_.skinMesh.PlayNext(task.type == AITaskType::kDie ? std::string("Dead") : Animation(kAIIdle));
      task.time = run_.skinMesh.PlayingLength() + kAnimationTail;
      break;
    case AITaskType::kAlign:
    case AITaskType::kTurnAt:
      // Only the primary list plays the walk-then-idle animation; turns in sub-lists leave the
      // animation alone.
      if (list == 0) {
        run_.skinMesh.PlayNow(Animation(kAIWalk));
        run_.skinMesh.PlayNext(Animation(kAIIdle));
      }
      break;
    case AITaskType::kEnterTransport: StartEnterTransport(task); break;
    case AITaskType::kRide:
      // Zeroing the local position and rotation puts the AI exactly on the seat it was moved
      // under.
      SetPosition({}, true);
      SetRotation({}, true);
      break;
    case AITaskType::kLookAt:
      // The head's rotation is saved when LookAt starts; with no head bone nothing is saved.
      if (const Bone* head = run_.headBone.Get()) run_.savedHeadRotation = head->GetRotation();
      break;
    default: break;
  }
}

void AIPlayer::FinishTask(int list, std::uint32_t serial) {
  const AITaskList& tasks = run_.taskLists[static_cast<std::size_t>(list)];
  // If the list is empty or its front has another serial, the task has already been replaced, and
  // nothing finishes.
  if (!tasks.empty() && tasks.front().serial == serial) StartTask(list, true);
}

// The entry's attack bits start the hand children, last: their start may
// run scripts.
void AIPlayer::StartAttack(AITask& task) {
  run_.skinMesh.PlayNow(task.name);
  run_.skinMesh.PlayNext(Animation(kAIWalk));
  task.time = run_.skinMesh.PlayingLength() + kAnimationTail;
  const SkinMesh* skin = run_.skinMesh.Get();
  // The entry is read after PlayNow, so its flags belong to the attack animation that was just
  // started.
  const SkinMeshAnimationEntry* entry = skin != nullptr ? skin->GetAnimationEntry(skin->GetCurrentEntryIndex()) : nullptr;
  if (entry == nullptr) return;
  const ObjectRef<> left = (entry->flags & kSkinEntryAttackLeftHand) != 0 ? run_.leftHand : ObjectRef<>();
  const ObjectRef<> right = (entry->flags & kSkinEntryAttackRightHand) != 0 ? run_.rightHand : ObjectRef<>();
  if (Object* hand = left.Get()) hand->Start();
  if (Object* hand = right.Get()) hand->Start();
}

// The AI becomes the child of the transport's "PlayerPosition" and rides.
void AIPlayer::StartEnterTransport(AITask& task) {
  Object* transport = task.target.Get();
  Object* seat = transport != nullptr ? transport->FindChildByName("PlayerPosition") : nullptr;
  ObjectHooks* hooks = GetObjectHooks();
  // Without a target, a "PlayerPosition" child or object hooks, nothing happens here, and StepTask
  // still finishes the task after kStepDuration.
  if (seat == nullptr || hooks == nullptr) return;
  if (transport->GetClassId() == kClassHorse) StartMount(*transport, run_.skinMesh.Get(), false);
  // Physics is released and stopped before the AI is moved under the seat.
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  if (!hooks->MoveObject(*this, *seat)) return;
  SetWSOrientation(false);
  SetPosition({}, true);
  SetRotation({}, true);
  // Ride waits in list 0 with infinite time and starts only once it reaches the front, after this
  // EnterTransport task has finished.
  AppendPrimaryTask(AITaskType::kRide, transport, "", kInfinite);
}

void AIPlayer::StepTaskLists(float dt, bool& move) {
  // Each frame steps only the front task of each active list, in order from list 0; tasks that
  // must hold the AI still clear move.
  for (int list = 0; list < kActiveLists; ++list) StepTask(list, dt, move);
}

void AIPlayer::StepTask(int list, float dt, bool& move) {
  AITaskList& tasks = run_.taskLists[static_cast<std::size_t>(list)];
  if (tasks.empty()) return;
  AITask& task = tasks.front();
  task.elapsed += dt;
  Object* target = task.target.Get();
  // Only the primary list refreshes the run_ target fields, but MoveTo and Attack read those
  // fields in whichever list they run.
  if (list == 0 && target != nullptr) RefreshTarget(*target);
  if (target == nullptr && NeedsTarget(task.type)) return StartTask(list, true);
  const bool timeUp = task.elapsed > task.time;
  switch (task.type) {
    case AITaskType::kIdle:
    case AITaskType::kPerform:
    case AITaskType::kAnimation:
      if (timeUp) StartTask(list, true);
      break;
    case AITaskType::kMoveTo: StepMoveTask(list, task, dt); break;
    case AITaskType::kAttack: StepAttack(list, task); break;
    case AITaskType::kGetHit:
      if (!timeUp) break;
      // After the hit, the AI chases the last primary target; the chase is queued before GetHit
      // finishes, so StartTask can pick it up as the next front.
      AppendPrimaryTask(AITaskType::kMoveTo, run_.target.Get(), "", 0);
      StartTask(list, true);
      break;
    case AITaskType::kAlign: StepAlign(list, task, *target, dt); break;
    case AITaskType::kTurnAt:
      // Faces the target at pi radians per second.
      TurnAngleTowards(yaw_, Vector3YawBetween(target->GetPositionWS(), GetPositionWS()), dt * kPi, nullptr);
      if (task.time != kInfinite && timeUp) StartTask(list, true);
      break;
    case AITaskType::kEnterTransport:
      move = false;
      // EnterTransport holds the AI still for kStepDuration, and Ride holds it still for as long
      // as it runs.
      if (task.elapsed > kStepDuration) StartTask(list, true);
      break;
    case AITaskType::kRide: move = false; break;
    case AITaskType::kLookAt: {
      const Vector3 at = target->GetPositionWS();
      run_.lookTarget = {at.x, at.y + kLookHeight, at.z, 1.0f};
      if (task.time != kInfinite && timeUp) StartTask(list, true);
      break;
    }
    default: break;  // Die never finishes; types 3, 4 and ExitTransport wait.
  }
}

void AIPlayer::RefreshTarget(Object& target) {
  run_.target.Set(&target);
  // Distance and unit direction are measured from the AI to the target.
  run_.targetPosition = target.GetPositionWS();
  Vector3 away;
  Vector3Subtract(away, run_.targetPosition, GetPositionWS());
  run_.targetDistance = Vector3Length(away);
  Vector3Normalize(run_.targetDirection, away);
}

void AIPlayer::StepAttack(int list, AITask& task) {
  // Example: a 1.0 s attack animation gives a time of 1.2 s. A target within 2.0 units after 0.4 s
  // is struck once; if it stays farther, the attack ends at 1.2 s and a new chase is queued.
  if (task.elapsed > kStrikeTime && run_.targetDistance < kStrikeReach) {
    // The serial is saved because the hit command can run scripts that change the lists.
    const std::uint32_t serial = task.serial;
    HitMessage hit{this, run_.targetPosition, run_.targetDirection, settings_.damage, settings_.damageGroup, settings_.hitExtra};
    // The target is non-null here, since StepTask finishes an attack whose target is gone.
    task.target.Get()->ExecuteCommand(kApplyHit, &hit);
    AppendPrimaryTask(AITaskType::kMoveTo, run_.target.Get(), "", 0);
    return FinishTask(list, serial);
  }
  if (task.elapsed <= task.time) return;
  AppendPrimaryTask(AITaskType::kMoveTo, run_.target.Get(), "", 0);
  StartTask(list, true);
}

void AIPlayer::StepAlign(int list, AITask& task, Object& target, float dt) {
  TurnAngleTowards(yaw_, Vector3YawFlat(target.GetAxisZWS()), dt * kPi, nullptr);
  Vector3 position;
  // The lerp factor is elapsed itself, measured from the current position each frame, so the AI
  // covers a growing share of the remaining distance as time passes.
  SetPosition(Vector3Lerp(position, GetPositionWS(), target.GetPositionWS(), task.elapsed), true);
  if (task.elapsed > kStepDuration) StartTask(list, true);
}

void AIPlayer::StepMoveTask(int list, AITask& task, float dt) {
  // The path record is created on the first MoveTo step and then kept, with its waypoints, across
  // tasks.
  if (run_.path == nullptr) run_.path = std::make_unique<PathRecord>();
  run_.replanTimer += dt;
  Object& target = *task.target.Get();
  // A new search runs only beyond kNearTarget and with a vision graph, and only when the path is
  // empty or kReplanTime seconds have passed since the last search.
  if (run_.targetDistance > kNearTarget && run_.visionGraph && (run_.path->waypoints.empty() || run_.replanTimer > kReplanTime)) {
    SearchPath(target);
  }
  Object* touched = run_.touchedCharacter.Get();
  if (touched != nullptr && run_.noSteer == 0) {
    Vector3 away, toward;
    Vector3Normalize(toward, Vector3Subtract(away, touched->GetPositionWS(), GetPositionWS()));
    // A touched character roughly ahead of the AI restarts the avoidance timer, and Steer
    // sidesteps while the timer stays positive.
    if (Vector3Dot(toward, GetAxisZWS()) > kAvoidAhead) run_.avoidTimer = kAvoidTime;
  }
  run_.avoidTimer -= dt;
  Steer(task, dt);
  if (run_.targetDistance <= kNearTarget) {
    // Near the target the path is ignored: the AI turns straight at the target, and walkPace is
    // then forced to walk.
    const float rate = run_.walkPace == 1 ? kPi : kTwoPi;
    TurnAngleTowards(yaw_, Vector3YawBetween(run_.targetPosition, GetPositionWS()), dt * rate, nullptr);
    run_.walkPace = 1;
  }
  // The run animation plays only at run pace on a task faster than walking; every other case plays
  // the walk.
  run_.skinMesh.PlayNext(Animation(run_.walkPace == 0 && task.speed > kWalkSpeed ? kAIRun : kAIWalk));
  if (run_.targetDistance < kArrival) Arrive(list, task);
}

// Across Spaces the search aims at the connection between them and one
// waypoint is added beyond it, so the walk carries on into the next Space.
void AIPlayer::SearchPath(Object& target) {
  run_.replanTimer = 0;
  // Both ends are raised by kEyeHeight before the vision graph is searched.
  const Vector3 start = Raised(GetPositionWS(), kEyeHeight);
  Vector3 goal = Raised(target.GetPositionWS(), kEyeHeight);
  Space* own = GetSpace();
  Space* other = target.GetSpace();
  // Example: with the AI in room A and the target in room B, neither parent nor sibling, the goal
  // becomes the Space that A reports as its connection to B.
  Space* connection = own != nullptr && other != nullptr && !SameRoom(own, other) ? own->FindConnection(other) : nullptr;
  if (connection != nullptr) goal = Raised(connection->GetPositionWS(), kEyeHeight);
  run_.visionGraph->FindPath(start, goal, *run_.path);
  if (connection == nullptr) return;
  const std::deque<PathWaypoint>& waypoints = run_.path->waypoints;
  Vector3 direction, along;
  // The direction past the connection comes from the path's last segment when there are at least
  // three waypoints; otherwise it runs straight from start to goal.
  if (waypoints.size() >= 3) {
    Vector3Subtract(along, waypoints.back().position, waypoints[waypoints.size() - 2].position);
  } else {
    Vector3Subtract(along, goal, start);
  }
  Vector3Normalize(direction, along);
  Vector3 beyond;
  // Example: reaching a goal at (10, 0.5, 0) while heading along +x adds a waypoint at (11, 0.5,
  // 0) with radius kBeyondConnection.
  run_.path->waypoints.push_back({Vector3Add(beyond, goal, direction), kBeyondConnection});
}

void AIPlayer::Steer(AITask& task, float dt) {
  std::deque<PathWaypoint>& waypoints = run_.path->waypoints;
  // While avoiding, and when steering is allowed, the AI turns toward a yaw kAvoidTurn past its
  // own and ignores the path for this frame.
  if (run_.avoidTimer > 0 && run_.noSteer == 0) {
    TurnAngleTowards(yaw_, yaw_ + kAvoidTurn, dt * kPi, nullptr);
    return;
  }
  if (run_.targetDistance <= kNearTarget || waypoints.empty()) return;
  const PathWaypoint reached = waypoints.front();
  // A waypoint counts as reached within half its radius, but never less than kMinReach: a radius
  // of 4 gives 2.0, and a radius of 1 gives 1.2.
  const float reach = std::max(reached.radius * 0.5f, kMinReach);
  run_.walkPace = 0;
  if (HorizontalDistance(Raised(GetPositionWS(), kEyeHeight), reached.position) < reach) {
    waypoints.pop_front();
    // On a task faster than walking, a height change above kStepHeight between the reached
    // waypoint and the next one switches to walk pace; the next height is the mean of the next two
    // waypoints when two remain.
    if (task.speed > kWalkSpeed && !waypoints.empty()) {
      const float next =
          waypoints.size() >= 2 ? (waypoints[0].position.y + waypoints[1].position.y) / 2 : waypoints[0].position.y;
      if (std::abs(next - reached.position.y) > kStepHeight) run_.walkPace = 1;
    }
  }
  if (task.speed < kRunSpeed) run_.walkPace = 1;
  if (waypoints.empty()) return;
  // In the first kAttackDelay seconds the turn uses kFastTurn; after that it turns at pi when
  // walking and at 2pi when running.
  const float rate = task.elapsed < kAttackDelay ? kFastTurn : (run_.walkPace == 1 ? kPi : kTwoPi);
  TurnAngleTowards(yaw_, Vector3YawBetween(waypoints.front().position, GetPositionWS()), dt * rate, nullptr);
}

// At a first-person player the walk becomes an attack, though not in the
// walk's first half second.
void AIPlayer::Arrive(int list, AITask& task) {
  const Object* target = task.target.Get();
  // Only the first-person player class leads to an attack; for any other target the walk simply
  // finishes.
  const bool player = target != nullptr && target->GetClassId() == kClassPlayerFPS;
  // Too early: the waypoints are dropped but the MoveTo task keeps running, and it can arrive
  // again on a later frame once elapsed passes kAttackDelay.
  if (player && task.elapsed <= kAttackDelay) {
    run_.path->waypoints.clear();
    return;
  }
  if (player) AppendPrimaryTask(AITaskType::kAttack, run_.target.Get(), "Attack", 0);
  StartTask(list, true);
  // Waypoints are cleared after StartTask, so whatever runs next does not inherit this walk's
  // path.
  run_.path->waypoints.clear();
}

}  // namespace tge
