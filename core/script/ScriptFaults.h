// What a game's author is told about a statement that did nothing: one line
// on standard error naming the object, the event and the statement. The
// language itself stays silent (the statement is skipped), so a script that
// fails every frame is said once. Each distinct line is written once in a
// run, and after kMaxScriptFaultLines of them one more says that the rest
// go unsaid.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tge {

class Object;
struct CommandRecord;
struct ObjectScript;
enum class StatementFault;

inline constexpr std::size_t kMaxScriptFaultLines = 1000;

// How many failures have been reported in this process, said or not: a
// tool that builds data with scripts fails when this grows while it works.
std::size_t ScriptFaultCount();

// origin: the event of a stored script; empty for a text run directly.
// detail, when given, says more than the fault's kind.
void ReportScriptFault(const Object& context, std::string_view origin, std::string_view statement,
                       StatementFault fault, std::string_view detail = {});

// "Mesh does not answer DoorOpen, a command of Door": for a command or
// getter found by name in another type's ids.
std::string OtherTypesDetail(int classId, const CommandRecord& record);

// Says, once a loaded object stands in its tree (so that the line names its
// path and each place of one mistake is said), each stored script whose name reads as an
// event's ("On" and a capital, letters and digits) but which the object's
// type never raises, nor another type on objects of every type (a File's
// load through its subtree): it runs only when run by name. The records a type runs
// by names of the game's choosing (a Timer's keys, a Data's entries, and
// every record of an Input) are never said.
void ReportEventNames(const Object& object);

}  // namespace tge
