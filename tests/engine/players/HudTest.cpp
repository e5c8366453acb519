// The first-person HUD: the Inventory's bars, health text, blood splash and
// clock, and the player radar's marks, file records and weak references.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/characters/PlayerRadar.h"
#include "objects/ui/widgets/Text.h"
#include "services/RenderCommand.h"
#include "services/render/RenderQueue.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/ResourceSet.h"
#include "tests/engine/props/PropsFixture.h"
#include "tests/support/ObjectRecordBytes.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Tests drive the HUD objects by hand on an 800 by 600 screen and check what they draw or keep.
// InventoryTest builds a player under a "Mission" object and an Inventory whose named children are
// the three bars, two Texts and three clock hands, all of which the Inventory finds by name. Tests
// call StartHud before drawing: it registers the blood materials, collects resources,
// precalculates and starts the game, in that order. RadarTest puts the player "Hero" at (10, 0,
// 10) with a Camera child and links a 200-wide radar at (100, 100) to it by script. Both read back
// what was drawn as the centres of the overlay screen quads.
class HudTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    // Set before any HUD object is built; a test that needs another size sets it again before
    // StartHud, as the 256 by 256 test does.
    GetEngineServices()->SetScreenSize(800, 600);
  }

  // Registers an empty material under the given name, so that a lookup of that name by the HUD or
  // by script finds a resource.
  void AddMaterial(const std::string& name) {
    auto material = std::make_unique<MaterialResource>();
    material->SetName(name);
    GetEngineServices()->GetResources().RegisterResource(std::move(material));
  }

  RenderQueue& Queue() { return GetEngineServices()->GetRenderQueue(); }

  // The centres of the screen quads queued in the overlay list.
  std::vector<Vector3> QuadCentres() {
    std::vector<Vector3> centres;
    // The overlay list is a singly linked chain through next; commands of other kinds are skipped,
    // so only screen quads give centres.
    for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind != RenderCommandKind::kScreenQuad) continue;
      const auto& quad = static_cast<const ScreenQuadCommand&>(*c);
      Vector3 sum{};
      // Each corner adds a quarter of its position, so the sum is the mean of the four corners:
      // corners (0,0), (4,0), (4,2), (0,2) give (2,1). z is kept at 0.
      for (const ScreenVertex& v : quad.vertices) sum = {sum.x + v.x / 4, sum.y + v.y / 4, 0};
      centres.push_back(sum);
    }
    return centres;
  }

  // A base-class Object that does not take its parent's orientation; used for bars, hands, scene
  // roots and tracked objects whose class the tests don't need.
  Object& Plain(Object& parent, const char* name) {
    Object& object = *CreateObject(kClassObject, nullptr, parent, name);
    object.SetInheritOrientation(false);
    return object;
  }
};

class InventoryTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Object& mission = Plain(*engine, "Mission");
    // The player sits under "Mission", not under the HUD; the first test asserts that StartHud
    // leaves the Inventory linked to it.
    player = static_cast<PlayerFPS*>(CreateObject(kClassPlayerFPS, nullptr, mission, "Player"));
    hud = static_cast<Inventory*>(CreateObject(kClassInventory, nullptr, *engine, "Inventory"));
    hud->SetWorld(world);
    // The bars are plain Objects; the Inventory shows fill through their y scale, which BarOf
    // reads.
    for (const char* bar : {"PlayerExhaustionBar", "PlayerHandExhaustionBar", "PlayerHealthBar"}) Plain(*hud, bar);
    // These two must be of class Text for TextOf's cast; one test swaps in a plain Object under
    // the same name to check that the Inventory leaves it alone.
    for (const char* text : {"HealthText", "GameTimeText"}) CreateObject(kClassText, nullptr, *hud, text);
    for (const char* hand : {"GameTimeHour", "GameTimeMin", "GameTimeSec"}) Plain(*hud, hand);
  }

  // Links the HUD, loads its blood and starts the game.
  void StartHud() {
    // One material per blood image, named "InvBlood_01Mat", "InvBlood_02Mat" and so on up to
    // kBloodCount.
    for (int i = 1; i <= Inventory::kBloodCount; ++i) AddMaterial("InvBlood_0" + std::to_string(i) + "Mat");
    ResourceSet set(false, 16);
    hud->ExecuteCommand(kCommandCollectResources, &set);
    hud->Precalculate();
    hud->ExecuteCommand(kCommandStartGame, nullptr);
  }

  // Casts without a check, so it must only be given names of children that are Texts.
  const std::string& TextOf(const char* name) { return static_cast<Text*>(hud->FindChildByName(name))->GetText(); }
  float BarOf(const char* name) { return hud->FindChildByName(name)->GetScale().y; }

  PlayerFPS* player = nullptr;
  Inventory* hud = nullptr;
};

