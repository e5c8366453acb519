// PlayerRadar (class 82): a HUD widget that shows, inside its window, one
// small sprite for every tracked object within range of a player, turned
// so that the player's camera heading points up. One scene unit is one
// screen unit.
//
// The player, its camera and the tracked objects are held weakly: an
// object deleted while the radar tracks it drops out of the picture. A
// copy of a radar starts tracking nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/object/ChargedList.h"
#include "core/object/ObjectRef.h"
#include "objects/ui/widgets/Window.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Camera;

class PlayerRadar : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetPlayerRadarSprite = 20500,
    kGetPlayerRadarSprite = 20501,
    kSetPlayerRadarObjectSprite = 20502,
    kGetPlayerRadarObjectSprite = 20503,
    kSetPlayerRadarRange = 20504,
    kGetPlayerRadarRange = 20505,
    kSetPlayerRadarPlayer = 20506,
    kGetPlayerRadarPlayer = 20507,
    kAddPlayerRadarObject = 20508,
    kRemovePlayerRadarObject = 20509,
  };

  static std::span<const CommandEntry<PlayerRadar>> Commands();
  static const CommandEntry<PlayerRadar> kCommands[];

  // Each frame places every tracked object: a radar tracks at most this many.
  static constexpr std::size_t kMaxTracked = 4096;

  PlayerRadar();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;

  Object* GetPlayer() const { return player_.Get(); }
  std::size_t GetTrackedCount() const { return run_.tracked.size(); }
  Object* GetTracked(std::size_t index) const {
    return index < run_.tracked.size() ? run_.tracked[index].Get() : nullptr;
  }

 protected:
  friend class ObjectFactory;
  PlayerRadar(const PlayerRadar&) = default;

 private:
  int SetObjectSpriteCommand(CommandArgs args);
  int SetPlayerCommand(CommandArgs args);
  int AddObjectCommand(CommandArgs args);
  int RemoveObjectCommand(CommandArgs args);

  void CollectResources(void* set);
  void QueueTracked();

  ObjectRef<> player_;
  ObjectRef<Camera> camera_;
  float range_ = 20.0f;
  std::string objectSpriteName_;
  ResourceRef objectSprite_;
  std::int32_t savedWord_ = 0;

  // The objects shown on the radar. A copy tracks none.
  struct Runtime {
    ChargedList<ObjectRef<>> tracked;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (PlayerRadarDocs.cpp) to the registry.
void DescribePlayerRadar();

}  // namespace tge
