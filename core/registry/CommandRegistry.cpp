/*
 * Holds the program's one registry on the heap behind Instance(). BuildCommandRegistry creates it
 * at the first registration, and FreeCommandRegistry drops it; while it is absent, the free
 * look-ups answer null or -1. Each registration builds a full CommandRecord before it touches the
 * table, then replaces whatever held the id and moves the id in the name index. Registrations,
 * reference lines and freeing all advance commandRegistryGeneration, so that cached look-ups are
 * recomputed.
 */
#include "core/registry/CommandRegistry.h"

#include <algorithm>
#include <sstream>

#include "core/registry/CommandDoc.h"
#include "core/object/Object.h"

namespace tge {
namespace {

std::unique_ptr<CommandRegistry>& Instance() {
  static std::unique_ptr<CommandRegistry> registry;
  return registry;
}


bool IsValidId(int id) { return id >= 0 && id < kCommandIdCount; }

// The first id of the ascending list inside [first, first + count).
int FirstInRange(const std::vector<int>& ids, int first, int count) {
  // ids is kept ascending, so lower_bound gives the lowest id at or above first. With ids {5, 760,
  // 1010}, first 750 and count 250, the result is 760; with first 250 it is -1.
  auto it = std::lower_bound(ids.begin(), ids.end(), first);
  return (it != ids.end() && *it < first + count) ? *it : -1;
}

}  // namespace

// Each earlier argument takes its type's slotSize, and index is capped at argumentCount.
// FindValueType is not null-checked because registration refused any unknown type.
std::size_t CommandRecord::ArgumentOffset(int index) const {
  std::size_t offset = 0;
  for (int i = 0; i < index && i < argumentCount; ++i) {
    offset += static_cast<std::size_t>(FindValueType(argumentTypes[static_cast<std::size_t>(i)])->slotSize);
  }
  return offset;
}

CommandRegistry::CommandRegistry() : table_(kCommandIdCount), docById_(kCommandIdCount) {}

bool CommandRegistry::RegisterCommand(int id, std::string_view name, int owner, int flags,
                                      std::span<const std::int32_t> types) {
  if (!IsValidId(id)) return false;
  ++commandRegistryGeneration;
  auto record = std::make_unique<CommandRecord>();
  for (std::int32_t type : types) {
    const ValueType* valueType = FindValueType(type);
    // An unknown type or kValueNone refuses the registration before the table is touched, so the
    // id keeps any record it already had.
    if (valueType == nullptr || type == kValueNone) return false;
    record->argumentBytes += valueType->size;
    record->blockBytes += valueType->slotSize;
  }
  record->name = name;
  record->id = id;
  record->owner = owner;
  record->flags = flags;
  record->argumentCount = static_cast<std::int32_t>(types.size());
  record->argumentTypes.assign(types.begin(), types.end());
  record->components = FlattenArguments(types);
  // inputs drops the last type, which a getter fills; with a single type, inputs is flattened from
  // an empty span.
  if (!types.empty()) record->inputs = FlattenArguments(types.first(types.size() - 1));

  auto& slot = table_[static_cast<std::size_t>(id)];
  // The old record's name leaves the index before the slot is overwritten, because Unindex reads
  // that record and the assignment destroys it.
  if (slot) Unindex(*slot);
  slot = std::move(record);
  Index(*slot);
  return true;
}

bool CommandRegistry::RegisterProperty(int id, std::string_view name, int owner, int flags,
                                       std::int32_t type) {
  // Both ids are checked up front, so a setter is never registered at the last id with no room for
  // its getter.
  if (!IsValidId(id) || !IsValidId(id + 1)) return false;
  const std::int32_t types[] = {type};
  // For id 1002 and name "Speed", this registers "SetSpeed" at 1002 and "GetSpeed" at 1003. If the
  // setter is refused, && keeps the getter from being tried.
  return RegisterCommand(id, "Set" + std::string(name), owner, flags | kCommandSetter, types) &&
         RegisterCommand(id + 1, "Get" + std::string(name), owner, flags | kCommandGetter, types);
}

bool CommandRegistry::RegisterEvent(int id, std::string_view name, int owner, int flags,
                                    std::span<const std::int32_t> types) {
  return RegisterCommand(id, name, owner, flags | kCommandEvent, types);
}

const CommandRecord* CommandRegistry::FindCommand(int id) const {
  return IsValidId(id) ? table_[static_cast<std::size_t>(id)].get() : nullptr;
}

int CommandRegistry::FindCommandId(int classId, std::string_view name) const {
  auto it = idsByName_.find(name);
  if (it == idsByName_.end()) return -1;
  const std::vector<int>& ids = it->second;
  // Only class ids 0 to 99 have a block. For a name held at {5, 760}, class 3 (750 to 999) finds
  // 760, while class 1 finds nothing in its own block and falls back to 5 in the base block.
  if (classId >= 0 && classId < kCommandIdCount / kCommandsPerClass) {
    int own = FirstInRange(ids, classId * kCommandsPerClass, kCommandsPerClass);
    if (own >= 0) return own;
  }
  int base = FirstInRange(ids, 0, kCommandsPerClass);
  // ids is never empty here, because Unindex erases a name once its last id goes; if neither block
  // holds the name, the lowest id anywhere wins.
  return base >= 0 ? base : ids.front();
}

std::string CommandRegistry::Dump() const {
  std::ostringstream out;
  for (const auto& record : table_) {
    if (!record) continue;
    out << record->id << " owner " << record->owner << " flags " << record->flags << ' '
        << record->name << '(';
    for (std::size_t i = 0; i < record->argumentTypes.size(); ++i) {
      out << (i ? ", " : "") << FindValueType(record->argumentTypes[i])->name;
    }
    out << ")\n";
  }
  return out.str();
}

void CommandRegistry::Describe(const TypeDoc& type) {
  // Only the pointer is kept, so type must live as long as the registry, as the static tables do.
  typeDocs_.push_back(&type);
  Describe(type.commands, type.values);
}

void CommandRegistry::Describe(std::span<const CommandDoc> commands, std::span<const ValueDoc> values) {
  ++commandRegistryGeneration;
  if (!commands.empty()) commandDocs_.push_back(commands);
  for (const CommandDoc& doc : commands) {
    // A line for an id outside the table is skipped, and a later line for the same id replaces the
    // earlier one in FindDoc.
    if (IsDocumented(doc.id)) docById_[static_cast<std::size_t>(doc.id)] = &doc;
  }
  if (!values.empty()) valueDocs_.push_back(values);
}

void CommandRegistry::Unindex(const CommandRecord& record) {
  auto it = idsByName_.find(record.name);
  if (it == idsByName_.end()) return;
  std::erase(it->second, record.id);
  if (it->second.empty()) idsByName_.erase(it);
}

void CommandRegistry::Index(const CommandRecord& record) {
  std::vector<int>& ids = idsByName_[record.name];
  // The sorted insert keeps ids ascending, which FirstInRange and the ids.front() fallback need.
  ids.insert(std::lower_bound(ids.begin(), ids.end(), record.id), record.id);
}

CommandRegistry& BuildCommandRegistry() {
  auto& registry = Instance();
  if (!registry) registry = std::make_unique<CommandRegistry>();
  return *registry;
}

void FreeCommandRegistry() {
  Instance().reset();
  ++commandRegistryGeneration;
}

bool RegisterCommand(int id, std::string_view name, int owner, int flags,
                     std::initializer_list<std::int32_t> types) {
  return BuildCommandRegistry().RegisterCommand(id, name, owner, flags, types);
}

bool RegisterProperty(int id, std::string_view name, int owner, int flags, std::int32_t type) {
  return BuildCommandRegistry().RegisterProperty(id, name, owner, flags, type);
}

bool RegisterEvent(int id, std::string_view name, int owner, int flags,
                   std::initializer_list<std::int32_t> types) {
  return BuildCommandRegistry().RegisterEvent(id, name, owner, flags, types);
}

const CommandRecord* FindCommand(int id) {
  const auto& registry = Instance();
  return registry ? registry->FindCommand(id) : nullptr;
}

int FindCommandId(const Object* target, std::string_view name) {
  const auto& registry = Instance();
  if (!registry) return -1;
  // A null target searches with class id 0, which is the base block.
  return registry->FindCommandId(target ? target->GetClassId() : 0, name);
}

}  // namespace tge
