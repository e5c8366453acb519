// Runs script texts through their compiled steps (CompiledScript.cpp).
// What a run deletes keeps its memory until the run has returned.
//
// Scripts that raise events that run scripts nest as deep as the thread's
// stack allows: a stored script starts only while the stack keeps room below
// it for what its statements call. Scripts that raise themselves in two
// places would take 2^depth runs before they filled any stack, so the work
// under one outermost run is counted too (each run started and each step
// run), against a bound far above what a level's scripts take; once it is
// spent, every run under the outermost one stops at its next step.
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecords.h"
#include "core/SaidOnce.h"
#include "core/object/ObjectMistake.h"
#include "core/script/CompiledScript.h"
#include "core/script/ScriptInterpreter.h"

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

enum class Bound { kStack, kWork };

// The work left to the outermost run of this thread, and the thread's
// stack, read by its first outermost run: every run checks its frame
// against the floor, which then costs a compare. Each bound is said once
// for each outermost run.
struct RunState {
  StackRoom stack;
  int depth = 0;
  int scopes = 0;  // ScriptWorkScopes standing
  long long workLeft = 0;
  long long workBound = kMaxScriptWork;
  bool said[2] = {};
  // Loads under way (LoadedScripts), and the work the outermost of them
  // was given. While one is, runs at depth 0 take the load's work rather
  // than starting afresh.
  int loads = 0;
  long long loadGiven = 0;
};

thread_local RunState state;

struct DepthLevel {
  DepthLevel() { ++state.depth; }
  ~DepthLevel() { --state.depth; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
};

// The record's name, or its event id when it has none.
std::string ScriptOrigin(const ObjectScript& script) {
  return script.name.empty() ? "event " + std::to_string(script.eventId) : script.name;
}

// Says why a run is refused (at depth, the run's own) or stopped (at the
// depth it runs at): the first of each bound in an outermost run, and a line
// said before not again (core/SaidOnce.h); always false.
bool SayBound(const Object& context, const ObjectScript& script, Bound bound, int depth) {
  bool& said = state.said[static_cast<int>(bound)];
  if (said) return false;
  said = true;
  const std::string what =
      bound == Bound::kStack
          ? "not run at depth " + std::to_string(depth) + ": scripts nest only as deep as the thread's " +
                std::to_string(state.stack.size / 1024) + " KB stack allows; further runs refused"
          : "stopped at depth " + std::to_string(depth) + ": the work under one outermost script reached its bound of " +
                std::to_string(state.workBound) + " (scripts, steps and what their commands walk); the rest is not run";
  SayOnce("Script: \"" + ScriptOrigin(script) + "\" on " + PathOrName(context) + " " + what + "\n");
  return false;
}

// Work is counted under a script run, a World's tick and a load's scripts.
bool Counting() { return state.depth > 0 || state.scopes > 0 || state.loads > 0; }

void StartOutermostRun() {
  state.workLeft = state.workBound;
  state.said[0] = state.said[1] = false;
}

bool MayRun(const Object& context, const ObjectScript& script) {
  if (!Counting()) StartOutermostRun();
  if (state.stack.size == 0) state.stack = ReadStackRoom();
  if (FrameAddress() <= state.stack.floor) return SayBound(context, script, Bound::kStack, state.depth + 1);
  if (state.workLeft == 0) return SayBound(context, script, Bound::kWork, state.depth + 1);
  --state.workLeft;
  return true;
}

}  // namespace

void CompileStoredScript(const ObjectScript& script) {
  if (!script.compiled || script.compiled->GetText() != script.text) {
    script.compiled = std::make_shared<CompiledScript>(script.text, ScriptOrigin(script));
    script.compiled->ReservePlans();
  }
}

int RunScriptText(Object& context, std::string_view text, Object* sender) {
  const DeletionHold hold;
  // A text is run from code, never from a script, and ends with its text.
  long long unbounded = std::numeric_limits<long long>::max();
  CompiledScript(text).Run(context, sender, unbounded);
  return 1;
}

int RunStoredScript(Object& context, const ObjectScript& script, Object* sender) {
  if (!MayRun(context, script)) return 0;
  if (script.text.empty()) return 1;
  // The copy of the pointer keeps the compiled text alive while the script
  // changes or frees its own record.
  CompileStoredScript(script);
  const std::shared_ptr<CompiledScript> compiled = script.compiled;
  const DepthLevel level;
  const DeletionHold hold;
  if (!compiled->Run(context, sender, state.workLeft)) SayBound(context, script, Bound::kWork, state.depth);
  return 1;
}

ScriptWorkScope::ScriptWorkScope() {
  if (!Counting()) StartOutermostRun();
  ++state.scopes;
}

ScriptWorkScope::~ScriptWorkScope() { --state.scopes; }

bool ScriptWorkScope::Charge(long long units) {
  const bool enough = state.workLeft > 0 && state.workLeft >= units;
  ChargeScriptWork(units);
  return enough;
}

void ChargeScriptWork(long long units) {
  if (Counting()) state.workLeft = units < state.workLeft ? state.workLeft - units : 0;
}

bool ScriptWorkSpent() { return Counting() && state.workLeft == 0; }

LoadedScripts::LoadedScripts() : nested_(state.loads > 0) {
  ++state.loads;
  if (nested_) return;
  savedLeft_ = state.depth > 0 || state.scopes > 0 ? state.workLeft : -1;
  savedSaid_ = state.said[static_cast<int>(Bound::kWork)];
  state.loadGiven = state.workLeft = state.workBound;
  state.said[static_cast<int>(Bound::kWork)] = false;
  // Started from code, the load is an outermost run of its own.
  if (savedLeft_ < 0) state.said[static_cast<int>(Bound::kStack)] = false;
}

LoadedScripts::~LoadedScripts() {
  --state.loads;
  if (nested_) return;
  // The load's line, when it said one, stands for the whole firing.
  state.said[static_cast<int>(Bound::kWork)] |= savedSaid_;
  if (savedLeft_ < 0) return;
  state.workLeft = savedLeft_ - std::min(savedLeft_, state.loadGiven - state.workLeft);
}

// Compiling is charged to the load, which may hold texts of any length; a
// script's own commands change texts no longer than their arguments.
void CountLoadedScript(const ObjectScript& script) {
  if (!script.compiled) return;
  const auto compiling = static_cast<long long>(script.text.size() / kCompiledCharsPerUnit);
  if (state.loads == 1) {
    const long long units = 1 + static_cast<long long>(script.compiled->GetStepCount()) + compiling;
    state.loadGiven += units;
    state.workLeft += units;
  }
  ChargeScriptWork(compiling);
}

long long SetScriptWorkBound(long long bound) {
  const long long previous = state.workBound;
  state.workBound = bound;
  return previous;
}

}  // namespace tge
