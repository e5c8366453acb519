// Weapon: the firing cycle's states, one shot per press, dry fire, clip
// loading from the pool, hit-scan hits, and the thrown weapon's pre-made
// clone in object files.
#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectRef.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "tests/engine/combat/CombatFixture.h"

namespace tge::test {
namespace {

// Drives a Weapon with its Ammunition child through its states and firing paths, advancing time
// with RunFor and Step and then reading state, clip count, health and events. Every test builds
// its weapon with the fixture's MakeWeapon, applies settings by command, and calls Precalculate
// before it fires or changes state. Ids reduces a recorded event list to its ids so that whole
// sequences compare in one check. Loading draws bullets from an AmmunitionPool, and the last test
// deletes holder, pool and round while the weapon keeps working.
std::vector<int> Ids(const RaisedEvents& events) {
  std::vector<int> ids;
  for (const RaisedEvent& e : events) ids.push_back(e.id);
  return ids;
}

using WeaponTest = CombatTest;

TEST_F(WeaponTest, EachStateEndsAfterItsTimeWithItsEvents) {
  struct Case {
    Weapon::State from;
    std::uint32_t flag;
    std::uint32_t bullets;
    Weapon::State to;
    std::vector<int> events;  // after entering `from`
  };
  // Each case enters a state and waits 0.3 s and then 0.27 s more. At 0.3 s the normalized time
  // reads about 0.6, so each timed state here lasts about 0.5 s, and by 0.57 s the state has moved
  // on. PreFireStart, when not held, passes through PreFire to PreFireEnd, raising four events.
  const Case cases[] = {
      {Weapon::kClipUnload, 0, 3, Weapon::kClipLoad,
       {Weapon::kOnWeaponStopClipUnload, Weapon::kOnWeaponStartClipLoad}},
      {Weapon::kClipLoad, 0, 3, Weapon::kNeutral, {Weapon::kOnWeaponStopClipLoad}},
      {Weapon::kClipLoad, 0, 0, Weapon::kEmpty, {Weapon::kOnWeaponStopClipLoad}},
      {Weapon::kBulletLoad, 0, 2, Weapon::kNeutral, {Weapon::kOnWeaponStopBulletLoad}},
      {Weapon::kFire, Weapon::kSetWeaponBulletLoadAfterFire, 2, Weapon::kBulletLoad,
       {Weapon::kOnWeaponStopFire, Weapon::kOnWeaponStartBulletLoad}},
      {Weapon::kFire, 0, 2, Weapon::kEmpty, {Weapon::kOnWeaponStopFire}},
      {Weapon::kPreFireStart, 0, 2, Weapon::kPreFireEnd,  // not held
       {Weapon::kOnWeaponStopPreFireStart, Weapon::kOnWeaponStartPreFire, Weapon::kOnWeaponStopPreFire,
        Weapon::kOnWeaponStartPreFireEnd}},
      {Weapon::kPreFireEnd, 0, 2, Weapon::kNeutral, {Weapon::kOnWeaponStopPreFireEnd}},
      {Weapon::kDryFire, 0, 0, Weapon::kEmpty, {Weapon::kOnWeaponStopDryFire}},
      {Weapon::kDryFire, 0, 1, Weapon::kNeutral, {Weapon::kOnWeaponStopDryFire}},
  };
  Start();
  for (const Case& c : cases) {
    Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, c.bullets, 5);
    if (c.flag != 0) Send(weapon, c.flag, 1);
    weapon.Precalculate();
    // SetState returns 1 on a change and 0 for the state the weapon is already in. Entering a
    // state resets the normalized time to 0.
    ASSERT_EQ(weapon.SetState(c.from), 1) << c.from;
    EXPECT_EQ(weapon.SetState(c.from), 0) << "the same state again";
    float normalized = -1;
    weapon.ExecuteCommand(Weapon::kGetNormalizedStateTime, &normalized);
    EXPECT_EQ(normalized, 0.0f);
    // Take drops the events of entering, so the expected list begins after `from` has started.
    Take();
    RunFor(0.3);
    // The normalized time of dry fire is not checked at 0.3 s.
    if (c.from != Weapon::kDryFire) {
      weapon.ExecuteCommand(Weapon::kGetNormalizedStateTime, &normalized);
      EXPECT_NEAR(normalized, 0.6f, 0.05f) << c.from;
    }
    RunFor(0.27);
    EXPECT_EQ(weapon.GetState(), c.to) << c.from;
    EXPECT_EQ(Ids(Take()), c.events) << c.from;
    weapon.Delete(false);
  }
}

TEST_F(WeaponTest, AnEmptyClipWithAutoClipLoadUnloadsInsteadOfChambering) {
  Start();
  Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 0, 5);
  Send(weapon, Weapon::kSetWeaponAutoClipLoad, 1);
  weapon.Precalculate();
  weapon.SetState(Weapon::kEmpty);
  // With auto clip load on and an empty clip, a bullet load request moves the weapon to ClipUnload
  // instead.
  weapon.ExecuteCommand(Weapon::kWeaponLoadBullet, nullptr);  // WeaponLoadBullet
  EXPECT_EQ(weapon.GetState(), Weapon::kClipUnload);
}

