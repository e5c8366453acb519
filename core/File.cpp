/*
 * An object whose children are loaded from, and saved to, one object file. Script commands reach
 * it through kCommands, dispatched in ExecuteCommand before the base class sees the id. Loading
 * and saving go through WithFilePath, which points the hooks' data path at the File's folder for
 * the duration of the operation. Unloading detaches each child and deletes it through the hooks.
 * Serialize stores the flags, name and folder according to the stream version, and
 * RegisterFileCommands registers commands, description and factory type.
 */
#include "core/File.h"

#include "core/BaseCommandIds.h"
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/ObjectHooks.h"
#include "core/files/SerializeStream.h"

namespace tge {
namespace {

// Records of older stream versions lack these fields and leave them at their defaults.
constexpr int kFirstVersionWithFileFields = 1;
constexpr int kFirstVersionWithFilePath = 60;

}  // namespace

// Each entry gives id, name, kind, flags, argument types and handler. Properties carry a setter
// and then a getter, and events carry no handler.
constexpr CommandEntry<File> File::kCommands[] = {
    {2250, "FileLoad", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileLoadCommand>},
    {2251, "FileUnLoad", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileUnloadCommand>},
    {2252, "FileOpen", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&File::FileOpenCommand>},
    {2253, "FileSave", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileSaveCommand>},
    {2254, "FileSaveAs", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&File::FileSaveAsCommand>},
    {2255, "SetFileName", CommandKind::kCommand, kCommandSetter, {kValueString},
     Member<&File::SetText<&File::fileName_>>},
    {2256, "GetFileName", CommandKind::kCommand, kCommandGetter, {kValueString},
     Member<&File::GetText<&File::fileName_>>},
    {2257, "SetFileAutoLoad", CommandKind::kCommand, kCommandSetter, {kValueBool},
     Member<&File::SetFileFlagCommand<kFileAutoLoad>>},
    {2258, "GetFileAutoLoad", CommandKind::kCommand, kCommandGetter, {kValueBool},
     FlagGetter<&File::fileFlags_, kFileAutoLoad>},
    {2259, "DeleteObjectsNextFrame", CommandKind::kProperty, 0, {kValueBool},
     Member<&File::SetFileFlagCommand<kFileDeleteObjectsNextFrame>>, FlagGetter<&File::fileFlags_, kFileDeleteObjectsNextFrame>},
    {2261, "FileEnablePath", CommandKind::kProperty, 0, {kValueBool}, Member<&File::SetFileFlagCommand<kFileEnablePath>>,
     FlagGetter<&File::fileFlags_, kFileEnablePath>},
    {2263, "FilePath", CommandKind::kProperty, 0, {kValueString}, Member<&File::SetText<&File::filePath_>>,
     Member<&File::GetText<&File::filePath_>>},
    {2265, "OnFileLoaded", CommandKind::kEvent, 0, {}},
    {2266, "OnFileUnloaded", CommandKind::kEvent, 0, {}},
};

File::File() : Object(kClassFile) {}

File::File(int classId) : Object(classId) {}

// Loading and unloading raise events whose scripts may unload the File
// holding this one: its memory waits until the command is done with it.
int File::ExecuteCommand(std::uint32_t id, void* args) {
  const DeletionHold hold;
  static constexpr CommandHandlers<File> handlers(kClassFile, {kCommands});
  // The base class is handed every id as well, and its result is what the caller gets.
  handlers.Run(*this, id, args);
  return Object::ExecuteCommand(id, args);
}

template <class Operation>
bool File::WithFilePath(bool retryOnDataPath, Operation&& operation) {
  ObjectHooks* hooks = GetObjectHooks();
  // Without hooks nothing is attempted and the result is false.
  if (hooks == nullptr) return false;
  // The data path in force before is always restored, whether the operation succeeds or not.
  const std::string remembered = hooks->GetDataPath();
  const bool enablePath = (fileFlags_ & kFileEnablePath) != 0;
  // The folder is joined to the root as plain text: a root of "data/" and a FilePath of "lvl/"
  // give "data/lvl/".
  if (enablePath) hooks->SetDataPath(hooks->GetDataRoot() + filePath_);
  bool done = operation(*hooks);
  // Only loading retries, and only with EnablePath on, this time under the remembered data path.
  // Saving tries the folder alone.
  if (!done && enablePath && retryOnDataPath) {
    hooks->SetDataPath(remembered);
    done = operation(*hooks);
  }
  hooks->SetDataPath(remembered);
  return done;
}

bool File::FileLoadObjects(const std::string& name) {
  const DeletionHold hold;
  // What the File held is unloaded first, so it is gone even if the new load fails.
  if (IsLoaded()) FileUnload();
  // A copy, since the name passed may be fileName_ itself, which a successful load reassigns.
  const std::string fileName = name;
  const bool loaded =
      WithFilePath(true, [this, &fileName](ObjectHooks& hooks) { return hooks.OpenObjectFile(*this, fileName); });
  // The loaded bit follows the result, and fileName_ changes only on success.
  SetFileFlag(kFileLoaded, loaded);
  if (loaded) fileName_ = fileName;
  return loaded;
}

bool File::FileSaveObjects(const std::string& name) {
  const std::string fileName = name;
  const bool saved =
      WithFilePath(false, [this, &fileName](ObjectHooks& hooks) { return hooks.SaveObjectFile(*this, fileName); });
  if (saved) fileName_ = fileName;
  return saved;
}

void File::FileUnload() {
  // Physics is released and stopped on the File itself before its children go.
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  const bool deferred = (fileFlags_ & kFileDeleteObjectsNextFrame) != 0;
  ObjectHooks* hooks = GetObjectHooks();
  // Always detaches the first child until none remain. Without hooks, each tree is destroyed at
  // once and the DeleteObjectsNextFrame bit has no effect.
  while (GetChildCount() > 0) {
    std::unique_ptr<Object> child = DetachChild(*GetChild(0));
    if (hooks != nullptr) hooks->DeleteDetachedObject(std::move(child), deferred);
    else DestroyObjectTree(std::move(child));
  }
  SetFileFlag(kFileLoaded, false);
  FireEvent(kEventOnFileUnloaded, nullptr);
}

int File::FileLoadCommand(CommandArgs) {
  // An empty FileName does nothing; like every handler here, the command still returns 1.
  if (!fileName_.empty()) FileLoadObjects(fileName_);
  return 1;
}

int File::FileUnloadCommand(CommandArgs) {
  FileUnload();
  return 1;
}

int File::FileOpenCommand(CommandArgs args) {
  FileLoadObjects(args.AsString());
  return 1;
}

int File::FileSaveCommand(CommandArgs) {
  // Saving happens only while loaded, and the command returns 1 whether or not it saved.
  if (IsLoaded()) FileSaveObjects(fileName_);
  return 1;
}

int File::FileSaveAsCommand(CommandArgs args) {
  if (IsLoaded()) FileSaveObjects(args.AsString());
  return 1;
}

template <std::string File::*Field>
int File::SetText(CommandArgs args) {
  this->*Field = args.AsString();
  return 1;
}

template <std::string File::*Field>
int File::GetText(CommandArgs args) {
  // A getter writes the field into the caller's string argument.
  args.AsString() = this->*Field;
  return 1;
}

template <std::uint32_t Bit>
int File::SetFileFlagCommand(CommandArgs args) {
  // Any nonzero int sets the bit, and zero clears it.
  SetFileFlag(Bit, args.Get<std::int32_t>() != 0);
  return 1;
}

// Base record; version 1 added the flags and the name, version 60 the folder.
// A File is never loaded straight from its record: FileAutoLoad decides.
bool File::Serialize(SerializeStream& stream) {
  // When the base record fails, none of the File's fields are read.
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= kFirstVersionWithFileFields) {
    stream.Serialize(fileFlags_);
    stream.SerializeString(fileName_);
  }
  if (stream.GetVersion() >= kFirstVersionWithFilePath) stream.SerializeString(filePath_);
  // The stored flags may carry the loaded bit, and reading clears it.
  if (!stream.IsWriting()) SetFileFlag(kFileLoaded, false);
  // A failed read of any field is reported through the stream's state.
  return !stream.Failed();
}

