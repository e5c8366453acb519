// TextDialog's command table, its action start and stop, and file record.
#include "objects/ui/widgets/TextDialog.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectMistake.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "services/EngineServices.h"

namespace tge {
// clang-format off
using D = TextDialog;
// Each property row names its setter and getter members; the two event rows have no handlers and
// are raised from TextDialogWindow::EndDialog, End first and then Cancel.
constexpr CommandEntry<TextDialog> TextDialog::kCommands[] = {
    {kSetTextDialogDialog, "TextDialogDialog", P, 0, {kValueString}, Member<&D::SetDialogCommand>, Member<&D::GetDialogCommand>},
    {kSetTextDialogUseGlobalDialogWindow, "TextDialogUseGlobalDialogWindow", P, 0, {kValueBool}, Member<&D::SetUseGlobalCommand>, Member<&D::GetUseGlobalCommand>},
    {kOnTextDialogEnd, "OnTextDialogEnd", E, 0, {}},
    {kOnTextDialogCancel, "OnTextDialogCancel", E, 0, {}},
};

std::span<const CommandEntry<TextDialog>> TextDialog::Commands() { return kCommands; }
// clang-format on

TextDialog::TextDialog() : Object(kClassTextDialog) {}

int TextDialog::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<TextDialog> handlers(kClassTextDialog, {kCommands}, BlockRule::kEvery);
  // Table commands answer here and return at once; any other id, the action steps included, falls
  // through to Object::ExecuteCommand below, so the base still sees start, stop and kill.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The conversation starts before the base handles the start step; stop and kill both end it the
  // same way.
  if (id == kCommandActionStartStep) {
    StartInGlobalWindow();
  } else if (id == kCommandActionStopStep || id == kCommandActionKillStep) {
    StopInGlobalWindow();
  }
  return Object::ExecuteCommand(id, args);
}

int TextDialog::SetDialogCommand(CommandArgs args) { return StoreArgument(dialogPath_, args); }

int TextDialog::GetDialogCommand(CommandArgs args) { return LoadArgument(dialogPath_, args); }

int TextDialog::SetUseGlobalCommand(CommandArgs args) { return StoreFlagArgument(dialogFlags_, kUseGlobalWindow, args); }

int TextDialog::GetUseGlobalCommand(CommandArgs args) { return LoadFlagArgument(dialogFlags_, kUseGlobalWindow, args); }

const TextNode* TextDialog::FindEntry() const {
  const EngineServices* services = GetEngineServices();
  // An empty path returns null without a message, so only a non-empty name that the database lacks
  // is reported.
  if (services == nullptr || dialogPath_.empty()) return nullptr;
  const TextNode* entry = services->FindTextEntry(dialogPath_);
  if (entry == nullptr) {
    SayObjectMistake(*this, "the text database has no entry \"" + dialogPath_ +
                                "\" (TextDialogDialog), so it plays nothing");
  }
  return entry;
}

void TextDialog::StartInGlobalWindow() {
  TextDialogWindow* window = GetGlobalDialogWindow();
  // FindEntry is tested first, so a missing entry is reported even when the global window is
  // switched off or there is none.
  if (FindEntry() == nullptr || !UsesGlobalWindow() || window == nullptr) return;
  // StartDialog copies the entry's phrases and shows the first one before Start runs the window.
  window->StartDialog(this);
  window->Start();
}

void TextDialog::StopInGlobalWindow() {
  TextDialogWindow* window = GetGlobalDialogWindow();
  // This returns early unless this dialog is the one the global window plays, so stopping an idle
  // TextDialog leaves another dialog's conversation running.
  if (!UsesGlobalWindow() || window == nullptr || FindEntry() == nullptr || GetPlayedDialog() != this) return;
  window->Stop();
}

bool TextDialog::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 streams carry neither field, which leaves the defaults: global window on and an
  // empty path. Flags come before the path in both reading and writing.
  if (stream.GetVersion() >= 1) {
    stream.Serialize(dialogFlags_);
    stream.SerializeString(dialogPath_);
  }
  return !stream.Failed();
}

}  // namespace tge
