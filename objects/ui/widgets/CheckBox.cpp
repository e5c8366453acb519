// CheckBox's command table, input hooks, drawing and file record.
#include "objects/ui/widgets/CheckBox.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceType.h"

namespace tge {
// clang-format off
using CB = CheckBox;
// Unlike Button's table, two setters run member code. Choosing the standard sprite clears the
// custom name, and naming a sprite reacquires it. The two On events carry no setter or getter
// because they are raised, not set.
constexpr CommandEntry<CheckBox> CheckBox::kCommands[] = {
    {kSetCheckBoxChecked, "CheckBoxChecked", P, 0, {kValueDword}, FlagSetter<&CB::checkBoxFlags_, kChecked>, FlagGetter<&CB::checkBoxFlags_, kChecked>},
    {kSetUseStandardCheckBoxCheckedSprite, "UseStandardCheckBoxCheckedSprite", P, 0, {kValueDword}, Member<&CB::SetStandardSpriteCommand>, FlagGetter<&CB::checkBoxFlags_, kStandardSprite>},
    {kSetCheckBoxCheckedSprite, "CheckBoxCheckedSprite", P, 0, {kValueString}, Member<&CB::SetCheckedSpriteCommand>, FieldGetter<&CB::checkedSpriteName_>},
    {kSetCheckBoxCheckedDimension, "CheckBoxCheckedDimension", P, 0, {kValueVector3}, FieldSetter<&CB::checkedDimension_>, FieldGetter<&CB::checkedDimension_>},
    {kSetUseStandardCheckBoxFocusHilite, "UseStandardCheckBoxFocusHilite", P, 0, {kValueBool}, FlagSetter<&CB::windowFlags_, kWindowFocusHilite>, FlagGetter<&CB::windowFlags_, kWindowFocusHilite>},
    {kSetUseStandardCheckBoxOverHilite, "UseStandardCheckBoxOverHilite", P, 0, {kValueBool}, FlagSetter<&CB::windowFlags_, kWindowOverHilite>, FlagGetter<&CB::windowFlags_, kWindowOverHilite>},
    {kSetUseStandardCheckBoxHiliteSound, "UseStandardCheckBoxHiliteSound", P, 0, {kValueBool}, FlagSetter<&CB::checkBoxFlags_, kHiliteSound>, FlagGetter<&CB::checkBoxFlags_, kHiliteSound>},
    {kSetUseStandardCheckBoxActionSound, "UseStandardCheckBoxActionSound", P, 0, {kValueBool}, FlagSetter<&CB::checkBoxFlags_, kActionSound>, FlagGetter<&CB::checkBoxFlags_, kActionSound>},
    {kOnCheckBoxChecked, "OnCheckBoxChecked", E, 0, {}},
    {kOnCheckBoxUnchecked, "OnCheckBoxUnchecked", E, 0, {}},
};

std::span<const CommandEntry<CheckBox>> CheckBox::Commands() { return kCommands; }
// clang-format on

CheckBox::CheckBox() : Window(kClassCheckBox) { SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true); }

int CheckBox::ExecuteCommand(std::uint32_t id, void* args) {
  // After the table lookup, kCommandCollectResources adds the custom tick sprite to the given
  // ResourceSet. The id still falls through so that Window collects its own resources too.
  static constexpr CommandHandlers<CheckBox> handlers(kClassCheckBox, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    CollectNamed(checkedSprite_, checkedSpriteName_, kMaterialResource, *static_cast<ResourceSet*>(args));
  }
  return Window::ExecuteCommand(id, args);
}

int CheckBox::SetStandardSpriteCommand(CommandArgs args) {
  // Turning the flag on clears checkedSpriteName_, so later saves and resource collection see no
  // custom sprite. Turning the flag off leaves the name as it is.
  StoreFlagArgument(checkBoxFlags_, kStandardSprite, args);
  if (checkBoxFlags_ & kStandardSprite) checkedSpriteName_.clear();
  return 1;
}

