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
#include <chrono>
#include <cstddef>
#include <cstdint>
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
// one outermost script, work is counted: each script started and each
// statement or condition run takes one unit, and a command whose work grows
// with the tree rather than with its arguments takes one for each object it
// walks, copies, loads or deletes (ChargeScriptWork). At most this many are
// taken: several times what a level of 100,000 objects with a script each
// takes when one button starts it, and a few hundredths of a second of a
// runaway's time. Then every run under the outermost one stops at its next
// step, the walks that fan events out stop, and it is said in one line on
// standard error.
inline constexpr long long kMaxScriptWork = 1'000'000;
// Under the count, a net of processor time: an outermost script (a World's
// tick is one) stops at its next step once it has used this much, and so do
// all the outermost scripts of a frame together (ScriptFrame). It is said in
// one line naming the object, the script and the statement. The count stays
// the bound a level meets the same way on every machine; the net catches
// what the count does not see, and is met a little after its mark (the
// clock is read each kProcessorClockTick, and the statement under way
// finishes), so it stands below the tenth of a second no frame may pass.
inline constexpr std::chrono::milliseconds kScriptTimeNet{90};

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
  // Takes units of work; false when the bound is spent, the time net met,
  // or less than that is left (the rest is then taken, and every script
  // under the scope stops at its next step). Charge(0) tells whether the
  // work is spent.
  bool Charge(long long units);
  // The work was spent by the time net rather than the count.
  bool TimeUp() const;
};
// A number for the script run under way on this thread that no script
// started (an event's script raised by code, a script run from code, a
// scheduled call's), new for each such run; 0 outside any script.
std::uint64_t TopScriptRun();
// A frame of the game: while one lives, the script work of every outermost
// script and World tick in it shares one kScriptTimeNet of processor time.
class ScriptFrame {
 public:
  ScriptFrame();
  ~ScriptFrame();
  ScriptFrame(const ScriptFrame&) = delete;
  ScriptFrame& operator=(const ScriptFrame&) = delete;
};
// Sets the bound on work under one outermost script on this thread (at
// first kMaxScriptWork) and returns the one before; tests lower it to meet
// it quickly.
long long SetScriptWorkBound(long long bound);
// Takes units of work from the outermost script running on this thread, or
// from the load whose scripts are under way; free outside both.
void ChargeScriptWork(long long units);
// True once that work is spent: a walk that fans commands or events out
// stops visiting, since none of the scripts it would reach may run.
bool ScriptWorkSpent();

// While one lives, the scripts a load raises run under work of their own,
// whoever started the load: the bound, and what CountLoadedScript adds for
// each script the load read, so that a level's scripts all run however it
// is loaded. A script that started the load is then charged what the load
// did. A load made while another is under way (by its scripts) shares the
// outer load's work and adds nothing to it. The time net is the same: the
// load's scripts share one of their own over their runs, and the load's
// time counts against neither the script that started it nor the frame.
class LoadedScripts {
 public:
  LoadedScripts();
  ~LoadedScripts();
  LoadedScripts(const LoadedScripts&) = delete;
  LoadedScripts& operator=(const LoadedScripts&) = delete;

 private:
  bool nested_;
  long long savedLeft_ = -1;  // the starting script's work left; -1 when code started the load
  bool savedSaid_ = false;
  // The starting script's time net, and the clock when the load began.
  struct {
    std::int64_t deadline = 0;
    std::int64_t start = 0;
    bool timeUp = false;
    bool frameBound = false;
  } savedNet_;
};

// A load calls it for each record it reads and compiles: the compiling is
// charged, and the outermost load under way is given the work to compile
// and run the record once through.
void CountLoadedScript(const ObjectScript& script);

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
