// TextInput's command table, typing, drawing and file record.
#include "objects/ui/widgets/TextInput.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "platform/input/CodePage1252.h"
#include "services/EngineServices.h"
#include "services/Utf8.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Records older than version 50 carry a second colour and an extra string after the font name, and
// Serialize reads or writes both only for them.
constexpr std::uint32_t kFirstVersionWithoutCopies = 50;
// Backspace arrives as code 8, below kFirstPrintable, so TypeCharacter tests for it before the
// control-character filter drops everything under 32.
constexpr int kBackspace = 8;
constexpr int kFirstPrintable = 32;
constexpr int kDelete = 127;
// The caret blinks on a one-second cycle and shows for its first half: a timer value from 0 up to
// 0.5 draws the bar, and 0.5 up to 1 hides it.
constexpr float kCaretPeriod = 1.0f;
constexpr float kCaretShown = 0.5f;
// Typed text is drawn at 0.8 of the widget's layout scale on both axes.
constexpr float kInputTextScale = 0.8f;

}  // namespace

// clang-format off
using T = TextInput;
// Each row pairs a setter id with its script name, value type, setter and getter. The font row
// alone goes through a member function, so that changing the name also drops the loaded font.
constexpr CommandEntry<TextInput> TextInput::kCommands[] = {
    {kSetTextInputFont, "TextInputFont", P, 0, {kValueString}, Member<&T::SetFontCommand>, FieldGetter<&T::inputFontName_>},
    {kSetTextInputColor, "TextInputColor", P, 0, {kValueColor}, FieldSetter<&T::inputColor_>, FieldGetter<&T::inputColor_>},
    {kSetTextInputLineSpace, "TextInputLineSpace", P, 0, {kValueFloat}, FieldSetter<&T::inputLineSpace_>, FieldGetter<&T::inputLineSpace_>},
    {kSetTextInputLetterSpace, "TextInputLetterSpace", P, 0, {kValueFloat}, FieldSetter<&T::inputLetterSpace_>, FieldGetter<&T::inputLetterSpace_>},
    {kSetTextInputText, "TextInputText", P, 0, {kValueString}, FieldSetter<&T::inputText_>, FieldGetter<&T::inputText_>},
    {kSetTextInputMaxLetters, "TextInputMaxLetters", P, 0, {kValueDword}, FieldSetter<&T::maxLetters_>, FieldGetter<&T::maxLetters_>},
    {kSetTextInputNumbersOnly, "TextInputNumbersOnly", P, 0, {kValueBool}, FlagSetter<&T::textInputFlags_, kNumbersOnly>, FlagGetter<&T::textInputFlags_, kNumbersOnly>},
    {kSetUseStandardTextInputFocusHilite, "UseStandardTextInputFocusHilite", P, 0, {kValueBool}, FlagSetter<&T::windowFlags_, kWindowFocusHilite>, FlagGetter<&T::windowFlags_, kWindowFocusHilite>},
    {kSetUseStandardTextInputOverHilite, "UseStandardTextInputOverHilite", P, 0, {kValueBool}, FlagSetter<&T::windowFlags_, kWindowOverHilite>, FlagGetter<&T::windowFlags_, kWindowOverHilite>},
    {kSetUseStandardTextInputHilitSound, "UseStandardTextInputHilitSound", P, 0, {kValueBool}, FlagSetter<&T::textInputFlags_, kHiliteSound>, FlagGetter<&T::textInputFlags_, kHiliteSound>},
    {kSetUseStandardTextInputActionSound, "UseStandardTextInputActionSound", P, 0, {kValueBool}, FlagSetter<&T::textInputFlags_, kActionSound>, FlagGetter<&T::textInputFlags_, kActionSound>},
};

std::span<const CommandEntry<TextInput>> TextInput::Commands() { return kCommands; }
// clang-format on

TextInput::TextInput() : Window(kClassTextInput) { SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true); }

// The table handlers answer first. Only ids they leave fall through, so resource collection adds
// the field's font by name and then still reaches Window's own handling.
int TextInput::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<TextInput> handlers(kClassTextInput, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    CollectNamed(run_.inputFont, inputFontName_, kFontResource, *static_cast<ResourceSet*>(args));
  }
  return Window::ExecuteCommand(id, args);
}

// The font stays unloaded until the next resource pass.
int TextInput::SetFontCommand(CommandArgs args) {
  inputFontName_ = args.AsString();
  // Dropping the loaded font makes the next resource pass load the new name; until then
  // DrawInputText finds no font and draws nothing.
  run_.inputFont.Reset();
  return 1;
}

