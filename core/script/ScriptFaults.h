// What a game's author is told about a statement that did nothing: one line
// on standard error naming the object, the event and the statement. The
// language itself stays silent (the statement is skipped), so a script that
// fails every frame is said once. Each distinct line is written once in a
// run, and after kMaxScriptFaultLines of them one more says that the rest
// go unsaid.
#pragma once
#include <cstddef>
#include <string_view>

namespace tge {

class Object;
enum class StatementFault;

inline constexpr std::size_t kMaxScriptFaultLines = 1000;

// How many failures have been reported in this process, said or not: a
// tool that builds data with scripts fails when this grows while it works.
std::size_t ScriptFaultCount();

// origin: the event of a stored script; empty for a text run directly.
void ReportScriptFault(const Object& context, std::string_view origin, std::string_view statement,
                       StatementFault fault);

}  // namespace tge
