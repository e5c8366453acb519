// VirtualKeyboard (class 51): an on-screen keyboard for typing with a game
// pad. A grid of keys in three sets (upper-case letters, lower-case letters,
// digits and signs) with a selection the navigation codes move, and special
// keys for a blank, switching the set, deleting and ending. The text typed
// so far shows under the grid, with a blinking bar while the keyboard has
// the focus; the selected key is lit only then. It has no commands of
// its own; it registers with its window like a button, and keeps Up and
// Down for itself until one of the last keys is selected.
// In a window with a text input, the keyboard types into the one that last
// had the window's focus, in place of a line of its own, and its END hands
// the focus back to that field and closes the keyboard (stops its action)
// until the focus comes to it again.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/object/ObjectRef.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class TextInput;

class VirtualKeyboard : public Window {
 public:
  static constexpr int kLastKey = 32;

  VirtualKeyboard();

  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  void OnNavigate(const Vector3& pointer, int code) override;
  void OnInput(const Vector3& pointer, int code) override;
  int CanNavigate() override;

  // The line typed into the keyboard's own line: empty while it types into
  // a field.
  const std::string& GetTypedText() const { return typedText_; }
  int GetKeySet() const { return keySet_; }
  int GetKeyIndex() const { return keyIndex_; }

 protected:
  friend class ObjectFactory;
  VirtualKeyboard(const VirtualKeyboard&) = default;

 private:
  void PressKey();
  // Notes the text input that has its window's focus, the field typed into.
  void FollowFocusedField();
  TextInput* GetField() const;
  void End();
  void Erase();
  // Appends the character while the line, as drawn, stays within the
  // keyboard's width (no limit without a font to measure it by).
  void Type(char character);
  // The selected key is lit when lit is set.
  void DrawKeys(const Vector3& origin, float alpha, bool lit);

  // The field typed into, and whether END waits for its release to close
  // the keyboard: run-time state.
  ObjectRef<Window> field_;
  bool closing_ = false;
  std::string typedText_;
  std::int32_t keySet_ = 0;
  std::int32_t keyIndex_ = 0;
  float blinkTimer_ = 0;
  std::uint32_t keyboardReserved_ = 0;
};

// VirtualKeyboard has no commands: this adds it to the object factory only.
void RegisterVirtualKeyboardType();

}  // namespace tge
