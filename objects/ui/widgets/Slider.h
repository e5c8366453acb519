// Slider (class 72): a widget holding a position between a minimum and a
// maximum, drawn as a knob along its width. A press on the knob drags it
// until the release, wherever that happens; a press beside the knob steps
// the position towards the pointer, and Left and Right step it down and up.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/math/Vector.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class Slider : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSliderMin = 18000,
    kGetSliderMin = 18001,
    kSetSliderMax = 18002,
    kGetSliderMax = 18003,
    kSetSliderPosition = 18004,
    kGetSliderPosition = 18005,
    kSetSliderStepSize = 18006,
    kGetSliderStepSize = 18007,
    kSetSliderShowLabel = 18008,
    kGetSliderShowLabel = 18009,
    kSetSliderVertical = 18010,
    kGetSliderVertical = 18011,
    kSetSliderPositionUINT = 18012,
    kGetSliderPositionUINT = 18013,
    kSetSliderPositionINT = 18014,
    kGetSliderPositionINT = 18015,
    kGetSliderPositionNormalized = 18016,
    kGetSliderPositionAsRotation = 18017,
    kSetUseStandardSliderPositionSprite = 18018,
    kGetUseStandardSliderPositionSprite = 18019,
    kSetSliderPositionSprite = 18020,
    kGetSliderPositionSprite = 18021,
    kSetSliderPositionDimension = 18022,
    kGetSliderPositionDimension = 18023,
    kSetUseStandardSliderFocusHilite = 18024,
    kGetUseStandardSliderFocusHilite = 18025,
    kSetUseStandardSliderOverHilite = 18026,
    kGetUseStandardSliderOverHilite = 18027,
    kSetUseStandardSliderHilitSound = 18028,
    kGetUseStandardSliderHilitSound = 18029,
    kSetUseStandardSliderActionSound = 18030,
    kGetUseStandardSliderActionSound = 18031,
    kOnSliderSelectionChange = 18032,
  };

  static std::span<const CommandEntry<Slider>> Commands();
  static const CommandEntry<Slider> kCommands[];

  Slider();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  void OnPointerMove(const Vector3& pointer, const Vector3& delta) override;
  void OnPointerEnter(const Vector3& pointer) override;
  void OnPointerLeave(const Vector3& pointer) override;
  void OnNavigate(const Vector3& pointer, int code) override;
  void OnInput(const Vector3& pointer, int code) override;

  float GetPosition() const { return position_; }
  bool IsDragging() const { return (sliderFlags_ & kDragging) != 0; }

 protected:
  friend class ObjectFactory;
  Slider(const Slider&) = default;

 private:
  static constexpr std::uint32_t kShowLabel = 0x1;
  static constexpr std::uint32_t kHiliteSound = 0x20;
  static constexpr std::uint32_t kActionSound = 0x40;
  static constexpr std::uint32_t kVertical = 0x80;
  static constexpr std::uint32_t kStandardSprite = 0x100;
  static constexpr std::uint32_t kPointerOver = 0x10000;
  static constexpr std::uint32_t kDragging = 0x20000;

  int SetPositionCommand(CommandArgs args);
  template <class T>
  int SetPositionUnlimited(CommandArgs args);
  template <class T>
  int GetPositionTruncated(CommandArgs args);
  template <int Scale>
  int GetPositionRatio(CommandArgs args);
  int SetStandardSpriteCommand(CommandArgs args);
  int SetPositionSpriteCommand(CommandArgs args);

  float KnobWidth() const { return positionDimension_.x * layoutScale_.x; }
  // Where the knob's left edge stands for the current position.
  float KnobLeft() const;
  // Sets the position, limited to the range, raising the change event when
  // it moved.
  void MoveTo(float value);

  float minimum_ = 0;
  float maximum_ = 100.0f;
  float position_ = 0;
  float stepSize_ = 10.0f;
  ScreenRect knobRect_;
  std::string positionSpriteName_;
  ResourceRef positionSprite_;
  Vector3 positionDimension_{16, 16, 1};
  std::uint32_t sliderFlags_ = kShowLabel | kHiliteSound | kActionSound;
};

// Hands the type's reference text (SliderDocs.cpp) to the registry.
void DescribeSlider();

}  // namespace tge
