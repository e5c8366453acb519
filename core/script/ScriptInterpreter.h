// The interpreter of the engine's command language. A script is a list of
// statements "path.Command(arguments);" with if / else if / else blocks whose
// conditions compare getter results; there are no variables, loops or
// expressions. A stored script's text is read once into steps
// (CompiledScript.h) and read again only when the text changes; paths,
// getters and commands still resolve at every run.
//
// A failure skips only its statement: an unresolvable path, an unknown
// command or an unreadable statement does nothing, and is said once on
// standard error for the game's author (ScriptFaults.h). Text longer than
// the language's fixed limits is refused, never read past.
//
// Split by responsibility: ScriptRunner.cpp (runs and their limits),
// CompiledScript.cpp (reading a text into steps and running them),
// ScriptStatement.cpp (one statement), ScriptArguments.cpp (its argument
// block and what in it does not read),
// ScriptCondition.cpp (conditions), ScriptPath.cpp (object paths),
// ObjectScripts.cpp (an object's script records and the script commands),
// ScriptFaults.cpp (what is said about failing statements).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tge {

class Object;
struct ObjectScript;

// Limits of the language, in characters with the terminator counted.
inline constexpr std::size_t kStatementPathChars = 1024;
inline constexpr std::size_t kPathSegmentChars = 256;
inline constexpr std::size_t kNestedGetterPathChars = 512;
inline constexpr std::size_t kConditionNameChars = 256;
inline constexpr std::size_t kConditionArgumentChars = 128;
inline constexpr std::size_t kTreePathChars = 512;
inline constexpr std::size_t kScriptBlockBytes = 1024;
// Scripts that raise events that run scripts nest as deep as the stack of
// the thread they run on allows (docs/SCRIPTS.md gives the figures). Under
// one outermost script, each script started and each statement or condition
// run takes one unit of work, and at most this many are taken: several
// times what a level of 100,000 objects with a script each takes when one
// button starts it, and a few hundredths of a second of a runaway's time.
// Then every run under the outermost one stops at its next step, and it is
// said in one line on standard error.
inline constexpr long long kMaxScriptWork = 1'000'000;

// Runs a script text once with context as "this" and sender as "local".
// Always 1.
int RunScriptText(Object& context, std::string_view text, Object* sender);
// Runs a script record's compiled text, which stays alive while the script
// changes or frees its own record; 0 when scripts are already nested as
// deep as the stack allows or the work under the outermost script reached
// its bound.
int RunStoredScript(Object& context, const ObjectScript& script, Object* sender);
// Work that code runs under one bound, as if under one outermost script: a
// World's tick runs its scheduled calls so, and charges each call it fires
// besides what the scripts they start take. The first scope of a thread
// outside any script starts the bound afresh; nested scopes share it.
class ScriptWorkScope {
 public:
  ScriptWorkScope();
  ~ScriptWorkScope();
  ScriptWorkScope(const ScriptWorkScope&) = delete;
  ScriptWorkScope& operator=(const ScriptWorkScope&) = delete;
  // Takes units of work; false when the bound is spent or less than that is
  // left (the rest is then taken, and every script under the scope stops at
  // its next step). Charge(0) tells whether the bound is spent.
  bool Charge(long long units);
};
// Sets the bound on work under one outermost script on this thread (at
// first kMaxScriptWork) and returns the one before; tests lower it to meet
// it quickly.
long long SetScriptWorkBound(long long bound);
// Compiles a record's text unless it is compiled as it stands. Whoever
// stores a text calls it, so that running the record reads nothing and
// allocates nothing; a text changed behind its back is compiled again at
// its next run.
void CompileStoredScript(const ObjectScript& script);
// Resolves a statement's or a condition's path: with a sender, "local" is
// the sender and "local/..." a path from it; anything else is resolved from
// the context.
Object* ResolveScriptPath(Object& context, std::string_view path, Object* sender);

}  // namespace tge
