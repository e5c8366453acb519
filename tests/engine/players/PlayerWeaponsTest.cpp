// The player's weapons: the choice of the next weapon by sort values,
// equipping either hand, the weapon change through lowering and raising
// the hand, and the HUD's ammunition text.
#include <memory>
#include <string>

#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/ui/widgets/Text.h"
#include "tests/engine/players/PlayerFixture.h"
#include "objects/gameplay/characters/PlayerFPS.h"

namespace tge::test {
namespace {

// Each test gets one scripted player standing at height 5 over the room's floor, with its weapons
// created under the player's "Items" child, which is where a weapon that is put back returns.
class PlayerWeaponsTest : public PlayerFPSTest {
 protected:
  void SetUp() override {
    PlayerFPSTest::SetUp();
    player = &AddPlayer({0, 5, 0});
    items = player->FindChildByName("Items");
  }

  Weapon& AddWeapon(const char* name, int sort, bool active = true) {
    auto& weapon = *static_cast<Weapon*>(CreateObject(kClassWeapon, nullptr, *items, name));
    weapon.SetInheritOrientation(false);
    // The script is built from the arguments: for sort 3 and active it reads
    // this.SetWeaponInventorySort(3); this.SetWeaponInventoryActive(1);
    // this.SetWeaponAimEnable(1);. ChooseWeapon passes over an inactive weapon, as it does D in
    // the first test.
    RunScriptText(weapon,
                  "this.SetWeaponInventorySort(" + std::to_string(sort) + "); this.SetWeaponInventoryActive(" +
                      (active ? "1" : "0") + "); this.SetWeaponAimEnable(1);",
                  nullptr);
    return weapon;
  }

  // One frame with these presses, then none.
  void Press(std::int32_t PlayerFPSInput::*button) {
    // ReadInput copies next each frame, so the button counts as pressed for this one Tick only.
    // Resetting the whole struct afterwards clears every button, not just this one.
    player->next.*button = 1;
    Tick();
    player->next = {};
  }

