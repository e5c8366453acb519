// AIPlayer as an object type: its special properties, its file record and
// old versions, its upright, always awake body walking by surface motion,
// its contact surfaces and the doors it opens on its way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include <ode/ode.h>

#include "objects/gameplay/characters/AIPlayer.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/props/Door.h"
#include "tests/engine/characters/CharacterFixture.h"

namespace tge::test {
namespace {

// Builds on CharacterFixture with three helpers: markers that serve as task targets, a two-step
// task start, and hand-made contacts fed straight to HandleContact.
class AIPlayerTest : public CharacterFixture {
 protected:
  // Adds a plain Object owned by parent, at a position in the parent's frame, and returns it for
  // use as a run-to or walk-to target.
  Object& Marker(Object& parent, const Vector3& at) {
    Object& marker = AddOwn<Object>(parent, "Marker");
    marker.SetPosition(at, false);
    // Only a Space parent becomes the marker's Space. Under any other parent the marker has no
    // Space set.
    if (parent.GetClassId() == kClassSpace) marker.SetSpace(static_cast<Space*>(&parent));
    return marker;
  }
  static void Begin(AIPlayer& ai, std::uint32_t command, Object* target) {
    // The begin command gets the address of the local pointer, not the target itself.
    // kAIPlayerInsertTaskLast is sent right after it, and every test starts a task with this pair
    // in this order.
    ai.ExecuteCommand(command, &target);
    Send(ai, AIPlayer::kAIPlayerInsertTaskLast);
  }

