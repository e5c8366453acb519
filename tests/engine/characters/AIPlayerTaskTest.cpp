// AIPlayer tasks on the small skinned figure, without physics but for the
// copy's: insert orders, loop counts, task times, clearing and suspending
// lists, the bounds of the sub-task inserts, targets that go away, hits,
// the attack on a first-person player and a copy of a running AI.
#include <gtest/gtest.h>

#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/AIPlayer.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/scene/animation/Bone.h"
#include "tests/engine/characters/CharacterFixture.h"

namespace tge::test {
namespace {

// Takes the hits sent to it, with the class id of a first-person player.
class FakePlayer : public Object {
 public:
  // The class id kClassPlayerFPS is what the attack test below depends on; apart from that id, the
  // fake is a plain Object.
  FakePlayer() : Object(kClassPlayerFPS) {}
  // Each kApplyHit message is copied by value before the command goes on to Object, so the base
  // handling still runs. The args are read as a HitMessage, which means they must point at one.
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kApplyHit) hits.push_back(*static_cast<HitMessage*>(args));
    return Object::ExecuteCommand(id, args);
  }
  // Hits are kept in the order they arrived; the attack test expects exactly one of them after the
  // wind-up.
  std::vector<HitMessage> hits;
};

class AIPlayerTaskTest : public CharacterFixture {
 protected:
  // Only the AI is precalculated and started, in that order; the room's physics is not started
  // here, unlike the copy test, which calls Start(*room).
  AIPlayer& Ready(const Vector3& at = {}) {
    AIPlayer& ai = AddAI(*room, "AI", at);
    ai.Precalculate();
    ai.Start();
    return ai;
  }

  // A bodiless object that serves as a task target; its position is set in the room's frame
  // (false) rather than in world space.
  Object& Marker(const Vector3& at) {
    Object& marker = AddOwn<Object>(*room, "Marker");
    marker.SetPosition(at, false);
    return marker;
  }

  // The command receives the address of a local Object*, so a null target arrives as a pointer to
  // null; with RunTo, that leaves no pending task.
  static void Begin(AIPlayer& ai, std::uint32_t command, Object* target) { ai.ExecuteCommand(command, &target); }
  // The time is sent after the begin so that it lands on the pending idle task. A time of 0 lets
  // the task take its length from the animation, which is 1.2 s for Idle.
  static void BeginIdle(AIPlayer& ai, float time) {
    Send(ai, AIPlayer::kAIPlayerBeginTaskIdle);
    Send(ai, AIPlayer::kSetAIPlayerTaskTime, time);
  }
  // The command takes a std::string*, so the const name is copied into a local first.
  static void BeginAnimation(AIPlayer& ai, const std::string& name) {
    std::string text = name;
    ai.ExecuteCommand(AIPlayer::kAIPlayerBeginTaskAnimation, &text);
  }
  // Returns a reference into the skin mesh, so read it at once, before the next step changes the
  // animation.
  static const std::string& Playing(AIPlayer& ai) { return ai.GetSkinMesh()->GetCurrentAnimationName(); }
  // The other HitMessage fields, including the attacker, keep their default values.
  static HitMessage Hit(float damage, std::uint32_t group, const Vector3& at = {}) {
    HitMessage hit;
    hit.damage = damage;
    hit.damageGroup = group;
    hit.position = at;
    return hit;
  }
};

// Insert first interrupts the running idle; the idle stays second in the list with the time it had
// already run.
TEST_F(AIPlayerTaskTest, InsertLastWaitsForTheRunningTaskAndInsertFirstRunsAtOnce) {
  AIPlayer& ai = Ready();
  BeginIdle(ai, 0.5f);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  BeginAnimation(ai, "Wave");
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kIdle, AITaskType::kAnimation}));
  EXPECT_EQ(Playing(ai), "Idle");
  Run(ai, 0.4);
  BeginAnimation(ai, "Gethit");
  Send(ai, AIPlayer::kAIPlayerInsertTaskFirst);
  EXPECT_EQ(Playing(ai), "Gethit");
  ASSERT_EQ(Types(ai.GetTaskList(0)),
            (std::vector{AITaskType::kAnimation, AITaskType::kIdle, AITaskType::kAnimation}));
  // The interrupted idle holds about 0.4 s of elapsed time. It resumes from there rather than from
  // zero.
  EXPECT_NEAR(std::next(ai.GetTaskList(0).begin())->elapsed, 0.4f, 0.02f);
  Run(ai, 0.75);  // Gethit's 0.5 s + 0.2 s
  EXPECT_EQ(Playing(ai), "Idle");
  Run(ai, 0.55);
  EXPECT_EQ(Playing(ai), "Wave");
  // Each insert uses up the pending task, so once all the queued tasks have run, none is left
  // pending.
  EXPECT_EQ(ai.GetPendingTask(), nullptr);
}