  ScriptedPlayer* player = nullptr;
  Object* items = nullptr;
};

TEST_F(PlayerWeaponsTest, TheNextWeaponFollowsTheSortValuesInTheStepsDirectionAndWrapsAround) {
  Weapon& a = AddWeapon("A", 1);
  Weapon& b = AddWeapon("B", 3);
  Weapon& c = AddWeapon("C", 3);
  AddWeapon("D", 5, false);
  Weapon& e = AddWeapon("E", 7);
  Start();
  struct Case {
    Weapon* putAway;
    std::int32_t step;
    Weapon* next;
  };
  // B and C share sort 3 and D at 5 is inactive, so stepping up from B skips both and lands on E.
  // With an empty hand, the direction picks the lowest or highest sort.
  const Case cases[] = {
      {&b, 1, &e},        // the first sort above 3; C shares B's value
      {&b, -1, &a},       // the first below 3, going down
      {&e, 1, &a},        // nothing above 7: the lowest
      {&a, -1, &e},       // nothing below 1: the highest
      {nullptr, 1, &a},   // an empty hand takes the first of the list
      {nullptr, -1, &e},
  };
  for (const Case& c2 : cases) {
    SCOPED_TRACE(c2.putAway != nullptr ? c2.putAway->GetName() : "none");
    SCOPED_TRACE(c2.step);
    EXPECT_EQ(player->ChooseWeapon(c2.putAway, c2.step), c2.next);
  }
  // D is already inactive, so after this C is the only active weapon, and choosing from C gives C
  // back. The temporary int lives to the end of the full expression, while ExecuteCommand reads
  // it.
  for (Weapon* other : {&a, &b, &e}) other->ExecuteCommand(Weapon::kSetWeaponInventoryActive, std::make_unique<std::int32_t>(0).get());
  EXPECT_EQ(player->ChooseWeapon(&c, 1), &c) << "no other active weapon";
}

TEST_F(PlayerWeaponsTest, EquippingHoldsTheWeaponWithThePoolAndPutsTheLastOneBack) {
  Weapon& pistol = AddWeapon("Pistol", 1);
  Weapon& rifle = AddWeapon("Rifle", 2);
  Start();
  // A name no weapon has fails, and says so.
  ::testing::internal::CaptureStderr();
  // An unknown name makes the command return 0, print the message to standard error and leave the
  // right hand empty.
  EXPECT_EQ(player->ExecuteCommand(PlayerFPS::kEquipRightHand, std::make_unique<std::string>("Nothing").get()), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("EquipRightHand: no Weapon named \"Nothing\""),
            std::string::npos);
  EXPECT_EQ(player->GetRightItem(), nullptr);
  RunScriptText(*player, "this.EquipRightHand(Pistol);", nullptr);
  ASSERT_EQ(player->GetRightItem(), &pistol);
  EXPECT_EQ(pistol.GetHolder(), player);
  EXPECT_EQ(pistol.GetAmmunitionPool(), player->GetAmmunitionPool());
  // Equipping moves the weapon under the player's "R_Hand" node and gives it the player's
  // ammunition pool.
  EXPECT_EQ(pistol.GetParent()->GetName(), "R_Hand");
  // The pistol's z of 0.3 is expected to carry over to the rifle that replaces it in the same
  // hand.
  pistol.SetPosition({0.1f, 0.2f, 0.3f}, true);
  RunScriptText(*player, "this.EquipRightHand(Rifle);", nullptr);
  EXPECT_EQ(player->GetRightItem(), &rifle);
  EXPECT_EQ(pistol.GetParent(), items);
  EXPECT_FLOAT_EQ(rifle.GetPosition().z, 0.3f);
  RunScriptText(*player, "this.EquipLeftHand(Pistol);", nullptr);
  EXPECT_EQ(player->GetLeftItem(), &pistol);
  // Deleting the held weapon empties the hand at once, and the Tick then runs a frame without it.
  rifle.Delete(false);
  EXPECT_EQ(player->GetRightItem(), nullptr);
  Tick();
}

TEST_F(PlayerWeaponsTest, ChangingWeaponTakesTwoPressesAndRaisesTheHandAfterTheDelay) {
  AddWeapon("Pistol", 1);
  Weapon& rifle = AddWeapon("Rifle", 2);
  Start();
  RunScriptText(*player, "this.EquipRightHand(Pistol);", nullptr);
  Wait(0.2);
  ASSERT_EQ(player->GetHandState(), PlayerFPS::kReady);
  Press(&PlayerFPSInput::pressedPadRight);
  Wait(0.2);
  EXPECT_EQ(player->GetHandState(), PlayerFPS::kLowered);
  EXPECT_NE(player->GetRightItem(), &rifle) << "the first press only lowers the hand";
  // The second press swaps the weapon straight away, but the hand stays lowered until it is raised
  // within the nine 0.1 s frames of Wait(0.9).
  Press(&PlayerFPSInput::pressedPadRight);
  EXPECT_EQ(player->GetRightItem(), &rifle);
  EXPECT_EQ(rifle.GetHolder(), player);
  EXPECT_EQ(player->GetHandState(), PlayerFPS::kLowered);
  Wait(0.9);
  EXPECT_EQ(player->GetHandState(), PlayerFPS::kReady);
}

TEST_F(PlayerWeaponsTest, TheHudShowsBulletsOverCapacityOrThePoolAndFadesOutWithoutThem) {
  Weapon& rifle = AddWeapon("Rifle", 1);
  auto& ammunition = *CreateObject(kClassAmmunition, nullptr, rifle, "Ammunition");
  RunScriptText(ammunition, "this.SetAmmunitionShowInfo(1); this.SetAmmunitionMaxBulletsInClip(12);", nullptr);
  auto& hud = *static_cast<Inventory*>(CreateObject(kClassInventory, nullptr, *engine, "Inventory"));
  hud.SetWorld(world);
  auto& text = *static_cast<Text*>(CreateObject(kClassText, nullptr, hud, "RightWeaponInfoText"));
  Start();
  RunScriptText(ammunition, "this.SetAmmunitionBulletsInClip(7);", nullptr);
  hud.Precalculate();
  hud.SetPlayer(player);
  RunScriptText(*player, "this.EquipRightHand(Rifle);", nullptr);
  hud.Draw();
  EXPECT_EQ(text.GetText(), "7/12");
  // With the pool's count at 40 and the ammunition's group set, the number after the slash comes
  // from the pool instead of the clip, giving 7/40.
  player->GetAmmunitionPool()->SetCount(1, 40);
  RunScriptText(ammunition, "this.SetAmmunitionGroup(2);", nullptr);
  hud.Draw();
  EXPECT_EQ(text.GetText(), "7/40");
  RunScriptText(ammunition, "this.SetAmmunitionShowInfo(0);", nullptr);
  Tick(0.1);
  hud.Draw();
  EXPECT_EQ(text.GetText(), "7/40");
  // Turning the info off keeps the last text but fades it by 4 per second of frame time, so a
  // frame time of 0.1 would give 0.6. The HUD's alpha and the text's fore colour both carry the
  // fade.
  const float faded = 1 - 4 * hud.GetFrameTime();
  EXPECT_LT(faded, 1);
  EXPECT_NEAR(hud.GetRightTextAlpha(), faded, 1e-4f);
  EXPECT_NEAR(text.GetForeColor().a, faded, 1e-4f);
}

}  // namespace
}  // namespace tge::test
