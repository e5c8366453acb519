// tge_command_doc [--check] PAGE: writes the reference of every object
// type's commands, properties and events (docs/COMMANDS.md) from the
// engine's command registry and the reference text the types keep beside
// their command tables (core/registry/CommandDoc.h). It fails, naming the entry, when
// a registered name has no meaning, a property no unit and range, or a text
// names an id nothing registers. With --check it writes nothing and fails
// when PAGE differs from what it would write, saying how to bring it up to
// date.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/registry/ValueType.h"
#include "engine/Engine.h"
#include "services/EngineServices.h"
#include "core/registry/CommandDocRange.h"

namespace {

using namespace tge;

// One class id's block of ids, split as a script writer meets them.
struct Block {
  std::vector<const CommandRecord*> commands;
  std::vector<const CommandRecord*> properties;  // the setters; each getter is at id + 1
  std::vector<const CommandRecord*> events;
};

// Where a game maker starts looking: topics, the type that has them, and the
// names a script uses. The tool fails when a name is no longer there.
struct GuideTopic {
  const char* topic;
  int classId;
  std::vector<const char*> names;
};

const GuideTopic kGuide[] = {
    {"a Timer's keys: scripts run at set times", kClassTimer,
     {"AddTimerKey", "SetTimerKeyList", "SetTimerKeyTime", "SetTimerKeyName", "TimerStart", "OnTimerEnd"}},
    {"the skin every menu window is drawn with", kClassEngine,
     {"SetUIWindowFont", "SetUIWindowBgSprite", "SetUIButtonBgSprite", "SetUIButtonHiliteSprite"}},
    {"the game's start and end", kClassObject, {"OnEngineStarted"}},
    {"ending the game, loading resources", kClassEngine, {"Exit", "LoadResources"}},
    {"Escape (back to the menu), a press", kClassObject, {"OnInputExitToMenu", "OnInputUp"}},
    {"showing and hiding, running a stored script", kClassObject, {"SetActive", "Start", "Stop", "RunScript"}},
    {"moving and turning", kClassObject, {"SetPosition", "LerpToRotation"}},
    {"keys to scripts", kClassInput, {"AddInputEvent", "SetInputEventID", "SetInputEventName"}},
    {"a window's text and focus", kClassWindow, {"SetWindowText", "SetWindowFocus"}},
};

// How a script writes an argument of each value type, by type id.
constexpr std::array<const char*, kValueTypeCount> kWrittenAs = {
    "",
    "a whole number: `-3`",
    "a whole number from 0; `1` or `0` for on and off",
    "a number: `1.5`",
    "`1` or `0`",
    "a name or a text: `Crate`, `\"Game speed\"`",
    "two numbers: x, y",
    "three numbers: x, y, z",
    "four numbers",
    "four numbers: x, y, z, w (a turn by a about y: 0, sin(a/2), 0, cos(a/2))",
    "sixteen numbers, row by row",
    "four numbers from 0 to 1: red, green, blue, alpha",
    "an address only code passes",
    "four numbers: the normal's x, y, z and the distance",
    "four numbers: the centre's x, y, z and the radius",
    "six numbers: the lowest corner's x, y, z, then the highest's",
    "a name or a text of up to 127 characters",
    "an object's path: `parent/Head`",
};

// A setter whose getter follows at the next id: a property.
bool IsPropertySetter(const CommandRecord& record) {
  if ((record.flags & kCommandSetter) == 0 || record.name.size() < 3) return false;
  const CommandRecord* getter = FindCommand(record.id + 1);
  return getter != nullptr && (getter->flags & kCommandGetter) != 0 &&
         getter->name.substr(3) == record.name.substr(3);
}

// A property's getter: listed with its setter.
bool IsPairedGetter(const CommandRecord& record) {
  const CommandRecord* setter = FindCommand(record.id - 1);
  return (record.flags & kCommandGetter) != 0 && setter != nullptr && IsPropertySetter(*setter);
}

std::string BlockName(int classId) {
  const char* name = GetClassName(classId);
  return name != nullptr ? name : "Block " + std::to_string(classId);
}

std::map<int, Block> CollectBlocks() {
  std::map<int, Block> blocks;
  for (int id = 0; id < kCommandIdCount; ++id) {
    const CommandRecord* record = FindCommand(id);
    if (record == nullptr || IsPairedGetter(*record)) continue;
    Block& block = blocks[id / kCommandsPerClass];
    if ((record->flags & kCommandEvent) != 0) {
      block.events.push_back(record);
    } else if (IsPropertySetter(*record)) {
      block.properties.push_back(record);
    } else {
      block.commands.push_back(record);
    }
  }
  // A type with no commands of its own still has its page.
  for (int classId = 0; classId < kClassIdCount; ++classId) {
    if (GetObjectFactory().GetClassStatus(classId) == ClassStatus::kBuilt) blocks[classId];
  }
  return blocks;
}

// The types' reference text, gathered from the registry.
struct Docs {
  std::map<int, const CommandDoc*> byId;
  std::map<int, std::vector<const ValueDoc*>> valuesById;
  std::map<int, const TypeDoc*> types;
};

// The ids a line may describe: a command, an event or a property's setter.
bool IsDescribable(int id) {
  const CommandRecord* record = FindCommand(id);
  return record != nullptr && !IsPairedGetter(*record);
}

void Complain(bool& sound, const std::string& problem) {
  std::fprintf(stderr, "tge_command_doc: %s\n", problem.c_str());
  sound = false;
}

// False, naming each, when a text is given twice or names an id nothing
// registers.
bool GatherDocs(Docs& docs) {
  const CommandRegistry& registry = BuildCommandRegistry();
  bool sound = true;
  for (const TypeDoc* type : registry.TypeDocs()) {
    if (!docs.types.emplace(type->classId, type).second) {
      Complain(sound, BlockName(type->classId) + " is described twice");
    }
  }
  for (std::span<const CommandDoc> table : registry.CommandDocs()) {
    for (const CommandDoc& doc : table) {
      if (!IsDescribable(doc.id)) {
        Complain(sound, "a meaning names id " + std::to_string(doc.id) +
                            ", which nothing registers (a property goes by its Set id)");
      }
      if (!docs.byId.emplace(doc.id, &doc).second) {
        Complain(sound, "id " + std::to_string(doc.id) + " has two meanings");
      }
    }
  }
  for (std::span<const ValueDoc> table : registry.ValueDocs()) {
    for (const ValueDoc& value : table) {
      if (!IsDescribable(value.id)) {
        Complain(sound, "a value names id " + std::to_string(value.id) + ", which nothing registers");
      }
      docs.valuesById[value.id].push_back(&value);
    }
  }
  return sound;
}

// The entries of a block that lack their text, named.
std::vector<std::string> Undescribed(int classId, const Block& block, const Docs& docs) {
  std::vector<std::string> missing;
  if (docs.types.count(classId) == 0) missing.push_back("the type's own text");
  for (const auto* list : {&block.commands, &block.properties, &block.events}) {
    for (const CommandRecord* record : *list) {
      const auto doc = docs.byId.find(record->id);
      if (doc == docs.byId.end() || doc->second->meaning == nullptr) {
        missing.push_back(record->name + " (" + std::to_string(record->id) + ")");
      } else if (list == &block.properties && doc->second->range == nullptr) {
        missing.push_back(record->name + "'s unit, range and default");
      }
    }
  }
  return missing;
}

// False, naming each, when a type lacks a text.
bool CheckComplete(const std::map<int, Block>& blocks, const Docs& docs) {
  bool sound = true;
  for (const auto& [classId, block] : blocks) {
    for (const std::string& what : Undescribed(classId, block, docs)) {
      Complain(sound, BlockName(classId) + ": no text for " + what);
    }
  }
  return sound;
}

std::string Anchor(const std::string& name) {
  std::string anchor = name;
  for (char& c : anchor) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return anchor;
}

std::string TypeLink(int classId) {
  const std::string name = BlockName(classId);
  return "[" + name + "](#" + Anchor(name) + ")";
}

// A text made fit for a table cell.
std::string Cell(const char* text) {
  std::string cell;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c == '|') cell += '\\';
    cell += *c == '\n' ? ' ' : *c;
  }
  return cell;
}

