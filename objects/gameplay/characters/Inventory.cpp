// Inventory's command table, bars, texts, blood splash, clock and file
// record.
#include "objects/gameplay/characters/Inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/object/ObjectMistake.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/ui/Input.h"
#include "objects/ui/widgets/Text.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

constexpr int S = kCommandSetter;
// DrawBlood takes four times the frame time off this, so a splash lasts 0.3 s of frame time, and
// the first 0.05 s of it is hidden while the timer is still 1 or more.
constexpr float kBloodTime = 1.2f;
constexpr float kBloodSize = 320.0f;
constexpr float kBloodDepth = 1500.0f;
// The splash position is picked below the screen size minus this; for example, 0 to 767 across a
// 1024-wide screen.
constexpr float kBloodMargin = 256.0f;
constexpr float kHourStep = 0.05235988f;    // 3 degrees a tenth of an hour
constexpr float kMinuteStep = 0.10471976f;  // 6 degrees
// Unused 32-bit words kept in the file record after savedWord_.
constexpr int kSpareWords = 10;

// rand() mod range, 0 when the range is empty.
float RandomBelow(float range) {
  // Truncates to int, and takes Rand() % whole only for a positive whole; a range of 0 or below
  // yields 0.
  const int whole = static_cast<int>(range);
  return whole > 0 ? static_cast<float>(Rand() % whole) : 0.0f;
}

void Roll(Object* hand, float angle) {
  if (hand == nullptr) return;
  Quaternion rotation;
  hand->SetRotation(QuaternionFromYawPitchRoll(rotation, 0, 0, angle), true);
}

void ScaleBar(Object* bar, float filled) {
  if (bar != nullptr) bar->SetScale({1, filled, 1}, true);
}

struct ClockFields {
  int hours, tenths, minutes, seconds;
};

// Fields come from game time plus kClockStart. At time 0, s = 81000, giving hours 22, minutes 30
// and seconds 0, and tenths = floor(81000 / 360) mod 120 = 105 tenths of an hour on a 12-hour
// dial. At 7200 s the hours wrap to 0.
ClockFields ReadClock(double gameTime) {
  const double s = gameTime + Inventory::kClockStart;
  const double h = std::floor(s / 3600);
  const double m = std::floor((s - 3600 * h) / 60);
  return {static_cast<int>(std::fmod(h, 24)), static_cast<int>(std::fmod(std::floor(s / 360), 120)),
          static_cast<int>(m), static_cast<int>(std::floor(s - 3600 * h - 60 * m))};
}

}  // namespace

std::string FormatGameClock(double gameTime) {
  const ClockFields clock = ReadClock(gameTime);
  char text[16];
  std::snprintf(text, sizeof(text), "%02d:%02d:%02d", clock.hours, clock.minutes, clock.seconds);
  return text;
}

// clang-format off
constexpr CommandEntry<Inventory> Inventory::kCommands[] = {
    {kInventoryFadeDownPlayMovie, "InventoryFadeDownPlayMovie", C, S, {kValueString128, kValueFloat}, Member<&Inventory::PlayMovieCommand>},
};

std::span<const CommandEntry<Inventory>> Inventory::Commands() { return kCommands; }
// clang-format on

Inventory::Inventory() : Object(kClassInventory) {}

int Inventory::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once. A table entry answers first and ends the call; otherwise the engine commands below
  // are handled, and the base always runs after them.
  static constexpr CommandHandlers<Inventory> handlers(kClassInventory, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A load pass collects the blood materials into the given ResourceSet.
  if (id == kCommandCollectResources && args != nullptr) CollectBlood(args);
  if (id == kCommandStartGame) {
    // Climbs to the root, then looks for the PlayerFPS under its "Mission" child; with no mission,
    // the player link is cleared.
    Object* root = this;
    while (root->GetParent() != nullptr) root = root->GetParent();
    Object* mission = root->FindChildByName("Mission");
    run_.player.Set(mission != nullptr ? static_cast<PlayerFPS*>(mission->FindChildByClass(kClassPlayerFPS)) : nullptr);
  }
  return Object::ExecuteCommand(id, args);
}

