// The one table of every command, property and event the object types
// publish, indexed by command id. Ids come in blocks of 250 per class id: the
// base object owns 0 to 249, class c owns c * 250 to c * 250 + 249.
//
// Registration fills the table from the types' command tables, once, in the
// fixed order the engine constructor calls them; afterwards the table is only
// read. Look-up by id is a direct index; look-up by name goes through a name
// index that yields the same answer as the scan the interpreter relies on
// (own block, then the base block, then every id).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/registry/ArgumentComponents.h"
#include "core/registry/ValueType.h"

namespace tge {

class CommandTarget;
class Object;
struct CommandDoc;
struct TypeDoc;
struct ValueDoc;

inline constexpr int kCommandIdCount = 25000;
inline constexpr int kCommandsPerClass = 250;

// Flag bits of a CommandRecord; they combine.
inline constexpr std::int32_t kCommandPlain = 0;
inline constexpr std::int32_t kCommandSetter = 2;
inline constexpr std::int32_t kCommandGetter = 4;
inline constexpr std::int32_t kCommandEvent = 8;
inline constexpr std::int32_t kCommandTypeOwn = 16;
// The block must hold an object (a list to fill), which only code can pass:
// see core/object/DataCommands.h.
inline constexpr std::int32_t kCommandObjectBlock = 0x100;

struct CommandRecord {
  std::string name;
  std::int32_t id = 0;
  std::int32_t owner = 0;
  std::int32_t flags = 0;
  // What the scheduler copies when it posts the command for later; never
  // fewer than blockBytes.
  std::int32_t argumentBytes = 0;
  std::int32_t argumentCount = 0;
  std::vector<std::int32_t> argumentTypes;
  // What a packed block of these arguments really occupies.
  std::int32_t blockBytes = 0;
  // The arguments as a script writes them; inputs are all but the last,
  // which a getter fills.
  ArgumentComponents components;
  ArgumentComponents inputs;

  // Offset of argument index in a packed block.
  std::size_t ArgumentOffset(int index) const;
};

class CommandRegistry {
 public:
  CommandRegistry();

  // False, and nothing registered, for an id outside 0 to 24,999 or an
  // unknown value-type id. A second registration of an id replaces the first.
  bool RegisterCommand(int id, std::string_view name, int owner, int flags,
                       std::span<const std::int32_t> types);
  // "Set" + name at id with flags | setter, "Get" + name at id + 1 with
  // flags | getter, both taking the one value type.
  bool RegisterProperty(int id, std::string_view name, int owner, int flags, std::int32_t type);
  bool RegisterEvent(int id, std::string_view name, int owner, int flags,
                     std::span<const std::int32_t> types);

  // Null for an id nothing registered or outside the table.
  const CommandRecord* FindCommand(int id) const;
  // The id whose name equals name exactly: first in classId's own block, then
  // in the base block, then the lowest id anywhere; -1 when none.
  int FindCommandId(int classId, std::string_view name) const;

  // One line per record: id, owner, flags, name and argument types.
  std::string Dump() const;

  // The reference text (core/registry/CommandDoc.h): kept as spans of the types'
  // static tables, read only by the reference's writer.
  void Describe(const TypeDoc& type);
  void Describe(std::span<const CommandDoc> commands, std::span<const ValueDoc> values = {});
  std::span<const TypeDoc* const> TypeDocs() const { return typeDocs_; }
  std::span<const std::span<const CommandDoc>> CommandDocs() const { return commandDocs_; }
  std::span<const std::span<const ValueDoc>> ValueDocs() const { return valueDocs_; }
  // The reference line of id (a property's by its setter's id); null when
  // it has none. The line is what a command sent from data is checked
  // against (core/object/DataCommands.h).
  const CommandDoc* FindDoc(int id) const {
    return IsDocumented(id) ? docById_[static_cast<std::size_t>(id)] : nullptr;
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  void Unindex(const CommandRecord& record);
  void Index(const CommandRecord& record);

  std::vector<std::unique_ptr<CommandRecord>> table_;
  // Every id registered under a name, ascending.
  std::unordered_map<std::string, std::vector<int>, NameHash, std::equal_to<>> idsByName_;
  std::vector<const TypeDoc*> typeDocs_;
  std::vector<std::span<const CommandDoc>> commandDocs_;
  std::vector<std::span<const ValueDoc>> valueDocs_;
  std::vector<const CommandDoc*> docById_;

  bool IsDocumented(int id) const { return id >= 0 && static_cast<std::size_t>(id) < docById_.size(); }
};

// The program's registry: built by the first registration or explicitly by
// the engine constructor, freed by FreeCommandRegistry at shutdown.
CommandRegistry& BuildCommandRegistry();
void FreeCommandRegistry();

bool RegisterCommand(int id, std::string_view name, int owner, int flags,
                     std::initializer_list<std::int32_t> types = {});
bool RegisterProperty(int id, std::string_view name, int owner, int flags, std::int32_t type);
bool RegisterEvent(int id, std::string_view name, int owner, int flags,
                   std::initializer_list<std::int32_t> types = {});
const CommandRecord* FindCommand(int id);
// Changes whenever a registration, a reference line or freeing the registry
// may have changed what a name or id finds; caches of look-ups compare it.
// Read before every statement and data send, so inline; only the registry
// writes it.
inline std::uint64_t commandRegistryGeneration = 0;
inline std::uint64_t CommandRegistryGeneration() { return commandRegistryGeneration; }
// Searches from the target's class id; a null target searches from the base.
int FindCommandId(const Object* target, std::string_view name);

}  // namespace tge