TEST_F(AIPlayerTaskTest, LoopCountsRequeueTheTaskAtTheEndOfItsList) {
  struct Case {
    std::int32_t loops;
    int runs;  // -1: still cycling
  };
  // A loop count of 0 runs once, like 1. A count of -1 requeues forever, until the 60-frame cap
  // stops the loop.
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.loops);
    AIPlayer& ai = Ready();
    BeginIdle(ai, 0.1f);  // finishes in the third frame of 0.05 s
    Send(ai, AIPlayer::kSetAIPlayerTaskLoop, c.loops);
    Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
    int frames = 0;
    while (!ai.GetTaskList(0).empty() && frames < 60) {
      Step(ai, 0.05);
      ++frames;
    }
    // Each run takes three frames, so frames / 3 gives the number of runs. For example, 3 loops
    // end after 9 frames, which gives 3 runs.
    EXPECT_EQ(c.runs, ai.GetTaskList(0).empty() ? frames / 3 : -1);
    // Each case's AI is deleted so that the next case's Ready starts in a room without it.
    ai.Delete(false);
  }
}

TEST_F(AIPlayerTaskTest, TaskTimesFollowTheAnimationOrAreInfinite) {
  AIPlayer& ai = Ready();
  Object& marker = Marker({0, 0, 5});
  BeginIdle(ai, 0);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  // An idle with time 0 takes the Idle animation's 1.2 s, while Wave gives 1.0 s.
  EXPECT_FLOAT_EQ(ai.GetTaskList(0).front().time, 1.2f);
  Send(ai, AIPlayer::kAIPlayerClearTaskList);
  BeginAnimation(ai, "Wave");
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  EXPECT_FLOAT_EQ(ai.GetTaskList(0).front().time, 1.0f);
  Send(ai, AIPlayer::kAIPlayerClearTaskList);

  BeginIdle(ai, 0);
  // An infinite idle still ends after a single step, whereas the infinite turn-at below is still
  // listed after 3 s.
  Send(ai, AIPlayer::kSetAIPlayerTaskTimeInfinite);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Step(ai);
  EXPECT_TRUE(ai.GetTaskList(0).empty());

  Begin(ai, AIPlayer::kAIPlayerBeginTaskTurnAt, &marker);
  Send(ai, AIPlayer::kSetAIPlayerTaskTimeInfinite);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Run(ai, 3);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kTurnAt}));
}

TEST_F(AIPlayerTaskTest, ClearSubTaskListCountsFromTheFirstSubTaskList) {
  struct Case {
    std::uint32_t n;
    int cleared;  // list index, -1 none
  };
  // n counts from the first sub-task list, so n 0 clears list 1 and n 5 clears list 6; n 6 clears
  // nothing.
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{4, 5}, Case{5, 6}, Case{6, -1}}) {
    SCOPED_TRACE(c.n);
    AIPlayer& ai = Ready();
    for (std::uint32_t list = 0; list < 5; ++list) {
      BeginIdle(ai, 10);
      Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, list);
    }
    // Suspending moves the five filled lists aside; the second round then refills lists 0 to 4, so
    // every list holds one task before the clear.
    Send(ai, AIPlayer::kAIPlayerSuspendPrimaryTaskGroup);
    for (std::uint32_t list = 0; list < 5; ++list) {
      BeginIdle(ai, 10);
      Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, list);
    }
    Send(ai, AIPlayer::kAIPlayerClearSubTaskList, c.n);
    for (int list = 0; list < AIPlayer::kTaskListCount; ++list) {
      EXPECT_EQ(ai.GetTaskList(list).size(), list == c.cleared ? 0u : 1u) << list;
    }
    ai.Delete(false);
  }
}