int Inventory::PlayMovieCommand(CommandArgs args) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return 0;
  const std::string name = args.GetText128();
  const int played = services->PlayOverlayMovie(name, [] { return Input::MovieSkipCallback() ? 1 : 0; });
  // A result of 0 is reported with the name plus ".mpg" and the service's error text, and 0 is
  // returned.
  if (played == 0) SayFileFailure(*this, "InventoryFadeDownPlayMovie", name + ".mpg", GetErrorMessage());
  return played;
}

void Inventory::AcquireBlood() {
  for (int i = 0; i < kBloodCount; ++i) {
    ResourceRef& blood = blood_[static_cast<std::size_t>(i)];
    // Held materials are kept, so a later call retries only the missing ones, named InvBlood_01Mat
    // to InvBlood_04Mat.
    if (blood) continue;
    char name[32];
    std::snprintf(name, sizeof(name), "InvBlood_0%dMat", i + 1);
    blood = AcquireOptionalServiceResource(name, kMaterialResource);
  }
}

void Inventory::CollectBlood(void* set) {
  AcquireBlood();
  for (const ResourceRef& blood : blood_) static_cast<ResourceSet*>(set)->AddToResourceSet(blood.Get());
}

void Inventory::Precalculate() {
  EnableUpdate();
  Object::Precalculate();
  FindChildren();
  if (EngineServices* services = GetEngineServices()) {
    // The screen size is read only here; StartBlood uses it for the splash position.
    screenWidth_ = services->GetScreenWidth();
    screenHeight_ = services->GetScreenHeight();
  }
}

void Inventory::FindChildren() {
  const auto text = [this](const char* name) { return static_cast<Text*>(FindChildByName(name, kClassText)); };
  run_.healthText.Set(text("HealthText"));
  run_.exhaustionBar.Set(FindChildByName("PlayerExhaustionBar"));
  run_.handExhaustionBar.Set(FindChildByName("PlayerHandExhaustionBar"));
  run_.healthBar.Set(FindChildByName("PlayerHealthBar"));
  run_.gameTimeText.Set(text("GameTimeText"));
  run_.gameTimeHour.Set(FindChildByName("GameTimeHour"));
  run_.gameTimeMin.Set(FindChildByName("GameTimeMin"));
  run_.gameTimeSec.Set(FindChildByName("GameTimeSec"));
  run_.leftWeaponText.Set(text("LeftWeaponInfoText"));
  run_.rightWeaponText.Set(text("RightWeaponInfoText"));
}

void Inventory::Update() {
  // The clock advances only while the HUD is active.
  if (GetActive()) gameTime_ += GetFrameTime();
}

void Inventory::Draw() {
  if (GetActive()) {
    // Widgets are refreshed before the base Draw, so children draw this frame's values. The health
    // bar gates the blood splash as well as the health text.
    if (PlayerFPS* player = run_.player.Get()) {
      UpdateBars(*player);
      UpdateWeaponText(*player);
      if (run_.healthBar) UpdateHealth(*player);
    }
    if (run_.gameTimeText) UpdateClock();
  }
  Object::Draw();
}

void Inventory::UpdateBars(PlayerFPS& player) {
  if (!run_.exhaustionBar) return;
  // RatioOfMaximum gives 1 for a maximum of 0 or below, so the bar then scales to 0; exhaustion of
  // 30 out of 120 scales it to 0.75. The hand bar uses the body's maximum.
  ScaleBar(run_.exhaustionBar.Get(), 1 - RatioOfMaximum(player.GetExhaustion(), player.GetMaxExhaustion()));
  ScaleBar(run_.handExhaustionBar.Get(), 1 - RatioOfMaximum(player.GetHandExhaustion(), player.GetMaxExhaustion()));
}

