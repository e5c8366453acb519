// The reference text of File's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/world/File.h"

namespace tge {
namespace {

// One entry per setter or command; getter ids have none. These texts must match File.cpp: saving
// only while loaded, FileEnablePath saving to the folder alone (a save asks for no retry), and
// FileAutoLoad defaulting to on as fileFlags_ starts.
constexpr CommandDoc kFileDocs[] = {
    {File::kFileLoad, "Loads the object file FileName under this File (unloading what it held once the file has been read; one that cannot be read leaves the File as it was and says which file and why on standard error, once); raises OnFileLoaded. A name the game archive holds is read from the archive, even when a loose file of that name is on disk; any other name from the disk."},
    {File::kFileUnLoad, "Deletes the File's children (at the next frame with DeleteObjectsNextFrame); raises OnFileUnloaded."},
    {File::kFileOpen, "Loads the object file of that name under this File, as FileLoad does."},
    {File::kFileSave, "Writes the File's subtree to FileName, always on disk (never into the archive): in FilePath under the game's root folder with FileEnablePath on, else in the data folder. Only while loaded. A save that writes nothing (the File not loaded, a missing or read-only folder, a full disk) says which file and why on standard error, once, and keeps the old file."},
    {File::kFileSaveAs, "As FileSave, to a file of that name, which becomes FileName once written."},
    {File::kSetFileName, "The object file the File loads and saves.", "file name relative to the data folder; default empty"},
    {File::kSetFileAutoLoad, "On: the File loads its object file as soon as the file holding it has been read.", "on or off; default on"},
    {File::kSetDeleteObjectsNextFrame, "On: unloading deletes the children at the next frame, not at once (unload from the children's own scripts).", "on or off; default off"},
    {File::kSetFileEnablePath, "On: FileName is loaded from FilePath first, then from the data folder, and saved to FilePath only.", "on or off; default off"},
    {File::kSetFilePath, "The folder FileEnablePath loads from and saves to, under the game's root folder (the first line of init.txt; empty, the folder the game starts in). Empty: the root folder itself, where a packed game keeps its records.", "folder name ending in `\\` (`Saves\\`); default empty"},
    {File::kOnFileLoaded, "Raised when the File has loaded its objects."},
    {File::kOnFileUnloaded, "Raised when the File has unloaded its objects."},
};

// The type's entry: its class and base class, the general text, what to set instead of
// initializing, its events, and the command table above.
constexpr TypeDoc kFileType = {
    .classId = kClassFile,
    .baseClassId = kClassObject,
    .about = "An object whose children are the contents of one object file: a level or a part of one loaded and "
             "unloaded as a whole. Files nest, and a World is a File. A File with FileEnablePath on keeps a game's "
             "records between runs (MAKING_A_GAME.md, Keeping records between runs).",
    .initialize = "Nothing: set FileName (and FileAutoLoad) instead.",
    .events = "OnFileLoaded and OnFileUnloaded when it loads and unloads.",
    .commands = kFileDocs,
};

}  // namespace

// Reached only through the pointer that RegisterFileCommands passes to RegisterTableType.
void DescribeFile() { BuildCommandRegistry().Describe(kFileType); }

}  // namespace tge
