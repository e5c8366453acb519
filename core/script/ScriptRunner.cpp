// Runs script texts through their compiled steps (CompiledScript.cpp).
// What a run deletes keeps its memory until the run has returned.
//
// Scripts that raise events that run scripts nest as deep as the thread's
// stack allows: a stored script starts only while the stack keeps room below
// it for what its statements call. Scripts that raise themselves in two
// places would take 2^depth runs before they filled any stack, so the work
// under one outermost run is counted too (each run started and each step
// run), against a bound far above what a level's scripts take; once it is
// spent, every run under the outermost one stops at its next step. Over the
// count, a watch of the thread's own processor time (ProcessorClock.h) stops
// what the count does not see, as a last resort: started with the outermost
// run, it rings once the run has used kScriptTimeWatch, and the run stops at
// its next step, after the command under way.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecords.h"
#include "core/SaidOnce.h"
#include "core/object/ObjectMistake.h"
#include "core/script/CompiledScript.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptWork.h"

namespace tge {
namespace {

// Of a thread's stack, nested scripts leave this share free for what the
// deepest of them calls (a level loading, a progress bar drawn), and never
// less than kMinStackReserve.
constexpr std::size_t kStackReserveShare = 4;
constexpr std::size_t kMinStackReserve = 256 * 1024;
// What a thread whose stack cannot be read is taken to have below the first
// run.
constexpr std::size_t kUnknownStackBytes = 1024 * 1024;
// Compiling a text takes about a step's time for this many characters.
constexpr std::size_t kCompiledCharsPerUnit = 2;

struct StackRoom {
  std::uintptr_t floor = 0;  // no run starts with its frame at or below it
  std::size_t size = 0;      // the thread's stack, in bytes
};

std::uintptr_t FrameAddress() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

StackRoom ReadStackRoom() {
  void* low = nullptr;
  std::size_t size = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    if (pthread_attr_getstack(&attributes, &low, &size) != 0) size = 0;
    pthread_attr_destroy(&attributes);
  }
  if (size == 0) {
    size = kUnknownStackBytes;
    low = reinterpret_cast<void*>(FrameAddress() - size);
  }
  const std::size_t reserve = std::min(std::max(size / kStackReserveShare, kMinStackReserve), size);
  return {reinterpret_cast<std::uintptr_t>(low) + reserve, size};
}

enum class Bound { kStack, kWork, kTime };

constexpr std::int64_t kWatchNanoseconds =
    std::chrono::duration_cast<std::chrono::nanoseconds>(kScriptTimeWatch).count();

// The work left to the outermost run of this thread, and the thread's
// stack, read by its first outermost run: every run checks its frame
// against the floor, which then costs a compare. Each bound is said once
// for each outermost run.
struct RunState {
  StackRoom stack;
  int depth = 0;
  int scopes = 0;  // ScriptWorkScopes standing
  ScriptWork work;
  long long workBound = kMaxScriptWork;
  long long workPerObject = kScriptWorkPerObject;
  // The bound of the outermost run under way, as its line gives it.
  long long runBound = 0;
  bool said[3] = {};
  // Runs started at depth 0 (TopScriptRun).
  std::uint64_t topRuns = 0;
  // Loads under way (LoadedScripts), the work the outermost of them was
  // given, and the depth of the script that started it (0 for code). While
  // one is, the runs it raises at that depth take the load's work and its
  // scripts' watch rather than the starter's; that watch starts with the
  // first of them.
  int loads = 0;
  long long loadGiven = 0;
  int loadDepth = 0;
  bool loadWatched = false;
};

thread_local RunState state;

struct DepthLevel {
  DepthLevel() { ++state.depth; }
  ~DepthLevel() { --state.depth; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
};

// Work is counted under a script run, a World's tick and a load's scripts.
bool Counting() { return state.depth > 0 || state.scopes > 0 || state.loads > 0; }

// The record's name, or its event id when it has none.
std::string ScriptOrigin(const ObjectScript& script) {
  return script.name.empty() ? "event " + std::to_string(script.eventId) : script.name;
}

// Why the work under way stopped, as a line says it.
std::string WhyStopped() {
  if (state.work.timeUp) {
    return "the scripts under one outermost script used " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kScriptTimeWatch).count()) +
           " s of the thread's processor time";
  }
  return "the work under one outermost script reached its bound of " + std::to_string(state.runBound) +
         " (scripts, steps and what their commands walk, make, copy, read and lay out)";
}

// The first line of the bound met in an outermost run is said; the others
// are not.
bool ClaimLine(Bound bound) { return !std::exchange(state.said[static_cast<int>(bound)], true); }