TEST_F(AIPlayerTaskTest, SubTaskInsertsBeyondTheActiveListsKeepTheTaskPending) {
  AIPlayer& ai = Ready();
  BeginIdle(ai, 1);
  // Inserts into lists 5, 9 and 100 are refused, and the same task stays pending through every
  // refusal until list 2 takes it.
  for (std::uint32_t list : {5u, 9u, 100u}) {
    Send(ai, AIPlayer::kAIPlayerInsertSubTaskFirst, list);
    Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, list);
    ASSERT_NE(ai.GetPendingTask(), nullptr) << list;
  }
  for (int list = 0; list < AIPlayer::kTaskListCount; ++list) EXPECT_TRUE(ai.GetTaskList(list).empty());
  Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, 2u);
  EXPECT_EQ(ai.GetPendingTask(), nullptr);
  EXPECT_EQ(ai.GetTaskList(2).size(), 1u);
}

// Suspending moves list 0's Wave into list 5. Resuming brings it back with the 0.3 s it had run,
// and Gethit keeps playing, so the resumed task does not start again.
TEST_F(AIPlayerTaskTest, SuspendedTasksResumeWhereTheyWereWithoutStartingAgain) {
  AIPlayer& ai = Ready();
  BeginAnimation(ai, "Wave");
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Run(ai, 0.3);
  Send(ai, AIPlayer::kAIPlayerSuspendPrimaryTaskGroup);
  EXPECT_TRUE(ai.GetTaskList(0).empty());
  ASSERT_EQ(ai.GetTaskList(5).size(), 1u);
  BeginAnimation(ai, "Gethit");
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Send(ai, AIPlayer::kAIPlayerResumePrimaryTaskGroup);
  ASSERT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kAnimation}));
  EXPECT_NEAR(ai.GetTaskList(0).front().elapsed, 0.3f, 0.02f);
  EXPECT_EQ(Playing(ai), "Gethit");
  EXPECT_TRUE(ai.GetTaskList(5).empty());
}

TEST_F(AIPlayerTaskTest, ScriptsBuildTheExitTransportTaskAndAReplacedPendingTaskIsFreed) {
  AIPlayer& ai = Ready();
  // The exit-transport begin replaces the idle still pending, so only the exit-transport task is
  // inserted.
  RunScriptText(ai, "this.AIPlayerBeginTaskIdle(); this.AIPlayerBeginTaskExitTransport(); "
                    "this.AIPlayerInsertTaskLast();", nullptr);
  Run(ai, 1);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kExitTransport}));
}

// A horse takes the AI on its "PlayerPosition", set to mount, and the AI
// plays the rider's half of each animation the horse starts.
TEST_F(AIPlayerTaskTest, AnAIMountsAHorseAndPlaysTheRidersAnimations) {
  AIPlayer& ai = Ready();
  Object& horse = *CreateObject(kClassHorse, nullptr, *room, "Horse");
  // Initializing the horse gives it the "PlayerPosition" child that the mounted AI is then
  // parented to.
  horse.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  Begin(ai, AIPlayer::kAIPlayerBeginTaskEnterTransport, &horse);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Run(ai, 0.2);
  EXPECT_EQ(static_cast<Horse&>(horse).GetState(), kHorseMount);
  EXPECT_EQ(ai.GetParent(), horse.FindChildByName("PlayerPosition"));
  EXPECT_EQ(ai.GetSkinMesh()->GetNextAnimationName(), "HorseIdle");
  std::string gait = "Trot";
  ai.ExecuteCommand(Horse::kHorseRiderAnimation, &gait);
  EXPECT_EQ(Playing(ai), "HorseTrot");
}

TEST_F(AIPlayerTaskTest, TasksWhoseTargetIsGoneFinishAtTheirNextStep) {
  AIPlayer& ai = Ready();
  Object& marker = Marker({0, 0, 8});
  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &marker);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Begin(ai, AIPlayer::kAIPlayerBeginSubTaskLookAt, &marker);
  Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, 1u);
  // RunTo with a null target makes no pending task; the walk and the look-at set up above are left
  // as they were.
  Begin(ai, AIPlayer::kAIPlayerBeginTaskRunTo, nullptr);
  EXPECT_EQ(ai.GetPendingTask(), nullptr);
  Run(ai, 0.2);
  EXPECT_EQ(ai.GetTarget(), &marker);
  // Deleting the target ends both the walk in list 0 and the look-at in list 1 at the next step,
  // and clears the AI's target.
  marker.Delete(false);
  Step(ai);
  EXPECT_TRUE(ai.GetTaskList(0).empty());
  EXPECT_TRUE(ai.GetTaskList(1).empty());
  EXPECT_EQ(ai.GetTarget(), nullptr);
}

