// Slider's command table, knob, input hooks, drawing and file record.
#include "objects/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Template arguments of GetPositionRatio: kFullTurn scales the ratio by kTwoPi, kPlainRatio leaves
// it as is.
constexpr int kFullTurn = 1;  // GetPositionRatio's scale: the ratio as an angle
constexpr int kPlainRatio = 0;
constexpr float kTwoPi = 6.2831855f;

// Toward zero, held inside T's range (a position may be anything a script
// set); NaN gives 0.
template <class T>
T Truncate(float value) {
  // Casting NaN to an integer type is undefined behaviour, so it is mapped to 0 before any cast.
  if (std::isnan(value)) return 0;
  // The work is done in double because float cannot hold 4294967295 exactly (it rounds up to 2^32,
  // which is out of range). For example, for uint32_t -3.7 truncates to -3 and clamps to 0, and
  // 5e9 clamps to 4294967295; for int32_t, -3.7 gives -3.
  const double limited = std::clamp(std::trunc(static_cast<double>(value)),
                                    static_cast<double>(std::numeric_limits<T>::min()),
                                    static_cast<double>(std::numeric_limits<T>::max()));
  // The value now lies inside T's range, so the conversion is defined.
  return static_cast<T>(limited);
}

}  // namespace

// clang-format off
using S = Slider;
// Columns: id, script name, kind, flags, value type, setter, getter. SliderMin and SliderMax are
// stored as given; position_ is limited only by SliderPosition and MoveTo. The focus and over
// highlight rows use Window's windowFlags_; the other bits live in sliderFlags_.
constexpr CommandEntry<Slider> Slider::kCommands[] = {
    {kSetSliderMin, "SliderMin", P, 0, {kValueFloat}, FieldSetter<&S::minimum_>, FieldGetter<&S::minimum_>},
    {kSetSliderMax, "SliderMax", P, 0, {kValueFloat}, FieldSetter<&S::maximum_>, FieldGetter<&S::maximum_>},
    {kSetSliderPosition, "SliderPosition", P, 0, {kValueFloat}, Member<&S::SetPositionCommand>, FieldGetter<&S::position_>},
    {kSetSliderStepSize, "SliderStepSize", P, 0, {kValueFloat}, FieldSetter<&S::stepSize_>, FieldGetter<&S::stepSize_>},
    {kSetSliderShowLabel, "SliderShowLabel", P, 0, {kValueBool}, FlagSetter<&S::sliderFlags_, kShowLabel>, FlagGetter<&S::sliderFlags_, kShowLabel>},
    {kSetSliderVertical, "SliderVertical", P, 0, {kValueBool}, FlagSetter<&S::sliderFlags_, kVertical>, FlagGetter<&S::sliderFlags_, kVertical>},
    {kSetSliderPositionUINT, "SliderPositionUINT", P, 0, {kValueDword}, Member<&S::SetPositionUnlimited<std::uint32_t>>, Member<&S::GetPositionTruncated<std::uint32_t>>},
    {kSetSliderPositionINT, "SliderPositionINT", P, 0, {kValueInt}, Member<&S::SetPositionUnlimited<std::int32_t>>, Member<&S::GetPositionTruncated<std::int32_t>>},
    {kGetSliderPositionNormalized, "GetSliderPositionNormalized", C, kCommandGetter, {kValueFloat}, Member<&S::GetPositionRatio<kPlainRatio>>},
    {kGetSliderPositionAsRotation, "GetSliderPositionAsRotation", C, kCommandGetter, {kValueFloat}, Member<&S::GetPositionRatio<kFullTurn>>},
    {kSetUseStandardSliderPositionSprite, "UseStandardSliderPositionSprite", P, 0, {kValueBool}, Member<&S::SetStandardSpriteCommand>, FlagGetter<&S::sliderFlags_, kStandardSprite>},
    {kSetSliderPositionSprite, "SliderPositionSprite", P, 0, {kValueString}, Member<&S::SetPositionSpriteCommand>, FieldGetter<&S::positionSpriteName_>},
    {kSetSliderPositionDimension, "SliderPositionDimension", P, 0, {kValueVector3}, FieldSetter<&S::positionDimension_>, FieldGetter<&S::positionDimension_>},
    {kSetUseStandardSliderFocusHilite, "UseStandardSliderFocusHilite", P, 0, {kValueBool}, FlagSetter<&S::windowFlags_, kWindowFocusHilite>, FlagGetter<&S::windowFlags_, kWindowFocusHilite>},
    {kSetUseStandardSliderOverHilite, "UseStandardSliderOverHilite", P, 0, {kValueBool}, FlagSetter<&S::windowFlags_, kWindowOverHilite>, FlagGetter<&S::windowFlags_, kWindowOverHilite>},
    {kSetUseStandardSliderHilitSound, "UseStandardSliderHilitSound", P, 0, {kValueBool}, FlagSetter<&S::sliderFlags_, kHiliteSound>, FlagGetter<&S::sliderFlags_, kHiliteSound>},
    {kSetUseStandardSliderActionSound, "UseStandardSliderActionSound", P, 0, {kValueBool}, FlagSetter<&S::sliderFlags_, kActionSound>, FlagGetter<&S::sliderFlags_, kActionSound>},
    {kOnSliderSelectionChange, "OnSliderSelectionChange", E, 0, {}},
};

