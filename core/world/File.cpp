/*
 * Runs File's script commands and reads and writes its objects. A table maps command ids to
 * members, and ExecuteCommand runs them under a deletion hold before falling back to Object. Loads
 * and saves go through WithFilePath, which points the engine's data path at the File's folder for
 * one object-hook call and then restores it. On load, the hook calls back to unload the old
 * children only after the new file has been read. The script commands always answer 1 and report
 * failures through SayFileFailure instead.
 */
#include "core/world/File.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/EventReach.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectMistake.h"
#include "core/files/SerializeStream.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// Record versions from which Serialize reads the flags and name, and then the folder; older
// records leave those fields at their defaults.
constexpr int kFirstVersionWithFileFields = 1;
constexpr int kFirstVersionWithFilePath = 60;

}  // namespace

// Each entry gives the id, the script name, the kind, the flags, the argument types, the handler
// and, for a property, its getter. Because a property's getter rides in its one entry, its kGet id
// has no entry of its own; events have no handler.
constexpr CommandEntry<File> File::kCommands[] = {
    {kFileLoad, "FileLoad", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileLoadCommand>},
    {kFileUnLoad, "FileUnLoad", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileUnloadCommand>},
    {kFileOpen, "FileOpen", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&File::FileOpenCommand>},
    {kFileSave, "FileSave", CommandKind::kCommand, kCommandSetter, {}, Member<&File::FileSaveCommand>},
    {kFileSaveAs, "FileSaveAs", CommandKind::kCommand, kCommandSetter, {kValueString}, Member<&File::FileSaveAsCommand>},
    {kSetFileName, "SetFileName", CommandKind::kCommand, kCommandSetter, {kValueString},
     Member<&File::SetText<&File::fileName_>>},
    {kGetFileName, "GetFileName", CommandKind::kCommand, kCommandGetter, {kValueString},
     Member<&File::GetText<&File::fileName_>>},
    {kSetFileAutoLoad, "SetFileAutoLoad", CommandKind::kCommand, kCommandSetter, {kValueBool},
     Member<&File::SetFileFlagCommand<kFileAutoLoad>>},
    {kGetFileAutoLoad, "GetFileAutoLoad", CommandKind::kCommand, kCommandGetter, {kValueBool},
     FlagGetter<&File::fileFlags_, kFileAutoLoad>},
    {kSetDeleteObjectsNextFrame, "DeleteObjectsNextFrame", CommandKind::kProperty, 0, {kValueBool},
     Member<&File::SetFileFlagCommand<kFileDeleteObjectsNextFrame>>, FlagGetter<&File::fileFlags_, kFileDeleteObjectsNextFrame>},
    {kSetFileEnablePath, "FileEnablePath", CommandKind::kProperty, 0, {kValueBool}, Member<&File::SetFileFlagCommand<kFileEnablePath>>,
     FlagGetter<&File::fileFlags_, kFileEnablePath>},
    {kSetFilePath, "FilePath", CommandKind::kProperty, 0, {kValueString}, Member<&File::SetText<&File::filePath_>>,
     Member<&File::GetText<&File::filePath_>>},
    {kOnFileLoaded, "OnFileLoaded", CommandKind::kEvent, kCommandEventOnAnyType, {}},
    {kOnFileUnloaded, "OnFileUnloaded", CommandKind::kEvent, 0, {}},
};

File::File() : Object(kClassFile) {}

File::File(int classId) : Object(classId) {}