// Says why a run of the script origin names is refused (at depth, the run's
// own) or stopped (at the depth it runs at, before the statement given):
// the first of each bound in an outermost run, and a line said before not
// again (core/SaidOnce.h); always false.
bool SayBound(const Object& context, std::string_view origin, Bound bound, int depth,
              std::string_view before = {}) {
  if (!ClaimLine(bound)) return false;
  std::string what;
  if (bound == Bound::kStack) {
    what = "not run at depth " + std::to_string(depth) + ": scripts nest only as deep as the thread's " +
           std::to_string(state.stack.size / 1024) + " KB stack allows; further runs refused";
  } else {
    what = "stopped at depth " + std::to_string(depth) +
           (before.empty() ? std::string() : std::string(" before \"").append(before) + "\"") + ": " + WhyStopped() +
           "; the rest is not run";
  }
  SayOnce("Script: \"" + std::string(origin) + "\" on " + PathOrName(context) + " " + what + "\n");
  return false;
}

// The objects of root's subtree, root included.
long long SubtreeSize(const Object& root) {
  long long size = 1;
  for (int i = 0; i < root.GetChildCount(); ++i) size += SubtreeSize(*root.GetChild(i));
  return size;
}

// The work of a tree of this many objects: the bound, and a share for each
// object, so that every script of the largest level runs however it is
// started, and a runaway still ends within work in proportion to its tree.
long long WorkForTree(long long objects) { return state.workBound + state.workPerObject * objects; }

void StartOutermostRun() {
  state.work.left = state.runBound = WorkForTree(Object::GetLiveObjectCount());
  state.work.timeUp = false;
  state.work.heldBack = 0;
  StartThreadWatch(kWatchNanoseconds, state.work.alarm);
  std::fill(std::begin(state.said), std::end(state.said), false);
}

// A run the watch stopped is said by the run that met it, before its
// statement; a run refused for it says nothing more.
bool MayRun(const Object& context, const ObjectScript& script) {
  if (!Counting()) StartOutermostRun();
  if (state.stack.size == 0) state.stack = ReadStackRoom();
  if (FrameAddress() <= state.stack.floor) {
    return SayBound(context, ScriptOrigin(script), Bound::kStack, state.depth + 1);
  }
  if (state.work.timeUp) return false;
  if (state.work.left == 0) return SayBound(context, ScriptOrigin(script), Bound::kWork, state.depth + 1);
  --state.work.left;
  return true;
}

}  // namespace

namespace {

bool IsCompiled(const ObjectScript& script) { return script.compiled && script.compiledStamp == script.text.Stamp(); }

}  // namespace

void CompileStoredScript(const ObjectScript& script) {
  if (IsCompiled(script)) return;
  script.compiledStamp = script.text.Stamp();
  // A text changed back to what was compiled keeps its steps.
  if (script.compiled && script.compiled->GetText() == script.text.str()) return;
  script.compiled = CompiledScript::MakeKept(script.text, ScriptOrigin(script));
}

int RunScriptText(Object& context, std::string_view text, Object* sender) {
  const DeletionHold hold;
  // A text is run from code, never from a script, and ends with its text.
  ScriptWork unbounded{std::numeric_limits<long long>::max()};
  CompiledScript::RunOnce(text, context, sender, unbounded);
  return 1;
}

namespace {

// The run's own part of RunStoredScript.
int RunCounted(Object& context, const ObjectScript& script, Object* sender) {
  if (!MayRun(context, script)) return 0;
  if (script.text.empty()) return 1;
  // The hold keeps the compiled text alive while the script changes or
  // frees its own record.
  if (!IsCompiled(script)) [[unlikely]] CompileStoredScript(script);
  CompiledScript& compiled = *script.compiled;
  const CompiledScript::RunHold held(compiled);
  if (state.depth == 0) ++state.topRuns;
  const DepthLevel level;
  const DeletionHold hold;
  const CompiledScript::RunEnd end = compiled.Run(context, sender, state.work);
  // The run may have moved or freed its own record: its compiled text
  // names it.
  if (end.stopped) {
    SayBound(context, compiled.GetOrigin(), state.work.timeUp ? Bound::kTime : Bound::kWork, state.depth,
             end.before);
  }
  return 1;
}

}  // namespace

// The first script a load raises starts the watch its scripts share, which
// runs to the load's end.
int RunStoredScript(Object& context, const ObjectScript& script, Object* sender) {
  if (state.loads > 0 && state.depth == state.loadDepth && !state.loadWatched) {
    state.loadWatched = true;
    StartThreadWatch(kWatchNanoseconds, state.work.alarm);
  }
  return RunCounted(context, script, sender);
}

ScriptWorkScope::ScriptWorkScope() {
  if (!Counting()) StartOutermostRun();
  ++state.scopes;
}

