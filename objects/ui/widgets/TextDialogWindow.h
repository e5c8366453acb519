// TextDialogWindow (class 85): a top-level window that plays a
// conversation (TextDialog.h): it shows the phrases one after the other in
// its Text child "DialogText", page by page and letter by letter, and
// starts the action of the child named after the current speaker. Ok moves
// on, Cancel ends the conversation. One such window can be the global
// dialog window, where dialogs that use it are played.
//
// The window copies the phrases when a conversation starts. The global
// window, the played dialog, the speaker and the text widget are weak
// references, so a dialog or a speaker deleted mid-conversation leaves
// nothing dangling.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/object/ObjectRef.h"
#include "objects/ui/widgets/Text.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class TextDialog;

class TextDialogWindow : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetTextDialogWindowSprite = 21250,
    kGetTextDialogWindowSprite = 21251,
    kSetTextDialogWindowGlobal = 21252,
    kGetTextDialogWindowGlobal = 21253,
    kOnTextDialogWindowFirstPhrase = 21256,
    kOnTextDialogWindowLastPhrase = 21257,
    kOnTextDialogWindowChangePhrase = 21258,
  };

  static std::span<const CommandEntry<TextDialogWindow>> Commands();
  static const CommandEntry<TextDialogWindow> kCommands[];

  TextDialogWindow();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  void OnInput(const Vector3& pointer, int code) override;

  // Begins the dialog's conversation at its first phrase; a dialog without
  // an entry leaves the window with no phrases.
  void StartDialog(TextDialog* dialog);
  TextDialog* GetCurrentDialog() const { return run_.currentDialog.Get(); }
  Object* GetSpeaker() const { return run_.speaker.Get(); }
  Text* GetDialogText() const { return run_.dialogText.Get(); }
  std::int32_t GetPhraseIndex() const { return run_.phraseIndex; }

 protected:
  friend class ObjectFactory;
  TextDialogWindow(const TextDialogWindow&) = default;

 private:
  static constexpr std::uint32_t kGlobal = 0x1;

  struct Phrase {
    std::string speaker;
    std::string text;
  };

  int SetGlobalCommand(CommandArgs args);
  int GetGlobalCommand(CommandArgs args);
  void SetSpeaker(const std::string& name);
  void ShowPhrase(std::size_t index);
  bool IsLastPageOfLastPhrase() const;
  // Ok while a conversation runs: complete the reveal, else the next page,
  // else the next phrase. False when it only completed the reveal.
  bool Advance(const Vector3& pointer);
  void EndDialog();

  std::uint32_t dialogWindowFlags_ = 0;

  // The dialog being played: its speaker, phrases and place, the text and
  // dialog showing it. A copy starts with none.
  struct Runtime {
    ObjectRef<Object> speaker;
    std::vector<Phrase> phrases;
    std::int32_t phraseIndex = -1;
    ObjectRef<Text> dialogText;
    ObjectRef<TextDialog> currentDialog;
    std::int32_t reachedEnd = 0;
  };
  NotCopied<Runtime> run_;
};

// The engine-wide dialog window and the dialog it plays; null when none.
TextDialogWindow* GetGlobalDialogWindow();
TextDialog* GetPlayedDialog();

// Hands the type's reference text (TextDialogWindowDocs.cpp) to the registry.
void DescribeTextDialogWindow();

}  // namespace tge
