// Inventory (class 44): the first-person player's head-up display. At the
// start of the game it finds the mission's player; every frame it is drawn
// it scales the health and exhaustion bars, writes the health number, the
// right weapon's ammunition text and the game clock (which starts at
// 22:30), shows a blood splash when health drops, and it plays a
// full-screen overlay movie on command.
//
// Every object it works with is held weakly; children found by name are
// used as text only when they are Text widgets. A maximum of 0 fills a bar.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Vector.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class PlayerFPS;
class Text;

class Inventory : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kInventoryFadeDownPlayMovie = 11000,
  };

  static constexpr int kBloodCount = 4;
  // The clock reads 22:30:00 at game time 0.
  static constexpr double kClockStart = 81000;

  static std::span<const CommandEntry<Inventory>> Commands();
  static const CommandEntry<Inventory> kCommands[];

  Inventory();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;

  PlayerFPS* GetPlayer() const { return run_.player.Get(); }
  void SetPlayer(PlayerFPS* player) { run_.player.Set(player); }
  double GetGameTime() const { return gameTime_; }
  void SetGameTime(double seconds) { gameTime_ = seconds; }
  float GetBloodTimer() const { return bloodTimer_; }
  const Vector3& GetBloodPosition() const { return bloodPosition_; }
  float GetRightTextAlpha() const { return rightTextAlpha_; }

 protected:
  friend class ObjectFactory;
  Inventory(const Inventory&) = default;

 private:
  int PlayMovieCommand(CommandArgs args);

  // The blood sprites are acquired at the first hit, or by a load pass.
  void AcquireBlood();
  void CollectBlood(void* set);
  void FindChildren();
  void UpdateBars(PlayerFPS& player);
  void UpdateWeaponText(PlayerFPS& player);
  void UpdateHealth(PlayerFPS& player);
  void DrawBlood();
  void StartBlood();
  void UpdateClock();

  std::array<ResourceRef, kBloodCount> blood_;
  std::int32_t bloodIndex_ = 0;
  float bloodTimer_ = 0;
  Vector3 bloodPosition_{};
  float lastHealth_ = 0;
  double gameTime_ = 0;
  std::int32_t screenWidth_ = 0, screenHeight_ = 0;
  float rightTextAlpha_ = 1.0f;
  std::int32_t savedWord_ = 0;

  // The HUD's widgets and the player, found at link. A copy finds its own.
  struct Runtime {
    ObjectRef<> exhaustionBar, handExhaustionBar, healthBar;
    ObjectRef<Text> healthText;
    ObjectRef<Text> gameTimeText;
    ObjectRef<> gameTimeHour, gameTimeMin, gameTimeSec;
    ObjectRef<PlayerFPS> player;
    // Found at link like the right one; the HUD writes only the right one.
    ObjectRef<Text> leftWeaponText;
    ObjectRef<Text> rightWeaponText;
  };
  NotCopied<Runtime> run_;
};

// "hh:mm:ss" of the clock at a game time, hours modulo 24.
std::string FormatGameClock(double gameTime);

// Hands the type's reference text (InventoryDocs.cpp) to the registry.
void DescribeInventory();

}  // namespace tge
