// TextDialog's command table, its action start and stop, and file record.
#include "objects/ui/widgets/TextDialog.h"

#include "core/BaseCommandIds.h"
#include "core/ClassIds.h"
#include "core/CommandAccessors.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

constexpr auto P = CommandKind::kProperty;
constexpr auto E = CommandKind::kEvent;

}  // namespace

// clang-format off
using D = TextDialog;
constexpr CommandEntry<TextDialog> TextDialog::kCommands[] = {
    {20750, "TextDialogDialog", P, 0, {kValueString}, Member<&D::SetDialogCommand>, Member<&D::GetDialogCommand>},
    {20752, "TextDialogUseGlobalDialogWindow", P, 0, {kValueBool}, Member<&D::SetUseGlobalCommand>, Member<&D::GetUseGlobalCommand>},
    {kEventOnTextDialogEnd, "OnTextDialogEnd", E, 0, {}},
    {kEventOnTextDialogCancel, "OnTextDialogCancel", E, 0, {}},
};

std::span<const CommandEntry<TextDialog>> TextDialog::Commands() { return kCommands; }
// clang-format on

TextDialog::TextDialog() : Object(kClassTextDialog) {}

int TextDialog::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<TextDialog> handlers(kClassTextDialog, {kCommands}, BlockRule::kEvery);
  handlers.Run(*this, id, args);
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
  if (services == nullptr || dialogPath_.empty()) return nullptr;
  return services->FindTextEntry(dialogPath_);
}

void TextDialog::StartInGlobalWindow() {
  TextDialogWindow* window = GetGlobalDialogWindow();
  if (!UsesGlobalWindow() || window == nullptr || FindEntry() == nullptr) return;
  window->StartDialog(this);
  window->Start();
}

void TextDialog::StopInGlobalWindow() {
  TextDialogWindow* window = GetGlobalDialogWindow();
  if (!UsesGlobalWindow() || window == nullptr || FindEntry() == nullptr || GetPlayedDialog() != this) return;
  window->Stop();
}

bool TextDialog::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    stream.Serialize(dialogFlags_);
    stream.SerializeString(dialogPath_);
  }
  return !stream.Failed();
}

// The reference text of the TextDialog's commands (docs/COMMANDS.md).
constexpr CommandDoc kTextDialogDocs[] = {
    {20750, "The conversation: the path of a text-database entry whose child entries are its phrases (each one's name the speaker, its text what is said).", "text path; default empty"},
    {20752, "On: starting the TextDialog plays it in the global TextDialogWindow (and starts that window).", "on or off; default on"},
    {20754, "Raised when its conversation ends."},
    {20755, "Raised after OnTextDialogEnd when the conversation was cut short (Cancel, or a stop before the last page)."},
};

constexpr TypeDoc kTextDialogType = {
    .classId = kClassTextDialog,
    .baseClassId = kClassObject,
    .about = "A conversation to play: Start it and the global TextDialogWindow shows its phrases one by one; stop "
             "or kill it to end the conversation.",
    .initialize = "Nothing.",
    .events = "OnTextDialogEnd, and OnTextDialogCancel when cut short.",
    .commands = kTextDialogDocs,
};

void RegisterTextDialogCommands() {
  RegisterCommandTable<TextDialog>(BuildCommandRegistry(), kClassTextDialog, TextDialog::Commands());
  BuildCommandRegistry().Describe(kTextDialogType);
  GetObjectFactory().RegisterType<TextDialog>(kClassTextDialog);
}

}  // namespace tge
