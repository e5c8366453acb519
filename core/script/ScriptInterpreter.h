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
#include <memory>
#include <string_view>

#include "core/script/ProcessorClock.h"

namespace tge {

class Object;
struct ObjectAnchor;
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
// one outermost script, work is counted as it is done: each script started
// and each statement or condition run takes one unit, and a command takes
// what it does besides, in units of about a statement's time: each object it
// walks, makes, copies, loads or deletes, the bytes it reads, copies or lays
// out, the rays it casts, the path nodes it searches, the characters it
// compiles (ChargeScriptWork; docs/SCRIPTS.md has the table). At most
// kMaxScriptWork are taken, and kScriptWorkPerObject for each object alive
// when the outermost script starts or that a load it made added: every
// script of the largest level runs however it is loaded or started, and a
// runaway ends within a few hundredths of a second besides what its tree
// takes. Then every run under the outermost one stops at its next step, the
// walks that fan events out stop, and it is said in one line on standard
// error.
inline constexpr long long kMaxScriptWork = 1'000'000;
inline constexpr long long kScriptWorkPerObject = 64;
// Over the count, a watch of the processor time of the thread running the
// scripts, for what the count does not see: started with an outermost
// script (a World's tick is one), it rings once the script has used this
// much, whatever its commands took, and the script stops at its next step,
// said in one line naming the object, the script and the statement. A last
// resort, set where no correct level meets it on a machine ten times slower
// than any the engine is tried on, under the sanitizers too. What a script
// asks for counts against it: the loads it makes (files read, scripts
// compiled) and the resources it loads (textures decoded, shaders
// compiled); what the game's code loads counts against no script.
inline constexpr std::chrono::seconds kScriptTimeWatch{30};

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
struct ScriptWork;

class ScriptWorkScope {
 public:
  ScriptWorkScope();
  ~ScriptWorkScope();
  ScriptWorkScope(const ScriptWorkScope&) = delete;
  ScriptWorkScope& operator=(const ScriptWorkScope&) = delete;
  // The work the scope counts (ScriptWork::Charge), the same for the
  // scope's whole life: a caller charging at every step keeps it at hand.
  ScriptWork& Work() const;
  // The work was spent by the watch rather than the count.
  bool TimeUp() const;
};
// A number for the script run under way on this thread that no script
// started (an event's script raised by code, a script run from code, a
// scheduled call's), new for each such run; 0 outside any script.
std::uint64_t TopScriptRun();
// Sets the bound on work under one outermost script on this thread (at
// first kMaxScriptWork) and returns the one before; tests lower it to meet
// it quickly.
long long SetScriptWorkBound(long long bound);
// Takes units of work from the outermost script running on this thread, or
// from the load whose scripts are under way; free outside both.
void ChargeScriptWork(long long units);
// What the families of work cost in units, each about a statement's time at
// its worst (bench/WorkChargeBench holds the figures): an object made, read
// from a file or copied (its memory fresh and its name given); an item a
// list grows by (a value, a key, a list's element); an object deleted; bytes
// read, written or copied; bytes of text laid out.
inline constexpr long long kWorkPerObjectMade = 48;
inline constexpr long long kWorkPerItemAdded = 8;
inline constexpr long long kWorkPerObjectDeleted = 2;
inline constexpr std::size_t kBytesPerWorkUnit = 32;
inline constexpr std::size_t kBytesLaidOutPerWorkUnit = 4;
// Charges bytes read, written or copied.
inline void ChargeBytesMoved(std::size_t bytes) { ChargeScriptWork(static_cast<long long>(bytes / kBytesPerWorkUnit)); }
// The units left to the outermost script running on this thread (or the
// load under way); 0 outside both. Benchmarks and tests read what a command
// was charged.
long long ScriptWorkLeft();
// True once that work is spent: a walk that fans commands or events out
// stops visiting, since none of the scripts it would reach may run.
bool ScriptWorkSpent();
// True when the work left pays for units, or no bound is counting: work
// charged before it is done as one step (a subtree copied) is not done when
// it cannot be paid.
bool ScriptWorkPays(long long units);
// The first thing to stop in an outermost run says so, once: true for the
// first caller once the work is spent, with why it stopped, which the
// caller says with what it stopped (a walk names its event).
bool ClaimScriptStopLine(std::string& why);

// While one lives, the scripts a load raises run under work of their own,
// whoever started the load: the bound, and what CountLoadedScript adds for
// each script the load read, so that a level's scripts all run however it
// is loaded. A script that started the load is then charged what the load
// did, and given kScriptWorkPerObject for each object the load added to the
// tree under parent (a load replacing what a File held adds none). A load
// made while another is under way (by its scripts) shares the outer load's
// work and adds nothing to it. The load's time counts against the watch of
// the script that started it, which stops at its next step after the load
// once that is spent; a load started by code is under no watch. The
// scripts a load raises share a watch of their own, from the first of them
// to the load's end. The parent's subtree is walked before and after the
// load, charged to the starter.
class LoadedScripts {
 public:
  explicit LoadedScripts(Object& parent);
  ~LoadedScripts();
  LoadedScripts(const LoadedScripts&) = delete;
  LoadedScripts& operator=(const LoadedScripts&) = delete;

 private:
  bool nested_;
  std::shared_ptr<ObjectAnchor> parent_;  // reads null once the parent is gone
  long long treeBefore_ = 0;
  long long savedLeft_ = -1;  // the starting script's work left; -1 when code started the load
  int savedDepth_ = 0;
  bool savedSaid_ = false;
  // The starting script's watch, and whether its time was up.
  ThreadWatchMark starterWatch_;
  bool starterTimeUp_ = false;
};

// A load calls it for each record it reads and compiles: the compiling is
// charged, and the outermost load under way is given the work to compile
// and run the record once through.
void CountLoadedScript(const ObjectScript& script);
// A load calls it for what its reading costs (the file's bytes, the objects
// made): charged, and given to the outermost load under way as it is, with
// more besides (what a record will take to run), so that the level's
// scripts run whole; its starter pays it all.
void PayLoadedWork(long long units, long long more = 0);
// A load calls it for each object it reads: given what making the object
// costs and the object's share of the walks the load's steps take over the
// tree (joining the World, the load event, physics), as an outermost run is
// given a share for each object alive.
void PayLoadedObject(long long making);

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
