#include "core/script/ScriptFaults.h"

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>

#include "core/Object.h"
#include "core/script/ScriptStatement.h"

namespace tge {
namespace {

// A statement is shown on one line, cut after this many characters.
constexpr std::size_t kShownStatementChars = 160;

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
    case StatementFault::kMalformedCondition:
      return "a condition is written \"( A op B )\" or \"( A )\", with a blank after '(' and its ')' before the "
             "'{' of its block (a ')' left out?); it is read otherwise";
    case StatementFault::kNotAnOperator:
      return "'!' is no operator of the language: the condition tests its left side alone";
    case StatementFault::kUnknownGetter:
      return "the object has no getter of that name: the condition is false";
    case StatementFault::kNone:
      break;
  }
  return "";
}

// Line breaks and tabs become blanks, so the statement stays on one line.
std::string OneLine(std::string_view statement) {
  std::string shown(statement.substr(0, kShownStatementChars));
  for (char& c : shown) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  if (statement.size() > kShownStatementChars) shown += "...";
  return shown;
}

std::string FaultLine(const Object& context, std::string_view origin, std::string_view statement,
                      StatementFault fault) {
  const std::string path = context.GetTreePath();
  std::string line = "Script: " + (path.empty() ? "\"" + context.GetName() + "\"" : path);
  line += origin.empty() ? std::string(", script text") : ", " + std::string(origin);
  line += ": \"" + OneLine(statement) + "\": " + Why(fault) + "\n";
  return line;
}

std::size_t faultCount = 0;

}  // namespace

std::size_t ScriptFaultCount() { return faultCount; }

void ReportScriptFault(const Object& context, std::string_view origin, std::string_view statement,
                       StatementFault fault) {
  ++faultCount;
  static std::unordered_set<std::size_t> said;
  if (said.size() >= kMaxScriptFaultLines) return;
  const std::string line = FaultLine(context, origin, statement, fault);
  if (!said.insert(std::hash<std::string>{}(line)).second) return;
  std::fputs(line.c_str(), stderr);
  if (said.size() == kMaxScriptFaultLines) std::fputs("Script: further failures are not shown\n", stderr);
}

}  // namespace tge