TEST_F(AIPlayerTaskTest, AHitOnAnIdleAIPlaysTheReactionThenItsWalkWithoutTargetEnds) {
  AIPlayer& ai = Ready();
  // ApplyHit returns 1 when the hit is taken. Health drops from the starting 100 by the 10 damage,
  // and a get-hit reaction task is queued.
  EXPECT_EQ(ai.ApplyHit(Hit(10, 0)), 1);
  EXPECT_FLOAT_EQ(ai.GetSettings().health, 90);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kGetHit}));
  EXPECT_EQ(Playing(ai), "Gethit");
  // About 0.8 s covers the reaction; the step that follows finishes whatever the hit left in the
  // list.
  Run(ai, 0.8);
  Step(ai);
  EXPECT_TRUE(ai.GetTaskList(0).empty());
}

TEST_F(AIPlayerTaskTest, AHitWhileWalkingEndsTheWalkAndTheQueuedTaskRunsBeforeTheReaction) {
  AIPlayer& ai = Ready();
  Object& marker = Marker({0, 0, 8});
  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &marker);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  BeginAnimation(ai, "Wave");
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  Run(ai, 0.2);
  ai.ExecuteCommand(kApplyHit, nullptr);  // no block: ignored
  HitMessage hit = Hit(5, 0);
  ai.ExecuteCommand(kApplyHit, &hit);
  // The hit ends the walk, so the queued Wave plays first, and the get-hit reaction follows it.
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kAnimation, AITaskType::kGetHit}));
  EXPECT_EQ(Playing(ai), "Wave");
}

TEST_F(AIPlayerTaskTest, HitsScaleByGroupAndBoneAndStopAtZeroHealth) {
  struct Case {
    const char* what;
    float health, damage;
    std::uint32_t group;
    float groupMul, boneMul;
    float expected;
    int applied;
    AITaskType task;
  };
  // Worked cases: group 2 at a multiplier of 0.5 turns 10 into 5, leaving 95. A bone multiplier of
  // 2 turns 10 into 20, leaving 80. A health of 30 hit for 50 clamps to 0 and brings Die. Groups 0
  // and 33 take the damage unscaled, even a negative one.
  const Case cases[] = {
      {"group 0 unscaled", 100, 10, 0, 0, 1, 90, 1, AITaskType::kGetHit},
      {"group 33 unscaled, zero", 100, 0, 33, 0, 1, 100, 1, AITaskType::kGetHit},
      {"group 33 unscaled, negative", 100, -5, 33, 0, 1, 105, 1, AITaskType::kGetHit},
      {"group 2 halved", 100, 10, 2, 0.5f, 1, 95, 1, AITaskType::kGetHit},
      {"group 2 at zero", 100, 10, 2, 0, 1, 100, 0, AITaskType::kIdle},
      {"bone doubles", 100, 10, 2, 1, 2, 80, 1, AITaskType::kGetHit},
      {"clamped at 0", 30, 50, 0, 0, 1, 0, 1, AITaskType::kDie},
      {"already dead", 0, 10, 0, 0, 1, 0, 0, AITaskType::kIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AIPlayer& ai = Ready();
    Send(ai, AIPlayer::kSetAIPlayerHealth, c.health);
    Send(ai, AIPlayer::kSetAIPlayerCurrentGroupDamage, 1u);
    Send(ai, AIPlayer::kSetAIPlayerGroupDamageMul, c.groupMul);
    // The hit lands at the pelvis's world position, so the pelvis's damage multiplier applies to
    // it.
    Bone& pelvis = *static_cast<Bone*>(ai.FindChildByName("Pelvis"));
    Send(pelvis, Bone::kSetBoneEnableDamage, 1);
    Send(pelvis, Bone::kSetBoneDamageMul, c.boneMul);
    // The log is cleared so that Count sees only the health event raised by this case's hit.
    Log(ai).events.clear();
    EXPECT_EQ(ai.ApplyHit(Hit(c.damage, c.group, pelvis.GetPositionWS())), c.applied);
    EXPECT_FLOAT_EQ(ai.GetSettings().health, c.expected);
    EXPECT_EQ(Log(ai).Count(AIPlayer::kOnAIPlayerChangeHealth), c.applied);
    if (c.applied != 0) {
      ASSERT_EQ(ai.GetTaskList(0).size(), 1u);
      EXPECT_EQ(ai.GetTaskList(0).front().type, c.task);
    }
    ai.Delete(false);
  }
}

TEST_F(AIPlayerTaskTest, AFirstPersonPlayerReachedIsAttackedOnlyAfterHalfASecond) {
  AIPlayer& ai = Ready();
  auto& player = static_cast<FakePlayer&>(*room->AddChild(std::make_unique<FakePlayer>()));
  player.SetInheritOrientation(false);
  player.SetPosition({0, 0.5f, 0.6f}, false);
  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &player);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  // The player stands 0.6 away. Until half a second has passed the task stays MoveTo, and only
  // then does it become Attack.
  Run(ai, 0.45);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kMoveTo}));
  Run(ai, 0.1);
  ASSERT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kAttack}));
  EXPECT_EQ(Playing(ai), "Attack");
  // The attack lands one hit with 20 damage in group 1 at the player's position; after that, the
  // AI goes back to MoveTo.
  Run(ai, 0.45);
  ASSERT_EQ(player.hits.size(), 1u);
  EXPECT_EQ(player.hits[0].attacker, &ai);
  EXPECT_FLOAT_EQ(player.hits[0].damage, 20);
  EXPECT_EQ(player.hits[0].damageGroup, 1u);
  EXPECT_NEAR(player.hits[0].position.z, 0.6f, 1e-4f);
  EXPECT_EQ(Types(ai.GetTaskList(0)), (std::vector{AITaskType::kMoveTo}));
}

