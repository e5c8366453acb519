// Ammunition: a grenade's blast (full and half damage, pushes for props
// only), a grenade that goes off in the hand, and launched rounds.
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectHooks.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/HitMessage.h"
#include "tests/engine/combat/CombatFixture.h"

namespace tge::test {
namespace {

// Runs ammunition in the combat room: a detonating grenade's blast against crates and a
// hit-logging character, a grenade that goes off while its weapon is held, thrown and projectile
// rounds leaving their weapon, and a weapon that has no physics space. The Crate, Character and
// Grenade helpers create physics up front. Tests then move time with RunFor or Step before reading
// health, logged hits and velocities. The same bit value serves as the character box's collision
// and category bits and as the grenade's collision category.
constexpr std::uint32_t kPropCollide = 0x80000;

// A first-person player as far as hits go: it logs them.
class HitLog : public Object {
 public:
  HitLog() : Object(kClassPlayerFPS) {}
  // Copies each kApplyHit message before handing the command to the base class. Tests can then
  // read its damage, group and direction while normal handling still runs.
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kApplyHit && args != nullptr) hits.push_back(*static_cast<HitMessage*>(args));
    return Object::ExecuteCommand(id, args);
  }
  std::vector<HitMessage> hits;
};

class AmmunitionTest : public CombatTest {
 protected:
  SimObject& Crate(const Vector3& at) {
    SimObject& crate = Place<SimObject>(*room, "Crate", at);
    crate.ExecuteCommand(kCommandCreatePhysics, nullptr);
    return crate;
  }
  // Builds a 1×1×1 box rigid body with the first-person player's class id. It ignores its parent's
  // orientation, so the blast and hits act on a plain box at a fixed place.
  HitLog& Character(const Vector3& at) {
    auto& character = static_cast<HitLog&>(*room->AddChild(std::make_unique<HitLog>()));
    character.SetWorld(world);
    character.SetInheritOrientation(false);
    character.SetPosition(at, false);
    character.SetUsePhysics(true);
    character.GetPhysics()->flags |= kPhysicsEnableRigidBody;
    GeometryRecord& box = character.AddGeometry();
    box.info = kGeometryBox;
    box.dimension = {1, 1, 1};
    box.collisionBits = kPropCollide;
    box.categoryBits = kPropCollide;
    character.ExecuteCommand(kCommandCreatePhysics, nullptr);
    return character;
  }
  // A detonating round with 40 damage and group 3 that goes off 0.5 s after Fire.
  Ammunition& Grenade(Object& parent, const Vector3& at) {
    Ammunition& grenade = Place<Ammunition>(parent, "Grenade", at);
    Send(grenade, Ammunition::kSetAmmunitionType, static_cast<std::uint32_t>(Ammunition::kDetonating));
    Send(grenade, Ammunition::kSetAmmunitionCollisionCategory, kPropCollide);
    Send(grenade, Ammunition::kSetAmmunitionDamage, 40.0f);
    Send(grenade, Ammunition::kSetAmmunitionDetonationTime, 0.5f);
    Send(grenade, Ammunition::kSetAmmunitionGroup, 3u);
    return grenade;
  }
};

TEST_F(AmmunitionTest, BlastHurtsWhatItReachesAndPushesOnlyProps) {
  Start();
  SimObject& near = Crate({2, 0.5f, 0});
  SimObject& edge = Crate({4.3f, 0.5f, 0});  // its box reaches to 3.8
  SimObject& far = Crate({8, 0.5f, 0});
  HitLog& player = Character({0, 0.5f, -2});
  Ammunition& grenade = Grenade(*room, {0, 0.5f, 0});
  grenade.Precalculate();
  grenade.Fire();
  EXPECT_EQ(Take(), (RaisedEvents{{Ammunition::kOnAmmunitionFire, nullptr}}));
  // The detonation time is 0.5 s, so at 0.45 s nothing is hurt; 0.1 s later the blast has
  // happened.
  RunFor(0.45);
  EXPECT_FLOAT_EQ(near.GetHealth(), 100.0f);
  RunFor(0.1);
  EXPECT_FLOAT_EQ(near.GetHealth(), 60.0f);
  // The near crate loses the full 40, the edge crate only half (20), and the far crate nothing.
  EXPECT_FLOAT_EQ(edge.GetHealth(), 80.0f);
  EXPECT_FLOAT_EQ(far.GetHealth(), 100.0f);
  ASSERT_EQ(player.hits.size(), 1u);
  EXPECT_FLOAT_EQ(player.hits[0].damage, 40.0f);
  EXPECT_EQ(player.hits[0].damageGroup, 3u);
  EXPECT_NEAR(player.hits[0].direction.y, 0.3f, 1e-5f);
  EXPECT_EQ(Count(Ammunition::kOnAmmunitionHit), 1);
  EXPECT_EQ(Count(Ammunition::kOnAmmunitionDetonate), 1);
  Step();
  EXPECT_GT(near.GetLinearVelocity().x, edge.GetLinearVelocity().x);
  EXPECT_GT(edge.GetLinearVelocity().x, 0.0f);
  // The character receives the hit message but no push, so its x velocity stays at 0. Both crates
  // move away, the nearer one faster.
  EXPECT_NEAR(player.GetLinearVelocity().x, 0.0f, 1e-4f);
  RunFor(1.0);
  // Running on for a further second does not detonate the grenade a second time.
  EXPECT_EQ(Count(Ammunition::kOnAmmunitionDetonate), 1) << "once";
}