// "bullets/capacity" while the right weapon's ammunition shows its count,
// fading in; else the text fades out and keeps what it said.
void Inventory::UpdateWeaponText(PlayerFPS& player) {
  AmmunitionPool* pool = player.GetAmmunitionPool();
  Text* text = run_.rightWeaponText.Get();
  if (pool == nullptr || text == nullptr) return;
  float rate = -1;
  Weapon* weapon = player.GetRightItem();
  Ammunition* ammunition = weapon != nullptr ? weapon->GetAmmunition() : nullptr;
  if (ammunition != nullptr && ammunition->GetShowInfo()) {
    const std::uint32_t group = ammunition->GetGroup();
    // A group of 0 uses the clip size as the capacity; group g reads the pool's count at index g -
    // 1.
    const int capacity = group != 0 ? pool->GetCount(static_cast<int>(group) - 1) : ammunition->GetMaxBulletsInClip();
    char line[32];
    std::snprintf(line, sizeof(line), "%d/%d", ammunition->GetBulletsInClip(), capacity);
    text->SetText(line, true);
    rate = 1;
  }
  // A rate of 1 or -1, times 4 per second, so a full fade in or out takes 0.25 s of frame time;
  // the result is clamped to 0..1.
  rightTextAlpha_ = std::clamp(rightTextAlpha_ + GetFrameTime() * rate * 4, 0.0f, 1.0f);
  text->SetAlpha(rightTextAlpha_);
}

void Inventory::UpdateHealth(PlayerFPS& player) {
  // The splash is advanced before the health check, so it keeps fading on frames with no change.
  DrawBlood();
  const float health = player.GetHealth();
  // lastHealth_ starts at 0, so the first frame with health above 0 only sets the bar and text,
  // with no splash.
  if (health == lastHealth_) return;
  if (health < lastHealth_) {
    AcquireBlood();
    if (blood_[0]) StartBlood();
  }
  // Scales to health over maximum: 25 out of 100 gives 1 - 75 / 100 = 0.25.
  ScaleBar(run_.healthBar.Get(), 1 - RatioOfMaximum(player.GetMaxHealth() - health, player.GetMaxHealth()));
  if (Text* text = run_.healthText.Get()) text->SetText(std::to_string(static_cast<int>(health)), true);
  lastHealth_ = health;
}

void Inventory::DrawBlood() {
  if (bloodTimer_ <= 0) return;
  bloodTimer_ -= GetFrameTime() * 4;
  const float t = bloodTimer_;
  EngineServices* services = GetEngineServices();
  // While the timer is 1 or above, nothing is drawn; below that, the timer is the sprite's alpha
  // and drives a small wobble about the picked position.
  if (t >= 1 || services == nullptr) return;
  const Vector3 at{bloodPosition_.x + std::sin(3 * t) * 40, bloodPosition_.y + std::sin(6 * t) * 5, kBloodDepth};
  services->GetRenderQueue().QueueSprite(blood_[static_cast<std::size_t>(bloodIndex_)].Get(), at,
                                         {.width = kBloodSize, .height = kBloodSize, .colour = {1, 1, 1, t}});
}

void Inventory::StartBlood() {
  // Picks one of the kBloodCount materials and restarts the timer, replacing any splash still
  // fading.
  bloodIndex_ = Rand() % kBloodCount;
  const float x = RandomBelow(static_cast<float>(screenWidth_) - kBloodMargin);
  const float y = RandomBelow(static_cast<float>(screenHeight_) - kBloodMargin);
  bloodPosition_ = {x, y, kBloodDepth};
  bloodTimer_ = kBloodTime;
}

void Inventory::UpdateClock() {
  run_.gameTimeText->SetText(FormatGameClock(gameTime_), true);
  const ClockFields clock = ReadClock(gameTime_);
  // The hour hand turns per tenth of an hour: 105 tenths at game time 0 gives about 5.5 radians.
  // Minutes and seconds share the 6-degree step.
  Roll(run_.gameTimeHour.Get(), static_cast<float>(clock.tenths) * kHourStep);
  Roll(run_.gameTimeMin.Get(), static_cast<float>(clock.minutes) * kMinuteStep);
  Roll(run_.gameTimeSec.Get(), static_cast<float>(clock.seconds) * kMinuteStep);
}

bool Inventory::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    // From version 1 on, savedWord_ and ten spare words follow the base record; the spares are
    // written as 0 and read into a local that is dropped.
    stream.Serialize(savedWord_);
    for (int i = 0; i < kSpareWords; ++i) {
      std::int32_t spare = 0;
      stream.Serialize(spare);
    }
  }
  return !stream.Failed();
}

}  // namespace tge