// A copy of a walking AI takes its settings and heading; what it was doing
// (tasks, target, links, motion, shadow fade) starts fresh, and both go
// cleanly.
TEST_F(AIPlayerTaskTest, ACopyTakesTheSettingsAndStartsRunningFreshAndBothGoCleanly) {
  // The shadow plane mesh is added first, because the check further down requires the source's
  // shadow alpha to be above zero.
  AddCubeMesh("CharacterShadowPlane", 1);
  AIPlayer& ai = AddAI(*room, "AI", {});
  Start(*room);  // with physics: standing on the floor fades the shadow in
  Object& marker = Marker({0, 0, 8});
  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &marker);
  Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  BeginIdle(ai, 5);
  Send(ai, AIPlayer::kAIPlayerInsertSubTaskLast, 3u);
  BeginIdle(ai, 5);
  Send(ai, AIPlayer::kSetAIPlayerHealth, 42.0f);
  Send(ai, AIPlayer::kSetAIPlayerSensorFar, 33.0f);
  Run(ai, 0.5);
  ASSERT_EQ(ai.GetTarget(), &marker);
  ASSERT_NE(ai.GetSkinMesh(), nullptr);
  ASSERT_NE(ai.GetPendingTask(), nullptr);
  ASSERT_GT(ai.GetShadowAlpha(), 0.0f);
  // Passing &ai as the source makes a copy of the running AI in the same room.
  auto* copy = static_cast<AIPlayer*>(CreateObject(kClassAIPlayer, &ai, *room, "Copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->GetSettings().health, 42);
  EXPECT_FLOAT_EQ(copy->GetSettings().sensorFar, 33);
  EXPECT_EQ(copy->GetYaw(), ai.GetYaw());
  EXPECT_EQ(copy->GetPendingTask(), nullptr);
  for (int list = 0; list < AIPlayer::kTaskListCount; ++list) EXPECT_TRUE(copy->GetTaskList(list).empty());
  EXPECT_EQ(copy->GetTarget(), nullptr);
  EXPECT_EQ(copy->GetPath(), nullptr);
  EXPECT_EQ(copy->GetShadowAlpha(), 0.0f);
  EXPECT_EQ(copy->GetSkinMesh(), nullptr) << "the source's child is not the copy's";
  EXPECT_EQ(ai.GetTarget(), &marker) << "the source goes on as it was";
  // The copy is deleted first while the source is still alive, and the source is deleted after it.
  copy->Delete(false);
  ai.Delete(false);
}

}  // namespace
}  // namespace tge::test
