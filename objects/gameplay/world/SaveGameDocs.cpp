// The reference text of SaveGame's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/world/SaveGame.h"

namespace tge {
namespace {

// One shared text for every event entry below that the reference describes as never raised, so
// they all read alike.
constexpr const char* kSaveNeverRaised = "Never raised.";

// Each entry pairs an id from SaveGame::CommandId with its description. Property setters carry a
// second text with the value's kind and default. Getters have no entry of their own. The entries
// follow the enum's order. The SaveGameLoad entry points scripts to File objects instead of
// describing a load.
constexpr CommandDoc kSaveGameDocs[] = {
    {SaveGame::kSetSaveGameName, "The name the game is saved under.", "text; default empty"},
    {SaveGame::kSetSaveGameNode, "The subtree saved, by path from the SaveGame: its objects with SaveGameEnable on.", "object path; default empty"},
    {SaveGame::kSetSaveGameListBox, "A ListBox kept for a save menu, by path.", "object path; default empty"},
    {SaveGame::kSaveGameSave, "Saves: writes the subtree's saveable objects under SaveGameName; raises OnSaveGameSave, then OnSaveGameSaveSuccess or OnSaveGameSaveError when the storage has finished. A save that writes nothing also says why on standard error."},
    {SaveGame::kSaveGameLoad, "Does nothing: loading a saved game is not built. Keep what must last from run to run in objects under a File of the game's own (FileSave writes them, FileLoad reads them back)."},
    {SaveGame::kSaveGameDelete, "Deletes the save of that name; raises OnSaveGameDelete."},
    {SaveGame::kSetSaveGamePlayerName, "The name of the player record.", "text; default empty"},
    {SaveGame::kSetSaveGamePlayerListBox, "Kept for a player menu; does nothing.", "object path; default empty"},
    {SaveGame::kSaveGameSavePlayer, "Stores a player record under SaveGamePlayerName; raises OnSaveGameSavePlayer."},
    {SaveGame::kSaveGameLoadPlayer, "Asks for the player record; raises OnSaveGameLoadPlayer."},
    {SaveGame::kSaveGameDeletePlayer, "Deletes the player record; raises OnSaveGameDeletePlayer."},
    {SaveGame::kOnSaveGameSave, "Raised when a save starts."},
    {SaveGame::kOnSaveGameSaveError, "Raised when a save failed."},
    {SaveGame::kOnSaveGameSaveSuccess, "Raised when a save has been written."},
    {SaveGame::kOnSaveGameLoad, kSaveNeverRaised},
    {SaveGame::kOnSaveGameLoadError, kSaveNeverRaised},
    {SaveGame::kOnSaveGameLoadSuccess, kSaveNeverRaised},
    {SaveGame::kOnSaveGameDelete, "Raised when a delete starts."},
    {SaveGame::kOnSaveGameDeleteError, kSaveNeverRaised},
    {SaveGame::kOnSaveGameDeleteSuccess, kSaveNeverRaised},
    {SaveGame::kOnSaveGameSavePlayer, "Raised when a player record is stored."},
    {SaveGame::kOnSaveGameSavePlayerError, kSaveNeverRaised},
    {SaveGame::kOnSaveGameSavePlayerSuccess, kSaveNeverRaised},
    {SaveGame::kOnSaveGameLoadPlayer, "Raised when a player record is asked for."},
    {SaveGame::kOnSaveGameLoadPlayerError, kSaveNeverRaised},
    {SaveGame::kOnSaveGameLoadPlayerSuccess, kSaveNeverRaised},
    {SaveGame::kOnSaveGameDeletePlayer, "Raised when a player record is deleted."},
    {SaveGame::kOnSaveGameDeletePlayerError, kSaveNeverRaised},
    {SaveGame::kOnSaveGameDeletePlayerSuccess, kSaveNeverRaised},
};

// Ties the command table to SaveGame's class id and names Object as the base, so the registry can
// describe SaveGame under its base type. The about, initialize and events texts sum up the type as
// a whole, and commands points at the table above.
constexpr TypeDoc kSaveGameType = {
    .classId = kClassSaveGame,
    .baseClassId = kClassObject,
    .about = "Writes a saved game: the objects of a subtree that have SaveGameEnable on, in the object-file format, "
             "handed to the game's save storage under a name; it then reports success or failure by events. It also "
             "keeps small player records.",
    .initialize = "Nothing.",
    .events = "OnSaveGameSave with its success or error, and the start events of the other operations.",
    .commands = kSaveGameDocs,
};

}  // namespace

// Builds or fetches the registry through BuildCommandRegistry and passes it the type description,
// which carries the whole command table with it.
void DescribeSaveGame() { BuildCommandRegistry().Describe(kSaveGameType); }

}  // namespace tge