// Loading and unloading raise events whose scripts may unload the File
// holding this one: its memory waits until the command is done with it.
int File::ExecuteCommand(std::uint32_t id, void* args) {
  // Held for the whole command, so a File unloaded by the scripts of its own events stays valid
  // until the handler returns.
  const DeletionHold hold;
  static constexpr CommandHandlers<File> handlers(kClassFile, {kCommands});
  // Ids missing from the table get no answer here and go on to Object's commands.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

template <class Operation>
bool File::WithFilePath(bool retryOnDataPath, Operation&& operation) {
  // Without hooks nothing can be read or written, so this reports failure without touching any
  // path.
  ObjectHooks* hooks = GetObjectHooks();
  if (hooks == nullptr) return false;
  const std::string remembered = hooks->GetDataPath();
  const bool enablePath = (fileFlags_ & kFileEnablePath) != 0;
  // With FilePath "Saves\", the data path becomes the data root followed by "Saves\" for this one
  // call.
  if (enablePath) hooks->SetDataPath(hooks->GetDataRoot() + filePath_);
  bool done = operation(*hooks);
  // Only a load asks for the retry, so a failed load from the folder is tried once more on the
  // remembered path, while a save stays in the folder.
  if (!done && enablePath && retryOnDataPath) {
    hooks->SetDataPath(remembered);
    done = operation(*hooks);
  }
  // Restored on every path, success or failure, so the File's folder never outlives the call.
  hooks->SetDataPath(remembered);
  return done;
}

// What the File holds is unloaded only once the new file has been read: one
// that cannot be read leaves it loaded as it was.
bool File::FileLoadObjects(const std::string& name) {
  const DeletionHold hold;
  // A copy, since name may be fileName_ itself (FileLoad passes it), which scripts run during the
  // load can set.
  const std::string fileName = name;
  const auto unload = [this] {
    // The IsLoaded check makes this callback harmless if the hook calls it twice, for instance
    // across the retry: the first unload clears kFileLoaded.
    if (IsLoaded()) FileUnload();
  };
  const bool loaded = WithFilePath(
      true, [this, &fileName, &unload](ObjectHooks& hooks) { return hooks.OpenObjectFile(*this, fileName, unload); });
  if (!loaded) return false;
  SetFileFlag(kFileLoaded, true);
  fileName_ = fileName;
  return true;
}

bool File::FileSaveObjects(const std::string& name) {
  const std::string fileName = name;
  const bool saved =
      WithFilePath(false, [this, &fileName](ObjectHooks& hooks) { return hooks.SaveObjectFile(*this, fileName); });
  if (saved) fileName_ = fileName;
  return saved;
}

void File::FileUnload() {
  // Physics is released and stopped on the File before its children are taken away.
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  // Read once, before the loop, so every child of this unload is deleted the same way.
  const bool deferred = (fileFlags_ & kFileDeleteObjectsNextFrame) != 0;
  ObjectHooks* hooks = GetObjectHooks();
  // Always detaches the first child until none are left, so the loop never indexes past a child
  // that was already removed.
  while (GetChildCount() > 0) {
    std::unique_ptr<Object> child = DetachChild(*GetChild(0));
    if (hooks != nullptr) hooks->DeleteDetachedObject(std::move(child), deferred);
    else DestroyObjectTree(std::move(child));
  }
  // Cleared before the event fires, so OnFileUnloaded scripts already see the File as unloaded.
  SetFileFlag(kFileLoaded, false);
  FireEvent(kOnFileUnloaded, nullptr);
}

int File::FileLoadCommand(CommandArgs) {
  LoadOrSayWhyNot("FileLoad", fileName_);
  return 1;
}

int File::FileUnloadCommand(CommandArgs) {
  FileUnload();
  return 1;
}

int File::FileOpenCommand(CommandArgs args) {
  LoadOrSayWhyNot("FileOpen", args.AsString());
  return 1;
}

int File::FileSaveCommand(CommandArgs) {
  SaveOrSayWhyNot("FileSave", fileName_);
  return 1;
}

int File::FileSaveAsCommand(CommandArgs args) {
  SaveOrSayWhyNot("FileSaveAs", args.AsString());
  return 1;
}

std::string File::ObjectFileError() const {
  const ObjectHooks* hooks = GetObjectHooks();
  return hooks != nullptr ? hooks->GetObjectFileError() : "no engine to read or write object files";
}

// A script has no result to read, so a load that reads nothing and a save
// that writes nothing say why on standard error (once).
bool File::LoadOrSayWhyNot(const char* command, const std::string& name) {
  if (name.empty()) {
    SayFileFailure(*this, command, name, "the File names no file to load (SetFileName)");
    return false;
  }
  if (FileLoadObjects(name)) return true;
  SayFileFailure(*this, command, name, ObjectFileError() + "; the File stays as it was");
  return false;
}

void File::SaveOrSayWhyNot(const char* command, const std::string& name) {
  if (!IsLoaded()) {
    SayFileFailure(*this, command, name, "the File is not loaded, so nothing is saved (a File saves what it has loaded)");
    return;
  }
  if (!FileSaveObjects(name)) SayFileFailure(*this, command, name, ObjectFileError());
}

template <std::string File::*Field>
int File::SetText(CommandArgs args) {
  // A shared setter for the string fields: the table picks fileName_ or filePath_ through the
  // member pointer.
  this->*Field = args.AsString();
  return 1;
}

template <std::string File::*Field>
int File::GetText(CommandArgs args) {
  // The getter answers by writing into the caller's string argument.
  args.AsString() = this->*Field;
  return 1;
}

template <std::uint32_t Bit>
int File::SetFileFlagCommand(CommandArgs args) {
  // Any nonzero value turns the bit on; 2 counts as on and 0 as off.
  SetFileFlag(Bit, args.Get<std::int32_t>() != 0);
  return 1;
}

// Base record; version 1 added the flags and the name, version 60 the folder.
// A File is never loaded straight from its record: FileAutoLoad decides.
bool File::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= kFirstVersionWithFileFields) {
    stream.Serialize(fileFlags_);
    stream.SerializeString(fileName_);
  }
  if (stream.GetVersion() >= kFirstVersionWithFilePath) stream.SerializeString(filePath_);
  // The stored flags may carry kFileLoaded, but a File read from a record holds none of its
  // children yet.
  if (!stream.IsWriting()) SetFileFlag(kFileLoaded, false);
  return !stream.Failed();
}

void RegisterFileCommands() {
  // DescribeFile is handed to the registry to be called, not called here.
  RegisterTableType<File>(kClassFile, File::kCommands, &DescribeFile);
}

}  // namespace tge