TEST_F(AmmunitionTest, AGrenadeGoingOffInTheHandKillsTheHolderFirst) {
  Start();
  SimObject& holder = Crate({0, 0.5f, 3});
  Weapon& weapon = MakeWeapon(*room, Weapon::kThrown, 1, 1);
  Ammunition& inHand = AmmunitionOf(weapon);
  Send(inHand, Ammunition::kSetAmmunitionType, static_cast<std::uint32_t>(Ammunition::kDetonating));
  Send(inHand, Ammunition::kSetAmmunitionDetonationTime, 0.5f);
  Send(inHand, Ammunition::kSetAmmunitionCollisionCategory, kPropCollide);
  weapon.Precalculate();
  weapon.SetHolder(&holder);
  weapon.ArmThrown();
  // The round in the holder's weapon detonates after 0.5 s and drives the holder's health below
  // -1e7.
  RunFor(0.6);
  EXPECT_LT(holder.GetHealth(), -1.0e7f);
}

// The thrown round leaves the hand for the room with a body and flies
// forward; the weapon makes a new one when it is ready again.
TEST_F(AmmunitionTest, ThrownAndLaunchedRoundsFlyFromTheWeapon) {
  Start();
  for (std::uint32_t type : {Weapon::kThrown, Weapon::kProjectile}) {
    Weapon& weapon = MakeWeapon(*room, type, 3, 3);
    Send(weapon, Weapon::kSetWeaponBulletLoadAfterFire, 1);  // chamber again after the shot
    GeometryRecord& ball = AmmunitionOf(weapon).AddGeometry();
    ball.dimension = {0.1f, 0, 0};
    AmmunitionOf(weapon).GetPhysics()->flags |= kPhysicsEnableRigidBody;
    weapon.Precalculate();
    // Only a thrown weapon has a pre-made round to compare with the flying object. For the
    // projectile type, the new child is checked by its body, its speed and its owner.
    Object* round = type == Weapon::kThrown ? weapon.GetThrownAmmunition() : nullptr;
    const int before = room->GetChildCount();
    EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
    ASSERT_EQ(room->GetChildCount(), before + 1);
    // The launched round is added as the room's last child.
    Object* flying = room->GetChild(room->GetChildCount() - 1);
    if (round != nullptr) {
      EXPECT_EQ(flying, round);
    }
    ASSERT_NE(flying->GetBody(), nullptr) << type;
    Step();
    EXPECT_GT(flying->GetLinearVelocity().z, 0.5f) << type;
    EXPECT_EQ(static_cast<Ammunition*>(flying)->GetOwner(), &weapon);
    // After 1.2 s the weapon is back in Neutral, and a thrown weapon has already made its next
    // round.
    RunFor(1.2);
    EXPECT_EQ(weapon.GetState(), Weapon::kNeutral);
    if (type == Weapon::kThrown) {
      EXPECT_NE(weapon.GetThrownAmmunition(), nullptr);
    }
  }
}

TEST_F(AmmunitionTest, WithoutASpaceNothingLeavesTheWeapon) {
  Start();
  // Loose hangs off the engine rather than the room, so the weapon has no space. Fire still
  // returns 1 but creates no object.
  Object& loose = Add(*engine, "Loose");
  Weapon& weapon = MakeWeapon(loose, Weapon::kProjectile, 3, 3);
  weapon.Precalculate();
  ASSERT_EQ(weapon.GetSpace(), nullptr);
  const int objects = Object::GetLiveObjectCount();
  EXPECT_EQ(weapon.Fire(nullptr, nullptr, false), 1);
  EXPECT_EQ(Object::GetLiveObjectCount(), objects);
  Ammunition& grenade = Grenade(loose, {});
  grenade.Precalculate();
  grenade.Fire();
  RunFor(0.6);
  // With no space the grenade still detonates once but hits nothing.
  EXPECT_EQ(Count(Ammunition::kOnAmmunitionDetonate), 1);
  EXPECT_EQ(Count(Ammunition::kOnAmmunitionHit), 0);
}

}  // namespace
}  // namespace tge::test
