// tge_command_doc [--check] PAGE: writes the reference of every object
// type's commands, properties and events (docs/COMMANDS.md) from the
// engine's command registry. With --check it writes nothing and fails when
// PAGE differs from what it would write, saying how to bring it up to date.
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

#include "core/ClassIds.h"
#include "core/CommandRegistry.h"
#include "core/ValueType.h"
#include "engine/Engine.h"
#include "services/EngineServices.h"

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
  return blocks;
}

std::string BlockName(int classId) {
  const char* name = GetClassName(classId);
  return name != nullptr ? name : "Block " + std::to_string(classId);
}

std::string Anchor(const std::string& name) {
  std::string anchor = name;
  for (char& c : anchor) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return anchor;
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
         "Every object type's commands, properties and events, with their ids and\n"
         "argument types, as the engine registers them. A script calls a command by\n"
         "name on an object (`this.TimerStart();`, `parent/Lamp.SetActive(0);`);\n"
         "[SCRIPTS.md](SCRIPTS.md) has the language and [MAKING_A_GAME.md](MAKING_A_GAME.md)\n"
         "how a game is put together.\n\n"
         "- Each type owns the ids from its class id x 250 to + 249; the base\n"
         "  Object owns 0 to 249, and every object takes those besides its own. A\n"
         "  type built on another also takes that one's (the widgets take Window's).\n"
         "- A property X is two commands: `SetX` at its id and `GetX` at id + 1,\n"
         "  both with the one value type. The type listed for any other `Get`\n"
         "  command is the value it gives, which an `if` can compare.\n"
         "- An event is a name an object runs a stored script under when the event\n"
         "  happens (`OnInputUp`, `OnTimerEnd`); store a script under that name.\n"
         "- Engine commands (skin, resources, `Exit`) go to the engine, the World's\n"
         "  parent: `parent.SetUIWindowFont(MenuFont);` from a World's script.\n"
         "- \"(code only)\" marks a command whose argument is an object: scripts\n"
         "  cannot pass one, so only C++ calls it.\n\n";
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
    const std::string name = BlockName(classId);
    out << "| " << classId << " | [" << name << "](#" << Anchor(name) << ") | " << classId * kCommandsPerClass << " - "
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
    const std::string type = BlockName(topic.classId);
    out << "| " << topic.topic << " | [" << type << "](#" << Anchor(type) << ") | " << names << " |\n";
  }
  out << "\n";
  return true;
}

void WriteTable(std::ostream& out, const char* title, const char* valueHeading,
                const std::vector<const CommandRecord*>& records, std::size_t namePrefix) {
  if (records.empty()) return;
  out << "**" << title << "**\n\n| id | name | " << valueHeading << " |\n|---|---|---|\n";
  for (const CommandRecord* record : records) {
    out << "| " << record->id << " | " << record->name.substr(namePrefix) << " | " << Arguments(*record) << " |\n";
  }
  out << "\n";
}

void WriteBlock(std::ostream& out, int classId, const Block& block) {
  out << "## " << BlockName(classId) << "\n\nClass id " << classId << ".\n\n";
  WriteTable(out, "Commands", "arguments", block.commands, 0);
  WriteTable(out, "Properties (Set at id, Get at id + 1)", "value", block.properties, 3);
  WriteTable(out, "Events", "arguments", block.events, 0);
}

// False when the guide names what is not registered.
bool WritePage(std::ostream& out) {
  const std::map<int, Block> blocks = CollectBlocks();
  WriteIntro(out);
  if (!WriteGuide(out)) return false;
  WriteValueTypes(out);
  WriteIndex(out, blocks);
  for (const auto& [classId, block] : blocks) WriteBlock(out, classId, block);
  return true;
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
  if (argc != 2 && !check) {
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
