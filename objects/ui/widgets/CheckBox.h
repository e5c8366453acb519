// CheckBox (class 73): a widget with a checked state that flips on each
// release of Ok over it, raising OnCheckBoxChecked or OnCheckBoxUnchecked,
// and that draws a check mark in its top-left corner while checked. Its
// window text is a label left of the box.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/math/Vector.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class CheckBox : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetCheckBoxChecked = 18250,
    kGetCheckBoxChecked = 18251,
    kSetUseStandardCheckBoxCheckedSprite = 18252,
    kGetUseStandardCheckBoxCheckedSprite = 18253,
    kSetCheckBoxCheckedSprite = 18254,
    kGetCheckBoxCheckedSprite = 18255,
    kSetCheckBoxCheckedDimension = 18256,
    kGetCheckBoxCheckedDimension = 18257,
    kSetUseStandardCheckBoxFocusHilite = 18258,
    kGetUseStandardCheckBoxFocusHilite = 18259,
    kSetUseStandardCheckBoxOverHilite = 18260,
    kGetUseStandardCheckBoxOverHilite = 18261,
    kSetUseStandardCheckBoxHiliteSound = 18262,
    kGetUseStandardCheckBoxHiliteSound = 18263,
    kSetUseStandardCheckBoxActionSound = 18264,
    kGetUseStandardCheckBoxActionSound = 18265,
    kOnCheckBoxChecked = 18266,
    kOnCheckBoxUnchecked = 18267,
  };

  static std::span<const CommandEntry<CheckBox>> Commands();
  static const CommandEntry<CheckBox> kCommands[];

  CheckBox();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  void OnPointerEnter(const Vector3& pointer) override;
  void OnPointerLeave(const Vector3& pointer) override;
  void OnNavigate(const Vector3& pointer, int code) override;
  void OnInput(const Vector3& pointer, int code) override;

  bool IsChecked() const { return (checkBoxFlags_ & kChecked) != 0; }

 protected:
  friend class ObjectFactory;
  CheckBox(const CheckBox&) = default;

 private:
  static constexpr std::uint32_t kStandardSprite = 0x1;
  static constexpr std::uint32_t kHiliteSound = 0x10;
  static constexpr std::uint32_t kActionSound = 0x20;
  static constexpr std::uint32_t kChecked = 0x100;
  static constexpr std::uint32_t kPointerOver = 0x10000;

  int SetStandardSpriteCommand(CommandArgs args);
  int SetCheckedSpriteCommand(CommandArgs args);

  std::string checkedSpriteName_;
  ResourceRef checkedSprite_;
  Vector3 checkedDimension_{32, 32, 1};
  std::uint32_t checkBoxFlags_ = kStandardSprite | kHiliteSound | kActionSound;
};

// Hands the type's reference text (CheckBoxDocs.cpp) to the registry.
void DescribeCheckBox();

}  // namespace tge