  // A contact of the ai's ball with other's first geometry.
  static ContactParameters Contact(AIPlayer& ai, Object* other, const Vector3& normal) {
    ContactParameters contact;
    // Zeroing first leaves mode, pos, depth, fdir1 and motion1 at 0. The surface test reads those
    // fields to see exactly what HandleContact wrote.
    std::memset(&contact, 0, sizeof contact);
    contact.geom.g1 = ToOde(ai.GetPhysics()->geometries[0]->geometry);
    // A null other leaves g2 empty, which is how the floor and wall contacts below are built.
    contact.geom.g2 = other != nullptr ? ToOde(other->GetPhysics()->geometries[0]->geometry) : nullptr;
    contact.geom.normal[0] = normal.x;
    contact.geom.normal[1] = normal.y;
    contact.geom.normal[2] = normal.z;
    // mu starts at 1 as a baseline. A contact HandleContact leaves alone still reads 1, one it
    // rewrites for a floor reads 4.5, and one against a character reads 0.
    contact.surface.mu = 1;
    return contact;
  }
};

TEST_F(AIPlayerTest, HealthRaisesItsEventAlwaysAndTheGettersGuardTheirDivisorsAndIndex) {
  AIPlayer& ai = AddAI(*room, "AI", {});
  // The same value is set twice and two events are counted, so the change event fires even when
  // health does not change.
  Send(ai, AIPlayer::kSetAIPlayerHealth, 100.0f);
  Send(ai, AIPlayer::kSetAIPlayerHealth, 100.0f);
  EXPECT_EQ(Log(ai).Count(AIPlayer::kOnAIPlayerChangeHealth), 2);
  Send(ai, AIPlayer::kSetAIPlayerHealth, 30.0f);
  // 30 gives 0.3, so the default maximum health here is 100.
  EXPECT_FLOAT_EQ(Get<float>(ai, AIPlayer::kGetAIPlayerNormalizedHealth), 0.3f);
  // With both maximums at 0 the normalized getters return 0 instead of dividing by zero, even with
  // exhaustion at 5.
  Send(ai, AIPlayer::kSetAIPlayerMaxHealth, 0.0f);
  Send(ai, AIPlayer::kSetAIPlayerExhaustion, 5.0f);
  Send(ai, AIPlayer::kSetAIPlayerMaxExhaustion, 0.0f);
  EXPECT_EQ(Get<float>(ai, AIPlayer::kGetAIPlayerNormalizedHealth), 0.0f);
  EXPECT_EQ(Get<float>(ai, AIPlayer::kGetAIPlayerNormalizedExhaustion), 0.0f);

  Send(ai, AIPlayer::kSetAIPlayerCurrentGroupDamage, 31u);
  Send(ai, AIPlayer::kSetAIPlayerGroupDamageMul, 4.0f);
  EXPECT_FLOAT_EQ(Get<float>(ai, AIPlayer::kGetAIPlayerGroupDamageMul), 4.0f);
  // Group index 32 is past the last slot used here (31). The setter ignores 9, and the getter
  // leaves its argument as it was.
  Send(ai, AIPlayer::kSetAIPlayerCurrentGroupDamage, 32u);
  Send(ai, AIPlayer::kSetAIPlayerGroupDamageMul, 9.0f);
  float untouched = -1;
  ai.ExecuteCommand(AIPlayer::kGetAIPlayerGroupDamageMul, &untouched);
  EXPECT_EQ(untouched, -1.0f);
  EXPECT_FLOAT_EQ(ai.GetSettings().groupDamageMul[31], 4.0f);
}

TEST_F(AIPlayerTest, RecordSavesLoadsAndSavesTheSameBytesAndOldVersionsKeepTheirDefaults) {
  AIPlayer& ai = AddAI(*engine, "AI", {});
  Send(ai, AIPlayer::kSetAIPlayerHealth, 55.0f);
  Send(ai, AIPlayer::kSetAIPlayerEnableIdleLod, 0);
  std::string stroll = "Stroll";
  ai.ExecuteCommand(AIPlayer::kSetAIPlayerWalkAnimation, &stroll);
  Send(ai, AIPlayer::kSetAIPlayerCurrentGroupDamage, 4u);
  Send(ai, AIPlayer::kSetAIPlayerGroupDamageMul, 2.5f);
  // One record from the AI's current settings must save, load and save again to the same bytes.
  ExpectStableRecord(ai);
  struct Case {
    int version;
    const char* walk;
    std::uint32_t idleLod;
  };
  // Up to version 61 the walk animation keeps its default Walk, and from 62 on the saved Stroll is
  // kept. The idle-LOD flag stays set, as its default, below version 71, and it is read back as
  // cleared only from 71 on.
  for (const Case c : {Case{61, "Walk", 1}, Case{62, "Stroll", 1}, Case{70, "Stroll", 1}, Case{71, "Stroll", 0}}) {
    SCOPED_TRACE(c.version);
    std::unique_ptr<AIPlayer> loaded = RoundTrip(ai, c.version);
    ASSERT_NE(loaded, nullptr);
    // Health and the multiplier in group slot 4 come back in every tested version.
    EXPECT_FLOAT_EQ(loaded->GetSettings().health, 55);
    EXPECT_FLOAT_EQ(loaded->GetSettings().groupDamageMul[4], 2.5f);
    EXPECT_EQ(loaded->GetSettings().animations[kAIWalk], c.walk);
    EXPECT_EQ(loaded->GetSettings().aiFlags & AIPlayer::kEnableIdleLod, c.idleLod);
  }
}

TEST_F(AIPlayerTest, TheBodyStaysUprightAndAwakeAndWalksByRootMotionAfterIdling) {
  AIPlayer& ai = AddAI(*room, "AI", {});
  Object& goal = Marker(*room, {0, 0.5f, 10});
  Start(*room);
  ASSERT_NE(ai.GetBody(), nullptr);
  // This torque would tip a free ball. The checks below expect it to have no lasting effect on the
  // rotation.
  ai.ApplyBodyVector(BodyVector::kAddTorque, {50, 80, 30});
  Run(ai, 3);
  EXPECT_TRUE(ai.IsBodyEnabled());
  const Quaternion upright = GetBodyRotation(ToOde(ai.GetBody()));
  // A w of ±1 is the identity rotation, meaning the body is still upright.
  EXPECT_NEAR(std::abs(upright.w), 1.0f, 1e-4f);
  // AddAI puts the ball's centre 0.5 above the floor top at y = 0, so y stays at the radius and z
  // has not drifted while idling.
  EXPECT_NEAR(ai.GetPositionWS().y, 0.5f, 0.05f);
  EXPECT_NEAR(ai.GetPositionWS().z, 0.0f, 0.05f);

  Begin(ai, AIPlayer::kAIPlayerBeginTaskRunTo, &goal);
  Run(ai, 2);
  // After 2 seconds of Run, whose root moves 3 units a second, the root velocity is forward along
  // z and the body is past z = 2. The goal lies straight down z, so x stays near 0.
  EXPECT_GT(ai.GetRootVelocity().z, 1.0f);
  EXPECT_GT(ai.GetPositionWS().z, 2.0f);
  EXPECT_NEAR(ai.GetPositionWS().x, 0.0f, 0.1f);
}

// Loaded with its level, an AI is attached below its cell without the
// set-Space message: it takes the cell's path mesh when it is linked.
TEST_F(AIPlayerTest, AnAILoadedInALevelTakesItsCellsVisionGraph) {
  Object& graph = *CreateObject(kClassVisionGraph, nullptr, *room, "Graph");
  // The AI sits under a plain Object rather than the Space, so AddAI sends it no set-Space message
  // and it has no graph until Start links it.
  Object& group = AddOwn<Object>(*room, "Group");
  AIPlayer& ai = AddAI(group, "AI", {});
  ASSERT_EQ(ai.GetVisionGraph(), nullptr);
  Start(*room);
  EXPECT_EQ(ai.GetVisionGraph(), &graph);
}

TEST_F(AIPlayerTest, FloorsTakeSurfaceMotionWallsKeepTheirsAndCharactersGoFrictionless) {
  AIPlayer& ai = AddAI(*room, "AI", {});
  AIPlayer& other = AddAI(*room, "Other", {3, 0, 0});
  Object& goal = Marker(*room, {0, 0.5f, 10});
  Start(*room);
  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &goal);
  // Half a second of walking gives the AI a nonzero root velocity for the floor contact to copy.
  Run(ai, 0.5);
  GeometryRecord* own = ai.GetPhysics()->geometries[0].get();
  GeometryRecord* floorless = nullptr;
  ContactParameters contacts[] = {Contact(ai, nullptr, {0, 1, 0}), Contact(ai, nullptr, {1, 0, 0})};
  // The first contact has an upward normal and a shallow point near the ball's bottom, like the
  // floor. The second contact has a sideways normal, like a wall.
  contacts[0].geom.pos[1] = 0.02;
  contacts[0].geom.depth = 0.01;
  EXPECT_EQ(ai.HandleContact(own, floorless, contacts, 2), kContactKeepSurface);
  // The floor contact gets surface motion along fdir1, which points down z toward the goal. Its
  // speed equals the root velocity, which is above 1 for Walk at 1.5 units a second.
  EXPECT_NE(contacts[0].surface.mode & dContactMotion1, 0);
  EXPECT_NEAR(contacts[0].surface.mu, 4.5, 1e-6);
  EXPECT_NEAR(contacts[0].fdir1[2], 1.0, 1e-4);
  EXPECT_NEAR(contacts[0].surface.motion1, ai.GetRootVelocity().z, 1e-5);
  EXPECT_GT(contacts[0].surface.motion1, 1.0);
  // The wall contact keeps the mode and mu it was built with.
  EXPECT_EQ(contacts[1].surface.mode, 0);
  EXPECT_EQ(contacts[1].surface.mu, 1.0);

