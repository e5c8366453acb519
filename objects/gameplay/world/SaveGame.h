// SaveGame (class 78): writes a save game. It collects the objects with
// SaveGameEnable in a chosen subtree, writes each into one save-game buffer
// (SaveGameBuffer.h) and hands the buffer to the services' save storage
// under a name; its per-frame poll turns the storage's status into success
// or error events no sooner than the timeout after the save began. It also
// starts the player-record operations.
//
// A save that would store nothing, or whose records do not fit the buffer's
// bounds, writes nothing and raises the error event at once. Every failed
// save is also said once on standard error with its reason.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "objects/gameplay/world/SaveGameBuffer.h"

namespace tge {

class SaveStorage;

class SaveGame : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSaveGameName = 19500,
    kGetSaveGameName = 19501,
    kSetSaveGameNode = 19502,
    kGetSaveGameNode = 19503,
    kSetSaveGameListBox = 19504,
    kGetSaveGameListBox = 19505,
    kSaveGameSave = 19506,
    kSaveGameLoad = 19507,
    kSaveGameDelete = 19508,
    kSetSaveGamePlayerName = 19509,
    kGetSaveGamePlayerName = 19510,
    kSetSaveGamePlayerListBox = 19511,
    kGetSaveGamePlayerListBox = 19512,
    kSaveGameSavePlayer = 19513,
    kSaveGameLoadPlayer = 19514,
    kSaveGameDeletePlayer = 19515,
    kOnSaveGameSave = 19516,
    kOnSaveGameSaveError = 19517,
    kOnSaveGameSaveSuccess = 19518,
    kOnSaveGameLoad = 19519,
    kOnSaveGameLoadError = 19520,
    kOnSaveGameLoadSuccess = 19521,
    kOnSaveGameDelete = 19522,
    kOnSaveGameDeleteError = 19523,
    kOnSaveGameDeleteSuccess = 19524,
    kOnSaveGameSavePlayer = 19525,
    kOnSaveGameSavePlayerError = 19526,
    kOnSaveGameSavePlayerSuccess = 19527,
    kOnSaveGameLoadPlayer = 19528,
    kOnSaveGameLoadPlayerError = 19529,
    kOnSaveGameLoadPlayerSuccess = 19530,
    kOnSaveGameDeletePlayer = 19531,
    kOnSaveGameDeletePlayerError = 19532,
    kOnSaveGameDeletePlayerSuccess = 19533,
  };

  enum Operation : std::int32_t { kNone = 0, kSave = 1, kDelete = 3, kSavePlayer = 4, kLoadPlayer = 5, kDeletePlayer = 6 };
  // The value a player record holds.
  static constexpr std::int32_t kPlayerRecord = 99;

  static std::span<const CommandEntry<SaveGame>> Commands();
  static const CommandEntry<SaveGame> kCommands[];

  SaveGame();
  ~SaveGame() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  // The poll, while active.
  void Update() override;
  // Points the storage at the data folder's "SaveGame\" and joins the updates.
  void Precalculate() override;

  void Save();
  Operation GetOperation() const { return static_cast<Operation>(run_.operation); }
  const SaveGameBuffer* GetBuffer() const { return run_.buffer.get(); }
  Object* GetListBoxObject() const { return run_.listBoxObject.Get(); }

 protected:
  friend class ObjectFactory;
  // The settings: the copy owns no buffer and no list-box object.
  SaveGame(const SaveGame&) = default;

 private:
  template <auto Field>
  int SetText(CommandArgs args);
  template <auto Field>
  int GetText(CommandArgs args);
  int SetListBoxCommand(CommandArgs args);
  int SaveCommand(CommandArgs args);
  int DeleteCommand(CommandArgs args);
  int SavePlayerCommand(CommandArgs args);
  int LoadPlayerCommand(CommandArgs args);
  int DeletePlayerCommand(CommandArgs args);

  void Begin(Operation operation, int event);
  // Ends the operation with an event at once.
  void Finish(int event);
  // The filled buffer, or null (nothing to store, or a record too large)
  // with the reason in why.
  std::unique_ptr<SaveGameBuffer> BuildBuffer(std::string& why);
  // Hands the data to the storage; a write that fails says why at once.
  void Store(SaveStorage& storage, const char* command, const std::string& name, const void* data,
             std::uint32_t size);

  std::string name_;
  std::string node_;
  std::string listBox_;
  std::string playerName_;
  float timeout_ = 2.0f;
  std::uint32_t reserved_ = 0;

  // The operation under way: its buffer, kind and time, and the list box found
  // by path. A copy starts with none and finds its list box again.
  struct Runtime {
    ObjectRef<Object> listBoxObject;
    std::unique_ptr<SaveGameBuffer> buffer;
    float operationTime = 0;
    std::int32_t operation = kNone;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (SaveGameDocs.cpp) to the registry.
void DescribeSaveGame();

}  // namespace tge
