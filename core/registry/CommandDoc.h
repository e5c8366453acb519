// The reference text of the object types: what each registered command,
// property and event means, what each enumerated value stands for, and what
// a type is built on and makes of itself. Each type keeps these tables of
// static text beside its command table and hands them to the registry when
// it registers; the registry keeps only the spans (nothing is copied or
// looked up while a game runs) and tools/tge_command_doc writes
// docs/COMMANDS.md from them, failing when a registered name has no line.
#pragma once
#include <span>

namespace tge {

// One registered name's line: a command, an event, or a property by its
// setter's id.
struct CommandDoc {
  int id;
  const char* meaning;
  // A property's unit, range and default ("seconds; 0 and up; default 1").
  const char* range = nullptr;
};

// One value a property or a command's argument takes, and what it stands
// for; id is the property's setter or the command.
struct ValueDoc {
  int id;
  const char* value;
  const char* meaning;
};

struct TypeDoc {
  int classId;
  int baseClassId;  // -1: built on nothing
  const char* about;
  // What InitializeNewObject does for the type and when a game calls it.
  const char* initialize;
  // The events the type raises or stores records for without a game asking.
  const char* events;
  std::span<const CommandDoc> commands = {};
  std::span<const ValueDoc> values = {};
};

}  // namespace tge