  // Against another character, both contacts lose all friction, whatever their normal.
  ContactParameters touching[] = {Contact(ai, &other, {0, 1, 0}), Contact(ai, &other, {0, 0, 1})};
  ai.HandleContact(own, other.GetPhysics()->geometries[0].get(), touching, 2);
  EXPECT_EQ(touching[0].surface.mu, 0.0);
  EXPECT_EQ(touching[1].surface.mu, 0.0);
}

TEST_F(AIPlayerTest, TouchingADoorSensorOnTheWayToATargetElsewhereOpensTheClosedDoor) {
  // The target is put in a second Space 60 units away, so the AI's way to it leads elsewhere.
  Space& hall = AddSpace(*engine, "Hall", {60, 0, 0}, 10);
  hall.SetWorld(&engine->GetEngineWorld());
  AIPlayer& ai = AddAI(*room, "AI", {});
  auto& door = AddOwn<Door>(*room, "Door");
  door.SetType(1);
  GeometryRecord& sensor = door.AddGeometry();
  // An event-only geometry owned by the door acts as its sensor. The calls below pass no contact
  // points and a count of 0.
  sensor.info |= kGeometryEventOnly;
  sensor.owner = &door;
  Object& elsewhere = Marker(hall, {60, 0.5f, 0});
  Start(*room);

  ai.HandleContact(ai.GetPhysics()->geometries[0].get(), &sensor, nullptr, 0);
  Step(ai);
  EXPECT_EQ(door.GetState(), DoorState::kClosed);  // no target yet

  Begin(ai, AIPlayer::kAIPlayerBeginTaskWalkTo, &elsewhere);
  Step(ai);
  // With a walk task under way, the same touch returns kContactUsual, and one step later the door
  // has left its closed state.
  EXPECT_EQ(ai.HandleContact(ai.GetPhysics()->geometries[0].get(), &sensor, nullptr, 0), kContactUsual);
  Step(ai);
  EXPECT_NE(door.GetState(), DoorState::kClosed);
}

// Two AIs chase the same round of targets over a floor's VisionGraph, one
// drawn in every frame and one that no view draws: the undrawn one's skin
// animates all the same, so its root motion carries it to every target and
// it stops there.
TEST_F(AIPlayerTest, AnAINoViewDrawsReachesEveryTargetTheDrawnOneReaches) {
  // Each runner has its own home 10 units east or west. Every target in round is offset from that
  // home, so both runners travel the same paths.
  constexpr float kHomeX = 10;
  const Vector3 round[] = {{0, 0, 7}, {6, 0, 7}, {6, 0, -2}, {0, 0, -7}, {-6, 0, -2}, {-6, 0, 7}, {0, 0, 0}, {5, 0, 5}};
  struct Runner {
    AIPlayer* ai;
    Object* marker;
    float homeX;
    int reached = 0;
  };
  // The graph's 40 by 20 cells from (-20, -10) cover both homes plus the widest offsets of ±6 in
  // x.
  AddGraph(*room, {-20, 0, -10}, 40, 20);
  Runner runners[] = {{&AddAI(*room, "Seen", {-kHomeX, 0, 0}), &Marker(*room, {}), -kHomeX},
                      {&AddAI(*room, "Unseen", {kHomeX, 0, 0}), &Marker(*room, {}), kHomeX}};
  Start(*room);
  // Only runners[0] is passed to Run, so only Seen is drawn. The first second lets both bodies
  // settle before any task starts.
  Run(*runners[0].ai, 1);
  for (const Vector3& target : round) {
    for (Runner& r : runners) {
      r.marker->SetPosition({r.homeX + target.x, 0.5f, target.z}, true);
      Begin(*r.ai, AIPlayer::kAIPlayerBeginTaskRunTo, r.marker);
    }
    // Ten seconds is ample per leg. For example, the first leg of 7 units takes about 2.3 seconds
    // at Run's 3 units a second.
    Run(*runners[0].ai, 10);
    for (Runner& r : runners) {
      const Vector3 at = r.ai->GetPositionWS();
      const float off = std::hypot(at.x - r.homeX - target.x, at.z - target.z);
      // A target counts only if the task list is empty, meaning the AI stopped there, and the AI
      // is within 2 units horizontally of the target.
      if (r.ai->GetTaskList(0).empty() && off < 2.0f) ++r.reached;
    }
  }
  EXPECT_EQ(runners[0].reached, static_cast<int>(std::size(round)));
  EXPECT_EQ(runners[1].reached, runners[0].reached);
}

}  // namespace
}  // namespace tge::test