ScriptWorkScope::~ScriptWorkScope() { --state.scopes; }

ScriptWork& ScriptWorkScope::Work() const { return state.work; }

bool ScriptWorkScope::TimeUp() const { return state.work.timeUp; }

void ChargeScriptWork(long long units) {
  if (Counting()) state.work.Take(units);
}

bool ScriptWorkSpent() { return Counting() && state.work.Spent(); }

long long ScriptWorkLeft() { return Counting() ? state.work.left : 0; }

bool ScriptWorkPays(long long units) { return !Counting() || state.work.left >= units; }

bool ClaimScriptStopLine(std::string& why) {
  if (!ClaimLine(state.work.timeUp ? Bound::kTime : Bound::kWork)) return false;
  why = WhyStopped();
  return true;
}

std::uint64_t TopScriptRun() { return state.depth > 0 ? state.topRuns : 0; }

LoadedScripts::LoadedScripts(Object& parent) : nested_(state.loads > 0), parent_(parent.GetAnchor()) {
  ++state.loads;
  if (nested_) return;
  const bool fromScript = state.depth > 0 || state.scopes > 0;
  // The parent's subtree is walked before and after, each walk charged to
  // the starter.
  if (fromScript) {
    treeBefore_ = SubtreeSize(parent);
    ChargeScriptWork(treeBefore_);
  }
  savedLeft_ = fromScript ? state.work.left : -1;
  savedDepth_ = std::exchange(state.loadDepth, state.depth);
  savedSaid_ = state.said[static_cast<int>(Bound::kWork)];
  state.loadGiven = state.work.left = state.workBound;
  state.said[static_cast<int>(Bound::kWork)] = false;
  // The load's time goes on counting against the starter's watch, which
  // is looked at again once the load is done; meanwhile nothing rings
  // until the load's first script starts its scripts' watch.
  if (fromScript) {
    starterWatch_ = MarkThreadWatch();
    starterTimeUp_ = state.work.timeUp;
  }
  StopThreadWatch(state.work.alarm);
  state.loadWatched = false;
  state.work.timeUp = false;
  state.work.heldBack = 0;
  // Started from code, the load is an outermost run of its own.
  if (!fromScript) {
    state.runBound = state.workBound;
    state.said[static_cast<int>(Bound::kStack)] = state.said[static_cast<int>(Bound::kTime)] = false;
  }
}

// The script that started the load goes on under its own watch, less what
// the load took. It is charged what the load did, and given the share of
// work of each object the load added to the tree (a load that replaces
// what its File held adds none), so that it can start the level it loaded;
// a script loading files in a loop pays for each. A load started by code
// leaves nothing watched.
LoadedScripts::~LoadedScripts() {
  --state.loads;
  if (nested_) return;
  state.loadDepth = savedDepth_;
  // The load's line, when it said one, stands for the whole firing.
  state.said[static_cast<int>(Bound::kWork)] |= savedSaid_;
  if (savedLeft_ < 0) {
    StopThreadWatch(state.work.alarm);
    return;
  }
  const long long loadLeft = state.work.left + state.work.heldBack;
  const Object* parent = parent_->object;
  const long long treeAfter = parent != nullptr ? SubtreeSize(*parent) : treeBefore_;
  const long long given = state.workPerObject * std::max<long long>(0, treeAfter - treeBefore_);
  state.runBound += given;
  state.work.left = savedLeft_ - std::min(savedLeft_, state.loadGiven - loadLeft) + given;
  state.work.timeUp = starterTimeUp_;
  state.work.heldBack = 0;
  if (state.work.timeUp) std::swap(state.work.left, state.work.heldBack);
  ResumeThreadWatch(starterWatch_, state.work.alarm);
  ChargeScriptWork(treeAfter);
}

// Compiling is charged to the load, which may hold texts of any length; a
// script's own commands change texts no longer than their arguments.
void CountLoadedScript(const ObjectScript& script) {
  if (!script.compiled) return;
  const auto compiling = static_cast<long long>(script.text.size() / kCompiledCharsPerUnit);
  PayLoadedWork(compiling, 1 + static_cast<long long>(script.compiled->GetStepCount()));
}

void PayLoadedObject(long long making) { PayLoadedWork(0, making + state.workPerObject); }

void PayLoadedWork(long long units, long long more) {
  if (state.loads == 1) {
    state.loadGiven += units + more;
    state.work.left += units + more;
  }
  ChargeScriptWork(units);
}

long long SetScriptWorkBound(long long bound) {
  const long long previous = state.workBound;
  state.workBound = bound;
  state.workPerObject = kScriptWorkPerObject * bound / kMaxScriptWork;
  return previous;
}

}  // namespace tge