void TextInput::Precalculate() {
  // The field registers with its owner window before Window's own precalculation runs.
  JoinOwnerWindow();
  Window::Precalculate();
}

void TextInput::TypeCharacter(int character) {
  if (character == kBackspace) {
    EraseLastUtf8Character(inputText_);
    return;
  }
  // Codes above 0xFF are rejected because the engine's characters are 8-bit; the rest are mapped
  // through code page 1252.
  if (character < kFirstPrintable || character == kDelete || character > 0xFF) return;
  const char32_t code = platform::CodePage1252CodePoint(static_cast<std::uint8_t>(character));
  // A code that maps to 0 is dropped. The limit counts UTF-8 characters, not bytes, so with
  // maxLetters_ 64 a text of 64 characters takes nothing more, however many bytes it holds.
  if (code != 0 && CountUtf8Characters(inputText_) < maxLetters_) AppendUtf8(inputText_, code);
}

// Every character typed since the last frame, however few frames pass;
// what waited before the focus came is dropped.
void TextInput::TakeTypedCharacters() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  // The queue is drained completely every call, so nothing typed is left behind. Characters are
  // applied only if the field already had the focus at the previous draw; on the first focused
  // frame, hadFocus is still false and everything queued is discarded.
  while (const int character = services->GetTypedCharacter()) {
    if (run_.hadFocus) TypeCharacter(character);
  }
}

void TextInput::DrawInputText() {
  EngineServices* services = GetEngineServices();
  Resource* font = AcquiredServiceResource(run_.inputFont, inputFontName_, kFontResource);
  // Nothing is drawn until the widget's action has started, and the text fades in with the action
  // value through the colour's alpha.
  if (services == nullptr || font == nullptr || !HasFlag(kFlagActionStarted)) return;
  Color colour = inputColor_;
  colour.a *= GetActionValue();
  std::string shown = inputText_;
  // The caret timer advances only while the field shows focus. An unfocused empty field returns
  // early instead of queueing an empty string.
  if (ShowsFocus()) {
    caretTimer_ += GetFrameTime();
    if (caretTimer_ > kCaretPeriod) caretTimer_ = 0;
    if (caretTimer_ < kCaretShown) shown += '|';
  } else if (shown.empty()) {
    return;
  }
  services->GetRenderQueue().QueueText(font, shown.c_str(), GetTextAnchor(), colour,
                                       {.lineSpacing = inputLineSpace_,
                                        .charSpacing = inputLetterSpace_,
                                        .scaleX = layoutScale_.x * kInputTextScale,
                                        .scaleY = layoutScale_.y * kInputTextScale,
                                        .flags = GetDrawAlignment()});
}

void TextInput::Draw() {
  if (!GetActive()) return;
  // Text is drawn before the typed characters are taken, so characters typed this frame first
  // appear on the next draw.
  DrawInputText();
  const bool focused = ShowsFocus();
  if (focused) TakeTypedCharacters();
  // hadFocus is updated only after TakeTypedCharacters, which gives the one-frame delay that drops
  // input typed before the focus arrived.
  run_.hadFocus = focused;
  Window::Draw();
}

// Layout: the Window record; [version >= 1] flags, text, letter limit and
// colour, [1 <= version < 50] a second copy of the colour, [version >= 1]
// line and letter space and the font name, [1 <= version < 50] one more
// string nothing reads.
bool TextInput::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  const auto version = static_cast<std::uint32_t>(stream.GetVersion());
  // A version 0 record holds only the Window part.
  if (version < 1) return !stream.Failed();
  const bool withCopies = version < kFirstVersionWithoutCopies;
  stream.Serialize(textInputFlags_);
  stream.SerializeString(inputText_);
  stream.Serialize(maxLetters_);
  stream.Serialize(inputColor_);
  // The copy is passed to the stream so that loading reads the older record's second colour and
  // throws it away, while saving writes the current colour in its place.
  Color colourCopy = inputColor_;
  if (withCopies) stream.Serialize(colourCopy);
  stream.Serialize(inputLineSpace_);
  stream.Serialize(inputLetterSpace_);
  stream.SerializeString(inputFontName_);
  std::string unused;
  // The empty local plays the same part for the old extra string: it is read and discarded on
  // load, and written empty on save.
  if (withCopies) stream.SerializeString(unused);
  return !stream.Failed();
}

}  // namespace tge
