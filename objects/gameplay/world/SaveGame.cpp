// SaveGame's command table, save, poll and file record.
#include "objects/gameplay/world/SaveGame.h"

#include <type_traits>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectMistake.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"

namespace tge {
namespace {

// A storage status that ends the operation with an error at once.
constexpr int kStatusFailed = 9;

// Null when there are no engine services. Every caller checks for null, so the commands still fire
// their start and end events without any storage.
SaveStorage* Storage() {
  EngineServices* services = GetEngineServices();
  return services != nullptr ? &services->GetSaveStorage() : nullptr;
}

}  // namespace

// clang-format off
constexpr CommandEntry<SaveGame> SaveGame::kCommands[] = {
    {kSetSaveGameName, "SaveGameName", P, 0, {kValueString}, Member<&SaveGame::SetText<&SaveGame::name_>>, Member<&SaveGame::GetText<&SaveGame::name_>>},
    {kSetSaveGameNode, "SaveGameNode", P, 0, {kValueString}, Member<&SaveGame::SetText<&SaveGame::node_>>, Member<&SaveGame::GetText<&SaveGame::node_>>},
    {kSetSaveGameListBox, "SaveGameListBox", P, 0, {kValueString}, Member<&SaveGame::SetListBoxCommand>, Member<&SaveGame::GetText<&SaveGame::listBox_>>},
    {kSaveGameSave, "SaveGameSave", C, 0, {}, Member<&SaveGame::SaveCommand>},
    {kSaveGameLoad, "SaveGameLoad", C, 0, {}},
    {kSaveGameDelete, "SaveGameDelete", C, 0, {}, Member<&SaveGame::DeleteCommand>},
    {kSetSaveGamePlayerName, "SaveGamePlayerName", P, 0, {kValueString}, Member<&SaveGame::SetText<&SaveGame::playerName_>>, Member<&SaveGame::GetText<&SaveGame::playerName_>>},
    {kSetSaveGamePlayerListBox, "SaveGamePlayerListBox", P, 0, {kValueString}},
    {kSaveGameSavePlayer, "SaveGameSavePlayer", C, 0, {}, Member<&SaveGame::SavePlayerCommand>},
    {kSaveGameLoadPlayer, "SaveGameLoadPlayer", C, 0, {}, Member<&SaveGame::LoadPlayerCommand>},
    {kSaveGameDeletePlayer, "SaveGameDeletePlayer", C, 0, {}, Member<&SaveGame::DeletePlayerCommand>},
    {kOnSaveGameSave, "OnSaveGameSave", E, 0, {}},
    {kOnSaveGameSaveError, "OnSaveGameSaveError", E, 0, {}},
    {kOnSaveGameSaveSuccess, "OnSaveGameSaveSuccess", E, 0, {}},
    {kOnSaveGameLoad, "OnSaveGameLoad", E, 0, {}},
    {kOnSaveGameLoadError, "OnSaveGameLoadError", E, 0, {}},
    {kOnSaveGameLoadSuccess, "OnSaveGameLoadSuccess", E, 0, {}},
    {kOnSaveGameDelete, "OnSaveGameDelete", E, 0, {}},
    {kOnSaveGameDeleteError, "OnSaveGameDeleteError", E, 0, {}},
    {kOnSaveGameDeleteSuccess, "OnSaveGameDeleteSuccess", E, 0, {}},
    {kOnSaveGameSavePlayer, "OnSaveGameSavePlayer", E, 0, {}},
    {kOnSaveGameSavePlayerError, "OnSaveGameSavePlayerError", E, 0, {}},
    {kOnSaveGameSavePlayerSuccess, "OnSaveGameSavePlayerSuccess", E, 0, {}},
    {kOnSaveGameLoadPlayer, "OnSaveGameLoadPlayer", E, 0, {}},
    {kOnSaveGameLoadPlayerError, "OnSaveGameLoadPlayerError", E, 0, {}},
    {kOnSaveGameLoadPlayerSuccess, "OnSaveGameLoadPlayerSuccess", E, 0, {}},
    {kOnSaveGameDeletePlayer, "OnSaveGameDeletePlayer", E, 0, {}},
    {kOnSaveGameDeletePlayerError, "OnSaveGameDeletePlayerError", E, 0, {}},
    {kOnSaveGameDeletePlayerSuccess, "OnSaveGameDeletePlayerSuccess", E, 0, {}},
};

std::span<const CommandEntry<SaveGame>> SaveGame::Commands() { return kCommands; }
// clang-format on

SaveGame::SaveGame() : Object(kClassSaveGame) {}

SaveGame::~SaveGame() = default;

// Table entries are answered first; any id the table does not handle falls through to the base
// object.
int SaveGame::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<SaveGame> handlers(kClassSaveGame, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

// One setter serves every string property, chosen by member pointer, and always returns 1. The
// node is only stored here and is resolved again at each save.
template <auto Field>
int SaveGame::SetText(CommandArgs args) {
  this->*Field = args.AsString();
  return 1;
}

template <auto Field>
int SaveGame::GetText(CommandArgs args) {
  args.AsString() = this->*Field;
  return 1;
}

// The path is resolved once, when it is set, and kept as a reference. A list box that appears
// under that path later is only found if the property is set again.
int SaveGame::SetListBoxCommand(CommandArgs args) {
  listBox_ = args.AsString();
  run_.listBoxObject.Set(ResolveObjectPath(this, listBox_, nullptr, nullptr));
  return 1;
}

// Returns 1 whatever happens; success or failure is reported through the save events.
int SaveGame::SaveCommand(CommandArgs) {
  Save();
  return 1;
}

int SaveGame::DeleteCommand(CommandArgs) {
  Begin(kDelete, kOnSaveGameDelete);
  return 1;
}

// The player save writes a single int32 record under the player name. Update polls its status like
// a save, but a completed player save only clears the operation and fires no success event.
int SaveGame::SavePlayerCommand(CommandArgs) {
  Begin(kSavePlayer, kOnSaveGameSavePlayer);
  const std::int32_t record = kPlayerRecord;
  if (SaveStorage* storage = Storage()) Store(*storage, "SaveGameSavePlayer", playerName_, &record, sizeof(record));
  return 1;
}

int SaveGame::LoadPlayerCommand(CommandArgs) {
  Begin(kLoadPlayer, kOnSaveGameLoadPlayer);
  return 1;
}

int SaveGame::DeletePlayerCommand(CommandArgs) {
  Begin(kDeletePlayer, kOnSaveGameDeletePlayer);
  return 1;
}

// The timer restarts only when the operation changes. If Save is sent again 0.3 s into a running
// save, the timeout count goes on from 0.3.
void SaveGame::Begin(Operation operation, int event) {
  if (run_.operation != operation) {
    run_.operation = operation;
    run_.operationTime = 0;
  }
  FireEvent(event, nullptr);
}

// The state is cleared before the event fires. A handler that starts a new operation therefore
// begins from kNone, and its Begin restarts the timer.
void SaveGame::Finish(int event) {
  run_.operation = kNone;
  run_.operationTime = 0;
  FireEvent(event, nullptr);
}

// A save that stores nothing is a failed save, never a success; the
// storage is not called, so the last save under the name stays. Either
// failure is said at once; the error event comes as the poll gives it.
void SaveGame::Save() {
  Begin(kSave, kOnSaveGameSave);
  // Dropping the old buffer first means a failed save holds no data from an earlier one.
  run_.buffer.reset();
  SaveStorage* storage = Storage();
  std::string why = storage == nullptr ? "no save storage" : "";
  std::unique_ptr<SaveGameBuffer> buffer = storage == nullptr ? nullptr : BuildBuffer(why);
  if (buffer == nullptr) {
    SayFileFailure(*this, "SaveGameSave", name_, why + "; nothing is saved");
    return Finish(kOnSaveGameSaveError);
  }
  // The buffer is kept in the run-time state and passed to the storage by pointer. It lives until
  // the next Save resets it.
  run_.buffer = std::move(buffer);
  Store(*storage, "SaveGameSave", name_, run_.buffer->GetData(), static_cast<std::uint32_t>(run_.buffer->GetSize()));
}

// The status is checked right after the write. An immediate -1 is reported with the engine's last
// error text; any other result is left for Update to poll.
void SaveGame::Store(SaveStorage& storage, const char* command, const std::string& name, const void* data,
                     std::uint32_t size) {
  storage.WriteSaveData(name, data, size);
  std::int32_t result = 0;
  storage.GetSaveStatus(0, 0, &result);
  if (result == -1) SayFileFailure(*this, command, name, GetErrorMessage());
}

// The node is resolved at every save and asked for its save objects. An object with no path
// (kNoPath) is skipped, while any other result short of kAppended fails the whole save, naming
// that object. Zero records also fails, with its own reason.
std::unique_ptr<SaveGameBuffer> SaveGame::BuildBuffer(std::string& why) {
  Object* node = ResolveObjectPath(this, node_, nullptr, nullptr);
  if (node == nullptr) {
    why = "SaveGameNode \"" + node_ + "\" names no object";
    return nullptr;
  }
  std::vector<Object*> objects;
  node->ExecuteCommand(kCommandCollectSaveGameObjects, &objects);
  auto buffer = std::make_unique<SaveGameBuffer>();
  for (Object* object : objects) {
    const SaveGameBuffer::Result result = buffer->Append(*object);
    if (result != SaveGameBuffer::Result::kAppended && result != SaveGameBuffer::Result::kNoPath) {
      why = std::string("\"").append(object->GetTreePath()).append("\" does not fit a save");
      return nullptr;
    }
  }
  if (buffer->GetRecordCount() == 0) why = "no object under \"" + node_ + "\" has SaveGameEnable";
  return buffer->GetRecordCount() > 0 ? std::move(buffer) : nullptr;
}

// The timer runs while the object is active, even when idle. Status kStatusFailed ends a save at
// once. Otherwise the result is read only once status is 0 and the time has passed timeout_. With
// timeout_ 2 and 0.5 s frames, 2.0 is not past 2, so the fifth frame (2.5) reads it. A result of
// -1 fails, 1 succeeds, and anything else keeps polling.
void SaveGame::Update() {
  if (!GetActive()) return;
  run_.operationTime += GetFrameTime();
  SaveStorage* storage = Storage();
  if (storage == nullptr || (run_.operation != kSave && run_.operation != kSavePlayer)) return;
  std::int32_t result = 0;
  const int status = storage->GetSaveStatus(0, 0, &result);
  const bool player = run_.operation == kSavePlayer;
  if (status == kStatusFailed) return Finish(player ? kOnSaveGameSavePlayerError : kOnSaveGameSaveError);
  if (status != 0 || run_.operationTime <= timeout_) return;
  if (result == -1) return Finish(player ? kOnSaveGameSavePlayerError : kOnSaveGameSaveError);
  if (result != 1) return;
  if (player) {
    run_.operation = kNone;
    return;
  }
  Finish(kOnSaveGameSaveSuccess);
}

// The save directory is set before any command can run. Enabling updates is what lets Update poll
// the storage.
void SaveGame::Precalculate() {
  if (EngineServices* services = GetEngineServices()) {
    services->GetSaveStorage().SetSaveDirectory(services->GetDataFolder() + "SaveGame\\");
  }
  EnableUpdate();
  Object::Precalculate();
}

// Version 0 streams carry only the base object. Version 1 and later add the reserved word and the
// name, node and list box paths, while the player name is never written. The result is the
// stream's failure state.
bool SaveGame::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() >= 1) {
    stream.Serialize(reserved_);
    stream.SerializeString(name_);
    stream.SerializeString(node_);
    stream.SerializeString(listBox_);
  }
  return !stream.Failed();
}

}  // namespace tge
