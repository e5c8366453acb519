// VirtualKeyboard's keys, navigation, drawing and file record.
#include "objects/ui/widgets/VirtualKeyboard.h"

#include <algorithm>
#include <string_view>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/TextInput.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "services/EngineServices.h"
#include "services/RenderCommand.h"
#include "services/render/TextDrawing.h"

namespace tge {
namespace {

// Key codes below kFirstCharacter are the special keys.
enum SpecialKey : char {
  // Values 1 to 6 appear as escaped bytes inside kKeySets and select the special keys; their
  // labels come from kKeyLabels at the same index.
  kKeySpace = 1,
  kKeyLowerSet = 2,
  kKeyUpperSet = 3,
  kKeyDigitSet = 4,
  kKeyDelete = 5,
  kKeyEnd = 6,
  kFirstCharacter = 7,
};

// Set 0 is upper-case, set 1 lower-case, set 2 digits and signs. Each set's key for the next set
// points to one of the other two, and the last keys of every set are delete and end.
constexpr std::array<std::string_view, 3> kKeySets = {
    std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ+-\x01.\x02\x05\x06"),
    std::string_view("abcdefghijklmnopqrstuvwxyz+-\x01.\x04\x05\x06"),
    std::string_view("1234567890@=[]()<>:;?!*$&_+-#%.\x03\x05\x06"),
};
constexpr std::array<const char*, kFirstCharacter> kKeyLabels = {"", "SPACE", "abc", "ABC", "123", "DEL", "END"};

// A vertical step moves six indices, one drawn row of six one-unit keys. From index 8, Up gives 2,
// and from index 3, Up clamps to 0.
constexpr int kRowStep = 6;
constexpr int kRowCount = 6;
constexpr int kRowUnits = 6;
// From index 30 to kLastKey, CanNavigate answers 1; the header describes this as the keyboard no
// longer keeping Up and Down for itself.
constexpr int kNavigableFrom = 30;
constexpr float kKeySpacing = 30.0f;
constexpr float kLabelScale = 0.7f;
constexpr float kDimmedKey = 0.5f;
constexpr float kDisabledShade = 0.7f;
// The typed line's distance below the first row, scaled with the rows so
// that it stays under the grid at every screen size.
constexpr float kTextLineOffset = 200.0f;
constexpr float kBlinkPeriod = 1.0f;
constexpr int kBackspaceCharacter = 8;
constexpr float kBarShownAfter = 0.5f;

}  // namespace

VirtualKeyboard::VirtualKeyboard() : Window(kClassVirtualKeyboard) {}

void VirtualKeyboard::Precalculate() {
  JoinOwnerWindow();
  Window::Precalculate();
}

int VirtualKeyboard::CanNavigate() { return keyIndex_ >= kNavigableFrom ? 1 : 0; }

void VirtualKeyboard::OnNavigate(const Vector3&, int code) {
  // OnInputDown fires before any move. When the call answers false the navigation code is ignored.
  if (!FireEventStillHere(kEventOnInputDown, nullptr)) return;
  int step = 0;
  switch (code) {
    case kWidgetOk:
      PressKey();
      return;
    case kWidgetUp: step = -kRowStep; break;
    case kWidgetDown: step = kRowStep; break;
    case kWidgetLeft: step = -1; break;
    case kWidgetRight: step = 1; break;
    default: return;
  }
  // The selection is clamped to indices 0 through kLastKey, whichever set is shown.
  keyIndex_ = std::clamp(keyIndex_ + step, 0, kLastKey);
}

// END closes the keyboard as its key is let go of, so that the release
// does not reach the field it hands the focus to.
void VirtualKeyboard::OnInput(const Vector3&, int) {
  // The keyboard closes only on the release that follows an END press made while a field was being
  // followed.
  if (!FireEventStillHere(kEventOnInputUp, nullptr) || !closing_) return;
  closing_ = false;
  End();
}

void VirtualKeyboard::PressKey() {
  const std::string_view keys = kKeySets[static_cast<std::size_t>(keySet_)];
  // An index past the end of the current set reads as key 0, which does nothing but still plays
  // the action sound.
  const char key = static_cast<std::size_t>(keyIndex_) < keys.size() ? keys[static_cast<std::size_t>(keyIndex_)] : 0;
  switch (key) {
    case 0: break;
    case kKeyEnd: closing_ = GetField() != nullptr; break;
    case kKeySpace: Type(' '); break;
    // Switching sets puts the selection back on the first key.
    case kKeyLowerSet: keySet_ = 1, keyIndex_ = 0; break;
    case kKeyUpperSet: keySet_ = 0, keyIndex_ = 0; break;
    case kKeyDigitSet: keySet_ = 2, keyIndex_ = 0; break;
    case kKeyDelete: Erase(); break;
    default: Type(key); break;
  }
  StartSkinActionSound();
}

void VirtualKeyboard::FollowFocusedField() {
  const Window* owner = GetOwnerWindow();
  Window* focused = owner != nullptr ? owner->GetFocusedWidget() : nullptr;
  // The field changes only when the focused widget is a text input, so focus on any other widget
  // keeps the last field.
  if (focused != nullptr && focused->GetClassId() == kClassTextInput) field_.Set(focused);
}

// FollowFocusedField sets field_ only to widgets whose class is TextInput, which the cast relies
// on.
TextInput* VirtualKeyboard::GetField() const { return static_cast<TextInput*>(field_.Get()); }

void VirtualKeyboard::End() {
  TextInput* field = GetField();
  Window* owner = GetOwnerWindow();
  // With no field or no owner window, END leaves the keyboard running.
  if (field == nullptr || owner == nullptr) return;
  owner->SetFocusChild(field);
  Stop();
}

void VirtualKeyboard::Erase() {
  if (TextInput* field = GetField()) {
    // A field receives Backspace, which erases its last whole UTF-8 character. The keyboard's own
    // line holds only single-byte key characters, so popping one byte removes one character.
    field->TypeCharacter(kBackspaceCharacter);
  } else if (!typedText_.empty()) {
    typedText_.pop_back();
  }
}

void VirtualKeyboard::Type(char character) {
  if (TextInput* field = GetField()) {
    // The char goes through unsigned char so TypeCharacter receives a code from 0 to 255.
    field->TypeCharacter(static_cast<unsigned char>(character));
    return;
  }
  const std::string line = typedText_ + character;
  const UiHooks* hooks = GetUiHooks();
  TextStyle style;
  style.scaleX = layoutScale_.x;
  style.scaleY = layoutScale_.y;
  float width = 0, height = 0;
  const ScreenRect& rect = GetScreenRect();
  // The candidate line is measured in the skin's big font at the layout scale. It is rejected only
  // when the measurement succeeds and its width exceeds the screen rectangle's width.
  if (hooks != nullptr && MeasureTextUtf8(line, true, &width, &height, hooks->GetWindowBigFont(), style) != 0 &&
      width > rect.right - rect.left) {
    return;
  }
  typedText_ = line;
}

void VirtualKeyboard::Draw() {
  if (!GetActive()) return;
  // The field is refreshed every frame before drawing, so the grid always acts on the latest
  // focused text input.
  FollowFocusedField();
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if (services != nullptr && hooks != nullptr && HasFlag(kFlagActionStarted)) {
    // A disabled keyboard is drawn at 0.7 shade, and its alpha is scaled by that shade too.
    const float shade = IsEnabled() ? 1.0f : kDisabledShade;
    const float alpha = GetActionValue() * shade;
    const Vector3 origin = GetPositionWS();
    const bool focused = ShowsFocus();
    blinkTimer_ += GetFrameTime();
    // The timer wraps after one second; the bar shows only after half a second, the opposite half
    // of the cycle from TextInput's caret.
    if (blinkTimer_ > kBlinkPeriod) blinkTimer_ = 0;
    // The keyboard's own line is drawn only when there is no field to type into.
    if (!field_) {
      const std::string line = focused && blinkTimer_ > kBarShownAfter ? typedText_ + "|" : typedText_;
      services->GetRenderQueue().QueueText(hooks->GetWindowBigFont(), line.c_str(),
                                           {origin.x, origin.y + kTextLineOffset * layoutScale_.y, origin.z},
                                           Color{shade, shade, shade, alpha},
                                           {.scaleX = layoutScale_.x,
                                            .scaleY = layoutScale_.y,
                                            .flags = kAlignCentreY});
    }
    DrawKeys(origin, alpha, focused);
  }
  Window::Draw();
}

// Six rows of six units: a character key takes one, a special key two;
// what does not fit in the sixth row is not shown.
void VirtualKeyboard::DrawKeys(const Vector3& origin, float alpha, bool lit) {
  // Draw calls this only after checking that the engine services and UI hooks exist.
  RenderQueue& queue = GetEngineServices()->GetRenderQueue();
  Resource* font = GetUiHooks()->GetWindowBigFont();
  const float sx = kKeySpacing * layoutScale_.x, sy = kKeySpacing * layoutScale_.y;
  const std::string_view keys = kKeySets[static_cast<std::size_t>(keySet_)];
  float x = origin.x, y = origin.y;
  int row = 0, units = 0;
  for (std::size_t i = 0; i < keys.size() && row < kRowCount; ++i) {
    const float shade = lit && static_cast<int>(i) == keyIndex_ ? 1.0f : kDimmedKey;
    const Color colour{shade, shade, shade, alpha};
    const char key = keys[i];
    // x advances before each key is drawn, so the first key of a row sits one spacing right of the
    // origin.
    x += sx;
    if (key >= kFirstCharacter) {
      const char text[2] = {key, 0};
      queue.QueueText(font, text, {x, y, origin.z}, colour,
                      {.scaleX = layoutScale_.x, .scaleY = layoutScale_.y, .flags = kAlignCentreX | kAlignCentreY});
      units += 1;
    } else {
      const bool space = key == kKeySpace;
      // SPACE's label is centred half a spacing right and advances one extra full spacing. Other
      // special labels sit a third of a spacing right and add half a spacing.
      queue.QueueText(font, kKeyLabels[static_cast<std::size_t>(key)], {x + (space ? sx / 2 : sx / 3), y, origin.z},
                      colour,
                      {.scaleX = layoutScale_.x * kLabelScale,
                       .scaleY = layoutScale_.y * kLabelScale,
                       .flags = kAlignCentreX | kAlignCentreY});
      x += space ? sx : sx / 2;
      units += 2;
    }
    // A row ends once six units fill. In set 0, row four holds Y, Z, plus, minus (four units) and
    // then SPACE (two), so the next key starts row five.
    if (units >= kRowUnits) {
      x = origin.x, y += sy, units = 0;
      ++row;
    }
  }
}

bool VirtualKeyboard::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  // Version 1 and later records carry one reserved word after the Window record.
  if (stream.GetVersion() >= 1) stream.Serialize(keyboardReserved_);
  return !stream.Failed();
}

// The reference text of the type (docs/COMMANDS.md): it has no commands.
constexpr TypeDoc kVirtualKeyboardType = {
    .classId = kClassVirtualKeyboard,
    .baseClassId = kClassWindow,
    .about = "An on-screen keyboard for typing with a pad: a grid of keys in three sets (upper-case, lower-case, "
             "digits and signs) with keys for a blank, the next set, delete and end. The arrows or the d-pad move "
             "the selection and Ok (Return, pad Cross) presses; the typed text shows under the grid. It registers "
             "with its window like a button and keeps Up and Down for itself until one of the last keys is "
             "selected; Tab always moves the focus on. The selected key is lit, and the typed text's bar "
             "blinks, only while it has the focus. It has no commands of its own: it uses Window's, and is "
             "drawn in the skin's big font.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "The widget events of its window (OnWindowFocus, OnWindowKillFocus).",
};

// The factory registration lets records of this class be created, and Describe adds its reference
// text.
void RegisterVirtualKeyboardType() {
  GetObjectFactory().RegisterType<VirtualKeyboard>(kClassVirtualKeyboard);
  BuildCommandRegistry().Describe(kVirtualKeyboardType);
}

}  // namespace tge
