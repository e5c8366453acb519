// TextInput (class 66): a widget holding a line of text that the player
// types while it has the focus inside its window and that window holds
// its World's, shown with a blinking caret and the standard frames. Typed characters arrive as the engine's 8-bit characters and are
// kept as UTF-8 like every drawn text; control characters are not text.
// A text input that gains the focus drops what was typed before, so keys
// pressed for walking never land in the field.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/math/Color.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class TextInput : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetTextInputFont = 16500,
    kGetTextInputFont = 16501,
    kSetTextInputColor = 16502,
    kGetTextInputColor = 16503,
    kSetTextInputLineSpace = 16504,
    kGetTextInputLineSpace = 16505,
    kSetTextInputLetterSpace = 16506,
    kGetTextInputLetterSpace = 16507,
    kSetTextInputText = 16508,
    kGetTextInputText = 16509,
    kSetTextInputMaxLetters = 16510,
    kGetTextInputMaxLetters = 16511,
    kSetTextInputNumbersOnly = 16512,
    kGetTextInputNumbersOnly = 16513,
    kSetUseStandardTextInputFocusHilite = 16514,
    kGetUseStandardTextInputFocusHilite = 16515,
    kSetUseStandardTextInputOverHilite = 16516,
    kGetUseStandardTextInputOverHilite = 16517,
    kSetUseStandardTextInputHilitSound = 16518,
    kGetUseStandardTextInputHilitSound = 16519,
    kSetUseStandardTextInputActionSound = 16520,
    kGetUseStandardTextInputActionSound = 16521,
  };

  static std::span<const CommandEntry<TextInput>> Commands();
  static const CommandEntry<TextInput> kCommands[];

  TextInput();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  const std::string& GetInputText() const { return inputText_; }
  // Applies one typed 8-bit character: Backspace erases the last whole
  // character, other control characters do nothing, the rest is appended
  // while the text is shorter than the letter limit.
  void TypeCharacter(int character);

 protected:
  friend class ObjectFactory;
  TextInput(const TextInput&) = default;

 private:
  static constexpr std::uint32_t kNumbersOnly = 0x100;
  static constexpr std::uint32_t kHiliteSound = 0x200;
  static constexpr std::uint32_t kActionSound = 0x400;

  int SetFontCommand(CommandArgs args);
  void DrawInputText();
  void TakeTypedCharacters();

  std::string inputText_;
  std::uint32_t maxLetters_ = 64;
  Color inputColor_{1, 1, 1, 1};
  float inputLineSpace_ = 1.0f;
  float inputLetterSpace_ = 1.0f;
  std::string inputFontName_;
  float caretTimer_ = 0;
  std::uint32_t textInputFlags_ = 0;

  // What the field holds while it runs: its font, loaded by name, and whether
  // it had the focus last frame. A copy loads its own and starts unfocused.
  struct Runtime {
    ResourceRef inputFont;
    // Whether the widget had the focus at its last draw: run-time state.
    bool hadFocus = false;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (TextInputDocs.cpp) to the registry.
void DescribeTextInput();

}  // namespace tge