int CheckBox::SetCheckedSpriteCommand(CommandArgs args) {
  // The name is stored first because ReacquireByName is given the new name to look up.
  checkedSpriteName_ = args.AsString();
  ReacquireByName(checkedSprite_, checkedSpriteName_, kMaterialResource);
  return 1;
}

void CheckBox::Precalculate() {
  JoinOwnerWindow();
  Window::Precalculate();
}

void CheckBox::OnPointerEnter(const Vector3&) {
  if (!IsLive()) return;
  // No highlight sound plays here, unlike Button: kHiliteSound is kept and saved, but nothing in
  // this file reads it.
  FireEvent(kEventOnInputOver, nullptr);
  checkBoxFlags_ |= kPointerOver;
}

void CheckBox::OnPointerLeave(const Vector3&) {
  if (!IsLive()) return;
  FireEvent(kEventOnInputOut, nullptr);
  checkBoxFlags_ &= ~kPointerOver;
}

void CheckBox::OnNavigate(const Vector3&, int code) {
  // A press only raises OnInputDown; the checked state flips on the release in OnInput.
  if (IsLive() && code == kWidgetOk) FireEvent(kEventOnInputDown, nullptr);
}

void CheckBox::OnInput(const Vector3&, int code) {
  if (!IsLive() || code != kWidgetOk) return;
  // The flip happens before the event, so the script of OnCheckBoxChecked already reads
  // IsChecked() as true. If the event call reports false, the sound and OnInputUp are skipped, but
  // the flip stays.
  const bool wasChecked = IsChecked();
  checkBoxFlags_ ^= kChecked;
  if (!FireEventStillHere(wasChecked ? kOnCheckBoxUnchecked : kOnCheckBoxChecked, nullptr)) return;
  if (checkBoxFlags_ & kActionSound) StartSkinActionSound();
  FireEvent(kEventOnInputUp, nullptr);
}

// A disabled box still shows its mark, dimmed.
void CheckBox::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  UiHooks* hooks = GetUiHooks();
  const bool standard = (checkBoxFlags_ & kStandardSprite) != 0;
  // The standard tick comes from the skin hooks and needs them to exist. A custom tick is acquired
  // through the services by its name. Either one may come back null, and then no tick is drawn.
  Resource* sprite = standard ? (hooks ? hooks->GetCheckBoxCheckedSprite() : nullptr)
                              : AcquiredServiceResource(checkedSprite_, checkedSpriteName_, kMaterialResource);
  // The tick is drawn only once the window's action has started (kFlagActionStarted), the same
  // gate ListBox uses for its arrows and text.
  if (services != nullptr && sprite != nullptr && IsChecked() && HasFlag(kFlagActionStarted)) {
    const ScreenRect& rect = GetScreenRect();
    // x and y come from the screen rect's top-left corner. Depth is the window's world z (m[14])
    // plus checkedDimension_.z, so with the default of 1 the tick lies one unit from the box.
    const Vector3 corner{rect.left, rect.top, GetWorldMatrix().m[14] + checkedDimension_.z};
    // Size scales with the layout: the default 32 by 32 at a layout scale of 1.5 gives a 48 by 48
    // tick.
    services->GetRenderQueue().QueueSprite(sprite, corner,
                                           {.width = checkedDimension_.x * layoutScale_.x,
                                            .height = checkedDimension_.y * layoutScale_.y,
                                            .colour = DecorationColour(IsEnabled(), GetActionValue())});
  }
  // The base window draws after the tick, including the label text.
  Window::Draw();
}

// The pointer-over bit is run-time state: never kept in a file.
bool CheckBox::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    // Version 0 records end after the Window part. From version 1 on, the flags (without
    // kPointerOver), the custom sprite name and the tick size follow in this order, the same for
    // reading and writing.
    stream.SerializeFlags(checkBoxFlags_, kPointerOver);
    stream.SerializeString(checkedSpriteName_);
    stream.Serialize(checkedDimension_);
  }
  return !stream.Failed();
}

}  // namespace tge