TEST_F(InventoryTest, TheClockStartsAtHalfPastTenAndWrapsEveryDay) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Zero seconds reads 22:30:00, so 5400 s (an hour and a half) reaches midnight; 91800 is 5400
  // plus a full day of 86400 and wraps to midnight again; adding 3725 s (1 h, 2 min, 5 s) gives
  // 01:02:05.
  for (const Case& c : {Case{0, "22:30:00"}, Case{5400, "00:00:00"}, Case{91800, "00:00:00"},
                        Case{91800 + 3725, "01:02:05"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatGameClock(c.seconds), c.text);
  }
  StartHud();
  // 5400 reaches midnight and 45 * 60 + 30 more seconds give 00:45:30.
  hud->SetGameTime(5400 + 45 * 60 + 30);
  hud->Draw();
  EXPECT_EQ(TextOf("GameTimeText"), "00:45:30");
  const Quaternion minute = hud->FindChildByName("GameTimeMin")->GetRotation();
  // 2 * atan2(z, w) gives the turn angle of a rotation about z; 0.10471976 rad is 2π / 60, one
  // minute step, so 45 minutes should turn the hand by about 4.712 rad.
  EXPECT_NEAR(2 * std::atan2(minute.z, minute.w), 45 * 0.10471976f, 1e-4f);
}

TEST_F(InventoryTest, TheFirstFrameSetsBarsAndTextAndOnlyADropStartsTheBlood) {
  StartHud();
  ASSERT_EQ(hud->GetPlayer(), player);
  Send(*player, PlayerFPS::kSetPlayerFPSHealth, 80.0f);
  hud->Draw();
  // Health 80 against the maximum the player starts with fills the bar to 0.8.
  EXPECT_FLOAT_EQ(BarOf("PlayerHealthBar"), 0.8f);
  EXPECT_EQ(TextOf("HealthText"), "80");
  EXPECT_FLOAT_EQ(hud->GetBloodTimer(), 0) << "last health starts at 0: no splash";
  Send(*player, PlayerFPS::kSetPlayerFPSHealth, 90.5f);
  hud->Draw();
  // The text shows no fraction: 90.5 reads as "90".
  EXPECT_EQ(TextOf("HealthText"), "90");
  EXPECT_FLOAT_EQ(hud->GetBloodTimer(), 0) << "a rise shows no blood";
  Send(*player, PlayerFPS::kSetPlayerFPSHealth, 40.0f);
  hud->Draw();
  // A fall from 90.5 to 40 is a drop, so the splash timer is set to 1.2; the earlier rise left it
  // at 0.
  EXPECT_FLOAT_EQ(hud->GetBloodTimer(), 1.2f);
  EXPECT_FLOAT_EQ(BarOf("PlayerHealthBar"), 0.4f);
}

// Zero maxima must still give finite bar scales, and on a 256 by 256 screen the blood splash is
// placed at (0, 0).
TEST_F(InventoryTest, MaximaOfZeroFillTheBarsAndAScreenOf256PutsTheBloodAtTheCorner) {
  GetEngineServices()->SetScreenSize(256, 256);
  StartHud();
  Send(*player, PlayerFPS::kSetPlayerFPSMaxHealth, 0.0f);
  Send(*player, PlayerFPS::kSetPlayerFPSMaxExhaustion, 0.0f);
  // The first frame takes in the zero maxima; the second, after health is set to 10, is the frame
  // whose bars and splash position are checked.
  hud->Draw();
  Send(*player, PlayerFPS::kSetPlayerFPSHealth, 10.0f);
  hud->Draw();
  for (const char* bar : {"PlayerExhaustionBar", "PlayerHandExhaustionBar", "PlayerHealthBar"}) {
    SCOPED_TRACE(bar);
    EXPECT_TRUE(std::isfinite(BarOf(bar)));
  }
  EXPECT_FLOAT_EQ(BarOf("PlayerExhaustionBar"), 0);
  EXPECT_FLOAT_EQ(hud->GetBloodPosition().x, 0);
  EXPECT_FLOAT_EQ(hud->GetBloodPosition().y, 0);
}

TEST_F(InventoryTest, TextsOfTheWrongClassAreLeftAloneAndTheRecordRoundTrips) {
  // The Text is renamed so that the only child called "HealthText" is a plain Object, which Draw
  // must skip rather than treat as a Text.
  hud->FindChildByName("HealthText")->SetName("Other");
  Plain(*hud, "HealthText");
  StartHud();
  hud->Draw();
  const std::vector<std::uint8_t> first = SaveRecord(*hud);
  std::unique_ptr<Inventory> loaded = LoadRecord<Inventory>(kClassInventory, first);
  ASSERT_NE(loaded, nullptr);
  // Saving what was loaded must give the same bytes as the first save.
  EXPECT_EQ(SaveRecord(*loaded), first);
  // After the player is deleted, the next Draw drops the Inventory's link to it instead of keeping
  // a dangling pointer.
  player->Delete(false);
  hud->Draw();
  EXPECT_EQ(hud->GetPlayer(), nullptr);
}

class RadarTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    AddMaterial("Mark");
    Object& player = Plain(*engine, "Hero");
    // The player is placed at (10, 0, 10), so tracked objects are measured from there.
    player.SetPosition({10, 0, 10}, true);
    camera = CreateObject(kClassCamera, nullptr, player, "Camera");
    camera->SetInheritOrientation(false);
    radar = static_cast<PlayerRadar*>(CreateObject(kClassPlayerRadar, nullptr, *engine, "Radar"));
    radar->SetInheritOrientation(false);
    radar->SetPosition({100, 100, 1}, true);
    radar->SetWidth(200);
    // The sprite is the "Mark" material registered just above; the player is linked by path before
    // Precalculate runs.
    RunScriptText(*radar, "this.SetPlayerRadarObjectSprite(Mark); this.SetPlayerRadarPlayer(\"/Hero\");", nullptr);
    radar->Precalculate();
  }

  Object& Track(const char* name, const Vector3& at) {
    Object& object = Plain(*engine, name);
    object.SetPosition(at, true);
    // Objects are added by their path from the root, so the object must already exist under that
    // name.
    RunScriptText(*radar, "this.AddPlayerRadarObject(\"/" + std::string(name) + "\");", nullptr);
    return object;
  }

  std::vector<Vector3> Marks() {
    // The queue is reset first, so the centres come only from this Draw.
    Queue().Reset();
    radar->Draw();
    return QuadCentres();
  }

  Object* camera = nullptr;
  PlayerRadar* radar = nullptr;
};

TEST_F(RadarTest, MarksTurnWithTheCameraHeadingAndStopShortOfTheRange) {
  Track("Crate", {13, 0, 14});
  // Crate is offset (3, 0, 4) from the player, 5 away; Edge, exactly 20 away, must not be drawn,
  // so only one mark is expected.
  Track("Edge", {30, 0, 10});  // exactly 20 away
  const ScreenRect& rect = radar->GetScreenRect();
  // The radar's screen centre, from which the marks' offsets are checked.
  const float cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  struct Case {
    Vector3 cameraAt;  // relative to the player: its heading
    float x, y;
  };
  // Facing +z, Crate's offset (3, 4) lands at (-3, +4) from the centre; facing +x the same offset
  // lands at (+4, +3), so the marks turn with the camera's heading. One pixel of slack is allowed.
  for (const Case& c : {Case{{0, 0, 1}, cx - 3, cy + 4}, Case{{1, 0, 0}, cx + 4, cy + 3}}) {
    SCOPED_TRACE(c.x - cx);
    camera->SetPosition(c.cameraAt, true);
    const std::vector<Vector3> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].x, c.x, 1.0f);
    EXPECT_NEAR(marks[0].y, c.y, 1.0f);
  }
}

TEST_F(RadarTest, RemovingTakesTheFirstOfANameAndDeletedOrCopiedTrackingIsSafe) {
  // Both the first and second tracked objects are renamed "Box" after being added, so two tracked
  // objects share a name.
  Track("Crate", {11, 0, 10}).SetName("Box");
  Object& second = Track("Crate2", {12, 0, 10});
  second.SetName("Box");
  Track("Barrel", {13, 0, 10});
  // Removing "Nobody" matches nothing and changes nothing; removing "Box" takes only the first
  // match, leaving the second Box and Barrel.
  RunScriptText(*radar, "this.RemovePlayerRadarObject(Nobody); this.RemovePlayerRadarObject(Box);", nullptr);
  ASSERT_EQ(radar->GetTrackedCount(), 2u);
  EXPECT_EQ(radar->GetTracked(0), &second);
  // A radar copied from this one starts with no tracked objects.
  std::unique_ptr<Object> copy = CreateObject(kClassPlayerRadar, radar, "Copy");
  EXPECT_EQ(static_cast<PlayerRadar&>(*copy).GetTrackedCount(), 0u);
  // Deleting a tracked object leaves one mark, for Barrel; deleting the player leaves none.
  second.Delete(false);
  EXPECT_EQ(Marks().size(), 1u);
  engine->FindChildByName("Hero")->Delete(false);
  EXPECT_TRUE(Marks().empty());
}

TEST_F(RadarTest, ThePlayerWithoutACameraDrawsNothingAndTheRecordRoundTrips) {
  Track("Crate", {11, 0, 10});
  // Without its camera the player gives no heading, so even after relinking the player and setting
  // a range of 35 the radar draws nothing.
  camera->Delete(false);
  RunScriptText(*radar, "this.SetPlayerRadarPlayer(\"/Hero\"); this.SetPlayerRadarRange(35);", nullptr);
  EXPECT_TRUE(Marks().empty());
  // A fresh radar with a sprite and a range is saved, loaded and saved again, and the two saves
  // must match byte for byte.
  Object& fresh = *CreateObject(kClassPlayerRadar, nullptr, *engine, "Fresh");
  RunScriptText(fresh, "this.SetPlayerRadarObjectSprite(Mark); this.SetPlayerRadarRange(35);", nullptr);
  const std::vector<std::uint8_t> first = SaveRecord(fresh);
  std::unique_ptr<PlayerRadar> loaded = LoadRecord<PlayerRadar>(kClassPlayerRadar, first);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SaveRecord(*loaded), first);
}

}  // namespace
}  // namespace tge::test