TEST_F(WeaponTest, WithoutAmmunitionTheWeaponNeitherChangesStateNorFires) {
  Start();
  Weapon& weapon = Place<Weapon>(*room, "Bare", {0, 1, 0});
  weapon.Precalculate();
  // With no Ammunition child, Fire and SetState both return 0. A clip load leaves the weapon
  // Neutral, and no event is raised.
  EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 0);
  EXPECT_EQ(weapon.SetState(Weapon::kEmpty), 0);
  weapon.ExecuteCommand(Weapon::kWeaponLoadClip, nullptr);
  RunFor(0.1);
  EXPECT_EQ(weapon.GetState(), Weapon::kNeutral);
  EXPECT_TRUE(Take().empty());
}

TEST_F(WeaponTest, OneShotPerPressUnlessAutomatic) {
  Start();
  for (bool automatic : {false, true}) {
    Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 9, 9);
    Send(weapon, Weapon::kSetWeaponAutomaticFire, automatic ? 1 : 0);
    weapon.Precalculate();
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
    // After one frame the weapon is forced back to loaded, so only the trigger rule decides. A
    // press in the very next frame fires only when the weapon is automatic.
    RunFor(kStep);
    weapon.ExecuteCommand(Weapon::kSetWeaponStateLoaded, nullptr);
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), automatic ? 1 : 0) << automatic;
    RunFor(kStep);
    // A frame with no Fire call counts as a release, and the next press fires again in either
    // mode.
    RunFor(kStep);  // released for a frame
    weapon.ExecuteCommand(Weapon::kSetWeaponStateLoaded, nullptr);
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
    weapon.Delete(false);
  }
}

TEST_F(WeaponTest, FiringWhenEmptyDryFiresAndSettlesByTheClip) {
  Start();
  Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 0, 5);
  weapon.Precalculate();
  weapon.SetState(Weapon::kEmpty);
  // Fire returns 0 on an empty clip but still enters DryFire. The weapon stays there until the
  // state's time ends and then settles by the clip at that moment: two bullets added mid-way make
  // it Neutral rather than Empty.
  EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 0);
  EXPECT_EQ(weapon.GetState(), Weapon::kDryFire);
  RunFor(0.3);
  EXPECT_EQ(weapon.GetState(), Weapon::kDryFire);
  AmmunitionOf(weapon).SetBulletsInClip(2);
  RunFor(0.15);
  EXPECT_EQ(weapon.GetState(), Weapon::kNeutral);
}

// Clip counts stay within 0 and what the pool gives: a clip over its
// maximum takes nothing, an empty pool leaves the clip alone, firing at 0
// leaves 0.
TEST_F(WeaponTest, ClipLoadingTakesOnlyWhatIsMissingAndNeverWraps) {
  struct Case {
    std::uint32_t clip, max;
    std::int32_t pool;
    std::int32_t clipAfter, poolAfter;
  };
  // Three worked cases: clip 2 of 5 with a pool of 10 takes the 3 missing bullets, leaving the
  // pool at 7. A pool of 1 gives only 1 bullet, making the clip 3. A clip of 8 over its maximum of
  // 5 takes nothing.
  const Case cases[] = {{2, 5, 10, 5, 7}, {2, 5, 1, 3, 0}, {2, 5, 0, 2, 0}, {8, 5, 10, 8, 10}, {0, 5, 3, 3, 0}};
  Start();
  AmmunitionPool& pool = Place<AmmunitionPool>(*room, "Pool", {});
  for (const Case& c : cases) {
    Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, c.clip, c.max);
    weapon.Precalculate();
    weapon.SetAmmunitionPool(&pool);
    pool.SetCount(0, c.pool);
    Take();
    EXPECT_EQ(weapon.LoadClip(), 1);
    RunFor(1.1);
    EXPECT_EQ(AmmunitionOf(weapon).GetBulletsInClip(), c.clipAfter) << c.clip << " " << c.pool;
    EXPECT_EQ(pool.GetCount(0), c.poolAfter) << c.clip << " " << c.pool;
    // Counts events at or above the first pool change id; taking from the pool during loading
    // raises none.
    const auto poolEvent = [](const RaisedEvent& e) { return e.id >= AmmunitionPool::kOnAmmunitionPoolChange1; };
    EXPECT_EQ(std::count_if(events.begin(), events.end(), poolEvent), 0);
    weapon.Delete(false);
  }
  // A weapon set to loaded with 0 bullets still returns 1 from Fire. The clip stays 0 both through
  // the getter and through the command, instead of wrapping.
  Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 0, 5);
  weapon.Precalculate();
  weapon.ExecuteCommand(Weapon::kSetWeaponStateLoaded, nullptr);
  EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
  EXPECT_EQ(AmmunitionOf(weapon).GetBulletsInClip(), 0);
  std::uint32_t clip = 99;
  AmmunitionOf(weapon).ExecuteCommand(Ammunition::kGetAmmunitionBulletsInClip, &clip);
  EXPECT_EQ(clip, 0u);
}