std::string Arguments(const CommandRecord& record) {
  std::string text;
  for (std::int32_t type : record.argumentTypes) {
    text += (text.empty() ? "" : ", ") + FindValueType(type)->name;
  }
  if ((record.flags & kCommandObjectBlock) != 0) text += text.empty() ? "(code only)" : " (code only)";
  return text.empty() ? "-" : text;
}

void WriteIntro(std::ostream& out) {
  out << "# Commands, properties and events\n\n"
         "<!-- Written by tools/tge_command_doc from the engine's command registry; do not edit.\n"
         "     Regenerate: build/tools/tge_command_doc docs/COMMANDS.md -->\n\n"
         "Every object type's commands, properties and events, with their ids,\n"
         "argument types and meanings, as the engine registers them. A script calls a\n"
         "command by name on an object (`this.TimerStart();`, `parent/Lamp.SetActive(0);`);\n"
         "[SCRIPTS.md](SCRIPTS.md) has the language, [MAKING_A_GAME.md](MAKING_A_GAME.md)\n"
         "how a game is put together and [GAME_RULES.md](GAME_RULES.md) the rules of\n"
         "drawing order, cameras and controls a game meets.\n\n"
         "- Each type owns the ids from its class id x 250 to + 249; the base\n"
         "  Object owns 0 to 249, and every object takes those besides its own. A\n"
         "  type built on another also takes that one's (the widgets take Window's);\n"
         "  each type's page names the type it is built on.\n"
         "- A property X is two commands: `SetX` at its id and `GetX` at id + 1,\n"
         "  both with the one value type. The type listed for any other `Get`\n"
         "  command is the value it gives, which an `if` can compare.\n"
         "- A property's range is what the engine is made for. Where the setter\n"
         "  does not bring a value into it, it is marked \"not enforced\": a value\n"
         "  outside is kept as given. The defaults are a fresh object's.\n"
         "- A name a type registers twice is marked with the one a script reaches.\n"
         "- An event is a name an object runs a stored script under when the event\n"
         "  happens (`OnInputUp`, `OnTimerEnd`); store a script under that name.\n"
         "- Engine commands (skin, resources, `Exit`) go to the engine, the World's\n"
         "  parent: `parent.SetUIWindowFont(MenuFont);` from a World's script.\n"
         "- \"(code only)\" marks a command whose argument is an object: scripts\n"
         "  cannot pass one, so only C++ calls it.\n"
         "- `InitializeNewObject` readies an object made by a game (by the scene\n"
         "  writer or `CreateObject`) the way the editor would: each type's page says\n"
         "  what it does for that type and whether a game must call it.\n\n";
}