std::span<const CommandEntry<Slider>> Slider::Commands() { return kCommands; }
// clang-format on

Slider::Slider() : Window(kClassSlider) {
  // The default size is 128 by 16, which with the default 16-wide knob leaves a 112-unit track.
  width_ = 128.0f;
  height_ = 16.0f;
  SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true);
}

int Slider::ExecuteCommand(std::uint32_t id, void* args) {
  // The handler table is built once from kCommands; Run yields a value only for ids that the table
  // handles.
  static constexpr CommandHandlers<Slider> handlers(kClassSlider, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Resource collection is not a table command. It adds the custom knob sprite and then still
  // falls through, so Window collects its own resources too.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectNamed(positionSprite_, positionSpriteName_, kMaterialResource, *static_cast<ResourceSet*>(args));
  }
  return Window::ExecuteCommand(id, args);
}

int Slider::SetPositionCommand(CommandArgs args) {
  const float value = args.Get<float>();
  // Limited to the range: with 0..100, 150 becomes 100 and -5 becomes 0. The minimum is tested
  // first.
  position_ = value < minimum_ ? minimum_ : std::min(value, maximum_);
  return 1;
}

template <class T>
int Slider::SetPositionUnlimited(CommandArgs args) {
  // Not limited to the range. SliderPositionINT -7 stores -7 even with a minimum of 0. Large uint
  // values round to float: 16777217 is stored as 16777216.
  position_ = static_cast<float>(args.Get<T>());
  return 1;
}

template <class T>
int Slider::GetPositionTruncated(CommandArgs args) {
  // Truncated toward zero: 42.9 reads as 42, and -1.5 reads through UINT as 0.
  args.Set(Truncate<T>(position_));
  return 1;
}

template <int Scale>
int Slider::GetPositionRatio(CommandArgs args) {
  const float range = maximum_ - minimum_;
  // The ratio is position_ over the range, measured from zero and not from minimum_. With 0..100
  // and position 25 it gives 0.25, or 1.5708 as rotation. With an empty range the argument is left
  // unset.
  if (range != 0) args.Set(position_ / range * (Scale == kFullTurn ? kTwoPi : 1.0f));
  return 1;
}

int Slider::SetStandardSpriteCommand(CommandArgs args) {
  StoreFlagArgument(sliderFlags_, kStandardSprite, args);
  // Switching the standard sprite on drops the custom name. Switching it off does not bring the
  // name back.
  if (sliderFlags_ & kStandardSprite) positionSpriteName_.clear();
  return 1;
}

int Slider::SetPositionSpriteCommand(CommandArgs args) {
  positionSpriteName_ = args.AsString();
  // The reference is acquired again so that it follows the new name.
  ReacquireByName(positionSprite_, positionSpriteName_, kMaterialResource);
  return 1;
}

float Slider::KnobLeft() const {
  const float range = maximum_ - minimum_;
  // This is the fraction along the range, 0 at the minimum. With an empty range the knob sits at
  // the left edge.
  const float t = range != 0 ? (position_ - minimum_) / range : 0.0f;
  const ScreenRect& rect = GetScreenRect();
  // Example: rect 0..128, knob 16, position 50 of 0..100 gives 0 + 0.5 * 112 = 56.
  return rect.left + t * (rect.right - rect.left - KnobWidth());
}

void Slider::MoveTo(float value) {
  value = value < minimum_ ? minimum_ : std::min(value, maximum_);
  // Nothing is raised when the limited value equals the old one, so stepping past an end is
  // silent.
  if (value == position_) return;
  position_ = value;
  FireEvent(kOnSliderSelectionChange, nullptr);
}

void Slider::Precalculate() {
  JoinOwnerWindow();
  Window::Precalculate();
}