TEST_F(WeaponTest, PreFireWaitsForTheReleaseThenShoots) {
  Start();
  for (bool onRelease : {true, false}) {
    Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 3, 3);
    Send(weapon, Weapon::kSetWeaponEnablePreFire, 1);
    Send(weapon, Weapon::kSetWeaponFireOnRelease, onRelease ? 1 : 0);
    Send(weapon, Weapon::kSetWeaponPreFireTimeOut, 0.0f);  // no time-out
    weapon.Precalculate();
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
    EXPECT_EQ(weapon.GetState(), Weapon::kPreFireStart);
    // Sixty frames with a Fire call each keep the trigger held. With the time-out off, the weapon
    // then stays in PreFire.
    for (int i = 0; i < 60; ++i) {
      weapon.Fire(nullptr, nullptr, false);  // held
      RunFor(kStep);
    }
    EXPECT_EQ(weapon.GetState(), Weapon::kPreFire);
    // The first frame without a call counts as the release. With fire-on-release the weapon shoots
    // (clip 3 to 2); otherwise it ends pre-fire without a shot.
    RunFor(kStep);  // released
    EXPECT_EQ(weapon.GetState(), onRelease ? Weapon::kFire : Weapon::kPreFireEnd);
    EXPECT_EQ(AmmunitionOf(weapon).GetBulletsInClip(), onRelease ? 2 : 3);
    weapon.Delete(false);
  }
}

// A thrown round released before half the pre-fire time-out (2 s) leaves
// the hand at 0.4 of the full speed; held longer, at the full speed.
TEST_F(WeaponTest, AThrowReleasedEarlyIsAWeakOne) {
  struct Case {
    double held;
    float share;
  };
  // Half of the 2 s time-out is 1 s. Holds of 0.3 and 0.9 s throw at 0.4 of full speed, and holds
  // of 1.2 and 1.8 s throw at full speed.
  const Case cases[] = {{0.3, 0.4f}, {0.9, 0.4f}, {1.2, 1.0f}, {1.8, 1.0f}};
  Start();
  float fullSpeed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Weapon& weapon = MakeWeapon(*room, Weapon::kThrown, 3, 3);
    Send(weapon, Weapon::kSetWeaponEnablePreFire, 1);
    Send(weapon, Weapon::kSetWeaponFireOnRelease, 1);
    Send(weapon, Weapon::kSetWeaponPreFireTimeOut, 2.0f);
    GeometryRecord& ball = AmmunitionOf(weapon).AddGeometry();
    ball.dimension = {0.1f, 0, 0};
    AmmunitionOf(weapon).GetPhysics()->flags |= kPhysicsEnableRigidBody;
    weapon.Precalculate();
    const ObjectRef<> round(weapon.GetThrownAmmunition());
    ASSERT_TRUE(round);
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
    // The hold runs 0.5 s longer than the case time to cover the pre-fire start that comes first.
    // For example, held 0.9 gives lround(1.4 / kStep) frames.
    for (int frame = static_cast<int>(std::lround((0.5 + c.held) / kStep)); frame > 0; --frame) {
      weapon.Fire(nullptr, nullptr, false);  // held
      RunFor(kStep);
    }
    ASSERT_EQ(weapon.GetState(), Weapon::kPreFire);
    RunFor(kStep);  // released
    ASSERT_TRUE(round);
    ASSERT_EQ(round->GetParent(), room);
    ASSERT_NE(round->GetBody(), nullptr);
    Step();
    const float speed = round->GetLinearVelocity().z;
    // The first case sets full speed to its own speed divided by 0.4. Every later case must match
    // its share of that speed within 2 %.
    if (fullSpeed == 0) fullSpeed = speed / c.share;
    EXPECT_NEAR(speed, c.share * fullSpeed, 0.02f * fullSpeed);
    EXPECT_GT(speed, 1.0f);
    round->Delete(false);
    weapon.Delete(false);
  }
}