void WriteValueTypes(std::ostream& out) {
  out << "## Value types\n\nWhat a script writes for an argument of each type; numbers are\n"
         "separated by commas.\n\n| id | type | written as |\n|---|---|---|\n";
  for (int id = kValueInt; id < kValueTypeCount; ++id) {
    out << "| " << id << " | " << FindValueType(id)->name << " | " << kWrittenAs[std::size_t(id)] << " |\n";
  }
  out << "\n";
}

void WriteIndex(std::ostream& out, const std::map<int, Block>& blocks) {
  out << "## Types\n\n| class id | type | ids |\n|---|---|---|\n";
  for (const auto& [classId, block] : blocks) {
    out << "| " << classId << " | " << TypeLink(classId) << " | " << classId * kCommandsPerClass << " - "
        << classId * kCommandsPerClass + kCommandsPerClass - 1 << " |\n";
  }
  out << "\n";
}

// False, naming it, when a name of the guide is not registered in its type's block.
bool WriteGuide(std::ostream& out) {
  out << "## Where to look\n\n| for | type | names |\n|---|---|---|\n";
  for (const GuideTopic& topic : kGuide) {
    std::string names;
    for (const char* name : topic.names) {
      const int id = BuildCommandRegistry().FindCommandId(topic.classId, name);
      if (id < 0 || id / kCommandsPerClass != topic.classId) {
        std::fprintf(stderr, "tge_command_doc: %s registers no %s\n", BlockName(topic.classId).c_str(), name);
        return false;
      }
      names += (names.empty() ? "`" : ", `") + std::string(name) + "`";
    }
    out << "| " << topic.topic << " | " << TypeLink(topic.classId) << " | " << names << " |\n";
  }
  out << "\n";
  return true;
}

// For a name its block registers at more than one id: which of them a
// script reaches (the lowest); empty for a name registered once.
std::string NamedTwice(const CommandRecord& record) {
  const int first = record.id / kCommandsPerClass * kCommandsPerClass;
  std::vector<int> ids;
  for (int id = first; id < first + kCommandsPerClass; ++id) {
    const CommandRecord* other = FindCommand(id);
    if (other != nullptr && other->name == record.name) ids.push_back(id);
  }
  if (ids.size() < 2) return {};
  if (ids.front() == record.id) {
    const std::string times = ids.size() == 2 ? "twice" : std::to_string(ids.size()) + " times";
    return " Registered " + times + " under this name: a script naming it reaches this one.";
  }
  return " Its name repeats that of id " + std::to_string(ids.front()) +
         ", which is what a script naming it reaches: this one is reached only by its id, from code.";
}

const CommandDoc* FindDoc(const Docs& docs, int id) {
  const auto doc = docs.byId.find(id);
  return doc != docs.byId.end() ? doc->second : nullptr;
}