// Ok with the pointer on the slider (a click) starts a drag on the knob and
// steps towards the pointer beside it; Left and Right step down and up
// wherever the pointer is. Ok with no pointer on it (Return, the pad) has
// none to step towards: it steps up, and from the top back to the bottom.
void Slider::OnNavigate(const Vector3& pointer, int code) {
  const bool pointed = CursorActive() && ContainsPoint(pointer);
  // knobRect_ comes from the last Draw. StrictlyInside excludes the knob's edges. A knob hit only
  // starts the drag; the position does not step.
  if (code == kWidgetOk && pointed && StrictlyInside(knobRect_, pointer)) {
    sliderFlags_ |= kDragging;
    FireEvent(kEventOnInputDown, nullptr);
    return;
  }
  if (code == kWidgetOk && !pointed) {
    // With max 100 and step 10: 95 steps to 105, which is limited to 100; the next Ok wraps to 0.
    MoveTo(position_ >= maximum_ ? minimum_ : position_ + stepSize_);
  } else {
    bool lower = pointer.x < KnobLeft();
    // Left and Right override the pointer's side. Any other code steps by the side of KnobLeft
    // that the pointer is on.
    if (code == kWidgetLeft || code == kWidgetRight) lower = code == kWidgetLeft;
    MoveTo(lower ? position_ - stepSize_ : position_ + stepSize_);
  }
  // OnInputDown is raised whether or not the position moved.
  FireEvent(kEventOnInputDown, nullptr);
}

// A knob as wide as the slider has no track to move along.
void Slider::OnPointerMove(const Vector3& pointer, const Vector3&) {
  if (!IsDragging()) return;
  const ScreenRect& rect = GetScreenRect();
  const float track = rect.right - rect.left - KnobWidth();
  // !(track > 0) also rejects NaN.
  if (!(track > 0)) return;
  // The pointer drives the knob's centre. With rect 0..128 and knob 16 (track 112): x 8 gives t 0,
  // x 64 gives 0.5, x 120 gives 1. Values outside 0..1 are limited by MoveTo.
  const float t = 1.0f - (rect.right - (KnobWidth() * 0.5f + pointer.x)) / track;
  MoveTo(minimum_ + t * (maximum_ - minimum_));
}

void Slider::OnInput(const Vector3&, int) {
  // Every input code ends the drag, and OnInputUp is raised even when no drag was running.
  sliderFlags_ &= ~kDragging;
  FireEvent(kEventOnInputUp, nullptr);
}

void Slider::OnPointerEnter(const Vector3&) {
  // When the event reports false, no sound plays and the over bit stays clear.
  if (!FireEventStillHere(kEventOnInputOver, nullptr)) return;
  if (sliderFlags_ & kHiliteSound) StartSkinHiliteSound();
  sliderFlags_ |= kPointerOver;
}

void Slider::OnPointerLeave(const Vector3&) {
  FireEvent(kEventOnInputOut, nullptr);
  sliderFlags_ &= ~kPointerOver;
}

void Slider::Draw() {
  // An inactive slider draws nothing, Window's part included.
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  UiHooks* hooks = GetUiHooks();
  const bool standard = (sliderFlags_ & kStandardSprite) != 0;
  // The standard sprite comes from the UI hooks and may be null. Otherwise the named material is
  // acquired.
  Resource* sprite = standard ? (hooks ? hooks->GetSliderPositionSprite() : nullptr)
                              : AcquiredServiceResource(positionSprite_, positionSpriteName_, kMaterialResource);
  // The standard knob is queued even when its sprite is null; a custom knob needs its sprite.
  if (services != nullptr && HasFlag(kFlagActionStarted) && (standard || sprite != nullptr)) {
    const ScreenRect& rect = GetScreenRect();
    const float knobHeight = positionDimension_.y * layoutScale_.y;
    const float x = KnobLeft();
    // The knob is centred vertically in the slider's rect.
    const float y = rect.top + (rect.bottom - rect.top) * 0.5f - knobHeight * 0.5f;
    // This is the only place knobRect_ is updated, so OnNavigate's knob hit test uses the last
    // drawn position.
    knobRect_ = ScreenRect{x, y, x + KnobWidth(), y + knobHeight};
    // Depth is the world matrix element 14 plus positionDimension_.z. The colour follows the
    // enabled state and the action value.
    services->GetRenderQueue().QueueSprite(sprite, {x, y, GetWorldMatrix().m[14] + positionDimension_.z},
                                           {.width = KnobWidth(),
                                            .height = knobHeight,
                                            .colour = DecorationColour(IsEnabled(), GetActionValue())});
  }
  Window::Draw();
}

// The pointer-over and dragging bits are run-time state: never in a file.
bool Slider::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  // Streams before version 1 hold only Window's part, and every slider field keeps its current
  // value. The order below is the file layout; reading and writing share it.
  if (stream.GetVersion() >= 1) {
    stream.SerializeFlags(sliderFlags_, kPointerOver | kDragging);
    stream.Serialize(minimum_);
    stream.Serialize(maximum_);
    stream.Serialize(position_);
    stream.Serialize(stepSize_);
    stream.SerializeString(positionSpriteName_);
    stream.Serialize(positionDimension_);
  }
  // One result for the whole record: a failure in any field returns false.
  return !stream.Failed();
}

}  // namespace tge