// A SimObject takes the hit block and a push; the ray starts ahead of the
// muzzle and ends at the range.
TEST_F(WeaponTest, HitScanHurtsAndPushesAProp) {
  Start();
  SimObject& crate = Place<SimObject>(*room, "Crate", {0, 1.5f, 5});
  crate.ExecuteCommand(kCommandCreatePhysics, nullptr);
  Weapon& weapon = MakeWeapon(*room, Weapon::kHitScan, 5, 5);
  weapon.Precalculate();
  Send(AmmunitionOf(weapon), Ammunition::kSetAmmunitionCollisionCategory, 0x80000u);
  Send(AmmunitionOf(weapon), Ammunition::kSetAmmunitionDamage, 30.0f);
  Send(weapon, Weapon::kSetWeaponPrecision, 0.0f);  // no spread
  const Vector3 from{0, 1.5f, 0}, along{0, 0, 1};
  // The ray runs along +z from the given origin to the crate 5 m away. 30 damage takes the crate
  // from 100 to 70, and the next step shows it pushed forward.
  EXPECT_EQ(weapon.Fire(&from, &along, false), 1);
  EXPECT_FLOAT_EQ(crate.GetHealth(), 70.0f);
  Step();
  EXPECT_GT(crate.GetLinearVelocity().z, 0.1f);

  // A range of 3 cannot reach the crate at 5. The weapon is cycled back to loaded, and the shot
  // still counts as fired but leaves health unchanged.
  Send(weapon, Weapon::kSetWeaponRange, 3.0f);  // out of range
  RunFor(0.6);
  weapon.ExecuteCommand(Weapon::kSetWeaponStateLoaded, nullptr);
  RunFor(kStep);
  const float before = crate.GetHealth();
  EXPECT_EQ(weapon.Fire(&from, &along, false), 1);
  EXPECT_FLOAT_EQ(crate.GetHealth(), before);
}

TEST_F(WeaponTest, ThrownWeaponKeepsOnePreMadeRoundThroughSaveAndLoad) {
  Start();
  Object& rack = Add(*room, "Rack");
  Weapon& weapon = MakeWeapon(rack, Weapon::kThrown, 1, 1);
  weapon.Precalculate();
  ASSERT_NE(weapon.GetThrownAmmunition(), nullptr);
  // The two children are the Ammunition child and the pre-made round.
  EXPECT_EQ(weapon.GetChildCount(), 2);
  ASSERT_TRUE(engine->SaveObjectFile(rack, "rack.sac", false, false));

  Object& holder = Add(*engine, "Holder");
  ASSERT_TRUE(engine->LoadObjectFile(holder, "rack.sac"));
  ASSERT_EQ(holder.GetChildCount(), 1);
  auto& loaded = static_cast<Weapon&>(*holder.GetChild(0));
  loaded.Precalculate();
  EXPECT_EQ(loaded.GetChildCount(), 2);
  ASSERT_NE(loaded.GetThrownAmmunition(), nullptr);
  ASSERT_TRUE(engine->SaveObjectFile(holder, "again.sac", false, false));
  // Loading and calling Precalculate again must not add a second round, so the re-saved file
  // matches the first byte for byte.
  EXPECT_EQ(folder.ReadFile("again.sac"), folder.ReadFile("rack.sac"));
}

TEST_F(WeaponTest, HolderPoolAndRoundMayGoAtAnyTime) {
  Start();
  Object& holder = Add(*room, "Player");
  AmmunitionPool& pool = Place<AmmunitionPool>(*room, "Pool", {});
  pool.SetCount(0, 10);
  Weapon& weapon = MakeWeapon(*room, Weapon::kThrown, 1, 3);
  weapon.Precalculate();
  weapon.SetHolder(&holder);
  weapon.SetAmmunitionPool(&pool);
  const ObjectRef<> round(weapon.GetThrownAmmunition());
  ASSERT_TRUE(round);
  // Deleting the holder, the pool and the round sets each of the weapon's references back to null.
  holder.Delete(false);
  pool.Delete(false);
  round->Delete(false);
  EXPECT_EQ(weapon.GetHolder(), nullptr);
  EXPECT_EQ(weapon.GetAmmunitionPool(), nullptr);
  EXPECT_EQ(weapon.GetThrownAmmunition(), nullptr);
  // Without them, firing, state changes and clip loading still run, and with no pool to draw from
  // the clip stays at 0.
  EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
  RunFor(0.6);
  weapon.SetState(Weapon::kEmpty);
  EXPECT_EQ(weapon.LoadClip(), 1);
  RunFor(1.1);
  EXPECT_EQ(AmmunitionOf(weapon).GetBulletsInClip(), 0);
  weapon.Kill();
}

}  // namespace
}  // namespace tge::test
