// TextDialogWindow's command table, the conversation it plays, and its file
// record; the engine-wide dialog window and played dialog.
#include "objects/ui/widgets/TextDialogWindow.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/widgets/Text.h"
#include "objects/ui/widgets/TextDialog.h"
#include "services/TextDatabase.h"

namespace tge {
namespace {

constexpr const char* kDialogTextName = "DialogText";

ObjectRef<TextDialogWindow> gGlobalDialogWindow;
ObjectRef<TextDialog> gPlayedDialog;

}  // namespace

TextDialogWindow* GetGlobalDialogWindow() { return gGlobalDialogWindow.Get(); }

TextDialog* GetPlayedDialog() { return gPlayedDialog.Get(); }

// clang-format off
using W = TextDialogWindow;
constexpr CommandEntry<TextDialogWindow> TextDialogWindow::kCommands[] = {
    {kSetTextDialogWindowSprite, "TextDialogWindowSprite", P, 0, {kValueString}, Member<&W::ForwardCommand<Window::kSetWindowSprite>>, Member<&W::ForwardCommand<Window::kGetWindowSprite>>},
    {kSetTextDialogWindowGlobal, "TextDialogWindowGlobal", P, 0, {kValueBool}, Member<&W::SetGlobalCommand>, Member<&W::GetGlobalCommand>},
    {kOnTextDialogWindowFirstPhrase, "OnTextDialogWindowFirstPhrase", E, 0, {}},
    {kOnTextDialogWindowLastPhrase, "OnTextDialogWindowLastPhrase", E, 0, {}},
    {kOnTextDialogWindowChangePhrase, "OnTextDialogWindowChangePhrase", E, 0, {}},
};

std::span<const CommandEntry<TextDialogWindow>> TextDialogWindow::Commands() { return kCommands; }
// clang-format on

TextDialogWindow::TextDialogWindow() : Window(kClassTextDialogWindow) {}

int TextDialogWindow::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<TextDialogWindow> handlers(kClassTextDialogWindow, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandActionStopStep) {
    EndDialog();
  }
  return Window::ExecuteCommand(id, args);
}

int TextDialogWindow::SetGlobalCommand(CommandArgs args) {
  const bool on = args.Get<std::int32_t>() != 0;
  dialogWindowFlags_ = on ? dialogWindowFlags_ | kGlobal : dialogWindowFlags_ & ~kGlobal;
  if (on) {
    gGlobalDialogWindow.Set(this);
  } else if (gGlobalDialogWindow == this) {
    gGlobalDialogWindow.Reset();
  }
  return 1;
}

int TextDialogWindow::GetGlobalCommand(CommandArgs args) {
  args.Set<std::int32_t>((dialogWindowFlags_ & kGlobal) != 0 ? 1 : 0);
  return 1;
}

void TextDialogWindow::Draw() {
  if (GetActive()) Window::Draw();
}

// Only a Text serves as the dialog text.
void TextDialogWindow::Precalculate() {
  Window::Precalculate();
  if (dialogWindowFlags_ & kGlobal) gGlobalDialogWindow.Set(this);
  Object* text = FindChildByName(kDialogTextName);
  run_.dialogText.Set(text != nullptr && text->GetClassId() == kClassText ? static_cast<Text*>(text) : nullptr);
}

void TextDialogWindow::SetSpeaker(const std::string& name) {
  Object* next = FindChildByName(name);
  Object* previous = run_.speaker.Get();
  if (next == previous) return;
  if (previous != nullptr) previous->Stop();
  run_.speaker.Set(next);
  if (next != nullptr) next->Start();
}

void TextDialogWindow::ShowPhrase(std::size_t index) {
  SetSpeaker(run_.phrases[index].speaker);
  if (Text* text = run_.dialogText.Get()) {
    text->SetText(run_.phrases[index].text, false);
    text->StartLetterDisplay();
  }
}