// The reference text of the File's commands (docs/COMMANDS.md).
constexpr CommandDoc kFileDocs[] = {
    {2250, "Loads the object file FileName under this File (unloading what it held); raises OnFileLoaded."},
    {2251, "Deletes the File's children (at the next frame with DeleteObjectsNextFrame); raises OnFileUnloaded."},
    {2252, "Loads the object file of that name under this File."},
    {2253, "Saves the File's subtree to FileName; only while loaded."},
    {2254, "Saves the File's subtree to a file of that name; only while loaded."},
    {2255, "The object file the File loads and saves.", "file name relative to the data folder; default empty"},
    {2257, "On: the File loads its object file as soon as the file holding it has been read.", "on or off; default on"},
    {2259, "On: unloading deletes the children at the next frame, not at once (unload from the children's own scripts).", "on or off; default off"},
    {2261, "On: FileName is looked for in FilePath first, then in the data folder.", "on or off; default off"},
    {2263, "The folder FileEnablePath looks in, under the game's root folder.", "folder name; default empty"},
    {2265, "Raised when the File has loaded its objects."},
    {2266, "Raised when the File has unloaded its objects."},
};

// Ties kFileDocs to kClassFile, with Object as the base class.
constexpr TypeDoc kFileType = {
    .classId = kClassFile,
    .baseClassId = kClassObject,
    .about = "An object whose children are the contents of one object file: a level or a part of one loaded and "
             "unloaded as a whole. Files nest, and a World is a File.",
    .initialize = "Nothing: set FileName (and FileAutoLoad) instead.",
    .events = "OnFileLoaded and OnFileUnloaded when it loads and unloads.",
    .commands = kFileDocs,
};

// The factory registration lets object files create a File for kClassFile.
void RegisterFileCommands() {
  RegisterCommandTable<File>(BuildCommandRegistry(), kClassFile, File::kCommands);
  BuildCommandRegistry().Describe(kFileType);
  GetObjectFactory().RegisterType<File>(kClassFile);
}

}  // namespace tge
