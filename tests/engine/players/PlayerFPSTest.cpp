// PlayerFPS: walking on a floor through real physics steps, fall damage,
// hits and death, health commands, its file record across versions, and
// what it keeps when children, copies and links go.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ode/ode.h>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/math/Random.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/physics/PhysicsContact.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/world/HitMessage.h"
#include "objects/scene/animation/Animation.h"
#include "tests/engine/players/PlayerFixture.h"
#include "tests/support/ObjectRecordBytes.h"

namespace tge::test {
namespace {

// Tests run PlayerFPS through the PlayerFPSTest fixture: AddPlayer places a ScriptedPlayer whose
// input for coming frames is written to its next fields, Start begins the game, and RunFrames,
// Tick and Wait step time and physics. Send and Get go through the player's script commands, and
// Count reads how many times an event was raised. Health, damage, hits and death are checked by
// direct calls such as TakeHit, HandleContact and Land. File records come from SaveRecord and
// LoadRecord, which also take an older version, so tests compare bytes after a save-load-save and
// check which groups an older version carries. Copies, deleted children and deleted links show
// what the player keeps and what it starts afresh.
TEST_F(PlayerFPSTest, ForwardHeldOneSecondWalksRunSpeedAlongItsAxisAndHalfAsFarWhenExhausted) {
  for (const bool exhausted : {false, true}) {
    SCOPED_TRACE(exhausted);
    // Each pass adds a new player just above the floor and deletes it at the end, so the passes
    // don't share a player.
    ScriptedPlayer& player = AddPlayer({0, 0.2f, 0});
    if (exhausted) {
      // Full exhaustion with no endurance puts the player in its exhausted state, in which the
      // walk is expected to cover half the distance.
      Send(player, PlayerFPS::kSetPlayerFPSExhaustion, 100.0f);
      Send(player, PlayerFPS::kSetPlayerFPSEndurance, 0.0f);
    }
    Start();
    // Sixty frames let the player settle on the floor before the start point is read.
    RunFrames(60);
    const Vector3 from = player.GetPositionWS();
    player.next.forward = 1;
    RunFrames(60);
    player.next.forward = 0;
    const Vector3 to = player.GetPositionWS();
    const float expected = exhausted ? 1.75f : 3.5f;
    // Sixty frames are one second, so the distance equals the speed: 3.5, or 1.75 when exhausted,
    // with 20% slack for physics.
    EXPECT_NEAR(to.z - from.z, expected, expected * 0.2f);
    EXPECT_NEAR(to.x - from.x, 0, 0.1f);
    // The player must stay upright: its y axis stays within 0.001 of straight up.
    EXPECT_GT(player.GetAxisYWS().y, 0.999f);
    EXPECT_TRUE(player.IsBodyEnabled());
    player.Delete(false);
  }
}

// A player standing on an animated platform rides it as its feet grip it:
// carried sideways, then lifted, standing as high above it as at the start.
TEST_F(PlayerFPSTest, APlayerRidesAnAnimatedPlatformSidewaysAndUp) {
  SimObject& platform = Place<SimObject>(*room, "Platform", {0, 2, 0});
  GeometryRecord& slab = *platform.GetPhysics()->geometries[0];
  // A 6 by 0.5 by 6 slab with every collision and category bit set, so the player's body collides
  // with it.
  slab.dimension = {6, 0.5f, 6};
  slab.collisionBits = slab.categoryBits = 0xFFFFFFFFu;
  RunScriptText(platform, "this.SetSimObjectAnimated(1);", nullptr);
  // The player starts one unit above the platform's centre and is given 120 frames to come to rest
  // on it.
  ScriptedPlayer& player = AddPlayer({0, 3, 0});
  Start();
  RunFrames(120);
  const float standing = player.GetPositionWS().y - platform.GetPositionWS().y;
  ASSERT_GT(standing, 0.25f) << "the player stands on the platform";
  // Moving the platform to x = 2 must carry the player along through the grip of its feet.
  RunScriptText(platform, "this.LerpToPosition(2, 2, 0, 2);", nullptr);
  RunFrames(150);
  EXPECT_NEAR(player.GetPositionWS().x, 2.0f, 0.25f) << "carried sideways";
  RunScriptText(platform, "this.LerpToPosition(2, 4, 0, 2);", nullptr);
  RunFrames(150);
  // The platform reaches y = 4 exactly, so the player's weight does not push it, and the player
  // keeps the standing height it had at the start.
  EXPECT_NEAR(platform.GetPositionWS().y, 4.0f, 1e-3f) << "the player's weight does not push it";
  EXPECT_NEAR(player.GetPositionWS().y - platform.GetPositionWS().y, standing, 0.1f) << "lifted";
  EXPECT_NEAR(player.GetPositionWS().x, 2.0f, 0.25f);
}

// The walking speed of the very first frame: a new player, one loaded from
// a file that holds a stale speed factor of 1.6, and one loaded exhausted.
TEST_F(PlayerFPSTest, TheFirstFrameWalksAtRunSpeedOrHalfOfItWhenExhausted) {
  Object& source = *CreateObject(kClassPlayerFPS, nullptr, *room, "Saved");
  source.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  std::vector<std::uint8_t> stale = SaveRecord(source);
  // Crouch, walk and run speed, jump force, then the exhaustion factor.
  const float speeds[] = {1.0f, 2.0f, 3.5f};
  // The record is searched byte for byte for the three speeds as they lie in memory, which finds
  // where the speed group begins.
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(speeds);
  const auto found = std::search(stale.begin(), stale.end(), pattern, pattern + sizeof(speeds));
  ASSERT_NE(found, stale.end());
  const float staleFactor = 1.6f;
  // Four floats past the start of the match (crouch, walk, run, jump) is the exhaustion factor,
  // which is overwritten with 1.6.
  std::memcpy(&*found + 4 * sizeof(float), &staleFactor, sizeof(float));
  // The stale record was copied before this, so only the second save holds the exhausted state.
  Send(source, PlayerFPS::kSetPlayerFPSExhaustion, 100.0f);
  const std::vector<std::uint8_t> exhausted = SaveRecord(source);

  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* record;  // null: a new player
    float speed;
  };
  for (const Case& c : {Case{"new", nullptr, 3.5f}, Case{"stale", &stale, 3.5f}, Case{"exhausted", &exhausted, 1.75f}}) {
    SCOPED_TRACE(c.name);
    ScriptedPlayer& player = AddPlayer({0, 0.2f, 0});
    if (c.record != nullptr) {
      SerializeStream in;
      in.SetVersion(SerializeStream::kLatestVersion);
      // The record is read into a player already in the scene, at the latest version, before its
      // first frame.
      ASSERT_TRUE(in.OpenMemoryBuffer(c.record->size(), "rb", const_cast<std::uint8_t*>(c.record->data())));
      ASSERT_TRUE(player.Serialize(in));
    }
    Tick();
    player.next.forward = 1;
    player.Update();
    // One Update with forward held gives the speed at once: 3.5 for both a new player and the
    // stale record, so the stored 1.6 does not scale it, and half of 3.5 when exhausted.
    EXPECT_FLOAT_EQ(player.GetForwardSpeed(), c.speed);
    player.Delete(false);
  }
}

TEST_F(PlayerFPSTest, StandingStillLongerThanTheBodySleepTimeStillWalks) {
  ScriptedPlayer& player = AddPlayer({0, 0.2f, 0});
  Start();
  // Standing still for 240 frames outlasts the body's sleep time; forward input must still move
  // the player more than 1 unit in the next 30 frames.
  RunFrames(240);
  const float from = player.GetPositionWS().z;
  player.next.forward = 1;
  RunFrames(30);
  EXPECT_GT(player.GetPositionWS().z - from, 1.0f);
}

TEST_F(PlayerFPSTest, LandingsFasterThanTenCostTheSquareOfTheExcessOverNineOncePerHalfSecond) {
  struct Case {
    float speed;
    float healthAfter;
    float afterSecond;  // a landing at -12 0.3 s later: free after a damaging one
  };
  // At -10 there is no loss, because only speeds beyond 10 hurt; the later landing at -12 then
  // costs (12 - 9)² = 9, giving 91. At -11 the cost is (11 - 9)² = 4, giving 96, and at -14 it is
  // 5² = 25, giving 75; after those, the landing 0.3 s later costs nothing.
  for (const Case& c : {Case{-10, 100, 91}, Case{-11, 96, 96}, Case{-14, 75, 75}}) {
    SCOPED_TRACE(c.speed);
    ScriptedPlayer& player = AddPlayer({0, 5, 0});
    Start();
    // The first landing comes 0.6 s after the start, outside any half-second window.
    Wait(0.6);
    Land(player, c.speed);
    EXPECT_FLOAT_EQ(player.GetHealth(), c.healthAfter);
    Wait(0.3);
    Land(player, -12);
    EXPECT_FLOAT_EQ(player.GetHealth(), c.afterSecond);
    player.Delete(false);
  }
}

TEST_F(PlayerFPSTest, HitSidePlaysItsLookAnimationHealthStopsAtZeroAndDeathIsRaisedOncePerLife) {
  ScriptedPlayer& player = AddPlayer({0, 5, 0});
  Start();
  auto& look = *player.GetLook();
  const char* const names[] = {"GetHitRight", "GetHitBack", "GetHitLeft"};
  // Added in this order, the entries 0, 1 and 2 are right, back and left, so hit side n plays
  // entry n - 1.
  for (const char* name : names) look.AddAnimation(name);
  for (std::uint32_t side = 1; side <= 3; ++side) {
    HitMessage hit;
    hit.damage = 10;
    hit.extra = side;
    EXPECT_EQ(player.TakeHit(hit), 1);
    EXPECT_EQ(look.GetPlayingEntry(), static_cast<int>(side - 1));
  }
  // Three hits of 10 take health from 100 to 70, and each raises the get-hit event once.
  EXPECT_FLOAT_EQ(player.GetHealth(), 70);
  EXPECT_EQ(Count(PlayerFPS::kOnPlayerFPSGetHit), 3);

  HitMessage fatal;
  fatal.damage = 500;
  fatal.extra = 7;  // no side: no animation, still a hit
  EXPECT_EQ(player.TakeHit(fatal), 1);
  // Damage of 500 stops health at 0 rather than below it.
  EXPECT_FLOAT_EQ(player.GetHealth(), 0);
  EXPECT_EQ(player.TakeHit(fatal), 0) << "the dead take no hits";
  Tick();
  Tick();
  // Two ticks after death the dead event has been raised once.
  EXPECT_EQ(Count(PlayerFPS::kOnPlayerFPSDead), 1);
  Send(player, PlayerFPS::kSetPlayerFPSHealth, 0.0f);
  Tick();
  EXPECT_EQ(Count(PlayerFPS::kOnPlayerFPSDead), 1) << "health set to 0 is still the same death";
  // Raising health to 20 starts a new life, so a fatal hit applied by command raises the dead
  // event a second time.
  Send(player, PlayerFPS::kSetPlayerFPSHealth, 20.0f);
  player.ExecuteCommand(kApplyHit, &fatal);
  Tick();
  EXPECT_EQ(Count(PlayerFPS::kOnPlayerFPSDead), 2);
}

TEST_F(PlayerFPSTest, OnlyContactsSteeperThanTheLimitCarryTheWalkAndADoorsSensorIsOnlyInReach) {
  ScriptedPlayer& player = AddPlayer({0, 5, 0});
  Start();
  GeometryRecord* own = player.GetPhysics()->geometries[0].get();
  struct Case {
    double normalY;
    bool ground;
  };
  // A contact normal with y above 0.4 counts as ground: 0.4 does not, 0.41 does, and a normal
  // pointing down never does. Every contact returns kContactKeepSurface.
  for (const Case& c : {Case{0.4, false}, Case{0.41, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.normalY);
    GeometryRecord floor;
    ContactParameters contact{};
    contact.geom.normal[1] = c.normalY;
    EXPECT_EQ(player.HandleContact(own, &floor, &contact, 1), kContactKeepSurface);
    EXPECT_EQ(contact.surface.mode != 0, c.ground);
    // Only ground contacts get the friction direction, two surface motions and a friction of 3.5;
    // others keep mode 0 and friction 0.
    EXPECT_EQ(contact.surface.mode, c.ground ? dContactFDir1 | dContactMotion1 | dContactMotion2 : 0);
    EXPECT_EQ(contact.surface.mu, c.ground ? 3.5 : 0.0);
  }
  auto& door = *static_cast<Door*>(CreateObject(kClassDoor, nullptr, *room, "Door"));
  GeometryRecord sensor;
  // An event-only geometry owned by a door is a sensor: the contact is handled as usual and the
  // door becomes the one in reach.
  sensor.info |= kGeometryEventOnly;
  sensor.owner = &door;
  ContactParameters contact{};
  EXPECT_EQ(player.HandleContact(own, &sensor, &contact, 1), kContactUsual);
  EXPECT_EQ(player.GetDoorInReach(), &door);
  // Deleting the door clears the player's link to it.
  door.Delete(false);
  EXPECT_EQ(player.GetDoorInReach(), nullptr);
}

TEST_F(PlayerFPSTest, AddHealthStaysWithinZeroAndTheMaximum) {
  ScriptedPlayer& player = AddPlayer({0, 0, 0});
  Send(player, PlayerFPS::kAddPlayerFPSHealth, 50.0f);
  // From 100, adding 50 stays at 100, and adding -250 stops at 0.
  EXPECT_FLOAT_EQ(player.GetHealth(), 100);
  Send(player, PlayerFPS::kAddPlayerFPSHealth, -250.0f);
  EXPECT_FLOAT_EQ(player.GetHealth(), 0);
}

TEST_F(PlayerFPSTest, AMaximumOfZeroCountsAsReachedWithoutDividingByIt) {
  // A maximum of 0 or less counts as reached and gives 1 without dividing; otherwise the ratio is
  // value over maximum, so 50 of 100 gives 0.5.
  EXPECT_FLOAT_EQ(RatioOfMaximum(50, 100), 0.5f);
  EXPECT_FLOAT_EQ(RatioOfMaximum(50, 0), 1.0f);
  EXPECT_FLOAT_EQ(RatioOfMaximum(0, -5), 1.0f);
  ScriptedPlayer& player = AddPlayer({0, 5, 0});
  Send(player, PlayerFPS::kSetPlayerFPSMaxExhaustion, 0.0f);
  Start();
  // With a maximum exhaustion of 0, three frames must leave the hand exhaustion and the look
  // rotation finite.
  RunFrames(3);
  EXPECT_TRUE(std::isfinite(player.GetHandExhaustion()));
  EXPECT_TRUE(std::isfinite(player.GetLook()->GetRotation().x));
}

// Every field away from its default, AimModeHold on so a load changes
// nothing.
constexpr const char* kSetUp =
    "this.SetPlayerFPSRunSpeed(4.5); this.SetPlayerFPSAimModeHold(1); this.SetPlayerFPSVibrationMode(2); "
    "this.SetPlayerFPSWeaponChangeMode(1); this.SetPlayerFPSHealth(55); this.SetPlayerFPSWalkExhaust(3); "
    "this.SetPlayerFPSActionCategoryBits(64); this.SetPlayerFPSMaxExhaustion(80); "
    "this.SetPlayerFPSCurrentGroupDamage(3); this.SetPlayerFPSGroupDamageMul(0.25);";

TEST_F(PlayerFPSTest, SaveLoadSaveGivesTheSameBytesAndAShortRecordIsRefused) {
  Object* player = CreateObject(kClassPlayerFPS, nullptr, *room, "Saved");
  player->ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScriptText(*player, kSetUp, nullptr);
  const std::vector<std::uint8_t> first = SaveRecord(*player);
  std::unique_ptr<PlayerFPS> loaded = LoadRecord<PlayerFPS>(kClassPlayerFPS, first);
  ASSERT_NE(loaded, nullptr);
  // Saving what was loaded gives the same bytes as the first save.
  EXPECT_EQ(SaveRecord(*loaded), first);
  // Every prefix shorter than the whole record, from empty up to one byte short, must be refused.
  for (std::size_t size = 0; size < first.size(); ++size) {
    const std::vector<std::uint8_t> cut(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_EQ(LoadRecord<Object>(kClassPlayerFPS, cut), nullptr) << "cut at " << size;
  }
}

TEST_F(PlayerFPSTest, ASaveChangesNothingLiveAndALoadTurnsAimModeHoldOn) {
  ScriptedPlayer& player = AddPlayer({0, 0, 0});
  // The locked-in-space flag is cleared so the test can check that a save leaves it as it is.
  player.GetPhysics()->flags &= ~kPhysicsNotLockedInSpace;
  SaveRecord(player);
  // Saving leaves the hold-aim option and the physics flags as they were; only a load turns
  // hold-aim on.
  EXPECT_EQ(player.GetOptions() & PlayerFPS::kAimModeHold, 0u);
  EXPECT_EQ(player.GetPhysics()->flags & kPhysicsNotLockedInSpace, 0);
  std::unique_ptr<PlayerFPS> loaded = LoadRecord<PlayerFPS>(kClassPlayerFPS, SaveRecord(player));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->GetOptions() & PlayerFPS::kAimModeHold, 0u);
}

TEST_F(PlayerFPSTest, OlderFilesLoadTheirGroupsAndKeepDefaultsForTheRest) {
  struct Case {
    int version;
    float runSpeed;    // in the version 11 group
    float groupFactor; // in the version 22 group
  };
  Object* source = CreateObject(kClassPlayerFPS, nullptr, *room, "Saved");
  // Rotation speed lies in the first group, which every version read here carries; run speed and
  // the damage factor lie in later groups.
  RunScriptText(*source, "this.SetPlayerFPSRunSpeed(4.5); this.SetPlayerFPSRotationSpeed(2.5); "
                         "this.SetPlayerFPSGroupDamageMul(0.25);", nullptr);
  // Version 10 keeps the default run speed of 3.5 and factor of 1; version 21 adds the run speed;
  // version 22 adds the factor.
  for (const Case& c : {Case{10, 3.5f, 1.0f}, Case{21, 4.5f, 1.0f}, Case{22, 4.5f, 0.25f}}) {
    SCOPED_TRACE(c.version);
    std::unique_ptr<PlayerFPS> loaded =
        LoadRecord<PlayerFPS>(kClassPlayerFPS, SaveRecord(*source, c.version), c.version);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(Get<float>(*loaded, PlayerFPS::kGetPlayerFPSRotationSpeed), 2.5f) << "the first group";
    EXPECT_FLOAT_EQ(Get<float>(*loaded, PlayerFPS::kGetPlayerFPSRunSpeed), c.runSpeed);
    EXPECT_FLOAT_EQ(Get<float>(*loaded, PlayerFPS::kGetPlayerFPSGroupDamageMul), c.groupFactor);
  }
}

// The copy takes the settings, health and heading; its running state (input,
// motion, links, use sphere) starts fresh.
TEST_F(PlayerFPSTest, ACopyLinksItsOwnChildrenAndUseSphereAndTheOriginalsGoSafely) {
  ScriptedPlayer& player = AddPlayer({0, 0.2f, 0});
  Start();
  Send(player, PlayerFPS::kSetPlayerFPSRunSpeed, 4.5f);
  Send(player, PlayerFPS::kSetPlayerFPSHealth, 60.0f);
  // Pressing cross and holding forward for one tick gives the player a use sphere, a forward speed
  // and held input, so the copy can show that it starts without them.
  player.next.pressedCross = 1;
  player.next.forward = 1;
  Tick();
  ASSERT_NE(player.GetUseSphere(), nullptr);
  ASSERT_NE(player.GetForwardSpeed(), 0.0f);
  ASSERT_NE(player.GetInput().forward, 0.0f);
  ASSERT_NE(player.GetLook(), nullptr);
  std::unique_ptr<Object> copy = CreateObject(kClassPlayerFPS, &player, "Copy");
  auto& twin = static_cast<PlayerFPS&>(*copy);
  EXPECT_FLOAT_EQ(Get<float>(twin, PlayerFPS::kGetPlayerFPSRunSpeed), 4.5f);
  EXPECT_FLOAT_EQ(twin.GetHealth(), 60.0f);
  EXPECT_EQ(twin.GetYaw(), player.GetYaw());
  EXPECT_EQ(twin.GetForwardSpeed(), 0.0f);
  EXPECT_EQ(twin.GetInput().forward, 0.0f);
  EXPECT_EQ(twin.GetUseSphere(), nullptr);
  // The copy's use record is owned by the copy, not by the original.
  EXPECT_EQ(twin.GetUseRecord().owner, &twin);
  EXPECT_EQ(twin.GetLook(), nullptr);
  EXPECT_EQ(GetCurrentPlayerFPS(), &player);
  player.Delete(false);
  // Deleting the original clears the current player until the copy's Precalculate makes the copy
  // current.
  EXPECT_EQ(GetCurrentPlayerFPS(), nullptr);
  copy->Precalculate();
  EXPECT_EQ(GetCurrentPlayerFPS(), &twin);
}

TEST_F(PlayerFPSTest, ChildrenOfTheWrongClassOrDeletedChildrenCountAsMissing) {
  auto& player = Place<ScriptedPlayer>(*room, "Player", {0, 5, 0});
  Object* look = player.FindChildByName("Look");
  // The real Look is renamed and plain Objects take the names "Look" and "PlayerSpeaker", so
  // lookups by name find the wrong class and the player treats them as missing.
  look->SetName("OldLook");
  CreateObject(kClassObject, nullptr, player, "Look");
  CreateObject(kClassObject, nullptr, player, "PlayerSpeaker");
  Start();
  EXPECT_EQ(player.GetLook(), nullptr);
  HitMessage hit;
  hit.damage = 1;
  // A hit still lands without the look and speaker, taking 1 from health.
  player.TakeHit(hit);
  RunFrames(2);
  // With the camera and right hand deleted, the player keeps no camera link, and input that would
  // use the hand must not change health from 99.
  player.FindChildByName("Camera")->Delete(false);
  player.FindChildByName("R_Hand")->Delete(false);
  EXPECT_EQ(player.GetCamera(), nullptr);
  player.next.heldL1 = 1;
  player.next.pressedPadRight = 1;
  RunFrames(3);
  EXPECT_FLOAT_EQ(player.GetHealth(), 99);
}

TEST_F(PlayerFPSTest, GoToSpacePutsTheWorldsPlayerAboveTheSpaceCentreOrOnAVisionGraphTriangle) {
  Object& scene = *CreateObject(kClassWorld, nullptr, *engine, "Scene");
  auto& player = *CreateObject(kClassPlayerFPS, nullptr, scene, "Walker");
  player.SetInheritOrientation(false);
  Space& hall = *static_cast<Space*>(CreateObject(kClassSpace, nullptr, *engine, "Hall"));
  hall.SetWorld(world);
  // The box runs from (2, 0, 4) to (6, 2, 8), so its centre is (4, 1, 6), and the player lands at
  // y 1.4, 0.4 above that centre.
  hall.SetLocalBox({{2, 0, 4}, {6, 2, 8}});
  hall.Precalculate();
  std::string name = "Hall";
  engine->ExecuteCommand(Engine::kGoToSpace, &name);
  Vector3 at = player.GetPositionWS();
  EXPECT_NEAR(at.x, 4, 1e-5f);
  EXPECT_NEAR(at.y, 1.4f, 1e-5f);
  EXPECT_NEAR(at.z, 6, 1e-5f);

  auto& graph = *static_cast<VisionGraph*>(CreateObject(kClassVisionGraph, nullptr, hall, "Graph"));
  NavTriangle triangle;
  triangle.vertex[1] = 1;
  triangle.vertex[2] = 2;
  // The triangle (3, 0, 5), (3, 0, 8), (6, 0, 5) holds the point (4, 6) in x and z, so with the
  // graph the player is placed on it at y 0 + 0.4.
  ASSERT_TRUE(graph.GetMesh().SetMesh({{3, 0, 5}, {3, 0, 8}, {6, 0, 5}}, {triangle}));
  graph.Precalculate();
  engine->ExecuteCommand(Engine::kGoToSpace, &name);
  at = player.GetPositionWS();
  EXPECT_NEAR(at.x, 4, 1e-5f);
  EXPECT_NEAR(at.y, 0.4f, 1e-5f);
  EXPECT_NEAR(at.z, 6, 1e-5f);
  // An unknown space name leaves the player where it was.
  name = "Nowhere";
  engine->ExecuteCommand(Engine::kGoToSpace, &name);
  EXPECT_NEAR(player.GetPositionWS().y, 0.4f, 1e-5f);
}

}  // namespace
}  // namespace tge::test
