// The reference text of File's commands (docs/COMMANDS.md).
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/CommandRegistry.h"
#include "core/File.h"

namespace tge {
namespace {

// Keyed by File's command-id constants. The getters paired with SetFileName and SetFileAutoLoad
// have no entry of their own, and properties are listed under their setter id.
constexpr CommandDoc kFileDocs[] = {
    {File::kFileLoad, "Loads the object file FileName under this File (unloading what it held); raises OnFileLoaded."},
    {File::kFileUnLoad, "Deletes the File's children (at the next frame with DeleteObjectsNextFrame); raises OnFileUnloaded."},
    {File::kFileOpen, "Loads the object file of that name under this File."},
    {File::kFileSave, "Saves the File's subtree to FileName; only while loaded."},
    {File::kFileSaveAs, "Saves the File's subtree to a file of that name; only while loaded."},
    {File::kSetFileName, "The object file the File loads and saves.", "file name relative to the data folder; default empty"},
    {File::kSetFileAutoLoad, "On: the File loads its object file as soon as the file holding it has been read.", "on or off; default on"},
    {File::kSetDeleteObjectsNextFrame, "On: unloading deletes the children at the next frame, not at once (unload from the children's own scripts).", "on or off; default off"},
    {File::kSetFileEnablePath, "On: FileName is looked for in FilePath first, then in the data folder.", "on or off; default off"},
    {File::kSetFilePath, "The folder FileEnablePath looks in, under the game's root folder.", "folder name; default empty"},
    {File::kOnFileLoaded, "Raised when the File has loaded its objects."},
    {File::kOnFileUnloaded, "Raised when the File has unloaded its objects."},
};

// Names Object as the base class and points the type's command list at kFileDocs above.
constexpr TypeDoc kFileType = {
    .classId = kClassFile,
    .baseClassId = kClassObject,
    .about = "An object whose children are the contents of one object file: a level or a part of one loaded and "
             "unloaded as a whole. Files nest, and a World is a File.",
    .initialize = "Nothing: set FileName (and FileAutoLoad) instead.",
    .events = "OnFileLoaded and OnFileUnloaded when it loads and unloads.",
    .commands = kFileDocs,
};

}  // namespace

// Both arrays have static storage duration, so whatever the registry keeps of them after this call
// stays valid. The call only describes the type; it registers no commands and no factory type.
void DescribeFile() { BuildCommandRegistry().Describe(kFileType); }

}  // namespace tge