void WriteTable(std::ostream& out, const char* title, const char* valueHeading,
                const std::vector<const CommandRecord*>& records, const Docs& docs, bool property) {
  if (records.empty()) return;
  out << "**" << title << "**\n\n| id | name | " << valueHeading << " | meaning |"
      << (property ? " unit, range, default |\n|---|---|---|---|---|\n" : "\n|---|---|---|---|\n");
  for (const CommandRecord* record : records) {
    const CommandDoc* doc = FindDoc(docs, record->id);
    out << "| " << record->id << " | " << record->name.substr(property ? 3 : 0) << " | " << Arguments(*record) << " | "
        << Cell(doc != nullptr ? doc->meaning : nullptr) << NamedTwice(*record);
    // A command that sets a value has its unit, range and default after its meaning.
    if (!property && doc != nullptr && doc->range != nullptr) out << " (" << Cell(ShownRange(doc->range).c_str()) << ")";
    out << " |";
    if (property) out << " " << Cell(doc != nullptr && doc->range != nullptr ? ShownRange(doc->range).c_str() : nullptr) << " |";
    out << "\n";
  }
  out << "\n";
}

// The enumerated values of the block's properties and commands, in id order.
void WriteValues(std::ostream& out, const Block& block, const Docs& docs) {
  std::vector<const CommandRecord*> records;
  for (const auto* list : {&block.commands, &block.properties, &block.events}) {
    records.insert(records.end(), list->begin(), list->end());
  }
  std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  bool headed = false;
  for (const CommandRecord* record : records) {
    const auto values = docs.valuesById.find(record->id);
    if (values == docs.valuesById.end()) continue;
    if (!headed) out << "**Values**\n\n| name | value | meaning |\n|---|---|---|\n";
    headed = true;
    const std::string name = IsPropertySetter(*record) ? record->name.substr(3) : record->name;
    for (const ValueDoc* value : values->second) {
      out << "| " << name << " | " << Cell(value->value) << " | " << Cell(value->meaning) << " |\n";
    }
  }
  if (headed) out << "\n";
}

void WriteTypeText(std::ostream& out, int classId, const TypeDoc* type) {
  out << "Class id " << classId;
  if (type == nullptr) {
    out << ".\n\n";
    return;
  }
  out << (type->baseClassId >= 0 ? ", built on " + TypeLink(type->baseClassId) : std::string()) << ". " << type->about
      << "\n\n";
  if (type->initialize != nullptr) out << "**InitializeNewObject:** " << type->initialize << "\n\n";
  if (type->events != nullptr) out << "**Events it makes itself:** " << type->events << "\n\n";
}

void WriteBlock(std::ostream& out, int classId, const Block& block, const Docs& docs) {
  out << "## " << BlockName(classId) << "\n\n";
  const auto type = docs.types.find(classId);
  WriteTypeText(out, classId, type != docs.types.end() ? type->second : nullptr);
  WriteTable(out, "Commands", "arguments", block.commands, docs, false);
  WriteTable(out, "Properties (Set at id, Get at id + 1)", "value", block.properties, docs, true);
  WriteTable(out, "Events", "arguments", block.events, docs, false);
  WriteValues(out, block, docs);
}

// False when the guide names what is not registered or a text is missing,
// doubled or names no registered id.
bool WritePage(std::ostream& out) {
  const std::map<int, Block> blocks = CollectBlocks();
  Docs docs;
  const bool gathered = GatherDocs(docs);
  const bool complete = CheckComplete(blocks, docs);
  WriteIntro(out);
  if (!WriteGuide(out)) return false;
  WriteValueTypes(out);
  WriteIndex(out, blocks);
  for (const auto& [classId, block] : blocks) WriteBlock(out, classId, block, docs);
  return gathered && complete;
}

// The page as the engine registers its types; false as WritePage.
bool MakePage(std::string& page) {
  CreateEngineServices();
  CreateEngine();
  std::ostringstream out;
  const bool written = WritePage(out);
  ShutdownEngine();
  DestroyEngineServices();
  page = out.str();
  return written;
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  // A page is never named like an option: "--help" gets the usage, not a file.
  if ((argc != 2 && !check) || argv[argc - 1][0] == '-') {
    std::fprintf(stderr, "usage: tge_command_doc [--check] PAGE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::string page;
  if (!MakePage(page)) return 1;
  if (check) {
    if (ReadFile(path) == page) return 0;
    std::fprintf(stderr, "%s is out of date with the command registry; regenerate it with\n  %s %s\n", path, argv[0],
                 path);
    return 1;
  }
  std::ofstream out(path, std::ios::binary);
  out << page;
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "tge_command_doc: cannot write %s\n", path);
  return 1;
}