bool TextDialogWindow::IsLastPageOfLastPhrase() const {
  const Text* text = run_.dialogText.Get();
  return text != nullptr && static_cast<std::size_t>(run_.phraseIndex) + 1 == run_.phrases.size() &&
         text->GetCurrentPage() >= text->GetLastPage();
}

void TextDialogWindow::StartDialog(TextDialog* dialog) {
  run_.currentDialog.Set(dialog);
  if (dialogWindowFlags_ & kGlobal) gPlayedDialog.Set(dialog);
  run_.phrases.clear();
  const TextNode* entry = dialog != nullptr ? dialog->FindEntry() : nullptr;
  if (entry == nullptr) return;
  for (const TextNode* phrase : entry->GetChildren()) run_.phrases.push_back({phrase->GetName(), phrase->GetText()});
  run_.phraseIndex = 0;
  run_.reachedEnd = 0;
  if (run_.phrases.empty()) return;
  ShowPhrase(0);
  FireEvent(kOnTextDialogWindowFirstPhrase, nullptr);
  const Text* text = run_.dialogText.Get();
  if (run_.phrases.size() == 1 && text != nullptr && text->GetPageLineCount() >= text->GetLineCount()) {
    FireEvent(kOnTextDialogWindowLastPhrase, nullptr);
    run_.reachedEnd = 1;
  }
}

bool TextDialogWindow::Advance(const Vector3& pointer) {
  Text& text = *run_.dialogText.Get();
  if (text.IsRevealingLetters()) {
    text.StopLetterDisplay();
    Window::OnNavigate(pointer, kWidgetOk);
    return false;
  }
  if (text.ShowNextPage()) {
    text.StartLetterDisplay();
  } else if (static_cast<std::size_t>(++run_.phraseIndex) < run_.phrases.size()) {
    ShowPhrase(static_cast<std::size_t>(run_.phraseIndex));
    FireEvent(kOnTextDialogWindowChangePhrase, nullptr);
  }
  if (IsLastPageOfLastPhrase()) {
    FireEvent(kOnTextDialogWindowLastPhrase, nullptr);
    run_.reachedEnd = 1;
  }
  return true;
}

// Indices compare unsigned: no phrase (-1) counts as past the end, so any
// input to a window that plays nothing stops it; so does any input to a
// window without a dialog text, which cannot show the phrases. A window stopped twice
// would raise its stop events twice, so Cancel past the end stops it once.
// Ok while the letters still appear only completes the text: it neither
// raises the window's Ok event nor reaches the focused widget. A text
// without the letter delay shows whole at once, so there Ok moves on.
void TextDialogWindow::OnInput(const Vector3& pointer, int code) {
  const ObjectRef<TextDialogWindow> self(this);
  const auto inConversation = [this] { return static_cast<std::uint32_t>(run_.phraseIndex) < run_.phrases.size(); };
  const int meaning = WidgetInputCode(code);
  if (run_.dialogText && meaning == kWidgetOk && inConversation() && !Advance(pointer)) return;
  if (!run_.dialogText || !inConversation() || meaning == kWidgetCancel) Stop();
  if (self) Window::OnInput(pointer, code);
}

void TextDialogWindow::EndDialog() {
  const ObjectRef<TextDialog> ended = run_.currentDialog;
  run_.speaker.Reset();
  run_.currentDialog.Reset();
  run_.phrases.clear();
  if (gGlobalDialogWindow == this) gPlayedDialog.Reset();
  if (TextDialog* dialog = ended.Get()) {
    dialog->FireEvent(TextDialog::kOnTextDialogEnd, nullptr);
    if (run_.reachedEnd == 0 && ended) ended->FireEvent(TextDialog::kOnTextDialogCancel, nullptr);
  }
}

bool TextDialogWindow::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) stream.Serialize(dialogWindowFlags_);
  return !stream.Failed();
}

}  // namespace tge
