// Sprite (class 27): a widget that draws only its material, a quad of its
// width and height placed by the object's world transform, so it moves,
// scales and turns like any object. It draws no text, skin or highlight and
// takes no focus.
#pragma once
#include <cstdint>
#include <span>

#include "objects/ui/widgets/Window.h"

namespace tge {

class Sprite : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSpriteMaterial = 6750,
    kGetSpriteMaterial = 6751,
    kSetSpriteType = 6752,
    kGetSpriteType = 6753,
    kSetSpriteColor = 6754,
    kGetSpriteColor = 6755,
    kSetSprite3DMaxDistance = 6756,
    kGetSprite3DMaxDistance = 6757,
    kSetSprite3DFadeDistance = 6758,
    kGetSprite3DFadeDistance = 6759,
  };

  static std::span<const CommandEntry<Sprite>> Commands();
  static const CommandEntry<Sprite> kCommands[];

  Sprite();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  // Drawn, it starts nothing above it.
  bool StartsWhenShown() const override { return false; }

 protected:
  friend class ObjectFactory;
  Sprite(const Sprite&) = default;

 private:
  int SetTypeCommand(CommandArgs args);

  float maxDistance3D_ = 0;
  float fadeDistance3D_ = 0;
  std::uint32_t spriteType_ = 0;
};

// Hands the type's reference text (SpriteDocs.cpp) to the registry.
void DescribeSprite();

}  // namespace tge
