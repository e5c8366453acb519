/*
 * Turns a failing statement into one line for the game's author: where it ran (the object's path
 * or name and the event, or "script text"), the statement cut to one line, and a reason chosen by
 * fault kind. ReportScriptFault counts every report, then hands the line to a SaidOnce shared by
 * this file, which repeats no line and stops after kMaxScriptFaultLines. ReportEventNames walks an
 * object's stored scripts and warns about any named like an event that the object's type never
 * raises, sending that warning through the same SaidOnce.
 */
#include "core/script/ScriptFaults.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/EventReach.h"
#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/object/ObjectRecords.h"
#include "core/SaidOnce.h"
#include "core/registry/TypeChain.h"
#include "core/script/ScriptStatement.h"

namespace tge {
namespace {

// A statement is shown on one line, cut after this many characters.
constexpr std::size_t kShownStatementChars = 160;

// kNone falls out of the switch and gets an empty reason, so every listed fault kind has its own
// text.
const char* Why(StatementFault fault) {
  switch (fault) {
    case StatementFault::kNoPath:
      return "no object path and '.' before the command";
    case StatementFault::kNoObject:
      return "the path names no object";
    case StatementFault::kUnreadable:
      return "no '(' after the command's name";
    case StatementFault::kUnknownCommand:
      return "the object has no command of that name";
    case StatementFault::kPointerArgument:
      return "the command takes a pointer, which a script cannot give";
    case StatementFault::kGetterFailed:
      return "the getter in its first argument cannot be called";
    case StatementFault::kRunsOn:
      return "another call follows before the ';' (a ';' left out?) and is skipped";
    case StatementFault::kOtherTypesCommand:
      return "the object's type does not answer the command, so it does nothing";
    case StatementFault::kBadArgument:
      return "an argument does not read as its type";
    case StatementFault::kMissingArgument:
      return "a value is missing";
    case StatementFault::kUnknownClass:
      return "no such class";
    case StatementFault::kGetterInText:
      return "a getter is not called where a text goes";
    case StatementFault::kCutAtLimit:
      return "the statement passes a limit of the language and is cut";
    case StatementFault::kPathNamesNothing:
      return "an object path among its arguments names no object, so the command gets none";
    case StatementFault::kCommandFailed:
      return "the command failed";
    case StatementFault::kMalformedCondition:
      return "a condition is written \"( A op B )\" or \"( A )\", with a blank after '(' and its ')' before the "
             "'{' of its block (a ')' left out?); it is read otherwise";
    case StatementFault::kNotAnOperator:
      return "'!' is no operator of the language: the condition tests its left side alone";
    case StatementFault::kUnknownGetter:
      return "the object has no getter of that name: the condition is false";
    case StatementFault::kOtherTypesGetter:
      return "the getter's object does not answer it, so its value is 0";
    case StatementFault::kNone:
      break;
  }
  return "";
}

// Line breaks and tabs become blanks, so the statement stays on one line.
std::string OneLine(std::string_view statement) {
  // A 200-character statement shows its first 160 characters followed by "..."; one of exactly 160
  // characters is shown whole, with no "...".
  std::string shown(statement.substr(0, kShownStatementChars));
  for (char& c : shown) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  if (statement.size() > kShownStatementChars) shown += "...";
  return shown;
}

// "Script: /Level/Door, OnInputUp: " or "Script: "Door", script text: ".
std::string Place(const Object& context, std::string_view origin) {
  std::string place = "Script: " + PathOrName(context);
  // An empty origin means the text was run directly rather than stored under an event.
  place += origin.empty() ? std::string(", script text") : ", " + std::string(origin);
  return place + ": ";
}

std::string FaultLine(const Object& context, std::string_view origin, std::string_view statement,
                      StatementFault fault, std::string_view detail) {
  std::string line = Place(context, origin) + "\"" + OneLine(statement) + "\": " + Why(fault);
  if (!detail.empty()) line += ": " + std::string(detail);
  return line + "\n";
}

std::string TypeName(int classId) {
  const char* name = GetClassName(classId);
  // An id with no registered name still names something, e.g. id 7 becomes "class 7".
  return name != nullptr ? name : "class " + std::to_string(classId);
}

// The event's name as written: "On", a capital, then letters and digits.
bool NamedLikeAnEvent(std::string_view name) {
  const auto alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // The size check makes "On" alone fail. "OnInputUp" passes; "Onload" fails on its lowercase
  // third letter, and "On_Up" fails on '_'.
  return name.size() > 2 && name.starts_with("On") && std::isupper(static_cast<unsigned char>(name[2])) != 0 &&
         std::all_of(name.begin(), name.end(), alphanumeric);
}

// Grows with every ReportScriptFault, including the reports that Say no longer prints once the cap
// is reached or the line repeats.
std::size_t faultCount = 0;

// Each distinct line once in a run, and at most kMaxScriptFaultLines.
void Say(const std::string& line) {
  // Built on first use and shared by both reporting paths, so event-name warnings take from the
  // same cap as statement faults.
  static SaidOnce faults(kMaxScriptFaultLines, "Script: further failures are not shown\n");
  faults.Say(line);
}

void ReportEventName(const Object& object, const ObjectScript& script) {
  // An Input raises events of the game's naming, whoever made their records.
  if ((script.flags & kScriptEntryRecord) != 0 || object.GetClassId() == kClassInput ||
      !NamedLikeAnEvent(script.name)) {
    return;
  }
  const CommandRecord* record = FindCommand(script.eventId);
  const bool event = record != nullptr && (record->flags & kCommandEvent) != 0;
  // No warning when the name is a known event that either fires on any type or is one the object's
  // class takes.
  if (event && ((record->flags & kCommandEventOnAnyType) != 0 || ClassTakesCommand(object.GetClassId(), record->id))) {
    return;
  }
  std::string why = TypeName(object.GetClassId()) + " raises no event of that name";
  // The command's id divided by kCommandsPerClass gives the class whose block of ids holds it,
  // named as the type that does raise the event.
  if (event) why += " (" + TypeName(record->id / kCommandsPerClass) + " does)";
  Say(Place(object, script.name) + "the script is stored under a name like an event's, but " + why +
      ", so it runs only when run by name\n");
}

}  // namespace

std::size_t ScriptFaultCount() { return faultCount; }

void ReportScriptFault(const Object& context, std::string_view origin, std::string_view statement,
                       StatementFault fault, std::string_view detail) {
  // Counted before Say, so the count still rises for lines that go unsaid.
  ++faultCount;
  Say(FaultLine(context, origin, statement, fault, detail));
}

std::string OtherTypesDetail(int classId, const CommandRecord& record) {
  return TypeName(classId) + " does not answer " + record.name + ", a command of " +
         TypeName(record.id / kCommandsPerClass);
}

void ReportEventNames(const Object& object) {
  // An object with no stored scripts has nothing to check.
  if (object.GetScripts() == nullptr) return;
  for (const ObjectScript& script : *object.GetScripts()) ReportEventName(object, script);
}

}  // namespace tge
